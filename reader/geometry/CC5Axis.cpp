/*
 * Answers geometry, feature, colour, line style and layer queries for one axis system that is
 * known only by its record index. The origin and directions go straight from that index to the
 * file context. The other queries turn the record index into an object id, the id into a feature
 * index, and then ask the part's feature tables. An id of -1 or an index below 1 ends that path
 * early. Colours and line styles also require that both specifications and graphic properties are
 * being read.
 */
#include "catv5/reader/CC5Axis.h"

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileSeeBody.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// The element kind of an axis system in the feature line-style lookups.
constexpr int kAxisElementKind = 2;

}  // namespace

CC5Axis::CC5Axis(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner)
    : CC5Entity(recordIndex, owner) {
  // The document argument only fills a gap: one already set by the base constructor is kept.
  if (m_document == nullptr) m_document = document;
}

std::int32_t CC5Axis::GetObjectId() const {
  if (m_document == nullptr) return -1;
  return static_cast<std::int32_t>(CgmFindType500Tag(GetRecordIndex(), m_document->GetFileContext()));
}

int CC5Axis::GetFeatureIndex() const {
  const std::int32_t id = GetObjectId();
  // Valid feature indices start at 1, so 0 tells the callers that there is no feature.
  if (id == -1 || m_document == nullptr) return 0;
  return m_document->GetObjectFeatureIndex(id);
}

int CC5Axis::GetOrigin(double out[3]) const {
  // The file readers answer 0 on success, which the comparison turns into 1. The null test comes
  // first because the context is fetched through the document.
  return m_document != nullptr && CgmGetAxisVector1(GetRecordIndex(), out, m_document->GetFileContext()) == 0;
}
int CC5Axis::GetXDirection(double out[3]) const {
  return m_document != nullptr && CgmGetAxisVector2(GetRecordIndex(), out, m_document->GetFileContext()) == 0;
}
int CC5Axis::GetYDirection(double out[3]) const {
  return m_document != nullptr && CgmGetAxisVector3(GetRecordIndex(), out, m_document->GetFileContext()) == 0;
}
int CC5Axis::GetZDirection(double out[3]) const {
  return m_document != nullptr && CgmGetAxisVector4(GetRecordIndex(), out, m_document->GetFileContext()) == 0;
}

int CC5Axis::GetFeatureTag(int* tag) const {
  *tag = 0;
  if (m_document == nullptr) return 0;
  CC5SpecBlock* block = m_document->GetSpecBlock();
  if (block == nullptr || GetObjectId() == -1) return 0;
  const CC5SpecObject* feature = CC5SpecBlock::GetFeatureById(block, GetFeatureIndex());
  if (feature == nullptr) return 0;
  *tag = CC5SpecObject::GetTag(feature);
  return 1;
}

int CC5Axis::GetColor(int rgb[3], int* found) {
  *found = 0;
  // -1 marks a channel that has not been set. The last test of this method relies on it to see
  // whether the feature gave a full colour.
  rgb[0] = rgb[1] = rgb[2] = -1;
  if (m_document == nullptr) return 0;
  const V5FileContext* c = m_document->GetFileContext();
  if (V5FileGetReadSpecifications(c) == 0 || V5FileGetReadGraphicProperties(c) == 0) return 0;
  const std::int32_t id = GetObjectId();
  if (id == -1) return 0;
  const int index = GetFeatureIndex();
  if (m_document->HasCgrVisualData()) {
    CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    // An axis system asks by its feature first, then by its object id.
    if (m_document->FindCgrFeatureAttribute(&set, index) || m_document->FindCgrGraphicAttribute(&set, this, id, index)) {
      // The channels sit in the top three bytes: 0xFF8000FF gives 255, 128, 0. The lowest byte is
      // not used here.
      const std::uint32_t word = set.GetColorWord();
      rgb[0] = static_cast<int>((word >> 24) & 0xFFu);
      rgb[1] = static_cast<int>((word >> 16) & 0xFFu);
      rgb[2] = static_cast<int>((word >> 8) & 0xFFu);
      *found = 1;
      return 1;
    }
  }
  if (index < 1) return 0;
  const int r = m_document->GetFeatureColor(index, rgb);
  // found depends on the three channels alone, while the return value follows the lookup's own
  // result, so read them separately.
  if (rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1) *found = 1;
  return r == 1 ? 1 : 0;
}

// Shared by the four line getters: type selects line type or thickness, and edge is 1 for the edge
// variants and 0 for the plain ones. The value stays -1 when a check fails before the lookup.
bool CC5Axis::LineStyle(bool type, int edge, int* value) {
  *value = -1;
  if (m_document == nullptr) return false;
  const V5FileContext* c = m_document->GetFileContext();
  if (V5FileGetReadSpecifications(c) == 0 || V5FileGetReadGraphicProperties(c) == 0) return false;
  if (GetObjectId() == -1) return false;
  const int index = GetFeatureIndex();
  if (index < 1) return false;
  return (type ? m_document->GetFeatureLineType(edge, kAxisElementKind, index, value)
               : m_document->GetFeatureLineThickness(edge, kAxisElementKind, index, value)) != 0;
}

bool CC5Axis::GetEdgeLineType(int* value) { return LineStyle(true, 1, value); }
bool CC5Axis::GetEdgeLineThickness(int* value) { return LineStyle(false, 1, value); }
bool CC5Axis::GetLineThickness(int* value) { return LineStyle(false, 0, value); }
bool CC5Axis::GetLineType(int* value) { return LineStyle(true, 0, value); }

int CC5Axis::GetLayer() {
  if (m_document == nullptr || GetObjectId() == -1) return -1;
  const int index = GetFeatureIndex();
  if (index < 1) return -1;
  return m_document->GetElementLayer(index);
}

int CC5Axis::GetSeeBodyFlag() const {
  const std::int32_t id = GetObjectId();
  // An id of 0 is refused here as well as -1, unlike in the other queries.
  if (id == -1 || id == 0 || m_document == nullptr) return 0;
  return V5FileFindSeeBodyElement(id, m_document->GetFileContext(), m_document);
}
