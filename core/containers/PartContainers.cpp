/*
 * Turns a document's release index, kind and flags into the streams of its feature containers.
 * Most builders fill up to three hex texts (storage property, property sets, storage block), and
 * Register joins them into the content and hands the object to the document. The standard
 * container holds raw bytes instead, so it converts the hex streams before adding them. Storage
 * blocks carry stream numbers that depend on which optional containers the document has, so a
 * change to one container's numbers has to be carried through to those that count past it.
 */
#include "core/containers/PartContainers.h"

#include <algorithm>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

bool IsProduct(const CCatiaV5File& document) { return document.m_documentKind == kDocumentKindProduct; }

// Property-set entry lengths of the part spec container by release index: the
// eleven first entries, then entries of 10 bytes up to the block's length.
std::vector<int> PartSpecEntryLengths(int release) {
  std::vector<int> lengths = {39, 9, 9, 9, 9, 9, 9, 9, 8, 8, 9};
  // The sum of the eleven lengths above: 39 + 7 * 9 + 2 * 8 + 9. Change the list and this number
  // together, or the count of 10-byte entries goes wrong.
  int total = 127;
  const int length = ConstantBlockLength(ConstantBlockId::PartSpecPropertySets, release);
  // Adds whole entries only. A block of 147 bytes gets two of them (127, 137, 147), and so does
  // one of 156 bytes. A block shorter than 137 bytes keeps just the eleven.
  while (total + 10 <= length) {
    lengths.push_back(10);
    total += 10;
  }
  return lengths;
}

// Entries of 17 bytes, as many as the see-body block holds.
std::vector<int> SeeBodyEntryLengths(int release) {
  // The division drops a remainder, so 34 and 50 bytes both give 2 entries. The lower bound of 1
  // keeps the list from being empty when the block holds fewer than 17 bytes.
  const int entries = std::max(1, ConstantBlockLength(ConstantBlockId::SeeBodyPropertySets, release) / 17);
  return std::vector<int>(static_cast<std::size_t>(entries), 17);
}

void AppendU32(std::string& bytes, std::uint32_t value) {
  // Lowest byte first, whatever the byte order of the machine: 6 becomes 06 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A 32-bit length and the characters.
void AppendCounted(std::string& bytes, std::string_view text) {
  // The length counts the characters alone and no terminator is written, so "All" becomes 03 00 00
  // 00 41 6C 6C, 7 bytes.
  AppendU32(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.append(text);
}

// Takes int values because a braced list of char would reject constants such as 0xE7 where char is
// signed.
void AppendRaw(std::string& bytes, std::initializer_list<int> values) {
  for (int v : values) bytes.push_back(static_cast<char>(v));
}

std::string HexToByteString(const std::string& hex) {
  // Two digits make one byte. The string gets its full size first because the conversion writes
  // straight into its storage.
  std::string bytes(hex.size() / 2, '\0');
  HexToBytes(hex, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// A single entry spans the whole block, so its length changes with the release while the count
// stays at one.
std::vector<int> CameraEntryLengths(int release) {
  return {ConstantBlockLength(ConstantBlockId::CameraPropertySets, release)};
}

}  // namespace

// Builds the stream from the entry lengths alone, without the block's text, and halves the digit
// count. Sharing the length function with BuildContent keeps size and stream in step.
int PartSpecPropertySetsBytes(int release) {
  return static_cast<int>(PropertySetsStream(PartSpecEntryLengths(release)).size() / 2);
}
int SeeBodyPropertySetsBytes(int release) {
  return static_cast<int>(PropertySetsStream(SeeBodyEntryLengths(release)).size() / 2);
}
int CameraPropertySetsBytes(int release) {
  return static_cast<int>(PropertySetsStream(CameraEntryLengths(release)).size() / 2);
}

// Example: a product with materials and scenes at release index 5 gets 4 + 4 + 4 = 12, and at
// index 2 it gets 4 + 4 + 7 = 15. The drawing and standard containers add their own base to this.
int ProductContainerOffset(const CCatiaV5File& document) {
  int g = 4 * ((document.m_hasCameras ? 1 : 0) + (document.m_hasMaterials ? 1 : 0) + (document.m_hasSections ? 1 : 0));
  // Counted apart from the scenes because a product can hold this group without them. With scenes
  // both amounts apply, hence 8 or 11 in total.
  if (HoldsCameraStartupGroup(document)) g += 4;
  if (document.m_hasScenes) g += document.m_releaseIndex < 3 ? 7 : 4;
  return g;
}

void CPartContainer::Register(CCatiaV5File& document, int number) {
  // The content is complete before the document receives the object. A part that a builder leaves
  // unset, such as the property sets of CBRepMode, adds nothing.
  m_content = m_storageProperty + m_propertySets + m_storageBlock;
  document.RegisterContainer(number, this);
}

int CPartSPEC::BuildContent(CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  std::array<std::uint8_t, 16> identifier{};
  // The identifier comes from the document here, while the other containers use fixed ones. Its
  // text form, m_idTextC, names the "Cont_" child below, so both have to describe the same
  // identifier.
  HexToBytes(document.m_idC, identifier.data(), identifier.size());
  m_storageProperty =
      StoragePropertyStream("CATPrtCont", "CATPrtCont", identifier, StoragePropertyFormsAt(release).partSpec, release);
  m_propertySets = PropertySetsStream(PartSpecEntryLengths(release),
                                      ConstantBlockHex(ConstantBlockId::PartSpecPropertySets, release));
  std::vector<StorageChild> children;
  // Children are listed from the highest number down, so the optional one goes first. The same
  // flag moves the child numbers of the material and camera containers up by one.
  if (document.m_selectionSetContainerFlag) children.push_back({38, "Cont_7274ec3a_ee0_4aaddbc8_40c"});
  children.push_back({18, "CATPropertySets"});
  children.push_back({17, "CATStorageProperty"});
  children.push_back({16, "Cont_" + document.m_idTextC});
  m_storageBlock = StorageBlock(15, children);
  Register(document, kPartSpecContainer);
  return 0;
}

int CSeeBody::BuildContent(CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  // The 16 digits are 8 zero bytes ahead of the stream. They are kept in this member, so they
  // become part of the content.
  m_storageProperty = std::string(16, '0') +
                      StoragePropertyStream("CATSeeBodyCont", "CATSeeBodyCont",
                                            IdentifierBytes("F04075B5 0000052C 4163D934 0000028A"),
                                            StoragePropertyFormsAt(release).seeBody, release);
  m_propertySets =
      PropertySetsStream(SeeBodyEntryLengths(release), ConstantBlockHex(ConstantBlockId::SeeBodyPropertySets, release));
  // The "Cont_" name repeats the identifier above in lower case, each word without its leading
  // zeros: 0000052C becomes 52c. Change both together.
  m_storageBlock = StorageBlock(
      25, {{28, "CATPropertySets"}, {27, "CATStorageProperty"}, {26, "Cont_f04075b5_52c_4163d934_28a"}});
  Register(document, kSeeBodyContainer);
  return 0;
}

int CBRepMode::BuildContent(CCatiaV5File& document) {
  m_storageProperty = StoragePropertyStream("CATBRepModeContainer", "CATBRepModeContainer",
                                            IdentifierBytes("F04075B5 0000052C 4163D934 0000028C"),
                                            StoragePropertyFormsAt(document.m_releaseIndex).brepMode,
                                            document.m_releaseIndex);
  // There is no property-sets stream, so the block lists two children. Numbers 29 to 31 lie
  // between those of the see-body container (25 to 28) and a part's standard container (32 to 34).
  m_storageBlock = StorageBlock(29, {{31, "CATStorageProperty"}, {30, "Cont_f04075b5_52c_4163d934_28c"}});
  Register(document, kBRepModeContainer);
  return 0;
}

int CMaterialCont::BuildContent(CCatiaV5File& document) {
  if (IsProduct(document)) {
    // The form of a part's material container (the raw form from V5R20, as the
    // saved V5-6R2015 product holds it: 257 bytes).
    m_storageProperty = StoragePropertyStream("CATMaterialCont", "MaterialDataCont",
                                              IdentifierBytes("00000000 00001118 46E91C35 00000A53"),
                                              StoragePropertyFormsAt(document.m_releaseIndex).material,
                                              document.m_releaseIndex);
    // A product's camera container takes 11 to 14, itself and three children, so with cameras this
    // one starts at 15.
    const int own = document.m_hasCameras ? 15 : 11;
    m_storageBlock = StorageBlock(
        own, {{own + 3, "CATPropertySets"}, {own + 2, "CATStorageProperty"}, {own + 1, "Cont_0_1118_46e91c35_a53"}});
  } else {
    m_storageProperty = StoragePropertyStream("CATMaterialCont", "MaterialDataCont",
                                              IdentifierBytes("00000000 00001220 46012467 0000138E"),
                                              StoragePropertyFormsAt(document.m_releaseIndex).material,
                                              document.m_releaseIndex);
    // The own number stays 38; the children follow the selection-set stream.
    const int base = 39 + document.m_selectionSetContainerFlag;
    // With the selection-set flag at 1 the children are 40 to 42, without it 39 to 41.
    m_storageBlock = StorageBlock(
        38, {{base + 2, "CATPropertySets"}, {base + 1, "CATStorageProperty"}, {base, "Cont_0_1220_46012467_138e"}});
  }
  // Products and parts share this block, described by one entry of 16 bytes.
  m_propertySets =
      PropertySetsStream({16}, ConstantBlockHex(ConstantBlockId::MaterialPropertySets, document.m_releaseIndex));
  Register(document, kMaterialContainer);
  return 0;
}

int CCameraCont::BuildContent(CCatiaV5File& document) {
  // The form argument is fixed at true here, not looked up by release as for the other containers
  // of a part.
  m_storageProperty = StoragePropertyStream("CATCameraContainer", "Camera",
                                            IdentifierBytes("22586154 0000096C 46D255EC 000005FF"), true,
                                            document.m_releaseIndex);
  m_propertySets =
      PropertySetsStream(CameraEntryLengths(document.m_releaseIndex),
                         ConstantBlockHex(ConstantBlockId::CameraPropertySets, document.m_releaseIndex));
  // A material container counts for 4, itself and its three children. With both flags at 1 the
  // base is 39 + 1 + 4 = 44 and the children are 44 to 46.
  const int base = 39 + document.m_selectionSetContainerFlag + 4 * document.m_materialContainerFlag;
  m_storageBlock = StorageBlock(
      42, {{base + 2, "CATPropertySets"}, {base + 1, "CATStorageProperty"}, {base, "Cont_22586154_96c_46d255ec_5ff"}});
  Register(document, kCameraContainer);
  return 0;
}

int CDrwSPEC::BuildContent(CCatiaV5File& document) {
  if (IsProduct(document)) {
    m_storageProperty = StoragePropertyStream("CATDrwCont", "CATDrwCont",
                                              IdentifierBytes("6A678A5B 00001E8C 5A1000FA 00000C5A"), false,
                                              document.m_releaseIndex);
    m_propertySets = PropertySetsStream(
        {14, 14}, ConstantBlockHex(ConstantBlockId::ProductDrwPropertySets, document.m_releaseIndex));
    // With an offset of 4 the block's own number is 19 and its children run from 20 to 27. The
    // nine numbers end just below offset + 24, where the standard container starts.
    const int own = ProductContainerOffset(document) + 15;
    m_storageBlock = StorageBlock(own, {{own + 8, "Cont_6a678a5b_1e8c_5a1000fa_c63"},
                                        {own + 7, "Cont_6a678a5b_1e8c_5a1000fa_c62"},
                                        {own + 6, "Cont_6a678a5b_1e8c_5a1000fa_c61"},
                                        {own + 5, "Cont_6a678a5b_1e8c_5a1000fa_c60"},
                                        {own + 4, "Cont_6a678a5b_1e8c_5a1000fa_c5d"},
                                        {own + 3, "CATPropertySets"},
                                        {own + 2, "CATStorageProperty"},
                                        {own + 1, "Cont_6a678a5b_1e8c_5a1000fa_c5a"}});
  } else {
    const int release = document.m_releaseIndex;
    m_storageProperty = StoragePropertyStream("CATDrwCont", "CATDrwCont",
                                              IdentifierBytes("AD82FA52 00000550 4435E9A9 00000949"),
                                              StoragePropertyFormsAt(release).drawing, release);
    // One entry below release index 7, two from 7 on. Both arms spell out the vector type because
    // a bare braced list cannot stand in a conditional expression.
    m_propertySets = PropertySetsStream(release < 7 ? std::vector<int>{14} : std::vector<int>{14, 14},
                                        ConstantBlockHex(ConstantBlockId::DrwPropertySets, release));
  }
  Register(document, kDrwContainer);
  return 0;
}

// First of the four steps. Every step replaces m_content and registers under the same number, so
// m_content holds only the latest step's bytes, while each step's own member keeps its record.
int CStdCont::BuildValueRecords(CCatiaV5File& document) {
  m_std = "_STD";
  AppendU32(m_std, 1);
  AppendU32(m_std, 1);
  AppendCounted(m_std, "CATStdLayersAndFilters");
  AppendCounted(m_std, "CATLayersAndFilters");

  // The four zeros are added as a string of given length, since a literal converted from a
  // character pointer would end at its first zero.
  m_enm = std::string("_ENM") + std::string(4, '\0');

  m_typ = "_TYP";
  // The 2 matches the two types that follow, CATLayer and CATLayersFilter. In the same way the 3
  // and the 2 after their names match their attributes: Number, Name and Comment, then Name and
  // Value.
  AppendU32(m_typ, 2);
  AppendCounted(m_typ, "CATStdLayersAndFilters.CATLayer");
  AppendRaw(m_typ, {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00});
  AppendRaw(m_typ, {0x01});
  AppendCounted(m_typ, "Number");
  AppendRaw(m_typ, {0x01, 0x00, 0x00, 0x00, 0x00, 0x83, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0xE7, 0x03, 0x00, 0x00});
  // Appends directly to m_typ, so the order of the calls is the order in the record. "Name" with
  // "NoNameDefined" takes 1 + 8 + 10 + 17 = 36 bytes.
  auto textAttribute = [this](const char* name, const char* fallback) {
    AppendRaw(m_typ, {0x01});
    AppendCounted(m_typ, name);
    AppendRaw(m_typ, {0x01, 0x00, 0x00, 0x00, 0x00, 0x12, 0x01, 0x00, 0x00, 0x00});
    AppendCounted(m_typ, fallback);
  };
  textAttribute("Name", "NoNameDefined");
  textAttribute("Comment", "NoComment");
  AppendCounted(m_typ, "CATStdLayersAndFilters.CATLayersFilter");
  AppendRaw(m_typ, {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00});
  textAttribute("Name", "NoNameDefined");
  textAttribute("Value", "*");

  m_val = "_VAL";
  // The 6 matches three values written here and one in each of the three later steps. Adding or
  // removing a value in any step means changing this number.
  AppendU32(m_val, 6);
  AppendCounted(m_val, "CATStdLayersAndFilters.Current");
  AppendRaw(m_val, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  AppendCounted(m_val, "CATStdLayersAndFilters.Current.Filter");
  AppendRaw(m_val, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x12, 0x01, 0x00, 0x00, 0x00});
  AppendCounted(m_val, "All");
  AppendCounted(m_val, "CATStdLayersAndFilters");
  AppendRaw(m_val, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

  // The order is fixed: 61 + 8 + 267 + 149 = 485 bytes.
  m_content = m_std + m_enm + m_typ + m_val;
  document.RegisterContainer(kStdContainer, this);
  return 0;
}

int CStdCont::BuildLayersRecord(CCatiaV5File& document) {
  // Cleared because the record is built by appending; a second call would otherwise double it.
  m_layersRecord.clear();
  AppendCounted(m_layersRecord, "CATStdLayersAndFilters.Layers");
  AppendRaw(m_layersRecord, {0x01});
  AppendCounted(m_layersRecord, "CATLayer");
  AppendRaw(m_layersRecord, {0x01, 0x00, 0x00, 0x00, 0x00, 0x4E});
  m_content = m_layersRecord;
  document.RegisterContainer(kStdContainer, this);
  return 0;
}

int CStdCont::BuildLayersFiltersRecord(CCatiaV5File& document) {
  m_layersFiltersRecord.clear();
  AppendCounted(m_layersFiltersRecord, "CATStdLayersAndFilters.LayersFilters");
  AppendRaw(m_layersFiltersRecord, {0x01});
  AppendCounted(m_layersFiltersRecord, "CATLayersFilter");
  AppendRaw(m_layersFiltersRecord, {0x01, 0x00, 0x00, 0x00, 0x00, 0x4E});
  m_content = m_layersFiltersRecord;
  document.RegisterContainer(kStdContainer, this);
  return 0;
}

int CStdCont::BuildContainerBlocks(CCatiaV5File& document) {
  m_containerBlocks.clear();
  AppendCounted(m_containerBlocks, "CATStdLayersAndFilters.Current.Layer");
  AppendRaw(m_containerBlocks, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                0xFF});
  // Has to come after the Current.Layer record, the last of the six values, and before the storage
  // streams.
  m_containerBlocks += "_END";
  if (IsProduct(document)) {
    const int g = ProductContainerOffset(document);
    // The stream builders return hex text, but this container's content is flagged as bytes, so
    // their results are converted first.
    m_containerBlocks += HexToByteString(StoragePropertyStream(
        "CATStdCont", "CATStdCont", IdentifierBytes("6A678A5B 00001E8C 5A1000FA 00000C6A"), false,
        document.m_releaseIndex));
    // The numbers continue after the drawing container's, which end at g + 23. With g = 12 they
    // are 36 to 38.
    m_containerBlocks += HexToByteString(
        StorageBlock(g + 24, {{g + 26, "CATStorageProperty"}, {g + 25, "Cont_6a678a5b_1e8c_5a1000fa_c6a"}}));
  } else {
    m_containerBlocks += HexToByteString(
        StoragePropertyStream("CATStdCont", "CATStdCont", IdentifierBytes("F04075B5 0000052C 4163D935 00000310"),
                              StoragePropertyFormsAt(document.m_releaseIndex).standards, document.m_releaseIndex));
    m_containerBlocks +=
        HexToByteString(StorageBlock(32, {{34, "CATStorageProperty"}, {33, "Cont_f04075b5_52c_4163d935_310"}}));
  }
  m_content = m_containerBlocks;
  document.RegisterContainer(kStdContainer, this);
  return 0;
}
