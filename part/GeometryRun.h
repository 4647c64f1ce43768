// Geometry records written in one run: the bytes of many records gathered in
// one buffer that goes to "cgm" in large writes.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CCatV5Part;

// Geometry-stream bytes gathered for one write: a record sink's own, or those
// of a run of records that several sinks fill in turn (GeometryRun).
struct GeometryRecordBytes {
  static constexpr std::size_t kSize = 16 * 1024;
  std::size_t used = 0;
  std::uint8_t data[kSize];
};

// While a run stands, the part's entities gather their geometry records in the
// run's buffer, which goes to "cgm" whenever it is full and at the run's end,
// instead of one write per entity. Nothing else may write to "cgm" meanwhile.
// The buffer is taken from the heap (a flush stays as light on the stack as
// one sink); without it the records are written entity by entity, as outside
// a run.
class GeometryRun {
public:
  explicit GeometryRun(CCatV5Part& part);
  ~GeometryRun();
  GeometryRun(const GeometryRun&) = delete;
  GeometryRun& operator=(const GeometryRun&) = delete;

private:
  CCatV5Part& part_;
  // A run inside a run leaves the outer one in charge.
  bool owner_ = false;
  std::unique_ptr<GeometryRecordBytes> bytes_;
};

// Which queued entities a write ahead of the flush may take (by type code
// below 128: a queue holding any other waits for its flush), and whose objects
// go once written: those of the droppable types from `firstDroppableId` on
// that no handle owns. The caller knows what nothing reads any more.
struct WriteAheadRules {
  std::bitset<128> writable;
  std::bitset<128> droppable;
  int firstDroppableId = 0;
};

// Where the records written ahead from one id on begin in "cgm": the stream
// offset, the previous record's tag and the dropped record bytes there, and the
// objects written ahead from `countFrom` on (the roll-backs count what they
// delete from there).
struct WriteAheadCut {
  int countFrom = 0;
  int cutFrom = 0;
  bool set = false;
  std::int64_t offset = 0;
  int geometryTag = 0;
  std::int64_t droppedLength = 0;
  int objects = 0;
};

// What a failed shell build takes back of the records written ahead: a refusal
// everything after the build start surface, a discard everything from two
// above the last point on an edge curve. The mark belongs to one build start
// and last point.
struct WriteAheadMark {
  int buildStartId = 0;
  int lastPointId = 0;
  WriteAheadCut start;
  WriteAheadCut discard;
};

// The part's state at its last flush of the write queue (a body, a named plane,
// an axis system), which a body refused for its node count goes back to: the
// running numbers, the document links, the "cgm" end and the previous
// record's tag there, and whether only the records written ahead of the queue
// went to "cgm" since (`expectedEnd` is the end after the last write ahead; -1
// when unknown).
struct BodyStartMark {
  int nextTag = 0;
  int objectCount = 0;
  int geometryTag = 0;
  int lastEdgeCurveId = 0;
  int lastEdgeCurveOrPointId = 0;
  std::int64_t droppedLength = 0;
  // The document links then (a face colour adds its group of links once).
  std::size_t linkKinds = 0;
  std::size_t linkEntries = 0;
  std::int64_t streamEnd = -1;
  std::int64_t expectedEnd = -1;
  bool interleaved = false;
  // The "cgm" byte runs [first, second) written ahead of the queue since the
  // mark, rising (a roll-back's cut trims them), and whether they are known:
  // a refusal cuts them out from between what else was written meanwhile.
  std::vector<std::pair<std::int64_t, std::int64_t>> aheadRuns;
  bool runsKnown = true;
  // The ids [first, second) of the axis systems and named planes made since
  // the mark: their flush wrote the body's entities queued before them (a run
  // above) without moving the mark, and what they are made of is theirs.
  std::vector<std::pair<int, int>> ownIds;
};

// What CCatV5Part::CutGeometryRuns did: whether the runs were whole records of
// the tags asked for, how many and how many bytes, and whether the stream was
// then cut (false after an I/O failure: the stream no longer matches its
// records and the save fails).
struct GeometryRunsCut {
  bool checked = false;
  bool moved = false;
  int records = 0;
  std::int64_t bytes = 0;
};
