// The part's side of the shell builder: the vertex records of one build and
// the vertices and edges found per edge curve.
#include <algorithm>
#include <cstdint>

#include "part/CatV5Part.h"

// Gives the index of the entry with this number, or else the index where it would have to be
// inserted, so callers must compare the number themselves. The entries are sorted by number. In a
// run without gaps the distance from the first number is the index: with 10, 11, 12 stored, 12 is
// found at 2 without a search.
std::size_t ShellVertexTable::Position(int number) const {
  if (!entries_.empty()) {
    const std::int64_t offset = std::int64_t{number} - entries_.front().number;
    if (offset >= 0 && offset < static_cast<std::int64_t>(entries_.size()) &&
        entries_[static_cast<std::size_t>(offset)].number == number) {
      return static_cast<std::size_t>(offset);
    }
  }
  // A gap in the numbers makes the direct guess miss, and a binary search takes over.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), number,
                                   [](const Entry& entry, int n) { return entry.number < n; });
  return static_cast<std::size_t>(it - entries_.begin());
}

// Finds or creates. A number above the last one is appended without a search, and an erased entry
// is revived with a blank record. An insertion can move the records, so don't keep a returned
// reference across one.
ShellVertexRecord& ShellVertexTable::operator[](int number) {
  std::size_t at = entries_.size();
  if (!entries_.empty() && number <= entries_.back().number) {
    at = Position(number);
    if (at < entries_.size() && entries_[at].number == number) {
      Entry& entry = entries_[at];
      if (!Alive(entry)) {
        entry.record = ShellVertexRecord{};
        ++live_;
      }
      return entry.record;
    }
  }
  Entry entry;
  entry.number = number;
  auto it = entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  ++live_;
  return it->record;
}

// Appends the lists to two shared arrays and stores only their range. With 5 curves already held,
// 3 new ones give first 5 and count 3. One range serves both arrays, so the two lists must be
// equally long.
void ShellVertexTable::SetMembers(ShellVertexRecord& record, const std::vector<int>& edgeCurves,
                                  const std::vector<std::uint8_t>& atEnd) {
  record.first = static_cast<std::uint32_t>(edgeCurves_.size());
  record.count = static_cast<std::uint32_t>(edgeCurves.size());
  edgeCurves_.insert(edgeCurves_.end(), edgeCurves.begin(), edgeCurves.end());
  atEnd_.insert(atEnd_.end(), atEnd.begin(), atEnd.end());
}

ShellVertexRecord* ShellVertexTable::Find(int number) {
  const std::size_t at = Position(number);
  if (at >= entries_.size() || entries_[at].number != number || !Alive(entries_[at])) return nullptr;
  return &entries_[at].record;
}

void ShellVertexTable::Erase(int number) {
  const std::size_t at = Position(number);
  if (at >= entries_.size() || entries_[at].number != number || !Alive(entries_[at])) return;
  entries_[at].record = ShellVertexRecord{};
  // The entry stays in place as a marked slot, which keeps the later indexes and the direct lookup
  // valid.
  entries_[at].record.first = kErased;
  --live_;
}

void CCatV5Part::ClearShellBuildState() {
  m_shellVertices.clear();
  m_shellEdgeKeys.Clear();
  m_pcurveEdges.Clear();
  m_pcurveStartVertices.Clear();
  m_pcurveEndVertices.Clear();
}

// Ownership passes to the caller; an unknown id gives null.
std::unique_ptr<FaceRecord> CCatV5Part::TakeFace(int faceId) {
  std::unique_ptr<FaceRecord>* found = m_faces.Find(faceId);
  if (found == nullptr) return nullptr;
  std::unique_ptr<FaceRecord> face = std::move(*found);
  m_faces.Erase(faceId);
  // The last record out takes the table's room with it.
  if (m_faces.Empty()) m_faces.Clear();
  return face;
}

std::unique_ptr<LoopRecord> CCatV5Part::TakeLoop(int loopId) {
  std::unique_ptr<LoopRecord>* found = m_loops.Find(loopId);
  if (found == nullptr) return nullptr;
  std::unique_ptr<LoopRecord> loop = std::move(*found);
  m_loops.Erase(loopId);
  if (loop != nullptr) {
    for (int pcurve : loop->pcurveIds) {
      // Works on a list of the curve's loops and then writes it back. Taking loop 4 out of 4, 7, 9
      // leaves 7 as the first loop and 9 as the only further one.
      ShortIdList loops = LoopsOfPCurve(pcurve);
      if (loops.empty()) continue;
      loops.Remove(loopId);
      // What stays keeps its order: the first loop, then the further ones.
      m_moreLoopsOfPCurve.Erase(pcurve);
      if (loops.empty()) {
        m_firstLoopOfPCurve.Erase(pcurve);
        continue;
      }
      *m_firstLoopOfPCurve.Find(pcurve) = *loops.begin();
      if (loops.size() > 1) m_moreLoopsOfPCurve.Emplace(pcurve, ShortIdList(loops.begin() + 1, loops.size() - 1));
    }
  }
  return loop;
}
