// Layers, layer filters, the current layer and the current filter of a part's
// standards container, and the facades the part hands out over them.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "catv5/reader/CC5Exception.h"
#include "reader/product/CC5StdBlock.h"

namespace {

// Finds the layer and filter records in the raw bytes by searching for their names, then parses
// forward from each hit. The header check comes first, then the "_VAL" tag gives the base from
// which the record names are searched. Single records supply the current layer number and current
// filter name; the two list records are each followed by a run of objects that fill the layer,
// filter or other-object vectors. The queries at the end work on those vectors by index, and the
// facades forward to the block that made them.
bool Is(const StdTextRecord* record, const char* text) {
  const char* own = StdTextRecord::GetText(record);
  return own != nullptr && std::strcmp(own, text) == 0;
}

bool IsCurrentLayerName(const StdTextRecord* name) {
  return Is(name, "CATStdLayersAndFilters.Current.Layer") || Is(name, "CATDftStdLayersAndFilters.Current.Layer") ||
         Is(name, "CATLayersAndFilters.Current.Layer");
}

bool IsCurrentFilterName(const StdTextRecord* name) {
  return Is(name, "CATLayersAndFilters.Current.Filter") || Is(name, "CATStdLayersAndFilters.Current.Filter") ||
         Is(name, "CATDftStdLayersAndFilters.Current.Filter");
}

// Records read in this order after the "_VAL" tag; the last two are lists.
constexpr const char* kRecordNames[] = {
    "CATLayersAndFilters.Current.Filter",   "CATStdLayersAndFilters.Current.Filter",
    "CATDftStdLayersAndFilters.Current.Filter", "CATStdLayersAndFilters.Current.Layer",
    "CATStdLayersAndFilters.Layers",        "CATStdLayersAndFilters.LayersFilters",
};

// Puts the position back after the read, so a caller can choose a branch and leave the word to the
// next reader. It still throws when fewer than 4 bytes are left.
std::int32_t PeekInt(CC5StdStream& stream) {
  const int at = stream.GetOffset();
  const std::int32_t word = stream.ReadInt();
  stream.SetOffset(at);
  return word;
}

unsigned char PeekChar(CC5StdStream& stream) {
  stream.Require(1);
  return *stream.GetCurrentPointer();
}

}  // namespace

// Reads one attribute and leaves the stream after its value. The integer is set for types 3 and
// 131 only. For type 18 the caller takes ownership of text, which is null when the stored length
// is 0.
void CC5StdBlock::ReadObjectAttribute(int& type, std::int32_t& integer, StdTextRecord*& text) {
  text = nullptr;
  integer = 0;
  m_stream.ReadChar();
  delete m_stream.ReadText();
  m_stream.ReadInt();
  m_stream.ReadChar();
  type = m_stream.ReadChar();
  m_stream.ReadInt();
  switch (type) {
    case 3:
      integer = m_stream.ReadInt();
      break;
    case 7:
      m_stream.Require(8);
      m_stream.Skip(8);
      break;
    case 18:
      text = m_stream.ReadText();
      break;
    case 67:
      m_stream.Require(12);
      m_stream.Skip(12);
      break;
    case 71:
      m_stream.Require(56);
      m_stream.Skip(56);
      break;
    case 131:
      integer = m_stream.ReadInt();
      m_stream.Require(9);
      m_stream.Skip(9);
      break;
    default:
      break;
  }
}

void CC5StdBlock::ReadLayersAndFilters(const unsigned char* buffer, int length) {
  m_stream.SetBuffer(buffer, length);
  if (!HasLayersAndFiltersHeader()) return;
  // The header check has moved the stream. Searching from 0 makes the relative offset that
  // FindText reports an absolute one.
  m_stream.SetOffset(0);
  int base = -1;
  if (!FindText("_VAL", base)) base = -1;
  for (std::size_t k = 0; k < std::size(kRecordNames); ++k) {
    // Each search restarts at the tag, so the records may be stored in any order, and one that is
    // absent is just passed over.
    m_stream.SetOffset(base);
    int found = -1;
    if (!FindText(kRecordNames[k], found)) continue;
    // The hit is relative to base and points at the name's first character, while ReadRecord
    // starts at the length word 4 bytes earlier. With base 100 and found 24 the stream goes to
    // 120.
    m_stream.SetOffset(base + found - 4);
    if (k < 4) {
      ReadRecords(1);
    } else {
      ReadRecordList();
      ReadObjects();
    }
  }
}

// Walks a run of length-prefixed names from the start of the buffer and succeeds at the first
// known container name. It moves the stream, and a run that is cut short throws instead of
// returning false.
bool CC5StdBlock::HasLayersAndFiltersHeader() {
  m_stream.Skip(4);
  m_stream.ReadInt();
  if (m_stream.ReadInt() == 0) return false;
  for (;;) {
    const std::int32_t length = m_stream.ReadInt();
    if (length <= 0) return false;
    StdTextRecord text(length, m_stream);
    if (Is(&text, "CATStdLayersAndFilters") || Is(&text, "CATDftStdLayersAndFilters")) return true;
    // The peek leaves the byte in place, as it is otherwise the low byte of the next name's length
    // word.
    if (PeekChar(m_stream) == 0x5F) return false;
  }
}

// A match of a text longer than 4 bytes counts only where the 32-bit word
// before it holds its length, inside the bytes.
bool CC5StdBlock::FindText(const char* text, int& offset) {
  offset = -1;
  m_stream.Require(0);
  const std::int64_t s = m_stream.GetOffset();
  const std::int64_t n = m_stream.GetLength() - s;
  const std::size_t length = std::strlen(text);
  const unsigned char* base = m_stream.GetCurrentPointer();
  const auto L = static_cast<std::int64_t>(length);
  for (std::int64_t p = 0; p + L <= n; ++p) {
    // Only bytes where the whole text still fits are scanned. With 10 bytes left and a text of 4,
    // that is 7 start positions, 0 to 6, so the memcmp below stays inside the buffer.
    const void* hit = std::memchr(base + p, static_cast<unsigned char>(text[0]), static_cast<std::size_t>(n - L - p + 1));
    if (hit == nullptr) break;
    p = static_cast<const unsigned char*>(hit) - base;
    if (std::memcmp(base + p, text, length) != 0) continue;
    // The length word tells a name from a longer one that begins with it:
    // "CATStdLayersAndFilters.Layers" needs 29 before it, but inside
    // "CATStdLayersAndFilters.LayersFilters" the word is 36. The 4-byte tag "_VAL" is matched
    // without this test.
    if (L > 4) {
      // A hit this close to the buffer's start has no room for a length word before it.
      if (s + p < 4) continue;
      const unsigned char* w = base + p - 4;
      const std::uint32_t word = static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
                                 static_cast<std::uint32_t>(w[2]) << 16 | static_cast<std::uint32_t>(w[3]) << 24;
      if (word != static_cast<std::uint32_t>(L)) continue;
    }
    offset = static_cast<int>(p);
    return true;
  }
  return false;
}

void CC5StdBlock::ReadRecords(int count) {
  for (int i = 0; i < count; ++i) {
    if (!ReadRecord()) return;
  }
}

// Reads records until one reports the end or an end marker byte follows, then consumes that marker
// so that ReadObjects starts on its count.
void CC5StdBlock::ReadRecordList() {
  for (;;) {
    if (!ReadRecord()) break;
    const std::int32_t w = PeekInt(m_stream);
    // The word is tested before the byte, since a next name of length 78 starts with the bytes 78,
    // 0, 0, 0 and would otherwise pass for the marker 78. The same goes for 95.
    if (w == 78 || w == 95) continue;
    const unsigned char b = PeekChar(m_stream);
    if (b == 78 || b == 95 || b == 14) break;
  }
  m_stream.ReadChar();
}

// Reads one record and returns false when it was the last of its list. The local owner frees the
// name on every return and when a read throws.
bool CC5StdBlock::ReadRecord() {
  StdTextRecord* name = m_stream.ReadText();
  struct Owner {
    StdTextRecord* record;
    ~Owner() { delete record; }
  } owner{name};
  const unsigned char kind = m_stream.ReadChar();
  if (kind == 1) {
    delete m_stream.ReadText();
    const unsigned char b = PeekChar(m_stream);
    if (b == 1) {
      m_stream.ReadChar();
      m_stream.ReadInt();
      return false;
    }
    if (b == 2) {
      m_stream.ReadChar();
      m_stream.ReadInt();
      const unsigned char c = m_stream.ReadChar();
      if (c == 78 || c == 14) {
        // The marker goes back into the stream because ReadRecordList consumes one byte after its
        // loop, whichever way the loop ended.
        m_stream.Skip(-1);
        return false;
      }
      m_stream.ReadInt();
      delete m_stream.ReadText();
      m_stream.ReadInt();
    }
    return true;
  }
  if (kind != 0) return true;
  m_stream.ReadInt();
  m_stream.ReadChar();
  const unsigned char t = m_stream.ReadChar();
  switch (t) {
    case 0:
      m_stream.ReadInt();
      break;
    case 3: {
      m_stream.ReadInt();
      const std::int32_t value = m_stream.ReadInt();
      if (IsCurrentLayerName(name)) m_currentLayerNumber = value;
      break;
    }
    case 7:
      m_stream.ReadInt();
      m_stream.Require(8);
      m_stream.Skip(8);
      break;
    case 18: {
      m_stream.ReadInt();
      StdTextRecord* text = m_stream.ReadText();
      if (IsCurrentFilterName(name)) {
        // Several filter records may be present under different prefixes; the last one read
        // replaces the earlier, even when its text is empty and therefore null.
        delete m_currentFilterName;
        m_currentFilterName = text;
      } else {
        delete text;
      }
      break;
    }
    case 67:
      m_stream.ReadInt();
      m_stream.Require(12);
      m_stream.Skip(12);
      break;
    case 71: {
      const std::int32_t count = m_stream.ReadInt();
      if (count > 0) {
        // The product is checked in 64 bits first. Once it is known to fit in the buffer, the int
        // product in Skip cannot overflow. A count of 7 passes over 56 bytes.
        m_stream.Require(static_cast<std::int64_t>(count) * 8);
        m_stream.Skip(count * 8);
      }
      break;
    }
    case 82: {
      const std::int32_t count = m_stream.ReadInt();
      for (int i = 0; i < count; ++i) delete m_stream.ReadText();
      break;
    }
    case 131:
      m_stream.ReadInt();
      m_stream.ReadInt();
      m_stream.Require(9);
      m_stream.Skip(9);
      break;
    default:
      break;
  }
  return true;
}

// The class name of the first object decides how the whole run is parsed; later objects are not
// tested.
void CC5StdBlock::ReadObjects() {
  const std::int32_t count = m_stream.ReadInt();
  const std::int32_t length = PeekInt(m_stream);
  StdTextRecord* className = m_stream.ReadText();
  struct Owner {
    StdTextRecord* record;
    ~Owner() { delete record; }
  } owner{className};
  // Goes back over the length word and the name, since each object's constructor reads its own
  // class name again. The stored length is used because folding can make the record's text shorter
  // than its bytes.
  m_stream.SetOffset(m_stream.GetOffset() - 4 - (length > 0 ? length : 0));
  if (Is(className, "CATStdLayersAndFilters.CATLayersFilter") ||
      Is(className, "CATDftStdLayersAndFilters.CATLayersFilter") || Is(className, "CATLayersFilter")) {
    for (int i = 0; i < count; ++i) {
      CC5StdLayersFilter* filter = new CC5StdLayersFilter(*this);
      // A filter without a name is dropped, which moves the indexes of later filters down. The
      // count is therefore taken from the vector, not from the stored word.
      if (filter->name != nullptr) {
        m_filters.push_back(filter);
      } else {
        delete filter;
      }
    }
    m_filterCount = static_cast<std::int32_t>(m_filters.size());
  } else if (Is(className, "CATStdLayersAndFilters.CATLayer") || Is(className, "CATDftStdLayersAndFilters.CATLayer") ||
             Is(className, "CATLayer")) {
    m_layerCount = count;
    for (int i = 0; i < count; ++i) m_layers.push_back(new CC5StdLayer(*this));
  } else {
    m_otherObjectCount = count;
    for (int i = 0; i < count; ++i) m_otherObjects.push_back(new CC5StdVAL(*this, 1));
  }
}

// Made on the first call and kept, so every caller shares one facade, which points back to this
// block and must not be used after it.
CC5Layer* CC5StdBlock::NewLayer() {
  if (m_layerFacade == nullptr) m_layerFacade = new CC5Layer(this);
  return m_layerFacade;
}

CC5Filter* CC5StdBlock::NewFilter() {
  if (m_filterFacade == nullptr) m_filterFacade = new CC5Filter(this);
  return m_filterFacade;
}

const char* CC5StdBlock::GetLayerName(int i) const {
  if (i < 0 || i >= static_cast<int>(m_layers.size())) return nullptr;
  return StdTextRecord::GetText(m_layers[static_cast<std::size_t>(i)]->name);
}

int CC5StdBlock::GetLayerNumber(int i) const {
  if (i < 0 || i >= static_cast<int>(m_layers.size())) return -1;
  return m_layers[static_cast<std::size_t>(i)]->number;
}

// Gives the first layer whose number equals the current one, or -1 when none does.
int CC5StdBlock::GetCurrentLayerIndex() const {
  if (m_layerCount < 1) return -1;
  const int n = std::min(m_layerCount, static_cast<std::int32_t>(m_layers.size()));
  for (int i = 0; i < n; ++i) {
    if (m_layers[static_cast<std::size_t>(i)]->number == m_currentLayerNumber) return i;
  }
  return -1;
}

const char* CC5StdBlock::GetFilterName(int i) const {
  if (i < 0 || i >= static_cast<int>(m_filters.size())) return nullptr;
  return StdTextRecord::GetText(m_filters[static_cast<std::size_t>(i)]->name);
}

const char* CC5StdBlock::GetFilterValue(int i) const {
  if (i < 0 || i >= static_cast<int>(m_filters.size())) return nullptr;
  return StdTextRecord::GetText(m_filters[static_cast<std::size_t>(i)]->value);
}

// An exact match with a filter name wins. Only then are the three stored short forms tried, each
// of which stands for a differently worded filter name.
int CC5StdBlock::GetCurrentFilterIndex() const {
  const char* current = StdTextRecord::GetText(m_currentFilterName);
  if (current == nullptr) return -1;
  const int n = std::min(m_filterCount, static_cast<std::int32_t>(m_filters.size()));
  for (int i = 0; i < n; ++i) {
    if (Is(m_filters[static_cast<std::size_t>(i)]->name, current)) return i;
  }
  struct Special {
    const char* stored;
    const char* display;
    int fallback;
  };
  static constexpr Special kSpecial[] = {
      {"None", "No filter applied", 0}, {"All", "All visible", 1}, {"Current", "Only Current layer visible", 2}};
  for (const Special& special : kSpecial) {
    if (std::strcmp(current, special.stored) != 0) continue;
    // The display names are looked for among the first three filters only. A current name "All"
    // gives the index of "All visible" there, or 1 when it is missing.
    const int first = std::min(n, 3);
    for (int i = 0; i < first; ++i) {
      if (Is(m_filters[static_cast<std::size_t>(i)]->name, special.display)) return i;
    }
    // The fallback is not compared with the number of filters; for an index past the end
    // GetFilterName returns null.
    return special.fallback;
  }
  return -1;
}

// The facade methods give the same results without a block as the block gives for an empty list:
// 0, null or -1.
int CC5Layer::GetLayerCount() const { return m_block != nullptr ? m_block->GetLayerCount() : 0; }
const char* CC5Layer::GetLayerName(int i) const { return m_block != nullptr ? m_block->GetLayerName(i) : nullptr; }
int CC5Layer::GetLayerNumber(int i) const { return m_block != nullptr ? m_block->GetLayerNumber(i) : -1; }
int CC5Layer::GetCurrentLayerIndex() const { return m_block != nullptr ? m_block->GetCurrentLayerIndex() : -1; }

int CC5Filter::GetCurrentFilterIndex() const { return m_block != nullptr ? m_block->GetCurrentFilterIndex() : -1; }
const char* CC5Filter::GetFilterName(int i) const { return m_block != nullptr ? m_block->GetFilterName(i) : nullptr; }
const char* CC5Filter::GetFilterValue(int i) const {
  return m_block != nullptr ? m_block->GetFilterValue(i) : nullptr;
}
int CC5Filter::GetFilterCount() const { return m_block != nullptr ? m_block->GetFilterCount() : 0; }
const char* CC5Filter::GetFilterDefinition(int i) const { return GetFilterValue(i); }

CC5Layer::~CC5Layer() = default;
CC5Filter::~CC5Filter() = default;
