/*
 * Holds what the dimension kinds share: the common member with its feature, context, application
 * object and drawing annotation, the release of dimension texts, display names and a few rules on
 * toleranced surfaces. CC5TPSDimensionCommon creates and deletes the application object itself,
 * but its constructor does not look up the drawing annotation. The class that contains it must set
 * that pointer before the layer, view and frame queries can answer. Many of its methods only
 * forward to the shared drawing queries or to the application object. The rule functions at the
 * end depend on nothing but their arguments.
 */
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"

namespace {

constexpr int kClassIdLength = 32;

// Frees each text and then the array. Null entries are allowed, but n must not exceed the number
// of slots in the array.
void FreeTextArray(char** texts, int n) {
  if (texts == nullptr) return;
  for (int i = 0; i < n; ++i) std::free(texts[i]);
  std::free(texts);
}

}  // namespace

void CC5DimFreeTexts(char** texts, int n) { FreeTextArray(texts, n); }

// The pointers are cleared after the free, so a second Release does nothing.
void DimensionValueInfo::Release() {
  FreeTextArray(Texts, kTextCount);
  Texts = nullptr;
  std::free(FirstText);
  FirstText = nullptr;
}

void DimensionValueLayout::Release() {
  FreeTextArray(Texts, 2);
  Texts = nullptr;
}

void DimensionToleranceInfo::Release() {
  FreeTextArray(Texts, 2);
  Texts = nullptr;
}

CC5TPSDimensionCommon::CC5TPSDimensionCommon(CC5SpecObject* f, const CC5TPSContext& c) : feature(f), context(c) {
  if (feature == nullptr) return;
  // A failed allocation leaves the application object null instead of throwing, which is why the
  // methods test it on each use.
  app = new (std::nothrow) CC5TPSAppInside(feature, c.document, c.annotationContainer, c.drawingContainer, c.docProp,
                                           c.productContainer, c.productNode, c.setFeature);
}

CC5TPSDimensionCommon::~CC5TPSDimensionCommon() {
  // Only the application object is owned here. The feature and the drawing annotation are just
  // forgotten, not deleted.
  delete app;
  app = nullptr;
  feature = nullptr;
  drawing = nullptr;
}

int CC5TPSDimensionCommon::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(app, "AssocPos", out); }

int CC5TPSDimensionCommon::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(app, "AssocOri", out); }

int CC5TPSDimensionCommon::GetId(std::int32_t* out) { return CC5TPSFeatureId(feature, out); }

int CC5TPSDimensionCommon::IsShown(std::int32_t* out) {
  // Without a drawing annotation *out is not written.
  if (drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(drawing);
  return kTPSAnswered;
}

int CC5TPSDimensionCommon::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(drawing, out); }

int CC5TPSDimensionCommon::GetView(CC5TPSShape** out) {
  *out = nullptr;
  if (app == nullptr || drawing == nullptr) return kTPSMissingObject;
  const std::int32_t tag = app->FindViewTag(drawing);
  CC5SpecObject* view = CC5SpecBlock::GetDataObjectById(context.annotationContainer, tag);
  if (view == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(view, context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSDimensionCommon::GetViewAxis(double out[9]) { return CC5TPSDrawingViewAxis(drawing, out); }

int CC5TPSDimensionCommon::GetSurfaceCount(std::int32_t* out, std::uint8_t components) {
  *out = 0;
  if (app == nullptr) return kTPSMissingObject;
  const int n = components == 1 ? app->CollectComponents() : app->CollectUserSurfaces(0);
  // A collector result of -1 becomes kTPSAbsent with a count of 0, so the caller never sees the -1
  // as a count.
  if (n == -1) return kTPSAbsent;
  *out = n;
  return kTPSAnswered;
}

int CC5TPSDimensionCommon::GetSurface(int index, CC5UserSurface** out) {
  if (app == nullptr) {
    *out = nullptr;
    return kTPSAbsent;
  }
  return app->GetUserSurface(index, out, 0);
}

int CC5TPSDimensionCommon::GetGeometry(int index, CC5Entity** out) {
  return CC5TPSComponentGeometry(app, context.document, index, out);
}

int CC5TPSDimensionCommon::GetViewNormal(double* sum, double normal[3]) {
  *sum = 0.0;
  normal[0] = normal[1] = normal[2] = 0.0;
  if (app == nullptr) return kTPSMissingObject;
  return app->GetViewAxis(sum, normal);
}

int CC5TPSDimensionCommon::GetTextFrameMode(std::int32_t* out) {
  if (drawing == nullptr) return kTPSMissingObject;
  *out = 0;
  std::int32_t mode = -1;
  CC5SpecObject::GetAttributeInt(drawing, "DisplayModeTextBox", &mode);
  // Display mode 3 becomes 1 and mode 4 becomes 2. Other modes, and an attribute that was not
  // read, give 0.
  if (mode == 3) *out = 1;
  if (mode == 4) *out = 2;
  return kTPSAnswered;
}

// Swaps a known class id at the start of the name for the row's word and keeps the suffix from the
// last dot: an id followed by ".3" with the word "Coordinate Dimension" gives "Coordinate
// Dimension.3". Names that are too short or match no row are copied unchanged. The caller frees
// the result, which is null for a null name or when memory runs out.
char* CC5DimDisplayName(const char* name, const CC5DimDisplayNameRow* rows, int count) {
  if (name == nullptr) return nullptr;
  // The length test keeps memcmp from reading past the end of a short name.
  if (std::strlen(name) >= static_cast<std::size_t>(kClassIdLength)) {
    for (int i = 0; i < count; ++i) {
      if (std::memcmp(name, rows[i].classId, kClassIdLength) != 0) continue;
      const char* dot = std::strrchr(name, '.');
      const char* suffix = dot != nullptr ? dot : "";
      const std::size_t w = std::strlen(rows[i].word);
      const std::size_t s = std::strlen(suffix);
      char* out = static_cast<char*>(std::malloc(w + s + 1));
      if (out == nullptr) return nullptr;
      std::memcpy(out, rows[i].word, w);
      std::memcpy(out + w, suffix, s + 1);
      return out;
    }
  }
  return CC5TPSCopyText(name);
}

// The result is a position in kNames, so reordering the list or inserting a name changes the
// meaning of the returned numbers. The match is exact and case-sensitive.
int CC5DimStandardIndex(const CC5SpecBlock* drawingContainer) {
  static const char* const kNames[] = {"ANSI",   "ASME",      "ASME_3D", "ISO",       "ISO_3D", "ISO_3D_DS",
                                       "ISO_DS", "JIS",       "JIS_3D",  "JIS_3D_DS", "JIS_DS"};
  // Index 4 is "ISO_3D". A missing or unknown standard name therefore gives the same answer as
  // that standard.
  constexpr int kDefault = 4;
  const CC5SpecObject* standard = CC5TPSFindDrwStandard(drawingContainer);
  const CC5SpecValString* names = tps::Strings(standard, "StandardName");
  const char* name = names != nullptr ? CC5SpecValString::GetAt(names, 0) : nullptr;
  if (name == nullptr) return kDefault;
  for (int i = 0; i < static_cast<int>(sizeof kNames / sizeof kNames[0]); ++i) {
    if (std::strcmp(name, kNames[i]) == 0) return i;
  }
  return kDefault;
}

// Yields 1 only for a = 1, b = 1 or 2 and class0 = 0; for example (1, 2, 0) gives 1 and (1, 3, 0)
// gives 0.
std::uint8_t CC5DimSurfaceClassRule(int a, int b, int class0) {
  return a == 1 && (b == 1 || b == 2) && class0 == 0 ? 1 : 0;
}

// Here a selects the rule and b refines it, and the flag can become 1 only with n of at least 2.
// The status says whether the pair of a and b is covered at all, so a flag of 0 with kTPSAnswered
// differs from one with kTPSAbsent.
int CC5DimSurfaceCompositionRule(int a, int b, int n, int nature0, int admis0, std::uint8_t* out) {
  *out = 0;
  const bool twoOrMore = n >= 2;
  switch (a) {
    case 1:
      // With b = 0 the first nature must also be 1; for b from 1 to 3 the count alone decides.
      // Another b is still answered, with 0.
      if (b == 0) {
        *out = twoOrMore && nature0 == 1 ? 1 : 0;
      } else if (b >= 1 && b <= 3) {
        *out = twoOrMore ? 1 : 0;
      }
      return kTPSAnswered;
    case 2:
      // Bit 0x40000 of admis0 lifts the condition on the nature. With n = 2 and nature0 = 0 the
      // flag is 1 when the bit is set and 0 when it is clear.
      if ((static_cast<std::uint32_t>(admis0) & 0x40000u) != 0) {
        *out = twoOrMore ? 1 : 0;
      } else {
        *out = twoOrMore && nature0 == 1 ? 1 : 0;
      }
      return kTPSAnswered;
    case 3:
      if (b == 1 || b == 2) {
        *out = twoOrMore ? 1 : 0;
        return kTPSAnswered;
      }
      return kTPSAbsent;
    // From here on the flag stays 0; the cases 4, 5 and 6 differ only in which values of b they
    // accept.
    case 4:
      return b == 0 || b == 4 || b == 5 ? kTPSAnswered : kTPSAbsent;
    case 5:
      return b == 0 ? kTPSAnswered : kTPSAbsent;
    case 6:
      return kTPSAnswered;
    default:
      // a = 0 and anything outside 0-6.
      return kTPSAbsent;
  }
}
