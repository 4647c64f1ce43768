// Small helpers of the knowledge objects: attribute values by kind, and new
// texts and arrays (malloc) that the caller frees.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class CC5SpecObject;
class CC5SpecVal;

// Asks the processor for an object's first fields (its attribute list, owner
// and literal) ahead of a lookup; nothing for null.
inline void CC5KnowPrefetch(const void* object) {
  if (object == nullptr) return;
  __builtin_prefetch(object);
  __builtin_prefetch(static_cast<const char*>(object) + 64);
}

// One line ahead of a lookup; nothing for null.
inline void CC5KnowPrefetchOne(const void* place) {
  if (place != nullptr) __builtin_prefetch(place);
}

// How many places on a connector walk in order asks for: about a memory
// load's latency over the time one item takes.
inline constexpr int kCC5KnowFetchAhead = 4;

// Fetches ahead for a host that asks a long list's items in order, along a
// chain of steps 0 to steps-1 where step s reads only what steps 0 to s-1
// reach. The call for item i takes step s of item i + (steps - s) * kStride,
// each item thus one step further every kStride items, so that its whole
// chain is in the cache when its turn comes. The later steps wait until the
// calls have been in order long enough for the earlier ones to be done: a
// host that jumps about takes only step 0, and reads nothing uncached. A
// short list stays in the cache anyway: nothing is fetched for it.
class CC5KnowOrderedFetch {
public:
  // One item's time in the cache is about a memory load's latency.
  static constexpr int kStride = 1;
  // From this many items on, a list's chains outgrow the core's own cache.
  static constexpr int kFromCount = 2048;

  // fetch(j, s) takes step s for item j of a list of count items.
  template <class Fetch>
  void Advance(int index, int count, int steps, Fetch fetch) {
    if (count < kFromCount) return;
    m_run = index == m_last + 1 ? (m_run < kMaxRun ? m_run + 1 : m_run) : 0;
    m_last = index;
    for (int s = 0; s < steps && s * kStride <= m_run; ++s) fetch(index + (steps - s) * kStride, s);
  }

private:
  static constexpr int kMaxRun = 1 << 20;
  int m_last = -2;
  int m_run = 0;
};

// Fetches ahead along a chain of steps as CC5KnowOrderedFetch does, but keeps
// per item in flight what its last step reached, so that each call takes one
// step of each of Steps items rather than walking each from its start: the
// call for item i takes step s of item i + Steps - s from the place step s - 1
// left one call before. A call out of order drops the items in flight.
template <int Steps>
class CC5KnowFetchRing {
public:
  // What a step reached: a place and, for steps that need it, a number.
  struct Cursor {
    const void* at = nullptr;
    std::int32_t tag = 0;
  };

  // step(j, s, cursor) takes step s (a std::integral_constant, so that each
  // step compiles to its own code) of item j and leaves in cursor what the
  // next step starts from; false ends the item's chain.
  template <class Step>
  void Advance(int index, int count, Step step) {
    if (count < CC5KnowOrderedFetch::kFromCount) return;
    if (index != m_last + 1)
      for (Cursor& c : m_cursors) c.at = nullptr;
    m_last = index;
    TakeSteps(index, static_cast<unsigned>(index) % Steps, step, std::make_integer_sequence<int, Steps>());
  }

private:
  // Item index + Steps - s sits in slot (index + Steps - s) mod Steps.
  template <class Step, int... S>
  void TakeSteps(int index, unsigned first, Step& step, std::integer_sequence<int, S...>) {
    (TakeStep<S>(index, first, step), ...);
  }
  template <int S, class Step>
  void TakeStep(int index, unsigned first, Step& step) {
    unsigned slot = first + Steps - S;
    if (slot >= Steps) slot -= Steps;
    Cursor& c = m_cursors[slot];
    if ((S == 0 || c.at != nullptr) && !step(index + Steps - S, std::integral_constant<int, S>(), c)) c.at = nullptr;
  }

  Cursor m_cursors[Steps];
  int m_last = -2;
};

// The value of the named attribute when it is of that kind (else null).
const CC5SpecVal* CC5KnowValue(const CC5SpecObject* o, const char* attribute, int kind);
// The first text of a string attribute; null when missing or not text.
const char* CC5KnowFirstString(const CC5SpecObject* o, const char* attribute);
// A new copy of the text (malloc); null when memory runs out.
char* CC5KnowNewText(const std::string& text);
char* CC5KnowNewText(const char* text);
