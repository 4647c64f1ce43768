/*
 * Reads the attribute graph from the stream into a vector of entries, then sorts it so that
 * lookups can search by halves. Each entry owns its attribute, which owns its key and value bytes;
 * the getters lend pointers and give nothing away. Lookups depend on the sort, so reading ends
 * with it on the normal path and on a stream exception alike. A second read into the same graph
 * adds to the entries already there.
 */
#include "reader/geomlib/CC5BrpGraph.h"

#include <algorithm>
#include <cstdlib>

#include "catv5/reader/CC5Exception.h"
#include "reader/geomlib/CC5MfBrpStream.h"

// The caller's pointer is nulled so that the data has one owner. It must come from malloc or its
// kin, as the destructor releases it with free.
CC5RawBytes::CC5RawBytes(unsigned char*& data, const std::uint32_t& size) : m_capacity(size), m_size(size), m_data(data) {
  data = nullptr;
}

CC5RawBytes::CC5RawBytes(std::uint32_t capacity) : m_capacity(capacity) {}

CC5RawBytes::~CC5RawBytes() { std::free(m_data); }

// The bytes stay owned by the attribute. A null out makes this a plain test for presence, and on 1
// out is not written.
int CC5BrpAttribute::GetKeyBytes(const CC5BrpAttribute* a, CC5RawBytes** out) {
  if (a == nullptr || a->m_key == nullptr) return 1;
  if (out != nullptr) *out = a->m_key.get();
  return 0;
}

int CC5BrpAttribute::GetValueBytes(const CC5BrpAttribute* a, CC5RawBytes** out) {
  if (a == nullptr || a->m_value == nullptr) return 1;
  if (out != nullptr) *out = a->m_value.get();
  return 0;
}

// Replaces and frees earlier bytes, so a pointer lent by the getter before this call dangles
// afterwards.
void CC5BrpAttribute::SetKeyBytes(CC5BrpAttribute* a, std::unique_ptr<CC5RawBytes> bytes) {
  if (a != nullptr) a->m_key = std::move(bytes);
}

void CC5BrpAttribute::SetValueBytes(CC5BrpAttribute* a, std::unique_ptr<CC5RawBytes> bytes) {
  if (a != nullptr) a->m_value = std::move(bytes);
}

namespace {

// n bytes at the cursor as raw bytes. A string that passes the end of the
// stream cannot be read: that throws instead of leaving bytes without data.
std::unique_ptr<CC5RawBytes> ReadBytes(CC5MfBrpStream* s, std::int32_t n) {
  char* text = nullptr;
  s->ReadString(&text, &n);
  if (text == nullptr) CC5MfBrpStream::ThrowOverflow();
  unsigned char* data = reinterpret_cast<unsigned char*>(text);
  // Taken after the call, since ReadString receives n by address and may change it.
  const std::uint32_t size = static_cast<std::uint32_t>(n);
  return std::make_unique<CC5RawBytes>(data, size);
}

}  // namespace

void CC5BrpGraph::Read(CC5BrpGraph* g, CC5MfBrpStream* s) {
  if (g == nullptr || s == nullptr) return;
  const std::uintptr_t owner = reinterpret_cast<std::uintptr_t>(g);
  try {
    const std::int32_t prefix = s->ReadInt();
    s->Skip(static_cast<std::uint32_t>(prefix));
    const std::int32_t count = s->ReadInt();
    for (std::int32_t i = 0; i < count; ++i) {
      auto a = std::make_unique<CC5BrpAttribute>(owner);
      s->ReadShort();
      const std::int32_t id = s->ReadInt();
      SetId(a.get(), id);
      const std::int32_t bodyLength = s->ReadInt();
      const std::uint32_t bodyStart = s->GetOffset();
      // An empty body has no fields to read, not even the key count; the attribute is dropped and
      // this record adds no entry.
      if (bodyLength == 0) continue;
      const std::int16_t keys = s->ReadShort();
      // Each non-empty key replaces the one before, so the last non-empty key is the one kept.
      for (std::int16_t k = 0; k < keys; ++k) {
        const std::int16_t n = s->ReadShort();
        if (n != 0) CC5BrpAttribute::SetKeyBytes(a.get(), ReadBytes(s, n));
      }
      CC5BrpAttribute::SetWord(a.get(), s->ReadInt());
      const std::int16_t m = s->ReadShort();
      if (m != 0) CC5BrpAttribute::SetValueBytes(a.get(), ReadBytes(s, m));
      // Stored before the skip to the body's end, so an attribute whose fields were all read
      // survives if that skip throws. With the body at 40, length 16 and the cursor at 53, the
      // skip is 3 bytes.
      g->m_entries.push_back(Entry{static_cast<std::uint32_t>(id), std::move(a)});
      // A body shorter than its fields gives a skip past the end, which throws.
      s->Skip(bodyStart + static_cast<std::uint32_t>(bodyLength) - s->GetOffset());
    }
    // The trailer counts 4-byte items, which are passed over and not kept: a count of 4 skips 16
    // bytes.
    const std::int16_t trailer = s->ReadShort();
    s->Skip(static_cast<std::uint32_t>(4 * static_cast<std::int32_t>(trailer)));
  } catch (CC5Exception*) {
    // What was read before the fault must be sorted too, or later lookups would search an
    // unordered list.
    g->Order();
    throw;
  }
  g->Order();
}

void CC5BrpGraph::Order() {
  // Stable: among equal ids the last read comes last and is the one kept.
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  // Compacts in place, keeping the last entry of each run of equal ids. Ids 5, 3, 5 sort to 3, 5,
  // 5: the first 5 is passed over, the second moves to slot 1, and two entries remain.
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (i + 1 < m_entries.size() && m_entries[i + 1].id == m_entries[i].id) continue;
    if (out != i) m_entries[out] = std::move(m_entries[i]);
    ++out;
  }
  m_entries.resize(out);
}

std::int32_t CC5BrpGraph::FindAttribute(const CC5BrpGraph* g, CC5BrpAttribute** out, const std::int32_t& id) {
  if (g == nullptr) return -1;
  const std::uint32_t key = static_cast<std::uint32_t>(id);
  // Gives the first entry not below the key, which may be another id: among 3, 5, 9 a search for 6
  // stops at 9, hence the equality test after it. The key is unsigned to match the sort, where -1
  // comes last.
  const auto it = std::lower_bound(g->m_entries.begin(), g->m_entries.end(), key,
                                   [](const Entry& e, std::uint32_t k) { return e.id < k; });
  if (it == g->m_entries.end() || it->id != key) return 0;
  if (out != nullptr) *out = it->attribute.get();
  return id;
}

CC5BrpAttribute* CC5BrpGraph::GetAttribute(const CC5BrpGraph* g, int index) {
  if (g == nullptr || index < 0 || static_cast<std::size_t>(index) >= g->m_entries.size()) return nullptr;
  return g->m_entries[static_cast<std::size_t>(index)].attribute.get();
}
