/*
 * Answers questions about one annotation feature by reading its data blocks and the attributes of
 * its drawing counterpart, which the constructor looks up once. Getters write through out
 * parameters and report a result code, and a code of success can come with a null or zero answer.
 * Objects refer to one another by tag, and the tags are resolved in the annotation container. The
 * surface and component tag lists are filled on first need by the two collecting methods, and the
 * indexed getters then read from them. The free functions at the top hide whether the document is
 * a part or a product.
 */
#include "reader/annotations/CC5TPSAppInside.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5TPSApplicationModeInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ProdApp.h"

namespace {

// One table row: key is compared with the middle section of a stored name, and name is the text
// put in its place.
struct ConstructionName {
  const char* key;
  const char* name;
};
// The keys differ from one another, so the order of the rows does not matter. Two keys may share a
// name, as CirclingCylinder and RefCirclingCylinder do.
constexpr ConstructionName kConstructionNames[] = {
    {"ConePoint", "Cone Apex"},
    {"IntersectingPoint", "Intersecting Point"},
    {"CirclePoint", "Circle Center Point"},
    {"SpherePoint", "Sphere Center Point"},
    {"TorusPoint ", "Torus Center Point"},
    {"CylindricalAxis", "Cylinder Axis"},
    {"ConeAxis", "Cone Axis"},
    {"TorusAxis", "Torus Axis"},
    {"RevolutionAxis", "Revolute Axis"},
    {"IntersectingAxis", "Intersecting Axis"},
    {"IntersectingCircle", "Intersecting Circle"},
    {"ConePlane", "Gage Plane"},
    {"PassingPlane", "Passing Plane"},
    {"MedianPlane", "Center Plane"},
    {"AnglePlane", "Angle Plane"},
    {"TorusPlane", "Torus Center Plane"},
    {"UpperThreadPlane", "Upper Thread Plane"},
    {"LowerThreadPlane", "Lower Thread Plane"},
    {"ConeCircle", "Gage Circle"},
    {"CirclingCylinder", "Circling Cylinder"},
    {"RefCirclingCylinder", "Circling Cylinder"},
    {"ThreadCylinder", "Thread Cylinder"},
    {"ExtendedCylinder", "Extended Cylinder"},
    {"Curve", "Curve"},
    {"ElementsThread", "Geometrical Representation of Thread"},
};

// The anchor of a (horizontal, vertical) pair, rows by h.
constexpr int kAnchors[3][3] = {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}};

// FindViewTag tests owners by family and code together: family 15 with code 13 for the dress-up,
// with code 16 for the view.
constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;
// A geometry feature of this family has its own result in GetComponentCellTag, so that callers can
// tell it from geometry that was not found.
constexpr int kConstructionFamily = 34;
// Nesting of TTRS components followed at most.
constexpr int kComponentDepth = 64;

}  // namespace

// The cast yields null for a null document or one of the other kind, and callers use that null as
// their test of the kind.
CC5PartInside* CC5TPSAsPart(CC5Object* document) { return dynamic_cast<CC5PartInside*>(document); }
CC5ProductInside* CC5TPSAsProduct(CC5Object* document) { return dynamic_cast<CC5ProductInside*>(document); }

// A product reaches its block through its application, and null at either step gives null. A part
// must already have its loaded document, because that pointer is followed directly.
CC5DataBlock* CC5TPSGetDataBlock(CC5Object* document, bool part) {
  if (!part) {
    CC5ProductInside* q = CC5TPSAsProduct(document);
    CC5ProdApp* application = q != nullptr ? q->GetApplication() : nullptr;
    return application != nullptr ? application->GetDataBlock() : nullptr;
  }
  CC5PartInside* p = CC5TPSAsPart(document);
  return p != nullptr ? p->GetLoadedDocument()->DataBlock : nullptr;
}

// Answers 0 when the document is not of the kind that the flag claims, so 0 also stands for an
// unknown level.
int CC5TPSGetReleaseCode(CC5Object* document, bool part) {
  if (part) {
    CC5PartInside* p = CC5TPSAsPart(document);
    return p != nullptr ? p->GetFileContext()->CgmLevel : 0;
  }
  CC5ProductInside* q = CC5TPSAsProduct(document);
  const V5FileContext* c = q != nullptr ? q->GetFileContext() : nullptr;
  return c != nullptr ? c->CgmLevel : 0;
}

// Scans in container order and returns the first feature of that name, or null when there is none.
CC5SpecObject* CC5TPSFindDrwStandard(const CC5SpecBlock* drawingContainer) {
  const int n = CC5SpecBlock::GetFeatureCount(drawingContainer);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(drawingContainer, i);
    if (tps::SameText(CC5SpecObject::GetName(f), "DrwStandard")) return f;
  }
  return nullptr;
}

// The result only says that the key was usable: 1 comes back for an unknown key too, with *out
// untouched. Callers must therefore preset *out to null and test it afterwards. The key needs no
// terminator, since n gives its length.
int CC5LookupConstructionName(const char* key, int n, const char** out) {
  if (key == nullptr || n <= 0) return 0;
  // The key must equal a table key whole: a shorter key never takes the name
  // of a longer one ("C" is no "ConePoint").
  for (const ConstructionName& e : kConstructionNames) {
    // Comparing the lengths first keeps memcmp within both strings. For "ConeAxis" n is 8, so only
    // keys of 8 characters are compared byte by byte.
    if (std::strlen(e.key) == static_cast<std::size_t>(n) && std::memcmp(e.key, key, n) == 0) {
      *out = e.name;
      break;
    }
  }
  return 1;
}

// Bytes at even positions go to the returned buffer, those at odd positions to second: "abcde"
// gives "ace" and "bd". The caller frees the result with free and must give second room for half
// the length, rounded down, plus the terminator. A null second just drops the odd bytes.
char* CC5SplitAlternateBytes(const char* text, char* second) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  // Rounding up leaves room for the extra even byte of an odd length: 5 characters need 3 bytes
  // plus the terminator.
  char* even = static_cast<char*>(std::malloc((n + 1) / 2 + 1));
  if (even == nullptr) return nullptr;
  std::size_t e = 0, o = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      even[e++] = text[i];
    } else if (second != nullptr) {
      second[o++] = text[i];
    }
  }
  even[e] = 0;
  if (second != nullptr) second[o] = 0;
  return even;
}

// The pointers are stored as they come and nothing is copied. The drawing object is searched for
// only here, so later methods work from m_drawing without a new lookup.
CC5TPSAppInside::CC5TPSAppInside(CC5SpecObject* feature, CC5Object* document, CC5SpecBlock* annotationContainer,
                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                 CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                 CC5SpecObject* setFeature)
    : m_feature(feature),
      m_annotation(annotationContainer),
      m_drawingContainer(drawingContainer),
      m_productContainer(productContainer),
      m_docProp(docProp),
      m_document(document),
      m_node(productNode),
      m_setFeature(setFeature) {
  if (feature != nullptr) m_drawing = tps::DrawingAnnotationOf(feature, drawingContainer);
}

// Hands an annotation created from this one the same containers, document and set feature, so that
// its tags are looked up in the same place.
CC5TPSContext CC5TPSAppInside::GetContext() const {
  return {m_annotation, m_drawingContainer, m_docProp, m_document, m_productContainer, m_node, m_setFeature};
}

// Both conditions count: a part document whose annotation container is not loaded answers false.
// GetDataBlock then takes the product path, where the cast fails and the answer is null.
bool CC5TPSAppInside::IsPart() const {
  return CC5SpecBlock::IsLoaded(m_annotation) != 0 && CC5TPSAsPart(m_document) != nullptr;
}

int CC5TPSAppInside::FeatureType() const { return CC5GetTPSTypeCode(m_feature); }

// Same reading as GetPositionAndAnchorKind with the anchor kind dropped. Without a drawing object
// the answer is anchor 1 at the origin.
int CC5TPSAppInside::GetPosition(std::int32_t* anchor, double* x, double* y) {
  *anchor = 1;
  *x = 0.0;
  *y = 0.0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  std::int32_t kind = -1;
  GetPositionAndAnchorKind(anchor, x, y, &kind);
  return kTPSAnswered;
}

// The anchor is stored in one of two ways, chosen by the type code of the drawing object. The kind
// becomes 2 or 0 only for the single AnchorPos value; it stays -1 for the horizontal and vertical
// pair.
int CC5TPSAppInside::GetPositionAndAnchorKind(std::int32_t* anchor, double* x, double* y, std::int32_t* kind) {
  *anchor = 1;
  *kind = -1;
  *x = 0.0;
  *y = 0.0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  const int code = CC5SpecObject::GetTypeCode(m_drawing);
  if (code == 191 || code == 192 || code == 238) {
    std::int32_t v = 0;
    if (tps::FirstInt(m_drawing, "AnchorPos", &v)) {
      // The last digit is the anchor, so 27 gives kind 2 and anchor 7. A value outside 21 to 29
      // gives kind 0 and leaves the anchor at 1.
      if (v >= 21 && v <= 29) {
        *kind = 2;
        *anchor = v % 10;
      } else {
        *kind = 0;
      }
    }
  } else {
    std::int32_t h = 0, v = 0;
    tps::FirstInt(m_drawing, "HorzAnchor", &h);
    tps::FirstInt(m_drawing, "VertAnchor", &v);
    // The range test guards the table index. h = 1 with v = 2 gives anchor 4, and 0 with 0 gives
    // 3; a value out of range leaves the preset 1.
    if (h >= 0 && h <= 2 && v >= 0 && v <= 2) *anchor = kAnchors[h][v];
  }
  CC5SpecObject::GetAttributeReal(m_drawing, "AnnPositionX", x);
  CC5SpecObject::GetAttributeReal(m_drawing, "AnnPositionY", y);
  return kTPSAnswered;
}

// Follows the named attribute to an object, takes the first link of its PositionnalReference, and
// resolves that tag in the annotation container. Callers must look at *out, which is set only when
// the target has a known annotation type.
int CC5TPSAppInside::GetAssociatedAnnotation(const char* attribute, CC5TPSShape** out, CC5SpecObject* start) {
  *out = nullptr;
  if (attribute == nullptr || m_drawing == nullptr || m_annotation == nullptr) return kTPSMissingObject;
  // A caller may begin the walk at another object, but m_drawing must be present even then.
  CC5SpecObject* from = start != nullptr ? start : m_drawing;
  CC5SpecObject* first = CC5SpecObject::GetAttributeObject(from, attribute, 0);
  CC5SpecAttribute* reference = CC5SpecObject::FindAttribute(first, "PositionnalReference");
  if (CC5SpecAttribute::GetLinkCount(reference) < 1) return kTPSMissingObject;
  const std::int32_t tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(reference, 0));
  CC5SpecObject* target = CC5SpecBlock::GetDataObjectById(m_annotation, tag);
  if (target == nullptr) return kTPSMissingObject;
  // A surface set is a valid target but no annotation, so this is the one path that answers
  // success, and it does so with *out null.
  if (tps::SameText(CC5SpecObject::GetEarlyType(target), "CATMmrTTRS")) return kTPSAnswered;
  if (CC5GetTPSTypeCode(target) == kTPSNone) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(target, GetContext());
  // The out parameter, not the result, tells whether an annotation was made.
  return kTPSMissingObject;
}

// Climbs from the drawing annotation through its dress-up to the drawing view, then looks for the
// view annotation whose ViewBloc links to that view. The result is the tag of the view annotation,
// not of the drawing view, and -1 when a step fails.
std::int32_t CC5TPSAppInside::FindViewTag(CC5SpecObject* drawingAnnotation) {
  if (m_feature == nullptr) return -1;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(drawingAnnotation);
  if (!tps::IsOf(dressUp, kDrawingFamily, kDressUpCode)) return -1;
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  if (!tps::IsOf(view, kDrawingFamily, kDrawingViewCode)) return -1;
  const std::int32_t viewTag = CC5SpecObject::GetTag(view);
  const int n = CC5SpecBlock::GetDataObjectCount(m_annotation);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObject(m_annotation, i);
    if (CC5SpecObject::IsDataObject(d) != 1 || CC5GetTPSTypeCode(d) != kTPSView) continue;
    CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(d, "ViewBloc");
    if (CC5SpecDataBlock::GetLinkTagCount(bloc) < 1) return -1;
    if (CC5SpecDataBlock::GetLinkTag(bloc, 0) == viewTag) return CC5SpecObject::GetTag(d);
  }
  return -1;
}

// The sum of the AnnotBloc reals decides whether a normal is worked out at all. A missing block or
// a zero sum is still a success, with the normal left at zero, so callers should check the sum
// before using the normal.
int CC5TPSAppInside::GetViewAxis(double* sum, double normal[3]) {
  *sum = 0.0;
  normal[0] = normal[1] = normal[2] = 0.0;
  if (m_feature == nullptr && m_drawing == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(m_feature, "AnnotBloc");
  if (annot == nullptr) return kTPSAnswered;
  double s = 0.0;
  const int n = CC5SpecDataBlock::GetRealCount(annot);
  for (int i = 0; i < n; ++i) s += CC5SpecDataBlock::GetReal(annot, i);
  *sum = s;
  // NaN needs its own test because it compares unequal to zero. The caller still receives it in
  // *sum.
  if (s == 0.0 || std::isnan(s)) return kTPSAnswered;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(m_drawing);
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  if (!tps::SameText(CC5SpecObject::GetName(dressUp), "DrwDressUp") ||
      !tps::SameText(CC5SpecObject::GetName(view), "View")) {
    return kTPSMissingObject;
  }
  CC5SpecObject* axis = CC5SpecObject::GetAttributeObject(view, "AbsoluteAxis", 0);
  if (axis == nullptr) return kTPSMissingObject;
  CC5SpecAttribute* data = CC5SpecObject::FindAttribute(axis, "DataBloc");
  if (data == nullptr) return kTPSMissingAttribute;
  CC5SpecVal* value = CC5SpecAttribute::GetValue(data);
  // The kind must be checked before the static_cast below, which does no check of its own.
  if (CC5SpecVal::GetKind(value) != kCC5SpecValDouble) return kTPSAbsent;
  const auto* v = static_cast<const CC5SpecValDouble*>(value);
  double d[6];
  for (int i = 0; i < 6; ++i) d[i] = CC5SpecValDouble::GetAt(v, i);
  // Cross product of the two directions held in d[0..2] and d[3..5]: (1,0,0) and (0,1,0) give
  // (0,0,1). The result is not scaled to unit length, so its size depends on the stored
  // directions.
  normal[0] = d[1] * d[5] - d[2] * d[4];
  normal[1] = d[2] * d[3] - d[0] * d[5];
  normal[2] = d[0] * d[4] - d[1] * d[3];
  return kTPSAnswered;
}

// Success with a null *out means that the feature has no application mode. A new object is made on
// each successful call and is not kept here.
int CC5TPSAppInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* is = CC5SpecObject::FindDataBlock(m_feature, "IsADefAnnotBloc");
  if (is == nullptr) return kTPSAnswered;
  if (CC5SpecDataBlock::GetIntCount(is) < 1) return kTPSAbsent;
  // The first integer acts as a switch, and the DefAnnotBloc must exist as well; if either is
  // lacking there is no mode to answer.
  if (CC5SpecDataBlock::GetInt(is, 0) == 0 || CC5SpecObject::FindDataBlock(m_feature, "DefAnnotBloc") == nullptr) {
    return kTPSAnswered;
  }
  *out = new (std::nothrow) CC5TPSAnnotApplicationModeInside(m_feature, this, m_annotation, m_document,
                                                             m_productContainer, m_node);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// The structure may be reused from call to call, since its old font name and colour are freed
// first. For that reason both pointers must be null or come from malloc on entry; an uninitialised
// structure would make free run on garbage.
int CC5TPSAppInside::GetTextStyle(CC5TPSTextStyle* out, int noScoring) {
  std::free(out->FontName);
  out->FontName = nullptr;
  std::free(out->Color);
  out->Color = nullptr;
  out->Underline = 0;
  out->Strikethrough = 0;
  out->Overline = 0;
  out->Slant = 0.0;
  out->ParameterFlag = 0;
  CC5SpecObject* style = CC5SpecObject::GetAttributeObject(m_drawing, "TextStyle", 0);
  if (m_drawing == nullptr || style == nullptr) return kTPSMissingObject;
  // The ratio is 100 from level 13 on: 13 - 2 is 11 and passes, 12 - 2 is 10 and does not.
  out->WidthRatio = m_annotation != nullptr && CC5TPSGetReleaseCode(m_document, IsPart()) - 2 > 10 ? 100.0 : 0.0;
  out->Spacing = 0.0;
  CC5SpecObject::GetAttributeReal(style, "CharHeight", &out->CharHeight);
  CC5SpecObject::GetAttributeInt(style, "Bold", &out->Bold);
  CC5SpecObject::GetAttributeInt(style, "Italic", &out->Italic);
  out->Justification = 0;
  if (const CC5SpecValString* font = tps::Strings(style, "PoliceName")) {
    out->FontName = CC5SpecValString::GetCopyAt(font, 0);
  }
  std::int32_t c = 0;
  if (tps::FirstInt(style, "Color", &c)) {
    out->Color = static_cast<std::int32_t*>(std::calloc(3, sizeof(std::int32_t)));
    // calloc has already set the three components to 0. The value 255 has nothing in its upper
    // three bytes, so skipping it gives the same result.
    if (out->Color != nullptr && c != 255) {
      // Going through unsigned keeps the sign bit out of the shifts. 0xFF8000FF is negative as a
      // signed integer, yet gives 255, 128 and 0; the lowest byte is not used.
      const auto u = static_cast<std::uint32_t>(c);
      out->Color[0] = static_cast<std::int32_t>((u >> 24) & 0xFF);
      out->Color[1] = static_cast<std::int32_t>((u >> 16) & 0xFF);
      out->Color[2] = static_cast<std::int32_t>((u >> 8) & 0xFF);
    }
  }
  if (noScoring != 0) {
    out->Underline = 0;
    return kTPSAnswered;
  }
  std::int32_t scoring = 0;
  // One integer holds the scoring, so at most one of the three flags is set; other values leave
  // them all at 0.
  if (tps::FirstInt(m_drawing, "GlobalTextScoring", &scoring)) {
    if (scoring == 1) out->Underline = 1;
    if (scoring == 2) out->Strikethrough = 1;
    if (scoring == 3) out->Overline = 1;
  }
  return kTPSAnswered;
}

// Turns a stored name of the form prefix, key, rest into display text, and falls back to the
// stored text whenever the form or the key does not match. On success the caller owns the string
// and releases it with free.
int CC5TPSAppInside::GetConstructionName(char** out) {
  CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m_feature, "Name");
  CC5SpecVal* value = CC5SpecAttribute::GetValue(a);
  if (value == nullptr) return kTPSAbsent;
  if (value->GetKind() != kCC5SpecValString) return value->GetKind();
  if (value->GetCount() == 0) return kTPSAbsent;
  char* s = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(value), 0);
  if (s == nullptr) return kTPSAbsent;
  const char* first = std::strchr(s, '.');
  const char* second = first != nullptr ? std::strchr(first + 1, '.') : nullptr;
  // Only a name with exactly 32 characters before the first dot and a second dot further on is
  // rewritten. After such a prefix ".ConeAxis.5" has the key "ConeAxis" and becomes "Cone Axis.5".
  if (first != nullptr && first - s == 32 && second != nullptr) {
    const char* name = nullptr;
    CC5LookupConstructionName(first + 1, static_cast<int>(second - first - 1), &name);
    // The lookup reports 1 for unknown keys too, so the pointer is what tells whether a name was
    // found.
    if (name != nullptr) {
      const std::size_t n = std::strlen(name);
      const std::size_t rest = std::strlen(second);
      char* display = static_cast<char*>(std::malloc(n + rest + 1));
      if (display != nullptr) {
        std::memcpy(display, name, n);
        // The copy begins at the second dot, which keeps the trailing part, and the extra byte
        // brings the terminator along.
        std::memcpy(display + n, second, rest + 1);
        std::free(s);
        *out = display;
        return kTPSAnswered;
      }
    }
  }
  *out = s;
  return kTPSAnswered;
}

// A container without features or without a standard gives kTPSMissingObject, while a null
// container or a lacking attribute gives kTPSAbsent. Success can still leave *out null when the
// attribute yields no strings.
int CC5TPSAppInside::GetDrwStandardParentName(char** out) {
  *out = nullptr;
  if (m_drawingContainer == nullptr) return kTPSAbsent;
  if (CC5SpecBlock::GetFeatureCount(m_drawingContainer) == 0) return kTPSMissingObject;
  CC5SpecObject* standard = CC5TPSFindDrwStandard(m_drawingContainer);
  if (standard == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(standard, "ParentName") == nullptr) return kTPSAbsent;
  if (const CC5SpecValString* v = tps::Strings(standard, "ParentName")) *out = CC5SpecValString::GetCopyAt(v, 0);
  return kTPSAnswered;
}

// Only a null container is reported as absent. With no standard in the container the call succeeds
// with version 0.
int CC5TPSAppInside::GetDrwStandardVersion(std::int32_t* out) {
  *out = 0;
  if (m_drawingContainer == nullptr) return kTPSAbsent;
  CC5SpecObject* standard = CC5TPSFindDrwStandard(m_drawingContainer);
  if (standard != nullptr) tps::FirstInt(standard, "Version", out);
  return kTPSAnswered;
}

// Reads the block of the set feature, not the DrwStandard object that GetDrwStandardVersion uses,
// so the two versions are independent.
int CC5TPSAppInside::GetStandardVersion(std::int32_t* out) {
  *out = 0;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_setFeature, "StandardVersion");
  // Integer 0 only when the block holds one.
  if (CC5SpecDataBlock::GetIntCount(b) >= 1) *out = CC5SpecDataBlock::GetInt(b, 0);
  return kTPSAnswered;
}

CC5DataBlock* CC5TPSAppInside::GetDataBlock() const { return CC5TPSGetDataBlock(m_document, IsPart()); }

CC5PartStandards* CC5TPSAppInside::GetStandardsBlock() const {
  // A product document reader keeps no standards reader yet.
  CC5PartInside* part = IsPart() ? CC5TPSAsPart(m_document) : nullptr;
  return part != nullptr ? part->GetBrepHolder()->standards : nullptr;
}

// Fills m_ttrs once and answers -1 when the feature has no TTRSBloc. Indexes go by the kept list,
// not by the references in the block, because those that do not lead to a CATMmrTTRS are left out.
int CC5TPSAppInside::CollectUserSurfaces(int countFlag) {
  if (m_annotation == nullptr) return 0;
  int n = static_cast<int>(m_ttrs.size());
  if (m_ttrs.empty()) {
    CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_feature, "TTRSBloc");
    if (bloc == nullptr) return -1;
    const bool datum = FeatureType() == kTPSDatum;
    n = CC5SpecDataBlock::GetReferenceCount(bloc);
    for (int i = 0; i < n; ++i) {
      CC5SpecObject* d = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(bloc, i));
      if (d == nullptr) continue;
      // A datum's reference stands for another set, so the first one it represents takes its
      // place. Without such a reference the object itself is kept.
      if (datum) {
        CC5SpecDataBlock* represented = CC5SpecObject::FindDataBlock(d, "RepresentedTTRS");
        if (CC5SpecDataBlock::GetReferenceCount(represented) >= 1) {
          d = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(represented, 0));
        }
      }
      if (tps::SameText(CC5SpecObject::GetEarlyType(d), "CATMmrTTRS")) m_ttrs.push_back(CC5SpecObject::GetTag(d));
    }
  }
  if (countFlag != 0) return n;
  // Without the flag the answer is only whether there is something: 3 becomes 1, while 0 stays 0.
  return n < 1 ? n : 1;
}

// Fills the list on first use. The flag changes only the collector's return value, which is
// ignored here, so it has no influence on the surface chosen.
int CC5TPSAppInside::GetUserSurface(int index, CC5UserSurface** out, int countFlag) {
  *out = nullptr;
  if (index < 0) return kTPSAbsent;
  if (m_ttrs.empty()) {
    CollectUserSurfaces(countFlag);
    if (m_ttrs.empty()) return kTPSAbsent;
  }
  if (index >= static_cast<int>(m_ttrs.size())) return kTPSAbsent;
  CC5SpecObject* ttrs = CC5SpecBlock::GetDataObjectById(m_annotation, m_ttrs[static_cast<std::size_t>(index)]);
  if (ttrs == nullptr) return kTPSAbsent;
  *out = new (std::nothrow) CC5UserSurfaceInside(m_document, ttrs, m_annotation, m_productContainer, m_node);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Walks the tree depth first and stores the tag of each object that has no Components block.
// Nothing filters duplicates, so a leaf reached by two paths is listed twice. m_leafCount grows in
// step with the entries added.
void CC5TPSAppInside::CollectLeafComponents(CC5SpecObject* object, int depth) {
  CC5SpecDataBlock* c = CC5SpecObject::FindDataBlock(object, "Components");
  if (c == nullptr) {
    m_components.push_back(CC5SpecObject::GetTag(object));
    ++m_leafCount;
    return;
  }
  // A cycle or an absurd nesting of components ends the walk there.
  if (depth >= kComponentDepth) return;
  const int n = CC5SpecDataBlock::GetReferenceCount(c);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(c, i));
    if (d != nullptr) CollectLeafComponents(d, depth + 1);
  }
}

// Works from the first reference of the TTRSBloc only and keeps the resulting tags for later
// calls. A document status of 1 answers -1 even when the list is already filled.
int CC5TPSAppInside::CollectComponents() {
  if (CC5DocProp::GetStatus(m_docProp) == 1) return -1;
  if (!m_components.empty()) return static_cast<int>(m_components.size());
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_feature, "TTRSBloc");
  if (bloc == nullptr) return -1;
  std::int32_t tag = CC5SpecDataBlock::GetReferenceCount(bloc) > 0 ? CC5SpecDataBlock::GetReferenceTag(bloc, 0) : 0;
  CC5SpecObject* ttrs = CC5SpecBlock::GetObjectById(m_annotation, tag);
  if (FeatureType() == kTPSDatum) {
    // As in CollectUserSurfaces, a datum is replaced by the set it represents; an empty
    // RepresentedTTRS block leaves the tag as it was.
    if (CC5SpecDataBlock* represented = CC5SpecObject::FindDataBlock(ttrs, "RepresentedTTRS")) {
      if (CC5SpecDataBlock::GetReferenceCount(represented) > 0) tag = CC5SpecDataBlock::GetReferenceTag(represented, 0);
      ttrs = CC5SpecBlock::GetObjectById(m_annotation, tag);
    }
  }
  CC5SpecDataBlock* c = CC5SpecObject::FindDataBlock(ttrs, "Components");
  if (ttrs == nullptr || c == nullptr) return -1;
  CC5SpecObject* f = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(c, 0));
  if (f == nullptr) return 0;
  // The first component alone decides between the two layouts. If it has components of its own,
  // the whole tree is walked from the set down; otherwise the direct references are the list.
  if (CC5SpecObject::FindDataBlock(f, "Components") != nullptr) {
    CollectLeafComponents(ttrs, 0);
    return m_leafCount;
  }
  const int n = CC5SpecDataBlock::GetReferenceCount(c);
  // These tags are stored without being resolved, so GetComponentCellTag has to expect one that
  // leads to no object.
  for (int i = 0; i < n; ++i) m_components.push_back(CC5SpecDataBlock::GetReferenceTag(c, i));
  return n;
}

// Goes from the index to a component, from there to a geometry tag, and in a part on to the first
// cell of the matching scope. *out is nonzero only on success; construction geometry is reported
// by the result code alone.
int CC5TPSAppInside::GetComponentCellTag(int index, std::int32_t* out) {
  *out = 0;
  if (index < 0 || CC5DocProp::GetStatus(m_docProp) == 1) return kTPSAbsent;
  // Testing for less than 1 covers both the -1 of a failed collection and the 0 of an empty one.
  if (m_components.empty() && CollectComponents() < 1) return kTPSAbsent;
  if (index >= static_cast<int>(m_components.size())) return kTPSAbsent;
  CC5SpecObject* component =
      CC5SpecBlock::GetDataObjectById(m_annotation, m_components[static_cast<std::size_t>(index)]);
  if (component == nullptr) return kTPSAbsent;
  std::int32_t g = 0;
  CC5SpecDataBlock* aggregated = CC5SpecObject::FindDataBlock(component, "AgregatedGeom");
  // Aggregated geometry is taken only when it is a single nonzero reference. With none or several,
  // the first referenced geometry is used, and g stays 0 if there is none either.
  if (CC5SpecDataBlock::GetReferenceCount(aggregated) == 1 && CC5SpecDataBlock::GetReferenceTag(aggregated, 0) != 0) {
    g = CC5SpecDataBlock::GetReferenceTag(aggregated, 0);
  } else {
    CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(component, "ReferencedGeom");
    if (CC5SpecDataBlock::GetReferenceCount(referenced) > 0) g = CC5SpecDataBlock::GetReferenceTag(referenced, 0);
  }
  if (IsPart()) {
    // IsPart has just proved that the cast succeeds, so its result can be used without a null
    // test.
    CC5MfBrpBlock* brep = CC5TPSAsPart(m_document)->GetBrepBlock();
    CC5MfBrpScope* scope = brep != nullptr ? CC5MfBrpBlock::GetScopeByFeatureTag(brep, g, 0, false) : nullptr;
    if (scope != nullptr) {
      *out = CC5MfBrpScope::GetFirstCellTag(scope);
      return kTPSAnswered;
    }
  }
  // Reached for products, and for parts in which no scope matches the tag.
  CC5SpecObject* geometry = CC5SpecBlock::GetFeatureById(m_annotation, g);
  return geometry != nullptr && CC5SpecObject::GetTypeFamily(geometry) == kConstructionFamily
             ? kTPSConstructionGeometry
             : kTPSAbsent;
}
