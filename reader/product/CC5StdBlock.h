// Reader of the standards container "CATStdCont" of parts and products: the
// bounded byte reader over its bytes, its texts, the enumeration, type and
// value entries with their typed value lists, the layers and layer filters,
// and the block that retains what the rest of the reader asks for.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "catv5/reader/CC5Filter.h"
#include "catv5/reader/CC5Layer.h"
#include "catv5/reader/CC5Object.h"

struct V5FileContext;
class CC5StdBlock;
class CC5StdStream;
class CC5StdLayersFilter;

// Message of the exception thrown by every read past the end of the bytes.
inline constexpr char kStdStreamOverrun[] = "Out of buffer range @ Std Stream";

// One text of the container: a zero-terminated copy (owned) and its length
// after folding.
class StdTextRecord {
 public:
  StdTextRecord() = default;
  // Reads length bytes from the stream; a negative length reads nothing.
  StdTextRecord(int length, CC5StdStream& stream);
  ~StdTextRecord();
  StdTextRecord(const StdTextRecord&) = delete;
  StdTextRecord& operator=(const StdTextRecord&) = delete;

  static const char* GetText(const StdTextRecord* record) { return record != nullptr ? record->m_text : nullptr; }
  static int GetLength(const StdTextRecord* record) { return record != nullptr ? record->m_length : 0; }
  const char* GetText() const { return m_text; }
  int GetLength() const { return m_length; }
  void SetText(const char* text);
  void Clear();

 private:
  char* m_text = nullptr;
  std::int32_t m_length = 0;
};

// Bounded little-endian reader over the container bytes (not owned).
class CC5StdStream {
 public:
  CC5StdStream() = default;
  CC5StdStream(const unsigned char* buffer, int length) { SetBuffer(buffer, length); }

  void SetBuffer(const unsigned char* buffer, int length);
  unsigned char ReadChar();
  std::int32_t ReadInt();
  double ReadDouble();
  float ReadFloat();
  // A new record, or null for a length word of 0; the caller owns it.
  StdTextRecord* ReadText();
  void Skip(int n) { m_offset += n; }
  void SetOffset(int offset) { m_offset = offset; }
  int GetOffset() const { return static_cast<int>(m_offset); }
  int GetLength() const { return m_length; }
  const unsigned char* GetCurrentPointer() const { return GetPointerAt(m_offset); }
  const unsigned char* GetPointerAt(std::int64_t offset) const;
  // Throws the overrun exception unless n bytes stand at the offset.
  void Require(std::int64_t n) const;
  std::int64_t Remaining() const { return m_offset >= 0 && m_offset <= m_length ? m_length - m_offset : 0; }

  unsigned char fold = 0;

 private:
  const unsigned char* m_buffer = nullptr;
  std::int32_t m_length = 0;
  std::int64_t m_offset = 0;
};

class CC5StdVALtable;

// A typed value list: the type byte and its items, by type: integers (3, 67,
// 131), doubles (7, 71), rows (14, 78), enumeration values (17, borrowed from
// the block) and texts (18, 82).
class StdValueList {
 public:
  StdValueList() = default;
  ~StdValueList();
  StdValueList(const StdValueList&) = delete;
  StdValueList& operator=(const StdValueList&) = delete;

  std::uint32_t type = 0;
  struct Item {
    std::int32_t i = 0;
    double d = 0.0;
    const StdTextRecord* text = nullptr;  // owned except for type 17
    CC5StdVALtable* row = nullptr;         // owned
  };
  std::vector<Item> items;
  bool borrowedTexts = false;  // type-17 items point into the block's enumerations

  int GetCount() const { return static_cast<int>(items.size()); }
  bool IsIntegerType() const { return type == 3 || type == 67 || type == 131; }
  bool IsDoubleType() const { return type == 7 || type == 71; }
  bool IsRowType() const { return type == 14 || type == 78; }
  bool IsTextType() const { return type == 17 || type == 18 || type == 82; }
};

// Attribute maps of types and rows: name text -> list, exact byte match.
using StdAttributeMap = std::map<std::string_view, StdValueList*>;

class CC5StdENM : public CC5Object {
 public:
  explicit CC5StdENM(CC5StdBlock& block);
  ~CC5StdENM() override;
  std::vector<StdTextRecord*> values;
  StdTextRecord* name = nullptr;
  std::int32_t valueCount = 0;
};

class CC5StdTYP : public CC5Object {
 public:
  explicit CC5StdTYP(CC5StdBlock& block);
  ~CC5StdTYP() override;
  StdAttributeMap attributes;
  StdTextRecord* name = nullptr;
  std::int32_t attributeCount = 0;
  std::vector<StdTextRecord*> attributeNames;  // owners of the map keys
};

class CC5StdVAL : public CC5Object {
 public:
  // objectForm 0 reads a value entry; 1 reads one object as a wrapped filter.
  CC5StdVAL(CC5StdBlock& block, int objectForm);
  ~CC5StdVAL() override;
  StdValueList* GetValueList() { return filter != nullptr ? nullptr : list; }
  CC5StdLayersFilter* filter = nullptr;
  StdTextRecord* name = nullptr;
  StdTextRecord* className = nullptr;
  StdValueList* list = nullptr;
};

class CC5StdVALtable : public CC5Object {
 public:
  explicit CC5StdVALtable(CC5StdBlock& block);
  ~CC5StdVALtable() override;
  StdAttributeMap attributes;
  StdTextRecord* className = nullptr;
  std::vector<StdTextRecord*> attributeNames;
};

class CC5StdLayer : public CC5Object {
 public:
  explicit CC5StdLayer(CC5StdBlock& block);
  ~CC5StdLayer() override;
  StdTextRecord* name = nullptr;
  std::int32_t number = -1;
};

class CC5StdLayersFilter : public CC5Object {
 public:
  explicit CC5StdLayersFilter(CC5StdBlock& block);
  ~CC5StdLayersFilter() override;
  StdTextRecord* name = nullptr;
  StdTextRecord* value = nullptr;
  StdTextRecord* className = nullptr;
};

class CC5StdBlock : public CC5Object {
 public:
  // flag 0: the fold flag is read option 11 of the context (null: no fold).
  CC5StdBlock(const V5FileContext* context, int flag);
  // flag 0: the fold flag is the owner document's copy of read option 11.
  CC5StdBlock(int ownerOption11, int flag);
  ~CC5StdBlock() override;
  CC5StdBlock(const CC5StdBlock&) = delete;
  CC5StdBlock& operator=(const CC5StdBlock&) = delete;

  void SetKept() { m_kept = 1; }
  int IsKept() const { return m_kept; }
  int IsLoaded() const { return m_loaded; }

  int LoadStandards(const unsigned char* buffer, int length);
  // Throws the stream's exception (by pointer) on a read past the end.
  void ReadLayersAndFilters(const unsigned char* buffer, int length);

  void FindEnumeration(const char* name, CC5StdENM*& out);
  const StdTextRecord* GetEnumerationValue(const char* name, int position);
  void FindType(const char* key, CC5StdTYP*& out);
  void FindStandardValue(const char* key, CC5StdVAL*& out);
  int GetStandardTableValue(const char* valueKey, const char* keyAttribute, const char* keyText,
                            const char* attribute, StdValueList*& out);

  static bool IsStandardEnumerationName(const char* name);
  static bool IsStandardTypeName(const char* name, const char*& key);
  static bool IsStandardValueName(const char* name, const char*& key);

  CC5Layer* NewLayer();
  CC5Filter* NewFilter();
  int GetLayerCount() const { return m_layerCount; }
  const char* GetLayerName(int i) const;
  int GetLayerNumber(int i) const;
  int GetCurrentLayerIndex() const;
  int GetFilterCount() const { return m_filterCount; }
  const char* GetFilterName(int i) const;
  const char* GetFilterValue(int i) const;
  int GetCurrentFilterIndex() const;
  const char* GetCurrentFilterName() const { return StdTextRecord::GetText(m_currentFilterName); }
  int GetCurrentLayerNumber() const { return m_currentLayerNumber; }

  int GetEnumerationCount() const { return m_enumerationCount; }
  int GetTypeCount() const { return m_typeCount; }
  int GetValueCount() const { return m_valueCount; }
  int GetOtherObjectCount() const { return m_otherObjectCount; }
  const std::map<std::string_view, CC5StdENM*>& Enumerations() const { return m_enumerations; }
  const std::map<std::string_view, CC5StdTYP*>& Types() const { return m_types; }
  const std::map<std::string_view, CC5StdVAL*>& Values() const { return m_values; }

  // Readers of the entries.
  void ReadValueList(StdValueList& list);
  // Reads one object attribute (flag, name, word, byte, type, count, value);
  // gives its type and, for texts, a new record (caller owns), for integers the value.
  void ReadObjectAttribute(int& type, std::int32_t& integer, StdTextRecord*& text);
  CC5StdStream& Stream() { return m_stream; }
  // Searches from the stream's offset for the text standing as a whole text
  // (its length word before it when longer than 4 bytes); out is relative.
  bool FindText(const char* text, int& offset);

 private:
  void ReadEnumerations();
  void ReadTypes();
  void ReadValues();
  bool HasLayersAndFiltersHeader();
  void ReadRecords(int count);
  void ReadRecordList();
  // One record; false ends the reading.
  bool ReadRecord();
  void ReadObjects();

  CC5StdStream m_stream;
  unsigned char m_kept = 0;
  std::int32_t m_enumerationCount = 0;
  std::int32_t m_typeCount = 0;
  std::int32_t m_valueCount = 0;
  std::int32_t m_layerCount = 0;
  std::int32_t m_filterCount = 0;
  std::int32_t m_otherObjectCount = 0;
  unsigned char m_loaded = 0;
  CC5Filter* m_filterFacade = nullptr;
  CC5Layer* m_layerFacade = nullptr;
  std::vector<CC5StdVAL*> m_otherObjects;
  std::vector<CC5StdLayer*> m_layers;
  std::vector<CC5StdLayersFilter*> m_filters;
  StdTextRecord* m_currentFilterName = nullptr;
  std::int32_t m_currentLayerNumber = -1;
  int m_depth = 0;  // nesting of rows inside value lists
  std::map<std::string_view, CC5StdENM*> m_enumerations;
  std::map<std::string_view, CC5StdTYP*> m_types;
  std::map<std::string_view, CC5StdVAL*> m_values;
};

// The block when its kept flag is set; otherwise the block is deleted and null
// returned; null for null.
CC5StdBlock* CC5KeepLoadedStdBlock(CC5StdBlock* block);
