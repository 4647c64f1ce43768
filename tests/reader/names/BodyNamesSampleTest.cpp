// Body names of the CATIA-saved parts: the main body of each ("HybridBody" in
// the V5R20 parts, "MechanicalTool" in the V5-6R2018 ones) shows as the main
// body of every language, read through the spec objects of "CATPrtCont".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reader/names/CC5BodyNames.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

std::string Text(const char* text) { return text == nullptr ? std::string("(null)") : std::string(text); }

TEST(CC5BodyNamesSample, MainBodiesShowTheMainBodyNameOfEachLanguage) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    const char* typeName;
  } parts[] = {
      {"/Roger_frontwheelshaftcoupling.CATPart", "HybridBody"}, {"/Roger_rearwheelshaftcoupling.CATPart", "HybridBody"},
      {"/Roger_Armbaserotationcollar.CATPart", "HybridBody"},   {"/Roger_breadboardplacementplate.CATPart", "HybridBody"},
      {"/r28-cube/Cube.CATPart", "MechanicalTool"},             {"/r28-cube-assembly/01_CATParts/Cube.CATPart", "MechanicalTool"},
  };
  // The main-body row in English, French, German, Italian, Japanese, Korean,
  // Simplified Chinese and Russian, in their code pages.
  const char* const mainBody[8] = {"PartBody", "Corps principal", "Hauptk\xF6rper", "PartBody", "\xCE\xDE\xC3\xDE\xA8\xB0",
                                   "\xBA\xBB\xB9\xAE", "\xBC\xB8\xBA\xCE\xCC\xE5", "\xD2\xE5\xEB\xEE"};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.file);
    ParsedBlock p(ReadNamedStream(root + part.file, "CATPrtCont"), kCC5PartContainer);
    ASSERT_EQ(p.result, 1) << p.message;
    const CC5SpecObject* main = CC5SpecBlock::GetMainTool(&p.block);
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(CC5SpecObject::GetTypeName(main), part.typeName);
    for (std::int32_t language = 0; language < 8; ++language) {
      EXPECT_EQ(Text(CC5GetLocalizedBodyName(main, language)), mainBody[language]) << "language " << language;
    }
    EXPECT_EQ(CC5GetLocalizedBodyName(main, 8), nullptr);
    EXPECT_EQ(CC5GetLocalizedBodyName(main, -1), nullptr);
    // The part feature is no body: its type name comes back unchanged.
    const CC5SpecObject* root_ = CC5SpecBlock::GetRoot(&p.block);
    EXPECT_STREQ(CC5SpecObject::GetTypeName(root_), "MechanicalPart");
    EXPECT_EQ(CC5GetLocalizedBodyName(root_, 1), CC5SpecObject::GetTypeName(root_));
  }
  EXPECT_EQ(CC5GetLocalizedBodyName(static_cast<const CC5SpecObject*>(nullptr), 0), nullptr);
}

}  // namespace
