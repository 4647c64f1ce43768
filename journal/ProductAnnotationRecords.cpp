// The product's journal records of its annotations: "K7RDrwDatumElement",
// "K7RDrwDatumTarget", "K7RDrwFlagNote", "K7RDrwGeometricalTolerance",
// "K7RDrwRoughness" and "K7RDrwText", entity id 0. Host texts are escaped for
// the markup; numbers are written as in the "C" locale.
#include <string>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "journal/AnnotationBodies.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

constexpr int kProductEntityId = 0;

// Product records write a text list's count as given, and the text record
// keeps the line feed inside the shift distance's closing tag.
constexpr AnnotationBodyForm kProductForm{true, true};

}  // namespace

int CLogFile::SetK7RDrwDatumElementLogFile(const K7RDrwDatumElement* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwDatumElement", kProductEntityId, "", DatumElementBody(*annotation));
  return 0;
}

int CLogFile::SetK7RDrwDatumTargetLogFile(const K7RDrwDatumTarget* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwDatumTarget", kProductEntityId, "", DatumTargetBody(*annotation));
  return 0;
}

int CLogFile::SetK7RDrwFlagNoteLogFile(const K7RDrwFlagNote* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwFlagNote", kProductEntityId, "", FlagNoteBody(*annotation, kProductForm));
  return 0;
}

int CLogFile::SetK7RDrwGDTLogFile(const K7RDrwGeometricalTolerance* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwGeometricalTolerance", kProductEntityId, "", GeometricalToleranceBody(*annotation, kProductForm));
  return 0;
}

int CLogFile::SetK7RDrwRoughnessLogFile(const K7RDrwRoughness* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwRoughness", kProductEntityId, "", RoughnessBody(*annotation, kProductForm));
  return 0;
}

int CLogFile::SetK7RDrwTextLogFile(const K7RDrwText* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  WriteRecord(document, "K7RDrwText", kProductEntityId, "", TextBody(*annotation, kProductForm));
  return 0;
}
