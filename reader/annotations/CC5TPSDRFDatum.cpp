/*
 * Unfolds a feature's datum blocks into groups, single datums and their modifiers.
 * CC5BuildDRFDatums walks one signed code per element, where negative opens and positive closes
 * groups, and gives an outermost group the codes of its members with its own bracket removed. A
 * group's GetDatums runs the same builder on those codes, so nesting opens one level per call.
 * Modifiers are read from blocks by segment index and keep how many elements and groups lie ahead,
 * because surface references are found by counting earlier surface codes. Family 1 uses brackets
 * and segments; other families use one flat code per element.
 */
#include "reader/annotations/CC5TPSDRFDatumInside.h"

#include <new>

#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/product/CC5ObjectCollection.h"

namespace {

constexpr std::int32_t kMax16 = 32767;
constexpr std::int32_t kMin16 = -32768;

bool Fits16(std::int32_t v) { return v >= kMin16 && v <= kMax16; }

// These raw codes become 20, 21 and 22 in family 1, the codes for which GetSurface looks up a
// reference.
bool IsSurfaceCode(std::int32_t raw) { return raw == 10 || raw == 11 || raw == 12; }

// Hands the objects over to a new collection (null when there are none);
// without memory the objects go.
CC5ObjectCollection* Collect(std::vector<CC5Object*>& objects) {
  if (objects.empty()) return nullptr;
  auto** array = new (std::nothrow) CC5Object*[objects.size()];
  CC5ObjectCollection* collection = nullptr;
  if (array != nullptr) {
    for (std::size_t i = 0; i < objects.size(); ++i) array[i] = objects[i];
    collection = new (std::nothrow) CC5ObjectCollectionInside(static_cast<int>(objects.size()), array);
  }
  // Covers both failed allocations: array may be null here, which delete[] accepts. On success the
  // array stays with the collection.
  if (collection == nullptr) {
    for (CC5Object* o : objects) delete o;
    delete[] array;
  }
  objects.clear();
  return collection;
}

// The surface codes of the segments before `limit` of the block, in one pass:
// what CC5ReadDRFModifierCodes gives for each index below the limit. 0 for a
// malformed segment met on the way.
int CountSurfaceCodes(CC5SpecObject* feature, const char* name, int family, int limit, std::int32_t* count) {
  CC5SpecDataBlock* block = CC5SpecObject::FindDataBlock(feature, name);
  // A missing block or a limit of 0 adds nothing. count is added to, not reset, because
  // CountSurfaceModifiers sums two blocks in it.
  if (block == nullptr || limit <= 0) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(block);
  if (family != 1) {
    for (int i = 0; i < limit && i < n; ++i) {
      const std::int32_t v = CC5SpecDataBlock::GetInt(block, i);
      if (!Fits16(v)) return kTPSAbsent;
      if (IsSurfaceCode(v)) ++*count;
    }
    return kTPSAnswered;
  }
  // In family 1 a zero or a negative value ends a segment, and k counts the segments passed.
  int k = 0;
  bool seen = false;
  for (int i = 0; i < n && k < limit; ++i) {
    const std::int32_t v = CC5SpecDataBlock::GetInt(block, i);
    if (!Fits16(v)) return kTPSAbsent;
    if (v == 0) {
      ++k;
    } else if (v > 0) {
      if (IsSurfaceCode(v)) ++*count;
      seen = true;
    } else {
      // A negative end needs a positive value since the previous negative one; a zero in between
      // does not clear seen.
      if (!seen) return kTPSAbsent;
      seen = false;
      ++k;
    }
  }
  return kTPSAnswered;
}

}  // namespace

// Translates a raw code by family: raw 6 gives 17 in family 1 and 27 elsewhere, raw 2 gives 0 and
// 24. A raw code not in the table, such as 8, gives 0, the same as one without a translation for
// that family.
std::int32_t CC5DRFModifierCode(std::int32_t raw, std::int32_t family) {
  struct Row {
    std::int32_t raw, iso, other;
  };
  static constexpr Row kCodes[] = {{1, 15, 15}, {2, 0, 24},  {3, 16, 16},  {4, 0, 25},   {5, 0, 26},  {6, 17, 27},
                                   {7, 18, 0},  {9, 19, 0},  {10, 20, 0},  {11, 21, 0},  {12, 22, 0}, {13, 23, 0}};
  for (const Row& r : kCodes) {
    if (r.raw == raw) return family == 1 ? r.iso : r.other;
  }
  return 0;
}

// Appends the raw codes of segment index to list. For 10, 0, 11, 12, -1 in family 1, index 0
// yields 10 and index 1 yields 11 and 12. A missing block, or an index past the end of a
// well-formed one, answers with nothing appended.
int CC5ReadDRFModifierCodes(int index, const char* name, CC5SpecObject* feature, int family,
                            std::vector<std::int32_t>* list) {
  if (feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* block = CC5SpecObject::FindDataBlock(feature, name);
  if (block == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(block);
  if (family != 1) {
    if (index < 0 || index >= n) return kTPSAnswered;
    const std::int32_t v = CC5SpecDataBlock::GetInt(block, index);
    if (!Fits16(v)) return kTPSAbsent;
    if (v != 0) list->push_back(v);
    return kTPSAnswered;
  }
  int k = 0;
  bool seen = false;
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = CC5SpecDataBlock::GetInt(block, i);
    if (!Fits16(v)) return kTPSAbsent;
    if (v == 0) {
      // Returning at the end of the wanted segment means later values are not checked, while a
      // malformed segment ahead of it still fails the call.
      if (k == index) return kTPSAnswered;
      ++k;
    } else if (v > 0) {
      if (k == index) list->push_back(v);
      seen = true;
    } else {
      if (!seen) return kTPSAbsent;
      seen = false;
      if (k == index) return kTPSAnswered;
      ++k;
    }
  }
  return kTPSAnswered;
}

// With first and base 0, ((A B) C) has the codes -2, 1, 1. The outer group closes last, so it gets
// index 1 and the member codes -1, 1, 0. Built again from those, the inner group covers elements 0
// and 1 with index 0 and codes 0, 0, and C becomes single element 2 with collections 1.
int CC5BuildDRFDatums(CC5SpecObject* feature, const DRFDatumRange& range, CC5SpecBlock* annotationContainer,
                      CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                      CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature,
                      CC5ObjectCollection** out) {
  *out = nullptr;
  if (feature == nullptr) return kTPSAbsent;
  std::vector<CC5Object*> made;
  auto single = [&](std::int32_t element, std::int32_t collections) {
    made.push_back(new (std::nothrow) CC5TPSDRFSingleDatumInside(
        feature, static_cast<std::int16_t>(element), static_cast<std::int16_t>(collections), range.family,
        annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature));
  };
  // The objects in made belong to this call until Collect takes them, so a refusal from here on
  // must release them.
  auto fail = [&]() {
    for (CC5Object* o : made) delete o;
    return kTPSAbsent;
  };
  if (range.codes.empty() || range.family != 1) {
    for (std::int32_t e = range.first; e <= range.last; ++e) single(e, 0);
    *out = Collect(made);
    return kTPSAnswered;
  }
  // Counts and indexes in 32 bits; any that leaves the 16-bit range is refused.
  std::int32_t open = 0, close = 0, groups = 0;
  bool inGroup = false;
  std::int32_t start = -1;
  std::vector<std::int16_t> codes;
  const std::int32_t count = static_cast<std::int32_t>(range.codes.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t v = range.codes[static_cast<std::size_t>(i)];
    if (v < 0) {
      // Tested before open is raised: equal counts mean this is an outermost opening. Its own
      // bracket is taken off, so -2 is stored as -1; deeper openings are kept whole.
      if (open == close) {
        start = i;
        inGroup = true;
        codes.push_back(static_cast<std::int16_t>(v + 1));
      } else if (inGroup) {
        codes.push_back(static_cast<std::int16_t>(v));
      }
      open -= v;
      if (open > kMax16) return fail();
    } else if (v > 0) {
      close += v;
      if (close > kMax16) return fail();
      // Tested after close is raised, so equality marks the closing of the outermost group; one
      // closing is removed from its code, as one opening was.
      if (open == close) {
        // A closing that ends no open group is no group.
        if (!inGroup) return fail();
        codes.push_back(static_cast<std::int16_t>(v - 1));
        DRFDatumRange group;
        // The index follows the order of closings, so an outer group comes after those nested in
        // it; GetModifiers uses it to pick the segment in DRFModifierBloc.
        const std::int32_t index = close - 1 + range.base;
        const std::int32_t base = groups + range.base;
        const std::int32_t first = range.first + start;
        const std::int32_t last = range.first + i;
        if (!Fits16(index) || !Fits16(base) || !Fits16(first) || !Fits16(last)) return fail();
        group.index = static_cast<std::int16_t>(index);
        group.base = static_cast<std::int16_t>(base);
        group.first = static_cast<std::int16_t>(first);
        group.last = static_cast<std::int16_t>(last);
        group.codes = codes;
        group.family = range.family;
        made.push_back(new (std::nothrow) CC5TPSDRFDatumGroupInside(feature, group, annotationContainer,
                                                                    drawingContainer, docProp, document,
                                                                    productContainer, productNode, setFeature));
        ++groups;
        inGroup = false;
        codes.clear();
      } else if (inGroup) {
        codes.push_back(static_cast<std::int16_t>(v));
      }
    } else if (inGroup) {
      // A plain member keeps its 0, so that codes holds one entry for each element from start on.
      codes.push_back(0);
    } else {
      const std::int32_t element = range.first + i;
      const std::int32_t collections = range.base + close;
      if (!Fits16(element) || !Fits16(collections)) return fail();
      single(element, collections);
    }
  }
  // Codes that end inside a group are refused: -1, 0 leaves open at 1 and close at 0.
  if (open != close) return fail();
  *out = Collect(made);
  return kTPSAnswered;
}

// ---- groups ----

CC5TPSDRFDatumGroupInside::CC5TPSDRFDatumGroupInside(CC5SpecObject* feature, const DRFDatumRange& range,
                                                     CC5SpecBlock* annotationContainer,
                                                     CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                     CC5Object* document, CC5SpecBlock* productContainer,
                                                     CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature},
      m_range(range) {}

int CC5TPSDRFDatumGroupInside::GetKind(std::int32_t* out) {
  *out = 1;
  return kTPSAnswered;
}

namespace {

int MakeModifiers(CC5SpecObject* feature, int index, const char* block, std::int16_t family, std::int32_t position,
                  std::int32_t collections, const CC5TPSContext& c, CC5ObjectCollection** out) {
  *out = nullptr;
  if (feature == nullptr) return kTPSAbsent;
  std::vector<std::int32_t> raw;
  if (CC5ReadDRFModifierCodes(index, block, feature, family, &raw) != kTPSAnswered) return kTPSAbsent;
  // No modifiers is an answer with a null collection, reached before the 16-bit test: a group with
  // last 32767 has position 32768 and fails only when it has modifiers.
  if (raw.empty()) return kTPSAnswered;
  if (!Fits16(position) || !Fits16(collections)) return kTPSAbsent;
  std::vector<CC5Object*> made;
  made.reserve(raw.size());
  for (std::int32_t r : raw) {
    made.push_back(new (std::nothrow) CC5TPSDatumModifierInside(
        feature, static_cast<std::int16_t>(r), family, static_cast<std::int16_t>(position),
        static_cast<std::int16_t>(collections), c.annotationContainer, c.document, c.productContainer,
        c.productNode));
  }
  *out = Collect(made);
  return kTPSAnswered;
}

}  // namespace

// Position is last + 1 so that the codes of all members count as lying ahead of the group's own
// modifiers.
int CC5TPSDRFDatumGroupInside::GetModifiers(CC5ObjectCollection** out) {
  return MakeModifiers(m_feature, m_range.index, "DRFModifierBloc", m_range.family,
                       static_cast<std::int32_t>(m_range.last) + 1, m_range.index, m_context, out);
}

int CC5TPSDRFDatumGroupInside::GetDatums(CC5ObjectCollection** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  const CC5TPSContext& c = m_context;
  return CC5BuildDRFDatums(m_feature, m_range, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                           c.productContainer, c.productNode, c.setFeature, out);
}

// ---- single datums ----

CC5TPSDRFSingleDatumInside::CC5TPSDRFSingleDatumInside(CC5SpecObject* feature, std::int16_t element,
                                                       std::int16_t collections, std::int16_t family,
                                                       CC5SpecBlock* annotationContainer,
                                                       CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                       CC5Object* document, CC5SpecBlock* productContainer,
                                                       CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature},
      m_element(element),
      m_collections(collections),
      m_family(family) {}

int CC5TPSDRFSingleDatumInside::GetKind(std::int32_t* out) {
  *out = 2;
  return kTPSAnswered;
}

// The element serves both as segment index in DRFBloc and as position, so the count of earlier
// codes stops just before this datum.
int CC5TPSDRFSingleDatumInside::GetModifiers(CC5ObjectCollection** out) {
  return MakeModifiers(m_feature, m_element, "DRFBloc", m_family, m_element, m_collections, m_context, out);
}

int CC5TPSDRFSingleDatumInside::GetDatum(CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* frame = CC5SpecObject::FindDataBlock(m_feature, "FrameBloc");
  if (frame == nullptr || m_element < 0 || m_element >= CC5SpecDataBlock::GetReferenceCount(frame)) return kTPSAbsent;
  CC5SpecObject* datum =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(frame, m_element));
  if (datum == nullptr) return kTPSAbsent;
  *out = CC5TPSCreateAnnotation(datum, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// ---- modifiers ----

CC5TPSDatumModifierInside::CC5TPSDatumModifierInside(CC5SpecObject* feature, std::int16_t raw, std::int16_t family,
                                                     std::int16_t position, std::int16_t collections,
                                                     CC5SpecBlock* annotationContainer, CC5Object* document,
                                                     CC5SpecBlock* productContainer, CC5ProdAsm* productNode)
    : m_feature(feature),
      m_annotation(annotationContainer),
      m_productContainer(productContainer),
      m_document(document),
      m_node(productNode),
      m_raw(raw),
      m_family(family),
      m_position(position),
      m_collections(collections) {
  m_code = CC5DRFModifierCode(m_raw, m_family);
}

int CC5TPSDatumModifierInside::GetCode(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  *out = m_code != 0 ? m_code : CC5DRFModifierCode(m_raw, m_family);
  return kTPSAnswered;
}

int CC5TPSDatumModifierInside::CountSurfaceModifiers(std::int32_t* count) const {
  *count = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  if (CountSurfaceCodes(m_feature, "DRFBloc", m_family, m_position, count) != kTPSAnswered) return kTPSAbsent;
  if (CountSurfaceCodes(m_feature, "DRFModifierBloc", m_family, m_collections, count) != kTPSAnswered) {
    return kTPSAbsent;
  }
  return kTPSAnswered;
}

// For DRFBloc values 10, 0, 11, 0 in family 1, the modifier of element 1 has raw 11 and code 21.
// One surface code lies ahead, in element 0, and with collections 0 the group block adds none, so
// reference 1 of DRFModifierBloc is used.
int CC5TPSDatumModifierInside::GetSurface(CC5UserSurface** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (m_code != 20 && m_code != 21 && m_code != 22) return kTPSNotApplicable;
  std::int32_t index = 0;
  if (CountSurfaceModifiers(&index) != kTPSAnswered) return kTPSAbsent;
  CC5SpecDataBlock* modifiers = CC5SpecObject::FindDataBlock(m_feature, "DRFModifierBloc");
  if (CC5SpecDataBlock::GetReferenceCount(modifiers) <= index) return kTPSAbsent;
  CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(modifiers, index));
  // No surface over a missing object.
  if (o == nullptr) return kTPSAbsent;
  // The modifier keeps no drawing container, document properties or set feature, so the surface
  // gets null for these.
  const CC5TPSContext context{m_annotation, nullptr, nullptr, m_document, m_productContainer, m_node, nullptr};
  *out = CC5TPSMakeUserSurface(o, context);
  return kTPSAnswered;
}

// present is 1 only with a value. Raw 2 and 4 in family 2 become 24 and 25, the codes that carry a
// number; it is the real of DRFBloc at the index of the datum.
int CC5TPSDatumModifierInside::GetValue(std::int32_t* present, double** value) {
  *present = -1;
  *value = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (m_family != 2 || (m_code != 24 && m_code != 25)) return kTPSNotApplicable;
  CC5SpecDataBlock* drf = CC5SpecObject::FindDataBlock(m_feature, "DRFBloc");
  // No block leaves present at -1 and still counts as answered, whereas a position beyond the
  // reals is absent.
  if (drf == nullptr) return kTPSAnswered;
  if (m_position < 0 || m_position >= CC5SpecDataBlock::GetRealCount(drf)) return kTPSAbsent;
  *value = new (std::nothrow) double(CC5SpecDataBlock::GetReal(drf, m_position));
  if (*value != nullptr) *present = 1;
  return kTPSAnswered;
}
