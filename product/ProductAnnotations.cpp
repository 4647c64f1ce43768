// Annotations of a product: the six SetAnnotation operations keep checked
// copies in call order, and the spec build's annotation step writes them at
// close into the annotation context (set-up once, then per annotation its view
// and its objects), freeing every copy.
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "journal/LogFile.h"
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

// The product's journal record of each kind.
void JournalProductAnnotation(const K7RDrwDatumTarget* a, CCatiaV5File* d) { CLogFile::SetK7RDrwDatumTargetLogFile(a, d); }
void JournalProductAnnotation(const K7RDrwDatumElement* a, CCatiaV5File* d) { CLogFile::SetK7RDrwDatumElementLogFile(a, d); }
void JournalProductAnnotation(const K7RDrwRoughness* a, CCatiaV5File* d) { CLogFile::SetK7RDrwRoughnessLogFile(a, d); }
void JournalProductAnnotation(const K7RDrwGeometricalTolerance* a, CCatiaV5File* d) { CLogFile::SetK7RDrwGDTLogFile(a, d); }
void JournalProductAnnotation(const K7RDrwFlagNote* a, CCatiaV5File* d) { CLogFile::SetK7RDrwFlagNoteLogFile(a, d); }
void JournalProductAnnotation(const K7RDrwText* a, CCatiaV5File* d) { CLogFile::SetK7RDrwTextLogFile(a, d); }

// Keeps an accepted copy: the kind's writer must exist, else nothing is kept.
// An accepted annotation is journaled from the host's object, or from the
// stored copy when `host` is null (texts and datum targets).
template <typename Annotation>
int Keep(CCatV5Product& product, int kind, int intakeCode, Annotation* copy, const std::type_identity_t<Annotation>* host) {
  std::unique_ptr<Annotation> owned(copy);
  if (intakeCode != 0) return intakeCode;
  if (!CCatV5Product::HasProductAnnotationWriter(kind)) return kNotWritten;
  const Annotation* journalWith = host != nullptr ? host : owned.get();
  ProductAnnotationEntry entry;
  entry.kind = kind;
  entry.copy = std::move(owned);
  product.m_productAnnotations.push_back(std::move(entry));
  product.m_hasAnnotations = 1;
  if (product.m_journalOn != 0) JournalProductAnnotation(journalWith, &product);
  return 0;
}

}  // namespace

bool CCatV5Product::HasProductAnnotationWriter(int kind) {
  // Each kind answers true here once its writer is called by WriteAnnotations.
  switch (kind) {
    case ProductAnnotationEntry::kText: return true;
    case ProductAnnotationEntry::kFlagNote: return true;
    case ProductAnnotationEntry::kGeometricalTolerance: return true;
    case ProductAnnotationEntry::kRoughness: return true;
    case ProductAnnotationEntry::kDatumElement: return true;
    case ProductAnnotationEntry::kDatumTarget: return true;
    default: return false;
  }
}

int CCatV5Product::SetAnnotation(K7RDrwDatumTarget* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  if (annotation != nullptr && annotation->targetType == kSemanticTarget) return kNotWritten;
  K7RDrwDatumTarget* source = annotation;
  K7RDrwDatumTarget* copy = nullptr;
  const int code = CheckAndCopyDatumTarget(source, copy);
  return Keep(*this, ProductAnnotationEntry::kDatumTarget, code, copy, nullptr);
}

int CCatV5Product::SetAnnotation(K7RDrwDatumElement* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  if (const int code = CheckProductDatumElement(annotation)) return code;
  K7RDrwDatumElement* source = annotation;
  K7RDrwDatumElement* copy = nullptr;
  const int code = CheckAndCopyProductDatumElement(source, copy);
  return Keep(*this, ProductAnnotationEntry::kDatumElement, code, copy, annotation);
}

int CCatV5Product::SetAnnotation(K7RDrwRoughness* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwRoughness* source = annotation;
  K7RDrwRoughness* copy = nullptr;
  const int code = CheckAndCopyRoughness(source, copy);
  return Keep(*this, ProductAnnotationEntry::kRoughness, code, copy, annotation);
}

int CCatV5Product::SetAnnotation(K7RDrwGeometricalTolerance* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwGeometricalTolerance* source = annotation;
  K7RDrwGeometricalTolerance* copy = nullptr;
  const int code = CheckAndCopyGeometricalTolerance(source, copy);
  return Keep(*this, ProductAnnotationEntry::kGeometricalTolerance, code, copy, annotation);
}

int CCatV5Product::SetAnnotation(K7RDrwFlagNote* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwFlagNote* source = annotation;
  K7RDrwFlagNote* copy = nullptr;
  int code = CheckAndCopyFlagNote(source, copy);
  // A URL whose length does not fit the 16-bit lengths of its link template is refused.
  if (code == 0 && !FlagNoteUrlsFit(*copy)) code = kCodeFlagNote;
  return Keep(*this, ProductAnnotationEntry::kFlagNote, code, copy, annotation);
}

int CCatV5Product::SetAnnotation(K7RDrwText* annotation) {
  if (m_releaseIndex < kFirstAnnotationRelease) return kBeforeV5R19;
  K7RDrwText* source = annotation;
  K7RDrwText* copy = nullptr;
  const int code = CheckAndCopyText(source, copy);
  return Keep(*this, ProductAnnotationEntry::kText, code, copy, nullptr);
}

// One kept annotation's writer, by kind; a null copy writes nothing.
void CCatV5Product::WriteProductAnnotation(K7RDrwText* copy) {
  if (copy != nullptr) AddTPSText(copy, true);
}
void CCatV5Product::WriteProductAnnotation(K7RDrwFlagNote* copy) {
  if (copy != nullptr) AddTPSFlagNote(copy, true);
}
void CCatV5Product::WriteProductAnnotation(K7RDrwGeometricalTolerance* copy) {
  if (copy != nullptr) AddTPSGeometricalTolerance(copy, 1);
}
void CCatV5Product::WriteProductAnnotation(K7RDrwRoughness* copy) {
  if (copy != nullptr) AddTPSRoughness(copy, true);
}
void CCatV5Product::WriteProductAnnotation(K7RDrwDatumElement* copy) {
  if (copy != nullptr) AddTPSDatumElement(copy, true);
}
void CCatV5Product::WriteProductAnnotation(K7RDrwDatumTarget* copy) {
  std::uint8_t datumFound = 0;
  if (copy != nullptr) AddTPSDatumTarget(copy, datumFound, true);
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
      // The kind's writer: its feature, drafting body and companions.
      std::visit([this](auto& copy) { WriteProductAnnotation(copy.get()); }, entry.copy);
      entry = ProductAnnotationEntry();
    }
    // The drawing resources once every annotation is written.
    if (AddDrawingResources() < 0) return kBuildFailed;
    return 0;
  } catch (...) {
    return kBuildFailed;
  }
}
