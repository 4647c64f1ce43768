// The style of a session outlives it, as in a host process; every test of the
// binary starts in the handle style of a fresh process, whatever ran before it.
#include <gtest/gtest.h>

#include "core/session/SessionState.h"

namespace {

class FreshProcessStyle : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SessionState().m_handleStyle = true; }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessStyle);
  return true;
}();

}  // namespace
