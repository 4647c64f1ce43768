// The face-colour scan over a part's raw CGR data: marker tests, the scan of
// face tags standing in face records, the colour maps and their queries, and
// the on-demand id searches (over an index built once per buffer).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"

namespace {

// Results of TryFaceAt. kOutOfRange means nothing usable stands here and the look-ahead goes on;
// kRecorded means a colour was stored; kStopped means the tag already has a colour, which ends the
// look-ahead.
constexpr int kOutOfRange = 0;
constexpr int kRecorded = 1;
constexpr int kStopped = 2;

// The type of a face on a plane.
constexpr int kPlanarFaceType = 1200;

// The kind bytes an order-1 colour record marker may follow.
bool IsOrder1Kind(unsigned char k) { return k == 0x30 || k == 0x20 || k == 0xA0 || k == 0xB0; }

}  // namespace

// Reads four bytes, high byte first for order 0 and low byte first otherwise: 00 00 01 02 gives
// 258 in order 0. There is no bounds check, so callers test HasBytes(p, 4) or stay below
// m_scanEnd.
std::uint32_t CC5CgrStream::ScanIntAt(std::int32_t p) const {
  const unsigned char* b = m_scanBuffer + p;
  if (GetByteOrder() == 0)
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
}

bool CC5CgrStream::ColorMarkerAt(std::int32_t p) const {
  if (m_scanBuffer == nullptr) return false;
  const unsigned char* b = m_scanBuffer;
  // The length test covers the kind and the four colour bytes as well, so ColorMarkerKind and
  // ReadRecordColor can read them from a listed marker without testing again.
  if (GetByteOrder() == 0) {
    // FF 04 04 K, then red, green, blue, alpha.
    return HasBytes(p, 8) && b[p] == 0xFF && b[p + 1] == 0x04 && b[p + 2] == 0x04;
  }
  if (GetByteOrder() != 1 || !HasBytes(p, 7)) return false;
  // K 04 04 FF, then alpha, blue, green, red.
  if (b[p] != 0x04 || b[p + 1] != 0x04 || b[p + 2] != 0xFF) return false;
  // In this order the kind stands before the marker. At position 0 there is no such byte, and
  // ColorMarkerKind answers -1 for it.
  return p == 0 || IsOrder1Kind(b[p - 1]);
}

// Tests for the second kind of marker. The variant output becomes true only for the 04 34 00 form,
// which exists only in order 0.
bool CC5CgrStream::AltMarkerAt(std::int32_t p, bool* variant) const {
  if (variant != nullptr) *variant = false;
  // Six bytes cover the marker and the three colour bytes that ReadColorAt takes at offsets 3 to
  // 5.
  if (m_scanBuffer == nullptr || !HasBytes(p, 6)) return false;
  const unsigned char* b = m_scanBuffer;
  if (GetByteOrder() == 0) {
    if (b[p] == 0xFF && b[p + 1] == 0xFF && b[p + 2] == 0x04) return true;
    if (b[p] == 0x04 && b[p + 1] == 0x34 && b[p + 2] == 0x00) {
      if (variant != nullptr) *variant = true;
      return true;
    }
    return false;
  }
  // The searches read the kind at p - 1 in this order, so a marker at position 0 is refused.
  return GetByteOrder() == 1 && b[p] == 0x04 && b[p + 1] == 0xFF && b[p + 2] == 0xFF && p >= 1;
}

// Binary search in the sorted list; end is exclusive. With markers at 40 and 90, position 41 and
// end 90 give -1, while end 91 gives 90.
std::int32_t CC5CgrStream::NextColorMarker(std::int32_t position, std::int32_t end) const {
  auto at = std::lower_bound(m_colorMarkers.begin(), m_colorMarkers.end(), position);
  return at != m_colorMarkers.end() && *at < end ? *at : -1;
}

std::int32_t CC5CgrStream::NextAltMarker(std::int32_t position, std::int32_t end) const {
  auto at = std::lower_bound(m_altMarkers.begin(), m_altMarkers.end(), position);
  return at != m_altMarkers.end() && *at < end ? *at : -1;
}

// The marker must come from m_colorMarkers, which guarantees that the bytes read here exist.
int CC5CgrStream::ColorMarkerKind(std::int32_t marker) const {
  if (GetByteOrder() == 0) return m_scanBuffer[marker + 3];
  return marker > 0 ? m_scanBuffer[marker - 1] : -1;
}

bool CC5CgrStream::IsSolidColorRecordAt(std::int32_t position, std::int32_t end) const {
  const std::int32_t m = NextColorMarker(position, end);
  if (m < 0) return false;
  const int k = ColorMarkerKind(m);
  // The solid test works by exclusion and the surface test by inclusion: kinds 0x14 and 0x05
  // belong to neither, and the -1 of a marker at position 0 counts as solid.
  return k != 0x20 && k != 0x14 && k != 0x05 && k != 0xA0;
}

bool CC5CgrStream::IsSurfaceColorRecordAt(std::int32_t position, std::int32_t end) const {
  // Only the next marker is judged; if it has another kind, the search does not go on to a later
  // one.
  const std::int32_t m = NextColorMarker(position, end);
  if (m < 0) return false;
  const int k = ColorMarkerKind(m);
  return k == 0x20 || k == 0xA0;
}

bool CC5CgrStream::ReadRecordColor(std::int32_t position, int values[4], int kind) const {
  // The default colour is written first, so values is filled even when the result is false. The
  // kind only picks this default and does not influence which marker is read.
  if (kind == 0) {
    values[0] = 210, values[1] = 210, values[2] = 255;
  } else {
    values[0] = 243, values[1] = 254, values[2] = 177;
  }
  values[3] = 0;
  const std::int32_t m = NextColorMarker(position, m_scanEnd);
  if (m < 0) return false;
  const unsigned char* b = m_scanBuffer;
  if (GetByteOrder() == 0) {
    // The fourth value is transparency, the inverse of the stored alpha: alpha 255 gives 0, alpha
    // 55 gives 200.
    values[0] = b[m + 4], values[1] = b[m + 5], values[2] = b[m + 6], values[3] = 255 - b[m + 7];
  } else {
    // In order 1 the four bytes stand in reverse, so alpha comes first and red last.
    values[0] = b[m + 6], values[1] = b[m + 5], values[2] = b[m + 4], values[3] = 255 - b[m + 3];
  }
  return true;
}

// Reads the colour after the next marker of the second kind, which has no alpha here. When the
// result is false rgb holds the default 243, 254, 177.
bool CC5CgrStream::ReadColorAt(std::int32_t position, int rgb[3]) const {
  rgb[0] = 243, rgb[1] = 254, rgb[2] = 177;
  if (GetByteOrder() != 0 && GetByteOrder() != 1) return false;
  const std::int32_t m = NextAltMarker(position, m_scanEnd);
  if (m < 0) return false;
  const unsigned char* b = m_scanBuffer;
  if (GetByteOrder() == 0) {
    rgb[0] = b[m + 3], rgb[1] = b[m + 4], rgb[2] = b[m + 5];
  } else {
    rgb[0] = b[m + 5], rgb[1] = b[m + 4], rgb[2] = b[m + 3];
  }
  return true;
}

void CC5CgrStream::InitScanRange() {
  m_v5FileMode = 0;
  m_scanStart = 0;
  const auto size = static_cast<std::int64_t>(m_scanSize);
  // The end stays four bytes short of the data so that a four-byte value fits at each scanned
  // position: for size 100 the end is 96, and the last value read covers bytes 95 to 98.
  std::int64_t end = size - 4;
  if (m_scanSize >= 2 && m_scanBuffer[0] == 'V' && m_scanBuffer[1] == '5') {
    m_v5FileMode = 1;
    m_scanStart = GetByteOrder() == 0 ? 64 : 73;
    std::int64_t length = size;
    if (m_scanSize >= 12) {
      const unsigned char* p = m_scanBuffer + 8;
      // The length at offset 8 is read high byte first, whatever the byte order of the stream.
      length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
    // A stated length beyond the buffer is cut to the buffer: 5000 stated with 1000 bytes present
    // gives 996.
    end = std::min(length, size) - 4;
  }
  // Data shorter than four bytes would give a negative end; 0 makes the scan empty.
  m_scanEnd = static_cast<std::int32_t>(std::max<std::int64_t>(end, 0));
  // The whole range is the default. It stays in V5 file mode, where FindMarkerRange is not called.
  m_firstMarker = 0;
  m_lastMarker = m_scanEnd;
  // One pass collects the positions of both marker kinds.
  m_colorMarkers.clear();
  m_altMarkers.clear();
  for (std::int32_t p = m_scanStart; p < m_scanEnd; ++p) {
    if (ColorMarkerAt(p)) m_colorMarkers.push_back(p);
    if (AltMarkerAt(p, nullptr)) m_altMarkers.push_back(p);
  }
  // The index holds positions in the former buffer. Resetting it also clears its built flag, so
  // the next search builds it anew.
  m_scanIndex = CgrScanIndex();
}

// Narrows the marker range using the lists that InitScanRange collected, so it must run after it.
// Without markers the range stays 0 to m_scanEnd.
void CC5CgrStream::FindMarkerRange() {
  m_firstMarker = 0;
  m_lastMarker = m_scanEnd;
  // The first and last positions where either kind stands (merged lists).
  std::int32_t first = -1, last = -1;
  if (!m_colorMarkers.empty()) first = m_colorMarkers.front(), last = m_colorMarkers.back();
  if (!m_altMarkers.empty()) {
    // Here -1 means that the other list is empty, so it must not take part in the minimum.
    first = first < 0 ? m_altMarkers.front() : std::min(first, m_altMarkers.front());
    last = std::max(last, m_altMarkers.back());
  }
  if (last >= 0) {
    m_lastMarker = last;
    // A marker at 0 leaves the first marker at 0: the next one above 0 counts.
    if (first > 0) {
      m_firstMarker = first;
    } else {
      auto above = [](const std::vector<std::int32_t>& v) {
        auto at = std::upper_bound(v.begin(), v.end(), 0);
        return at != v.end() ? *at : -1;
      };
      const std::int32_t a = above(m_colorMarkers), b = above(m_altMarkers);
      // With colour markers at 0 and 50 and a second-kind marker at 30, the first marker becomes
      // 30. If nothing stands above 0 it stays 0.
      m_firstMarker = a < 0 ? (b < 0 ? 0 : b) : (b < 0 ? a : std::min(a, b));
    }
  }
}

// Connects the stream to the owner's document, and without one does nothing. Parsing comes first
// because the document's data and size are asked for afterwards.
void CC5CgrStream::AttachPartData(const unsigned char* data, std::uint32_t size) {
  CC5Cgr* cgr = m_owner != nullptr ? m_owner->GetCgrDocument() : nullptr;
  if (cgr == nullptr) return;
  // From release 14 on a document without an error text is only parsed; no scan buffer is set up.
  if (cgr->GetRelease() >= 14 && cgr->GetErrorText() == nullptr) {
    cgr->ParseStream(0);
    return;
  }
  cgr->ParseStream(0);
  m_ownedScanBuffer.reset();
  if (cgr->GetData() != nullptr && cgr->GetSize() != 0) {
    // The document's own data is borrowed, not copied, so it has to outlive its use by this
    // stream.
    m_scanBuffer = cgr->GetData();
    m_scanSize = cgr->GetSize();
  } else {
    if (data == nullptr) return;
    // The size is widened before 1 is added, so the sum cannot wrap in 32 bits. The extra byte
    // takes a closing zero that is not counted in m_scanSize.
    m_ownedScanBuffer.reset(new (std::nothrow) unsigned char[std::size_t{size} + 1]);
    if (!m_ownedScanBuffer) return;
    std::memcpy(m_ownedScanBuffer.get(), data, size);
    m_ownedScanBuffer[size] = 0;
    m_scanBuffer = m_ownedScanBuffer.get();
    m_scanSize = size;
  }
  m_scanPosition = 0;
  InitScanRange();
  if (m_v5FileMode == 0) FindMarkerRange();
  m_scanPosition = 0;
  // The reader fields see the same bytes (never owned by them).
  m_buffer = const_cast<unsigned char*>(m_scanBuffer);
  m_own = false;
  m_offset = 0;
  m_length = m_scanSize;
  m_held = m_length;
}

void CC5CgrStream::CollectFaceColors(CC5PartInside* part) {
  if (GetRelease() >= 14) {
    CC5Cgr* cgr = m_owner != nullptr ? m_owner->GetCgrDocument() : nullptr;
    if (cgr != nullptr) cgr->ReadSurfacicReps();
    return;
  }
  // A null part adds no tags, but the scan still runs for tags entered earlier through
  // AddSolidFaceId and AddSurfaceFaceId.
  if (part != nullptr) CollectFaceTags(part);
  ScanFaceColors();
}

namespace {

// The faces of a skin of a surface group: an unbounded planar face stands in
// the CGR data under the group's tag, any other face under its own.
void EnterSurfaceFaces(CC5Skin& skin, std::int32_t groupTag, CC5CgrStream& scan) {
  for (int k = 0; k < skin.GetFaceCount(); ++k) {
    const std::unique_ptr<CC5Face> face(skin.GetFace(k));
    if (face == nullptr) continue;
    const bool unboundedPlane = face->GetType() == kPlanarFaceType && face->IsBounded() == 0;
    // Several unbounded planes of one group enter the same tag; the map keeps a single entry for
    // them.
    scan.AddSurfaceFaceId(static_cast<std::uint32_t>(unboundedPlane ? groupTag : face->GetRecordTag()));
  }
}

// Enters each face of each skin under its own record tag. A tag met again changes nothing, since
// emplace_hint keeps the existing entry.
void EnterSolidFaces(CC5Solid& solid, CC5CgrStream& scan) {
  for (int b = 0; b < solid.GetBodyCount(); ++b) {
    const std::unique_ptr<CC5Body> body(solid.GetBody(b));
    if (body == nullptr) continue;
    for (int s = 0; s < body->GetSkinCount(); ++s) {
      const std::unique_ptr<CC5Skin> skin(body->GetSkin(s));
      if (skin == nullptr) continue;
      for (int k = 0; k < skin->GetFaceCount(); ++k) {
        const std::unique_ptr<CC5Face> face(skin->GetFace(k));
        if (face != nullptr) scan.AddSolidFaceId(static_cast<std::uint32_t>(face->GetRecordTag()));
      }
    }
  }
}

}  // namespace

void CC5CgrStream::CollectFaceTags(CC5PartInside* part) {
  for (int i = 0; i < part->GetGroupCount(); ++i) {
    const std::unique_ptr<CC5Entity> entity(part->GetGroup(i));
    auto* group = dynamic_cast<CC5Group*>(entity.get());
    // Entities that are not groups and groups whose see-body flag is 0 add no tags, so the scan
    // passes over their faces.
    if (group == nullptr || group->GetSeeBodyFlag() == 0) continue;
    const int type = group->GetType();
    // A compound group counts as both, so its solids go to the solid ids and its skins to the
    // surface ids. In the other two types only the matching members are taken.
    const bool solids = type == kCC5SolidGroupType || type == kCC5CompoundGroupType;
    const bool skins = type == kCC5SurfaceGroupType || type == kCC5CompoundGroupType;
    if (!solids && !skins) continue;
    for (int m = 0; m < group->GetChildCount(); ++m) {
      const std::unique_ptr<CC5Entity> member(group->GetChild(m));
      if (member == nullptr) continue;
      if (solids && member->GetType() == kCC5SolidType) {
        // The type test just before is what makes this static_cast valid.
        EnterSolidFaces(*static_cast<CC5Solid*>(member.get()), *this);
      } else if (skins && member->GetType() == kCC5SkinType) {
        EnterSurfaceFaces(*static_cast<CC5Skin*>(member.get()), group->GetRecordTag(), *this);
      }
    }
  }
}

// Tries to take the colour of a tag that stands at q. The tag must be in at least one of the id
// maps; ScanFaceColors ensures that through its tag set. A stored colour is not replaced, so the
// first record found wins.
int CC5CgrStream::TryFaceAt(std::int32_t q, std::uint32_t tag, bool atScanPosition) {
  // A tag counts as a face only directly after a P or Q byte; other places where the same four
  // bytes occur are passed over.
  if (q < 1 || (m_scanBuffer[q - 1] != 'P' && m_scanBuffer[q - 1] != 'Q')) return kOutOfRange;
  const auto solid = m_solidFaceIds.find(tag);
  const auto surface = m_surfaceFaceIds.find(tag);
  const bool inSolid = solid != m_solidFaceIds.end();
  const bool inSurface = surface != m_surfaceFaceIds.end();
  // Ids start with state -1 and become 1 once a colour is stored. A tag in both maps is therefore
  // tried as solid first, and as surface first after its solid colour has been found.
  const bool surfaceFirst = inSurface && (!inSolid || solid->second == 1);
  struct Kind {
    bool (CC5CgrStream::*test)(std::int32_t, std::int32_t) const;
    std::map<std::uint32_t, std::array<int, 4>>* colours;
    std::map<std::uint32_t, int>* ids;
    int kind;
  };
  // The two kinds differ only in their test, maps and default colour, so one loop serves both in
  // either order.
  const Kind solidKind{&CC5CgrStream::IsSolidColorRecordAt, &m_solidFaceColors, &m_solidFaceIds, 0};
  const Kind surfaceKind{&CC5CgrStream::IsSurfaceColorRecordAt, &m_surfaceFaceColors, &m_surfaceFaceIds, 1};
  const Kind order[2] = {surfaceFirst ? surfaceKind : solidKind, surfaceFirst ? solidKind : surfaceKind};
  for (int i = 0; i < 2; ++i) {
    const Kind& k = order[i];
    // The first kind is the tag's own; the second needs the tag among its ids.
    if (i == 1 && k.ids->find(tag) == k.ids->end()) return kOutOfRange;
    if (!(this->*k.test)(q, m_scanEnd)) continue;
    if (k.colours->count(tag) != 0) {
      // At the scan position a known colour of the first kind still leaves a chance for the other
      // kind. In the look-ahead it ends the search.
      if (atScanPosition && i == 0) continue;
      return kStopped;
    }
    std::array<int, 4> values{};
    // Starts from the same q and the same end as the test did, so it reads the very marker that
    // was accepted.
    ReadRecordColor(q, values.data(), k.kind);
    (*k.colours)[tag] = values;
    (*k.ids)[tag] = 1;
    return kRecorded;
  }
  return kOutOfRange;
}

void CC5CgrStream::ScanFaceColors() {
  if (m_scanBuffer == nullptr || (m_solidFaceIds.empty() && m_surfaceFaceIds.empty())) return;
  // The union of both id maps, because a tag is looked up at each byte position and a hash set
  // keeps that cheap.
  std::unordered_set<std::uint32_t> tags;
  tags.reserve(m_solidFaceIds.size() + m_surfaceFaceIds.size());
  for (const auto& [tag, state] : m_solidFaceIds) tags.insert(tag);
  for (const auto& [tag, state] : m_surfaceFaceIds) tags.insert(tag);
  // Behind the last marker no colour record can follow a tag, so the scan stops there. In V5 file
  // mode it goes on to the scan end.
  const std::int32_t end = m_v5FileMode != 0 ? m_scanEnd : m_lastMarker;
  // Where each tag stands between the first and the last marker, for the
  // look-ahead (built once instead of searched once per position).
  std::unordered_map<std::uint32_t, std::vector<std::int32_t>> ahead;
  // The look-ahead serves only tags found before the first marker, so the table is not needed when
  // no such positions exist.
  if (m_v5FileMode == 0 && m_firstMarker > m_scanStart) {
    for (std::int32_t q = m_firstMarker; q < m_lastMarker && HasBytes(q, 4); ++q) {
      const std::uint32_t v = ScanIntAt(q);
      if (tags.count(v) != 0) ahead[v].push_back(q);
    }
  }
  // Moves one byte at a time, since a tag may start at any offset.
  for (std::int32_t p = m_scanStart; p < end && HasBytes(p, 4); ++p) {
    const std::uint32_t t = ScanIntAt(p);
    if (tags.count(t) == 0) continue;
    bool recorded = false;
    // A tag before the first marker points ahead: its places between the markers are tried in
    // ascending order until one records a colour or finds one already stored.
    if (m_v5FileMode == 0 && p < m_firstMarker) {
      if (const auto found = ahead.find(t); found != ahead.end()) {
        for (const std::int32_t q : found->second) {
          const int r = TryFaceAt(q, t, false);
          if (r == kRecorded) recorded = true;
          if (r != kOutOfRange) break;
        }
      }
    }
    // Falls back to the position itself when the look-ahead recorded nothing, which includes the
    // case where it stopped at a known colour.
    if (!recorded) TryFaceAt(p, t, true);
  }
}

bool CC5CgrStream::GetFaceColor(std::uint32_t tag, int rgb[3], int kind, int) {
  if (GetRelease() >= 14 || rgb == nullptr) return false;
  const auto* colours = kind == 0 ? &m_solidFaceColors : kind == 1 ? &m_surfaceFaceColors : nullptr;
  if (colours == nullptr) return false;
  const auto found = colours->find(tag);
  if (found == colours->end()) return false;
  // The fourth stored value is the transparency, which GetFaceTransparency returns.
  for (int i = 0; i < 3; ++i) rgb[i] = found->second[static_cast<std::size_t>(i)];
  return true;
}

bool CC5CgrStream::GetFaceTransparency(std::uint32_t tag, int* value, int kind, int) {
  if (value == nullptr) return false;
  *value = 0;
  if (GetRelease() >= 14) return false;
  const auto* colours = kind == 0 ? &m_solidFaceColors : kind == 1 ? &m_surfaceFaceColors : nullptr;
  if (colours == nullptr) return false;
  const auto found = colours->find(tag);
  if (found == colours->end()) return false;
  *value = found->second[3];
  return true;
}

// Fills the index in one pass for both id searches. The callers test m_scanBuffer first, since it
// is read here without a null test.
void CC5CgrStream::BuildScanIndex() {
  if (m_scanIndex.built) return;
  m_scanIndex.built = true;
  const unsigned char* b = m_scanBuffer;
  for (std::int32_t p = m_scanStart; p < m_scanEnd && HasBytes(p, 4); ++p) {
    const std::uint32_t v = ScanIntAt(p);
    // In V5 file mode this set stays empty, so the searches go straight to the last matching
    // candidate.
    if (m_v5FileMode == 0 && p < m_firstMarker) m_scanIndex.beforeFirstMarker.insert(v);
    // The value takes four bytes, so the pattern starts right behind it: for a value at 100 it
    // must stand at 104 to 106.
    if (HasBytes(p + 4, 3) && b[p + 4] == 0xFF && b[p + 5] == 0xFF && b[p + 6] == 0x02)
      m_scanIndex.idRecords[v].push_back(p);
    // The guards on p keep the reads of one and two bytes back inside the buffer.
    if (p >= 1 && (b[p - 1] == 'R' || (p >= 2 && b[p - 1] == 0x01 && b[p - 2] == 'S')))
      m_scanIndex.taggedRecords[v].push_back(p);
  }
}

namespace {

// The search over the candidates of one tag: with an occurrence before the
// first marker, the first candidate from the first marker on; otherwise (or
// without one) the last candidate.
template <typename Test>
bool SearchCandidates(const std::vector<std::int32_t>* candidates, bool seenBefore, std::int32_t firstMarker,
                      Test test, std::int32_t* position) {
  *position = -1;
  // Null means that the index has no candidate for the tag.
  if (candidates == nullptr) return false;
  // With candidates 10, 50 and 80 and the first marker at 40, a tag seen before tries 50, then 80;
  // if both fail the second loop runs. A tag not seen before tries 80, 50, 10.
  if (seenBefore) {
    for (auto at = std::lower_bound(candidates->begin(), candidates->end(), firstMarker); at != candidates->end(); ++at)
      if (test(*at)) {
        *position = *at;
        return true;
      }
  }
  for (auto at = candidates->rbegin(); at != candidates->rend(); ++at)
    if (test(*at)) {
      *position = *at;
      return true;
    }
  return false;
}

}  // namespace

// Finds the record of a tag whose next second-kind marker has kind 0x05. The position returned is
// that of the tag, and ReadColorAt finds the same marker from there.
bool CC5CgrStream::FindIdRecord(std::uint32_t tag, std::int32_t* position) {
  if (position == nullptr) return false;
  *position = -1;
  if (m_scanBuffer == nullptr) return false;
  BuildScanIndex();
  const auto found = m_scanIndex.idRecords.find(tag);
  const bool before = m_scanIndex.beforeFirstMarker.count(tag) != 0;
  return SearchCandidates(
      found != m_scanIndex.idRecords.end() ? &found->second : nullptr, before, m_firstMarker,
      [this](std::int32_t p) {
        const std::int32_t m = NextAltMarker(p, m_scanEnd);
        // Reading at m - 1 stays in the buffer because AltMarkerAt accepts no marker at position 0
        // in order 1.
        return m >= 0 && (GetByteOrder() == 0 ? m_scanBuffer[m + 3] : m_scanBuffer[m - 1]) == 0x05;
      },
      position);
}

bool CC5CgrStream::FindTaggedIdRecord(std::uint32_t tag, std::int32_t* position) {
  if (position == nullptr) return false;
  *position = -1;
  if (m_scanBuffer == nullptr) return false;
  BuildScanIndex();
  const auto found = m_scanIndex.taggedRecords.find(tag);
  const bool before = m_scanIndex.beforeFirstMarker.count(tag) != 0;
  const bool ok = SearchCandidates(
      found != m_scanIndex.taggedRecords.end() ? &found->second : nullptr, before, m_firstMarker,
      [this](std::int32_t p) {
        bool variant = false;
        const std::int32_t m = NextAltMarker(p, m_scanEnd);
        if (m < 0) return false;
        // The marker list does not keep which form was found, so the marker is tested again to
        // learn the variant.
        AltMarkerAt(m, &variant);
        const int kind = GetByteOrder() == 0 ? m_scanBuffer[m + 3] : m_scanBuffer[m - 1];
        // The variant marker stands for the marker flag the pattern sets.
        return kind == 0x14 || (GetByteOrder() == 0 && variant && m >= 1 && m_scanBuffer[m - 1] == 0xFF);
      },
      position);
  // The flag is reset whether or not a record was found.
  m_markerFlag = 0;
  return ok;
}

void CC5CgrStream::Clear() {
  m_solidFaceIds.clear();
  m_surfaceFaceIds.clear();
  m_solidFaceColors.clear();
  m_surfaceFaceColors.clear();
  m_colorMarkers.clear();
  m_altMarkers.clear();
  m_scanIndex = CgrScanIndex();
  // Must come before m_scanBuffer is reset and the owned copy is freed: the comparison tells
  // whether the reader fields look at the same bytes, and they would otherwise keep pointing at
  // them.
  if (m_buffer == m_scanBuffer) {
    m_buffer = nullptr;
    m_length = 0;
    m_held = 0;
    m_offset = 0;
  }
  m_ownedScanBuffer.reset();
  m_scanBuffer = nullptr;
  m_scanSize = 0;
}

// A solid colour from the scan is preferred for each kind. Only without one does the kind choose
// the next source: 0 the surface colours, 1 the tagged records, 2 the id records.
bool CC5Cgr::GetFaceColor(int tag, int rgb[3], int kind, int rootId) {
  if (rgb == nullptr) return false;
  CC5CgrStream* scan = GetScanStream();
  const auto t = static_cast<std::uint32_t>(tag);
  if (m_release >= 14) {
    rgb[0] = 243, rgb[1] = 254, rgb[2] = 177;
    return false;
  }
  if (scan->GetFaceColor(t, rgb, 0, rootId)) return true;
  std::int32_t at = -1;
  switch (kind) {
    case 0:
      // The scan leaves rgb untouched when it has no colour, so the default is set beforehand.
      rgb[0] = 243, rgb[1] = 254, rgb[2] = 177;
      return scan->GetFaceColor(t, rgb, 1, rootId);
    // If no record is found the colour read is skipped, and rgb keeps what the caller put there.
    case 1: return scan->FindTaggedIdRecord(t, &at) && scan->ReadColorAt(at, rgb);
    case 2: return scan->FindIdRecord(t, &at) && scan->ReadColorAt(at, rgb);
    default: return false;
  }
}

bool CC5Cgr::GetFaceTransparency(int tag, int* value, int kind, int rootId) {
  if (value == nullptr) return false;
  *value = 0;
  // The kind selects one map of the scan here, 0 solid and 1 surface, with no fallback from one to
  // the other as GetFaceColor has.
  if (kind != 0 && kind != 1) return false;
  return GetScanStream()->GetFaceTransparency(static_cast<std::uint32_t>(tag), value, kind, rootId);
}

// Fills the set from the element table. On false the set is left as it was.
bool CC5Cgr::FindFeatureAttribute(CC5GraphicAttributeSet* set, int featureIndex) const {
  if (set == nullptr) return false;
  const auto found = m_repTables.elementAttributes.find(featureIndex);
  if (found == m_repTables.elementAttributes.end()) return false;
  set->SetWords(found->second.GetFlags(), found->second.GetColorWord());
  return true;
}

bool CC5Cgr::FindObjectAttribute(CC5GraphicAttributeSet* set, int objectId, int rootId) const {
  if (set == nullptr) return false;
  const auto range = m_repTables.faceAttributes.equal_range(objectId);
  if (range.first == range.second) return false;
  const FaceAttributeEntry* taken = nullptr;
  // A single entry is taken without comparing rootId; only several entries need a match. One entry
  // with elementId 3 answers a query for root 9, but with entries 3 and 4 the same query fails.
  if (std::next(range.first) == range.second) {
    taken = &range.first->second;
  } else {
    for (auto it = range.first; it != range.second && taken == nullptr; ++it)
      if (it->second.elementId == rootId) taken = &it->second;
  }
  if (taken == nullptr) return false;
  set->SetWords(taken->attributes.GetFlags(), taken->attributes.GetColorWord());
  return true;
}
