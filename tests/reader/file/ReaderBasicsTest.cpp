#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/file/V5FileFormatId.h"

TEST(V5FileFormatIdTest, FourBigEndianWordsInLowerCaseHex) {
  const unsigned char id[16] = {0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x2B,
                                0x00, 0x00, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D};
  char* text = nullptr;
  ASSERT_EQ(V5FileFormatId(id, &text), 0);
  EXPECT_STREQ(text, "1c_2b_100_a0b0c0d");
  std::free(text);

  const unsigned char full[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(V5FileFormatId(full, &text), 0);
  EXPECT_STREQ(text, "ffffffff_ffffffff_ffffffff_ffffffff");
  std::free(text);
}

TEST(LastErrorTest, KeepsTheFirstRealFailure) {
  CC5SetLastError(0);
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(2009);
  EXPECT_EQ(CC5GetLastError(), 2009);
  CC5SetLastError(2106);  // replaces 2009
  EXPECT_EQ(CC5GetLastError(), 2106);
  CC5SetLastError(2101);  // dropped
  EXPECT_EQ(CC5GetLastError(), 2106);
  CC5SetLastError(0);
  EXPECT_EQ(CC5GetLastError(), 0);
}

TEST(ManagerTest, CreateGetDelete) {
  // Writing a product makes the reader's manager; a test that wrote one
  // without ending its session leaves it: start from none.
  CC5Manager::DeleteManager();
  EXPECT_EQ(CC5Manager::GetManager(), nullptr);
  CC5Manager* first = nullptr;
  EXPECT_EQ(CC5Manager::CreateManager(&first), 1);
  ASSERT_NE(first, nullptr);
  CC5Manager* again = nullptr;
  EXPECT_EQ(CC5Manager::CreateManager(&again), 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(CC5Manager::GetManager(), first);
  EXPECT_EQ(CC5Manager::DeleteManager(), 1);
  EXPECT_EQ(CC5Manager::GetManager(), nullptr);
  EXPECT_EQ(CC5Manager::CreateManager(&again), 1);
  EXPECT_NE(CC5Manager::GetManager(), nullptr);
  CC5Manager::DeleteManager();
}

TEST(ExceptionTest, MessageCodeAndReset) {
  auto* e = new CC5Exception("Offset Exceeded Length @ CGR Stream");
  EXPECT_EQ(e->code, 0);
  EXPECT_STREQ(e->message, "Offset Exceeded Length @ CGR Stream");
  EXPECT_EQ(CC5Exception::SetCode(e, 5), 1);
  EXPECT_EQ(e->code, 5);
  EXPECT_EQ(CC5Exception::SetCode(nullptr, 5), 0);
  EXPECT_EQ(CC5Exception::SetMessage(nullptr, "x"), 0);
  // A longer message keeps its first 99 characters.
  std::string longText(150, 'm');
  EXPECT_EQ(CC5Exception::SetMessage(e, longText.c_str()), 1);
  EXPECT_EQ(std::strlen(e->message), 99u);
  delete e;

  // The destructor resets the object with the two setters: code 0 and the
  // message "No_Error". Storage is not read once its object is gone (an
  // optimised build may drop the stores), so the reset is tested on a living
  // object: each setter takes the value and the object answers it.
  CC5Exception living("Problem While Reading DocProp");
  EXPECT_EQ(CC5Exception::SetCode(&living, 3), 1);
  EXPECT_EQ(living.code, 3);
  EXPECT_EQ(CC5Exception::SetCode(&living, 0), 1);
  EXPECT_EQ(CC5Exception::SetMessage(&living, "No_Error"), 1);
  EXPECT_EQ(living.code, 0);
  EXPECT_STREQ(living.message, "No_Error");
}
