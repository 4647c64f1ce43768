/*
 * Pins down which refusal a component call gives. Without a product as work part the answer is
 * -6204, a bad value gets the code of its own check, and a good value reaches a product that has
 * no components. For the line style, colour and transparency setters -1 therefore means that the
 * argument passed. The calls go through module although CreateV5File has made the document the
 * work part.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "tests/SessionSupport.h"

namespace {

using ComponentsTest = test::SessionTest;

}  // namespace

TEST_F(ComponentsTest, RefusedUnlessTheWorkPartIsAProduct) {
  K7RColor color{1, 2, 3};
  int value = 3;
  EXPECT_EQ(module->SetComponentColor(1, color), -6204);
  EXPECT_EQ(module->SetSubCompLineType(1, 1, value), -6204);
  // Even a release of nothing is refused here, while the same call returns 0 once a product is
  // open.
  EXPECT_EQ(module->FreeSubCompData(0, nullptr, nullptr, nullptr), -6204);
  ASSERT_EQ(module->CreateV5File(out.File("p.CATPart").data(), false), 1);
  EXPECT_EQ(module->SetComponentInstanceName(1, "x"), -6204);
  module->CloseV5File(-1);
}

TEST_F(ComponentsTest, ArgumentChecksBeforeTheProduct) {
  ASSERT_EQ(module->CreateV5File(out.File("a.CATProduct").data(), false), 1);
  // Called through the session object, the front end checks and hands on; the
  // product has no components, so a handed-on call comes back with its refusal.
  struct IntCase {
    int value;
    int lineType, lineThickness, transparency;
  };
  // A value of 7 passes as line type, 8 does not; 55 passes as thickness, 56 does not.
  // Transparency lets -1 through and stops 256.
  const IntCase cases[] = {
      {0, -8002, -8003, -1}, {1, -1, -1, -1}, {7, -1, -1, -1}, {8, -8002, -1, -1},
      {55, -8002, -1, -1},   {56, -8002, -8003, -1}, {-1, -8002, -8003, -1}, {256, -8002, -8003, -8000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(module->SetSubCompLineType(1, 1, c.value), c.lineType) << c.value;
    EXPECT_EQ(module->SetSubCompLineThickness(1, 1, c.value), c.lineThickness) << c.value;
    EXPECT_EQ(module->SetSubCompTransparency(1, 1, c.value), c.transparency) << c.value;
  }
  EXPECT_EQ(module->SetComponentLineThickness(1, 55), -1);
  EXPECT_EQ(module->SetComponentLineThickness(1, 56), -8003);
  // Three times -1 is accepted as a colour, but -1 mixed with real components is not.
  EXPECT_EQ(module->SetSubCompColor(1, 1, K7RColor{-1, -1, -1}), -1);
  EXPECT_EQ(module->SetSubCompColor(1, 1, K7RColor{-1, 0, 0}), -5008);
  EXPECT_EQ(module->SetSubCompColor(1, 1, K7RColor{0, 0, 256}), -5008);
  EXPECT_EQ(module->SetComponentInstanceName(1, ""), -5107);
  EXPECT_EQ(module->SetComponentInstanceName(1, nullptr), -5107);
  EXPECT_EQ(module->SetComponentInstanceName(1, "Wheel"), -5106);
  // A null matrix shares its code with the wrong document kind, so -6204 alone does not tell the
  // two apart.
  EXPECT_EQ(module->SetSubCompTransformationMatrix(1, 1, nullptr), -6204);
  K7RTransform transform;
  EXPECT_EQ(module->SetSubCompTransformationMatrix(1, 1, &transform), -1);
  // The product's own colour check.
  EXPECT_EQ(module->SetComponentColor(1, K7RColor{0, 0, 256}), -5008);
  EXPECT_EQ(module->SetComponentColor(0, K7RColor{0, 0, 255}), -1);

  // Starts at 9 so that the 0 below proves the refused call wrote the count.
  int count = 9;
  char** names = nullptr;
  int* ids = nullptr;
  int* levels = nullptr;
  EXPECT_EQ(module->GetSubCompData(1, count, names, ids, levels), -5105);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, nullptr);

  // FreeSubCompData releases what it is given and clears the pointers.
  names = static_cast<char**>(std::malloc(2 * sizeof(char*)));
  names[0] = static_cast<char*>(std::malloc(4));
  names[1] = static_cast<char*>(std::malloc(4));
  ids = static_cast<int*>(std::malloc(2 * sizeof(int)));
  levels = static_cast<int*>(std::malloc(2 * sizeof(int)));
  EXPECT_EQ(module->FreeSubCompData(2, &names, &ids, &levels), 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(levels, nullptr);
  EXPECT_EQ(module->FreeSubCompData(0, nullptr, nullptr, nullptr), 0);
  module->CloseV5File(-1);
}
