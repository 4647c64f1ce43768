// Feature visibility (hidden sets and bodies, absorbed inputs, the layer
// filter), its cache, the cell test of the CGR reader and the display order.
// Every climb over file-controlled links is iterative and meets each object
// once, so a cycle ends it and a deep chain needs no deep stack.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BrepHolder.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecProperty.h"

using namespace c5features;

namespace {

// The object whose consumed input an element is: the first object of its
// input attribute, else of its "Element1".
CC5SpecObject* ConsumedInput(const CC5SpecObject* o) {
  // Only family 0 has a code-specific attribute name. Other families, and a family 0 object whose
  // named attribute yields nothing, go by "Element1".
  const char* name = Family(o) == 0 ? GetGsmInputAttributeName(Code(o)) : nullptr;
  CC5SpecObject* j = name != nullptr ? First(o, name) : nullptr;
  return j != nullptr ? j : First(o, "Element1");
}

}  // namespace

// The result -1 means no answer is stored yet, so callers compare with -1 before they use it as
// hidden (0) or visible (1).
int FeatureInterpretationContext::GetCachedVisibility(std::int32_t tag) const {
  const int* found = m_visibility.Find(tag);
  return found == nullptr ? -1 : *found;
}

// A missing record counts as shown, but one shorter than two bytes counts as hidden. Otherwise bit
// 0x08 of the byte at index 1 hides the object: 0x0C gives 0, 0x04 gives 1.
std::uint8_t FeatureInterpretationContext::IsShownByGlobalRecord(const CC5SpecObject* object) {
  const CC5SpecProperty* p = CC5SpecObject::FindProperty(object, "VPGlobal");
  if (p == nullptr) return 1;
  const CUtByteArray* data = CC5SpecProperty::GetData(p);
  if (CUtByteArray::GetLength(data) < 2) return 0;
  return (CUtByteArray::GetAt(data, 1) & 0x08) == 0 ? 1 : 0;
}

// Families 11 and 0 are refused with -1 and nothing is stored for them, so a caller that hides
// such a feature has to call SetVisibility itself, as IsFeatureVisibleAt does.
int FeatureInterpretationContext::HideFeature(CC5SpecObject* feature, int value) {
  if (feature == nullptr || Family(feature) == 11 || Family(feature) == 0) return -1;
  std::unordered_set<std::int32_t> visited;
  HideFeatureIn(feature, value, &visited);
  return value;
}

// Spreads the value from a feature to the family 9 members of its list, and on through their
// lists. The visited set is keyed by tag, so a feature listed twice is marked once.
void FeatureInterpretationContext::HideFeatureIn(CC5SpecObject* feature, int value,
                                                 std::unordered_set<std::int32_t>* visited) {
  std::vector<CC5SpecObject*> pending{feature};
  while (!pending.empty()) {
    CC5SpecObject* f = pending.back();
    pending.pop_back();
    if (f == nullptr || !visited->insert(CC5SpecObject::GetTag(f)).second) continue;
    SetVisibility(CC5SpecObject::GetTag(f), value);
    // A boolean operation gets the value itself, but its list is not opened, so its members keep
    // their own answers.
    if (CC5SpecObject::IsBooleanOperation(f)) continue;
    const CC5SpecValSpecObject* list = Features(f);
    for (int i = 0; i < ListCount(list); ++i)
      if (Family(ListAt(list, i)) == 9) pending.push_back(ListAt(list, i));
  }
}

void FeatureInterpretationContext::HideInputs(CC5SpecObject* feature, int) {
  std::unordered_set<std::int32_t> visited;
  HideInputsIn(feature, &visited);
}

// Marks the starting feature as well as the inputs behind it, following ConsumedInput until it
// yields null or a tag met before.
void FeatureInterpretationContext::HideInputsIn(CC5SpecObject* feature, std::unordered_set<std::int32_t>* visited) {
  for (CC5SpecObject* f = feature; f != nullptr && visited->insert(CC5SpecObject::GetTag(f)).second; f = ConsumedInput(f))
    SetVisibility(CC5SpecObject::GetTag(f), 0);
}

int FeatureInterpretationContext::IsInputVisible(CC5SpecObject* input) { return IsInputVisibleAt(input, 0); }

// Works in two passes: the first collects the input chain, the second answers it from the far end
// back to the requested input. With A consuming B and B consuming C, a hidden C makes B hidden and
// then A. If only B is hidden, C is marked hidden too, because HideInputsIn runs down from B.
int FeatureInterpretationContext::IsInputVisibleAt(CC5SpecObject* input, int) {
  if (input == nullptr) return 0;
  // The input chain, nearest first, up to an answer already known.
  std::vector<CC5SpecObject*> chain;
  std::unordered_set<const CC5SpecObject*> seen;
  for (CC5SpecObject* i = input; i != nullptr && seen.insert(i).second; i = ConsumedInput(i)) {
    // The element goes into the chain before the cache test, so an answer already known is the
    // first one read by the second pass and seeds `next`.
    chain.push_back(i);
    if (GetCachedVisibility(CC5SpecObject::GetTag(i)) != -1) break;
  }
  // -1 stands for no input behind the current element; the far end is then judged by its own
  // display state alone.
  int next = -1;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    CC5SpecObject* i = *it;
    const std::int32_t tag = CC5SpecObject::GetTag(i);
    int v = GetCachedVisibility(tag);
    if (v == -1) {
      if (!CC5SpecObject::IsElementShown(i) || next == 0) {
        std::unordered_set<std::int32_t> visited;
        HideInputsIn(i, &visited);
        v = 0;
      } else {
        v = 1;
        SetVisibility(tag, 1);
      }
    }
    next = v;
  }
  return next;
}

// Tests the display state of the feature and of its owning body before the cache, so a stored 1
// cannot outweigh either. A feature without an owning body passes the second test.
int FeatureInterpretationContext::IsFeatureVisibleChecked(CC5SpecObject* feature) {
  if (feature == nullptr || CC5SpecObject::IsShown(feature) == 0) return 0;
  const CC5SpecObject* body = ObjectOf(CC5SpecObject::GetOwningBodyTag(feature));
  if (body != nullptr && CC5SpecObject::IsShown(body) == 0) return 0;
  return IsFeatureVisible(feature, CC5SpecObject::GetTag(feature));
}

int FeatureInterpretationContext::IsFeatureVisible(CC5SpecObject* feature, std::int32_t tag) {
  if (feature == nullptr) return 0;
  const int cached = GetCachedVisibility(tag);
  if (cached != -1) return cached;
  // This 0 is not stored, so the same tag can still get a real answer once the feature block is
  // set.
  if (m_features == nullptr) return 0;
  // The owner climb is a loop that stops at the first owner answered before.
  return IsFeatureVisibleAt(feature, tag, 0);
}

// Picks the rule by the container of the feature: some cases are decided here, the rest go to
// IsToolFeatureVisible. The answer is stored under the tag, so later calls end at the first test.
int FeatureInterpretationContext::IsFeatureVisibleAt(CC5SpecObject* f, std::int32_t tag, int) {
  const int cached = GetCachedVisibility(tag);
  if (cached != -1) return cached;
  if (m_features == nullptr) return 0;
  if (!CC5SpecObject::IsElementShown(f)) {
    // Both calls are needed: HideFeature does nothing for families 0 and 11, while for others it
    // carries the 0 on to listed family 9 members.
    SetVisibility(tag, 0);
    HideFeature(f, 0);
    return 0;
  }
  // An 8/77 object is its own container. Others take their body, or their owner when no body is
  // found.
  CC5SpecObject* s = Is(f, 8, 77) ? f : ObjectOf(CC5SpecObject::GetBodyTag(f));
  if (s == nullptr) s = CC5SpecObject::GetOwner(f);
  int answer = 1;
  bool decided = false;
  if (Is(s, 8, 62)) {
    // With a stream version below 30, a family 11 feature owned by a 9/29 object is visible
    // without further tests. Version 29 takes this path; version 30 leaves the answer undecided
    // and goes on to IsToolFeatureVisible.
    if (Family(f) == 11 && CC5SpecBlock::GetStreamVersion(m_features) < 30 && Is(CC5SpecObject::GetOwner(f), 9, 29)) {
      answer = 1;
      decided = true;
    }
  } else if (Is(s, 8, 106) || Is(s, 8, 77)) {
    // The owners of another family than 0 must be visible themselves; the
    // climb meets each owner once and stops at the first answer known.
    std::unordered_set<const CC5SpecObject*> seen{f};
    for (CC5SpecObject* o = CC5SpecObject::GetOwner(f); o != nullptr && seen.insert(o).second;) {
      if (o == Root()) break;
      // Owners of family 0 are climbed past without a test, except 0/147.
      if (Family(o) != 0 || Is(o, 0, 147)) {
        const std::int32_t ot = CC5SpecObject::GetTag(o);
        int v = GetCachedVisibility(ot);
        // The owner's own display state is used for this test but not stored, since its full
        // answer would also depend on its own owners.
        if (v == -1) v = CC5SpecObject::IsElementShown(o) ? 1 : 0;
        if (v == 0) {
          SetVisibility(tag, 0);
          HideFeature(f, 0);
          return 0;
        }
        // Reached with a stored answer other than 0: the owners above were covered when that
        // answer was made, so the climb can end.
        if (GetCachedVisibility(ot) != -1) break;
      }
      if (Family(o) == 8) {
        const std::int32_t ot = CC5SpecObject::GetTag(o);
        const int n = CC5SpecBlock::GetToolPathLength(m_features, ot);
        // The last tool path entry is the direct parent: a path of length 3 is read at index 2.
        // With an empty path, or an entry that finds no object, the climb uses the plain owner.
        CC5SpecObject* parent = n > 0 ? ObjectOf(CC5SpecBlock::GetToolPathTag(m_features, ot, n - 1)) : nullptr;
        o = parent != nullptr ? parent : CC5SpecObject::GetOwner(o);
      } else {
        o = CC5SpecObject::GetOwner(o);
      }
    }
    // In an ordered set a feature may be hidden by another member that consumes it. All family 0
    // members are therefore evaluated first, letting HideInputsIn mark their inputs, and the
    // feature's own cache entry is read afterwards. Reading it earlier would miss such a mark. No
    // entry at all means visible.
    if (Family(f) == 0 && IsOrderedSet(s) && !Is(f, 0, 68)) {
      const CC5SpecValSpecObject* list = Features(s);
      for (int i = 0; i < ListCount(list); ++i)
        if (Family(ListAt(list, i)) == 0) IsInputVisible(ListAt(list, i));
      const int v = GetCachedVisibility(tag);
      answer = v != -1 ? v : 1;
      decided = true;
    } else if (Family(f) != 9) {
      answer = 1;
      decided = true;
    }
  } else {
    // In any other container just the container's own display state counts, and having no
    // container means visible.
    answer = s == nullptr || CC5SpecObject::IsShown(s) != 0 ? 1 : 0;
    decided = true;
  }
  if (!decided) answer = IsToolFeatureVisible(f);
  // IsToolFeatureVisible may already have stored an answer for this tag. That one stands, and the
  // return reads the cache so that caller and cache agree.
  if (GetCachedVisibility(tag) == -1) SetVisibility(tag, answer);
  return GetCachedVisibility(tag);
}

// Besides answering, this can hide other features of the body and set interpretation states on
// them, so the call has effects beyond the feature asked about. A returned 1 is not stored here;
// IsFeatureVisibleAt does that.
int FeatureInterpretationContext::IsToolFeatureVisible(CC5SpecObject* f) {
  if (f == nullptr) return 0;
  const std::int32_t tag = CC5SpecObject::GetTag(f);
  // Climbs the owners through the tool path; false when a body or set on the
  // way is hidden. plainSet: the climb ended in a plain geometrical set.
  const auto ownersVisible = [&](bool* plainSet) {
    std::unordered_set<const CC5SpecObject*> seen{f};
    CC5SpecObject* o = CC5SpecObject::GetOwner(f);
    if (Is(f, 0, 68) && Is(o, 0, 68)) o = CC5SpecObject::GetOwner(o);
    CC5SpecObject* lastSet = nullptr;
    for (; o != nullptr && o != Root() && seen.insert(o).second;) {
      if (Family(o) == 8) {
        const std::int32_t ot = CC5SpecObject::GetTag(o);
        const int v = GetCachedVisibility(ot);
        // A stored answer outranks the set's own display state, which is consulted when nothing is
        // stored.
        if (v == 0 || (v == -1 && CC5SpecObject::IsShown(o) == 0)) return false;
        // Overwritten at each body or set met, so after the climb it holds the outermost one, on
        // which plainSet is judged.
        lastSet = o;
        const int n = CC5SpecBlock::GetToolPathLength(m_features, ot);
        CC5SpecObject* parent = n > 0 ? ObjectOf(CC5SpecBlock::GetToolPathTag(m_features, ot, n - 1)) : nullptr;
        o = parent != nullptr ? parent : CC5SpecObject::GetOwner(o);
      } else {
        o = CC5SpecObject::GetOwner(o);
      }
    }
    if (plainSet != nullptr) *plainSet = Is(lastSet, 8, 77) && !Has(lastSet, "_Type");
    return true;
  };
  const bool solid = HasSolidResult(f) != 0;
  // Families 11 and 0 without a solid result are settled by their owners. A family 0 feature under
  // a plain set also depends on its input chain, so it goes on to IsInputVisible.
  if (!solid && (Family(f) == 11 || Family(f) == 0)) {
    bool plain = false;
    if (!ownersVisible(&plain)) {
      SetVisibility(tag, 0);
      return 0;
    }
    if (Family(f) == 0 && plain) return IsInputVisible(f);
    return 1;
  }
  CC5SpecObject* body = ObjectOf(CC5SpecObject::GetBodyTag(f));
  if (Family(f) == 9 || (solid && Is(body, 8, 62))) {
    const CC5SpecValSpecObject* list = Features(body);
    for (int i = 0; i < ListCount(list); ++i) {
      CC5SpecObject* e = ListAt(list, i);
      // Members other than family 9 and 8/10 are skipped, and the loop breaks after the first that
      // qualifies, so that one member alone can hide the feature here.
      if (Family(e) != 9 && !Is(e, 8, 10)) continue;
      if (!CC5SpecObject::IsElementShown(e)) {
        HideFeature(f, 0);
        return 0;
      }
      break;
    }
    // A hidden solid of the body's list hides its part-design features.
    for (int i = 0; i < ListCount(list); ++i) {
      CC5SpecObject* e = ListAt(list, i);
      if (e == nullptr || CC5SpecObject::IsElementShown(e)) continue;
      if (HasSolidResult(e) && (Family(e) == 9 || Is(e, 8, 10))) {
        for (int k = 0; k < ListCount(list); ++k)
          if (Family(ListAt(list, k)) == 9) SetVisibility(CC5SpecObject::GetTag(ListAt(list, k)), 0);
        // The marks just made reach the requested feature when it is a family 9 member of this
        // list. A solid of another family is not marked by them, and the scan continues.
        if (GetCachedVisibility(tag) == 0) return 0;
      } else if (Family(e) == 9 && !HasSolidResult(e) && Code(e) != 12 && Code(e) != 34 && Code(e) != 55) {
        // The hidden feature's first input is absorbed by it.
        CC5SpecObject* in = First(e, "ResultIN");
        bool plain = false;
        SetVisibility(CC5SpecObject::GetTag(e), 0);
        // IsInputInSameSetChain must run before `plain` is read, as it receives the address and
        // the state below depends on the value. Hidden features of code 56 or 75 are still marked
        // hidden, but leave the states of both objects alone.
        if (in != nullptr && IsInputInSameSetChain(in, CC5SpecObject::GetOwner(e), &plain) && Code(e) != 56 &&
            Code(e) != 75) {
          CC5SpecObject::SetInterpretationState(in, plain ? kC5StateConsumedInPlainSet : kC5StateAbsorbed);
          CC5SpecObject::SetConsumerWord(in, CC5SpecObject::GetTag(e));
          CC5SpecObject::SetInterpretationState(e, kC5StateKept);
        }
        // The requested feature is itself the hidden one; its 0 was stored above, so no further
        // marking is needed.
        if (e == f) return 0;
      }
    }
  }
  if (!ownersVisible(nullptr)) {
    HideFeature(f, 0);
    return 0;
  }
  return 1;
}

// Setting the known flag keeps PassesLayerFilter from looking up the standards itself. The copy
// includes the terminating zero, because the buffer is later read as a C string. A null definition
// leaves the buffer empty, which is tested before any such read.
void FeatureInterpretationContext::SetLayerFilter(const char* definition, bool hasStandards) {
  m_layerFilterKnown = true;
  m_hasStandards = hasStandards;
  m_layerFilter.clear();
  if (definition != nullptr) m_layerFilter.assign(definition, definition + std::strlen(definition) + 1);
}

// The first call fetches the current filter from the part's standards unless SetLayerFilter ran
// before. Without standards everything passes; with standards but no definition nothing does; "*"
// passes everything.
int FeatureInterpretationContext::PassesLayerFilter(const CC5SpecObject* feature) {
  if (!m_layerFilterKnown) {
    const CC5StdBlock* standards = nullptr;
    if (m_part != nullptr && m_part->GetBrepHolder()->standards != nullptr)
      standards = m_part->GetBrepHolder()->standards->GetBlock();
    SetLayerFilter(standards != nullptr ? standards->GetFilterValue(standards->GetCurrentFilterIndex()) : nullptr,
                   standards != nullptr);
  }
  if (!m_hasStandards) return 1;
  if (m_layerFilter.empty()) return 0;
  const char* text = m_layerFilter.data();
  if (std::strcmp(text, "*") == 0) return 1;
  // The layer compared is that of the owning body, or of the owner if there is no body, not that
  // of the feature. If no layer can be read, the feature is rejected.
  const CC5SpecObject* body = ObjectOf(CC5SpecObject::GetOwningBodyTag(feature));
  if (body == nullptr) body = CC5SpecObject::GetOwner(feature);
  int layer = -1;
  if (!CC5SpecObject::GetLayer(body, &layer)) return 0;
  // Blank-separated tokens name=value; a value of two characters or more counts.
  for (const char* p = text; *p != 0;) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end != 0 && *end != ' ') ++end;
    // The search is bounded by the token, so an equals sign in a later token is not taken for this
    // one.
    const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<std::size_t>(end - p)));
    // With "A=12 B=7", layer 12 matches the first token. Layer 7 does not match, because the value
    // "7" has one character and is skipped; "B=07" would match it.
    if (equals != nullptr && end - (equals + 1) >= 2) {
      const std::string value(equals + 1, end);
      if (std::atoi(value.c_str()) == layer) return 1;
    }
    p = end;
  }
  return 0;
}

// A cell is visible when it is in the given list, belongs to a known feature, and that feature
// passes both the layer filter and the visibility test.
int FeatureInterpretationContext::IsCellVisible(int count, const std::int32_t* cells, std::int32_t cellTag) {
  if (m_brep == nullptr || count < 1 || cells == nullptr) return 0;
  if (std::find(cells, cells + count, cellTag) == cells + count) return 0;
  CC5SpecObject* f = ObjectOf(CC5MfBrpBlock::GetFeatureTagForCell(m_brep, cellTag));
  if (f == nullptr || PassesLayerFilter(f) == 0) return 0;
  return IsFeatureVisible(f, CC5SpecObject::GetTag(f));
}

// The first verdict is kept in m_solidCellVerdict, where -1 means undecided; later calls return it
// without reading their arguments. A null array or a count of 0 gives 1.
int FeatureInterpretationContext::HasNoSolidCells(const std::int32_t* cellLists, int count) {
  if (m_solidCellVerdict != -1) return m_solidCellVerdict;
  // Three lists, each a count and its cells, within the `count` ints given.
  int at = 0;
  for (int list = 0; list < 3 && cellLists != nullptr && at < count; ++list) {
    // For the six ints 2, 10, 11, 0, 1, 12 the lists are {10, 11}, {} and {12}. A list count that
    // reaches past the end is cut off by the test on `at`.
    const int n = cellLists[at++];
    for (int k = 0; k < n && at < count; ++k, ++at) {
      const CC5SpecObject* f = ObjectOf(CC5MfBrpBlock::GetFeatureTagForCell(m_brep, cellLists[at]));
      if (HasSolidResult(f)) return m_solidCellVerdict = 0;
    }
  }
  return m_solidCellVerdict = 1;
}

void FeatureInterpretationContext::BuildFeatureOrder() {
  if (m_builtOrder) return;
  // Set before the work, so a block without an 8/4 object leaves the order empty and is not
  // searched again.
  m_builtOrder = 1;
  const CC5SpecObject* part = nullptr;
  for (int i = 1; i < CC5SpecBlock::GetFeatureCount(m_features) && part == nullptr; ++i)
    if (Is(CC5SpecBlock::GetFeature(m_features, i), 8, 4)) part = CC5SpecBlock::GetFeature(m_features, i);
  if (part == nullptr) return;
  int position = 0;
  const auto number = [&](const CC5SpecObject* o) {
    // The position moves on only when the tag is new, so numbers have no gaps and an object keeps
    // its first one. A list of A, B with operand C, then A again gives A 0, B 1, C 2.
    if (o != nullptr && m_featureOrder.emplace(CC5SpecObject::GetTag(o), position).second) ++position;
  };
  // Depth first with an explicit stack of (list, next index); each body walked once.
  struct Step {
    const CC5SpecValSpecObject* list;
    int next;
  };
  std::unordered_set<const CC5SpecObject*> walked{part};
  std::vector<Step> stack{{Features(part), 0}};
  while (!stack.empty()) {
    Step& step = stack.back();
    if (step.next >= ListCount(step.list)) {
      stack.pop_back();
      continue;
    }
    // The index advances before anything is pushed, so the list resumes at the next element later.
    // This is also the last use of `step`: the push_back below may reallocate the stack and leave
    // the reference dangling.
    const CC5SpecObject* e = ListAt(step.list, step.next++);
    if (e == nullptr) continue;
    number(e);
    const CC5SpecObject* operand = First(e, "ToolList");
    if (operand == nullptr) operand = First(e, "SecondOperand");
    number(operand);
    // The operand is pushed last and so comes off the stack first: its contents are numbered
    // before those of the element itself.
    const CC5SpecObject* walk[2] = {IsBodyOrSet(e) ? e : nullptr, IsBody(operand) ? operand : nullptr};
    for (const CC5SpecObject* b : walk)
      if (b != nullptr && walked.insert(b).second) stack.push_back({Features(b), 0});
  }
}

// Builds the order on first use. A tag that was not numbered gives 0, the same value as the first
// position.
int FeatureInterpretationContext::GetFeatureOrder(std::int32_t tag) {
  BuildFeatureOrder();
  const auto it = m_featureOrder.find(tag);
  return it == m_featureOrder.end() ? 0 : it->second;
}

// Follows a feature in an ordered set back to its input while that input lies in another 8/77 set
// with the same tool path parent, then reads the colour there. The caller's tag is changed to the
// input reached, even if no colour is found; rgb is set to -1 beforehand.
int FeatureInterpretationContext::GetVisibleColour(std::int32_t* tag, const char* property, int rgb[3],
                                                   const char* secondProperty) {
  if (rgb != nullptr) rgb[0] = rgb[1] = rgb[2] = -1;
  if (tag == nullptr || rgb == nullptr || property == nullptr) return 0;
  // The set's direct parent in the tool path; -1 for a set walked from the part.
  const auto toolLevel = [this](const CC5SpecObject* set) {
    const std::int32_t t = CC5SpecObject::GetTag(set);
    const int n = CC5SpecBlock::GetToolPathLength(m_features, t);
    return n > 0 ? CC5SpecBlock::GetToolPathTag(m_features, t, n - 1) : -1;
  };
  CC5SpecObject* o = ObjectOf(*tag);
  std::unordered_set<std::int32_t> seen;
  while (o != nullptr && seen.insert(CC5SpecObject::GetTag(o)).second) {
    const CC5SpecObject* set = CC5SpecObject::GetOwner(o);
    if (Family(o) != 0 || !IsOrderedSet(set)) break;
    const char* name = GetGsmInputAttributeName(Code(o));
    CC5SpecObject* input = name != nullptr ? First(o, name) : nullptr;
    const CC5SpecObject* other = CC5SpecObject::GetOwner(input);
    // Two sets with empty tool paths both give level -1 and so count as being on the same level.
    // An input in the same set ends the walk.
    if (input == nullptr || other == set || !Is(other, 8, 77) || toolLevel(other) != toolLevel(set)) break;
    o = input;
    *tag = CC5SpecObject::GetTag(input);
  }
  if (o == nullptr) return 0;
  return CC5SpecObject::GetInheritedColor(o, *tag, property, rgb, secondProperty) ? 1 : 0;
}
