// Entries of the standards container: enumerations, types, values, rows, the
// layer and filter objects, and the typed value lists they carry.
#include <cstring>
#include <string>
#include <string_view>

#include "catv5/reader/CC5Exception.h"
#include "reader/product/CC5StdBlock.h"

namespace {

// Parses the standards entries from the block's stream. Each constructor reads its fields in
// stored order, so reads whose result is dropped still have to happen to keep the stream on the
// next field. Type entries and rows share one attribute reader, which fills a map whose keys are
// views into the text of separately held name records; the map is therefore emptied before those
// names are freed. An entry owns what it read, and as no destructor runs for a constructor that
// throws, the constructors free their members themselves and rethrow.
std::string_view KeyOf(const StdTextRecord* record) {
  return std::string_view(record->GetText(), static_cast<std::size_t>(record->GetLength()));
}

void DeleteAll(std::vector<StdTextRecord*>& records) {
  for (StdTextRecord* r : records) delete r;
  records.clear();
}

void DeleteLists(StdAttributeMap& map) {
  for (auto& entry : map) delete entry.second;
  map.clear();
}

// Reads the attributes of a type entry or a row: flag, optional name, word,
// byte, value list; named attributes enter the map, the first one of a name wins.
void ReadAttributes(CC5StdBlock& block, int count, StdAttributeMap& map, std::vector<StdTextRecord*>& names) {
  CC5StdStream& stream = block.Stream();
  for (int i = 0; i < count; ++i) {
    // The list is made before the name is known, because ReadValueList has to consume the values
    // even of an attribute that is dropped afterwards.
    StdValueList* list = new StdValueList;
    StdTextRecord* name = nullptr;
    try {
      const unsigned char flag = stream.ReadChar();
      if (flag == 1) name = stream.ReadText();
      stream.ReadInt();
      stream.ReadChar();
      block.ReadValueList(*list);
    } catch (...) {
      delete name;
      delete list;
      throw;
    }
    // emplace leaves the map alone when the key is already there, so the second of two attributes
    // with one name takes the else branch, where its record and list are freed. On success the map
    // holds the list and names keeps the record behind the key alive.
    if (name != nullptr && name->GetText() != nullptr && map.emplace(KeyOf(name), list).second) {
      names.push_back(name);
    } else {
      delete name;
      delete list;
    }
  }
}

}  // namespace

StdValueList::~StdValueList() {
  for (Item& item : items) {
    // Borrowed texts have another owner and would be freed twice here; rows are deleted in either
    // case.
    if (!borrowedTexts) delete item.text;
    delete item.row;
  }
}

CC5StdENM::CC5StdENM(CC5StdBlock& block) {
  CC5StdStream& stream = block.Stream();
  try {
    name = stream.ReadText();
    stream.ReadInt();
    valueCount = stream.ReadInt();
    // ReadText gives null for a text of length 0, and that null is stored too, so positions in
    // values follow the stored order.
    for (int i = 0; i < valueCount; ++i) values.push_back(stream.ReadText());
  } catch (...) {
    DeleteAll(values);
    delete name;
    throw;
  }
}

CC5StdENM::~CC5StdENM() {
  DeleteAll(values);
  delete name;
}

CC5StdTYP::CC5StdTYP(CC5StdBlock& block) {
  CC5StdStream& stream = block.Stream();
  try {
    name = stream.ReadText();
    stream.ReadInt();
    // This is the stored count; the map can hold fewer entries, since unnamed and repeated
    // attributes are dropped.
    attributeCount = stream.ReadInt();
    ReadAttributes(block, attributeCount, attributes, attributeNames);
  } catch (...) {
    DeleteLists(attributes);
    DeleteAll(attributeNames);
    delete name;
    throw;
  }
}

CC5StdTYP::~CC5StdTYP() {
  DeleteLists(attributes);
  DeleteAll(attributeNames);
  delete name;
}

CC5StdVAL::CC5StdVAL(CC5StdBlock& block, int objectForm) {
  // The object form has the layout of a layers filter, so that class does the reading and no other
  // member is filled.
  if (objectForm != 0) {
    filter = new CC5StdLayersFilter(block);
    return;
  }
  CC5StdStream& stream = block.Stream();
  try {
    name = stream.ReadText();
    const unsigned char flag = stream.ReadChar();
    list = new StdValueList;
    if (flag == 1) className = stream.ReadText();
    stream.ReadInt();
    stream.ReadChar();
    block.ReadValueList(*list);
  } catch (...) {
    delete list;
    delete className;
    delete name;
    throw;
  }
}

CC5StdVAL::~CC5StdVAL() {
  delete filter;
  delete name;
  delete className;
  delete list;
}

// A class name with a '.' keeps only what follows the first '.'.
CC5StdVALtable::CC5StdVALtable(CC5StdBlock& block) {
  CC5StdStream& stream = block.Stream();
  try {
    className = stream.ReadText();
    if (className != nullptr && className->GetText() != nullptr) {
      const char* dot = std::strchr(className->GetText(), '.');
      if (dot != nullptr) {
        // The tail is copied first because SetText frees the buffer that dot points into.
        // "CATStdLayersAndFilters.CATLayer" becomes "CATLayer".
        std::string tail(dot + 1);
        className->SetText(tail.c_str());
      }
    }
    const int count = stream.ReadInt();
    ReadAttributes(block, count, attributes, attributeNames);
  } catch (...) {
    DeleteLists(attributes);
    DeleteAll(attributeNames);
    delete className;
    throw;
  }
}

CC5StdVALtable::~CC5StdVALtable() {
  DeleteLists(attributes);
  DeleteAll(attributeNames);
  delete className;
}

// Attribute 0 is the number (integer types), attribute 1 the name (text).
CC5StdLayer::CC5StdLayer(CC5StdBlock& block) {
  CC5StdStream& stream = block.Stream();
  try {
    delete stream.ReadText();
    const int count = stream.ReadInt();
    for (int i = 0; i < count; ++i) {
      int t = 0;
      std::int32_t integer = 0;
      StdTextRecord* text = nullptr;
      block.ReadObjectAttribute(t, integer, text);
      if (i == 0 && (t == 3 || t == 131)) number = integer;
      if (i == 1 && t == 18 && name == nullptr) {
        name = text;
        // Nulling text passes ownership to name, so the delete below frees only texts that nobody
        // took.
        text = nullptr;
      }
      delete text;
    }
  } catch (...) {
    delete name;
    throw;
  }
}

CC5StdLayer::~CC5StdLayer() { delete name; }

// Attribute 0 is the filter's name, attribute 1 its filter text.
CC5StdLayersFilter::CC5StdLayersFilter(CC5StdBlock& block) {
  CC5StdStream& stream = block.Stream();
  try {
    className = stream.ReadText();
    const int count = stream.ReadInt();
    for (int i = 0; i < count; ++i) {
      int t = 0;
      std::int32_t integer = 0;
      StdTextRecord* text = nullptr;
      block.ReadObjectAttribute(t, integer, text);
      if (i == 0 && t == 18 && name == nullptr) {
        name = text;
        text = nullptr;
      } else if (i == 1 && t == 18 && value == nullptr) {
        value = text;
        text = nullptr;
      }
      delete text;
    }
  } catch (...) {
    delete name;
    delete value;
    delete className;
    throw;
  }
}

CC5StdLayersFilter::~CC5StdLayersFilter() {
  delete name;
  delete value;
  delete className;
}
