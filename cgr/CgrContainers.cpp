#include "cgr/CgrContainers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cgr/CgrFileLayout.h"
#include "core/containers/HexBuilder.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"

namespace {

constexpr int kLastRelease = 18;

// Release stamp by release index (V5R10 .. V5R28).
constexpr std::array<std::uint32_t, kLastRelease + 1> kReleaseStamps = {
    1101050, 1101110, 1101240, 1101340, 1101430, 1101510, 1101610, 1101730, 1101860, 1101910,
    1101910, 1101910, 1101910, 1101910, 1101910, 1101910, 1101910, 1101910, 1101910};

// Single-precision constants of the header data, as little-endian hex.
constexpr const char* kHeaderScale2 = "EE9B6E45";   // 3817.7456
constexpr const char* kHeaderScale = "C0157D45";    // 4049.3594
constexpr const char* kPointTwo = "CDCC4C3E";       // 0.2
constexpr const char* kOne = "0000803F";            // 1.0
constexpr const char* kPointZeroTwo = "0AD7A33C";   // 0.02
constexpr const char* kTen = "00002041";
constexpr const char* kTwenty = "0000A041";
constexpr const char* kThirty = "0000F041";

// From this release index the header's main data carries the longer form.
constexpr int kLongHeaderRelease = 8;
// Tolerancing version of the "V4V5_FDT" stamp stream, release index 4 to 9
// (the last row for 9 and later).
constexpr std::array<std::uint32_t, 6> kTolerancingVersions = {51401, 51500, 51600, 51704, 51800, 51900};
constexpr int kFirstAnnotationRelease = 4;
// Up to this release index the annotation storages hold the six CATTPS storages.
constexpr int kLastTpsStorageRelease = 6;

constexpr int kStorage = 1;
constexpr int kStream = 2;

bool ValidRelease(int r) { return r >= 0 && r <= kLastRelease; }

std::string HeaderStream2() {
  HexBuilder h;
  h.U8(0x01).U32(0).U8(0xFF).U32(56);
  h.Hex(kHeaderScale2).Bytes({0x00, 0x01}).Hex(kPointTwo).Hex(kOne).U8(0x01).Hex(kPointZeroTwo);
  h.Bytes({0x00, 0x01, 0x01}).Zeros(12).Hex(kTen).Hex(kTwenty).Hex(kThirty).U8(0x00).U8(0xFF).U32(0);
  return h.Take();
}

std::string HeaderMainData(int r) {
  const bool longForm = r >= kLongHeaderRelease;
  HexBuilder h;
  h.U8(0xFF).U32(longForm ? 62 : 58);
  h.Hex(kHeaderScale).Bytes({0x00, 0x01}).Hex(kPointTwo).Hex(kOne).U8(0x01).Hex(kPointZeroTwo);
  h.Bytes({0x00, longForm ? 0x01 : 0x00, 0x01}).Zeros(27).U8(0xFF).U32(0);
  if (longForm) h.U32(0);
  return h.Take();
}

}  // namespace

int CgrStoreRelease(const CCatiaV5File& document) {
  const int r = document.m_isCgrDocument != 0 ? document.m_cgrReleaseIndex : document.m_releaseIndex;
  return ValidRelease(r) ? r : -1;
}

std::uint32_t CgrReleaseStamp(int releaseIndex) {
  return ValidRelease(releaseIndex) ? kReleaseStamps[static_cast<std::size_t>(releaseIndex)] : 0;
}

std::string CgrStampStreamHex(int releaseIndex, std::uint32_t word) {
  HexBuilder h;
  h.U8(0x01).U32(CgrReleaseStamp(releaseIndex)).U32(word);
  return h.Take();
}

std::uint32_t CgrTolerancingVersion(int releaseIndex) {
  if (!ValidRelease(releaseIndex) || releaseIndex < kFirstAnnotationRelease) return 0;
  const int row = std::min(releaseIndex, kFirstAnnotationRelease + static_cast<int>(kTolerancingVersions.size()) - 1);
  return kTolerancingVersions[static_cast<std::size_t>(row - kFirstAnnotationRelease)];
}

int CCGRGUID_File::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r == 2) {
    m_content = StorageBlock(2, {{6, "MAIN", kStream}, {5, "Describe", kStream}, {4, "Header", kStream},
                                 {3, "SceneGraph", kStream}});
  } else {
    std::vector<StorageChild> children = {
        {10, "SceneGraph", kStorage}, {7, "Header", kStorage}, {4, "Describe", kStorage}, {3, "MAIN", kStream}};
    if (CgrLayoutOf(document).annotations)
      children.insert(children.begin(), StorageChild{14, "Applicative Containers", kStorage});
    m_content = StorageBlock(2, children);
  }
  document.RegisterCgrFileContainer(kCgrGuidFile, this);
  return 0;
}

int CCGRHeader::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 2) return 0;
  if (r == 2) {
    m_content = HeaderStream2();
    document.RegisterCgrStream(kCgrHeaderFlat, this);
  } else {
    m_content = StorageBlock(7, {{9, "MainDataStream", kStream}, {8, "Header", kStream}});
    document.RegisterCgrStream(kCgrHeaderRecord, this);
  }
  return 0;
}

int CCGRDescribe::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 2) return 0;
  if (r == 2) {
    HexBuilder h;
    h.Bytes({0x01, 0x00, 0x00, 0x00, 0x00}).U32(CgrReleaseStamp(2)).Hex(kCgrDescribeTail);
    m_content = h.Take();
    document.RegisterCgrStream(kCgrDescribeFlat, this);
  } else {
    m_content = StorageBlock(4, {{6, "MainDataStream", kStream}, {5, "Describe", kStream}});
    document.RegisterCgrStream(kCgrDescribeRecord, this);
  }
  return 0;
}

int CCGRMain::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r == 2) {
    m_content = "0101000000";
  } else if (r >= 3) {
    m_content = CgrStampStreamHex(r, 1);
  }
  document.RegisterCgrStream(kCgrMain, this);
  return 0;
}

int CCGRSceneGraph1::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 3) return 0;
  std::vector<StorageChild> children;
  if (CgrLayoutOf(document).surfacic) children.push_back({13, "SurfacicReps", kStream});
  children.push_back({12, "MainDataStream", kStream});
  children.push_back({11, "SceneGraph", kStream});
  m_content = StorageBlock(10, children);
  document.RegisterCgrStream(kCgrSceneGraph1, this);
  return 0;
}

namespace {

// The stamp streams that exist from release index 3 on.
int BuildStampStream(CContainerObject& container, CCatiaV5File& document, int number) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 3) return 0;
  container.m_content = CgrStampStreamHex(r, 0);
  document.RegisterCgrStream(number, &container);
  return 0;
}

}  // namespace

int CCGRSceneGraph2::BuildContent(CCatiaV5File& document) { return BuildStampStream(*this, document, kCgrSceneGraph2); }
int CCGRDescribe2::BuildContent(CCatiaV5File& document) { return BuildStampStream(*this, document, kCgrDescribe2); }
int CCGRHeader2::BuildContent(CCatiaV5File& document) { return BuildStampStream(*this, document, kCgrHeader2); }

int CCGRMainDataStream1::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r >= 3) {
    HexBuilder h;
    h.U32(CgrReleaseStamp(r)).Hex(kCgrDescribeTail);
    m_content = h.Take();
  }
  document.RegisterCgrStream(kCgrMainDataStream1, this);
  return 0;
}

int CCGRMainDataStream2::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r >= 3) m_content = HeaderMainData(r);
  document.RegisterCgrStream(kCgrMainDataStream2, this);
  return 0;
}

int CCGRAnnotation::BuildContent(CCatiaV5File& document) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (!CgrLayoutOf(document).annotations) return 0;
  std::string hex = StorageBlock(14, {{17, "V4V5_FDT", kStorage}, {16, "MainDataStream", kStream},
                                      {15, "Applicative Containers", kStream}});
  hex += CgrStampStreamHex(r, 0);
  // 0xFF, the count 1, then the 8-character name "V4V5_FDT".
  hex += "FF0100000008563456355F464454";
  if (r <= kLastTpsStorageRelease) {
    hex += StorageBlock(17, {{29, "CATTPSCapCont", kStorage},
                             {27, "CATTPSTPS2DCont", kStorage},
                             {25, "CATTPSTTRSCont", kStorage},
                             {23, "CATTPSModelCont", kStorage},
                             {21, "CATTPSViewCont", kStorage},
                             {19, "CATTPSTPSCont", kStorage},
                             {18, "V4V5_FDT", kStream}});
  } else {
    // The record's own id field holds 26, while its directory entry has id 17.
    hex += StorageBlock(26, {{19, "MainDataStream", kStream}, {18, "V4V5_FDT", kStream}});
  }
  hex += CgrStampStreamHex(r, CgrTolerancingVersion(r));
  if (r <= kLastTpsStorageRelease) {
    // Each CATTPS storage's record, then its stamp stream. The "MainDataStream"
    // of "CATTPSTPS2DCont" and "CATTPSCapCont" shares id 34.
    const std::vector<StorageChild> storages[] = {
        {{32, "MainDataStream", kStream}, {20, "CATTPSTPSCont", kStream}},
        {{33, "MainDataStream", kStream}, {22, "CATTPSViewCont", kStream}},
        {{31, "MainDataStream", kStream}, {24, "CATTPSModelCont", kStream}},
        {{26, "CATTPSTTRSCont", kStream}},
        {{34, "MainDataStream", kStream}, {28, "CATTPSTPS2DCont", kStream}},
        {{34, "MainDataStream", kStream}, {30, "CATTPSCapCont", kStream}},
    };
    int id = 19;
    for (const std::vector<StorageChild>& children : storages) {
      hex += StorageBlock(id, children);
      hex += CgrStampStreamHex(r, 0);
      id += 2;
    }
  }
  m_content = std::move(hex);
  document.RegisterCgrStream(kCgrAnnotation, this);
  return 0;
}
