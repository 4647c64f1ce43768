// The save stamp of a written file, read through its table of contents: every
// sectioned spec stream ("OSMX") carries the same version byte and build text,
// and the document's property sets name the same release, service pack and
// build date, as in every saved file (805 of 805 for the property sets; every
// spec stream of a file for the camera start-up stream's header). The product's
// material container keeps its V5R20 header from V5R21 on and is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "product/CameraStartupGroupReader.h"

namespace {

using namespace test::startup;

struct Stamp {
  int release;
  std::uint8_t version;
  const char* build;      // the spec streams' build text
  const char* lastSaved;  // the property sets' LastSaveVersion
};
// The saved files' stamps at 9, 10, 11, 15, 16 and 18 (V5R19 SP2 and
// V5-6R2016 SP4 in every saved file of theirs); 12-14 and 17 their own SP0 builds.
const Stamp kStamps[] = {
    {9, 0xA0, "V5R19SP2HF0 built on 10-23-2008.20.00",
     "<Version>5/<Version><Release>19/<Release><ServicePack>2/<ServicePack><BuildDate>10-23-2008.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {10, 0xA1, "V5R20SP0HF0 built on 10-29-2009.20.00",
     "<Version>5/<Version><Release>20/<Release><ServicePack>0/<ServicePack><BuildDate>10-29-2009.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {11, 0xA4, "V5R21SP0HF0 built on 04-14-2011.20.00",
     "<Version>5/<Version><Release>21/<Release><ServicePack>0/<ServicePack><BuildDate>04-14-2011.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {12, 0xA5, "V5R22SP0HF0 built on 10-19-2011.20.00",
     "<Version>5/<Version><Release>22/<Release><ServicePack>0/<ServicePack><BuildDate>10-19-2011.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {14, 0xA5, "V5R24SP0HF0 built on 01-15-2014.20.00",
     "<Version>5/<Version><Release>24/<Release><ServicePack>0/<ServicePack><BuildDate>01-15-2014.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {15, 0xA6, "V5R25SP0HF0 built on 01-14-2015.21.30",
     "<Version>5/<Version><Release>25/<Release><ServicePack>0/<ServicePack><BuildDate>01-14-2015.21.30/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {16, 0xA7, "V5R26SP4HF0",
     "<Version>5/<Version><Release>26/<Release><ServicePack>4/<ServicePack><BuildDate>01-18-2017.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
    {18, 0xA7, "V5R28SP0HF0",
     "<Version>5/<Version><Release>28/<Release><ServicePack>0/<ServicePack><BuildDate>11-29-2017.20.00/<BuildDate>"
     "<HotFix>0/<HotFix>"},
};

struct FileStamps {
  std::vector<std::string> streams;  // names of the spec streams read
  std::vector<std::uint8_t> versions;
  std::vector<std::string> builds;
  Bytes propertySets;  // the document's (the table's last)
};

FileStamps ReadStamps(const Bytes& file, const std::string& leftOut) {
  FileStamps s;
  const test::TocFields toc = FileToc(file);
  if (!toc.ok) return s;
  for (const test::TocEntryFields& e : toc.entries) {
    const Bytes b = EntryBytes(file, e);
    if (e.name == "CATPropertySets") s.propertySets = b;
    // "OSMX", the version byte, 82, 00 47 00 00 00, 71 characters, the build text's length + 1.
    if (b.size() < 84 || std::string(b.begin(), b.begin() + 4) != "OSMX" || e.name == leftOut) continue;
    const std::size_t n = b[82] - 1u;
    if (83 + n > b.size()) continue;
    s.streams.push_back(e.name);
    s.versions.push_back(b[4]);
    s.builds.emplace_back(b.begin() + 83, b.begin() + 83 + static_cast<std::ptrdiff_t>(n));
  }
  return s;
}

bool Holds(const Bytes& b, const std::string& text) {
  return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

class FileReleaseStamp : public ::testing::TestWithParam<Stamp> {
protected:
  test::TempDir out;
};

}  // namespace

TEST_P(FileReleaseStamp, EverySpecStreamAndThePropertySetsCarryTheFileStamp) {
  const Stamp& st = GetParam();
  struct Written {
    const char* command;
    const char* file;
    const char* leftOut;
  };
  // The product's material container: Cont_0_1118_46e91c35_a53.
  const Written written[] = {{"cube", "cube.CATPart", ""},
                             {"annotations", "annotations.CATPart", ""},
                             {"product", "demo.CATProduct", "Cont_0_1118_46e91c35_a53"}};
  for (const Written& w : written) {
    SCOPED_TRACE(std::string(w.command) + " " + std::to_string(st.release));
    const std::string path = out.File(w.file);
    ASSERT_EQ(RunDemo(w.command, path, st.release), 0) << test::ReadText(path + ".log");
    const FileStamps s = ReadStamps(test::ReadBytes(path), w.leftOut);
    // The part and product containers at least (and the camera start-up stream where the file holds it).
    ASSERT_GE(s.streams.size(), 2u);
    for (std::size_t i = 0; i < s.streams.size(); ++i) {
      EXPECT_EQ(s.versions[i], st.version) << s.streams[i];
      EXPECT_EQ(s.builds[i], st.build) << s.streams[i];
    }
    EXPECT_TRUE(Holds(s.propertySets, st.lastSaved));
    const std::string date = std::string(st.lastSaved).substr(std::string(st.lastSaved).find("<BuildDate>") + 11, 16);
    EXPECT_TRUE(Holds(s.propertySets, "CATBuildLevel")) << date;
    EXPECT_TRUE(Holds(s.propertySets, std::string("\x10\x00\x00\x00", 4) + date));
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, FileReleaseStamp, ::testing::ValuesIn(kStamps),
                         [](const ::testing::TestParamInfo<Stamp>& info) { return std::to_string(info.param.release); });
