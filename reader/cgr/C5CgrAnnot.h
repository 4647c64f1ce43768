// The state a CGR document keeps for reading its 3D annotations, and the
// limits that reading applies to what the file claims.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "reader/cgr/C5CgrRepTree.h"

class CC5CGRReps;
class CC5CGRAnnotationSetInside;
class CC5PartInside;

// Deepest nesting of annotation reps followed (the rep-tree parsers' limit).
inline constexpr int kCgrAnnotMaxDepth = kCgrMaxRepDepth;
// Largest tolerancing XML text accepted, compressed documents once inflated.
inline constexpr std::uint64_t kCgrAnnotMaxXml = 64u << 20;
// zlib's largest inflation ratio: an inflated size above 1032 times the
// compressed one cannot be genuine.
inline constexpr std::uint64_t kCgrAnnotMaxRatio = 1032;

struct CC5CgrAnnotState {
  // Reps by record id, for reference records; not owned, and only kept
  // during one ReadAnnotationSet.
  std::unordered_map<std::int32_t, CC5CGRReps*> reps;
  // Set by a skipped custom rep record, read by the next 2D bag.
  unsigned char skippedCustomRep = 0;
  // Nesting of the record being read.
  int depth = 0;
  // Reps and primitives that may still be made in this read: deep copies of
  // referenced reps cannot make more than the data could hold.
  std::int64_t nodeBudget = 0;
  bool read = false;
  bool readResult = false;
  CC5CGRAnnotationSetInside* set = nullptr;  // owned
  ~CC5CgrAnnotState();
};

// Whether the part is the reader's current document. By default a part the
// entry functions opened counts as current when its handle is the current
// handle, and a part no entry function opened always counts; a test may
// install its own rule here (null restores the default).
using CC5CgrCurrentDocumentTest = bool (*)(const CC5PartInside* part);
void CC5CgrSetCurrentDocumentTest(CC5CgrCurrentDocumentTest test);
CC5CgrCurrentDocumentTest CC5CgrGetCurrentDocumentTest();
