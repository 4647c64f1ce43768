// Weld symbol annotations read from feature models built object by object:
// names, the two symbol layouts with their ranges, identification line,
// anchor-leader symbols, encoded strings, staggering with its drawing
// standard, text and frame, leaders, view axis and the answers without
// drawing annotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5TPSWeldInside.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/documents/CC5BrepHolder.h"
#include "reader/product/CC5PartStandards.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/standards/StdContainerBuilder.h"

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// The 32-character prefix that GetName replaces with "WeldSymbol".
constexpr const char* kWeldId = "3dccd85dccb211d394740004ac96129f";

// Makes a null result comparable, so a missing string shows up as a failed comparison instead of
// building a std::string from null.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A weld feature (40) whose "AnnotBloc" links to its drawing annotation (1040),
// which lies in a dress-up (101) of a drawing view (100).
struct WeldModel {
  // A null name leaves the feature unnamed. Passing another block as annot changes the link to the
  // drawing annotation, which is how the tests reach the case without one.
  explicit WeldModel(const char* name = nullptr, const annot_test::BlockData& annot = LinkTags({1040})) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1040, 15, 191, dressUp);
    feature = p.features.DataObject(40, "CATTPSWeld", name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // Hands the new annotation to the caller, or null if the factory's result is not a weld. The
  // tests put all attributes on the model before calling this.
  std::unique_ptr<CC5TPSWeld> Make() {
    return std::unique_ptr<CC5TPSWeld>(dynamic_cast<CC5TPSWeld*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  PartModel p;
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

TEST(WeldSymbolReader, TypeIdAndNames) {
  const std::string id = kWeldId;
  // The id prefix becomes "WeldSymbol" and just the part from the last dot is kept, so the id
  // followed by "X.2.5" gives "WeldSymbol.5". A name that lacks the full 32 characters, even by
  // one, is returned unchanged.
  const struct {
    std::string name;
    std::string display;
  } rows[] = {
      {id + ".12", "WeldSymbol.12"},
      {id, "WeldSymbol"},
      {id + "X.2.5", "WeldSymbol.5"},
      {id.substr(0, 31), id.substr(0, 31)},
      {"Weld.3", "Weld.3"},
  };
  for (const auto& r : rows) {
    WeldModel m(r.name.c_str());
    auto weld = m.Make();
    ASSERT_NE(weld, nullptr);
    Text out;
    EXPECT_EQ(weld->GetName(&out.p), 1) << r.name;
    EXPECT_EQ(Str(out.p), r.display);
  }
  WeldModel m;
  auto weld = m.Make();
  ASSERT_NE(weld, nullptr);
  Text out;
  // A feature without a name answers 4 rather than an empty string.
  EXPECT_EQ(weld->GetName(&out.p), 4);
  std::int32_t type = -1, id32 = 0;
  EXPECT_EQ(weld->GetType(&type), 1);
  EXPECT_EQ(type, 12);
  EXPECT_EQ(weld->GetId(&id32), 1);
  EXPECT_EQ(id32, 40);
  // The 9 is a marker: status 19 must leave the output as it was.
  std::uint8_t leaderStd = 9;
  EXPECT_EQ(weld->GetLeaderStd(&leaderStd), 19);
  EXPECT_EQ(leaderStd, 9);
  CC5TPSAnnotApplicationMode* mode = nullptr;
  EXPECT_EQ(weld->GetApplicationMode(&mode), 19);
}

TEST(WeldSymbolReader, WithoutDrawingAnnotationEveryDrawingQueryAnswers4) {
  // Both no link and two links count as having no drawing annotation, even though the two links
  // here name an existing object.
  for (int links : {0, 2}) {
    WeldModel m(nullptr, links == 2 ? LinkTags({1040, 1040}) : annot_test::BlockData{});
    auto weld = m.Make();
    ASSERT_NE(weld, nullptr);
    // The marker 77 tells apart getters that leave the output alone on failure, as IsShown does,
    // from those that preset it: GetSymbol writes 0 and GetIdentificationLineState2 writes 1
    // before answering 4.
    std::int32_t v = 77;
    EXPECT_EQ(weld->IsShown(&v), 4);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(weld->GetSymbol(&v, 0), 4);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(weld->GetSymbolModifier(&v, 0), 4);
    EXPECT_EQ(weld->GetSideModifier(&v, 0), 4);
    EXPECT_EQ(weld->GetIdentificationLineState2(&v), 4);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(weld->GetAnchorLeaderSymbol1(&v), 4);
    EXPECT_EQ(weld->GetStaggered(&v), 4);
    EXPECT_EQ(weld->IsExtendedLayout(&v), 4);
    EXPECT_EQ(weld->GetLeaderCount(&v), 4);
    CC5TPSLeader* leader = nullptr;
    // The leader getter answers 3, its status for an index outside the list, and not the 4 of the
    // other queries.
    EXPECT_EQ(weld->GetLeader(&leader, 0), 3);
    // Starts as a non-null pointer to prove that GetString clears it even when it fails.
    char* s = reinterpret_cast<char*>(&m);
    EXPECT_EQ(weld->GetString(0, &s), 4);
    EXPECT_EQ(s, nullptr);
    CC5TPSFormattedText* f = nullptr;
    EXPECT_EQ(weld->GetFormattedString(0, &f), 4);
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(weld->GetText(&info, &style), 4);
    CC5TPSTextFrame frame;
    EXPECT_EQ(weld->GetTextFrame(&frame), 4);
    EXPECT_EQ(frame.AnchorUnits, 1);
    CC5TPSShape* view = nullptr;
    EXPECT_EQ(weld->GetView(&view), 4);
    WeldViewAxis axis;
    EXPECT_EQ(weld->GetViewAxis(&axis), 4);
  }
  // A drawing annotation without any of the attributes: 5.
  WeldModel m;
  auto weld = m.Make();
  std::int32_t v = 0;
  // Status 5 means that the drawing annotation was found but the attribute is absent, as opposed
  // to 4 above, where no drawing annotation was found.
  EXPECT_EQ(weld->GetSymbol(&v, 0), 5);
  EXPECT_EQ(weld->IsExtendedLayout(&v), 5);
  EXPECT_EQ(weld->GetIdentificationLineState1(&v), 5);
  EXPECT_EQ(weld->GetAnchorLeaderSymbol2(&v), 5);
  EXPECT_EQ(weld->GetStaggered(&v), 5);
  char* s = nullptr;
  EXPECT_EQ(weld->GetString(0, &s), 5);
  EXPECT_EQ(weld->GetStringAttributes(0, &s), 5);
  CC5TPSLeader* leader = nullptr;
  EXPECT_EQ(weld->GetLeader(&leader, 0), 3);
}

// Expected answers per symbol index 0..3 and side 0..1; -2: status 1, output 0 (nothing read).
struct LayoutRow {
  const char* what;
  std::vector<std::int32_t> global;  // empty: no "GlobalParameter"
  std::vector<std::int32_t> symbols;
  // The value IsExtendedLayout must write. It is 0 also when "GlobalParameter" is absent and the
  // status is 5.
  std::int32_t extended;
  std::int32_t symbol[4];
  std::int32_t modifier[4];
  std::int32_t side[2];
};

TEST(WeldSymbolReader, LayoutTableAndRanges) {
  // The extended layout has seven integers per side: two symbols at offsets 0 and 1, their
  // modifiers at 3 and 4, the side modifier at 6. Symbol index i belongs to side i % 2 and
  // position i / 2, so index 3 reads 7 + 1 = 8 and its modifier 7 + 4 = 11.
  std::vector<std::int32_t> ext(14);
  for (int i = 0; i < 14; ++i) ext[i] = 0;
  // side 0: symbols 5, 6; modifiers 1, 2; side modifier 3. Side 1: 7, 8; 4, 5; 6.
  ext[0] = 5, ext[1] = 6, ext[3] = 1, ext[4] = 2, ext[6] = 3;
  ext[7] = 7, ext[8] = 8, ext[10] = 4, ext[11] = 5, ext[13] = 6;
  // Shortened lists check each read against the length. With eight integers, symbol 3 would be at
  // place 8 and comes out as -1, while missing modifiers come out as 0.
  std::vector<std::int32_t> ext8(ext.begin(), ext.begin() + 8);
  std::vector<std::int32_t> ext3(ext.begin(), ext.begin() + 3);
  // In the compact layout, integers 0 and 1 are the two symbols, and integers 2 and 3 pack side
  // modifier * 256 + symbol modifier: 7 * 256 + 5 gives side modifier 7 and modifier 5. Symbols
  // outside 0..33 read as -1, but an excessive modifier (6) or side modifier (8) reads as 0. A
  // single global value of 84 or 88 selects the extended layout; two values do not.
  const LayoutRow rows[] = {
      {"compact", {}, {3, 0, 4 * 256 + 2, 0}, 0, {3, 0, 0, 0}, {2, 0, 0, 0}, {4, 0}},
      {"compact, other global", {0}, {3, 9, 7 * 256 + 5, 1 * 256 + 3}, 0, {3, 9, 0, 0}, {5, 3, 0, 0}, {7, 1}},
      {"compact, two globals", {84, 84}, {3, 9}, 0, {3, 9, 0, 0}, {0, 0, 0, 0}, {0, 0}},
      {"extended 84", {84}, ext, 1, {5, 7, 6, 8}, {1, 4, 2, 5}, {3, 6}},
      {"extended 88 (22)", {88}, ext, 1, {5, 7, 6, 8}, {1, 4, 2, 5}, {3, 6}},
      {"extended, 8 integers", {84}, ext8, 1, {5, 7, 6, -1}, {1, 0, 2, 0}, {3, 0}},
      {"extended, 3 integers", {84}, ext3, 1, {5, -1, 6, -1}, {0, 0, 0, 0}, {0, 0}},
      {"out of range", {}, {34, -5, 6, 8 * 256}, 0, {-1, -1, 0, 0}, {0, 0, 0, 0}, {0, 0}},
      {"edges", {}, {33, 0, 7 * 256 + 5, 0}, 0, {33, 0, 0, 0}, {5, 0, 0, 0}, {7, 0}},
  };
  for (const auto& r : rows) {
    WeldModel m;
    auto* list = new CC5SpecValInt;
    for (std::int32_t v : r.symbols) CC5SpecValInt::Append(list, v);
    SpecModel::Attribute(m.drawing, "WeldingSymbols", list);
    if (!r.global.empty()) {
      auto* g = new CC5SpecValInt;
      for (std::int32_t v : r.global) CC5SpecValInt::Append(g, v);
      SpecModel::Attribute(m.drawing, "GlobalParameter", g);
    }
    auto weld = m.Make();
    // The preset -9 shows that IsExtendedLayout writes its output even when it answers 5.
    std::int32_t v = -9;
    EXPECT_EQ(weld->IsExtendedLayout(&v), r.global.empty() ? 5 : 1) << r.what;
    EXPECT_EQ(v, r.extended) << r.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(weld->GetSymbol(&v, i), 1) << r.what;
      EXPECT_EQ(v, r.symbol[i]) << r.what << " symbol " << i;
      EXPECT_EQ(weld->GetSymbolModifier(&v, i), 1);
      EXPECT_EQ(v, r.modifier[i]) << r.what << " modifier " << i;
    }
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(weld->GetSideModifier(&v, s), 1);
      EXPECT_EQ(v, r.side[s]) << r.what << " side " << s;
    }
    // Indexes outside 0..3 and sides outside 0..1 read nothing.
    for (int bad : {-1, 4}) {
      // Set to 9 so that the 0 below must have been written by the call. A bad index is not an
      // error here: the status stays 1.
      v = 9;
      EXPECT_EQ(weld->GetSymbol(&v, bad), 1);
      EXPECT_EQ(v, 0);
      EXPECT_EQ(weld->GetSymbolModifier(&v, bad), 1);
      EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(weld->GetSideModifier(&v, 2), 1);
    EXPECT_EQ(v, 0);
  }
}

TEST(WeldSymbolReader, IdentificationLineAndAnchorSymbols) {
  // Each state reflects one byte of the integer, starting with the lowest: 257 is 0x0101 and sets
  // states 1 and 2, 65536 sets state 3. The byte need not be 1, as 512 puts a 2 in the second byte
  // and state 2 still reads 1.
  const struct {
    std::int32_t v;
    std::int32_t s1, s2, s3;
  } lines[] = {{65536, 0, 0, 1}, {257, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}, {512, 0, 1, 0}, {65536 + 256, 0, 1, 1}};
  for (const auto& l : lines) {
    WeldModel m;
    SpecModel::Ints(m.drawing, "IdentificationLine", {l.v});
    auto weld = m.Make();
    std::int32_t a = -1, b = -1, c = -1;
    EXPECT_EQ(weld->GetIdentificationLineState1(&a), 1);
    EXPECT_EQ(weld->GetIdentificationLineState2(&b), 1);
    EXPECT_EQ(weld->GetIdentificationLineState3(&c), 1);
    EXPECT_EQ(a, l.s1) << l.v;
    EXPECT_EQ(b, l.s2) << l.v;
    EXPECT_EQ(c, l.s3) << l.v;
  }
  // Present without a value, or an empty list: 0 with the presets.
  for (bool empty : {false, true}) {
    WeldModel m;
    if (empty) {
      SpecModel::Ints(m.drawing, "IdentificationLine", {});
    } else {
      SpecModel::Attribute(m.drawing, "IdentificationLine", nullptr);
    }
    auto weld = m.Make();
    std::int32_t b = -1;
    // Status 0 differs from the 5 of an absent attribute, and state 2 keeps its preset of 1, not
    // 0.
    EXPECT_EQ(weld->GetIdentificationLineState2(&b), 0);
    EXPECT_EQ(b, 1);
  }
  // The integer is a code, not a pair of bits: 2 sets the first symbol, 3 the second, 4 both.
  // Values 0, 1 and 5 set neither.
  const struct {
    std::int32_t v, first, second;
  } anchors[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}, {5, 0, 0}};
  for (const auto& a : anchors) {
    WeldModel m;
    SpecModel::Ints(m.drawing, "AnchorLeaderSymbol", {a.v});
    auto weld = m.Make();
    std::int32_t x = -1, y = -1;
    EXPECT_EQ(weld->GetAnchorLeaderSymbol1(&x), 1);
    EXPECT_EQ(weld->GetAnchorLeaderSymbol2(&y), 1);
    EXPECT_EQ(x, a.first) << a.v;
    EXPECT_EQ(y, a.second) << a.v;
  }
}

TEST(WeldSymbolReader, StaggeredWithoutAndWithStandard) {
  // The list counts just when it holds exactly one value, so {1, 1} reads as not staggered. The
  // status is 1 in all four rows, even for the empty list.
  const struct {
    std::vector<std::int32_t> values;
    std::int32_t out;
  } rows[] = {{{1}, 1}, {{0}, 0}, {{1, 1}, 0}, {{}, 0}};
  for (const auto& r : rows) {
    WeldModel m;
    auto* list = new CC5SpecValInt;
    for (std::int32_t v : r.values) CC5SpecValInt::Append(list, v);
    SpecModel::Attribute(m.drawing, "IsStaggered", list);
    auto weld = m.Make();
    std::int32_t v = -1;
    EXPECT_EQ(weld->GetStaggered(&v), 1);
    EXPECT_EQ(v, r.out);
  }
  // Compact layout: 19 with -1.
  {
    WeldModel m;
    SpecModel::Ints(m.drawing, "GlobalParameter", {0});
    auto weld = m.Make();
    std::int32_t v = 0;
    // The offset keeps its 7.0 on status 19, whereas the display mode above is overwritten with
    // -1.
    double d = 7.0;
    EXPECT_EQ(weld->GetStaggeredDisplay(&v), 19);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(weld->GetStaggeredDisplayOffset(&d), 19);
    EXPECT_EQ(d, 7.0);
  }
  // Extended layout without standards: 0.
  {
    WeldModel m;
    SpecModel::Ints(m.drawing, "GlobalParameter", {84});
    auto weld = m.Make();
    std::int32_t v = 0;
    double d = 7.0;
    EXPECT_EQ(weld->GetStaggeredDisplay(&v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(weld->GetStaggeredDisplayOffset(&d), 0);
  }
  // Extended layout with the part's drawing standard: "Usual" 1, "Alternative" 2, another text -1.
  const struct {
    int position;
    std::int32_t out;
  } modes[] = {{1, 1}, {2, 2}, {3, -1}};
  for (const auto& mode : modes) {
    // Builds the bytes of a standard named ISO with the enumeration and the two welding values
    // that the staggered getters look up. The offset is a plain real and is returned as stored,
    // 2.5.
    test::std_cont::Builder b;
    b.Header({"ISO"}, 1);
    b.Tag("_ENM").Int(1).Enumeration("WeldingStaggeredMode", {"Usual", "Alternative", "Other"});
    b.Tag("_TYP").Int(0);
    b.Tag("_VAL").Int(2);
    b.ValueHead("ISO.Annotation.Welding.WeldingStaggeredDisplay")
        .List(17, 1)
        .Text("WeldingStaggeredMode")
        .Int(mode.position);
    b.ValueHead("ISO.Annotation.Welding.WeldingStaggeredDisplayOffset").List(7, 1).Double(2.5);
    WeldModel m;
    SpecModel::Ints(m.drawing, "GlobalParameter", {84});
    auto* standards = new CC5PartStandards(0, 1);
    m.p.part.GetBrepHolder()->standards = standards;
    ASSERT_EQ(standards->GetBlock(), nullptr);
    // Loads the same bytes into a throwaway block first, so that bad test data is reported here
    // and is not mistaken for a fault in loading the part's standards.
    CC5StdBlock* block = new CC5StdBlock(0, 0);
    ASSERT_EQ(block->LoadStandards(b.bytes.data(), static_cast<int>(b.bytes.size())), 0);
    delete block;
    // The standards object was attached to the part's holder while still empty; it must be filled
    // before the weld is queried, or the getters answer 0 as in the case above.
    ASSERT_EQ(CC5LoadPartStandards(standards, b.bytes.data(), static_cast<int>(b.bytes.size())), 0);
    auto weld = m.Make();
    std::int32_t v = 0;
    double d = 0.0;
    EXPECT_EQ(weld->GetStaggeredDisplay(&v), 1) << mode.position;
    EXPECT_EQ(v, mode.out);
    EXPECT_EQ(weld->GetStaggeredDisplayOffset(&d), 1);
    EXPECT_EQ(d, 2.5);
  }
}

TEST(WeldSymbolReader, EncodedStringsAndSymbolCodes) {
  WeldModel m;
  // 0: plain; 1: a symbol code; 2: empty; 5: beyond the decoded range.
  SpecModel::Strings(m.drawing, "EncodedStrings", {"{\\rtf1 a6}", "{\\rtf1 <SYMBOL:43>x}", "", "", "", "{\\rtf1 z}"});
  auto weld = m.Make();
  Text s, flags;
  EXPECT_EQ(weld->GetString(0, &s.p), 1);
  EXPECT_EQ(Str(s.p), "a6");
  // There is one attribute character per character of the plain text, so "a6" gives "00".
  EXPECT_EQ(weld->GetStringAttributes(0, &flags.p), 1);
  EXPECT_EQ(Str(flags.p), "00");
  Text s1, f1;
  // A string with a symbol code is still delivered, but with status 17 instead of 1, and the
  // attribute string marks the symbol's place with a '1'.
  EXPECT_EQ(weld->GetString(1, &s1.p), 17);
  ASSERT_NE(s1.p, nullptr);
  EXPECT_EQ(weld->GetStringAttributes(1, &f1.p), 1);
  ASSERT_NE(f1.p, nullptr);
  EXPECT_NE(std::strchr(f1.p, '1'), nullptr);
  Text s2, s5;
  // An empty string is a success with a null result, not a failure.
  EXPECT_EQ(weld->GetString(2, &s2.p), 1);
  EXPECT_EQ(s2.p, nullptr);
  EXPECT_EQ(weld->GetString(5, &s5.p), 1);  // only strings 0..4 are decoded
  EXPECT_EQ(s5.p, nullptr);
  // Index -1 lies before the list, 2 is an empty string and 15 lies past the end. Each answers 1
  // and must clear the pointer, which starts non-null for that reason.
  for (int i : {-1, 2, 15}) {
    CC5TPSFormattedText* f = reinterpret_cast<CC5TPSFormattedText*>(&m);
    EXPECT_EQ(weld->GetFormattedString(i, &f), 1);
    EXPECT_EQ(f, nullptr) << i;
  }
  // Index 5 works here although GetString returned null for it, so the limit to strings 0..4 does
  // not apply to formatted strings.
  for (int i : {0, 5}) {
    CC5TPSFormattedText* f = nullptr;
    EXPECT_EQ(weld->GetFormattedString(i, &f), 1);
    ASSERT_NE(f, nullptr) << i;
    if (i == 0) {
      char* plain = nullptr;
      f->GetPlainText(&plain);
      EXPECT_EQ(Str(plain), "a6");
      // The plain text is a C allocation owned by the caller and goes to free, while the formatted
      // text object itself goes to delete.
      std::free(plain);
    }
    delete f;
  }
}

TEST(WeldSymbolReader, TextFrameLeadersAndViewAxis) {
  annot_test::BlockData annot = LinkTags({1040});
  // This real belongs to the weld feature's own block, not to the drawing annotation, and comes
  // back as BlocReal.
  annot.reals = {4.5};
  WeldModel m(nullptr, annot);
  SpecModel::Property(m.feature, "TPSDisplayParallelOnScreen", 1);
  SpecModel::Reals(m.drawing, "AnnPositionX", {10.0});
  SpecModel::Reals(m.drawing, "AnnPositionY", {-2.0});
  SpecModel::Reals(m.drawing, "AnnAngle", {0.25});
  SpecModel::Reals(m.drawing, "CharSlant", {15.0});
  SpecModel::Reals(m.drawing, "WrappingWidth", {30.0});
  SpecModel::Strings(m.drawing, "EncodedStrings", {"{\\rtf1 W}"});
  // byte 0 = 3 (justification 3), byte 2 = 1 (parameter flag), byte 3 = 4 (frame kept).
  SpecModel::Ints(m.drawing, "TextGlobalParameter", {0x04010003});
  // Split by truncating division: -23 / 10 is -2 for the tens and -23 % 10 is -3 for the units, so
  // both parts keep the sign.
  SpecModel::Ints(m.drawing, "AnchorPos", {-23});
  // Entries 2 to 4 are the frame colour and entry 5 is the line type.
  SpecModel::Record(m.drawing, "VPLine", {0, 0, 10, 20, 30, 2});
  auto* leader = m.p.drawing.Feature(1050, 15, 190, nullptr, "DrwLeader");
  // The null entry still counts, so the leader count is 2 although just one leader can be made.
  SpecModel::Objects(m.drawing, "LeaderList", {leader, nullptr});
  auto* axis = m.p.drawing.Feature(1060, 12, 11);
  SpecModel::Reals(axis, "DataBloc", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // The axis hangs on the drawing view, not on the annotation, so GetViewAxis has to climb from
  // the annotation through its dress-up to the view.
  SpecModel::Objects(m.view, "AbsoluteAxis", {axis});
  auto weld = m.Make();

  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  EXPECT_EQ(weld->GetText(&info, &style), 1);
  // GetText hands over the style object, and the caller must delete it.
  std::unique_ptr<CC5TPSTextStyle> owned(style);
  EXPECT_EQ(info.ParallelToScreen, 1);
  EXPECT_EQ(Str(info.Text), "W");
  EXPECT_EQ(Str(info.Attributes), "0");
  EXPECT_EQ(info.PositionX, 10.0);
  EXPECT_EQ(info.PositionY, -2.0);
  EXPECT_EQ(info.BlocReal, 4.5);
  EXPECT_EQ(info.Angle, 0.25);
  EXPECT_EQ(info.WrappingWidth, 30.0);
  ASSERT_NE(info.FormattedText, nullptr);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Slant, 15.0);
  EXPECT_EQ(style->ParameterFlag, 1);

  CC5TPSTextFrame frame;
  // Non-zero values put in beforehand show that GetTextFrame resets the fields it has no data for,
  // rather than leaving what the caller passed.
  frame.SubscriptSize = 9.0;
  frame.DisplayMode = 5;
  EXPECT_EQ(weld->GetTextFrame(&frame), 1);
  EXPECT_EQ(frame.Justification, 3);
  EXPECT_EQ(frame.FrameFlag, 1);
  EXPECT_EQ(frame.AnchorTens, -2);
  EXPECT_EQ(frame.AnchorUnits, -3);
  EXPECT_EQ(frame.Color[0], 10);
  EXPECT_EQ(frame.Color[2], 30);
  EXPECT_EQ(frame.LineType, 2);
  EXPECT_EQ(frame.LineThickness, 1);
  EXPECT_EQ(frame.DisplayMode, 0);
  EXPECT_EQ(frame.SubscriptSize, 0.0);
  EXPECT_EQ(frame.SuperscriptOffset, 0.0);

  std::int32_t count = 0;
  EXPECT_EQ(weld->GetLeaderCount(&count), 1);
  EXPECT_EQ(count, 2);
  CC5TPSLeader* made = nullptr;
  EXPECT_EQ(weld->GetLeader(&made, 0), 1);
  ASSERT_NE(made, nullptr);
  delete made;
  // An empty slot inside the list answers 4, while an index outside it answers 3.
  EXPECT_EQ(weld->GetLeader(&made, 1), 4);  // no object at the index
  EXPECT_EQ(weld->GetLeader(&made, 2), 3);  // index = count
  EXPECT_EQ(weld->GetLeader(&made, -1), 3);

  WeldViewAxis values;
  EXPECT_EQ(weld->GetViewAxis(&values), 1);
  // The axis data holds ten reals and just the first nine are taken, in order.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(values.Values[i], i + 1.0);
}

TEST(WeldSymbolReader, TextWithoutEncodedStringsAndFrameDefaults) {
  WeldModel m;
  // Byte 0 is 255 here, yet the justification below comes out as the default 1.
  SpecModel::Ints(m.drawing, "TextGlobalParameter", {255});
  SpecModel::Attribute(m.drawing, "AnchorPos", nullptr);
  auto weld = m.Make();
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  // Missing strings do not make GetText fail: the status is 1, but text, formatted text and style
  // all stay null.
  EXPECT_EQ(weld->GetText(&info, &style), 1);
  EXPECT_EQ(info.Text, nullptr);
  EXPECT_EQ(info.FormattedText, nullptr);
  EXPECT_EQ(style, nullptr);
  CC5TPSTextFrame frame;
  EXPECT_EQ(weld->GetTextFrame(&frame), 1);
  EXPECT_EQ(frame.Justification, 1);
  EXPECT_EQ(frame.FrameFlag, 0);  // 255 counts as byte 3 = 0
  // An anchor position that is present without a value gives 0 for both parts, unlike the units of
  // 1 seen when there is no drawing annotation.
  EXPECT_EQ(frame.AnchorUnits, 0);
  EXPECT_EQ(frame.AnchorTens, 0);
  // "AnnAngle" without a value: 13.
  WeldModel n;
  SpecModel::Attribute(n.drawing, "AnnAngle", nullptr);
  auto other = n.Make();
  EXPECT_EQ(other->GetText(&info, &style), 13);
}

}  // namespace
