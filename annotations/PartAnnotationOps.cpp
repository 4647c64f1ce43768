// The six annotation operations of a part (annotations on the part itself,
// standalone), and the module's forms that hand them on to the work part.
// Every refusal comes before anything changes: no counter, registry entry,
// feature object, container flag or journal record.
#include <memory>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// A kind whose writer does not exist yet: refused after the intake, with nothing kept.
constexpr int kNotWritten = -1;
constexpr int kErrNotPartOrProduct = -14000;
constexpr int kSemanticTarget = 1;

// The work part's operation of the same slot when it is a part or a product.
template <typename Annotation>
int Forward(CCatiaV5File* self, Annotation* annotation) {
  CCatiaV5File* work = WorkPartDocument();
  if (work == nullptr) work = self;
  const int kind = work->m_documentKind;
  if (kind != kDocumentKindPart && kind != kDocumentKindProduct) return kErrNotPartOrProduct;
  // Parts and products take the call with their own operation; a document
  // without one (the module itself) takes nothing rather than calling itself.
  if (work == self) return kNotWritten;
  return work->SetAnnotation(annotation);
}

}  // namespace

int CCatiaV5File::SetAnnotation(K7RDrwDatumTarget* annotation) { return Forward(this, annotation); }
int CCatiaV5File::SetAnnotation(K7RDrwDatumElement* annotation) { return Forward(this, annotation); }
int CCatiaV5File::SetAnnotation(K7RDrwRoughness* annotation) { return Forward(this, annotation); }
int CCatiaV5File::SetAnnotation(K7RDrwGeometricalTolerance* annotation) { return Forward(this, annotation); }
int CCatiaV5File::SetAnnotation(K7RDrwFlagNote* annotation) { return Forward(this, annotation); }
int CCatiaV5File::SetAnnotation(K7RDrwText* annotation) { return Forward(this, annotation); }

int CCatV5Part::SetAnnotation(K7RDrwDatumElement* annotation) {
  // Validated (label, colours, leaders, label already used in the part).
  K7RDrwDatumElement* source = annotation;
  K7RDrwDatumElement* copy = nullptr;
  const int code = CheckAndCopyDatumElement(source, copy, 0);
  std::unique_ptr<K7RDrwDatumElement> owned(copy);
  if (code != 0) return code;
  // The label takes the next datum number; GetDatumElementID answers it.
  const int datumNumber = RegisterDatumLabel(owned->datumLabel);
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSDatumElement(owned.get(), true);
  // The running number is read after the writer counted the datum element.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  RecordDatumElement(datumNumber, feature);
  // A datum on the part itself is non-semantic: it gets no list of referring targets.
  m_excludedDatumIds.insert(feature);
  if (m_journalOn != 0) JournalDatumElement(annotation, 0);
  return 0;
}

int CCatV5Part::SetAnnotation(K7RDrwDatumTarget* annotation) {
  if (annotation == nullptr) return kCodeDatumTarget;
  // Only non-semantic targets are taken on the part.
  if (annotation->targetType == kSemanticTarget) return kNotWritten;
  K7RDrwDatumTarget* source = annotation;
  K7RDrwDatumTarget* copy = nullptr;
  const int code = CheckAndCopyDatumTarget(source, copy);
  std::unique_ptr<K7RDrwDatumTarget> owned(copy);
  if (code != 0) return code;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  std::uint8_t datumFound = 0;
  const int feature = AddTPSDatumTarget(owned.get(), datumFound, true);
  // The running number is read after the writer counted the target.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  if (m_journalOn != 0) JournalDatumTarget(owned.get(), 0);
  return 0;
}

int CCatV5Part::SetAnnotation(K7RDrwRoughness* annotation) {
  K7RDrwRoughness* source = annotation;
  K7RDrwRoughness* copy = nullptr;
  const int code = CheckAndCopyRoughness(source, copy);
  std::unique_ptr<K7RDrwRoughness> owned(copy);
  if (code != 0) return code;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSRoughness(owned.get(), true);
  // The running number is read after the writer counted the roughness.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  if (m_journalOn != 0) JournalRoughness(owned.get(), 0);
  return 0;
}

int CCatV5Part::SetAnnotation(K7RDrwGeometricalTolerance* annotation) {
  K7RDrwGeometricalTolerance* source = annotation;
  K7RDrwGeometricalTolerance* copy = nullptr;
  const int code = CheckAndCopyGeometricalTolerance(source, copy);
  std::unique_ptr<K7RDrwGeometricalTolerance> owned(copy);
  if (code != 0) return code;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSGeometricalTolerance(owned.get(), 1);
  // The running number is read after the writer counted the tolerance.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  // The record shows the tolerance as the caller passed it (its texts already blanked).
  if (m_journalOn != 0) JournalGeometricalTolerance(annotation, 0);
  return 0;
}

int CCatV5Part::SetAnnotation(K7RDrwFlagNote* annotation) {
  K7RDrwFlagNote* source = annotation;
  K7RDrwFlagNote* copy = nullptr;
  const int code = CheckAndCopyFlagNote(source, copy);
  std::unique_ptr<K7RDrwFlagNote> owned(copy);
  if (code != 0) return code;
  // A URL whose length does not fit the 16-bit lengths of its link template is refused.
  if (!FlagNoteUrlsFit(*owned)) return kCodeFlagNote;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSFlagNote(owned.get(), true);
  // The running number is read after the writer counted the flag note.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  // The record shows the flag note as the caller passed it.
  if (m_journalOn != 0) JournalFlagNote(annotation, 0);
  return 0;
}

int CCatV5Part::SetAnnotation(K7RDrwText* annotation) {
  K7RDrwText* source = annotation;
  K7RDrwText* copy = nullptr;
  const int code = CheckAndCopyText(source, copy);
  std::unique_ptr<K7RDrwText> owned(copy);
  if (code != 0) return code;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSText(owned.get(), true);
  // The running number is read after the writer counted the text.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  if (m_journalOn != 0) JournalText(owned.get(), 0);
  return 0;
}
