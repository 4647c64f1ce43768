// The standards container's block: loading of the "_STD", "_ENM", "_TYP" and
// "_VAL" sections, retention of the standard entries and the standard queries.
#include <cstring>
#include <string_view>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/product/CC5StdBlock.h"

namespace {

// Rows nest through value lists; deeper nesting than this is not a standard
// and is refused as a damaged stream instead of exhausting the call stack.
constexpr int kMaxRowDepth = 64;

// The view borrows the record's bytes, so a map key made from it is valid while the entry that
// owns the record lives. The record must not be null.
std::string_view KeyOf(const StdTextRecord* record) {
  return std::string_view(record->GetText(), static_cast<std::size_t>(record->GetLength()));
}

// These are compared with what follows the first dot of a value's name, so the dots inside them
// are part of the key.
constexpr const char* kValueKeys[] = {
    "Annotation.Roughness.LeaderGap",
    "Annotation.Roughness.LeaderAnchorAccordingToStandard",
    "Annotation.Roughness.ExtensionLine.LengthSymbol",
    "Annotation.Roughness.ExtensionLine.GapToSurf",
    "Annotation.Roughness.ExtensionLine.Overrun",
    "EngineeringSymbols",
    "Annotation.Welding.WeldingStaggeredDisplay",
    "Annotation.Welding.WeldingStaggeredDisplayOffset",
};

// Inserts the entry under its key, or deletes it when the key is taken.
template <typename Entry>
void Retain(std::map<std::string_view, Entry*>& map, std::string_view key, Entry* entry) {
  // emplace leaves the map untouched when the key exists, so the first entry wins and a later
  // duplicate is freed. An inserted entry belongs to the map until the block's destructor deletes
  // it.
  if (!map.emplace(key, entry).second) delete entry;
}

template <typename Entry>
Entry* Lookup(const std::map<std::string_view, Entry*>& map, const char* key) {
  // Building a string_view from a null pointer is undefined, so a null key has to be turned away
  // first.
  if (key == nullptr) return nullptr;
  auto it = map.find(std::string_view(key));
  return it != map.end() ? it->second : nullptr;
}

}  // namespace

CC5StdBlock::CC5StdBlock(const V5FileContext* context, int flag) {
  // Folding needs all three conditions: with flag 1, or without a context, it stays off whatever
  // the option says.
  m_stream.fold = flag == 0 && context != nullptr && context->ReadOption11 != 0 ? 1 : 0;
}

CC5StdBlock::CC5StdBlock(int ownerOption11, int flag) { m_stream.fold = flag == 0 && ownerOption11 != 0 ? 1 : 0; }

CC5StdBlock::~CC5StdBlock() {
  delete m_filterFacade;
  delete m_layerFacade;
  delete m_currentFilterName;
  for (CC5StdVAL* v : m_otherObjects) delete v;
  for (CC5StdLayer* l : m_layers) delete l;
  for (CC5StdLayersFilter* f : m_filters) delete f;
  // The keys of these three maps view texts held by the entries, so they dangle from here on. That
  // is harmless because destroying a map compares no keys, but nothing may search the maps after
  // this point.
  for (auto& e : m_enumerations) delete e.second;
  for (auto& e : m_types) delete e.second;
  for (auto& e : m_values) delete e.second;
}

CC5StdBlock* CC5KeepLoadedStdBlock(CC5StdBlock* block) {
  if (block == nullptr) return nullptr;
  // The kept flag decides, not IsLoaded(). The caller must replace its pointer with the result,
  // since a null result means the block is gone.
  if (block->IsKept() != 0) return block;
  delete block;
  return nullptr;
}

bool CC5StdBlock::IsStandardEnumerationName(const char* name) {
  return name != nullptr && (std::strcmp(name, "YesNo") == 0 || std::strcmp(name, "WeldingStaggeredMode") == 0);
}

bool CC5StdBlock::IsStandardTypeName(const char* name, const char*& key) {
  key = nullptr;
  const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (dot == nullptr) return false;
  // key points into name and is set even when the answer is false. "A.EngineeringSymbol" gives
  // true, while "A.B.EngineeringSymbol" gives the key "B.EngineeringSymbol" and false.
  key = dot + 1;
  return std::strcmp(key, "EngineeringSymbol") == 0;
}

bool CC5StdBlock::IsStandardValueName(const char* name, const char*& key) {
  key = nullptr;
  const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (dot == nullptr) return false;
  key = dot + 1;
  for (const char* wanted : kValueKeys) {
    if (std::strcmp(key, wanted) == 0) return true;
  }
  return false;
}

// Returns 0 on every path, so success shows in IsLoaded().
int CC5StdBlock::LoadStandards(const unsigned char* buffer, int length) {
  if (buffer == nullptr || length < 0) return 0;
  m_stream.SetBuffer(buffer, length);
  try {
    m_stream.Skip(4);
    m_stream.ReadInt();
    const int headerCount = m_stream.ReadInt();
    if (headerCount != 0) {
      // headerCount decides just whether there are texts. The loop ends at an underscore, the
      // first character of the next section's tag, or by the overrun exception.
      for (;;) {
        delete m_stream.ReadText();
        // Makes sure a byte is there before the next line looks at it without consuming it.
        m_stream.Require(1);
        if (*m_stream.GetCurrentPointer() == 0x5F) break;
      }
    }
    // Enumerations must come first: type 17 items read in the later sections are resolved against
    // them at once.
    ReadEnumerations();
    ReadTypes();
    ReadValues();
    m_loaded = 1;
  } catch (CC5Exception* exception) {
    // The stream throws by pointer, so the catcher frees the exception. Entries retained so far
    // stay in the maps, but m_loaded is not set, so the Find methods do not offer them.
    delete exception;
  }
  return 0;
}

void CC5StdBlock::ReadEnumerations() {
  m_stream.Skip(4);
  m_enumerationCount = m_stream.ReadInt();
  for (int i = 0; i < m_enumerationCount; ++i) {
    // The constructor reads the entry from the block's stream, so even an unwanted entry must be
    // built to reach the next one.
    CC5StdENM* entry = new CC5StdENM(*this);
    if (entry->name != nullptr && IsStandardEnumerationName(entry->name->GetText())) {
      Retain(m_enumerations, KeyOf(entry->name), entry);
    } else {
      delete entry;
    }
  }
}

void CC5StdBlock::ReadTypes() {
  m_stream.Skip(4);
  m_typeCount = m_stream.ReadInt();
  for (int i = 0; i < m_typeCount; ++i) {
    CC5StdTYP* entry = new CC5StdTYP(*this);
    const char* key = nullptr;
    if (entry->name != nullptr && IsStandardTypeName(entry->name->GetText(), key)) {
      // key points into the entry's own name, so it lives as long as the entry does.
      Retain(m_types, std::string_view(key), entry);
    } else {
      delete entry;
    }
  }
}

void CC5StdBlock::ReadValues() {
  m_stream.Skip(4);
  m_valueCount = m_stream.ReadInt();
  for (int i = 0; i < m_valueCount; ++i) {
    CC5StdVAL* entry = new CC5StdVAL(*this, 0);
    const char* key = nullptr;
    if (entry->name != nullptr && IsStandardValueName(entry->name->GetText(), key)) {
      Retain(m_values, std::string_view(key), entry);
    } else {
      delete entry;
    }
  }
}

void CC5StdBlock::ReadValueList(StdValueList& list) {
  list.type = m_stream.ReadChar();
  const int count = m_stream.ReadInt();
  const std::uint32_t t = list.type;
  const bool known = t == 3 || t == 67 || t == 7 || t == 71 || t == 14 || t == 78 || t == 17 || t == 18 ||
                     t == 82 || t == 131 || t == 195;
  // An unknown type leaves the list empty and the stream just behind the count.
  if (!known) return;
  // Set before any item is read, so a list abandoned by an exception already knows that its texts
  // belong to the enumerations.
  list.borrowedTexts = t == 17;
  for (int i = 0; i < count; ++i) {
    StdValueList::Item item;
    switch (t) {
      case 3:
      case 67:
        item.i = m_stream.ReadInt();
        break;
      case 7:
      case 71:
        item.d = m_stream.ReadDouble();
        break;
      case 14:
      case 78: {
        // A row can contain value lists that lead back here. 64 nested rows are accepted and the
        // next one is refused; the counter is lowered on success and on failure, so sibling rows
        // do not add up.
        if (m_depth >= kMaxRowDepth) throw new CC5Exception(kStdStreamOverrun);
        ++m_depth;
        try {
          item.row = new CC5StdVALtable(*this);
        } catch (...) {
          --m_depth;
          throw;
        }
        --m_depth;
        break;
      }
      case 17: {
        StdTextRecord* name = m_stream.ReadText();
        std::int32_t position = 0;
        try {
          position = m_stream.ReadInt();
        } catch (...) {
          // ReadInt may throw while the name is still held by this function alone.
          delete name;
          throw;
        }
        // The result is null when the enumeration was not retained or the position is out of
        // range. The item is still added, so later items keep their index.
        item.text = GetEnumerationValue(StdTextRecord::GetText(name), position);
        delete name;
        break;
      }
      case 18:
      case 82:
        item.text = m_stream.ReadText();
        break;
      case 131:
        item.i = m_stream.ReadInt();
        // Skip moves the offset without a check, so Require has to test the range first.
        m_stream.Require(9);
        m_stream.Skip(9);
        break;
      case 195:
        m_stream.Require(7);
        m_stream.Skip(7);
        // Goes on with the for loop and bypasses push_back, so a type 195 list with count 3 ends
        // up with no items.
        continue;
    }
    list.items.push_back(item);
  }
}

void CC5StdBlock::FindEnumeration(const char* name, CC5StdENM*& out) {
  out = m_loaded != 0 ? Lookup(m_enumerations, name) : nullptr;
}

const StdTextRecord* CC5StdBlock::GetEnumerationValue(const char* name, int position) {
  // Does not test m_loaded, because ReadValueList calls it while loading is still under way.
  CC5StdENM* entry = Lookup(m_enumerations, name);
  // Positions count from 1: with three values, 1 to 3 are valid, and 0 or 4 gives null.
  if (entry == nullptr || position < 1 || position > static_cast<int>(entry->values.size())) return nullptr;
  return entry->values[static_cast<std::size_t>(position - 1)];
}

void CC5StdBlock::FindType(const char* key, CC5StdTYP*& out) { out = m_loaded != 0 ? Lookup(m_types, key) : nullptr; }

void CC5StdBlock::FindStandardValue(const char* key, CC5StdVAL*& out) {
  out = m_loaded != 0 ? Lookup(m_values, key) : nullptr;
}

// Finds the first row whose keyAttribute equals keyText and gives its attribute, or the type's
// declared list if the row has none. Returns 0 when not loaded, 4 when a visited row, the type or
// a needed attribute is missing, and 1 otherwise. A result of 1 may still leave out null, so test
// out too.
int CC5StdBlock::GetStandardTableValue(const char* valueKey, const char* keyAttribute, const char* keyText,
                                       const char* attribute, StdValueList*& out) {
  out = nullptr;
  if (m_loaded == 0) return 0;
  CC5StdVAL* value = Lookup(m_values, valueKey);
  if (value == nullptr) return 1;
  StdValueList* list = value->GetValueList();
  if (StdTextRecord::GetText(value->className) == nullptr || list == nullptr) return 1;
  if (!list->IsRowType() || list->items.empty()) return 1;
  CC5StdVALtable* match = nullptr;
  StdValueList* declared = nullptr;
  for (const StdValueList::Item& item : list->items) {
    CC5StdVALtable* row = item.row;
    if (row == nullptr) return 4;
    CC5StdTYP* type = nullptr;
    FindType(value->className->GetText(), type);
    if (type == nullptr) return 4;
    declared = Lookup(type->attributes, attribute);
    if (declared == nullptr) return 4;
    StdValueList* key = Lookup(row->attributes, keyAttribute);
    if (key == nullptr) return 4;
    // Only a single text of type 18 can match; other key types are passed over without an error.
    if (key->type == 18 && key->items.size() == 1 && key->items[0].text != nullptr &&
        key->items[0].text->GetText() != nullptr && keyText != nullptr &&
        std::strcmp(key->items[0].text->GetText(), keyText) == 0) {
      match = row;
      break;
    }
  }
  if (match == nullptr) return 1;
  StdValueList* own = Lookup(match->attributes, attribute);
  if (own != nullptr) {
    // A type mismatch is written into the stored list, so later queries see type 0 too.
    if ((own->type & 0xFF) != (declared->type & 0xFF)) own->type = 0;
    out = own;
  } else {
    // Not null here, since a match is accepted only after declared was checked. The list stays
    // owned by the block's type entry.
    out = declared;
  }
  return 1;
}
