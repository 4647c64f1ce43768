// The part's journal records of its annotations: "K7RDrwDatumElement",
// "K7RDrwDatumTarget", "K7RDrwFlagNote", "K7RDrwGeometricalTolerance",
// "K7RDrwRoughness" and "K7RDrwText", each with its view set and text
// properties. Host texts are escaped for the markup; numbers are written as in
// the "C" locale.
#include <string>

#include "catv5/K7RAnnotation.h"
#include "journal/AnnotationBodies.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;


int CCatV5Part::JournalDatumElement(const K7RDrwDatumElement* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? DatumElementBody(*annotation) : std::string();
  WriteRecord(this, "K7RDrwDatumElement", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalDatumTarget(const K7RDrwDatumTarget* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? DatumTargetBody(*annotation) : std::string();
  WriteRecord(this, "K7RDrwDatumTarget", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalFlagNote(const K7RDrwFlagNote* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? FlagNoteBody(*annotation, {}) : std::string();
  WriteRecord(this, "K7RDrwFlagNote", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalGeometricalTolerance(const K7RDrwGeometricalTolerance* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? GeometricalToleranceBody(*annotation, {}) : std::string();
  WriteRecord(this, "K7RDrwGeometricalTolerance", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalRoughness(const K7RDrwRoughness* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? RoughnessBody(*annotation, {}) : std::string();
  WriteRecord(this, "K7RDrwRoughness", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalText(const K7RDrwText* annotation, int entityId) {
  // A null annotation leaves a record with an empty body.
  const std::string body = annotation != nullptr ? TextBody(*annotation, {}) : std::string();
  WriteRecord(this, "K7RDrwText", entityId, "", body);
  return 0;
}
