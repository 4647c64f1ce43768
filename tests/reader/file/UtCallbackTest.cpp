/*
 * Checks the two separate counts that a CUtCallback keeps: the depth of the trace, which sets the
 * indentation of the printed lines, and a stack of progress levels. The trace tests capture
 * standard output and compare it with the exact text. The progress tests follow pushes, advances
 * and pops through the getters, and the last test shows that Reset clears both counts and the stop
 * request.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "catv5/reader/CUtCallback.h"

namespace {

// Runs a part traversal's trace calls from depth 0 and returns what reached standard output.
std::string TraceOfAPart(CUtCallback& trace) {
  testing::internal::CaptureStdout();
  trace.Start("doc");
  trace.StartPreprocess();
  trace.EndPreprocess();
  trace.StartProcess();
  trace.EndProcess();
  trace.StartPart("Part1");
  trace.StartEntity("Body");
  trace.Entity("Face");
  trace.EndEntity("Body");
  trace.EndPart("Part1");
  trace.End("doc");
  // stdio and iostream may buffer separately, so both are flushed before the capture ends. Text
  // left in a buffer would be missing from the result.
  std::fflush(stdout);
  std::cout.flush();
  return testing::internal::GetCapturedStdout();
}

// Each open part, entity or process step adds one "| ", but the document itself adds none. "Face"
// is written at depth 2, hence two bars before its own "|-".
const char* const kPartTrace =
    "Start<doc>\n"
    "+-Start Preprocess\n"
    "+-End Preprocess\n"
    "+-Start Process\n"
    "+-End Process\n"
    "+-Start Part<Part1>\n"
    "| +-Start Entity<Body>\n"
    "| | |-Entity<Face>\n"
    "| +-End Entity<Body>\n"
    "+-End Part<Part1>\n"
    "End<doc>\n";

}  // namespace

TEST(UtCallbackTest, BothOutputModesWriteTheSameIndentedTrace) {
  for (int mode : {1, 2}) {
    CUtCallback trace(mode);
    EXPECT_EQ(TraceOfAPart(trace), kPartTrace) << mode;
    EXPECT_EQ(trace.Depth(), 0) << mode;
  }
}

TEST(UtCallbackTest, OtherModesWriteNothingButCountTheDepth) {
  CUtCallback trace(0);
  testing::internal::CaptureStdout();
  trace.StartPart("P");
  trace.StartEntity("E");
  trace.StartProcess();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(trace.Depth(), 3);
  EXPECT_EQ(trace.Indent(), "| | | ");
}

TEST(UtCallbackTest, UnmatchedEndGoesBelowZeroWithAnEmptyPrefix) {
  CUtCallback trace(2);
  testing::internal::CaptureStdout();
  // The depth falls to -1 with nothing open, and the line is still written, without indentation.
  trace.EndPart("P");
  trace.Entity(nullptr);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "+-End Part<P>\n|-Entity<>\n");
  EXPECT_EQ(trace.Depth(), -1);
  EXPECT_EQ(trace.Indent(), "");
}

TEST(UtCallbackTest, ProgressLevels) {
  CUtCallback trace(0);
  EXPECT_EQ(trace.GetCount(), 0);
  EXPECT_EQ(trace.GetProgress(), 0);
  trace.Advance();  // no level open: nothing
  trace.PopLevel();
  EXPECT_EQ(trace.OpenLevels(), 0);

  trace.PushLevel(7);
  trace.PushLevel(3);
  // Only the innermost level moves: it reaches 2 of 3 while level 1 stays at 0 of 7.
  trace.Advance();
  trace.Advance();
  EXPECT_EQ(trace.GetCount(), 3);
  EXPECT_EQ(trace.GetProgress(), 2);
  EXPECT_EQ(trace.GetLevelCount(1), 7);
  EXPECT_EQ(trace.GetLevelProgress(1), 0);
  // Levels are numbered from 1, and a number outside the open ones answers 0.
  EXPECT_EQ(trace.GetLevelCount(0), 0);
  EXPECT_EQ(trace.GetLevelCount(3), 0);
  trace.PopLevel();
  trace.Advance();
  EXPECT_EQ(trace.GetCount(), 7);
  EXPECT_EQ(trace.GetProgress(), 1);
  // A popped level starts again from zero.
  trace.PushLevel(5);
  EXPECT_EQ(trace.GetProgress(), 0);

  // Two levels are open here, so the loop pushes the counts 2 to 49. The fiftieth level therefore
  // holds 49, which the last check finds unchanged.
  for (int i = trace.OpenLevels(); i < CUtCallback::kMaxLevels; ++i) trace.PushLevel(i);
  trace.PushLevel(999);  // the 51st is ignored
  EXPECT_EQ(trace.OpenLevels(), 50);
  EXPECT_EQ(trace.GetCount(), 49);
}

TEST(UtCallbackTest, ResetClearsDepthLevelsAndStop) {
  CUtCallback trace(0);
  EXPECT_EQ(trace.IsStopRequested(), 0);
  trace.RequestStop();
  EXPECT_EQ(trace.IsStopRequested(), 1);
  trace.StartPart("P");
  trace.PushLevel(4);
  trace.Reset();
  EXPECT_EQ(trace.IsStopRequested(), 0);
  EXPECT_EQ(trace.Depth(), 0);
  EXPECT_EQ(trace.OpenLevels(), 0);
}
