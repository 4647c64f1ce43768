#include "core/containers/ReleaseStamps.h"

#include <array>

namespace {

// V5R19 and V5-6R2016 take the service packs every saved file of theirs holds
// (SP2, 36 of 36; SP4, 318 of 318); the other releases their first build.
constexpr std::array<SectionedStamp, 12> kSectionedStamps = {{
    {0x9D, "V5R17SP0HF0 built on 07-06-2006.20.00"},
    {0x9F, "V5R18SP0HF0 built on 06-20-2007.21.12"},
    {0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00"},
    {0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00"},
    {0xA4, "V5R21SP0HF0 built on 04-14-2011.20.00"},
    {0xA5, "V5R22SP0HF0 built on 10-19-2011.20.00"},
    {0xA5, "V5R23SP0HF0 built on 10-18-2012.20.00"},
    {0xA5, "V5R24SP0HF0 built on 01-15-2014.20.00"},
    {0xA6, "V5R25SP0HF0 built on 01-14-2015.21.30"},
    {0xA7, "V5R26SP4HF0"},
    {0xA7, "V5R27SP0HF0"},
    {0xA7, "V5R28SP0HF0"},
}};

}  // namespace

const SectionedStamp* SectionedStampAt(int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18) return nullptr;
  return &kSectionedStamps[static_cast<std::size_t>(releaseIndex - 7)];
}
