// Attributes of the face or edge the shell builder has just created: recorded in
// the part's maps under the face or edge number, for the next body to write.
#include <memory>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RTypes.h"
#include "core/data/AnnotationDeepCopy.h"
#include "entities/brep/Topology.h"
#include "part/CatV5Part.h"

namespace {

// CFace and CEdge methods return 0 on success or one of these negative codes.
constexpr int kErrSelectionSet = -8102;
constexpr int kErrColour = -5008;
constexpr int kErrTransparency = -8000;
// Shared by three cases: no part, a null annotation, and a part whose face or edge list is still
// empty.
constexpr int kNoFaceOrEdge = -1;

// Set ids count from 1: with three sets, 1 to 3 pass and 0 and 4 are refused; with no sets every
// id is refused.
bool ValidSet(const CCatV5Part& part, int setId) { return setId >= 1 && setId <= part.m_selectionSetCount; }

bool ColourComponent(int value) { return value >= 0 && value <= 255; }

// The length of the id list is the 1-based number of the face added last, and 0 means there is
// none. An attribute must therefore be set before the next face is added: once there are five
// faces, the calls below reach only number 5.
int FaceNumber(const CCatV5Part& part) { return static_cast<int>(part.m_faceIds.size()); }
int EdgeNumber(const CCatV5Part& part) { return static_cast<int>(part.m_edgeIds.size()); }
// The edge just created took the last tag.
int EdgeId(const CCatV5Part& part) { return part.m_geometryNumbers[CCatV5Part::kNextTag] - 1; }

// One overload per annotation type, so the part is given a copy and not the caller's object.
// Returning the common base lets the templates below take all the part's add functions through one
// signature.
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwDatumElement& a) {
  return std::make_shared<KeptAnnotation<K7RDrwDatumElement>>(CopyDrwDatumElement(a));
}
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwDatumTarget& a) {
  return std::make_shared<KeptAnnotation<K7RDrwDatumTarget>>(CopyDrwDatumTarget(a));
}
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwFlagNote& a) {
  return std::make_shared<KeptAnnotation<K7RDrwFlagNote>>(CopyDrwFlagNote(a));
}
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwGeometricalTolerance& a) {
  return std::make_shared<KeptAnnotation<K7RDrwGeometricalTolerance>>(CopyDrwGeometricalTolerance(a));
}
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwRoughness& a) {
  return std::make_shared<KeptAnnotation<K7RDrwRoughness>>(CopyDrwRoughness(a));
}
std::shared_ptr<AnnotationCopy> Keep(const K7RDrwText& a) {
  return std::make_shared<KeptAnnotation<K7RDrwText>>(CopyDrwText(a));
}

// A geometrical tolerance makes the part write its annotation container only
// when its first row has a type.
bool NeedsAnnotationContainer(const K7RDrwGeometricalTolerance& a) {
  // The count and the pointer are tested before row 0 is read. A tolerance without rows answers
  // false but is still recorded; only the container flag is left as it was.
  return a.toleranceRowCount > 0 && a.toleranceRows != nullptr && a.toleranceRows[0].toleranceType != 0;
}
// Serves the other five annotation types. For a geometrical tolerance the overload above wins,
// because a non-template is preferred when both match equally well.
template <typename T>
bool NeedsAnnotationContainer(const T&) {
  return true;
}

// The annotation of a face: the part's copy under the face number, with its
// running number. The container flag is set before the face number is tested.
template <typename T>
int RecordFaceAnnotation(CCatV5Part* part, const T* annotation, int number,
                         bool (CCatV5Part::*add)(int, std::shared_ptr<AnnotationCopy>, int)) {
  if (part == nullptr || annotation == nullptr) return kNoFaceOrEdge;
  if (NeedsAnnotationContainer(*annotation)) part->m_annotationContainerFlag = 1;
  const int face = FaceNumber(*part);
  if (face == 0) return kNoFaceOrEdge;
  (part->*add)(face, Keep(*annotation), number);
  return 0;
}

// The annotation of an edge: under the edge number with its running number, and
// under the edge id; both entries share the one copy.
template <typename T>
int RecordEdgeAnnotation(CCatV5Part* part, const T* annotation, int number,
                         bool (CCatV5Part::*add)(int, std::shared_ptr<AnnotationCopy>, int),
                         bool (CCatV5Part::*addByIndex)(int, std::shared_ptr<AnnotationCopy>)) {
  if (part == nullptr || annotation == nullptr) return kNoFaceOrEdge;
  if (NeedsAnnotationContainer(*annotation)) part->m_annotationContainerFlag = 1;
  const int edge = EdgeNumber(*part);
  // This test must come before EdgeId: the next tag minus one names an edge only if one exists and
  // nothing has taken a tag since it was created.
  if (edge == 0) return kNoFaceOrEdge;
  // Calling Keep for each entry would make two separate copies; through one shared pointer the
  // copy lives until both entries have let it go.
  std::shared_ptr<AnnotationCopy> copy = Keep(*annotation);
  (part->*add)(edge, copy, number);
  (part->*addByIndex)(EdgeId(*part), copy);
  return 0;
}

}  // namespace

// ----- face -----

int CFace::AddToSelectionSet(const int& setId) {
  if (Part() == nullptr) return kNoFaceOrEdge;
  if (!ValidSet(*Part(), setId)) return kErrSelectionSet;
  // Set before the face number is known: a valid set id on a part with no faces returns -1 and
  // still leaves this flag at 1.
  Part()->m_selectionSetContainerFlag = 1;
  const int face = FaceNumber(*Part());
  if (face == 0) return kNoFaceOrEdge;
  Part()->AddBuiltFaceSelectionSet(face, setId);
  // Faces and edges share this count. It grows with each successful call, so a face put into the
  // same set twice counts twice.
  ++Part()->m_selectionSetMemberCount;
  return 0;
}

// In this and the next five methods the argument type selects the copy function and the member
// pointer selects where the part files it.
int CFace::AddDatumElement(K7RDrwDatumElement* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceDatumElement);
}
int CFace::AddDatumTarget(K7RDrwDatumTarget* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceDatumTarget);
}
int CFace::AddFlagNote(K7RDrwFlagNote* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceFlagNote);
}
int CFace::AddGeometricalTolerance(K7RDrwGeometricalTolerance* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceGeometricalTolerance);
}
int CFace::AddRoughness(K7RDrwRoughness* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceRoughness);
}
int CFace::AddText(K7RDrwText* annotation, int number) {
  return RecordFaceAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltFaceText);
}

// The components are tested before the part, so (256, 0, 0) gives -5008 even when there is no
// part.
int CFace::SetColor(const K7RColor& color) {
  if (!ColourComponent(color.red) || !ColourComponent(color.green) || !ColourComponent(color.blue)) {
    return kErrColour;
  }
  if (Part() == nullptr) return kNoFaceOrEdge;
  const int face = FaceNumber(*Part());
  if (face == 0) return kNoFaceOrEdge;
  Part()->AddBuiltFaceColor(face, color);
  return 0;
}

int CFace::SetPublication(const char* name) {
  if (Part() == nullptr) return kNoFaceOrEdge;
  const int face = FaceNumber(*Part());
  if (face == 0) return kNoFaceOrEdge;
  Part()->AddBuiltFacePublication(face, name);
  return 0;
}

int CFace::SetTransparency(const int& transparency) {
  // The colour feature writes it as one byte.
  if (transparency < 0 || transparency > 255) return kErrTransparency;
  if (Part() == nullptr) return kNoFaceOrEdge;
  const int face = FaceNumber(*Part());
  if (face == 0) return kNoFaceOrEdge;
  Part()->AddBuiltFaceTransparency(face, transparency);
  return 0;
}

// ----- edge -----

int CEdge::AddToSelectionSet(const int& setId) {
  if (Part() == nullptr) return kNoFaceOrEdge;
  if (!ValidSet(*Part(), setId)) return kErrSelectionSet;
  Part()->m_selectionSetContainerFlag = 1;
  const int edge = EdgeNumber(*Part());
  if (edge == 0) return kNoFaceOrEdge;
  // The set is filed under the edge id, but the edge is marked as selected under its number. With
  // 12 edges and a next tag of 58 these are 57 and 12, so the two must not be swapped.
  Part()->AddBuiltEdgeSelectionSet(EdgeId(*Part()), setId);
  Part()->AddSelectedEdge(edge);
  ++Part()->m_selectionSetMemberCount;
  return 0;
}

// Each of these six methods names two add functions of the same annotation type: the first gets
// the edge number, the second the edge id.
int CEdge::AddDatumElement(K7RDrwDatumElement* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeDatumElement,
                              &CCatV5Part::AddBuiltEdgeDatumElementByIndex);
}
int CEdge::AddDatumTarget(K7RDrwDatumTarget* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeDatumTarget,
                              &CCatV5Part::AddBuiltEdgeDatumTargetByIndex);
}
int CEdge::AddFlagNote(K7RDrwFlagNote* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeFlagNote,
                              &CCatV5Part::AddBuiltEdgeFlagNoteByIndex);
}
int CEdge::AddGeometricalTolerance(K7RDrwGeometricalTolerance* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeGeometricalTolerance,
                              &CCatV5Part::AddBuiltEdgeGeometricalToleranceByIndex);
}
int CEdge::AddRoughness(K7RDrwRoughness* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeRoughness,
                              &CCatV5Part::AddBuiltEdgeRoughnessByIndex);
}
int CEdge::AddText(K7RDrwText* annotation, int number) {
  return RecordEdgeAnnotation(Part(), annotation, number, &CCatV5Part::AddBuiltEdgeText,
                              &CCatV5Part::AddBuiltEdgeTextByIndex);
}

int CEdge::SetPublication(const char* name) {
  if (Part() == nullptr) return kNoFaceOrEdge;
  const int edge = EdgeNumber(*Part());
  if (edge == 0) return kNoFaceOrEdge;
  // The name goes under the edge id and the published mark under the edge number, whereas a face
  // has a single entry under its number.
  Part()->AddBuiltEdgePublication(EdgeId(*Part()), name);
  Part()->AddPublishedEdge(edge);
  return 0;
}
