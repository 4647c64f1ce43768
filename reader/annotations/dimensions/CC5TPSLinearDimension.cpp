/*
 * Resolves a dimension feature to its drawing objects and answers its name, kind, type and surface
 * queries. The constructor follows the feature's "AnnotBloc" link to the drawing annotation, and
 * ResolveDrawingObjects goes from there to the dimension, lines and value objects that the drawing
 * data queries read. A step that fails leaves the later pointers null, and the queries report that
 * through their status. The surface tests gather integers from "DimensionBloc" and from the first
 * toleranced surface, then leave the verdict to the shared rule functions.
 */
#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "reader/file/CC5DataBlock.h"

namespace {

// Each key has the full 32 characters that CC5DimDisplayName compares, so a new row needs a
// complete class id.
const CC5DimDisplayNameRow kLinearNames[] = {
    {"e41043ae361041eb81dcfff3ce045be4", "Oriented Angular Dimension"},
    {"53ce38e693b911d4907c0004ac96df1d", "Dimension"},
    {"17f49a80ec074a8a875dccac19a5cda9", "Oriented Linear Dimension"},
    {"75a60f91400611d3a92c006094b99c4b", "Angular Size"},
    {"75a60f90400611d3a92c006094b99c4b", "Linear Size"},
    {"75a60f92400611d3a92c006094b99c4b", "Second Linear Size"},
    {"75a60f99400611d3a92c006094b99c4b", "Basic dimension"},
};

// Types from 24 up fall back to type 2 in DimensionTypeOrDefault; 23 is the highest one the
// extension line rules name.
constexpr int kTypeCount = 24;

}  // namespace

CC5TPSLinearDimensionInside::CC5TPSLinearDimensionInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                         CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                         CC5Object* document, CC5SpecBlock* productContainer,
                                                         CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_common(feature, {annotationContainer, drawingContainer, docProp, document, productContainer, productNode,
                         setFeature}) {
  // Without a feature there is nothing to resolve, and all object pointers keep their null
  // defaults.
  if (feature == nullptr) return;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (CC5SpecDataBlock::GetLinkTagCount(annot) >= 1) {
    // The drawing annotation has to be set before ResolveDrawingObjects runs, because that method
    // starts from it and returns at once when it is null.
    m_common.drawing = CC5SpecBlock::GetFeatureById(drawingContainer, CC5SpecDataBlock::GetLinkTag(annot, 0));
  }
  ResolveDrawingObjects();
}

void CC5TPSLinearDimensionInside::ResolveDrawingObjects() {
  CC5SpecObject* drawing = m_common.drawing;
  if (drawing == nullptr) return;
  std::int32_t sector = -1;
  // The sector goes through a local, so m_angleSector stays -1 when the attribute cannot be read.
  if (tps::FirstInt(drawing, "AngleSector", &sector)) m_angleSector = sector;
  const CC5SpecValSpecObject* early = tps::Objects(drawing, "DimensionEarly");
  CC5SpecObject* dimension = early != nullptr ? CC5SpecValSpecObject::GetAt(early, 0) : nullptr;
  // An object of another early type is not accepted: m_dimension stays null, and so do the lines
  // and value objects found through it.
  if (!tps::SameText(CC5SpecObject::GetEarlyType(dimension), "CATDrwDimensionEarly")) return;
  m_dimension = dimension;
  CC5SpecDataBlock* inst = CC5SpecObject::FindDataBlock(m_dimension, "DimInst");
  if (inst == nullptr) return;
  const int n = CC5SpecDataBlock::GetReferenceCount(inst);
  // The references are told apart by early type and not by position. The loop runs to the end, so
  // if two objects of the same type are referenced, the later one is kept.
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* o =
        CC5SpecBlock::GetDataObjectById(m_common.context.drawingContainer, CC5SpecDataBlock::GetReferenceTag(inst, i));
    if (o == nullptr) continue;
    const char* type = CC5SpecObject::GetEarlyType(o);
    if (tps::SameText(type, "CATDrwDimLinesEarly")) m_lines = o;
    if (tps::SameText(type, "CATDrwDimValueEarly")) m_value = o;
  }
  // The type is integer 0, but it is taken only from a block with at least two integers; otherwise
  // m_dimensionType stays -1 and the default applies.
  if (CC5SpecDataBlock::GetIntCount(inst) >= 2) m_dimensionType = CC5SpecDataBlock::GetInt(inst, 0);
}

int CC5TPSLinearDimensionInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_common.feature);
  if (name == nullptr) return kTPSMissingObject;
  *out = CC5DimDisplayName(name, kLinearNames, static_cast<int>(sizeof kLinearNames / sizeof kLinearNames[0]));
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

// The application object may be null; out is then set to null as well, so a caller never sees a
// stale pointer.
int CC5TPSLinearDimensionInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) {
  if (m_common.app == nullptr) {
    *out = nullptr;
    return kTPSAbsent;
  }
  return m_common.app->GetApplicationMode(out);
}

// The kind follows from the early type alone: 1, 2 or 4, with no name giving 3. An unknown early
// type leaves 0 and answers kTPSAbsent.
int CC5TPSLinearDimensionInside::GetDimensionKind(std::int32_t* out) {
  *out = 0;
  const char* early = CC5SpecObject::GetEarlyType(m_common.feature);
  if (early == nullptr) return kTPSMissingObject;
  if (std::strcmp(early, "CATTPSDimension") == 0) {
    *out = 1;
  } else if (std::strcmp(early, "CATTPSBasicDim") == 0) {
    *out = 2;
  } else if (std::strcmp(early, "CATTPSNonSemanticDimension") == 0) {
    *out = 4;
  } else {
    return kTPSAbsent;
  }
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetDimensionBlocFlag(std::uint8_t* out) {
  *out = 0;
  const char* early = CC5SpecObject::GetEarlyType(m_common.feature);
  if (early == nullptr) return kTPSMissingObject;
  if (std::strcmp(early, "CATTPSDimension") != 0) return kTPSAbsent;
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_common.feature, "DimensionBloc");
  if (bloc == nullptr) return kTPSMissingAttribute;
  if (CC5SpecDataBlock::GetIntCount(bloc) < 4) return kTPSAbsent;
  // The flag is set for the value 5 in integer 2 alone; every other value answers with 0, which
  // differs from the kTPSAbsent of a block with fewer than four integers.
  if (CC5SpecDataBlock::GetInt(bloc, 2) == 5) *out = 1;
  return kTPSAnswered;
}

// Gives the type the other queries work with: a stored 23 is kept, while 24 or the unset -1
// becomes 2.
int CC5TPSLinearDimensionInside::DimensionTypeOrDefault() const {
  return m_dimensionType != -1 && m_dimensionType < kTypeCount ? m_dimensionType : 2;
}

int CC5TPSLinearDimensionInside::GetDimensionType(std::int32_t* out) {
  *out = DimensionTypeOrDefault();
  return kTPSAnswered;
}

// Returns 0 for a missing value as well as for a stored 0, so callers cannot tell them apart. A
// block with seven integers gives 0 even for index 0.
std::int32_t CC5TPSLinearDimensionInside::GetDimStyleInt(int index) const {
  CC5SpecDataBlock* style = CC5SpecObject::FindDataBlock(m_dimension, "DimStyle");
  const int n = CC5SpecDataBlock::GetIntCount(style);
  if (n < 8 || index < 0 || index >= n) return 0;
  return CC5SpecDataBlock::GetInt(style, index);
}

int CC5TPSLinearDimensionInside::GetDimensionBlocType(std::int32_t* out) const {
  *out = 0;
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_common.feature, "DimensionBloc");
  if (bloc == nullptr) return kTPSNotApplicable;
  if (CC5SpecDataBlock::GetIntCount(bloc) < 1) return kTPSAbsent;
  const auto v = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(bloc, 0));
  // The unsigned cast lets one comparison reject negatives too: -1 becomes 4294967295. An
  // out-of-range type is still answered, as 0, unlike the subtype below, which answers kTPSAbsent.
  if (v <= 6) *out = static_cast<std::int32_t>(v);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetDimensionBlocSubtype(std::int32_t* out) const {
  *out = -1;
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_common.feature, "DimensionBloc");
  if (bloc == nullptr) return kTPSNotApplicable;
  if (CC5SpecDataBlock::GetIntCount(bloc) < 2) return kTPSAbsent;
  const auto v = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(bloc, 1));
  if (v > 5) return kTPSAbsent;
  *out = static_cast<std::int32_t>(v);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetDimInstSubtype(std::int32_t* out) const {
  *out = -1;
  CC5SpecDataBlock* inst = CC5SpecObject::FindDataBlock(m_dimension, "DimInst");
  if (inst == nullptr) return kTPSAbsent;
  // Only type 9 has a subtype here. The raw m_dimensionType is tested, so a dimension on the
  // default type is not applicable.
  if (m_dimensionType != 9) return kTPSNotApplicable;
  // A short block counts as answered with -1; callers must look at the value and not just at the
  // status.
  if (CC5SpecDataBlock::GetIntCount(inst) < 4) return kTPSAnswered;
  *out = CC5SpecDataBlock::GetInt(inst, 3);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetStandardIndex() {
  // Index 0 is a valid standard, so the unset state is negative. The container is searched on the
  // first call and the result kept.
  if (m_standardIndex < 0) m_standardIndex = CC5DimStandardIndex(m_common.context.drawingContainer);
  return m_standardIndex;
}

int CC5TPSLinearDimensionInside::GetDimensionValues(std::int32_t* flag, double out[2]) {
  *flag = 0;
  out[0] = out[1] = 0.0;
  if (m_common.app == nullptr) return kTPSAbsent;
  int f = 0;
  const int status = CC5DataBlock::GetDimensionValues(m_common.app->GetDataBlock(), &f, &out[0], &out[1]);
  *flag = f;
  return status;
}

namespace {

// The surface handed out as a user surface of this reader, or null.
CC5UserSurfaceInside* AsInside(CC5UserSurface* s) { return dynamic_cast<CC5UserSurfaceInside*>(s); }

// Sub-TTRS 0 of a surface made and released around one pair read.
int ReadFirstSubPair(CC5UserSurface* surface, int (CC5UserSurfaceInside::*read)(std::int32_t*) const,
                     std::int32_t pair[2]) {
  // Stays null unless GetTTRS hands out a sub-surface, which this function then owns and deletes
  // on every path.
  CC5UserSurface* sub = nullptr;
  int status = surface->GetTTRS(0, &sub);
  CC5UserSurfaceInside* inside = AsInside(sub);
  if (inside != nullptr) {
    status = (inside->*read)(pair);
  } else if (status == kTPSAnswered) {
    // GetTTRS reported success but gave nothing this reader can query, so the success status must
    // not reach the caller, who would take the untouched pair for data.
    status = kTPSAbsent;
  }
  delete sub;
  return status;
}

}  // namespace

// Reads the first "TTRSClass" integer from surface 0 and lets CC5DimSurfaceClassRule decide. The
// status of the first failing read is passed on, with out at 0.
int CC5TPSLinearDimensionInside::TestSurfaceClass(std::uint8_t* out) {
  *out = 0;
  std::int32_t a = 0, b = -1;
  int status = GetDimensionBlocType(&a);
  if (status != kTPSAnswered) return status;
  status = GetDimensionBlocSubtype(&b);
  if (status != kTPSAnswered) return status;
  std::int32_t count = 0;
  GetSurfaceCount(&count, 0);
  // No surface is a valid answer of 0, whereas TestSurfaceComposition answers kTPSAbsent unless
  // there is exactly one.
  if (count < 1) return kTPSAnswered;
  CC5UserSurface* surface = nullptr;
  status = GetSurface(0, &surface);
  if (surface == nullptr) return status == kTPSAnswered ? kTPSAbsent : status;
  std::int32_t n = -1;
  std::int32_t pair[2] = {-1, -1};
  status = surface->GetTTRSCount(&n);
  if (status == kTPSAnswered) {
    // A surface without sub-TTRS carries the class itself; otherwise the class comes from sub-TTRS
    // 0.
    if (n == 0) {
      CC5UserSurfaceInside* inside = AsInside(surface);
      status = inside != nullptr ? inside->GetTTRSClass(pair) : kTPSAbsent;
    } else {
      status = ReadFirstSubPair(surface, &CC5UserSurfaceInside::GetTTRSClass, pair);
    }
  }
  // The surface belongs to this method, so it is deleted before the status check can return.
  delete surface;
  if (status != kTPSAnswered) return status;
  *out = CC5DimSurfaceClassRule(a, b, pair[0]);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::TestSurfaceComposition(std::uint8_t* out) {
  *out = 0;
  std::int32_t a = 0, b = -1;
  int status = GetDimensionBlocType(&a);
  if (status != kTPSAnswered) return status;
  status = GetDimensionBlocSubtype(&b);
  if (status != kTPSAnswered) return status;
  std::int32_t count = 0;
  GetSurfaceCount(&count, 0);
  if (count != 1) return kTPSAbsent;
  CC5UserSurface* surface = nullptr;
  GetSurface(0, &surface);
  CC5UserSurfaceInside* inside = AsInside(surface);
  if (inside == nullptr) {
    delete surface;
    return kTPSAbsent;
  }
  std::int32_t n = -1;
  inside->GetTTRSCount(&n);
  // "Nature" of sub-TTRS 0 and the surface's "AdmisType", each -1 when missing.
  std::int32_t nature[2] = {-1, -1};
  std::int32_t admis[2] = {-1, -1};
  if (a == 2) inside->GetAdmisType(admis);
  // For type 2 a missing "AdmisType" is -1, whose bits are all set: -1 & 0x40000 is not zero, so
  // "Nature" is not read. A stored 0 has the bit clear, and "Nature" is read.
  const bool needsNature = (a == 1 && b == 0) || (a == 2 && (static_cast<std::uint32_t>(admis[0]) & 0x40000u) == 0);
  if (needsNature && n >= 1) ReadFirstSubPair(surface, &CC5UserSurfaceInside::GetNature, nature);
  delete surface;
  // The values were copied into locals, so the rule can run after the surface is gone.
  return CC5DimSurfaceCompositionRule(a, b, n, nature[0], admis[0], out);
}
