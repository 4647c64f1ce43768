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

// A kind whose writer does not exist yet, or a text with leaders (its leader
// list has no writer yet): refused after the intake, with nothing kept.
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
  // A document without its own annotation writer (a product, for now) takes nothing.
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
  // Validated (label, colours, leaders, label already used); its writer comes later.
  K7RDrwDatumElement* source = annotation;
  K7RDrwDatumElement* copy = nullptr;
  const int code = CheckAndCopyDatumElement(source, copy, 0);
  std::unique_ptr<K7RDrwDatumElement> owned(copy);
  return code != 0 ? code : kNotWritten;
}

int CCatV5Part::SetAnnotation(K7RDrwDatumTarget* annotation) {
  if (annotation == nullptr) return kCodeDatumTarget;
  // Only non-semantic targets are taken on the part.
  if (annotation->targetType == kSemanticTarget) return kNotWritten;
  K7RDrwDatumTarget* source = annotation;
  K7RDrwDatumTarget* copy = nullptr;
  const int code = CheckAndCopyDatumTarget(source, copy);
  std::unique_ptr<K7RDrwDatumTarget> owned(copy);
  return code != 0 ? code : kNotWritten;
}

int CCatV5Part::SetAnnotation(K7RDrwRoughness* annotation) {
  K7RDrwRoughness* source = annotation;
  K7RDrwRoughness* copy = nullptr;
  const int code = CheckAndCopyRoughness(source, copy);
  std::unique_ptr<K7RDrwRoughness> owned(copy);
  return code != 0 ? code : kNotWritten;
}

int CCatV5Part::SetAnnotation(K7RDrwGeometricalTolerance* annotation) {
  K7RDrwGeometricalTolerance* source = annotation;
  K7RDrwGeometricalTolerance* copy = nullptr;
  const int code = CheckAndCopyGeometricalTolerance(source, copy);
  std::unique_ptr<K7RDrwGeometricalTolerance> owned(copy);
  return code != 0 ? code : kNotWritten;
}

int CCatV5Part::SetAnnotation(K7RDrwFlagNote* annotation) {
  K7RDrwFlagNote* source = annotation;
  K7RDrwFlagNote* copy = nullptr;
  const int code = CheckAndCopyFlagNote(source, copy);
  std::unique_ptr<K7RDrwFlagNote> owned(copy);
  return code != 0 ? code : kNotWritten;
}

int CCatV5Part::SetAnnotation(K7RDrwText* annotation) {
  K7RDrwText* source = annotation;
  K7RDrwText* copy = nullptr;
  const int code = CheckAndCopyText(source, copy);
  std::unique_ptr<K7RDrwText> owned(copy);
  if (code != 0) return code;
  if (owned->viewSet.leaders.leaderCount >= 1) return kNotWritten;
  RunAnnotationSetup();
  m_annotationContainerFlag = 1;
  AddTPSView(owned->viewSet.viewPlane, true);
  const int feature = AddTPSText(owned.get(), true);
  // The running number is read after the writer counted the text.
  m_annotationObjectIds.emplace(GetAnnotationCount(), feature);
  if (m_journalOn != 0) JournalText(owned.get(), 0);
  return 0;
}
