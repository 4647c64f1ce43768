// Geometry records written in one run: the bytes of many records gathered in
// one buffer that goes to "cgm" in large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CCatV5Part;

// Geometry-stream bytes gathered for one write: a record sink's own, or those
// of a run of records that several sinks fill in turn (GeometryRun).
struct GeometryRecordBytes {
  static constexpr std::size_t kSize = 64 * 1024;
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
