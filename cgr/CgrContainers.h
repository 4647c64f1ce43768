// The fixed streams of a CGR file: one container class per stream. Each builds
// its bytes as hex text for the store's release index and registers itself in
// the document's CGR stream registry (the root storage record in the CGR file
// registry); the document's write-outs then write what was registered.
#pragma once

#include <cstdint>
#include <string>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

// Numbers of the CGR stream registry.
enum CgrStreamNumber : int {
  kCgrHeaderFlat = 0,      // "Header" as a plain stream (release index 2)
  kCgrDescribeFlat = 1,    // "Describe" as a plain stream (release index 2)
  kCgrMain = 2,
  kCgrSceneGraph1 = 3,
  kCgrSceneGraph2 = 4,
  kCgrDescribeRecord = 5,  // "Describe" storage record (from release index 3)
  kCgrDescribe2 = 6,
  kCgrMainDataStream1 = 7,
  kCgrMainDataStream2 = 8,
  kCgrHeaderRecord = 9,    // "Header" storage record (from release index 3)
  kCgrHeader2 = 10,
  kCgrAnnotation = 12,     // the annotation storage records and small streams
  kCgrAnnotXml = 13,       // the tolerancing XML
  kCgrAnnotBlock4 = 14,    // the annotations' scene-graph block (release index 4 to 6)
  kCgrAnnotBlock5 = 15,    // the view planes' scene-graph block (release index 4 to 6)
};
// Number of the root storage record in the CGR file registry.
inline constexpr int kCgrGuidFile = 0;

// The 15 bytes that follow the release stamp in the describe data and in the
// header block of the flat files.
inline constexpr const char* kCgrDescribeTail = "3600000007000000B1010B0108024F";

// The release index a CGR store is written for: the CGR document's own, or a
// part's for the store nested in its CGR container. -1 outside 0..18.
int CgrStoreRelease(const CCatiaV5File& document);
// The 32-bit release stamp of the CGR streams; 0 for a release index outside 0..18.
std::uint32_t CgrReleaseStamp(int releaseIndex);
// A 9-byte stamp stream: 0x01, the release stamp, the word (all little-endian).
std::string CgrStampStreamHex(int releaseIndex, std::uint32_t word);
// The tolerancing version in the "V4V5_FDT" stamp stream; 0 below release index 4.
std::uint32_t CgrTolerancingVersion(int releaseIndex);

// Every class: Build registers the object and returns 0; -1 for a release
// index outside 0..18 (nothing registered). A release index for which the
// stream does not exist registers nothing, or registers an empty text where
// the write-out expects an entry.
class CCGRGUID_File : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRHeader : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRDescribe : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRMain : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRSceneGraph1 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRSceneGraph2 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRDescribe2 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRMainDataStream1 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRMainDataStream2 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
class CCGRHeader2 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
// The annotation storages' records and small streams, back to back; registers
// nothing below release index 4 or when the document holds no annotations.
class CCGRAnnotation : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
