// The flat scene of a CGR store that has no representation tree: the scene
// root with the default planes and the closing node, then one bag holding a
// node per visual record (points and surface bodies first, then polylines).
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "cgr/BodyCGR.h"
#include "cgr/CatV5CGR.h"
#include "cgr/SceneBody.h"
#include "cgr/SceneNodes.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

using cgrscene::AppendF32;
using cgrscene::PickHex;
using cgrscene::ReleaseHexRow;
using cgrscene::WriteHex;

namespace {

// Writes the flat scene by composing each node as hex text from a release-dependent lead and the
// record's values, then passing it to WriteHex, which adds to a running byte count. The root goes
// first and already announces the bag of records as a child, so the bag has to follow it directly.
// The document's own store and the store of a part share the root and bag code and differ only in
// the function that writes a body. Account then adds the finished counts to the scene length and
// the document's running length.
constexpr ReleaseHexRow kRootLead[] = {
    {0, 1, "00FF000000006200000000000404FDFF0000000100"},
    {2, 2, "01000000006200000000000504FDFF0000000100"},
    {3, 3, "6200000000000504FDFF0000000100"},
    {4, INT_MAX, "6200000504FDFF0000000100"},
};
// There is no row for release index 0, because FlatRootText writes the closing node only from
// index 1 on.
constexpr ReleaseHexRow kClosingHeader[] = {
    {1, 3, "6200000000000404FDFF0000000000"},
    {4, INT_MAX, "6200000404FDFF0000000000"},
};
constexpr ReleaseHexRow kListHeader[] = {
    {0, 0, "6200000000300404FDFF0000000100"},
    {1, 3, "6200000000000404FDFF0000000100"},
    {4, INT_MAX, "6200000404FDFF0000000100"},
};
constexpr ReleaseHexRow kPointHeader[] = {
    {0, 3, "6200000000000404FDFF0000000100000000000000803F"},
    {4, INT_MAX, "6200000404FDFF0000000100000000000000803F"},
};
constexpr ReleaseHexRow kPointRep[] = {
    {0, 3, "64FFB2FFFFFF00000000000404FDFF0000000100000000000000803F"},
    {4, INT_MAX, "64FFB5FFFFFF00000404FDFF0000000100000000000000803F"},
};
// The point id of record i: factor * i + offset; none at release index 0.
struct PointIdRow {
  int firstRelease;
  int lastRelease;
  std::uint32_t factor;
  std::uint32_t offset;
};
// Record 2 gets 24 * 2 + 134 = 182 at release index 1 and 6 * 2 + 116 = 128 from index 2 on.
constexpr PointIdRow kPointIds[] = {{1, 1, 24, 134}, {2, INT_MAX, 6, 116}};
constexpr ReleaseHexRow kLineHeader[] = {
    {0, 3, "6200000000300404FDFF0000000100"},
    {4, INT_MAX, "6200300404FDFF0000000100"},
};
constexpr ReleaseHexRow kLineRep[] = {
    {0, 3, "78FF64FFFFFF00000000300404FDFF0000000100"},
    {4, INT_MAX, "78FF67FFFFFF00300404FDFF0000000100"},
};

void AppendPoint(const float* p, std::string& text) {
  for (int k = 0; k < 3; ++k) AppendF32(p[k], text);
}

// The order is radius, second value, centre. The second value depends on the node: the root passes
// 0 at release index 0 and 11 later, the bag passes 1.
void AppendDocumentSphere(const K7RBoundingSphere& s, float second, std::string& text) {
  AppendF32(s.radius, text);
  AppendF32(second, text);
  AppendF32(s.centerX, text);
  AppendF32(s.centerY, text);
  AppendF32(s.centerZ, text);
}

// The scene root, planes and closing node of a flat scene.
std::string FlatRootText(const CCatiaV5File& document) {
  const int release = document.m_releaseIndex;
  const K7RBoundingSphere& sphere = document.m_boundingSphere;
  std::string text;
  if (release <= 1) {
    // Only release indices 0 and 1 put the doubled centre ahead of the lead: a centre of (1, 2, 3)
    // is written as 2, 4, 6.
    for (float c : {sphere.centerX, sphere.centerY, sphere.centerZ}) AppendF32(2.0f * c, text);
  }
  text += PickHex(kRootLead, release);
  AppendDocumentSphere(sphere, release == 0 ? 0.0f : 11.0f, text);
  AppendHexU32(2, text);
  AppendHexU16(0x03FF, text);
  const bool planes = document.m_defaultPlanesOff == 0;
  // Has to agree with what is really written: three planes, the closing node and the bag make 5,
  // while release index 0 with the planes off and some records leaves 1. Without records
  // WriteFlatList writes no bag, so none is counted here.
  const std::uint32_t children =
      (planes ? 3u : 0u) + (release >= 1 ? 1u : 0u) + (document.m_visualRecords.empty() ? 0u : 1u);
  text += "010000FF";
  AppendHexU32(children, text);
  text += "00";
  if (planes) cgrscene::AppendDefaultPlanes(release, true, text);
  if (release >= 1) {
    text += PickHex(kClosingHeader, release);
    AppendF32(1.0f, text);
    for (int k = 0; k < 4; ++k) AppendF32(0.0f, text);
    text += "09000000FF03010000FF00000000";
    text += "00";
  }
  return text;
}

// The position goes in three times: in the node, in its representation and as the point itself.
// The index is the record's place in the document's list and matters only from release index 1 on,
// where the id is made from it.
std::string PointNodeText(int release, const BodyTessRecord& record, std::uint32_t i) {
  std::string text(PickHex(kPointHeader, release));
  AppendPoint(record.point, text);
  AppendHexU32(record.pointWord, text);
  text += "FF03010000FF0100000000";
  text += PickHex(kPointRep, release);
  AppendPoint(record.point, text);
  if (release == 0) {
    text += "00000000FFFF000001540000000000000101";
  } else {
    // Starts from the last row, so there is a row to use even if none matches; release index 0 has
    // taken the other branch.
    const PointIdRow* row = &kPointIds[std::size(kPointIds) - 1];
    for (const PointIdRow& r : kPointIds) {
      if (release >= r.firstRelease && release <= r.lastRelease) row = &r;
    }
    AppendHexU32(row->factor * i + row->offset, text);
    text += "FFFF020001540000000000000101";
  }
  AppendPoint(record.point, text);
  text += "000504FF";
  for (std::uint8_t b : record.colour) AppendHexByte(b, text);
  text += "00";
  return text;
}

// A line node keeps only the polyline's first two points (the record has room
// for no more); a polyline of one point gives a segment of length 0.
std::string LineNodeText(int release, const EdgeTessRecord& edge, std::uint32_t i) {
  // Coordinates the polyline lacks stay 0, so one without any gives a segment of length 0 at the
  // origin.
  float p0[3] = {0.0f, 0.0f, 0.0f};
  float p1[3] = {0.0f, 0.0f, 0.0f};
  const std::size_t n = edge.coordinates.size();
  for (int k = 0; k < 3; ++k) {
    if (static_cast<std::size_t>(k) < n) p0[k] = edge.coordinates[static_cast<std::size_t>(k)];
    // The second point starts at the fourth coordinate. It is used only if the polyline counts two
    // points and the value is there; otherwise the first point's value is repeated.
    p1[k] = edge.pointCount >= 2 && static_cast<std::size_t>(3 + k) < n ? edge.coordinates[static_cast<std::size_t>(3 + k)]
                                                                         : p0[k];
  }
  // The sphere on the segment as diameter.
  float centre[3];
  double squared = 0.0;
  for (int k = 0; k < 3; ++k) {
    centre[k] = 0.5f * (p0[k] + p1[k]);
    const double d = static_cast<double>(p1[k]) - static_cast<double>(p0[k]);
    squared += d * d;
  }
  // From (0, 0, 0) to (3, 4, 0) the squares add up to 25, which gives a radius of 2.5 around (1.5,
  // 2, 0).
  const auto radius = static_cast<float>(0.5 * std::sqrt(squared));
  auto sphere = [&](std::string& text) {
    AppendF32(radius, text);
    AppendHexU32(0, text);
    AppendPoint(centre, text);
  };
  std::string text(PickHex(kLineHeader, release));
  sphere(text);
  text += "00000000FF03010000FF0100000000";
  text += PickHex(kLineRep, release);
  sphere(text);
  // The two ids of record 2 are 176 and 186. Records lie 24 apart and the offsets differ by 10, so
  // no two line records share an id.
  AppendHexU32(24 * i + 128, text);
  text += "FFFF0200CDCC4C3EDB0F493FA5D4685301";
  AppendHexU32(24 * i + 138, text);
  text += "020033360201";
  AppendPoint(p0, text);
  AppendPoint(p1, text);
  text += "001404FF";
  for (std::uint8_t b : edge.colour) AppendHexByte(b, text);
  text += "FF02000000";
  text += "0000000000000501";
  // The end points follow in reverse order, the second one first.
  AppendPoint(p1, text);
  text += "0000000000000501";
  AppendPoint(p0, text);
  text += "000404F9FF00000000";
  return text;
}

// The first face alone decides. Its kind is 1 here and 0 for a polyline, so no record passes both
// tests and is written twice.
bool IsSurfaceRecord(const BodyTessRecord& r) {
  return r.kind != 0 && !r.body.faces.empty() && r.body.faces[0]->kind == 1;
}
bool IsPolylineRecord(const BodyTessRecord& r) {
  return r.kind == 1 && r.body.faces.size() == 1 && r.body.faces[0]->kind == 0;
}

using BodyWriter = std::function<int(int index)>;

// The bag of the visual records: bytes written, or -1.
std::int64_t WriteFlatList(CCatiaV5File& document, const BodyWriter& writeBody) {
  const auto& records = document.m_visualRecords;
  // An empty list writes nothing, not even the header, which matches the child count given in the
  // root.
  if (records.empty()) return 0;
  const int release = document.m_releaseIndex;
  std::string text(PickHex(kListHeader, release));
  AppendDocumentSphere(document.m_boundingSphere, 1.0f, text);
  cgrscene::AppendNestedLevelWords(release, text);
  text += "010000FF";
  AppendHexU32(static_cast<std::uint32_t>(records.size()), text);
  text += "00";
  std::int64_t count = 0;
  if (!WriteHex(document, text, count)) return -1;
  // A negative result from the body writer ends the whole list, because the loops below return -1
  // as soon as this gives false.
  auto body = [&](std::size_t i) {
    const int written = writeBody(static_cast<int>(i));
    if (written < 0) return false;
    count += written;
    return true;
  };
  // The two passes change the order of writing but not the index: a line, a point and a surface at
  // 0, 1 and 2 are written as 1, 2, 0, and the ids still come from those numbers.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const BodyTessRecord& r = *records[i];
    if (r.kind == 0) {
      if (!WriteHex(document, PointNodeText(release, r, static_cast<std::uint32_t>(i)), count)) return -1;
    } else if (IsSurfaceRecord(r) && !body(i)) {
      return -1;
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const BodyTessRecord& r = *records[i];
    if (!IsPolylineRecord(r)) continue;
    // At release index 0 a polyline goes through the body writer like a surface; the line node is
    // used from index 1 on.
    if (release == 0) {
      if (!body(i)) return -1;
    } else {
      const auto& polylines = r.body.faces[0]->polylines;
      // Stands in for a missing polyline, so that the record still gets its node, as a segment of
      // length 0.
      static const EdgeTessRecord kNoPolyline;
      const EdgeTessRecord& edge = !polylines.empty() && polylines[0] ? *polylines[0] : kNoPolyline;
      if (!WriteHex(document, LineNodeText(release, edge, static_cast<std::uint32_t>(i)), count)) return -1;
    }
  }
  return count;
}

// Adds the bytes to both lengths; the count as an int, or -1.
int Account(CCatiaV5File& document, std::uint32_t& sceneLength, std::int64_t count, bool ok) {
  // The lengths advance before success is tested, so a root that fails after some output still
  // adds its positive count. A failed list arrives here as -1 and adds nothing.
  if (count > 0) {
    sceneLength += static_cast<std::uint32_t>(count);
    document.m_runningLength += static_cast<std::uint32_t>(count);
  }
  if (!ok || count < 0 || count > INT_MAX || document.WriteFailed()) return -1;
  return static_cast<int>(count);
}

}  // namespace

// Writes the record as a point without looking at its kind; only the index is checked. The byte
// count goes back to the caller and is not added to the scene length here.
int CCatiaV5File::WriteVisualPoint(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_visualRecords.size()) return -1;
  const std::string text =
      PointNodeText(m_releaseIndex, *m_visualRecords[static_cast<std::size_t>(index)], static_cast<std::uint32_t>(index));
  std::int64_t count = 0;
  return WriteHex(*this, text, count) ? static_cast<int>(count) : -1;
}

// Stricter than the bag: a record without a polyline is refused with -1 here instead of getting a
// segment of length 0.
int CCatiaV5File::WriteVisualLine(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_visualRecords.size()) return -1;
  const BodyTessRecord& r = *m_visualRecords[static_cast<std::size_t>(index)];
  if (r.body.faces.empty() || r.body.faces[0]->polylines.empty() || !r.body.faces[0]->polylines[0]) return -1;
  const std::string text = LineNodeText(m_releaseIndex, *r.body.faces[0]->polylines[0], static_cast<std::uint32_t>(index));
  std::int64_t count = 0;
  return WriteHex(*this, text, count) ? static_cast<int>(count) : -1;
}

// The sphere, the planes flag and the list of records must be final before this call, because the
// root text is made from them and the child count depends on whether records exist.
int CCatV5CGR::BuildDocument() {
  std::int64_t count = 0;
  const bool ok = WriteHex(*this, FlatRootText(*this), count);
  return Account(*this, m_sceneDataLength, count, ok);
}

int CCatV5CGR::WriteVisualList() {
  const std::int64_t count = WriteFlatList(*this, [this](int i) { return WriteVisualBody(i); });
  // The result is kept instead of returned at once, so that the release below also runs after a
  // failed write.
  const int result = Account(*this, m_sceneDataLength, count, count >= 0);
  // The entities end here, each once however many visual ids name it.
  ReleaseVisualEntities(*this);
  return result;
}

int CCatV5CGR::WriteSceneData() {
  // With the flag at 1 the scene graph replaces both parts of the flat scene; any other value
  // writes the root and then the list.
  if (m_cgrOptionFlag == 1) return WriteSceneGraph();
  const int root = BuildDocument();
  if (root < 0) return -1;
  const int list = WriteVisualList();
  if (list < 0) return -1;
  return root + list;
}

int WritePartCgrSceneData(CCatiaV5File& part, std::uint32_t& sceneLength) {
  std::int64_t count = 0;
  const bool rootOk = WriteHex(part, FlatRootText(part), count);
  if (Account(part, sceneLength, count, rootOk) < 0) return -1;
  // A part has no temporary stream of its own: its bodies stage in a file of this store alone.
  std::FILE* staging = nullptr;
  const auto writeBody = [&](int i) -> int {
    // The file is opened at the first body and used again for the later ones, so a part with only
    // points, or with lines from release index 1 on, needs none. If it cannot be opened, the body
    // counts as failed and the list ends with -1.
    if (staging == nullptr) staging = std::tmpfile();
    if (staging == nullptr) return -1;
    const std::int64_t written = WriteCgrBodyRecord(
        part, part.m_visualRecords[static_cast<std::size_t>(i)]->body, CgrBodyForm::VisualList, staging);
    return written < 0 || written > INT_MAX ? -1 : static_cast<int>(written);
  };
  const std::int64_t list = WriteFlatList(part, writeBody);
  // Closed before the result is looked at, so a failed list does not leave it open; closing also
  // deletes a file made by tmpfile.
  if (staging != nullptr) std::fclose(staging);
  const int listResult = Account(part, sceneLength, list, list >= 0);
  if (listResult < 0) return -1;
  // The narrowing loses nothing, since Account has already refused a root count above INT_MAX.
  return static_cast<int>(count) + listResult;
}
