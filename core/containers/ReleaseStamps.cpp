#include "core/containers/ReleaseStamps.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

struct StampRow {
  std::uint8_t version;
  int servicePack;
  const char* buildDate;
  bool datedText;  // the build text names the date (up to V5-6R2015)
};

// V5R19 and V5-6R2016 take the service packs every saved file of theirs holds
// (SP2, 36 of 36; SP4, 318 of 318); the other releases their first build.
constexpr int kFirstIndex = 7;
constexpr std::array<StampRow, 12> kStampRows = {{
    {0x9D, 0, "07-06-2006.20.00", true},
    {0x9F, 0, "06-20-2007.21.12", true},
    {0xA0, 2, "10-23-2008.20.00", true},
    {0xA1, 0, "10-29-2009.20.00", true},
    {0xA4, 0, "04-14-2011.20.00", true},
    {0xA5, 0, "10-19-2011.20.00", true},
    {0xA5, 0, "10-18-2012.20.00", true},
    {0xA5, 0, "01-15-2014.20.00", true},
    {0xA6, 0, "01-14-2015.21.30", true},
    {0xA7, 4, "01-18-2017.20.00", false},
    {0xA7, 0, "10-19-2016.20.00", false},
    {0xA7, 0, "11-29-2017.20.00", false},
}};

// The rows with their build texts, made once.
struct Stamps {
  std::array<std::string, kStampRows.size()> texts;
  std::array<SectionedStamp, kStampRows.size()> stamps;
  Stamps() {
    for (std::size_t k = 0; k < kStampRows.size(); ++k) {
      const StampRow& row = kStampRows[k];
      texts[k] = "V5R" + std::to_string(10 + kFirstIndex + static_cast<int>(k)) + "SP" +
                 std::to_string(row.servicePack) + "HF0";
      if (row.datedText) texts[k] += std::string(" built on ") + row.buildDate;
      stamps[k] = SectionedStamp{row.version, row.servicePack, row.buildDate, texts[k].c_str()};
    }
  }
};

}  // namespace

const SectionedStamp* SectionedStampAt(int releaseIndex) {
  if (releaseIndex < kFirstIndex || releaseIndex > kFirstIndex + static_cast<int>(kStampRows.size()) - 1)
    return nullptr;
  static const Stamps stamps;
  return &stamps.stamps[static_cast<std::size_t>(releaseIndex - kFirstIndex)];
}
