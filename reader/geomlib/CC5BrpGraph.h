// The attribute graph at the end of a B-rep map (versions 10, 12, 13 and 15):
// attributes keyed by 32-bit ids (unsigned order), each with key bytes, a word
// and value bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/reader/CC5Object.h"

class CC5MfBrpBlock;
class CC5MfBrpStream;

// Bytes read from the map; owns its data (released with free).
class CC5RawBytes : public CC5Object {
public:
  // Takes over the data.
  CC5RawBytes(unsigned char*& data, const std::uint32_t& size);
  explicit CC5RawBytes(std::uint32_t capacity);
  ~CC5RawBytes() override;
  CC5RawBytes(const CC5RawBytes&) = delete;
  CC5RawBytes& operator=(const CC5RawBytes&) = delete;
  const unsigned char* GetData() const { return m_data; }
  static std::uint32_t GetSize(const CC5RawBytes* b) { return b != nullptr ? b->m_size : 0; }

private:
  std::uint32_t m_capacity = 0;
  std::uint32_t m_size = 0;
  unsigned char* m_data = nullptr;
};

class CC5BrpRoot : public CC5Object {
public:
  explicit CC5BrpRoot(std::uintptr_t owner) : m_owner(owner) {}
  ~CC5BrpRoot() override = default;
  virtual int GetTypeId() const = 0;
  static int TypeId(const CC5BrpRoot* r) { return r != nullptr ? r->GetTypeId() : -1; }
  static void SetId(CC5BrpRoot* r, std::int32_t id) {
    if (r != nullptr) r->m_id = id;
  }
  static std::int32_t GetId(const CC5BrpRoot* r) { return r != nullptr ? r->m_id : -1; }
  static int GetStatus(const CC5BrpRoot* r) { return r != nullptr ? 0 : -1; }

private:
  std::uintptr_t m_owner = 0;
  std::int32_t m_id = 0;
};

class CC5BrpAttribute : public CC5BrpRoot {
public:
  explicit CC5BrpAttribute(std::uintptr_t owner) : CC5BrpRoot(owner) {}
  ~CC5BrpAttribute() override = default;
  int GetTypeId() const override { return 1280; }
  // 0 and the bytes when present; 1 when absent or for a null attribute.
  static int GetKeyBytes(const CC5BrpAttribute* a, CC5RawBytes** out);
  static int GetValueBytes(const CC5BrpAttribute* a, CC5RawBytes** out);
  static void SetKeyBytes(CC5BrpAttribute* a, std::unique_ptr<CC5RawBytes> bytes);
  static void SetValueBytes(CC5BrpAttribute* a, std::unique_ptr<CC5RawBytes> bytes);
  static void SetWord(CC5BrpAttribute* a, std::int32_t word) {
    if (a != nullptr) a->m_word = word;
  }
  static std::int32_t GetWord(const CC5BrpAttribute* a) { return a != nullptr ? a->m_word : 0; }

private:
  std::unique_ptr<CC5RawBytes> m_key;
  std::int32_t m_word = 0;
  std::unique_ptr<CC5RawBytes> m_value;
};

class CC5BrpGraph : public CC5BrpRoot {
public:
  CC5BrpGraph() : CC5BrpRoot(0) {}
  ~CC5BrpGraph() override = default;
  int GetTypeId() const override { return 256; }
  static void SetBlock(CC5BrpGraph* g, CC5MfBrpBlock* const& block) {
    if (g != nullptr) g->m_block = block;
  }
  static CC5MfBrpBlock* GetBlock(const CC5BrpGraph* g) { return g != nullptr ? g->m_block : nullptr; }
  // Reads prefix, attribute records and trailer from the cursor; throws the
  // stream's exception past the end, keeping the attributes read so far.
  static void Read(CC5BrpGraph* g, CC5MfBrpStream* stream);
  // On a hit writes the attribute and returns the id; else 0, nothing written;
  // -1 for a null graph.
  static std::int32_t FindAttribute(const CC5BrpGraph* g, CC5BrpAttribute** out, const std::int32_t& id);
  static int GetAttributeCount(const CC5BrpGraph* g) { return g != nullptr ? static_cast<int>(g->m_entries.size()) : 0; }
  // The index-th attribute in ascending unsigned id order; null outside.
  static CC5BrpAttribute* GetAttribute(const CC5BrpGraph* g, int index);

private:
  struct Entry {
    std::uint32_t id;
    std::unique_ptr<CC5BrpAttribute> attribute;
  };
  // Sorts the attributes read by unsigned id, the last one read with an id
  // replacing earlier ones: n log n for any id order.
  void Order();

  CC5MfBrpBlock* m_block = nullptr;
  std::vector<Entry> m_entries;
};
