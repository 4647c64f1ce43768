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
// with the code 0x2300 as an integer, "<SQUARE>" with a text code and
// "<SUBSTITUTION>" with '?'.
Builder SymbolTable(bool withSubstitution) {
  Builder b;
  b.Header({"ISO"}, 1);
  b.Tag("_ENM").Int(0);
  b.Tag("_TYP").Int(1);
  b.Text("ISO.EngineeringSymbol").Int(1).Int(2);
  b.Flagged("Name").List(18, 1).Text("");
  b.Flagged("Charcode").List(3, 1).Int(0);
  b.Tag("_VAL").Int(1);
  const int rows = withSubstitution ? 3 : 2;
  b.ValueHead("ISO.EngineeringSymbols", "EngineeringSymbol").List(78, rows);
  b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text("<DIAMETER>");
  b.Flagged("Charcode").List(3, 1).Int(0x2300);
  b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text("<SQUARE>");
  b.Flagged("Charcode").List(18, 1).Text("\xE2\x96\xA1");
  if (withSubstitution) {
    b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text("<SUBSTITUTION>");
    b.Flagged("Charcode").List(3, 1).Int('?');
  }
  return b;
}

}  // namespace

TEST(StdSymbolLookupTest, NamedSymbolsFromVersion90ComeFromTheStandards) {
  for (bool substitution : {false, true}) {
    const Builder b = SymbolTable(substitution);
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
