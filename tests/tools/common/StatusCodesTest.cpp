/*
 * Checks the text that DescribeStatus gives for status codes, known and unknown.
 */
#include <gtest/gtest.h>

#include "tools/common/StatusCodes.h"

using catv5::tools::DescribeStatus;
using catv5::tools::StatusKind;

TEST(ToolStatusCodes, DescribesACodeWithItsMeaning) {
  EXPECT_EQ(DescribeStatus(-5001), "-5001: the output file cannot be written");
  EXPECT_EQ(DescribeStatus(-6220).rfind("-6220: a release index outside 0 to 18", 0), 0u);
  EXPECT_EQ(DescribeStatus(2109, StatusKind::LastError), "2109: the product file is missing");
  // A code the table lacks is given as it is.
  EXPECT_EQ(DescribeStatus(-4242), "-4242");
  // The meaning of 2109 belongs to the LastError kind, so the default kind returns the bare
  // number.
  EXPECT_EQ(DescribeStatus(2109), "2109");
}
