// The face-colour scan of a part's raw CGR data (releases below 14): the scan
// fields of CC5CgrStream, declared inside it through CATV5_CGR_SCAN_MEMBERS.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CC5PartInside;

// What the id searches look up, built once per attached buffer.
struct CgrScanIndex {
  bool built = false;
  // Value -> positions (ascending) where the FF FF 02 record condition holds.
  std::unordered_map<std::uint32_t, std::vector<std::int32_t>> idRecords;
  // Value -> positions (ascending) preceded by "R" or by "S" 01.
  std::unordered_map<std::uint32_t, std::vector<std::int32_t>> taggedRecords;
  // The values that stand at a position before the first marker.
  std::unordered_set<std::uint32_t> beforeFirstMarker;
};

// clang-format off
#define CATV5_CGR_SCAN_MEMBERS                                                                    \
 public:                                                                                           \
  /* Attaches the part's CGR data (the document is parsed first): below */                        \
  /* release 14 the buffer, its scan range and its marker range. */                                \
  void AttachPartData(const unsigned char* data, std::uint32_t size);                              \
  /* Below release 14 the face tags and the scan; from 14 the "SurfacicReps" pass. */              \
  void CollectFaceColors(CC5PartInside* part);                                                     \
  /* The tags of the faces of the part's shown solid, surface and compound */                      \
  /* groups: solid faces and surface faces (an unbounded plane by its group). */                   \
  void CollectFaceTags(CC5PartInside* part);                                                       \
  /* Face tags the scan looks for: solid faces (kind 0) and surface faces (kind 1); */           \
  /* tags mostly come in ascending order, so the end is tried first. */                            \
  void AddSolidFaceId(std::uint32_t tag) { m_solidFaceIds.emplace_hint(m_solidFaceIds.end(), tag, -1); } \
  void AddSurfaceFaceId(std::uint32_t tag) { m_surfaceFaceIds.emplace_hint(m_surfaceFaceIds.end(), tag, -1); } \
  void ScanFaceColors();                                                                           \
  /* The scan's colour of a tag: kind 0 solid faces, 1 surface faces; false */                    \
  /* from release 14 on and for a tag without a colour (rgb untouched). */                         \
  bool GetFaceColor(std::uint32_t tag, int rgb[3], int kind, int unused);                          \
  /* 255 - alpha of the tag's colour record; value 0 first. */                                     \
  bool GetFaceTransparency(std::uint32_t tag, int* value, int kind, int unused);                   \
  bool FindIdRecord(std::uint32_t tag, std::int32_t* position);                                    \
  bool FindTaggedIdRecord(std::uint32_t tag, std::int32_t* position);                              \
  bool ReadColorAt(std::int32_t position, int rgb[3]) const;                                       \
  bool ReadRecordColor(std::int32_t position, int values[4], int kind) const;                      \
  bool IsColorRecordMarker() const { return ColorMarkerAt(m_scanPosition); }                       \
  bool IsAltColorRecordMarker() const { return AltMarkerAt(m_scanPosition, nullptr); }             \
  bool IsSolidColorRecordAt(std::int32_t position, std::int32_t end) const;                        \
  bool IsSurfaceColorRecordAt(std::int32_t position, std::int32_t end) const;                      \
  void AdvanceScan(int n) { m_scanPosition += n; }                                                 \
  /* Empties the maps and releases an owned buffer (the part deletes the document). */            \
  void Clear();                                                                                    \
  std::uint32_t GetScanSize() const { return m_scanSize; }                                         \
  std::int32_t GetScanStart() const { return m_scanStart; }                                        \
  std::int32_t GetScanEnd() const { return m_scanEnd; }                                            \
  std::int32_t GetFirstMarker() const { return m_firstMarker; }                                    \
  std::int32_t GetLastMarker() const { return m_lastMarker; }                                      \
  bool IsV5FileMode() const { return m_v5FileMode != 0; }                                          \
  const std::map<std::uint32_t, std::array<int, 4>>& GetSolidFaceColors() const { return m_solidFaceColors; } \
  const std::map<std::uint32_t, std::array<int, 4>>& GetSurfaceFaceColors() const { return m_surfaceFaceColors; } \
  const std::map<std::uint32_t, int>& GetSolidFaceIds() const { return m_solidFaceIds; }           \
  const std::map<std::uint32_t, int>& GetSurfaceFaceIds() const { return m_surfaceFaceIds; }       \
                                                                                                   \
 private:                                                                                          \
  void InitScanRange();                                                                            \
  void FindMarkerRange();                                                                          \
  void BuildScanIndex();                                                                           \
  bool HasBytes(std::int64_t position, std::int64_t count) const {                                \
    return position >= 0 && position + count <= static_cast<std::int64_t>(m_scanSize);            \
  }                                                                                                \
  std::uint32_t ScanIntAt(std::int32_t position) const;                                            \
  bool ColorMarkerAt(std::int32_t position) const;                                                 \
  bool AltMarkerAt(std::int32_t position, bool* variant) const;                                    \
  /* The first colour-record marker (or second-kind marker) at or after the */                     \
  /* position and before end: its position, -1 for none. */                                        \
  std::int32_t NextColorMarker(std::int32_t position, std::int32_t end) const;                     \
  std::int32_t NextAltMarker(std::int32_t position, std::int32_t end) const;                       \
  int ColorMarkerKind(std::int32_t marker) const;                                                  \
  int TryFaceAt(std::int32_t q, std::uint32_t tag, bool atScanPosition);                           \
  const unsigned char* m_scanBuffer = nullptr;                                                     \
  std::unique_ptr<unsigned char[]> m_ownedScanBuffer;                                              \
  std::uint32_t m_scanSize = 0;                                                                    \
  std::int32_t m_scanPosition = 0;                                                                 \
  unsigned char m_v5FileMode = 0;                                                                  \
  std::int32_t m_scanStart = 0;                                                                    \
  std::int32_t m_scanEnd = 0;                                                                      \
  std::int32_t m_firstMarker = 0;                                                                  \
  std::int32_t m_lastMarker = 0;                                                                   \
  std::int32_t m_markerFlag = 0;                                                                   \
  std::map<std::uint32_t, int> m_solidFaceIds;                                                     \
  std::map<std::uint32_t, int> m_surfaceFaceIds;                                                   \
  std::map<std::uint32_t, std::array<int, 4>> m_solidFaceColors;                                   \
  std::map<std::uint32_t, std::array<int, 4>> m_surfaceFaceColors;                                 \
  /* Marker positions in ascending order, collected in one pass. */                                \
  std::vector<std::int32_t> m_colorMarkers;                                                        \
  std::vector<std::int32_t> m_altMarkers;                                                          \
  CgrScanIndex m_scanIndex;                                                                        \
                                                                                                   \
 public:
// clang-format on
