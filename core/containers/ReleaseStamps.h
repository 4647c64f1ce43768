// The save stamp a document of each release index carries: the version byte
// and build text of its sectioned ("OSMX") spec streams, and the service pack
// and build date its property sets name. Every spec stream of a saved file,
// and its property sets, carry its file's stamp.
#pragma once

#include <cstdint>

struct SectionedStamp {
  std::uint8_t version;
  int servicePack;
  const char* buildDate;  // "10-23-2008.20.00"
  const char* build;      // "V5R19SP2HF0 built on 10-23-2008.20.00", from V5-6R2016 the bare build
};

// The stamp of release index 7 to 18; null for another index.
const SectionedStamp* SectionedStampAt(int releaseIndex);
