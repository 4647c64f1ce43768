// The product handle's operations. Each checks what the handle checks itself,
// hands the call to the product operation of the same name on the handle's own
// document and, where the operation is journalled, records the call and its
// result. Operations whose writers are not built yet return -1 and change nothing.
#include <cstdlib>

#include "api/CK7RDocumentsInside.h"
#include "api/CK7REntityFrame.h"
#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"
#include "core/session/TraceLog.h"
#include "journal/LogFile.h"
#include "product/CatV5Product.h"
#include "core/platform/PathHelpers.h"

namespace {

// The handle's own refusals each have a code, and most are decided inside the operation passed to
// Journalled or Guarded. In the journalled calls a refusal is therefore recorded like any other
// result. A missing product gives -5603 in the component and subcomponent setters, but -5602 in
// AddExistingComponent and -1 for annotations.
constexpr int kNotAvailable = -1;
constexpr int kErrNoPath = -5002;
constexpr int kErrColour = -5008;
constexpr int kErrFileMissing = -5102;
constexpr int kErrBadParent = -5104;
constexpr int kErrInstanceName = -5107;
constexpr int kErrComponentFailed = -5602;
constexpr int kErrOperationFailed = -5603;
constexpr int kErrNoTransform = -6204;
constexpr int kErrTransparency = -8000;
constexpr int kErrLineType = -8002;
constexpr int kErrLineThickness = -8003;
constexpr int kErrParameterRefused = -13000;
constexpr int kErrCgrRefused = -14000;

// Both ends belong to the range: with 1 and 55, the values 1 and 55 pass while 0 and 56 fail.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Runs an operation: its result, or -5603 when it raises; the journal record
// (when the document journals host calls) gets whichever came out.
template <typename Operation, typename Record>
int Journalled(CCatiaV5File* document, Operation operation, Record record, int failure = kErrOperationFailed) {
  int result = failure;
  try {
    // The operation runs before the record, so the journal sees the final code and whatever the
    // operation wrote to its output arguments.
    result = operation();
  } catch (...) {
    result = failure;
  }
  // The record has a try block of its own. In a shared one, an exception from the journal would
  // turn an operation that had already succeeded into a failure code.
  try {
    if (catv5::handles::JournalsHostCall(document)) record(result);
  } catch (...) {
    // The journal is best effort; the operation's result stands.
  }
  return result;
}

// The variant without a journal record: an exception still becomes -5603, but nothing is written
// about the call.
template <typename Operation>
int Guarded(Operation operation) {
  try {
    return operation();
  } catch (...) {
    return kErrOperationFailed;
  }
}

}  // namespace

int CK7RCATProductInside::AddExistingComponent(char* path, K7RTransform* transform, int parentId) {
  // Both lambdas capture by reference. That holds because Journalled runs them before it returns
  // and keeps neither.
  return Journalled(
      m_document,
      [&] {
        // The order of the checks decides the code when several things are wrong: parent -1 with a
        // null path gives -5104, not -5002. Parent 0 is accepted here.
        if (parentId < 0) return kErrBadParent;
        if (path == nullptr) return kErrNoPath;
        // The file counts as missing only when both lookups return nonzero; if the first returns
        // 0, the second is not made. The null test above has to stay ahead of this, since both
        // receive the path.
        if (catv5::platform::AccessNarrow(path, 0) != 0 && catv5::reader::V5FileAccess(path, 0) != 0) {
          return kErrFileMissing;
        }
        // Tested after the path, so a missing file is reported as -5102 even on a handle without a
        // product.
        if (m_product == nullptr) return kErrComponentFailed;
        return m_product->LinkExistingComponent(path, transform, parentId);
      },
      [&](int code) { CLogFile::AddedExistingCompDetails(path, transform, parentId, code, m_document); },
      kErrComponentFailed);
}

int CK7RCATProductInside::SetComponentColor(int componentId, const K7RColor& color) {
  // The colour goes to the product as given; the handle checks channel values only in
  // SetSubCompColor.
  return Journalled(
      m_document, [&] { return m_product != nullptr ? m_product->SetComponentColor(componentId, color) : kErrOperationFailed; },
      [&](int code) { CLogFile::ComponentColor(componentId, color, code, m_document); });
}

int CK7RCATProductInside::SetComponentVisibility(int componentId, K7RVisibility visibility) {
  return Journalled(
      m_document,
      [&] { return m_product != nullptr ? m_product->SetComponentVisibility(componentId, visibility) : kErrOperationFailed; },
      [&](int code) { CLogFile::ComponentVisibility(componentId, visibility, code, m_document); });
}

int CK7RCATProductInside::SetComponentTransparency(int componentId, const int& transparency) {
  return Journalled(
      m_document,
      [&] {
        // No range test is made at this level, unlike in SetSubCompTransparency, which refuses
        // values outside -1 to 255 itself.
        return m_product != nullptr ? m_product->SetComponentTransparency(componentId, transparency) : kErrOperationFailed;
      },
      [&](int code) { CLogFile::ComponentTransparency(componentId, transparency, code, m_document); });
}

int CK7RCATProductInside::SetComponentLineType(int componentId, const int& lineType) {
  return Journalled(
      m_document,
      [&] {
        // Line types 1 to 7 pass. -1 is refused with -8002 here, although SetSubCompLineType
        // accepts it.
        if (!InRange(lineType, 1, 7)) return kErrLineType;
        return m_product != nullptr ? m_product->SetComponentLineType(componentId, lineType) : kErrOperationFailed;
      },
      [&](int code) { CLogFile::ComponentLineType(componentId, lineType, code, m_document); });
}

int CK7RCATProductInside::SetComponentLineThickness(int componentId, const int& lineThickness) {
  return Journalled(
      m_document,
      [&] {
        // 55 is the last thickness accepted; 0, 56 and also -1 give -8003 before the product is
        // asked.
        if (!InRange(lineThickness, 1, 55)) return kErrLineThickness;
        return m_product != nullptr ? m_product->SetComponentLineThickness(componentId, lineThickness)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::ComponentLineThickness(componentId, lineThickness, code, m_document); });
}

int CK7RCATProductInside::SetComponentMaterial(int componentId, K7RMaterial* material) {
  return Journalled(
      m_document,
      [&] { return m_product != nullptr ? m_product->SetComponentMaterial(componentId, material) : kErrOperationFailed; },
      [&](int code) { CLogFile::ComponentMatlProperties(componentId, material, code, m_document); });
}

int CK7RCATProductInside::SetComponentProductProp(int componentId, const K7RFileProperties* properties) {
  // Guarded rather than Journalled, so neither the properties nor the result reach the journal
  // from here.
  return Guarded([&] {
    return m_product != nullptr ? m_product->SetComponentProductProp(componentId, properties) : kErrOperationFailed;
  });
}

int CK7RCATProductInside::SetComponentInstanceName(int componentId, const char* name) {
  return Guarded([&] {
    // The null test must stand first, as the second half reads the first character. Both cases
    // give -5107, even when there is no product.
    if (name == nullptr || name[0] == '\0') return kErrInstanceName;
    return m_product != nullptr ? m_product->SetComponentInstanceName(componentId, name) : kErrOperationFailed;
  });
}

// The count and the three arrays are references, so what the product's operation assigns lands
// directly in the caller's variables, and the record reads them afterwards. Mind the argument
// order: the operation takes names, ids, levels, while the journal call takes names, levels, ids.
int CK7RCATProductInside::GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) {
  return Journalled(
      m_document,
      [&] {
        return m_product != nullptr ? m_product->GetSubCompData(componentId, count, names, ids, levels)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::GetSubCompData(componentId, count, names, levels, ids, code, m_document); });
}

int CK7RCATProductInside::SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) {
  return Journalled(
      m_document,
      [&] {
        // Each comparison adds 0 or 1, so this counts the channels that are -1.
        const int unset = (color.red == -1) + (color.green == -1) + (color.blue == -1);
        // Channels may be -1 to 255, but -1 must stand in all three or in none. (-1, -1, -1)
        // counts 3 and passes, (0, 128, 255) counts 0 and passes, (-1, 0, 0) counts 1 and is
        // refused, and (256, 0, 0) fails the range test.
        if (!InRange(color.red, -1, 255) || !InRange(color.green, -1, 255) || !InRange(color.blue, -1, 255) ||
            (unset != 0 && unset != 3)) {
          return kErrColour;
        }
        return m_product != nullptr ? m_product->SetSubCompColor(componentId, subComponentId, color)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::SubComponentColor(componentId, subComponentId, color, code, m_document); });
}

int CK7RCATProductInside::SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) {
  return Journalled(
      m_document,
      [&] {
        // -1 is accepted besides 0 to 255; -2 and 256 give -8000.
        if (!InRange(transparency, -1, 255)) return kErrTransparency;
        return m_product != nullptr ? m_product->SetSubCompTransparency(componentId, subComponentId, transparency)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::SubComponentTransparency(componentId, subComponentId, transparency, code, m_document); });
}

int CK7RCATProductInside::SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) {
  return Journalled(
      m_document,
      [&] {
        return m_product != nullptr ? m_product->SetSubCompVisibility(componentId, subComponentId, visibility)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::SubComponentVisibility(componentId, subComponentId, visibility, code, m_document); });
}

int CK7RCATProductInside::SetSubCompLineType(int componentId, int subComponentId, const int& lineType) {
  return Journalled(
      m_document,
      [&] {
        // -1 is tested apart from the range because 0 must stay refused: a single range of -1 to 7
        // would let it through.
        if (lineType != -1 && !InRange(lineType, 1, 7)) return kErrLineType;
        return m_product != nullptr ? m_product->SetSubCompLineType(componentId, subComponentId, lineType)
                                    : kErrOperationFailed;
      },
      [&](int code) { CLogFile::SubComponentLineType(componentId, subComponentId, lineType, code, m_document); });
}

int CK7RCATProductInside::SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) {
  return Journalled(
      m_document,
      [&] {
        // Accepts -1 or 1 to 55, in the same form as the line type, so 0 gives -8003.
        if (lineThickness != -1 && !InRange(lineThickness, 1, 55)) return kErrLineThickness;
        return m_product != nullptr ? m_product->SetSubCompLineThickness(componentId, subComponentId, lineThickness)
                                    : kErrOperationFailed;
      },
      [&](int code) {
        CLogFile::SubComponentLineThickness(componentId, subComponentId, lineThickness, code, m_document);
      });
}

int CK7RCATProductInside::SetSubCompTransformationMatrix(int componentId, int subComponentId,
                                                        const K7RTransform* transform) {
  return Guarded([&] {
    // A null matrix is refused with -6204 before the product is looked at. AddExistingComponent
    // makes no such test and passes its transform on as given.
    if (transform == nullptr) return kErrNoTransform;
    return m_product != nullptr ? m_product->SetSubCompTransformationMatrix(componentId, subComponentId, transform)
                                : kErrOperationFailed;
  });
}

// Works through a static call, so it needs neither m_product nor a document. The extra pointer
// level hands over the addresses of the caller's own array pointers, and the result is 0 in every
// case.
int CK7RCATProductInside::FreeSubCompData(int count, char*** names, int** ids, int** levels) {
  CCatV5Product::FreeSubCompArrays(count, names, ids, levels);
  return 0;
}

// File properties and the preview: api/CK7RDocumentData.cpp; named views,
// sections and scenes have their own files.

int CK7RCATProductInside::SetParameterDetails(const K7RParameterSet& parameters) {
  try {
    // Decided before anything else, so a CGR gets -14000 even when its parameter list is also
    // invalid. No trace line is written for it.
    if (m_document != nullptr && (m_document->m_documentKind == kDocumentKindCgr || m_document->m_isCgrDocument != 0)) {
      return kErrCgrRefused;
    }
    // Starts as the refusal and changes only if the store below runs, so every failed condition
    // ends in -13000.
    int result = kErrParameterRefused;
    // A negative count is refused. A count of 0 is valid even with a null list, while a positive
    // count needs a list, which keeps the loop below from reading through a null pointer.
    bool named = parameters.count >= 0 && (parameters.count == 0 || parameters.parameters != nullptr);
    // Stops at the first parameter whose name is null or empty. One such name refuses the whole
    // set, and nothing is stored from it.
    for (int i = 0; named && i < parameters.count; ++i) {
      const char* name = parameters.parameters[i].name;
      named = name != nullptr && name[0] != '\0';
    }
    // Only a product document that has no parameters yet takes the set; the flag is read here and
    // not set.
    if (m_document != nullptr && m_document->m_documentKind == kDocumentKindProduct && m_document->m_hasParameters == 0 &&
        named) {
      result = m_document->StoreParameterDetails(parameters);
    }
    // Writes the trace line for the refusal and the stored result alike; the CGR and exception
    // paths return without one.
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    return kErrOperationFailed;
  }
}

// The handle's annotation slots: -14000 on a CGR, -1 when the document is not a
// product, else the product's own operation.
namespace {
template <typename Annotation>
int ProductAnnotation(CCatiaV5File* document, CCatV5Product* product, Annotation* annotation) {
  return Guarded([&] {
    // A null document falls through to the next test and gets -1. The CGR test goes first because
    // a CGR of another kind would get -1 there too.
    if (document != nullptr && (document->m_documentKind == kDocumentKindCgr || document->m_isCgrDocument != 0)) {
      return kErrCgrRefused;
    }
    // Both pointers are needed: the document tells the kind, and the product does the work.
    if (document == nullptr || product == nullptr || document->m_documentKind != kDocumentKindProduct) {
      return kNotAvailable;
    }
    // Annotation is deduced from the caller's pointer type, which selects the product's overload
    // for that kind of annotation.
    return product->SetAnnotation(annotation);
  });
}
}  // namespace

// This overload and the five after it differ only in the pointer type, so a new check belongs in
// ProductAnnotation, where all six get it.
int CK7RCATProductInside::SetAnnotation(K7RDrwDatumTarget* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
int CK7RCATProductInside::SetAnnotation(K7RDrwDatumElement* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
int CK7RCATProductInside::SetAnnotation(K7RDrwRoughness* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
int CK7RCATProductInside::SetAnnotation(K7RDrwGeometricalTolerance* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
int CK7RCATProductInside::SetAnnotation(K7RDrwFlagNote* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
int CK7RCATProductInside::SetAnnotation(K7RDrwText* annotation) {
  return ProductAnnotation(m_document, m_product, annotation);
}
