// Document life numbers: each document its own number, living exactly as long
// as the document; 0 and numbers never handed out name no living document.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "core/document/DocumentLife.h"

namespace {

using catv5::document::DocumentLife;

TEST(DocumentLifeTest, ANumberLivesExactlyAsLongAsItsDocument) {
  std::vector<std::unique_ptr<DocumentLife>> lives;
  std::set<std::uint32_t> numbers;
  for (int i = 0; i < 5; ++i) {
    lives.push_back(std::make_unique<DocumentLife>());
    numbers.insert(lives.back()->Number());
  }
  EXPECT_EQ(numbers.size(), 5u);
  EXPECT_EQ(numbers.count(0), 0u);
  for (const auto& life : lives) EXPECT_TRUE(DocumentLife::Lives(life->Number()));
  // Ending one leaves the others living, and its number is never handed out again.
  const std::uint32_t ended = lives[2]->Number();
  lives[2].reset();
  EXPECT_FALSE(DocumentLife::Lives(ended));
  EXPECT_TRUE(DocumentLife::Lives(lives[1]->Number()));
  EXPECT_TRUE(DocumentLife::Lives(lives[3]->Number()));
  DocumentLife next;
  EXPECT_EQ(numbers.count(next.Number()), 0u);
  EXPECT_FALSE(DocumentLife::Lives(ended));
  lives.clear();
  for (std::uint32_t number : numbers) EXPECT_FALSE(DocumentLife::Lives(number));
}

TEST(DocumentLifeTest, NoDocumentAndUnknownNumbersDoNotLive) {
  EXPECT_FALSE(DocumentLife::Lives(0));
  DocumentLife last;
  EXPECT_FALSE(DocumentLife::Lives(last.Number() + 1));
  EXPECT_FALSE(DocumentLife::Lives(std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace
