/*
 * Writes a part's specification stream to the output file and checks the result code, the byte
 * count recorded for the stream, the swap flag and the first four bytes on disk. Two writers share
 * the work: the release index picks one, and each refuses the other's range before it puts out a
 * byte. The tests that write a filled part generate its document ids first.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "tests/part/features/SetupFixture.h"

using namespace setup_test;

namespace {

class PartSpecContainerTest : public SetupTest {
protected:
  static long Written(CCatV5Part& part) {
    std::fflush(part.m_output);
    return std::ftell(part.m_output);
  }
  static std::string Head(CCatV5Part& part) {
    // The file is read through a second handle, which sees nothing still held in the writer's
    // buffer; hence the flush first.
    std::fflush(part.m_output);
    std::FILE* in = std::fopen(part.m_fileName.c_str(), "rb");
    if (in == nullptr) return {};
    char text[5] = {};
    const std::size_t got = std::fread(text, 1, 4, in);
    std::fclose(in);
    // A file shorter than four bytes gives a shorter text, so the comparison fails instead of
    // passing on padding.
    return std::string(text, got);
  }
  static int Write(CCatV5Part& part, int release) {
    return release <= 6 ? part.WritePartSpecStream() : part.WritePartSpecStreamR17(release);
  }
  // The plane property the default-planes-off flag marks: the fifth up to
  // release index 6, the second from 7.
  static const std::string& PlaneValue(const CCatV5Part& part, int objectId, int release) {
    return Entry(part, objectId).Properties.at(release <= 6 ? 4 : 1).Value;
  }
};

}  // namespace

TEST_F(PartSpecContainerTest, StreamIsWrittenAndRecordedForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    part->GenerateDocumentIds();
    part->m_runningLength = 64;
    // Cleared first, so that the 1 checked below comes from the writer.
    part->m_swap = 0;
    ASSERT_EQ(Write(*part, r), 0);
    const long written = Written(*part);
    EXPECT_GT(written, 0);
    EXPECT_EQ(part->StreamSize(CCatV5Part::kPartSpecStreamSize), written);
    // The running length grows with the container's blocks, not here.
    EXPECT_EQ(part->m_runningLength, 64u);
    EXPECT_EQ(part->m_swap, 1);
    EXPECT_EQ(Head(*part), r <= 4 ? "SPEC" : r <= 6 ? "OSMB" : "OSMX");
  }
}

TEST_F(PartSpecContainerTest, WriterOfTheOtherReleaseRangeIsRefused) {
  // Refused are the older writer at index 7, the newer one at 6, an argument 8 that disagrees with
  // the part's own index 7, and the indexes 19 and -1 beyond either end of 0 to 18.
  for (auto [release, useR17, argument] : {std::tuple{7, false, 0}, std::tuple{6, true, 6}, std::tuple{7, true, 8},
                                           std::tuple{19, true, 19}, std::tuple{-1, false, 0}}) {
    auto part = SetUpPart(release < 0 || release > 18 ? 0 : release, 2);
    part->m_releaseIndex = release;
    const int result = useR17 ? part->WritePartSpecStreamR17(argument) : part->WritePartSpecStream();
    EXPECT_EQ(result, CCatV5Part::kSaveStepFailed) << release;
    EXPECT_EQ(Written(*part), 0);
    EXPECT_EQ(part->StreamSize(CCatV5Part::kPartSpecStreamSize), 0);
  }
}

TEST_F(PartSpecContainerTest, DefaultPlanesOffMarkTheThreePlanes) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    for (int off : {0, 1}) {
      auto part = SetUpPart(r, 2);
      part->GenerateDocumentIds();
      part->m_defaultPlanesOff = static_cast<std::uint8_t>(off);
      // Checked before the write as well: setting the flag changes nothing yet, and the writer
      // turns the fourth byte from 01 into 09.
      ASSERT_EQ(PlaneValue(*part, 3, r), "8EE9840100");
      ASSERT_EQ(Write(*part, r), 0);
      for (int id : {3, 5, 7}) EXPECT_EQ(PlaneValue(*part, id, r), off ? "8EE9840900" : "8EE9840100") << id;
    }
  }
}

TEST_F(PartSpecContainerTest, DefaultPlanesOffWithoutThePlanesIsRefused) {
  auto part = NewPart(10, 2);
  part->m_defaultPlanesOff = 1;
  // With no planes to mark, the writer gives up before its first byte and leaves no half stream.
  EXPECT_EQ(part->WritePartSpecStreamR17(10), CCatV5Part::kSaveStepFailed);
  EXPECT_EQ(Written(*part), 0);
}

TEST_F(PartSpecContainerTest, EmptyListStillWritesTheStream) {
  for (int r : {0, 10}) {
    auto part = NewPart(r, 2);
    ASSERT_EQ(Write(*part, r), 0) << r;
    EXPECT_GT(Written(*part), 0);
    EXPECT_EQ(part->StreamSize(CCatV5Part::kPartSpecStreamSize), Written(*part));
  }
}

TEST_F(PartSpecContainerTest, ParametersAreReleasedAfterTheStream) {
  for (int r : {6, 7}) {
    auto part = SetUpPart(r, 2);
    part->GenerateDocumentIds();
    part->m_parameterStorage = std::shared_ptr<K7RParameter[]>(new K7RParameter[1]);
    // The record's pointer borrows from the shared array, so both must be cleared; left behind, it
    // would dangle.
    part->m_parameterRecord.parameters = part->m_parameterStorage.get();
    part->m_parameterRecord.count = 0;
    ASSERT_EQ(Write(*part, r), 0) << r;
    EXPECT_EQ(part->m_parameterStorage, nullptr);
    EXPECT_EQ(part->m_parameterRecord.parameters, nullptr);
    EXPECT_EQ(part->m_parameterRecord.count, 0);
  }
}

TEST_F(PartSpecContainerTest, FailedWriteIsReported) {
  auto part = SetUpPart(10, 2);
  part->GenerateDocumentIds();
  std::FILE* kept = part->m_output;
  // Writes to this device fail as on a full disk; where it does not exist the test is skipped.
  part->m_output = std::fopen("/dev/full", "wb");
  if (part->m_output == nullptr) {
    part->m_output = kept;
    GTEST_SKIP();
  }
  // Unbuffered, so the failure shows at the write itself.
  std::setvbuf(part->m_output, nullptr, _IONBF, 0);
  EXPECT_EQ(part->WritePartSpecStreamR17(10), CCatV5Part::kSaveStepFailed);
  // The size is recorded only for a stream that was written, so it stays 0 here.
  EXPECT_EQ(part->StreamSize(CCatV5Part::kPartSpecStreamSize), 0);
  std::fclose(part->m_output);
  part->m_output = kept;
}
