// Named symbols of annotation texts resolved through a standards block's
// "EngineeringSymbols" table.
#include <gtest/gtest.h>

#include <string>

#include "reader/annotations/text/StdSymbolLookup.h"
#include "reader/annotations/text/Symbols.h"
#include "reader/product/CC5StdBlock.h"
#include "tests/reader/standards/StdContainerBuilder.h"

using test::std_cont::Builder;

namespace {

// A standards container whose "EngineeringSymbols" table holds "<DIAMETER>"
// (U+2300) and "<SQUARE>" (U+25A1), and "<SUBSTITUTION>" ('?') when asked; the
// codes are declared and stored as integers or as UTF-8 texts.
Builder SymbolTable(bool textCodes, bool withSubstitution) {
  Builder b;
  b.Header({"ISO"}, 1);
  b.Tag("_ENM").Int(0);
  b.Tag("_TYP").Int(1);
  b.Text("ISO.EngineeringSymbol").Int(1).Int(2);
  b.Flagged("Name").List(18, 1).Text("");
  if (textCodes) {
    b.Flagged("Charcode").List(18, 1).Text("");
  } else {
    b.Flagged("Charcode").List(3, 1).Int(0);
  }
  b.Tag("_VAL").Int(1);
  b.ValueHead("ISO.EngineeringSymbols", "EngineeringSymbol").List(78, withSubstitution ? 3 : 2);
  auto row = [&](const char* name, int code, const char* utf8) {
    b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text(name);
    if (textCodes) {
      b.Flagged("Charcode").List(18, 1).Text(utf8);
    } else {
      b.Flagged("Charcode").List(3, 1).Int(code);
    }
  };
  row("<DIAMETER>", 0x2300, "\xE2\x8C\x80");
  row("<SQUARE>", 0x25A1, "\xE2\x96\xA1");
  if (withSubstitution) row("<SUBSTITUTION>", '?', "?");
  return b;
}

}  // namespace

TEST(StdSymbolLookupTest, NamedSymbolsFromVersion90ComeFromTheStandards) {
  for (bool textCodes : {false, true}) {
    for (bool substitution : {false, true}) {
      SCOPED_TRACE(testing::Message() << "text codes " << textCodes << ", substitution " << substitution);
      const Builder b = SymbolTable(textCodes, substitution);
      CC5StdBlock block(nullptr, 0);
      block.LoadStandards(b.bytes.data(), static_cast<int>(b.bytes.size()));
      ASSERT_EQ(block.IsLoaded(), 1);
      CC5StdBlockSymbolLookup lookup(&block);
      EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", &lookup, 90), u'\u2300');
      EXPECT_EQ(CC5ResolveNamedSymbol("SQUARE", &lookup, 95), u'\u25A1');
      // A name without a row takes the substitution row, or U+2217 without one.
      EXPECT_EQ(CC5ResolveNamedSymbol("DEGREE", &lookup, 90), substitution ? u'?' : kCC5UnresolvedSymbol);
    }
  }
}

TEST(StdSymbolLookupTest, WithoutLoadedStandardsNothingIsFound) {
  CC5StdBlockSymbolLookup none(nullptr);
  std::string text = "stale";
  EXPECT_EQ(none.FindTableValue("EngineeringSymbols", "Name", "<DIAMETER>", "Charcode", &text), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", &none, 90), kCC5UnresolvedSymbol);
  CC5StdBlock empty(nullptr, 0);
  CC5StdBlockSymbolLookup unloaded(&empty);
  EXPECT_EQ(unloaded.FindTableValue("EngineeringSymbols", "Name", "<DIAMETER>", "Charcode", &text), 0);
}
