// Stored persistent names read into tokens, B-rep map nodes written as name
// texts, references expanded and terms compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reader/features/CC5PersistentIDInside.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/names/CUtCharBuffer.h"
#include "tests/SamplesDir.h"
#include "tests/reader/geomlib/BrepMapFixture.h"

namespace {

using R = CC5TopoNameResolver;
using namespace brep_test;

// Checks CC5TopoNameResolver with no part behind it: names are parsed into tokens, B-rep map nodes
// are written as texts, and texts are expanded and compared. The name tests build their input from
// the inside out: ElementE or ElementS makes an element, Record adds the header, CodedS turns it
// into letters, Stored puts the tag in front, and Parse runs the resolver and returns what Tokens
// copies out. The node tests go the other way: NodeMap writes scopes and nodes to map bytes, reads
// them into a block, and hands its nodes or scopes to the resolver. The last test parses the names
// found in a saved product.
std::vector<std::string> Tokens(const R& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.GetTokenCount(); ++i) out.emplace_back(r.GetToken(i));
  return out;
}

// 4 tag bytes (little-endian) and the text, without its zero byte.
std::string Stored(std::uint32_t tag, const std::string& text) {
  // The lowest byte goes first, so tag 0x12345678 is stored as 78 56 34 12.
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>(tag >> (8 * i));
  return s + text;
}

// Parses without a part. The tokens are returned as copies, so they outlive the local resolver;
// the tag is reported only when the caller passes a place for it.
std::vector<std::string> Parse(const std::string& stored, std::int32_t* tag = nullptr) {
  R r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), nullptr, true, 1);
  if (tag != nullptr) *tag = r.GetNameTag();
  return Tokens(r);
}

// Writes each byte as two letters from A to P, high half first: 'E' is 0x45 and becomes "EF", byte
// 01 becomes "AB". The loop variable is unsigned so that bytes from 0x80 up shift without a sign.
std::string Letters(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += static_cast<char>('A' + (b >> 4));
    out += static_cast<char>('A' + (b & 15));
  }
  return out;
}

// A 32-bit little-endian number is the same as a stored name with an empty text: Le(298) gives 2A
// 01 00 00.
std::string Le(std::uint32_t v) { return Stored(v, ""); }

// An "E" element: length, type, unused word, feature tag, count and, for a
// non-zero count, the value and the count - 4 text bytes.
std::string ElementE(std::uint32_t tag, bool withCount, std::uint32_t value = 0, const std::string& text = "") {
  std::string body = "E" + Le(0) + Le(tag);
  if (withCount)
    body += Le(static_cast<std::uint32_t>(4 + text.size())) + Le(value) + text;
  else
    body += Le(0);
  // The length counts its own 4 bytes: 17 for an element without a count, 22 for one with the text
  // "3". The offsets are fixed, with the tag at byte 9 and the count at byte 13, and
  // MalformedRecordsGiveNoText patches bytes 0 and 13 by these positions.
  return Le(static_cast<std::uint32_t>(4 + body.size())) + body;
}

// The 5 is the 4 length bytes plus the type letter. The nested elements follow directly, each with
// a length of its own.
std::string ElementS(const std::string& nested) { return Le(static_cast<std::uint32_t>(5 + nested.size())) + "S" + nested; }

// The header is 8 bytes, the four letters and the number 1, so byte 4 is the one to change for a
// record of another version.
std::string Record(const std::string& elements) { return "EbrP" + Le(1) + elements; }

// A coded text of code and type "S" holding one letter-coded record.
std::string CodedS(const std::string& code, const std::string& record) {
  // The count written before the item is in letters, twice the record's bytes: a 25-byte record
  // gives "B5.S.50." and 50 letters, then the closing "0".
  const std::string item = Letters(record);
  return code + ".S." + std::to_string(item.size()) + "." + item + "0";
}

// Decoding stops at the first character outside A to P and does not resume after it, and a last
// letter without a partner is dropped: "EFG" gives only "E".
TEST(TopoNameResolverTest, LetterDecoding) {
  const struct {
    const char* text;
    std::string bytes;
  } rows[] = {
      {"EFGCHCFAAB", std::string("EbrP\x01", 5)},
      {"EFGC!HCFA", "Eb"},
      {"EFGC1HCFA", "Eb"},
      {"EFGC\xC3\x81HC", "Eb"},
      {"EFG", "E"},
      {"EF GC", "E"},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(R::DecodeLetters(row.text), row.bytes) << row.text;
}

// A term's length stands before it: in "9.2(E,57,1)" the 9 covers the whole "2(E,57,1)". A leading
// "M" yields no token. The count 40 in the "B1.V" row runs past the end, and the term then takes
// the text that is left.
TEST(TopoNameResolverTest, ReadableForm) {
  const struct {
    std::string text;
    std::vector<std::string> tokens;
  } rows[] = {
      // As a CATIA-saved product stores its publications' names.
      {"MZ10G47896B11.S.9.2(E,57,1)0.", {"Z", "S", "2(E,57,1)"}},
      {"Z10G47896B11.S.17.2(E,57,0(E,12,1))0.", {"Z", "S", "2(E,57,0(E,12,1))"}},
      // Groups, letters and a count longer than the text.
      {"Z1.I.9.2(E,57,1)0.S.9.2(E,57,2)0.W", {"Z", "I", "2(E,57,1)", "S", "2(E,57,2)", "W"}},
      {"B1.V.40.2(E,1)", {"B", "V", "2(E,1)"}},
      // Without a "." in the 12 characters after the class letter, the type is 13 on.
      {"Z0123456789abcS.9.2(E,57,1)", {"Z", "c", "S", "2(E,57,1)"}},
      // Both "2(" and the coded header: read as the readable form.
      {"Z1.S.6.2(E,1)EFGCHCFAA", {"Z", "S", "2(E,1)"}},
      {"12(3", {}},
  };
  for (const auto& row : rows) {
    std::int32_t tag = 0;
    EXPECT_EQ(Parse(Stored(0x58, row.text), &tag), row.tokens) << row.text;
    // The tag is read even when the text gives no tokens, as in the last row.
    EXPECT_EQ(tag, 0x58);
  }
}

// Here the whole stored name is in letters, tag bytes included, so the tag 0x12345678 arrives as
// "HIFGDEBC" and has to be decoded before it can be read.
TEST(TopoNameResolverTest, LetterCodedForm) {
  std::int32_t tag = 0;
  const std::string plain = Stored(0x12345678, "Z10G47896B11.S.9.2(E,57,1)0.");
  EXPECT_EQ(Parse(Letters(plain), &tag), (std::vector<std::string>{"Z", "S", "2(E,57,1)"}));
  EXPECT_EQ(tag, 0x12345678);
  // Decoding ends at "!": the text after it is not read.
  EXPECT_EQ(Parse(Letters(plain) + "!" + Letters("S.9.2(E,57,2)0.")),
            (std::vector<std::string>{"Z", "S", "2(E,57,1)"}));
  // A letter-coded coded name.
  const std::string coded = Stored(7, CodedS("B5", Record(ElementE(0x1A, false))));
  // The record inside this name was already in letters, so its bytes are coded twice and two
  // decodings are needed to reach the element.
  EXPECT_EQ(Parse(Letters(coded), &tag), (std::vector<std::string>{"B", "S", "2(E,1A)"}));
  EXPECT_EQ(tag, 7);
}

// Tags and values come out as upper-case hexadecimal, a value after a "*": 298 becomes "*12A". A
// zero value is left out, but the comma stays when the element has a count, so "2(E,1A,)" and
// "2(E,1A)" are different names.
TEST(TopoNameResolverTest, CodedRecordsBecomeTexts) {
  const struct {
    std::string record;
    const char* text;
  } rows[] = {
      {Record(ElementE(0x1A, false)), "2(E,1A)"},
      {Record(ElementE(0x1A, true, 0, "3")), "2(E,1A,3)"},
      {Record(ElementE(0x1A, true, 0, "")), "2(E,1A,)"},
      {Record(ElementE(0x1A, true, 298, "")), "2(E,1A,*12A)"},
      // The text ends at its first zero byte; the value is then not written.
      {Record(ElementE(0xABC, true, 5, std::string("12\0x", 4))), "2(E,ABC,12)"},
      {Record(ElementS(ElementE(0x1A, true, 0, "3") + ElementE(0x1B, true, 0, "4"))), "2(S(E,1A,3)(E,1B,4))"},
      {Record(ElementS(ElementS(ElementE(1, false)))), "2(S(S(E,1)))"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Parse(Stored(1, CodedS("B5", row.record))), (std::vector<std::string>{"B", "S", row.text}))
        << row.text;
}

// The letter and the digit are accepted as a pair: 7 goes with "B" but not with "A", and a small
// "b" is refused. A refused code gives no tokens at all, while an accepted code with a bad record
// still gives its class and type.
TEST(TopoNameResolverTest, AcceptedCodes) {
  const std::string record = Record(ElementE(0x1A, false));
  for (const char* code : {"B2", "B5", "B6", "B7", "B8", "B9", "A2", "A5", "A6", "A8", "A9"}) {
    const std::vector<std::string> tokens = Parse(Stored(1, CodedS(code, record)));
    ASSERT_EQ(tokens.size(), 3u) << code;
    EXPECT_EQ(tokens[0], std::string(1, code[0]));
    EXPECT_EQ(tokens[2], "2(E,1A)");
  }
  for (const char* code : {"A7", "B3", "B4", "C5", "b5"})
    EXPECT_TRUE(Parse(Stored(1, CodedS(code, record))).empty()) << code;
}

TEST(TopoNameResolverTest, CodedEdgeNamesListSubNames) {
  const std::string a = Letters(Record(ElementE(0x1A, true, 0, "3")));
  const std::string b = Letters(Record(ElementE(0x1B, true, 0, "4")));
  // Each item: a count, ".", two dropped characters, then the sub-name.
  const std::string sub1 = "S." + std::to_string(a.size()) + "." + a + "0";
  const std::string sub2 = "S." + std::to_string(b.size()) + "." + b + "0";
  // The outer count includes the two dropped characters, hence the + 2. Each record here has 30
  // bytes, so 60 letters, which makes a sub-name of 66 characters and an outer count of 68.
  const std::string text = "A5.I." + std::to_string(sub1.size() + 2) + ".xx" + sub1 +
                           std::to_string(sub2.size() + 2) + ".xx" + sub2 + "0";
  EXPECT_EQ(Parse(Stored(1, text)), (std::vector<std::string>{"A", "I", "S", "2(E,1A,3)", "S", "2(E,1B,4)"}));
  // "1" and "0" items are not records.
  const std::string withOne = "B5.S.1.1." + std::to_string(a.size()) + "." + a + "0";
  EXPECT_EQ(Parse(Stored(1, withOne)), (std::vector<std::string>{"B", "S", "2(E,1A,3)"}));
  // A count below 3 ends the parse before any sub-name is read.
  EXPECT_EQ(Parse(Stored(1, "A5.V.2.xx" + sub1 + "0")), (std::vector<std::string>{"A", "V"}));
}

// CodedS counts the letters again for each altered record, so the outer text stays consistent and
// only the record itself is wrong. The class and type tokens are then kept and no term follows
// them.
TEST(TopoNameResolverTest, MalformedRecordsGiveNoText) {
  const std::string good = ElementE(0x1A, true, 0, "3");
  std::string longElement = good;
  longElement[0] = 40;  // ends past the record
  std::string longCount = good;
  longCount[13] = 60;  // text count past the record
  std::string shortCount = good;
  shortCount[13] = 2;  // below the value's 4 bytes
  std::string badVersion = Record(good);
  badVersion[4] = 2;
  for (const std::string& record : {Record(longElement), Record(longCount), Record(shortCount), badVersion,
                                    Record(""), Record(good).substr(0, 20)}) {
    EXPECT_EQ(Parse(Stored(1, CodedS("B5", record))), (std::vector<std::string>{"B", "S"}));
  }
  // Every cut of a coded text ends without reading outside it.
  const std::string whole = Stored(1, CodedS("B5", Record(ElementS(good + ElementE(2, false)))));
  // The tokens of the cuts are not compared, since a cut may still hold some of them; the loop
  // asks only that each call returns. It runs from the empty string up to and including the whole
  // text.
  for (std::size_t n = 0; n <= whole.size(); ++n) Parse(whole.substr(0, n));
  EXPECT_TRUE(Parse("").empty());
  R none(nullptr, nullptr, true, 0);
  EXPECT_EQ(none.GetTokenCount(), 0);
}

// "#n" repeats the n-th element, counted from 1 in the order of writing, with the enclosing group
// as number 1. In "2(S(E,1A,3)(E,1B,4)#3#2)" the 3 is therefore the 1B element and the 2 the 1A
// one.
TEST(TopoNameResolverTest, ExpandReferences) {
  const struct {
    const char* text;
    const char* expanded;
  } rows[] = {
      {"2(S(E,1A,3)#2)", "2(S(E,1A,3)(E,1A,3))"},
      {"2(S(E,1A,3)(E,1B,4)#3#2)", "2(S(E,1A,3)(E,1B,4)(E,1B,4)(E,1A,3))"},
      {"2(E,1)", "2(E,1)"},
      // Invalid numbers stand for nothing; a self reference ends.
      {"2(S(E,1)#0#9)", "2(S(E,1))"},
      {"", "2"},
  };
  for (const auto& row : rows) {
    char* out = nullptr;
    R::ExpandReferences(row.text, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, row.expanded) << row.text;
    // The expanded text is a C allocation that the caller owns, so it is released with free and
    // not delete.
    std::free(out);
  }
  char* out = nullptr;
  R::ExpandReferences("2(S(E,1)#1)", &out);
  ASSERT_NE(out, nullptr);
  // Number 1 is the group that holds the reference, so the expansion would repeat itself. Only the
  // first 15 characters are compared, which leaves open how many rounds are written before it
  // ends.
  EXPECT_EQ(std::strncmp(out, "2(S(E,1)(S(E,1)", 15), 0);
  std::free(out);
}

// Terms are looked for inside an "S" group on either side, and one equal term is enough. Two terms
// in a row without a group do not count as a list, so "2(E,1,2)(E,1,3)" does not share "2(E,1,3)".
TEST(TopoNameResolverTest, SharesTerm) {
  const struct {
    const char* a;
    const char* b;
    bool shares;
  } rows[] = {
      {"2(S(E,1,2)(E,1,3))", "2(E,1,3)", true},
      {"2(E,1,3)", "2(S(E,1,2)(E,1,3))", true},
      {"2(S(E,1,2)(E,1,3))", "2(E,1,4)", false},
      {"2(S(E,1,2)(E,1,3)(E,5))", "2(S(E,7)(E,1,3))", true},
      {"2(E,1,3)", "2(E,1,4)", false},
      {"2(E,1,3)", "2(E,1,3)", true},
      {"2(E,1,2)(E,1,3)", "2(E,1,3)", false},
      {"", "2(E,1)", false},
  };
  for (const auto& row : rows) EXPECT_EQ(R::SharesTerm(row.a, row.b), row.shares) << row.a << " / " << row.b;
  EXPECT_FALSE(R::SharesTerm(nullptr, "2(E,1)"));
}

// A map of scopes and nodes read into a block.
struct NodeMap {
  NodeMap(const std::vector<ScopeSpec>& scopes, const std::vector<NodeSpec>& nodes)
      : read(Build(scopes, nodes), 28) {
    // A failed read is recorded but does not stop the test, because the ASSERT_ macros cannot be
    // used in a constructor. Later failures in the same test may only follow from this one.
    EXPECT_EQ(read.Read(), "");
  }
  // The map is a sequence, so the order of calls matters: the scope count, the scopes, the node
  // count, the nodes, then the graph. Each count has to match the entries written after it.
  static Bytes Build(const std::vector<ScopeSpec>& scopes, const std::vector<NodeSpec>& nodes) {
    MapBuilder m(10, 28, true);
    m.Count(static_cast<std::int64_t>(scopes.size()));
    for (const ScopeSpec& s : scopes) m.Scope(s);
    m.Count(static_cast<std::int64_t>(nodes.size()));
    for (const NodeSpec& n : nodes) m.Node(n);
    m.EmptyGraph();
    return m.bytes();
  }
  // Looks the node up in the block this object holds, so keep the NodeMap alive while its nodes
  // are in use.
  const CC5MfBrpNode* Node(std::int32_t id) const { return CC5MfBrpBlock::FindNodeById(&read.block, id); }
  ReadMap read;
};

// In the tests below, kind 0 is written as an "E" element with its scope's feature tag and kind 1
// as a group of its children. The cells stay unset; tests that look up cells fill them in
// afterwards.
NodeSpec MakeNode(std::int32_t id, std::int32_t scope, int kind, const std::string& name,
                  std::vector<std::int32_t> children = {}) {
  NodeSpec n;
  n.id = id;
  n.scopeId = scope;
  n.kind = kind;
  n.name = name;
  n.children = std::move(children);
  return n;
}

std::string PlainText(const CC5MfBrpNode* node) {
  CC5TopoNameResolver r(nullptr);
  // AppendNodeText adds only the part after the "2", so the caller puts it in first. A node that
  // adds nothing, such as number 12 below, leaves "2" alone.
  CUtCharBuffer text("2");
  r.AppendNodeText(node, &text);
  return text.GetText();
}

TEST(TopoNameResolverTest, NodeTexts) {
  const std::vector<ScopeSpec> scopes = {{.id = 1, .featureTag = 0x1A, .nodeIds = {}, .extraIds = {}, .cells = {}},
                                         {.id = 2, .featureTag = 0x57, .nodeIds = {}, .extraIds = {}, .cells = {}},
                                         {.id = 3, .featureTag = 0x12, .nodeIds = {}, .extraIds = {}, .cells = {}}};
  // A name of exactly 4 bytes is read as a little-endian value, here 0x12A. In a longer name the
  // first 4 bytes are passed over and the rest is the text, so "abcd3" is written as "3".
  const std::string v298("\x2A\x01\x00\x00", 4);
  NodeMap map(scopes, {MakeNode(1, 1, 0, v298), MakeNode(2, 1, 0, "abcd3"), MakeNode(3, 1, 0, "abcd3-4;\x01"),
                       MakeNode(4, 1, 0, ""), MakeNode(5, 1, 1, "", {1, 2}), MakeNode(6, 2, 0, "abcd0", {7}),
                       MakeNode(7, 3, 0, "abcd4"), MakeNode(8, 1, 1, "", {2}), MakeNode(9, 1, 1, "", {2, 2}),
                       MakeNode(10, 1, 1, "", {5, 6}), MakeNode(11, 1, 0, "abcd1", {11}), MakeNode(12, 1, 2, "")});
  const struct {
    std::int32_t id;
    const char* text;
  } rows[] = {
      {1, "2(E,1A,*12A)"},
      {2, "2(E,1A,3)"},
      {3, "2(E,1A,3-4B)"},
      {4, "2(E,1A)"},
      {5, "2(S(E,1A,*12A)(E,1A,3))"},
      {6, "2(E,57,0(E,12,4))"},
      {8, "2(E,1A,3)"},
      {9, "2(S(E,1A,3)(E,1A,3))"},
      // A group inside a group is replaced by its members.
      {10, "2(S(E,1A,*12A)(E,1A,3)(E,57,0(E,12,4)))"},
      // A node that is its own child is written once.
      {11, "2(E,1A,1)"},
      {12, "2"},
  };
  for (const auto& row : rows) EXPECT_EQ(PlainText(map.Node(row.id)), row.text) << row.id;

  // Repeated nodes as references, expanding back to the plain text.
  for (const auto& row : rows) {
    // A new resolver, buffer and scratch string for each row keep the numbering and text of one
    // node out of the next.
    CC5TopoNameResolver r(nullptr);
    CUtCharBuffer text("2");
    std::string scratch;
    EXPECT_EQ(r.GetNodeName(map.Node(row.id), &text, &scratch), 1);
    char* expanded = nullptr;
    CC5TopoNameResolver::ExpandReferences(text.GetText(), &expanded);
    EXPECT_STREQ(expanded, row.text) << text.GetText();
    std::free(expanded);
  }
  CC5TopoNameResolver r(nullptr);
  CUtCharBuffer text("2");
  std::string scratch;
  EXPECT_EQ(r.GetNodeName(map.Node(9), &text, &scratch), 1);
  // Node 9 lists child 2 twice. The group is number 1 and the first copy of the child number 2, so
  // the second copy becomes "#2". The scratch string gets the same name without the leading "2".
  EXPECT_STREQ(text.GetText(), "2(S(E,1A,3)#2)");
  EXPECT_EQ(scratch, "(S(E,1A,3)#2)");
  EXPECT_EQ(r.GetNodeName(nullptr, &text, &scratch), -1);
}

TEST(TopoNameResolverTest, NodeNumbersAndIdentifiers) {
  const std::vector<ScopeSpec> scopes = {{.id = 1, .featureTag = 0x1A, .nodeIds = {}, .extraIds = {}, .cells = {}},
                                         {.id = 2, .featureTag = 0x57, .nodeIds = {}, .extraIds = {}, .cells = {}}};
  NodeMap map(scopes, {MakeNode(1, 1, 0, std::string("\0\0\0\0", 4), {2}), MakeNode(2, 2, 0, "abcd3-4"),
                       MakeNode(3, 1, 0, std::string("\x2A\x01\0\0", 4)), MakeNode(4, 2, 1, "", {1, 2, 3}),
                       MakeNode(5, 1, 1, "", {9})});
  CC5TopoNameResolver r(nullptr);
  int count = 0;
  std::int32_t* ids = nullptr;
  r.GetResolvedIds(&count, &ids);
  EXPECT_EQ(ids, nullptr);
  // The numbers of successive nodes are appended in call order. Node 1 gives 0x1A, with its zero
  // value left out, then its child's 0x57, 3 and 4 from "3-4"; node 3 adds 0x1A and 298.
  r.ResolveNode(map.Node(1));
  r.ResolveNode(map.Node(3));
  r.GetResolvedIds(&count, &ids);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(std::vector<std::int32_t>(ids, ids + count), (std::vector<std::int32_t>{0x1A, 0x57, 3, 4, 0x1A, 298}));
  std::free(ids);

  // The flat form joins the numbers of the three children: 4 for node 1 with its own child, 3 for
  // node 2 and 2 for node 3, together 9. The path form below keeps these as three separate lists.
  CC5PersistentIDInside flat(0);
  EXPECT_EQ(r.GetPersistentID(map.Node(4), &flat), 1);
  EXPECT_EQ(flat.GetIdCount(), 9);
  CC5PersistentIDInside paths(1);
  r.GetPersistentID(map.Node(4), &paths);
  ASSERT_EQ(paths.GetPathCount(), 3);
  ASSERT_NE(paths.GetSubIdentifiers(), nullptr);
  EXPECT_EQ(paths.GetSubIdentifiers()[0]->GetIdCount(), 4);
  EXPECT_EQ(paths.GetSubIdentifiers()[1]->GetIdCount(), 3);
  EXPECT_EQ(paths.GetSubIdentifiers()[2]->GetIdCount(), 2);
  EXPECT_EQ(paths.GetFlag(), 0);
  EXPECT_EQ(r.GetPersistentID(nullptr, &flat), -1);
  // Node 5 names a child 9 that the map does not have, and the call fails as it does for a null
  // node.
  EXPECT_EQ(r.GetPersistentID(map.Node(5), &flat), -1);
}

// The scope also lists node 9, which does not exist; the counts and texts of the other three come
// out all the same.
TEST(TopoNameResolverTest, NodeTextsOfAScope) {
  const std::vector<ScopeSpec> scopes = {
      {.id = 1, .featureTag = 0x1A, .nodeIds = {1, 2, 3, 9}, .extraIds = {}, .cells = {}}};
  NodeSpec a = MakeNode(1, 1, 0, "abcd3");
  a.cells = {{1, 100}};
  NodeSpec b = MakeNode(2, 1, 0, "abcd3");
  b.cells = {{1, 101}};
  NodeSpec c = MakeNode(3, 1, 0, "abcd4");
  c.cells = {{1, 102}};
  NodeMap map(scopes, {a, b, c});
  const CC5MfBrpScope* scope = CC5MfBrpBlock::GetScope(&map.read.block, 0);
  ASSERT_NE(scope, nullptr);
  CC5TopoNameResolver r(nullptr);
  int count = -1;
  r.CountCellsWithText(scope, "2(E,1A,3)", &count);
  EXPECT_EQ(count, 2);
  r.CountCellsWithText(scope, "", &count);
  EXPECT_EQ(count, 0);
  r.CountCellsWithText(nullptr, "2(E,1A,3)", &count);
  EXPECT_EQ(count, 0);
  // Starting from "x", and later from the text of cell 102, shows that the output is overwritten,
  // and emptied when the tag is 0 or unknown.
  std::string text = "x";
  r.GetCellText(scope, 102, &text);
  EXPECT_EQ(text, "2(E,1A,4)");
  r.GetCellText(scope, 0, &text);
  EXPECT_EQ(text, "");
  r.GetCellText(scope, 555, &text);
  EXPECT_EQ(text, "");
}

TEST(TopoNameResolverTest, FaceSlots) {
  ScopeSpec scope{.id = 1, .featureTag = 0x1A, .nodeIds = {}, .extraIds = {}, .cells = {}};
  std::vector<NodeSpec> nodes;
  for (int i = 1; i <= 12; ++i) {
    NodeSpec n = MakeNode(i, 1, 0, std::string(1, static_cast<char>(i)) + std::string("\0\0\0", 3));
    n.cells = {{1, 100 + i}};
    nodes.push_back(n);
    scope.nodeIds.push_back(i);
  }
  NodeSpec plain = MakeNode(13, 1, 0, "abcd3");
  plain.cells = {{1, 200}};
  nodes.push_back(plain);
  scope.nodeIds.push_back(13);
  NodeMap map({scope}, nodes);
  CC5TopoNameResolver r(nullptr);
  int count = -1;
  // FillFaceSlots is given no scope, so it works on what this call has left in the resolver. Leave
  // the call in place even if its count is no longer checked.
  r.CountCellsWithText(CC5MfBrpBlock::GetScope(&map.read.block, 0), "2(E,1A,*1)", &count);
  EXPECT_EQ(count, 1);
  count = 0;
  r.FillFaceSlots(&count, "(E,1A");
  // The partial text "(E,1A" occurs in the texts of all 13 nodes, but the count stops at 10, the
  // number of slots.
  EXPECT_EQ(count, 10);
  count = 8;
  r.FillFaceSlots(&count, "2(E,1A,3)");
  EXPECT_EQ(count, 8);
  // Without a part no face is found; invalid slots leave the face alone.
  CC5Entity* face = reinterpret_cast<CC5Entity*>(&count);
  // Slots 0 and 9 are the first and last of the ten, -1 and 10 lie just outside. The face starts
  // as a non-null marker that is only compared, so a write of null would show too.
  for (int slot : {-1, 0, 9, 10}) {
    r.GetFaceInSlot(slot, &face);
    EXPECT_EQ(face, reinterpret_cast<CC5Entity*>(&count)) << slot;
  }
}

// The publication names that a CATIA-saved product stores: a 16-bit length,
// 4 tag bytes and the readable text.
TEST(TopoNameResolverTest, SavedProductNames) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  std::ifstream in(dir + "/r28-cube-assembly/Cube_Assembly.CATProduct", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(data.empty());
  int names = 0;
  for (std::size_t at = data.find("10G47896B11.S."); at != std::string::npos;
       at = data.find("10G47896B11.S.", at + 1)) {
    // Steps back from the common head to the class letter, and once more over an "M". From there
    // the tag is the 4 bytes before the text and the length the 2 bytes before the tag.
    std::size_t begin = at - 1;
    if (data[begin - 1] == 'M') --begin;
    const std::size_t length = static_cast<unsigned char>(data[begin - 6]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(data[begin - 5])) << 8;
    ASSERT_GT(length, 4u);
    // The length covers the tag and the text together, which is why it has to be more than 4.
    const std::string stored = data.substr(begin - 4, length);
    const std::string text = stored.substr(4);
    std::int32_t tag = 0;
    const std::vector<std::string> tokens = Parse(stored, &tag);
    const std::size_t sub = text.find("2(");
    // The head is 14 characters long, so the term's own length starts right after it. stoul stops
    // at the next ".", so "9.2(E,57,1)0." gives 9.
    const std::size_t count = std::stoul(text.substr(at + 14 - begin));
    ASSERT_EQ(tokens.size(), 3u) << text;
    EXPECT_EQ(tokens[0], "Z");
    EXPECT_EQ(tokens[1], "S");
    EXPECT_EQ(tokens[2], text.substr(sub, count));
    EXPECT_EQ(tokens[2].back(), ')');
    EXPECT_EQ(tag, static_cast<std::int32_t>(static_cast<unsigned char>(stored[0]) |
                                             static_cast<unsigned char>(stored[1]) << 8 |
                                             static_cast<unsigned char>(stored[2]) << 16 |
                                             static_cast<unsigned char>(stored[3]) << 24));
    ++names;
  }
  // Without a minimum, a file in which the head is not found would pass with no name checked.
  EXPECT_GE(names, 4);
}

}  // namespace
