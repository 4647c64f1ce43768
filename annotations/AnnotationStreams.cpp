// The three annotation container streams of a part, each a list of the part
// serialised with one string table of the document by the container stream
// procedure: the drafting objects (annotation strings), the drawing
// resources (drawing strings) and the annotation catalog (catalog strings).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/AnnotationDefaultStream.h"
#include "core/containers/ConstantBlocks.h"
#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/ContainerSpecStream.h"

namespace {

// What the three streams differ in: list, table, the catalog step (and the
// property numbering it gives) and the 0x84 mark of release indexes 1 and 2.
struct AnnotationStream {
  SpecObjectList CCatV5Part::*list;
  const ContainerStringTable* table;
  bool catalogStep;
  bool propertyMark;
  CCatV5Part::StreamSizeSlot size;
  const char* name;
};
constexpr AnnotationStream kStreams[3] = {
    {&CCatV5Part::m_annotationSpecObjects1, &kAnnotationStringTable, true, true, CCatV5Part::kAnnotationStream1Size,
     "first"},
    {&CCatV5Part::m_annotationSpecObjects2, &kDrawingStringTable, true, false, CCatV5Part::kAnnotationStream2Size,
     "second"},
    {&CCatV5Part::m_annotationSpecObjects3, &kCatalogStringTable, false, false, CCatV5Part::kAnnotationStream3Size,
     "third"},
};

// Bytes of a compact integer at the front of hex text (two digits a byte), or 0.
std::size_t CompactDigits(std::string_view hex) {
  if (hex.size() < 2) return 0;
  const int lead = 16 * HexDigitValue(hex[0]) + HexDigitValue(hex[1]);
  const std::size_t bytes = lead == 0x80 ? 5 : (lead >= 0xD1 && lead <= 0xE4) ? 2 : (lead >= 0x81 && lead <= 0xD0) ? 1 : 0;
  return 2 * bytes <= hex.size() ? 2 * bytes : 0;
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// The default container's stream in the form of the release's saved files, when
// the constant table holds one: the catalog manager's identifier, its time words
// (the identifier's time), its object tag and its three catalog links of its own
// placed in the saved files' order (x, 1, 3, y, x + 1). False when there is no
// such form or the manager does not have the expected fields.
bool SavedAnnotationDefaultStream(const SpecObjectList& catalog, int release, std::vector<std::uint8_t>& bytes) {
  const std::string hex = ConstantBlockHex(ConstantBlockId::AnnotationDefaultSpecStream, release);
  if (hex.empty() || catalog.size() != 1 || catalog[0] == nullptr || catalog[0]->Header == nullptr) return false;
  const SpecObjectRecord& h = *catalog[0]->Header;
  if (h.LinkText.size() != 32 || h.Attributes.size() != 1) return false;
  // The attribute's tag 80 + i32 becomes the object's tag.
  const std::string& code = h.Attributes[0].TypeCode;
  if (code.size() < 10 || code.compare(0, 2, "80") != 0) return false;
  // "868182E8016F81" a "E8016F8184E8016F81" b "E8016F81" c "E8016F81FE": links 1, a, 3, b, c.
  std::string_view value = h.Attributes[0].Value;
  std::string links[3];
  static constexpr std::string_view kParts[] = {"868182E8016F81", "E8016F8184E8016F81", "E8016F81", "E8016F81FE"};
  for (int i = 0; i < 4; ++i) {
    if (value.substr(0, kParts[i].size()) != kParts[i]) return false;
    value.remove_prefix(kParts[i].size());
    if (i == 3) break;
    const std::size_t digits = CompactDigits(value);
    if (digits == 0) return false;
    links[i] = std::string(value.substr(0, digits));
    value.remove_prefix(digits);
  }
  if (!value.empty()) return false;
  std::uint8_t id[16];
  std::uint8_t tag[4];
  if (HexToBytes(h.LinkText, id, sizeof id) != sizeof id) return false;
  if (HexToBytes(std::string_view(code).substr(2, 8), tag, sizeof tag) != sizeof tag) return false;
  bytes.assign(hex.size() / 2, 0);
  HexToBytes(hex, bytes.data(), bytes.size());
  std::copy(id, id + 16, bytes.begin() + 164);
  for (std::size_t at : {182u, 187u}) std::copy(id + 8, id + 12, bytes.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(tag, tag + 4, bytes.begin() + 238);
  // The time words and the tag stand as 80 + i32, little-endian.
  for (std::size_t at : {182u, 187u}) std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
  // The links from the last: x + 1 = a at 231, y = c at 226, x = b at 211.
  std::size_t extra = 0;
  const std::pair<std::size_t, const std::string*> placed[] = {{231, &links[0]}, {226, &links[2]}, {211, &links[1]}};
  for (const auto& [at, link] : placed) {
    std::vector<std::uint8_t> encoded(link->size() / 2);
    HexToBytes(*link, encoded.data(), encoded.size());
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), encoded.begin(), encoded.end());
    extra += encoded.size() - 1;
  }
  // The string-table offset and the lengths of the sections around the links.
  const auto more = static_cast<std::uint32_t>(extra);
  PutU32(bytes, 122, 273 + more);
  PutU32(bytes, 136, 110 + more);
  PutU32(bytes, 142, 103 + more);
  PutU32(bytes, 199, 40 + more);
  return true;
}

namespace {

int WriteStream(CCatV5Part& part, const AnnotationStream& stream, int release) {
  if (part.m_output == nullptr) return CCatV5Part::kSaveStepFailed;
  ContainerStreamSettings settings;
  settings.releaseIndex = release;
  settings.strings = stream.table;
  settings.catalogStep = stream.catalogStep;
  settings.propertyMark = stream.propertyMark;
  // Property names known by name alone are added on every use.
  settings.propertyNameOnce = false;
  settings.stampOfRelease = true;
  part.m_swap = 0;
  std::vector<std::uint8_t> bytes;
  const int size = stream.list == &CCatV5Part::m_annotationSpecObjects3 &&
                               SavedAnnotationDefaultStream(part.m_annotationSpecObjects3, release, bytes)
                       ? static_cast<int>(bytes.size())
                       : BuildContainerSpecStream(part, part.*stream.list, settings, bytes);
  part.m_swap = 1;
  part.m_swapSuspended = 0;
  if (size < 0) {
    TraceLine("WriteAnnotationStream: %s stream not built (%d)\n", stream.name, size);
    return CCatV5Part::kSaveStepFailed;
  }
  if (part.WriteBlock(bytes.data(), bytes.size()) != size) return CCatV5Part::kSaveStepFailed;
  part.StreamSize(stream.size) = size;
  part.m_runningLength += static_cast<std::uint32_t>(size);
  return 0;
}

int WriteEarly(CCatV5Part& part, int which) {
  if (part.m_releaseIndex < 0 || part.m_releaseIndex > 6) return CCatV5Part::kSaveStepFailed;
  return WriteStream(part, kStreams[which], part.m_releaseIndex);
}

int WriteLate(CCatV5Part& part, int which, int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != part.m_releaseIndex) return CCatV5Part::kSaveStepFailed;
  return WriteStream(part, kStreams[which], releaseIndex);
}

bool Put(CCatV5Part& part, const std::vector<std::uint8_t>& bytes) {
  return part.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
}

}  // namespace

int CCatV5Part::WriteAnnotationContainers() {
  const int r = m_releaseIndex;
  if (r < 0 || r > 18 || m_output == nullptr) return kSaveStepFailed;
  const bool late = r >= 7;
  if ((late ? WriteAnnotationStream1R17(r) : WriteAnnotationStream1()) < 0) return kSaveStepFailed;
  if (WriteDrwContainer() < 0) return kSaveStepFailed;
  if ((late ? WriteAnnotationStream2R17(r) : WriteAnnotationStream2()) < 0) return kSaveStepFailed;
  if (WriteV4AnnotationElements() < 0) return kSaveStepFailed;
  // The group's geometry and B-rep streams come before its default drawing
  // container, as in CATIA-saved parts.
  if (WriteReleaseTagRecords() < 0 || WriteAnnotationBRepStream() < 0) return kSaveStepFailed;
  if ((late ? WriteAnnotationStream3R17(r) : WriteAnnotationStream3()) < 0) return kSaveStepFailed;

  // The storage block of the group: its own entry number follows the optional
  // containers before it; the children in reverse entry order.
  const int n = 38 + 4 * (m_materialContainerFlag ? 1 : 0) + 4 * (m_cameraContainerFlag ? 1 : 0) +
                4 * (m_cameraStartupFlag ? 1 : 0) + (m_selectionSetContainerFlag ? 1 : 0);
  const std::string block = StorageBlock(n, {{n + 8, "Cont_ad82fa52_550_4435e9a9_955"},
                                             {n + 7, "Cont_ad82fa52_550_4435e9a9_953"},
                                             {n + 6, "Cont_ad82fa52_550_4435e9a9_951"},
                                             {n + 5, "Cont_ad82fa52_550_4435e9a9_94f"},
                                             {n + 4, "Cont_ad82fa52_550_4435e9a9_94c"},
                                             {n + 3, "CATPropertySets"},
                                             {n + 2, "CATStorageProperty"},
                                             {n + 1, "Cont_ad82fa52_550_4435e9a9_949"}});
  std::vector<std::uint8_t> storage(block.size() / 2);
  HexToBytes(block, storage.data(), storage.size());
  if (storage.size() != kAnnotationStorageBlockSize || !Put(*this, storage)) return kSaveStepFailed;
  m_runningLength += static_cast<std::uint32_t>(storage.size());
  return 0;
}

int CCatV5Part::WriteAnnotationStream1() { return WriteEarly(*this, 0); }
int CCatV5Part::WriteAnnotationStream2() { return WriteEarly(*this, 1); }
int CCatV5Part::WriteAnnotationStream3() { return WriteEarly(*this, 2); }
int CCatV5Part::WriteAnnotationStream1R17(int releaseIndex) { return WriteLate(*this, 0, releaseIndex); }
int CCatV5Part::WriteAnnotationStream2R17(int releaseIndex) { return WriteLate(*this, 1, releaseIndex); }
int CCatV5Part::WriteAnnotationStream3R17(int releaseIndex) { return WriteLate(*this, 2, releaseIndex); }
