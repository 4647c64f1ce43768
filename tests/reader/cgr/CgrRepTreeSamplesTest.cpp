// The rep-tree parser on the CGR data CATIA saved inside the sample parts:
// only facts of those files are asserted (the walk ends without a failure and
// its root is a bag), and their main streams cut and damaged fail cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "CgrRepFixture.h"
#include "SamplesDir.h"
#include "reader/cgr/C5RepInside.h"

namespace {

// Turns the outcome of a walk into text the tests can compare: the message of a thrown
// CC5Exception, or an empty string when the walk ends normally. The exception arrives as a
// pointer, so the handler has to delete it, and the message is copied first because it would be
// gone afterwards.
std::string Parse(CC5Cgr* cgr) {
  try {
    cgr->ParseRepTree();
  } catch (CC5Exception* x) {
    std::string m = x->message;
    delete x;
    return m;
  }
  return "";
}

}  // namespace

TEST(CgrRepTreeSamples, EmbeddedDataParses) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    CC5PartInside part;
    ASSERT_EQ(part.OpenPartFile((dir + "/" + file).c_str()), 0);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    ASSERT_NE(cgr->GetMainStream(), nullptr);
    cgr->SetDetailSkipFlag(0);
    EXPECT_EQ(Parse(cgr), "");
    ASSERT_NE(cgr->GetRootRep(), nullptr);
    EXPECT_EQ(cgr->GetRootRep()->GetRepType(), kCgrCollectionRep);
    EXPECT_NE(cgr->GetStatus(), -1);
  }
}

TEST(CgrRepTreeSamples, CutAndDamagedMainStreams) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  // The empty string belongs here because a cut or an overwritten value can go unnoticed by the
  // walk. A message outside this set fails the test.
  const std::set<std::string> known = {"", kCgrOverflowMessage, kCgrParsingMessage, kCgrContainerError,
                                       kCgrInvalidFaceStart, kCgrInvalidEdgeStart, kCgrNormalError,
                                       kCgrInvalidEdgeFlag, kCgrInvalidPointFlag,
                                       // Sectioned faces and edges naming a vertex the body lacks.
                                       "Error while parsing CGR Container-26", "Error while parsing CGR Container-51",
                                       "Error while parsing CGR Container-52"};
  for (const char* file : {test::kSavedParts[0], test::kSavedParts[4]}) {
    SCOPED_TRACE(file);
    CC5PartInside part;
    ASSERT_EQ(part.OpenPartFile((dir + "/" + file).c_str()), 0);
    const CC5CgrStream* s = part.GetCgrDocument()->GetMainStream();
    ASSERT_NE(s, nullptr);
    const std::size_t start = part.GetCgrDocument()->GetDataStart();
    // An end offset, not a length: with a data start of 40 and a stream of 5000 bytes it is 1064,
    // which leaves 1024 bytes to work on.
    const std::size_t n = std::min<std::size_t>(s->GetLength(), start + 1024);
    const cgrtest::Bytes stream(s->GetBuffer() + start, s->GetBuffer() + n);
    // Runs from the empty stream up to and including the uncut one.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
      cgrtest::RepDoc d(cgrtest::Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)), 19);
      const std::string error = d.Parse();
      EXPECT_TRUE(known.count(error)) << cut << ": " << error;
    }
    // The four-byte window moves one byte at a time, so values are also overwritten across field
    // borders. Writing the bound as a sum keeps it right for fewer than four bytes, where size() -
    // 4 would wrap round.
    for (std::size_t at = 0; at + 4 <= stream.size(); ++at) {
      for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        // Each run damages a new copy, so errors do not add up from one position to the next.
        cgrtest::Bytes bad = stream;
        std::memcpy(&bad[at], &v, 4);
        cgrtest::RepDoc d(bad, 19);
        const std::string error = d.Parse();
        EXPECT_TRUE(known.count(error)) << at << ": " << error;
      }
    }
  }
}
