// Annotations of a product: the six SetAnnotation operations keep checked
// copies in call order, and the spec build's annotation step writes them at
// close into the annotation context (set-up once, then per annotation its view
// and its objects), freeing every copy.
#include <memory>
#include <utility>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

constexpr int kBuildFailed = -5604;
constexpr int kBeforeV5R19 = -6220;
// A semantic datum target, or a kind whose product writer does not exist yet.
constexpr int kNotWritten = -1;
constexpr int kFirstAnnotationRelease = 9;
constexpr int kSemanticTarget = 1;
constexpr int kMaxDatumLeaders = 32;
constexpr int kMaxLeaderKind = 15;

bool ColourOk(int value) { return value >= 0 && value <= 255; }

// The product's own datum-element checks, before the intake's: a label, the
// text colour, then at most 32 leaders, each of kind 15 or less without gaps
// or nested leaders.
int CheckProductDatumElement(const K7RDrwDatumElement* datum) {
  if (datum == nullptr || datum->datumLabel == nullptr) return kCodeDatumElementLabel;
  const K7RTextProperties& text = datum->textProperties;
  if (!ColourOk(text.textRed) || !ColourOk(text.textGreen) || !ColourOk(text.textBlue)) return kCodeColour;
  const K7RLeaderMultiple& leaders = datum->viewSet.leaders;
  if (leaders.leaderCount > kMaxDatumLeaders || (leaders.leaderCount > 0 && leaders.leaderArray == nullptr)) {
    return kCodeLeader;
  }
  for (int i = 0; i < leaders.leaderCount; ++i) {
    const K7RLeader& leader = leaders.leaderArray[i];
    if (leader.pointCount > kMaxLeaderKind || leader.secondCount > 0 || leader.nestedLeaderCount > 0) {
      return kCodeLeader;
    }
  }
  return 0;
}

// Keeps an accepted copy: the kind's writer must exist, else nothing is kept.
template <typename Annotation>
int Keep(CCatV5Product& product, int kind, int intakeCode, Annotation* copy) {
  std::unique_ptr<Annotation> owned(copy);
  if (intakeCode != 0) return intakeCode;
  if (!CCatV5Product::HasProductAnnotationWriter(kind)) return kNotWritten;
  ProductAnnotationEntry entry;
  entry.kind = kind;
  entry.copy = std::move(owned);
  product.m_productAnnotations.push_back(std::move(entry));
  product.m_hasAnnotations = 1;
  return 0;
}

}  // namespace

bool CCatV5Product::HasProductAnnotationWriter(int kind) {
  // Each kind answers true here once its writer is called by WriteAnnotations.
  return kind == ProductAnnotationEntry::kText;
}

int CCatV5Product::SetAnnotation(K7RDrwDatumTarget* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  if (annotation != nullptr && annotation->targetType == kSemanticTarget) return kNotWritten;
  K7RDrwDatumTarget* source = annotation;
  K7RDrwDatumTarget* copy = nullptr;
  const int code = CheckAndCopyDatumTarget(source, copy);
  return Keep(*this, ProductAnnotationEntry::kDatumTarget, code, copy);
}

int CCatV5Product::SetAnnotation(K7RDrwDatumElement* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  if (const int code = CheckProductDatumElement(annotation)) return code;
  K7RDrwDatumElement* source = annotation;
  K7RDrwDatumElement* copy = nullptr;
  const int code = CheckAndCopyProductDatumElement(source, copy);
  return Keep(*this, ProductAnnotationEntry::kDatumElement, code, copy);
}

int CCatV5Product::SetAnnotation(K7RDrwRoughness* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwRoughness* source = annotation;
  K7RDrwRoughness* copy = nullptr;
  const int code = CheckAndCopyRoughness(source, copy);
  return Keep(*this, ProductAnnotationEntry::kRoughness, code, copy);
}

int CCatV5Product::SetAnnotation(K7RDrwGeometricalTolerance* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwGeometricalTolerance* source = annotation;
  K7RDrwGeometricalTolerance* copy = nullptr;
  const int code = CheckAndCopyGeometricalTolerance(source, copy);
  return Keep(*this, ProductAnnotationEntry::kGeometricalTolerance, code, copy);
}

int CCatV5Product::SetAnnotation(K7RDrwFlagNote* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwFlagNote* source = annotation;
  K7RDrwFlagNote* copy = nullptr;
  const int code = CheckAndCopyFlagNote(source, copy);
  return Keep(*this, ProductAnnotationEntry::kFlagNote, code, copy);
}

int CCatV5Product::SetAnnotation(K7RDrwText* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwText* source = annotation;
  K7RDrwText* copy = nullptr;
  const int code = CheckAndCopyText(source, copy);
  return Keep(*this, ProductAnnotationEntry::kText, code, copy);
}

int CCatV5Product::WriteAnnotations() {
  // The kept copies are freed however this ends.
  std::vector<ProductAnnotationEntry> entries = std::move(m_productAnnotations);
  m_productAnnotations.clear();
  try {
    m_annotationContext = std::make_unique<ProductAnnotationContext>();
    RunAnnotationSetup();
    for (ProductAnnotationEntry& entry : entries) {
      if (!HasProductAnnotationWriter(entry.kind)) continue;
      const K7RViewSet* viewSet = entry.ViewSet();
      if (viewSet == nullptr) continue;
      if (AddTPSView(viewSet->viewPlane, true) <= 0) return kBuildFailed;
      // Each kind's product writer is called here once it exists.
      if (auto* text = std::get_if<std::unique_ptr<K7RDrwText>>(&entry.copy); text != nullptr && *text != nullptr) {
        AddTPSText(text->get(), true);
      }
      entry = ProductAnnotationEntry();
    }
    return 0;
  } catch (...) {
    return kBuildFailed;
  }
}
