/*
 * Indexes the annotations of one set by type and hands them out by position. The constructor fills
 * m_types, a map from type code to a list of object tags, either by scanning a part's feature
 * container or by following the set feature of another document. Dimensions shown by a datum or
 * geometric tolerance are then taken out of the dimension list. GetAnnotation turns a stored tag
 * back into an object on request, using the context gathered at construction. The drawing standard
 * and the view map are looked up on first use and then kept.
 */
#include "reader/annotations/CC5TPSSetInside.h"

#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/ToleranceInfoInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/spec/CC5SpecProperty.h"

namespace {

constexpr const char* kSetClassId = "f4a2d38f3ddc11d3a929006094b99c4b";
constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;

// A shown dimension of a datum or tolerance, as the views read it.
std::int32_t ShownDimension(const CC5SpecObject* o) {
  // "DimVisuBloc" is tried only when "DimsVisuBloc" is not there.
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(o, "DimsVisuBloc");
  if (b == nullptr) b = CC5SpecObject::FindDataBlock(o, "DimVisuBloc");
  // Only a single reference counts. With none or several the answer is 0, which
  // RemoveShownDimensions takes as nothing to remove.
  if (CC5SpecDataBlock::GetReferenceCount(b) != 1) return 0;
  const std::int32_t r = CC5SpecDataBlock::GetReferenceTag(b, 0);
  return r >= 1 ? r : 0;
}

}  // namespace

CC5TPSSetInside::CC5TPSSetInside(CC5Object* document, CC5SpecBlock** containerTable, CC5SpecBlock* drawingContainer,
                                 CC5SpecBlock* fallbackAnnotationContainer, CC5DocProp* docProp,
                                 std::int32_t extensionLinkIndex, CC5SpecBlock* productContainer,
                                 CC5ProdAsm* productNode)
    : m_table(containerTable),
      m_document(document),
      m_drawing(drawingContainer),
      m_productContainer(productContainer),
      m_node(productNode) {
  // Part or product by the document's class. A part's annotations are the
  // data objects of its feature container, read only when that container
  // carries the loaded flag; a part without it has none.
  CC5PartInside* part = CC5TPSAsPart(document);
  // Slot 1 of the table is the feature container, so a table that is passed must have at least two
  // entries.
  CC5SpecBlock* features = m_table != nullptr ? m_table[1] : nullptr;
  if (part != nullptr) {
    if (features == nullptr || CC5SpecBlock::IsLoaded(features) == 0) return;
    m_annotation = features;
    FillFromDataObjects();
  } else {
    m_annotation = fallbackAnnotationContainer;
    // When the set feature cannot be reached, construction stops before the data block and
    // document properties are fetched, and the set has no annotations.
    if (FillFromSetFeature(extensionLinkIndex) == -1) return;
  }
  const bool loaded = part != nullptr;
  m_dataBlock = m_annotation != nullptr ? CC5TPSGetDataBlock(document, loaded) : nullptr;
  m_docProp = docProp;
  // Properties passed in take precedence; the part's own are a fallback, and a document that is
  // not a part has no such fallback.
  if (m_docProp == nullptr && loaded) m_docProp = part->GetDocProp();
}

void CC5TPSSetInside::FillFromDataObjects() {
  const int n = CC5SpecBlock::GetDataObjectCount(m_annotation);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObject(m_annotation, i);
    if (CC5SpecObject::IsDataObject(d) != 1) continue;
    const int t = CC5GetTPSTypeCode(d);
    // Views, captures and reference frames are listed unconditionally. Any other type, the set
    // itself included, needs at least one link tag in its "AnnotBloc" to be listed.
    if (t == kTPSView || t == kTPSCapture || t == kTPSReferenceFrame ||
        CC5SpecDataBlock::GetLinkTagCount(CC5SpecObject::FindDataBlock(d, "AnnotBloc")) >= 1) {
      Add(t, CC5SpecObject::GetTag(d));
    }
    // Remembered whether or not it was listed above. If the container holds several sets, the last
    // one is kept.
    if (t == kTPSSet) m_setFeature = d;
  }
  // Has to wait until the scan is over, because a dimension may come later in the container than
  // the datum or tolerance that refers to it.
  RemoveShownDimensions(kTPSDatum);
  RemoveShownDimensions(kTPSGeometricTolerance);
}

// Walks from the extension link to the extension object, its "ListOfExtensions", the first
// "TPSSets" link and so to the set. Returns -1 if a step fails or the target is not a set, and 0
// once m_setFeature is stored.
int CC5TPSSetInside::FillFromSetFeature(std::int32_t linkIndex) {
  const std::int32_t extensionTag = CC5SpecBlock::GetExtensionTag(m_annotation, linkIndex);
  CC5SpecObject* extension = extensionTag != -1 ? CC5SpecBlock::GetObjectById(m_annotation, extensionTag) : nullptr;
  if (extension == nullptr) return -1;
  CC5SpecObject* list = CC5SpecObject::GetAttributeObject(extension, "ListOfExtensions", 0);
  CC5SpecAttribute* sets = CC5SpecObject::FindAttribute(list, "TPSSets");
  if (CC5SpecAttribute::GetLinkCount(sets) < 1) return -1;
  CC5SpecObject* set =
      CC5SpecBlock::GetDataObjectById(m_annotation, CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(sets, 0)));
  if (set == nullptr || CC5GetTPSTypeCode(set) != kTPSSet) return -1;
  const int blocks = CC5SpecObject::GetDataBlockCount(set);
  // A set without data blocks is valid and simply has no annotations, so this is success and not
  // -1.
  if (blocks == 0) {
    m_setFeature = set;
    return 0;
  }
  for (int b = 0; b < blocks; ++b) {
    CC5SpecDataBlock* block = CC5SpecObject::GetDataBlock(set, b);
    const char* name = CC5SpecDataBlock::GetName(block);
    // Index of the first reference to read, with -1 for a block that is skipped. "SetViewBloc"
    // starts at 1, so of three references the second and third are added; the other two blocks are
    // read from 0.
    int first = -1;
    if (tps::SameText(name, "SetViewBloc")) first = 1;
    if (tps::SameText(name, "SetBloc") || tps::SameText(name, "SetCaptureBloc")) first = 0;
    if (first < 0) continue;
    const int n = CC5SpecDataBlock::GetReferenceCount(block);
    for (int i = first; i < n; ++i) {
      CC5SpecObject* d = CC5SpecBlock::GetDataObjectById(m_annotation, CC5SpecDataBlock::GetReferenceTag(block, i));
      // A tag that no longer resolves is skipped. The type comes from the object itself and not
      // from the block that lists it.
      if (d != nullptr) Add(CC5GetTPSTypeCode(d), CC5SpecObject::GetTag(d));
    }
  }
  m_setFeature = set;
  RemoveShownDimensions(kTPSDatum);
  RemoveShownDimensions(kTPSGeometricTolerance);
  return 0;
}

// Drops from the dimension list what owners of the given type refer to. With dimensions 5, 7, 5, 9
// and one reference to 5, the list becomes 7, 5, 9; a second reference to 5 would leave 7, 9.
void CC5TPSSetInside::RemoveShownDimensions(int type) {
  if (m_annotation == nullptr || m_types.empty()) return;
  const auto owners = m_types.find(type);
  const auto dimensions = m_types.find(kTPSDimension);
  if (owners == m_types.end() || dimensions == m_types.end()) return;
  // Every reference removes the first dimension entry with its tag still
  // listed: counted first, then removed in one pass.
  std::unordered_map<std::int32_t, int> removals;
  for (const std::int32_t tag : owners->second) {
    if (tag <= 0) continue;
    const std::int32_t r = ShownDimension(CC5SpecBlock::GetDataObjectById(m_annotation, tag));
    if (r >= 1) ++removals[r];
  }
  if (removals.empty()) return;
  std::vector<std::int32_t>& list = dimensions->second;
  // Compacts in place: kept tags move forward over removed ones, so their order, and with it the
  // index callers use, is preserved.
  std::size_t kept = 0;
  for (const std::int32_t tag : list) {
    const auto it = removals.find(tag);
    if (it != removals.end() && it->second > 0) {
      --it->second;
      continue;
    }
    list[kept++] = tag;
  }
  list.resize(kept);
}

// Uses find so that asking for an unknown type gives 0 without adding an empty list to the map.
int CC5TPSSetInside::Count(int type) const {
  const auto it = m_types.find(type);
  return it != m_types.end() ? static_cast<int>(it->second.size()) : 0;
}

CC5TPSContext CC5TPSSetInside::GetContext() const {
  // The braces fill the context by position, so this order has to follow the member order of
  // CC5TPSContext.
  return {m_annotation, m_drawing, m_docProp, m_document, m_productContainer, m_node, m_setFeature};
}

int CC5TPSSetInside::GetType(std::int32_t* out) {
  if (m_setFeature == nullptr) return kTPSMissingObject;
  *out = m_typeWord;
  return kTPSAnswered;
}

int CC5TPSSetInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_setFeature);
  if (name == nullptr) return kTPSMissingObject;
  *out = CC5TPSDisplayName(name, kSetClassId, "Annotation Set");
  return kTPSAnswered;
}

int CC5TPSSetInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSSetInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSSetInside::GetId(std::int32_t* out) {
  *out = -1;
  if (m_setFeature == nullptr) return kTPSAbsent;
  *out = CC5SpecObject::GetTag(m_setFeature);
  return kTPSAnswered;
}

int CC5TPSSetInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSSetInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSSetInside::IsShown(std::int32_t* out) {
  if (m_setFeature == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_setFeature) != 0 ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSSetInside::GetAnnotationCount(int type, std::int32_t* out) {
  *out = Count(type);
  return kTPSAnswered;
}

// Distinguishes the position just past the end from other bad indexes. With three entries, 0 to 2
// are answered, 3 gives kTPSMissingObject, and 4 or a negative index gives kTPSOutOfRange.
int CC5TPSSetInside::GetAnnotationTag(int type, int index, std::int32_t* tag) const {
  *tag = 0;
  const int n = Count(type);
  if (index < 0 || index > n) return kTPSOutOfRange;
  if (index == n) return kTPSMissingObject;
  *tag = m_types.at(type)[static_cast<std::size_t>(index)];
  return kTPSAnswered;
}

// The annotation is created anew on each call and not kept by the set. kTPSMissingObject means the
// tag is 0 or no longer resolves, while kTPSNotMade means the object exists but no annotation came
// of it.
int CC5TPSSetInside::GetAnnotation(int type, int index, CC5TPSShape** out) {
  *out = nullptr;
  std::int32_t tag = 0;
  const int status = GetAnnotationTag(type, index, &tag);
  if (status != kTPSAnswered) return status;
  CC5SpecObject* d = tag != 0 ? CC5SpecBlock::GetDataObjectById(m_annotation, tag) : nullptr;
  if (d == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(d, GetContext());
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

// The separate flag lets a failed search be remembered as well; testing m_standard alone would
// repeat it on every call.
CC5SpecObject* CC5TPSSetInside::Standard() {
  if (!m_standardSearched) {
    m_standard = CC5TPSFindDrwStandard(m_drawing);
    m_standardSearched = true;
  }
  return m_standard;
}

int CC5TPSSetInside::GetStandardName(char** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSAbsent;
  CC5SpecObject* standard = Standard();
  // A missing standard is answered with a null name here, whereas GetParentStandardName reports
  // kTPSMissingObject for the same case.
  if (standard == nullptr) return kTPSAnswered;
  const CC5SpecValString* v = tps::Strings(standard, "StandardName");
  if (v == nullptr) return kTPSAbsent;
  *out = CC5SpecValString::GetCopyAt(v, 0);
  return kTPSAnswered;
}

int CC5TPSSetInside::GetParentStandardName(char** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSAbsent;
  CC5SpecObject* standard = Standard();
  if (standard == nullptr) return kTPSMissingObject;
  const CC5SpecValString* v = tps::Strings(standard, "ParentName");
  if (v == nullptr) return kTPSAbsent;
  *out = CC5SpecValString::GetCopyAt(v, 0);
  return kTPSAnswered;
}

int CC5TPSSetInside::GetStandardVersion(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSAbsent;
  if (CC5SpecObject* standard = Standard()) tps::FirstInt(standard, "Version", out);
  return kTPSAnswered;
}

int CC5TPSSetInside::GetEditorVisu(std::uint8_t* out) {
  *out = 1;
  if (m_setFeature == nullptr) return kTPSMissingObject;
  const CC5SpecProperty* p = CC5SpecObject::FindProperty(m_setFeature, "EditorVisu");
  // Only a stored value of 0 switches the result off; a set without the property keeps the default
  // of 1.
  if (p != nullptr && p->GetIntValue() == 0) *out = 0;
  return kTPSAnswered;
}

int CC5TPSSetInside::GetToleranceInfoCount(std::int32_t* out) {
  *out = 0;
  if (m_dataBlock == nullptr) return kTPSAbsent;
  *out = m_dataBlock->GetEntryCount();
  return kTPSAnswered;
}

int CC5TPSSetInside::GetToleranceInfo(int index, CC5TolDisplayInfo** out) {
  // A missing data block and a bad index give the same status, and neither writes *out.
  if (m_dataBlock == nullptr || index < 0 || index >= m_dataBlock->GetEntryCount()) return kTPSAbsent;
  const CC5DataBlockEntry* e = m_dataBlock->GetEntry(index);
  // Tells the new object whether the annotation container is loaded: 0 if it is, 1 if not.
  const int source = CC5SpecBlock::IsLoaded(m_annotation) != 0 ? 0 : 1;
  if (e->Kind == 1) {
    *out = new (std::nothrow) CC5SimpleTolInfoInside(index, m_document, source);
  } else if (e->Kind == 2) {
    *out = new (std::nothrow) CC5ComboTolInfoInside(index, m_document, source);
  }
  return kTPSAnswered;
}

// Both records are required even though all the numbers come from the first; the second supplies
// only the last four kinds.
int CC5TPSSetInside::GetDataBlockValues(CC5TPSDataBlockValue out[kTPSDataBlockValueCount]) {
  const CC5DimensionRecord* first = m_dataBlock != nullptr ? m_dataBlock->GetFirstRecord() : nullptr;
  const CC5DimensionRecord* second = m_dataBlock != nullptr ? m_dataBlock->GetSecondRecord() : nullptr;
  if (first == nullptr || second == nullptr) return kTPSAbsent;
  const std::uint8_t kinds[kTPSDataBlockValueCount] = {
      3,
      9,
      static_cast<std::uint8_t>(first->B1),
      static_cast<std::uint8_t>(first->B2),
      static_cast<std::uint8_t>(first->B3),
      static_cast<std::uint8_t>(first->B4),
      static_cast<std::uint8_t>(second->B1),
      static_cast<std::uint8_t>(second->B2),
      static_cast<std::uint8_t>(second->B3),
      static_cast<std::uint8_t>(second->B4)};
  for (int k = 0; k < kTPSDataBlockValueCount; ++k) {
    // Entries 0 and 1 both carry values 0 and 1; entry k from 2 on values 2k-2, 2k-1.
    const int v = k < 2 ? 0 : 2 * k - 2;
    // Entry 2 takes values 2 and 3, and entry 9 takes values 16 and 17.
    out[k].first = first->F[v];
    out[k].second = first->F[v + 1];
    out[k].kind = kinds[k];
  }
  return kTPSAnswered;
}

// Goes from the feature to its drawing annotation, then up two owners to the drawing view, and
// looks that view's tag up in the map. Returns the tag of the annotation view, or -1 when no view
// matches.
std::int32_t CC5TPSSetInside::FindViewTagOf(std::int32_t featureTag) {
  if (!m_viewsBuilt) {
    // The map is built once, so views added to the container later are not seen.
    m_viewsBuilt = true;
    // As a single lookup reads them: views in container order, the first for a
    // drawing view wins, and a view without a usable "ViewBloc" ends the list.
    const int n = CC5SpecBlock::GetDataObjectCount(m_annotation);
    for (int i = 0; i < n; ++i) {
      CC5SpecObject* d = CC5SpecBlock::GetDataObject(m_annotation, i);
      if (CC5SpecObject::IsDataObject(d) != 1 || CC5GetTPSTypeCode(d) != kTPSView) continue;
      CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(d, "ViewBloc");
      if (CC5SpecDataBlock::GetLinkTagCount(bloc) < 1) break;
      // emplace does not replace an existing key, which is what makes the first view win.
      m_views.emplace(CC5SpecDataBlock::GetLinkTag(bloc, 0), CC5SpecObject::GetTag(d));
    }
  }
  CC5SpecObject* feature = CC5SpecBlock::GetDataObjectById(m_annotation, featureTag);
  CC5SpecObject* drawing = feature != nullptr ? tps::DrawingAnnotationOf(feature, m_drawing) : nullptr;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(drawing);
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  // Both owners must have the expected family and code; an annotation that hangs elsewhere in the
  // drawing tree has no view here.
  if (!tps::IsOf(dressUp, kDrawingFamily, kDressUpCode) || !tps::IsOf(view, kDrawingFamily, kDrawingViewCode)) {
    return -1;
  }
  const auto it = m_views.find(CC5SpecObject::GetTag(view));
  return it != m_views.end() ? it->second : -1;
}
