// The product document: its identifier, the kept identifier, the optional
// container mask and a product whose output does not open.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "TestSupport.h"
#include "core/platform/Clock.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace {

class ProductDocumentTest : public test::StillClockTest {
protected:
};

bool LowercaseHex(const std::string& text) {
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// 16 random digits, the time in seconds, 8 random digits; two products of one
// second and one millisecond still differ, and the wait for a new millisecond
// ends on a clock that stands still.
TEST_F(ProductDocumentTest, IdentifiersOfOneSecondDiffer) {
  CCatV5Product first(out.File("a.CATProduct").c_str(), K7R_V5R28, false, false, nullptr, false);
  CCatV5Product second(out.File("b.CATProduct").c_str(), K7R_V5R28, false, false, nullptr, false);
  for (const CCatV5Product* p : {&first, &second}) {
    ASSERT_EQ(p->m_productIdentifier.size(), 32u);
    EXPECT_TRUE(LowercaseHex(p->m_productIdentifier)) << p->m_productIdentifier;
    EXPECT_EQ(p->m_productIdentifier.substr(16, 8), "5f3a1b2c");
  }
  EXPECT_NE(first.m_productIdentifier, second.m_productIdentifier);
}

// Parts made back to back under the same clock get different identifiers too.
TEST_F(ProductDocumentTest, PartIdentifiersOfOneSecondDiffer) {
  CCatV5Part first(out.File("a.CATPart").c_str(), false, nullptr);
  CCatV5Part second(out.File("b.CATPart").c_str(), false, nullptr);
  first.GenerateDocumentIds();
  second.GenerateDocumentIds();
  EXPECT_NE(first.m_idA, second.m_idA);
  EXPECT_NE(first.m_idB, second.m_idB);
  EXPECT_NE(first.m_idC, second.m_idC);
}

TEST_F(ProductDocumentTest, KeptIdentifier) {
  const char* kept = "0123456789abcdef0123456789abcdef";
  CCatV5Product product(out.File("k.CATProduct").c_str(), K7R_V5R20, false, true, kept, false);
  EXPECT_EQ(product.m_productIdentifier, kept);
  EXPECT_TRUE(product.m_keptIdentifier.empty());
  // Without the keep flag the given text is ignored.
  CCatV5Product other(out.File("l.CATProduct").c_str(), K7R_V5R20, false, false, kept, false);
  EXPECT_NE(other.m_productIdentifier, kept);
}

TEST_F(ProductDocumentTest, OptionalContainerMask) {
  struct Case {
    bool namedViews, materials, sections, scenes;
    int mask;
  };
  const Case cases[] = {{false, false, false, false, 0}, {true, false, false, false, 1}, {false, true, true, false, 6},
                        {false, false, false, true, 8}, {true, true, true, true, 15}};
  for (const Case& c : cases) {
    CCatV5Product product(out.File("m.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
    product.m_hasCameras = c.namedViews;
    product.m_hasMaterials = c.materials;
    product.m_hasSections = c.sections;
    product.m_hasScenes = c.scenes;
    product.m_hasAnnotations = 1;  // not counted
    product.CountOptionalContainers();
    EXPECT_EQ(product.m_containerMask, c.mask);
  }
}

TEST_F(ProductDocumentTest, NamedViewUserNames) {
  CCatV5Product product(out.File("n.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  EXPECT_TRUE(product.AddNamedViewUserName("Front"));
  EXPECT_TRUE(product.AddNamedViewUserName("Top"));
  EXPECT_TRUE(product.AddNamedViewUserName("Front"));
  EXPECT_TRUE(product.AddNamedViewUserName("Left"));
  EXPECT_EQ(product.m_namedViewUserNames, (std::map<std::string, int>{{"Front", 0}, {"Top", 1}, {"Left", 3}}));
  product.SetNamedViewNameUseCount(52, 1);
  product.SetNamedViewNameUseCount(52, 2);
  product.SetNamedViewNameUseCount(53, 1);
  EXPECT_EQ(product.m_namedViewNameUseCounts, (std::map<int, int>{{52, 2}, {53, 1}}));
}

// A product whose output does not open is left without containers and is
// deleted cleanly.
TEST_F(ProductDocumentTest, OutputThatDoesNotOpen) {
  auto product = std::make_unique<CCatV5Product>(out.File("none/x.CATProduct").c_str(), K7R_V5R20, false, false,
                                                 nullptr, false);
  EXPECT_EQ(product->m_errorState, -1);
  EXPECT_EQ(product->m_productStructure, nullptr);
  EXPECT_EQ(product->m_documentProperty, nullptr);
  EXPECT_TRUE(product->m_productIdentifier.empty());
  product.reset();
}

}  // namespace
