#include "core/containers/ProductContainers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/ReleaseStamps.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

// The camera start-up container's identifier (its storage's name).
constexpr const char* kCameraStartupContainerId = "7274EC3A 00000504 4A4072AE 00000346";

// k of the own numbers: 4 per flag among cameras, materials and sections.
int FlagOffset(const CCatiaV5File& d) {
  return 4 * ((d.m_hasCameras ? 1 : 0) + (d.m_hasMaterials ? 1 : 0) + (d.m_hasSections ? 1 : 0));
}

// e: 4 for the camera start-up group, and 7 with scenes below release index 3,
// 4 with scenes from 3 on.
int SceneOffset(const CCatiaV5File& d) {
  const int startup = HoldsCameraStartupGroup(d) ? 4 : 0;
  if (!d.m_hasScenes) return startup;
  return startup + (d.m_releaseIndex < 3 ? 7 : 4);
}

std::string PropertySets(ConstantBlockId id, int release, std::initializer_list<int> lengths) {
  return PropertySetsStream(std::vector<int>(lengths), ConstantBlockHex(id, release));
}

// Storage block with the usual three children, own + 3 down to own + 1.
std::string ThreeChildBlock(int own, const char* contName) {
  return StorageBlock(own, {{own + 3, "CATPropertySets"}, {own + 2, "CATStorageProperty"}, {own + 1, contName}});
}

}  // namespace

const BufferPart& CProductContainer::PartOf(ProductBlock block) const {
  switch (block) {
    case ProductBlock::StorageProperty: return m_layout.storageProperty;
    case ProductBlock::PropertySets: return m_layout.propertySets;
    case ProductBlock::StorageBlock: return m_layout.storageBlock;
    case ProductBlock::SpecStream: break;
  }
  return m_layout.specStream;
}

std::string_view CProductContainer::Block(ProductBlock block) const {
  const BufferPart& part = PartOf(block);
  if (part.capacity == 0 || m_buffer.size() < part.start + part.capacity) return {};
  std::string_view view(m_buffer.data() + part.start, part.capacity);
  return view.substr(0, view.find('\0'));
}

bool CProductContainer::Place(ProductBlock block, const std::string& text) {
  const BufferPart& part = PartOf(block);
  if (text.empty()) return true;
  if (text.size() + 1 > part.capacity) return false;
  std::memcpy(m_buffer.data() + part.start, text.data(), text.size());
  return true;
}

int CProductContainer::Fill(CCatiaV5File& document, int number, const std::string& storageProperty,
                            const std::string& propertySets, const std::string& storageBlock,
                            const std::string& specStream) {
  m_buffer.assign(m_layout.bufferSize, '\0');
  if (!Place(ProductBlock::StorageProperty, storageProperty) || !Place(ProductBlock::PropertySets, propertySets) ||
      !Place(ProductBlock::StorageBlock, storageBlock) || !Place(ProductBlock::SpecStream, specStream)) {
    m_buffer.clear();
    return -1;
  }
  // The content is the parts joined in their buffer order.
  std::vector<std::pair<std::size_t, const std::string*>> parts = {{m_layout.storageProperty.start, &storageProperty},
                                                                   {m_layout.propertySets.start, &propertySets},
                                                                   {m_layout.storageBlock.start, &storageBlock},
                                                                   {m_layout.specStream.start, &specStream}};
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_content.clear();
  for (const auto& part : parts) m_content += *part.second;
  document.RegisterContainer(number, this);
  return 0;
}

CProductCameraCont::CProductCameraCont() : CProductContainer({1147, {0, 621}, {621, 141}, {762, 385}, {0, 0}}) {}

int CProductCameraCont::BuildContent(CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  return Fill(document, kProductCameraContainer,
              StoragePropertyStream("CATCameraContainer", "Camera",
                                    IdentifierBytes("22586154 00000278 46E675AF 0000143D"), true, release),
              PropertySets(ConstantBlockId::ProductCameraPropertySets, release, {12}),
              ThreeChildBlock(11, "Cont_22586154_278_46e675af_143d"), "");
}

std::size_t CameraStartupStreamBytes(int release) {
  const int length = ConstantBlockLength(ConstantBlockId::CameraStartupSpecStream, release);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

namespace {

// Where each form of the camera start-up stream holds its per-file fields: the
// catalog manager's identifier (at 164: the container's own with its last word
// higher by idStep) and the four time words (the container's creation time).
struct CameraStartupForm {
  std::size_t length;
  std::uint32_t idStep;
  std::size_t stamps[4];
};
constexpr CameraStartupForm kCameraStartupForms[] = {
    {703, 2, {186, 191, 256, 261}},  // V5R19
    {698, 2, {186, 191, 251, 256}},  // V5R20
    {715, 3, {182, 187, 258, 263}},  // V5R21
};

// The project's default camera of the camera start-up stream: the nine
// direction cosines and the eye position, the view angle (degrees), the focus
// distance and the zoom, as doubles' bit patterns (the values every form writes).
constexpr std::uint64_t kCameraMatrixBits[12] = {
    0xBFD4E07AF41DBDB1, 0xBFECCC6526A10C89, 0xBFD28387BFE158E7, 0xBFE2A4D06A3EE9B2,
    0x3FDBAC3C1E5543BA, 0xBFE605992429606F, 0x3FE7D2375F19BB66, 0xBFACA523DEEB19F8,
    0xBFE54ABD5F322E3F, 0x404984F8E0000000, 0xC01FD4A640000000, 0xC049B240A0000000};
constexpr std::uint64_t kCameraViewAngleBits = 0x402AFFFFA0000000;
constexpr std::uint64_t kCameraFocusBits = 0x4050EF3A40000000;
constexpr std::uint64_t kCameraZoomBits = 0x3FAF7BCD60000000;

// The long form (V5-6R2015 on, 3,610 bytes at V5-6R2016; the V5-6R2015 build
// text makes every field after the header 26 bytes later). Offsets in the
// V5-6R2016 layout: the time words, the objects' tags, the camera's values and
// the 15 knowledge parameters' values.
constexpr std::size_t kLongFormLength = 3610;
constexpr std::size_t kLongTimes[] = {494, 499, 568, 573, 980, 1059, 1122, 1244, 1307,
                                      1374, 1484, 1539, 1606, 1669, 1732, 1795, 1862};
// The manager's tag T0, the camera's first (T0 + 3) and trailing (T0 + 2) tags,
// then the parameters' tags T0 + 4 to T0 + 18, one per parameter in serial order.
constexpr std::size_t kLongManagerTag = 524, kLongCameraTag = 552, kLongCameraTrailingTag = 941;
constexpr std::size_t kLongParameterTags[15] = {969,  1048, 1111, 1178, 1233, 1296, 1363, 1426,
                                                1473, 1528, 1595, 1658, 1721, 1784, 1851};
// The camera's 32-bit value before its change time and the parameters' values
// at the same place (no relation to other fields in the saved files).
constexpr std::size_t kLongSessionWords[14] = {563,  975,  1054, 1117, 1239, 1302, 1369,
                                               1479, 1534, 1601, 1664, 1727, 1790, 1857};
constexpr std::size_t kLongMatrix = 595, kLongViewAngle = 720, kLongFocus = 737, kLongZoom = 754;
// KweTargetX/Y/Z, KweZenithX/Y/Z, KweZoom, KweOriginX/Y/Z, KweViewAngle, KweFocus.
constexpr std::size_t kLongTarget[3] = {999, 1078, 1145};
constexpr std::size_t kLongZenith[3] = {1263, 1330, 1393};
constexpr std::size_t kLongKweZoom = 1562;
constexpr std::size_t kLongOrigin[3] = {1625, 1688, 1751};
constexpr std::size_t kLongKweViewAngle = 1818, kLongKweFocus = 1885;
constexpr std::size_t kLongManagerId = 477;

// The catalog manager's tag (T0 of the stream's objects) and the camera's session word.
constexpr std::uint32_t kCameraStartupTag = 0x79E9;
constexpr std::uint32_t kCameraSessionWord = 0x3473D72B;

double BitsToDouble(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PutHex(std::string& hex, std::size_t at, const std::string& bytesHex) {
  if (2 * at + bytesHex.size() <= hex.size()) hex.replace(2 * at, bytesHex.size(), bytesHex);
}

// A 5-byte integer: 80 and the little-endian 32 bits.
std::string Int32Hex(std::uint32_t v) {
  std::string out = "80";
  for (int b = 0; b < 4; ++b) AppendHexByte(static_cast<std::uint8_t>(v >> (8 * b)), out);
  return out;
}

// A real in its 9-byte form: E6 and the little-endian double.
std::string RealHex(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  std::string out = "E6";
  for (int b = 0; b < 8; ++b) AppendHexByte(static_cast<std::uint8_t>(bits >> (8 * b)), out);
  return out;
}

std::uint32_t BigEndianWord(const std::array<std::uint8_t, 16>& id, std::size_t word) {
  return static_cast<std::uint32_t>(id[4 * word]) << 24 | static_cast<std::uint32_t>(id[4 * word + 1]) << 16 |
         static_cast<std::uint32_t>(id[4 * word + 2]) << 8 | id[4 * word + 3];
}

// Fills the long form's per-file fields: the manager's identifier (the
// container's with n + 2), every time word the container's t, the objects'
// tags from T0, the camera and the parameters' values (the parameters repeat
// the camera: the target is the eye moved by the focus distance along the
// third axis, the zenith the second axis, the origin the eye, the focus 12 over
// the tangent of the view angle).
std::string CameraStartupLongForm(std::string hex) {
  const std::size_t shift = hex.size() / 2 - kLongFormLength;
  const auto at = [shift](std::size_t offset) { return offset >= 100 ? offset + shift : offset; };
  const std::array<std::uint8_t, 16> id = IdentifierBytes(kCameraStartupContainerId);
  std::string managerHex;
  for (std::size_t w = 0; w < 4; ++w) {
    const std::uint32_t word = BigEndianWord(id, w) + (w == 3 ? 2u : 0u);
    for (int b = 3; b >= 0; --b) AppendHexByte(static_cast<std::uint8_t>(word >> (8 * b)), managerHex);
  }
  PutHex(hex, at(kLongManagerId), managerHex);
  const std::string time = Int32Hex(BigEndianWord(id, 2));
  for (std::size_t offset : kLongTimes) PutHex(hex, at(offset), time);
  PutHex(hex, at(kLongManagerTag), Int32Hex(kCameraStartupTag));
  PutHex(hex, at(kLongCameraTag), Int32Hex(kCameraStartupTag + 3));
  PutHex(hex, at(kLongCameraTrailingTag), Int32Hex(kCameraStartupTag + 2));
  for (std::size_t k = 0; k < 15; ++k) {
    PutHex(hex, at(kLongParameterTags[k]), Int32Hex(kCameraStartupTag + 4 + static_cast<std::uint32_t>(k)));
  }
  for (std::size_t k = 0; k < 14; ++k) {
    PutHex(hex, at(kLongSessionWords[k]), Int32Hex(kCameraSessionWord + static_cast<std::uint32_t>(k)));
  }
  double m[12];
  std::string matrixHex;
  for (std::size_t i = 0; i < 12; ++i) {
    m[i] = BitsToDouble(kCameraMatrixBits[i]);
    matrixHex += RealHex(m[i]);
  }
  PutHex(hex, at(kLongMatrix), matrixHex);
  const double angle = BitsToDouble(kCameraViewAngleBits), focus = BitsToDouble(kCameraFocusBits),
               zoom = BitsToDouble(kCameraZoomBits);
  PutHex(hex, at(kLongViewAngle), RealHex(angle));
  PutHex(hex, at(kLongFocus), RealHex(focus));
  PutHex(hex, at(kLongZoom), RealHex(zoom));
  for (std::size_t i = 0; i < 3; ++i) {
    PutHex(hex, at(kLongTarget[i]), RealHex(m[9 + i] - focus * m[6 + i]));
    PutHex(hex, at(kLongZenith[i]), RealHex(m[3 + i]));
    PutHex(hex, at(kLongOrigin[i]), RealHex(m[9 + i]));
  }
  PutHex(hex, at(kLongKweZoom), RealHex(zoom));
  PutHex(hex, at(kLongKweViewAngle), RealHex(angle));
  PutHex(hex, at(kLongKweFocus), RealHex(12.0 / std::tan(angle * std::numbers::pi / 180.0)));
  return hex;
}

}  // namespace

// The camera start-up spec stream: the row's bytes with the catalog manager's
// identifier, the objects' stamps (the container's creation time, its third
// word) and a product's data-section value 85 after the camera's data block
// (129 of 131 saved products; most saved parts hold 8A there). The long form
// of the later releases has its own fields.
std::string CameraStartupStream(int release, bool product) {
  std::string hex = ConstantBlockHex(ConstantBlockId::CameraStartupSpecStream, release);
  if (hex.size() > 2 * kCameraStartupStreamCapacity) return {};
  if (hex.size() >= 2 * kLongFormLength) return CameraStartupLongForm(std::move(hex));
  const CameraStartupForm* form = nullptr;
  for (const CameraStartupForm& f : kCameraStartupForms) {
    if (hex.size() == 2 * f.length) form = &f;
  }
  if (form == nullptr) return {};
  // From V5R19 on the header carries the document's own stamp, as every spec
  // stream of a saved file does (the V5R21 form at 12-14 is taken with theirs).
  const SectionedStamp* header = SectionedStampAt(release);
  const std::string_view build = header != nullptr ? std::string_view(header->build) : std::string_view();
  std::string length;
  AppendHexByte(static_cast<std::uint8_t>(build.size() + 1), length);
  if (release >= 9 && header != nullptr && hex.size() > 2 * (83 + build.size()) && hex.compare(2 * 82, 2, length) == 0) {
    std::string version;
    AppendHexByte(header->version, version);
    hex.replace(2 * 4, 2, version);
    std::string text;
    for (char c : build) AppendHexByte(static_cast<std::uint8_t>(c), text);
    hex.replace(2 * 83, text.size(), text);
  }
  const std::array<std::uint8_t, 16> id = IdentifierBytes(kCameraStartupContainerId);
  std::array<std::uint8_t, 16> manager = id;
  const std::uint32_t last =
      (static_cast<std::uint32_t>(id[12]) << 24 | id[13] << 16 | id[14] << 8 | id[15]) + form->idStep;
  for (int b = 0; b < 4; ++b) manager[15 - b] = static_cast<std::uint8_t>(last >> (8 * b));
  std::string managerHex;
  for (std::uint8_t b : manager) AppendHexByte(b, managerHex);
  hex.replace(2 * 164, managerHex.size(), managerHex);
  std::string stamp;
  for (int b = 11; b >= 8; --b) AppendHexByte(id[static_cast<std::size_t>(b)], stamp);
  for (std::size_t at : form->stamps) hex.replace(2 * at, stamp.size(), stamp);
  // The camera's data block ends with the time word F6FA9941; the value follows.
  for (std::size_t at = product ? hex.find("F6FA9941") : std::string::npos; at != std::string::npos;
       at = hex.find("F6FA9941", at + 1)) {
    if (at % 2 == 0 && at + 10 <= hex.size()) {
      hex.replace(at + 8, 2, "85");
      break;
    }
  }
  return hex;
}

std::string CameraStartupGroupHex(int own, int release, bool product) {
  std::string hex = CameraStartupStream(release, product);
  if (hex.empty()) return {};
  hex += StoragePropertyStream("CameraStartupContainer", "CameraStartupContainer",
                               IdentifierBytes(kCameraStartupContainerId), false, release);
  hex += PropertySets(ConstantBlockId::ProductCamStUpPropertySets, release, {12});
  hex += ThreeChildBlock(own, "Cont_7274ec3a_504_4a4072ae_346");
  if (hex.size() != 2 * (CameraStartupStreamBytes(release) + kCameraStartupGroupBlocks)) return {};
  return hex;
}

CProductCamStUp::CProductCamStUp()
    : CProductContainer({1184 + 2 * kCameraStartupStreamCapacity, {0, 661}, {661, 141}, {802, 381},
                         {1183, 1 + 2 * kCameraStartupStreamCapacity}}) {}

int CProductCamStUp::BuildContent(CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  return Fill(document, kProductCamStUpContainer,
              // The raw form (270 bytes), as in every saved part and product.
              StoragePropertyStream("CameraStartupContainer", "CameraStartupContainer",
                                    IdentifierBytes(kCameraStartupContainerId), false, release),
              PropertySets(ConstantBlockId::ProductCamStUpPropertySets, release, {12}),
              ThreeChildBlock(11 + FlagOffset(document), "Cont_7274ec3a_504_4a4072ae_346"),
              CameraStartupStream(release));
}

CProductWorkScene::CProductWorkScene() : CProductContainer({912, {285, 627}, {0, 0}, {0, 285}, {0, 0}}) {}

int CProductWorkScene::BuildContent(CCatiaV5File& document) {
  const int own = 15 + FlagOffset(document);
  return Fill(document, kProductWorkSceneContainer,
              StoragePropertyStream("CATWorkSceneContainer", "Scenes",
                                    IdentifierBytes("7274EC3A 0000046C 4A40767A 00000353"), true,
                                    document.m_releaseIndex),
              "", StorageBlock(own, {{own + 2, "CATStorageProperty"}, {own + 1, "Cont_7274ec3a_46c_4a40767a_353"}}),
              "");
}

CProductWorkSceneProd::CProductWorkSceneProd()
    : CProductContainer({1165, {381, 643}, {1024, 141}, {0, 381}, {0, 0}}) {}

int CProductWorkSceneProd::BuildContent(CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  return Fill(document, kProductWorkSceneProdContainer,
              StoragePropertyStream("CATWorkSceneProdContainer", "prodScenes",
                                    IdentifierBytes("7274EC3A 0000046C 4A40767A 0000035B"), true, release),
              PropertySets(ConstantBlockId::ProductWorkSceneProdPropertySets, release, {12}),
              ThreeChildBlock(18 + FlagOffset(document), "Cont_7274ec3a_46c_4a40767a_35b"), "");
}

CTTRSCont::CTTRSCont() : CProductContainer({1034, {0, 499}, {499, 149}, {648, 386}, {0, 0}}) {}

int CTTRSCont::BuildContent(CCatiaV5File& document) {
  if (document.m_documentKind != kDocumentKindProduct) return -1;
  const int release = document.m_releaseIndex;
  const std::string storage = StoragePropertyStream("CATTTRSCont", "CATTTRSCont",
                                                    IdentifierBytes("6A678A5B 00001E8C 5A1000FA 00000C51"), false, release);
  return Fill(document, kTTRSContainer, storage, PropertySets(ConstantBlockId::TTRSPropertySets, release, {16}),
              ThreeChildBlock(11 + FlagOffset(document) + SceneOffset(document), "Cont_6a678a5b_1e8c_5a1000fa_c51"),
              "");
}
