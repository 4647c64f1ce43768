// The annotation set "CATTPSSet" of a part: created by the first-annotation
// set-up, completed at save with the numbers of the annotations, views and
// captures it gathers. The set is found again by the number kept at creation,
// so no host feature of the same name can take its place.
#include <string>

#include "annotations/AnnotationObjects.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

constexpr const char* kSetType = "CATTPSSet";

constexpr ByRelease<const char*> kSetBloc[] = {
    {6, "828182828281E51C0000001103AD82FA52000005504435E9A90000094900000000054341544941D5008282808C2C0000"},
    {18, "828181818282818281E51C0000001103AD82FA52000005504435E9A900000949000000000543415449418152D5008282808C2C0000"}};
constexpr ByRelease<const char*> kSetViewBloc[] = {{6, "81"}, {18, "8181818181810081"}};
constexpr ByRelease<const char*> kAgregatedBloc[] = {{6, "D500828281"}, {18, "81818181818100D5008282808C2C0000"}};
constexpr ByRelease<const char*> kSetRelease[] = {
    {1, "82809CC70000D500818182"},
    {2, "828000C80000D500818182"},
    {3, "828064C80000D500818182"},
    {4, "8280C9C80000D500818182"},
    {5, "82802CC90000D500818182"},
    {6, "828090C90000D500818182"},
    {7, "8280C9C80000818181818102D500818182"},
    {8, "82805BCA0000818181818102D500818182"},
    {18, "8280BCCA0000818181818102D500818182"}};

SpecLinkRecord* FindBlock(SpecObjectRecord& h, const char* name) {
  for (SpecLinkRecord& block : h.DataBlocks) {
    if (block.Name && *block.Name == name) return &block;
  }
  return nullptr;
}

SpecAttributeRecord Unnamed(std::string value) {
  SpecAttributeRecord attribute;
  attribute.Value = std::move(value);
  return attribute;
}

SpecLinkRecord BlockValue(std::string value) {
  SpecLinkRecord block;
  block.ValueHex = std::move(value);
  return block;
}

}  // namespace

int CCatV5Part::CreateAnnotationSet() {
  const int r = m_releaseIndex;
  NewObject object = BeginObject(m_partSpecObjects);
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = r == 2 ? "Annotation Set.1" : "f4a2d38f3ddc11d3a929006094b99c4b.1";
  h.EarlyType = kSetType;
  h.ClassTag = "81";
  h.Stamp1 = "80972C0000";
  h.DataBlocks.push_back(Block("SetBloc", "CATTPSSetData", ForIndex(kSetBloc, r)));
  h.DataBlocks.push_back(Block("SetViewBloc", "CATTPSSetViewData", ForIndex(kSetViewBloc, r)));
  if (r >= 1) {
    h.DataBlocks.push_back(Block("AgregatedBloc", "CATTPSFeaturesData", ForIndex(kAgregatedBloc, r)));
    h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kSetRelease, r)));
  }
  AddPartSpecName("AnnotationSet");
  object.D().ClassSlot = r <= 7 ? 0 : 16;
  object.D().Path = r < 11 ? "FE83" : "83";
  if (r <= 6) object.entry->PropertyCount = 129;
  const std::uint32_t number = Append(m_partSpecObjects, std::move(object));
  m_annotationReleaseObjectId = static_cast<int>(number);
  return static_cast<int>(number);
}

int CCatV5Part::AddTPSAnnotationSet() {
  const int s = m_annotationReleaseObjectId;
  if (s < 1 || static_cast<std::size_t>(s) > m_partSpecObjects.size()) return 0;
  SpecObjectEntry* entry = m_partSpecObjects[static_cast<std::size_t>(s - 1)].get();
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr || !entry->Header->EarlyType ||
      *entry->Header->EarlyType != kSetType) {
    return 0;
  }
  SpecObjectRecord& h = *entry->Header;
  SpecObjectData& d = *entry->Data;
  const int r = m_releaseIndex;

  // The annotations in the order of their running numbers.
  std::string la = EncodeIntHex(static_cast<int>(m_annotationObjectIds.size()));
  std::string lx_annotations;
  for (const auto& [running, object] : m_annotationObjectIds) lx_annotations += EncodeIntHex(object);
  la += lx_annotations;
  const int m = static_cast<int>(m_annotationViews.size());
  std::string views;
  for (std::uint32_t view : m_annotationViews) views += EncodeIntHex(static_cast<int>(view));
  std::string lv;
  if (m == 0) lv = EncodeIntHex(0);
  else if (m_hasAnnotations != 0) lv = EncodeIntHex(m + 1) + EncodeIntHex(static_cast<int>(m_annotationViews[0])) + views;
  else lv = EncodeIntHex(m) + views;
  const int k = static_cast<int>(m_captureObjectIds.size());
  std::string captures;
  for (int capture : m_captureObjectIds) captures += EncodeIntHex(capture);
  const std::string lc = EncodeIntHex(k) + captures;
  const int n = static_cast<int>(m_annotationObjectIds.size());
  const std::string lx = EncodeIntHex(n + k + m) + lx_annotations + views + captures;

  if (r <= 6) {
    if (k >= 1) {
      h.DataBlocks.push_back(Block("SetCaptureBloc", "CATTPSSetCaptureData", "8181"));
    } else if (SpecLinkRecord* block = FindBlock(h, r == 0 ? "SetViewBloc" : "CATIARelease")) {
      block->ValueHex += "81";
    }
    // Each block's references as the later form writes them: the block's
    // number, the list, then the count of the second list (none).
    d.Attributes.push_back(Unnamed("82" + la + "81"));
    d.Attributes.push_back(Unnamed(m >= 1 ? "83" + lv + "81" : "8382FE81"));
    if (r >= 1) d.Attributes.push_back(Unnamed("84" + lx + "81"));
    if (k >= 1) d.Attributes.push_back(Unnamed((r >= 1 ? "86" : "84") + lc + "81"));
  } else {
    if (k >= 1) {
      h.DataBlocks.push_back(Block("SetCaptureBloc", "CATTPSSetCaptureData", "818181818181008181"));
    } else if (SpecLinkRecord* block = FindBlock(h, "CATIARelease")) {
      block->ValueHex += "81";
    }
    d.BlockValues.push_back(BlockValue(la + "8102"));
    d.BlockValues.push_back(BlockValue(lv + "8102"));
    d.BlockValues.push_back(BlockValue("81" + lx + "04"));
    d.BlockValues.push_back(BlockValue(""));
    if (k >= 1) d.BlockValues.push_back(BlockValue(lc + "8102"));
  }
  return 0;
}
