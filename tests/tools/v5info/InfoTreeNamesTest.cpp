// The localised feature names of v5info --specs --lang N: the language option,
// the names of the features of the CATIA-saved parts in several languages, and
// their conversion for the terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"
#include "tools/v5info/InfoTreeNames.h"

using namespace spec_test;
using catv5::tools::InfoFeatureName;
using catv5::tools::InfoNameForTerminal;
using catv5::tools::InfoParseLanguage;

namespace {

TEST(InfoTreeNames, LanguageOption) {
  const struct {
    const char* text;
    int language;
  } cases[] = {{"0", 0}, {"1", 1}, {"7", 7}, {"8", -1}, {"-1", -1}, {"", -1}, {"07", -1}, {"1x", -1}, {"x", -1}};
  for (const auto& c : cases) EXPECT_EQ(InfoParseLanguage(c.text), c.language) << '"' << c.text << '"';
  EXPECT_EQ(InfoParseLanguage(nullptr), -1);
}

TEST(InfoTreeNames, TerminalTextOfEachCodePage) {
  const struct {
    const char* bytes;
    int language;
    const char* utf8;
  } cases[] = {
      {"Sketch", 0, "Sketch"},
      {"R\xE9" "f\xE9rence", 1, "Référence"},
      {"\xDC" "berarbeitung ", 2, "Überarbeitung "},
      {"\xBD\xB9\xAF\xC1", 4, "ｽｹｯﾁ"},
      {"\x8C\xB4\x93\x5F\x5C\x58", 4, "原点\\X"},
      {"\xBD\xBA\xC4\xC9\xC4\xA1", 5, "스케치"},
      {"\xB2\xDD\xCD\xBC", 6, "草图"},
      {"\xDD\xF1\xEA\xE8\xE7", 7, "Эскиз"},
      {"", 3, ""},
      // Bytes outside their code page show in hex.
      {"\xE9t\xE9", 0, "<E9 74 E9>"},
      {"\xFF", 5, "<FF>"},
      {"abc", 8, "<61 62 63>"},
  };
  for (const auto& c : cases) EXPECT_EQ(InfoNameForTerminal(c.bytes, c.language), c.utf8) << c.utf8;
}

// Objects named by hand: a key shows its display name where it has a non-empty
// one, else itself, then the instance number; other names stay as they are.
TEST(InfoTreeNames, DisplayNamesOrOwnNames) {
  const struct {
    const char* name;
    int instance;
    int language;
    const char* shown;
  } cases[] = {
      {"Sketch", 2, 5, "\xBD\xBA\xC4\xC9\xC4\xA1.2"},
      {"_PartNumber", 1, 1, "R\xE9" "f\xE9rence.1"},
      {"DefaultValue", 3, 0, "Default Value.3"},  // group 8 index 42
      {"DefaultValue", 3, 1, "DefaultValue.3"},   // the empty text in French
      {"FirstLimit", 1, 2, "FirstLimit.1"},       // a key without names
      {"NoSuchKey", 4, 0, "NoSuchKey"},  // no key: the own name as it is
      {"sketch", 1, 1, "sketch"},
      {"Sketch", 1, 8, ""},
      {"Sketch", 1, -1, ""},
  };
  for (const auto& c : cases) {
    CC5SpecObject o(nullptr, 0, 0);
    CC5SpecObject::SetName(&o, c.name);
    CC5SpecObject::SetInstanceNumber(&o, c.instance);
    EXPECT_EQ(InfoFeatureName(&o, c.language), c.shown) << c.name << " in " << c.language;
  }
  CC5SpecObject nameless(nullptr, 0, 0);
  EXPECT_EQ(InfoFeatureName(&nameless, 0), "");
}

// A default name "Name.N" with the part before the dot replaced.
std::string Renamed(const CC5SpecObject* o, const std::string& shown) {
  return shown + "." + std::to_string(o->GetInstanceNumber());
}

TEST(InfoTreeNames, FeaturesOfTheSamplePartsInSeveralLanguages) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const char* const files[] = {"/Roger_frontwheelshaftcoupling.CATPart", "/Roger_rearwheelshaftcoupling.CATPart",
                               "/Roger_Armbaserotationcollar.CATPart",   "/Roger_breadboardplacementplate.CATPart",
                               "/r28-cube/Cube.CATPart",                 "/r28-cube-assembly/01_CATParts/Cube.CATPart"};
  int limits = 0;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    ParsedBlock p(ReadNamedStream(root + file, "CATPrtCont"), kCC5PartContainer);
    ASSERT_EQ(p.result, 1) << p.message;
    // The main body, in English, French and Russian.
    const CC5SpecObject* main = CC5SpecBlock::GetMainTool(&p.block);
    EXPECT_EQ(InfoFeatureName(main, 0), "PartBody");
    EXPECT_EQ(InfoFeatureName(main, 1), "Corps principal");
    EXPECT_EQ(InfoFeatureName(main, 7), "\xD2\xE5\xEB\xEE");
    // The part feature's own name, no key, in every language.
    for (int language = 0; language < 8; ++language) EXPECT_EQ(InfoFeatureName(CC5SpecBlock::GetRoot(&p.block), language), "Part1");
    int sketches = 0;
    int pads = 0;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
      const char* own = CC5SpecObject::GetName(o);
      if (own == nullptr) continue;
      if (std::strcmp(own, "Sketch") == 0) {
        // Key "Sketch": group 1, index 0.
        ++sketches;
        EXPECT_EQ(InfoFeatureName(o, 0), Renamed(o, "Sketch"));
        EXPECT_EQ(InfoFeatureName(o, 1), Renamed(o, "Esquisse"));
        EXPECT_EQ(InfoFeatureName(o, 2), Renamed(o, "Skizze"));
        EXPECT_EQ(InfoFeatureName(o, 4), Renamed(o, "\xBD\xB9\xAF\xC1"));
        EXPECT_EQ(InfoNameForTerminal(InfoFeatureName(o, 6), 6), Renamed(o, "草图"));
      } else if (std::strcmp(own, "Pad") == 0) {
        // Key "Pad" (group 3, index 70) has no display names: its own name stays.
        ++pads;
        for (int language = 0; language < 8; ++language) EXPECT_EQ(InfoFeatureName(o, language), Renamed(o, "Pad"));
      } else if (std::strcmp(own, "Limit") == 0) {
        // Key "Limit": group 3, index 0.
        ++limits;
        EXPECT_EQ(InfoFeatureName(o, 2), Renamed(o, "Begrenzung"));
        EXPECT_EQ(InfoFeatureName(o, 4), Renamed(o, "\x8B\xAB\x8A\x45"));
      }
    }
    EXPECT_GE(sketches, 1);
    EXPECT_GE(pads, 1);
  }
  // The V5R20 parts hold limits of their pads and pockets.
  EXPECT_GE(limits, 4);
  EXPECT_EQ(InfoFeatureName(nullptr, 0), "");
}

}  // namespace
