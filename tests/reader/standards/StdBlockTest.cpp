// The standards container reader over hand-built "CATStdCont" bytes: the byte
// reader, the value-list type codes, retention, the standard queries, layers,
// filters, the part loader and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/product/CC5StdBlock.h"
#include "tests/reader/standards/StdContainerBuilder.h"

using test::std_cont::Builder;

namespace {

// Runs f and gives the message of the reader exception it throws, or "".
template <typename F>
std::string ThrownMessage(F f) {
  try {
    f();
  } catch (CC5Exception* e) {
    // The text is copied before the delete, because e->message must not be read once the exception
    // object is gone. The reader throws by pointer, so whoever catches also frees; any other
    // exception type passes through to the test framework.
    std::string m = e->message;
    delete e;
    return m;
  }
  return "";
}

// Gives a pointer into the builder's own vector. The streams and blocks below work on these bytes
// without copying them, so the Builder has to outlive the reads and must not be appended to in
// between.
const unsigned char* Data(const Builder& b) { return b.bytes.data(); }
int Size(const Builder& b) { return static_cast<int>(b.bytes.size()); }

}  // namespace

// The offset is plain arithmetic and the range check belongs to the access: Skip accepts a move
// outside the buffer, and the following read is what throws. A failed read leaves the offset where
// it was.
TEST(StdStreamTest, BoundsAndSkip) {
  const unsigned char four[] = {0x78, 0x56, 0x34, 0x12};
  CC5StdStream s(four, 4);
  // The word is little-endian: 78 56 34 12 reads as 0x12345678.
  EXPECT_EQ(s.ReadInt(), 0x12345678);
  EXPECT_EQ(ThrownMessage([&] { s.ReadChar(); }), "Out of buffer range @ Std Stream");
  EXPECT_EQ(s.GetOffset(), 4);
  s.Skip(-4);
  EXPECT_EQ(s.ReadInt(), 0x12345678);
  // The pointer equals the caller's array plus 4, so the stream reads the caller's bytes in place.
  EXPECT_EQ(s.GetCurrentPointer(), four + 4);
  EXPECT_EQ(ThrownMessage([&] { s.GetPointerAt(5); }), kStdStreamOverrun);
  // An offset before the start fails every read.
  s.Skip(-5);
  // From offset 4, Skip(-5) leaves the offset at -1. Only SetOffset or another Skip brings the
  // stream back into range.
  EXPECT_EQ(ThrownMessage([&] { s.ReadChar(); }), kStdStreamOverrun);
  s.SetOffset(0);
  // A double needs 8 bytes and 4 are left. The check covers the whole item, so nothing is consumed
  // and the offset stays 0.
  EXPECT_EQ(ThrownMessage([&] { s.ReadDouble(); }), kStdStreamOverrun);
  EXPECT_EQ(s.GetOffset(), 0);
}

TEST(StdStreamTest, TextsAndFolding) {
  Builder b;
  // Five texts as a length word and that many bytes: empty (4 bytes), C3 A9 after a "C" (4 + 3),
  // C2 B0 (4 + 2), a lone C3 (4 + 1), and a length of -1.
  b.Int(0).Int(3).Byte(0x43).Byte(0xC3).Byte(0xA9).Int(2).Byte(0xC2).Byte(0xB0).Int(1).Byte(0xC3).Int(-1);
  for (int fold : {0, 1}) {
    CC5StdStream s(Data(b), Size(b));
    s.fold = static_cast<unsigned char>(fold);
    // A zero length gives no record at all, yet its length word is consumed. This differs from the
    // negative length at the end, which gives a record whose text is null.
    EXPECT_EQ(s.ReadText(), nullptr);
    EXPECT_EQ(s.GetOffset(), 4);
    StdTextRecord* t = s.ReadText();
    ASSERT_NE(t, nullptr);
    // Folding turns a two-byte UTF-8 pair into one Latin-1 byte: C3 A9 becomes E9 (A9 + 40 hex)
    // and C2 B0 becomes B0. The record's length is counted after folding, so 3 becomes 2.
    EXPECT_EQ(std::string(t->GetText()), fold ? "\x43\xE9" : "\x43\xC3\xA9");
    EXPECT_EQ(t->GetLength(), fold ? 2 : 3);
    delete t;
    t = s.ReadText();
    EXPECT_EQ(std::string(t->GetText()), fold ? "\xB0" : "\xC2\xB0");
    delete t;
    // A lead byte that ends the text is kept and the text ends at its length.
    t = s.ReadText();
    EXPECT_EQ(std::string(t->GetText()), "\xC3");
    EXPECT_EQ(t->GetLength(), 1);
    // The offset counts stored bytes, not folded ones, so it is 22 in both passes. If it followed
    // the folded length, the next length word would be read from the wrong place.
    EXPECT_EQ(s.GetOffset(), 4 + 7 + 6 + 5);
    delete t;
    // A negative length gives a record without text.
    t = s.ReadText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetText(), nullptr);
    EXPECT_EQ(t->GetLength(), 0);
    delete t;
  }
}

TEST(StdStreamTest, TextLengthsBeyondTheBytesFailBeforeAnyReservation) {
  // Four bytes follow the length word. A length of 5 is one too many, 0x7FFFFFFF would overflow a
  // signed 32-bit sum of offset and length, and 0x80000000 is negative and so takes the path of a
  // record without text.
  for (std::int32_t length : {5, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)}) {
    Builder b;
    b.Int(length).Raw("abcd");
    CC5StdStream s(Data(b), Size(b));
    if (length < 0) {
      StdTextRecord* t = s.ReadText();
      EXPECT_EQ(StdTextRecord::GetText(t), nullptr);
      delete t;
      continue;
    }
    // The delete inside the lambda frees the record should the read succeed, so a failing
    // expectation does not leak as well.
    EXPECT_EQ(ThrownMessage([&] { delete s.ReadText(); }), kStdStreamOverrun) << length;
  }
}

// The value-list type codes: bytes per item and what the list keeps.
TEST(StdValueListTest, TypeCodes) {
  struct Row {
    int type;
    int count;
    std::vector<std::uint8_t> items;
    int kept;          // items in the list
    std::size_t used;  // bytes consumed after the count
  };
  Builder ints;
  ints.Int(7).Int(-2);
  Builder doubles;
  doubles.Double(1.5).Double(-0.25);
  Builder texts;
  // "ab" takes 4 + 2 bytes and the empty text 4, which makes the 10 bytes expected below. The
  // empty text still holds a place in the list, as a null item.
  texts.Text("ab").Text("");
  Builder t131;
  // One item of type 131 is a 32-bit integer and 9 further bytes, 13 in all; the list keeps just
  // the integer.
  t131.Int(42).Raw(std::string(9, 'x'));
  Builder row;
  row.Text("Std.EngineeringSymbol").Int(0);
  // Consumed and kept are separate questions. Type 195 steps over 7 bytes per item (2 * 7 = 14)
  // and keeps none; type 5 consumes nothing even with a count of 3; a count of 0 or -1 gives an
  // empty list. A wrong item size would shift whatever is read next.
  const std::vector<Row> rows = {
      {3, 2, ints.bytes, 2, 8},       {67, 2, ints.bytes, 2, 8},     {7, 2, doubles.bytes, 2, 16},
      {71, 2, doubles.bytes, 2, 16},  {18, 2, texts.bytes, 2, 10},   {82, 2, texts.bytes, 2, 10},
      {131, 1, t131.bytes, 1, 13},    {195, 2, std::vector<std::uint8_t>(14, 0), 0, 14},
      {14, 1, row.bytes, 1, row.Size()}, {78, 1, row.bytes, 1, row.Size()},
      {5, 3, {}, 0, 0},                {7, 0, {}, 0, 0},              {7, -1, {}, 0, 0},
  };
  for (const Row& r : rows) {
    Builder b;
    b.List(r.type, r.count);
    b.bytes.insert(b.bytes.end(), r.items.begin(), r.items.end());
    // The extra bytes let a read that goes too far show up as a wrong offset instead of an overrun
    // exception.
    b.Raw("TAIL");
    CC5StdBlock block(nullptr, 0);
    // Setting the stream's buffer directly lets ReadValueList run on a bare list, without the
    // container's header and sections.
    block.Stream().SetBuffer(Data(b), Size(b));
    StdValueList list;
    block.ReadValueList(list);
    EXPECT_EQ(list.type, static_cast<std::uint32_t>(r.type));
    EXPECT_EQ(list.GetCount(), r.kept) << r.type;
    // The 5 is the list's own head: one type byte and the 32-bit count.
    EXPECT_EQ(static_cast<std::size_t>(block.Stream().GetOffset()), 5 + r.used) << r.type;
    if (r.kept == 0) continue;
    switch (r.type) {
      case 3:
      case 67:
        EXPECT_EQ(list.items[0].i, 7);
        EXPECT_EQ(list.items[1].i, -2);
        break;
      case 7:
      case 71:
        EXPECT_EQ(list.items[0].d, 1.5);
        EXPECT_EQ(list.items[1].d, -0.25);
        break;
      case 18:
      case 82:
        EXPECT_STREQ(list.items[0].text->GetText(), "ab");
        EXPECT_EQ(list.items[1].text, nullptr);
        break;
      case 131:
        EXPECT_EQ(list.items[0].i, 42);
        break;
      case 14:
      case 78:
        ASSERT_NE(list.items[0].row, nullptr);
        // The class name is kept without its leading segment: "Std.EngineeringSymbol" becomes
        // "EngineeringSymbol".
        EXPECT_STREQ(list.items[0].row->className->GetText(), "EngineeringSymbol");
        break;
    }
  }
}

// An item of type 17 is an enumeration name and an index counted from 1. The lookup happens while
// the list is read, so the enumerations must be loaded into the same block first; the list then
// holds the text, not the index.
TEST(StdValueListTest, EnumerationValuesAreLookedUpAtReadTime) {
  Builder b;
  b.Header({}, 0).Tag("_ENM").Int(2).Enumeration("YesNo", {"No", "Yes"}).Enumeration("Other", {"A"});
  b.Tag("_TYP").Int(0).Tag("_VAL").Int(0);
  CC5StdBlock block(nullptr, 0);
  EXPECT_EQ(block.LoadStandards(Data(b), Size(b)), 0);
  // LoadStandards returns 0 for a damaged container too, as the cut one further down shows, so
  // IsLoaded is what tells success.
  ASSERT_EQ(block.IsLoaded(), 1);
  Builder list;
  // With {"No", "Yes"}, index 2 gives "Yes", 3 is past the end and 0 is below the first. "Other"
  // is not among the enumerations the block retains, so even its valid index 1 finds nothing. A
  // failed lookup leaves a null item and the count stays 4.
  list.List(17, 4).Text("YesNo").Int(2).Text("YesNo").Int(3).Text("Other").Int(1).Text("YesNo").Int(0);
  block.Stream().SetBuffer(Data(list), Size(list));
  StdValueList values;
  block.ReadValueList(values);
  ASSERT_EQ(values.GetCount(), 4);
  EXPECT_STREQ(values.items[0].text->GetText(), "Yes");
  EXPECT_EQ(values.items[1].text, nullptr);
  EXPECT_EQ(values.items[2].text, nullptr);
  EXPECT_EQ(values.items[3].text, nullptr);
  EXPECT_EQ(block.GetEnumerationValue("YesNo", 0), nullptr);
  EXPECT_STREQ(block.GetEnumerationValue("YesNo", 1)->GetText(), "No");
  EXPECT_EQ(block.GetEnumerationValue("YesNo", 3), nullptr);
}

namespace {

// A container with the standard entries the readers ask for, and some they do not.
Builder StandardsContainer() {
  Builder b;
  b.Header({"ISO", "More"}, 1);
  // The count word covers what the section stores, four entries here, including the duplicate
  // "YesNo" and the unwanted one. The block keeps two of them.
  b.Tag("_ENM").Int(4).Enumeration("YesNo", {"No", "Yes"}).Enumeration("WeldingStaggeredMode", {"Off", "On"});
  b.Enumeration("Unwanted", {"X"}).Enumeration("YesNo", {"Second"});
  b.Tag("_TYP").Int(2);
  // Type "ISO.EngineeringSymbol": attributes Name (text), Charcode (integer), unnamed.
  b.Text("ISO.EngineeringSymbol").Int(1).Int(3);
  b.Flagged("Name").List(18, 1).Text("");
  b.Flagged("Charcode").List(3, 1).Int(0);
  // The attribute without a name counts toward the declared three but is not kept, so the type
  // ends with two attributes.
  b.Flagged("").List(3, 1).Int(9);
  b.Text("ISO.Other").Int(1).Int(0);
  b.Tag("_VAL").Int(6);
  // Two entries with the same name: the first, 2.5, is the one found later and 9.0 is ignored. The
  // third entry has no standard's name in front, so cutting its first segment leaves
  // "Roughness.LeaderGap", which is no wanted name.
  b.ValueHead("ISO.Annotation.Roughness.LeaderGap").List(7, 1).Double(2.5);
  b.ValueHead("ISO.Annotation.Roughness.LeaderGap").List(7, 1).Double(9.0);
  b.ValueHead("Annotation.Roughness.LeaderGap").List(7, 1).Double(3.0);
  // Index 2 of {"Off", "On"} resolves to "On". This depends on the section order: "_ENM" is read
  // before "_VAL".
  b.ValueHead("ISO.Annotation.Welding.WeldingStaggeredDisplay").List(17, 1).Text("WeldingStaggeredMode").Int(2);
  b.ValueHead("ISO.NotWanted").List(3, 1).Int(1);
  // The engineering symbols: two rows; the second one's Charcode is a double.
  // The value's class text names the type by its key.
  b.ValueHead("ISO.EngineeringSymbols", "EngineeringSymbol").List(78, 2);
  b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text("<X>");
  b.Flagged("Charcode").List(3, 1).Int(65);
  b.Text("ISO.EngineeringSymbol").Int(2).Flagged("Name").List(18, 1).Text("<Y>");
  // The type declares Charcode as type 3, an integer, but this row stores type 7, a double. The
  // mismatch is what makes the table query hand out type 0 for "<Y>".
  b.Flagged("Charcode").List(7, 1).Double(66.0);
  return b;
}

}  // namespace

TEST(StdBlockTest, RetentionAndQueries) {
  const Builder b = StandardsContainer();
  CC5StdBlock block(nullptr, 0);
  EXPECT_EQ(block.LoadStandards(Data(b), Size(b)), 0);
  ASSERT_EQ(block.IsLoaded(), 1);
  // The three counts are those the container states (4, 2 and 6), while the sizes of the
  // collections tell what was retained (2, 1 and 3).
  EXPECT_EQ(block.GetEnumerationCount(), 4);
  EXPECT_EQ(block.GetTypeCount(), 2);
  EXPECT_EQ(block.GetValueCount(), 6);
  EXPECT_EQ(block.Enumerations().size(), 2u);
  EXPECT_EQ(block.Types().size(), 1u);
  // The first "YesNo" stays; "LeaderGap" without a '.' before it does not enter.
  EXPECT_STREQ(block.GetEnumerationValue("YesNo", 1)->GetText(), "No");
  CC5StdENM* e = nullptr;
  block.FindEnumeration("Unwanted", e);
  EXPECT_EQ(e, nullptr);
  block.FindEnumeration("WeldingStaggeredMode", e);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->valueCount, 2);
  CC5StdTYP* t = nullptr;
  block.FindType("EngineeringSymbol", t);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->attributeCount, 3);
  EXPECT_EQ(t->attributes.size(), 2u);
  // Types are stored under the key without the standard's name, so the full name misses. The miss
  // also clears t, which still held the type found before.
  block.FindType("ISO.EngineeringSymbol", t);
  EXPECT_EQ(t, nullptr);
  CC5StdVAL* v = nullptr;
  block.FindStandardValue("Annotation.Roughness.LeaderGap", v);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->GetValueList(), nullptr);
  EXPECT_EQ(v->GetValueList()->type, 7u);
  ASSERT_EQ(v->GetValueList()->GetCount(), 1);
  EXPECT_EQ(v->GetValueList()->items[0].d, 2.5);
  block.FindStandardValue("Annotation.Welding.WeldingStaggeredDisplay", v);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->GetValueList()->items[0].text->GetText(), "On");
  block.FindStandardValue("NotWanted", v);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(block.Values().size(), 3u);

  // Starting from a non-null pointer shows that the query writes its result itself. The result
  // code says how the query went and the pointer says whether a value was found, so callers need
  // both.
  StdValueList* out = reinterpret_cast<StdValueList*>(1);
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Charcode", out), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->type, 3u);
  EXPECT_EQ(out->items[0].i, 65);
  // A row whose attribute type differs from the declaration is handed out with type 0.
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Name", "<Y>", "Charcode", out), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->type, 0u);
  // No row has the name "<Z>": the query itself went well (1), and the null pointer tells that
  // nothing matched. Code 4, by contrast, means that the type does not declare one of the two
  // attribute names.
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Name", "<Z>", "Charcode", out), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Missing", "<X>", "Charcode", out), 4);
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Missing", out), 4);
  // This value exists but is a list of doubles, not a table of rows. It is answered like a table
  // without a match.
  EXPECT_EQ(block.GetStandardTableValue("Annotation.Roughness.LeaderGap", "Name", "<X>", "Charcode", out), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(block.GetStandardTableValue("Absent", "Name", "<X>", "Charcode", out), 1);
}

TEST(StdBlockTest, NameTests) {
  const char* key = nullptr;
  EXPECT_TRUE(CC5StdBlock::IsStandardEnumerationName("YesNo"));
  EXPECT_FALSE(CC5StdBlock::IsStandardEnumerationName("yesno"));
  EXPECT_TRUE(CC5StdBlock::IsStandardTypeName("A.EngineeringSymbol", key));
  EXPECT_STREQ(key, "EngineeringSymbol");
  EXPECT_FALSE(CC5StdBlock::IsStandardTypeName("EngineeringSymbol", key));
  // Exactly one segment is cut off. What remains here is "B.EngineeringSymbol", which is no wanted
  // key, and the name without any prefix fails as well.
  EXPECT_FALSE(CC5StdBlock::IsStandardTypeName("A.B.EngineeringSymbol", key));
  for (const char* k : {"Annotation.Roughness.LeaderGap", "Annotation.Roughness.LeaderAnchorAccordingToStandard",
                        "Annotation.Roughness.ExtensionLine.LengthSymbol",
                        "Annotation.Roughness.ExtensionLine.GapToSurf", "Annotation.Roughness.ExtensionLine.Overrun",
                        "EngineeringSymbols", "Annotation.Welding.WeldingStaggeredDisplay",
                        "Annotation.Welding.WeldingStaggeredDisplayOffset"}) {
    // The name is a temporary string that ends with this statement, so key is not looked at
    // afterwards.
    EXPECT_TRUE(CC5StdBlock::IsStandardValueName((std::string("S.") + k).c_str(), key)) << k;
  }
  EXPECT_FALSE(CC5StdBlock::IsStandardValueName("S.Annotation.Roughness", key));
}

TEST(StdBlockTest, EmptySectionsAndNullBuffer) {
  Builder b;
  b.Header({}, 0).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(0);
  CC5StdBlock block(nullptr, 0);
  block.LoadStandards(Data(b), Size(b));
  // A container with three empty sections counts as loaded, so table queries answer 1 with a null
  // value. A block that was given no bytes stays unloaded and answers 0, even though the load call
  // returns 0 in both cases.
  EXPECT_EQ(block.IsLoaded(), 1);
  CC5StdVAL* v = nullptr;
  block.FindStandardValue("EngineeringSymbols", v);
  EXPECT_EQ(v, nullptr);
  StdValueList* out = nullptr;
  EXPECT_EQ(block.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Charcode", out), 1);
  EXPECT_EQ(out, nullptr);
  CC5StdBlock empty(nullptr, 0);
  EXPECT_EQ(empty.LoadStandards(nullptr, 10), 0);
  EXPECT_EQ(empty.IsLoaded(), 0);
  EXPECT_EQ(empty.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Charcode", out), 0);
}

TEST(StdBlockTest, ACutContainerIsNotLoaded) {
  const Builder b = StandardsContainer();
  // Cut inside the "_TYP" section: the enumerations were read and stay.
  const std::string all(b.bytes.begin(), b.bytes.end());
  // From the start of the tag 12 bytes remain, the 4 of the tag and 8 more, so the type names that
  // follow are cut away.
  const int cut = static_cast<int>(all.find("_TYP")) + 12;
  CC5StdBlock block(nullptr, 0);
  EXPECT_EQ(block.LoadStandards(Data(b), cut), 0);
  EXPECT_EQ(block.IsLoaded(), 0);
  CC5StdENM* e = nullptr;
  block.FindEnumeration("YesNo", e);
  // On a block that is not loaded, FindEnumeration answers null, while GetEnumerationValue still
  // reaches the enumerations read before the cut.
  EXPECT_EQ(e, nullptr);
  EXPECT_STREQ(block.GetEnumerationValue("YesNo", 2)->GetText(), "Yes");
}

TEST(StdBlockTest, FindTextTakesWholeTextsOnly) {
  // Texts of up to 4 bytes match at offsets 0 to 3; longer ones need their
  // length word before them, inside the bytes.
  for (int at = 0; at < 4; ++at) {
    Builder b;
    b.Raw(std::string(static_cast<std::size_t>(at), 'z')).Raw("_VALxx");
    CC5StdBlock block(nullptr, 0);
    block.Stream().SetBuffer(Data(b), Size(b));
    // Neither a place nor the -1 that stands for "not found", so an offset left unwritten would be
    // noticed.
    int offset = -2;
    EXPECT_TRUE(block.FindText("_VAL", offset));
    EXPECT_EQ(offset, at);
    Builder longer;
    longer.Raw(std::string(static_cast<std::size_t>(at), 'z')).Raw("LongName").Int(8).Raw("LongName");
    block.Stream().SetBuffer(Data(longer), Size(longer));
    EXPECT_TRUE(block.FindText("LongName", offset));
    // The first "LongName" has no length word before it and is passed over. The second starts
    // after the at filler bytes, the 8 bytes of the first and the 4 bytes of its own length word,
    // hence at + 12.
    EXPECT_EQ(offset, at + 12);
    block.Stream().SetOffset(at + 1);
    EXPECT_TRUE(block.FindText("LongName", offset));
    // The answer is relative to the stream's current offset: (at + 12) - (at + 1) = 11 for all
    // four values of at.
    EXPECT_EQ(offset, 11);
  }
  Builder tail;
  // "Current.Layer" stands at the end of a longer text. The four bytes before it are letters of
  // that text and not the length 13, so it is no match. The failed search sets the offset to -1
  // and leaves the stream where it was.
  tail.Text("CATStdLayersAndFilters.Current.Layer").Raw("Layer");
  CC5StdBlock block(nullptr, 0);
  block.Stream().SetBuffer(Data(tail), Size(tail));
  int offset = 0;
  EXPECT_FALSE(block.FindText("Current.Layer", offset));
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(block.Stream().GetOffset(), 0);
}

TEST(StdLayersTest, LayersFiltersAndCurrentIndexes) {
  const Builder b = test::std_cont::PartContainer(
      {{0, "General"}, {5, "Wheels"}, {7, "Frame"}},
      {{"No filter applied", ""}, {"All visible", "*"}, {"Only Current layer visible", "$"}, {"Mine", "Layer=5"},
       {"Current", "x"}},
      "All", 7);
  CC5StdBlock block(nullptr, 0);
  block.ReadLayersAndFilters(Data(b), Size(b));
  EXPECT_EQ(block.GetLayerCount(), 3);
  EXPECT_EQ(block.GetLayerNumber(1), 5);
  EXPECT_STREQ(block.GetLayerName(2), "Frame");
  EXPECT_EQ(block.GetLayerName(3), nullptr);
  EXPECT_EQ(block.GetLayerNumber(-1), -1);
  // The current layer is stored by its number and answered by its place: number 7 is the third
  // layer, index 2.
  EXPECT_EQ(block.GetCurrentLayerIndex(), 2);
  EXPECT_EQ(block.GetFilterCount(), 5);
  EXPECT_STREQ(block.GetFilterValue(3), "Layer=5");
  EXPECT_EQ(block.GetFilterValue(0), nullptr);
  // The stored current name is "All", which no filter here bears. It is matched to the filter
  // named "All visible", at place 1.
  EXPECT_EQ(block.GetCurrentFilterIndex(), 1);

  struct Case {
    const char* current;
    int index;
  };
  for (const Case& c : {Case{"None", 0}, Case{"All", 1}, Case{"Mine", 3}, Case{"Current", 4}, Case{"Else", -1}}) {
    const Builder p = test::std_cont::PartContainer({}, {{"All visible", "*"}, {"No filter applied", ""},
                                                         {"Only Current layer visible", "$"}, {"Mine", "m"},
                                                         {"Current", "x"}},
                                                    c.current, 0);
    CC5StdBlock other(nullptr, 0);
    other.ReadLayersAndFilters(Data(p), Size(p));
    // In this container "All visible" comes first and "No filter applied" second, so the indexes
    // of "None" and "All" are swapped against the table: the answer follows the stored order.
    // "Current" gives 4, the filter bearing exactly that name, and not 2, the place of "Only
    // Current layer visible".
    const int expected = std::string(c.current) == "None" ? 1 : std::string(c.current) == "All" ? 0 : c.index;
    EXPECT_EQ(other.GetCurrentFilterIndex(), expected) << c.current;
    EXPECT_EQ(other.GetLayerCount(), 0);
    EXPECT_EQ(other.GetCurrentLayerIndex(), -1);
  }
  // Without filters the special names give their fixed places.
  for (const Case& c : {Case{"None", 0}, Case{"All", 1}, Case{"Current", 2}}) {
    const Builder p = test::std_cont::PartContainer({{1, "One"}}, {}, c.current, 3);
    CC5StdBlock other(nullptr, 0);
    other.ReadLayersAndFilters(Data(p), Size(p));
    EXPECT_EQ(other.GetCurrentFilterIndex(), c.index) << c.current;
    // Layer number 3 is not in the list, which holds number 1 alone, so there is no current index.
    EXPECT_EQ(other.GetCurrentLayerIndex(), -1);
  }
}

TEST(StdLayersTest, ObjectAttributesByPosition) {
  Builder b;
  // Layer objects are read by attribute position and type. A value of an unexpected type leaves
  // that field empty but still has to be stepped over by its exact size, or the objects after it
  // would be misread.
  b.Header({"CATStdLayersAndFilters"}).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(2);
  b.ListRecord("CATStdLayersAndFilters.Layers", "CATLayer", 4);
  b.Layer(3, "Three");
  // Number as a text: no number; a type-131 number; later attributes dropped.
  b.Text("CATLayer").Int(2).ObjectText("Number", "n").ObjectText("Name", "Text");
  b.Text("CATLayer").Int(3).ObjectInt("Number", 9, 131).ObjectText("Name", "Nine").ObjectText("More", "m");
  // Attributes of types 7, 67 and 71 are stepped over by their sizes.
  b.Text("CATLayer").Int(5).ObjectInt("Number", 11).ObjectText("Name", "Eleven");
  b.Byte(1).Text("d").Int(1).Byte(0).List(7, 1).Double(1.0);
  // As an object attribute, type 67 takes 12 bytes and type 71 takes 56, against 4 and 8 in a
  // value list. The sizes of the two readers cannot be exchanged.
  b.Byte(1).Text("p").Int(1).Byte(0).List(67, 1).Raw(std::string(12, 'p'));
  b.Byte(1).Text("m").Int(1).Byte(0).List(71, 1).Raw(std::string(56, 'm'));
  b.ListRecord("CATStdLayersAndFilters.LayersFilters", "CATLayersFilter", 2);
  b.Text("CATLayersFilter").Int(2).ObjectInt("Name", 1).ObjectText("Value", "v");
  b.Filter("Named", "Layer=3");
  b.Tag("_END");
  CC5StdBlock block(nullptr, 0);
  block.ReadLayersAndFilters(Data(b), Size(b));
  ASSERT_EQ(block.GetLayerCount(), 4);
  EXPECT_EQ(block.GetLayerNumber(0), 3);
  // A layer without a usable number keeps its place and answers -1, unlike a filter without a
  // name, which is left out of the list.
  EXPECT_EQ(block.GetLayerNumber(1), -1);
  EXPECT_STREQ(block.GetLayerName(1), "Text");
  EXPECT_EQ(block.GetLayerNumber(2), 9);
  EXPECT_STREQ(block.GetLayerName(2), "Nine");
  EXPECT_EQ(block.GetLayerNumber(3), 11);
  // The filter without a name is dropped.
  EXPECT_EQ(block.GetFilterCount(), 1);
  EXPECT_STREQ(block.GetFilterName(0), "Named");
  EXPECT_EQ(block.GetCurrentFilterIndex(), -1);
}

TEST(StdLayersTest, RecordListsAndHeaders) {
  // A record before the layer list whose name is 78 bytes long does not end the list.
  const std::string name78 = "X." + std::string(76, 'n');
  Builder b;
  b.Header({"CATStdLayersAndFilters"}).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(3);
  // The record named after the layers holds a plain integer list of type 3. The layers themselves
  // come two records later, in the list of type 78, and are still found.
  b.Text("CATStdLayersAndFilters.Layers").Byte(0).Int(1).Byte(0).List(3, 1).Int(0);
  b.Text(name78).Byte(0).Int(1).Byte(0).List(18, 1).Text("t");
  b.Text("Next").Byte(1).Text("CATLayer").Int(1).Byte(0).List(78, 1).Layer(4, "Four").Tag("_END");
  CC5StdBlock block(nullptr, 0);
  block.ReadLayersAndFilters(Data(b), Size(b));
  EXPECT_EQ(block.GetLayerCount(), 1);
  EXPECT_STREQ(block.GetLayerName(0), "Four");

  // Headers that name no layers and filters: nothing is read.
  for (const std::vector<std::string>& header :
       {std::vector<std::string>{"CATLayersAndFilters"}, std::vector<std::string>{}}) {
    Builder h = test::std_cont::PartContainer({{1, "One"}}, {{"F", "*"}}, "F", 1);
    Builder only;
    only.Header(header);
    const std::string all(h.bytes.begin(), h.bytes.end());
    // Joins the header under test to the body of a valid part container, starting at its "_ENM"
    // tag. The header is then the one thing that can make the reader skip the layers and filters.
    only.bytes.insert(only.bytes.end(), h.bytes.begin() + static_cast<long>(all.find("_ENM")), h.bytes.end());
    CC5StdBlock none(nullptr, 0);
    none.ReadLayersAndFilters(Data(only), Size(only));
    EXPECT_EQ(none.GetLayerCount(), 0);
    EXPECT_EQ(none.GetFilterCount(), 0);
    EXPECT_EQ(none.GetCurrentFilterIndex(), -1);
  }
  // The "Dft" header and current-filter record are taken too.
  Builder dft;
  dft.Header({"Other", "CATDftStdLayersAndFilters"}, 1).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(1);
  dft.CurrentFilter("Mine", "CATDftStdLayersAndFilters.Current.Filter").Tag("_END");
  CC5StdBlock d(nullptr, 0);
  d.ReadLayersAndFilters(Data(dft), Size(dft));
  EXPECT_STREQ(d.GetCurrentFilterName(), "Mine");
  // No "_VAL" tag: the stream's failure.
  Builder noval;
  noval.Header({"CATStdLayersAndFilters"}).Tag("_ENM").Int(0);
  CC5StdBlock n(nullptr, 0);
  // ReadLayersAndFilters lets the stream's exception out, where LoadStandards reports a cut
  // container through IsLoaded. A direct caller has to catch it and free it.
  EXPECT_EQ(ThrownMessage([&] { n.ReadLayersAndFilters(Data(noval), Size(noval)); }), kStdStreamOverrun);
}

// The same type codes 67 and 71 read through the value list, an object
// attribute and a record, each with its own layout.
TEST(StdLayersTest, TypeCodes67And71InTheirThreeLayouts) {
  for (int type : {67, 71}) {
    Builder list;
    list.List(type, 2);
    if (type == 67) list.Int(1).Int(2); else list.Double(1.0).Double(2.0);
    list.Raw("T");
    CC5StdBlock block(nullptr, 0);
    block.Stream().SetBuffer(Data(list), Size(list));
    StdValueList values;
    block.ReadValueList(values);
    EXPECT_EQ(values.GetCount(), 2);
    // The extra "T" stays unread: 5 bytes of list head, then two items of 4 bytes (67) or of 8
    // bytes (71).
    EXPECT_EQ(block.Stream().GetOffset(), 5 + (type == 67 ? 8 : 16));

    Builder attribute;
    attribute.Byte(1).Text("a").Int(1).Byte(0).List(type, 1).Raw(std::string(type == 67 ? 12 : 56, 'q')).Raw("T");
    block.Stream().SetBuffer(Data(attribute), Size(attribute));
    int t = 0;
    std::int32_t integer = 0;
    StdTextRecord* text = nullptr;
    block.ReadObjectAttribute(t, integer, text);
    EXPECT_EQ(t, type);
    EXPECT_EQ(block.Stream().GetOffset(), Size(attribute) - 1);

    // Record layout: 67 a word and 12 bytes; 71 a count and that many doubles.
    Builder record;
    record.Header({"CATStdLayersAndFilters"}).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(2);
    record.Text("CATStdLayersAndFilters.Current.Filter").Byte(0).Int(1).Byte(0).Byte(type);
    // For type 71 the word is a count, so 2 is followed by 16 bytes. For type 67 the 12 bytes
    // follow whatever the word holds.
    if (type == 67) record.Int(1).Raw(std::string(12, 'q')); else record.Int(2).Double(1.0).Double(2.0);
    CC5StdBlock r(nullptr, 0);
    EXPECT_EQ(ThrownMessage([&] { r.ReadLayersAndFilters(Data(record), Size(record)); }), "");
    // One byte short: the record reader runs past the end.
    EXPECT_EQ(ThrownMessage([&] { r.ReadLayersAndFilters(Data(record), Size(record) - 1); }), kStdStreamOverrun);
  }
}

TEST(StdPartLoaderTest, LoadsKeepsAndHandsOutBorrowedFacades) {
  const Builder b = test::std_cont::PartContainer({{2, "Two"}}, {{"F", "Layer=2"}}, "F", 2);
  CC5PartStandards part(0, 1);
  EXPECT_EQ(part.GetLayerObject(), nullptr);
  EXPECT_EQ(CC5LoadPartStandards(&part, Data(b), Size(b)), 0);
  ASSERT_NE(part.GetBlock(), nullptr);
  EXPECT_EQ(part.GetBlock()->IsKept(), 1);
  EXPECT_EQ(part.GetBlock()->IsLoaded(), 1);
  CC5Layer* layer = part.GetLayerObject();
  ASSERT_NE(layer, nullptr);
  // Asking again gives the same object. The part owns it, so the test does not delete it, and the
  // pointer must not be used after the part is gone.
  EXPECT_EQ(part.GetLayerObject(), layer);
  EXPECT_EQ(layer->GetLayerCount(), 1);
  EXPECT_EQ(layer->GetLayerNumber(0), 2);
  EXPECT_STREQ(layer->GetLayerName(0), "Two");
  EXPECT_EQ(layer->GetCurrentLayerIndex(), 0);
  CC5Filter* filter = part.GetFilterObject();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(part.GetFilterObject(), filter);
  EXPECT_EQ(filter->GetFilterCount(), 1);
  EXPECT_STREQ(filter->GetFilterName(0), "F");
  EXPECT_STREQ(filter->GetFilterValue(0), "Layer=2");
  EXPECT_EQ(filter->GetCurrentFilterIndex(), 0);
  // A second container appends its layers and filters to the same block.
  EXPECT_EQ(CC5LoadPartStandards(&part, Data(b), Size(b)), 0);
  // The facades fetched before the second load show the new state, since they read the block and
  // hold no copy. The same bytes loaded twice give the filter "F" a second time, while the layer
  // count stays at 1.
  EXPECT_EQ(filter->GetFilterCount(), 2);
  EXPECT_EQ(layer->GetLayerCount(), 1);

  // An unkept block is dropped by the keep test.
  CC5StdBlock* loose = new CC5StdBlock(nullptr, 0);
  // The call takes the block over: null comes back and loose is not deleted here, so it must not
  // be used after this line.
  EXPECT_EQ(CC5KeepLoadedStdBlock(loose), nullptr);
  EXPECT_EQ(CC5KeepLoadedStdBlock(nullptr), nullptr);
}

TEST(StdPartLoaderTest, ADamagedContainerLeavesAnEmptyBlockAndALastError) {
  Builder b = test::std_cont::PartContainer({{2, "Two"}}, {{"F", "Layer=2"}}, "F", 2);
  // The last error outlives a single call. It is cleared first so that the code checked below
  // comes from this load, and cleared again afterwards so that it does not reach later tests.
  CC5SetLastError(0);
  CC5PartStandards part(0, 1);
  const std::string all(b.bytes.begin(), b.bytes.end());
  // The bytes end right before the filter's text, after its length word has promised 7 more. The
  // loader turns the stream's exception into -1 and a last error.
  EXPECT_EQ(CC5LoadPartStandards(&part, Data(b), static_cast<int>(all.find("Layer=2"))), -1);
  EXPECT_EQ(CC5GetLastError(), kStdContainerUnreadableError);
  CC5SetLastError(0);
  ASSERT_NE(part.GetBlock(), nullptr);
  EXPECT_EQ(part.GetBlock()->IsLoaded(), 0);
  // The layer and filter objects are still handed out after a failed load and answer as for an
  // empty container, so callers need no null check on this path.
  EXPECT_EQ(part.GetLayerObject()->GetLayerCount(), 0);
  EXPECT_EQ(part.GetFilterObject()->GetCurrentFilterIndex(), -1);
}

namespace {

// Offsets of every 32-bit count and length word of a fixture, found by
// reading it: each place where a word stands that the readers take as a count.
std::vector<std::size_t> WordPlaces(const Builder& b) {
  std::vector<std::size_t> places;
  // Steps byte by byte, since the words follow texts of any length and are not aligned; memcpy
  // makes such a read legal. Adding 4 on the left side keeps the test right for fixtures shorter
  // than 4 bytes.
  for (std::size_t at = 0; at + 4 <= b.bytes.size(); ++at) {
    std::int32_t v;
    std::memcpy(&v, b.bytes.data() + at, 4);
    // Small values are taken as possible counts or lengths. This also picks up places that merely
    // look like one, which adds harmless extra cases.
    if (v >= 0 && v < 128) places.push_back(at);
  }
  return places;
}

// Runs both entries, the part loader with its layers and filters and the standards reader with a
// table query on whatever was loaded. Results are ignored; an exception that got out of either
// would fail the calling test. The last error is cleared because damaged input sets it.
void ReadEveryWay(const unsigned char* data, int size) {
  CC5PartStandards part(1, 1);
  CC5LoadPartStandards(&part, data, size);
  CC5StdBlock block(nullptr, 0);
  block.LoadStandards(data, size);
  StdValueList* out = nullptr;
  block.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Charcode", out);
  CC5SetLastError(0);
}

}  // namespace

// Every fixture cut at every length, and with each small word set to 0, -1,
// 0x7FFFFFFF and 0xFFFFFFFE, reads without a fault.
TEST(StdMalformedTest, CutAndCorruptedFixtures) {
  std::vector<Builder> fixtures = {
      StandardsContainer(),
      test::std_cont::PartContainer({{0, "General"}, {5, "W"}}, {{"All visible", "*"}, {"F", "Layer=5"}}, "All", 5)};
  for (const Builder& f : fixtures) {
    // Runs from no bytes at all up to and including the whole fixture.
    for (int n = 0; n <= Size(f); ++n) ReadEveryWay(Data(f), n);
    for (std::size_t at : WordPlaces(f)) {
      for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        // A fresh copy for each change, so that one word at a time is wrong and the rest of the
        // container stays valid.
        Builder copy = f;
        std::memcpy(copy.bytes.data() + at, &v, 4);
        ReadEveryWay(Data(copy), Size(copy));
      }
    }
  }
  // Rows nested past any standard's depth are refused.
  Builder deep;
  deep.Header({}, 0).Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(1).ValueHead("S.EngineeringSymbols", "S.E");
  // Each pass opens a list of one row whose single attribute has the next list as its value, which
  // nests the rows 5000 levels deep. A reader that calls itself per level needs a depth limit
  // here, or it would use up the stack.
  for (int i = 0; i < 5000; ++i) deep.List(78, 1).Text("R").Int(1).Flagged("a");
  CC5StdBlock block(nullptr, 0);
  block.LoadStandards(Data(deep), Size(deep));
  EXPECT_EQ(block.IsLoaded(), 0);
}

// Large containers read in time proportional to their size: 20000 layers
// and filters, and 256 KB of the first letter of every record name.
TEST(StdMalformedTest, LargeContainersReadLinearly) {
  std::vector<std::pair<int, std::string>> layers;
  std::vector<std::pair<std::string, std::string>> filters;
  for (int i = 0; i < 20000; ++i) {
    // The layer numbers differ while all filters share the name "F". The current layer is the last
    // one, so finding its index passes the whole list; the current filter gives the first of the
    // equal names, index 0.
    layers.emplace_back(i, "L");
    filters.emplace_back("F", "*");
  }
  const Builder b = test::std_cont::PartContainer(layers, filters, "F", 19999);
  CC5StdBlock block(nullptr, 0);
  block.ReadLayersAndFilters(Data(b), Size(b));
  EXPECT_EQ(block.GetLayerCount(), 20000);
  EXPECT_EQ(block.GetFilterCount(), 20000);
  EXPECT_EQ(block.GetCurrentLayerIndex(), 19999);
  EXPECT_EQ(block.GetCurrentFilterIndex(), 0);

  Builder flat;
  // 1 << 18 is 262144 bytes. As each of them could begin a record name, a search that rescanned
  // the rest from every position would take quadratic time.
  flat.Header({"CATStdLayersAndFilters"}).Tag("_VAL").Raw(std::string(1 << 18, 'C'));
  CC5StdBlock none(nullptr, 0);
  none.ReadLayersAndFilters(Data(flat), Size(flat));
  EXPECT_EQ(none.GetLayerCount(), 0);
}
