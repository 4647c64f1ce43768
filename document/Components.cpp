// Component and sub-component operations: the document object checks the work
// part and the arguments, hands the call to the CATProduct and returns its result.
#include <cstdlib>

#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "product/CatV5Product.h"

namespace {

// The work part when it is a CATProduct.
CCatV5Product* WorkProduct() {
  // The work part is looked up anew on each call, so nothing is held between operations. Null
  // covers no document, another kind and a failed cast alike; the callers answer all three with
  // -6204.
  CCatiaV5File* work = WorkPartDocument();
  if (work == nullptr || work->m_documentKind != kDocumentKindProduct) return nullptr;
  return dynamic_cast<CCatV5Product*>(work);
}

// Both ends belong to the range: with 1..7, the value 7 passes and 8 does not.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Hands a result to the work part's journal when it is on, and returns it.
template <typename Record>
int Journalled(int result, Record record) {
  // The document is fetched here and not taken from the caller, because a refusal with -6204 has
  // no product to pass on. A work part of another kind thus still records the refused call in its
  // own journal.
  CCatiaV5File* work = WorkPartDocument();
  if (work != nullptr && work->m_journalOn) record(result, work);
  return result;
}

}  // namespace

int CCatiaV5File::SetComponentColor(int componentId, const K7RColor& color) {
  // The lambda captures by reference, which holds because Journalled runs it before this method
  // returns. The component setters below follow the same pattern: one record for success, refusal
  // and exception, differing only in the code.
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentColor(componentId, color, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    // The colour gets no range test at this level, unlike in SetSubCompColor; the product's code
    // is returned as it comes.
    return Journalled(product != nullptr ? product->SetComponentColor(componentId, color) : -6204, record);
  } catch (...) {
    // The exception stops here: the caller gets -5603, and the journal is given the same code.
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentVisibility(int componentId, K7RVisibility visibility) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentVisibility(componentId, visibility, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    return Journalled(product != nullptr ? product->SetComponentVisibility(componentId, visibility) : -6204, record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentTransparency(int componentId, const int& transparency) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentTransparency(componentId, transparency, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    // No range test is made here, while SetSubCompTransparency refuses values outside -1..255
    // before its call.
    return Journalled(product != nullptr ? product->SetComponentTransparency(componentId, transparency) : -6204, record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentLineType(int componentId, const int& lineType) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentLineType(componentId, lineType, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    // The document is tested first, so line type 9 without a product gives -6204, and with one
    // -8002. A refused value is journalled with its code and does not reach the product.
    if (!InRange(lineType, 1, 7)) return Journalled(-8002, record);
    return Journalled(product->SetComponentLineType(componentId, lineType), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentLineThickness(int componentId, const int& lineThickness) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentLineThickness(componentId, lineThickness, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    // Thickness 1 and 55 are accepted; 0 and 56 give -8003.
    if (!InRange(lineThickness, 1, 55)) return Journalled(-8003, record);
    return Journalled(product->SetComponentLineThickness(componentId, lineThickness), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentMaterial(int componentId, K7RMaterial* material) {
  // The record runs after the product's call, so it reads the material as that call leaves it.
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::ComponentMatlProperties(componentId, material, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    return Journalled(product != nullptr ? product->SetComponentMaterial(componentId, material) : -6204, record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) {
  // Count and arrays are captured by reference so that the record sees what the call has filled
  // in. Mind the order: the journal takes levels before ids, the product call below takes ids
  // before levels. Both are int pointers, so the compiler would not notice a swap.
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::GetSubCompData(componentId, count, names, levels, ids, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    return Journalled(product != nullptr ? product->GetSubCompData(componentId, count, names, ids, levels) : -6204, record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::FreeSubCompData(int count, char*** names, int** ids, int** levels) {
  try {
    // The work part must still be a product when the arrays are given back. Otherwise the call
    // ends before touching them and the caller's pointers stay as they were. This method writes no
    // journal record.
    if (WorkProduct() == nullptr) return -6204;
    CCatV5Product::FreeSubCompArrays(count, names, ids, levels);
    return 0;
  } catch (...) {
    // After an exception the caller's pointers are cleared, so that it does not go on to use
    // arrays that may be partly freed. Each address is tested first, since the caller may have
    // passed null for it.
    if (names != nullptr) *names = nullptr;
    if (ids != nullptr) *ids = nullptr;
    if (levels != nullptr) *levels = nullptr;
    return -5603;
  }
}

int CCatiaV5File::SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::SubComponentColor(componentId, subComponentId, color, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    const bool inRange = InRange(color.red, -1, 255) && InRange(color.green, -1, 255) && InRange(color.blue, -1, 255);
    // The value -1 stands for an unset component, and the three must be unset together or not at
    // all. -1, -1, -1 counts 3 and passes, 0, 128, 255 counts 0 and passes, -1, 0, 0 counts 1 and
    // gives -5008.
    const int unset = (color.red == -1) + (color.green == -1) + (color.blue == -1);
    if (!inRange || (unset != 0 && unset != 3)) return Journalled(-5008, record);
    return Journalled(product->SetSubCompColor(componentId, subComponentId, color), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::SubComponentTransparency(componentId, subComponentId, transparency, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    // Here -1 is accepted besides 0..255, so it reaches the product as a value of its own; -2 and
    // 256 give -8000.
    if (!InRange(transparency, -1, 255)) return Journalled(-8000, record);
    return Journalled(product->SetSubCompTransparency(componentId, subComponentId, transparency), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::SubComponentVisibility(componentId, subComponentId, visibility, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    // The visibility is handed on without a test; only a missing product is refused at this level.
    return Journalled(product != nullptr ? product->SetSubCompVisibility(componentId, subComponentId, visibility) : -6204, record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetSubCompLineType(int componentId, int subComponentId, const int& lineType) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::SubComponentLineType(componentId, subComponentId, lineType, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    // The limits and the code match SetComponentLineType; a change to one range needs the same
    // change in the other.
    if (!InRange(lineType, 1, 7)) return Journalled(-8002, record);
    return Journalled(product->SetSubCompLineType(componentId, subComponentId, lineType), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) {
  auto record = [&](int code, CCatiaV5File* doc) { CLogFile::SubComponentLineThickness(componentId, subComponentId, lineThickness, code, doc); };
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return Journalled(-6204, record);
    // The same limits as for a whole component, 1 to 55, with the same refusal code.
    if (!InRange(lineThickness, 1, 55)) return Journalled(-8003, record);
    return Journalled(product->SetSubCompLineThickness(componentId, subComponentId, lineThickness), record);
  } catch (...) {
    return Journalled(-5603, record);
  }
}

int CCatiaV5File::SetComponentProductProp(int componentId, const K7RFileProperties* properties) {
  try {
    CCatV5Product* product = WorkProduct();
    // The result goes straight back without Journalled, as in the two methods below, so these
    // three calls leave no record from this level.
    return product != nullptr ? product->SetComponentProductProp(componentId, properties) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentInstanceName(int componentId, const char* name) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    // The null test must stand first, as the second test reads the first character. A null and an
    // empty name get the same code, but only once a product is known to be there.
    if (name == nullptr || name[0] == '\0') return -5107;
    return product->SetComponentInstanceName(componentId, name);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) {
  try {
    CCatV5Product* product = WorkProduct();
    // A null transform shares -6204 with a missing product, so the code alone does not tell the
    // caller which of the two it was.
    if (product == nullptr || transform == nullptr) return -6204;
    return product->SetSubCompTransformationMatrix(componentId, subComponentId, transform);
  } catch (...) {
    return -5603;
  }
}
