// The bodies of the six annotation journal records ("K7RDrwDatumElement" …
// "K7RDrwText"), shared by the part's and the product's records. The two sides
// differ only where the options say.
#pragma once

#include <string>

#include "catv5/K7RAnnotation.h"

namespace catv5::journal {

struct AnnotationBodyForm {
  // The count of a text list is written as given even without its array
  // (product); otherwise a missing array counts 0 (part).
  bool countAsGiven = false;
  // The text record's shift distance keeps the line feed inside its closing
  // tag ("</ShiftDist\n>", product).
  bool textShiftInsideClose = false;
};

// "<ViewSet>" ... "</IsLeader>\n", the parallel-to-screen flag when asked,
// "</ViewSet>"; the shift distance's line feed inside its closing tag when asked.
void AppendViewSet(std::string& out, const K7RViewSet& v, bool withParallel, bool shiftInsideClose);

// Which end the text-properties block takes: the capture's closes after the
// frame colour, the plain one after an empty line, the flag note's and the
// text's after the frame type (the text's without a final line feed).
enum class PropertiesEnd { kCapture, kPlain, kFlagNote, kText };
void AppendTextProperties(std::string& out, const K7RTextProperties& p, PropertiesEnd end);

std::string DatumElementBody(const K7RDrwDatumElement& annotation);
std::string DatumTargetBody(const K7RDrwDatumTarget& annotation);
std::string FlagNoteBody(const K7RDrwFlagNote& annotation, AnnotationBodyForm form);
std::string GeometricalToleranceBody(const K7RDrwGeometricalTolerance& annotation, AnnotationBodyForm form);
std::string RoughnessBody(const K7RDrwRoughness& annotation, AnnotationBodyForm form);
std::string TextBody(const K7RDrwText& annotation, AnnotationBodyForm form);

}  // namespace catv5::journal
