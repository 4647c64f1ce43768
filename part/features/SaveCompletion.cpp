// Save-time completion of the part's spec objects: the order of the steps, the
// catalog links, the part root's display properties, captures and datum references.
#include <cstdio>
#include <string>

#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

constexpr std::size_t kCatalogManagerId = 1;

// Link kinds that give a catalog link: the first axis system and the first
// face or edge attribute.
constexpr int kAxisSystemLinkKind = 1;
constexpr int kTopologyAttributeLinkKind = 3;

// The catalog link list per stream form (compact, sectioned): the four fixed links
// (to link numbers 2, 4, 7 and 11), how each further link is written around
// EncodeIntHex(N - 1), and the end.
struct CatalogLinkForm {
  const char* afterCount;
  const char* fixedLinks;
  const char* linkBefore;
  const char* linkAfter;
  const char* end;
};
constexpr CatalogLinkForm kCatalogLinkForms[2] = {
    {"", "8182E8016F84E8016F87E8016F8B", "E8016F", "", "E8016FFE"},
    {"81", "82E8016F8184E8016F8187E8016F818BE8016F81", "", "E8016F81", "FE"},
};
constexpr int kFixedCatalogLinks = 4;

// Class text of the annotation link in the root's feature list (compact, sectioned).
constexpr const char* kAnnotationLinkClass[2] = {"81", "80972C0000"};

// Capture texts: the body link of a capture, around the document id and the body value.
constexpr const char* kCaptureBodyStart = "81E5330000001103";
constexpr const char* kCaptureBodyMiddle = "07000000050009";
constexpr const char* kCaptureBodyEnd[2] = {"0543415449410C000000000000000000000415234749",
                                            "0543415449410C00000000000000000000041523474981"};
constexpr const char* kCaptureWithBodiesProperty = "8382";
constexpr std::size_t kCaptureBodyLink = 4;  // the fifth link of the capture's header

// Datum reference codes below release index 7: with referring objects, without.
struct DatumCodes {
  const char* withValues;
  const char* withoutValues;
};
// The targets block's number and its first list; the empty second list's count follows.
constexpr DatumCodes kDatumCodes[2] = {{"87", "878181"}, {"88", "888181"}};  // release index 0, 1-6

std::string HexU32(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu,
                (value >> 24) & 0xFFu);
  return text;
}

std::string HexByte(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
  return text;
}

// The object with the id while its header and data part exist; null otherwise.
SpecObjectEntry* FindObject(CCatV5Part& part, int id) {
  if (id < 1 || static_cast<std::size_t>(id) > part.m_partSpecObjects.size()) return nullptr;
  SpecObjectEntry* entry = part.m_partSpecObjects[static_cast<std::size_t>(id) - 1].get();
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return nullptr;
  return entry;
}

void KeepFirstFailure(int& status, int result) {
  if (status == 0 && result < 0) status = result;
}

// Inserts the attribute in front of the last two entries of the list (at the
// front of a shorter list).
void InsertBeforeLastTwo(std::vector<SpecAttributeRecord>& list, SpecAttributeRecord attribute) {
  const std::size_t at = list.size() >= 2 ? list.size() - 2 : 0;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(attribute));
}

}  // namespace

int CCatV5Part::AnnotationLinkObjectId() const {
  // The annotation release-data object recorded by the first-annotation set-up.
  return m_annotationReleaseObjectId;
}

int CCatV5Part::RunSaveTimeSteps() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr) return kSaveStepIncomplete;
  int status = 0;
  KeepFirstFailure(status, CompleteBodyFeatureLists());
  KeepFirstFailure(status, UpdateCatalogLinks());
  if (m_hasAnnotations != 0) {
    KeepFirstFailure(status, AddToPartFeatureList(AnnotationLinkObjectId(), kAnnotationLinkClass[traits->sectioned]));
  }
  // The root's material link rides with the display properties, so a part
  // material is linked whatever the display properties.
  if (m_displayProperties.visibility != 1 || m_displayProperties.transparency != -1 || m_partMaterialLiteralId != 0) {
    KeepFirstFailure(status, AddPartDisplayProperties());
  }
  if (m_hasAnnotations != 0) KeepFirstFailure(status, AddTPSAnnotationSet());
  if (m_hasAnnotations != 0) KeepFirstFailure(status, AddDrawingResources());
  KeepFirstFailure(status, AddTPSDatumReferences());
  if (!m_captureObjectIds.empty()) KeepFirstFailure(status, CompleteCaptureLinks());
  if (m_hasParameters != 0 && m_parameterRecord.count > 0) {
    KeepFirstFailure(status, AddParameterSet(m_parameterRecord));
  }
  return status;
}

int CCatV5Part::UpdateCatalogLinks() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  SpecObjectEntry* manager = FindObject(*this, kCatalogManagerId);
  if (traits == nullptr || manager == nullptr || manager->Header->Attributes.empty() ||
      manager->Header->Attributes[0].Name != "catalogLinks") {
    TraceLine("UpdateCatalogLinks: no catalog manager with its links\n");
    return kSaveStepIncomplete;
  }
  const CatalogLinkForm& form = kCatalogLinkForms[traits->sectioned];
  int status = 0;
  std::string links;
  int count = kFixedCatalogLinks;
  for (int kind : m_linkKinds) {
    if (kind != kAxisSystemLinkKind && kind != kTopologyAttributeLinkKind) continue;
    const int number = m_linkIndexByKind[static_cast<std::size_t>(kind)];
    if (number < 1) {
      TraceLine("UpdateCatalogLinks: link kind %d has no link number\n", kind);
      status = kSaveStepIncomplete;
      continue;
    }
    links += form.linkBefore + EncodeIntHex(number - 1) + form.linkAfter;
    ++count;
  }
  manager->Header->Attributes[0].Value = EncodeIntHex(count) + form.afterCount + form.fixedLinks + links + form.end;
  return status;
}

int CCatV5Part::AddPartDisplayProperties() {
  SpecObjectEntry* root = FindPartRoot(*this);
  if (root == nullptr) {
    TraceLine("AddPartDisplayProperties: no part root\n");
    return kSaveStepIncomplete;
  }
  if (m_displayProperties.visibility == 0) {
    root->Properties.push_back(MakeProperty("VPGlobal", "8EEA84EFFF00"));
    ++root->PropertyCount;
  }
  if (m_displayProperties.transparency != -1) {
    root->Properties.push_back(
        MakeProperty("VPAsm", "8EEA8422" + HexByte(255 - (m_displayProperties.transparency & 0xFF)) + "02"));
    ++root->PropertyCount;
  }
  if (m_partMaterialLiteralId != 0) {
    InsertBeforeLastTwo(root->Header->Attributes, MakeAttribute("MaterialLiteral", "809F2B0100E8C017", "FEFE"));
    InsertBeforeLastTwo(root->Data->Attributes, MakeAttribute("MaterialLiteral", "", EncodeIntHex(m_partMaterialLiteralId)));
  }
  return 0;
}

int CCatV5Part::CompleteCaptureLinks() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr) return kSaveStepIncomplete;
  const bool sectioned = traits->sectioned;
  int status = 0;
  for (std::size_t i = 0; i < m_captureObjectIds.size(); ++i) {
    const int captureId = m_captureObjectIds[i];
    SpecObjectEntry* capture = FindObject(*this, captureId);
    const bool hasData = capture != nullptr && (sectioned ? !capture->Data->BlockValues.empty()
                                                          : !capture->Data->Attributes.empty());
    // Below release index 6 a capture has neither its body block nor properties.
    const bool withBodies = sectioned || m_releaseIndex == 6;
    if (!hasData ||
        (withBodies && (capture->Header->DataBlocks.size() <= kCaptureBodyLink || capture->Properties.empty()))) {
      TraceLine("CompleteCaptureLinks: capture object %d is incomplete\n", captureId);
      status = kSaveStepIncomplete;
      continue;
    }
    // Only annotations with an object are listed, and the count says how many.
    std::string annotations;
    int listed = 0;
    if (i < m_captureAnnotationLists.size()) {
      for (int number : m_captureAnnotationLists[i]) {
        auto found = m_annotationObjectIds.find(number);
        if (found == m_annotationObjectIds.end()) continue;
        annotations += EncodeIntHex(found->second);
        ++listed;
      }
    }
    static const std::vector<std::uint32_t> kNoBodies;
    const std::vector<std::uint32_t>& bodies = i < m_captureBodyLists.size() ? m_captureBodyLists[i] : kNoBodies;
    std::string bodyLinks = EncodeIntHex(static_cast<int>(bodies.size()));
    for (std::uint32_t body : bodies) {
      bodyLinks += kCaptureBodyStart + m_idB + kCaptureBodyMiddle + HexU32(body) + kCaptureBodyEnd[sectioned];
    }

    if (!sectioned) {
      const bool withOwnId = m_releaseIndex == 6;
      SpecAttributeRecord& first = capture->Data->Attributes[0];
      first.TypeCode = "82" + EncodeIntHex(listed + (withOwnId ? 2 : 1));
      first.Value = (withOwnId ? EncodeIntHex(captureId) : std::string()) + annotations + "FE81";
      if (withOwnId) capture->Header->DataBlocks[kCaptureBodyLink].ValueHex = bodyLinks + "81";
    } else {
      SpecLinkRecord& first = capture->Data->BlockValues[0];
      first.ValueHex = EncodeIntHex(listed > 0 ? listed + 1 : 2) + EncodeIntHex(captureId) + annotations +
                       (listed > 0 ? "" : "FE") + "8102";
      capture->Header->DataBlocks[kCaptureBodyLink].ValueHex = "8181818181" + bodyLinks + "4081";
    }
    if (!bodies.empty() && (sectioned || m_releaseIndex == 6)) capture->Properties[0].Value = kCaptureWithBodiesProperty;
  }
  for (auto& list : m_captureAnnotationLists) list.clear();
  for (auto& list : m_captureBodyLists) list.clear();
  for (auto& set : m_captureAnnotationSets) set.clear();
  for (auto& set : m_captureBodySets) set.clear();
  return status;
}

int CCatV5Part::AddTPSDatumReferences() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr) return kSaveStepIncomplete;
  int status = 0;
  for (int k = 1; k <= m_datumElementCount; ++k) {
    auto found = m_datumObjectIds.find(k);
    if (found == m_datumObjectIds.end()) {
      TraceLine("AddTPSDatumReferences: datum element %d has no object\n", k);
      status = kSaveStepIncomplete;
      continue;
    }
    const int objectId = found->second;
    if (m_excludedDatumIds.count(objectId) != 0) continue;
    SpecObjectEntry* datum = FindObject(*this, objectId);
    if (datum == nullptr) {
      TraceLine("AddTPSDatumReferences: datum object %d is missing\n", objectId);
      status = kSaveStepIncomplete;
      continue;
    }
    std::string values;
    int m = 0;
    auto [first, last] = m_datumReferences.equal_range(k);
    for (auto it = first; it != last; ++it, ++m) values += EncodeIntHex(it->second);

    if (traits->sectioned) {
      SpecLinkRecord link;
      link.ValueHex = EncodeIntHex(m) + values + "8102";
      datum->Data->BlockValues.push_back(std::move(link));
    } else {
      const DatumCodes& codes = kDatumCodes[m_releaseIndex == 0 ? 0 : 1];
      SpecAttributeRecord attribute;
      attribute.TypeCode = m > 0 ? codes.withValues : codes.withoutValues;
      if (m > 0) attribute.Value = EncodeIntHex(m) + values + "81";
      datum->Data->Attributes.push_back(std::move(attribute));
    }
  }
  return status;
}
