// The attribute graph at the end of a version-10 B-rep map: record layout,
// unsigned id order, duplicates, empty bodies and truncation.
#include <gtest/gtest.h>

#include <string>

#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

using namespace brep_test;

namespace {

// One attribute record as Graph writes it. When empty is set, only the id reaches the stream;
// keys, word, value and extra are ignored.
struct Attr {
  std::int32_t id;
  std::vector<std::string> keys;
  std::int32_t word = 0;
  std::string value;
  int extra = 0;        // bytes of the body behind its fields
  bool empty = false;   // body length 0
};

// Prefix P bytes, the records, the trailer count and 4·T bytes.
Bytes Graph(bool little, const std::vector<Attr>& attrs, int prefix = 0, int trailer = 0) {
  Writer w;
  w.little = little;
  // Three header bytes stand in for a whole map in front of the graph, the third giving the byte
  // order. ReadGraph seeks past them, so their number and its Seek(3) must change together.
  w.U8(10).U8(0).U8(little ? 1 : 0);
  w.I32(prefix);
  for (int i = 0; i < prefix; ++i) w.U8(0xAA);
  w.I32(static_cast<std::int64_t>(attrs.size()));
  for (const Attr& a : attrs) {
    w.S16(1).I32(a.id);
    if (a.empty) {
      w.I32(0);
      continue;
    }
    const std::size_t at = w.b.size();
    // The length is written as 0 and patched once the body is complete. It counts the bytes behind
    // the length field itself: one key "key" and value "value" give 2 + 2 + 3 + 4 + 2 + 5 = 18.
    w.I32(0).S16(static_cast<int>(a.keys.size()));
    for (const std::string& k : a.keys) {
      w.S16(static_cast<int>(k.size()));
      for (char c : k) w.U8(static_cast<unsigned char>(c));
    }
    w.I32(a.word).S16(static_cast<int>(a.value.size()));
    for (char c : a.value) w.U8(static_cast<unsigned char>(c));
    for (int i = 0; i < a.extra; ++i) w.U8(0xBB);
    w.PatchI32(at, static_cast<std::int64_t>(w.b.size() - at - 4));
  }
  w.S16(trailer);
  for (int i = 0; i < trailer; ++i) w.I32(0x11111111);
  return w.b;
}

// Reads a graph during construction and keeps the outcome, so a test can look at both the message
// and whatever was entered before a throw. bytes is declared ahead of stream and therefore
// outlives it.
struct ReadGraph {
  explicit ReadGraph(Bytes data) : bytes(std::move(data)) {
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    stream.Seek(3);
    message = Thrown([&] { CC5BrpGraph::Read(&graph, &stream); });
  }
  std::string Key(std::int32_t id) const {
    CC5BrpAttribute* a = nullptr;
    if (CC5BrpGraph::FindAttribute(&graph, &a, id) != id) return "<none>";
    CC5RawBytes* k = nullptr;
    if (CC5BrpAttribute::GetKeyBytes(a, &k) != 0) return "";
    return std::string(reinterpret_cast<const char*>(k->GetData()), CC5RawBytes::GetSize(k));
  }
  Bytes bytes;
  CC5MfBrpStream stream;
  CC5BrpGraph graph;
  std::string message;
};

}  // namespace

TEST(CC5BrpGraphTest, EmptyGraphTakesTenBytes) {
  for (const bool little : {true, false}) {
    ReadGraph g(Graph(little, {}));
    EXPECT_EQ(g.message, "");
    // 3 header bytes, then prefix length 4, attribute count 4 and trailer count 2.
    EXPECT_EQ(g.stream.GetOffset(), 13u);
    CC5BrpAttribute* a = nullptr;
    // A miss returns 0, which here equals the id asked for, so only the null pointer tells the
    // miss.
    EXPECT_EQ(CC5BrpGraph::FindAttribute(&g.graph, &a, 0), 0);
    EXPECT_EQ(a, nullptr);
  }
  EXPECT_EQ(CC5BrpGraph::FindAttribute(nullptr, nullptr, 1), -1);
  EXPECT_EQ(CC5BrpRoot::TypeId(nullptr), -1);
}

TEST(CC5BrpGraphTest, RecordsOrderAndDuplicates) {
  for (const bool little : {true, false}) {
    ReadGraph g(Graph(little,
                      {{1, {"k1"}, 5, "v1"},
                       {-1, {"first", "", "second"}, 6, "v2"},
                       {2, {"k2"}, 7, "", 3},
                       {1, {"k1b"}, 8, "v3"},
                       {9, {}, 0, "", 0, true}},
                      3, 2));
    EXPECT_EQ(g.message, "") << little;
    // Reaching the end shows that the 3 prefix bytes, the 3 surplus body bytes of id 2 and the 8
    // trailer bytes were all passed over.
    EXPECT_EQ(g.stream.GetOffset(), g.bytes.size());
    // Unsigned id order: 1, 2, -1; the empty-bodied 9 is not entered.
    ASSERT_EQ(CC5BrpGraph::GetAttributeCount(&g.graph), 3);
    EXPECT_EQ(CC5BrpRoot::GetId(CC5BrpGraph::GetAttribute(&g.graph, 0)), 1);
    EXPECT_EQ(CC5BrpRoot::GetId(CC5BrpGraph::GetAttribute(&g.graph, 1)), 2);
    EXPECT_EQ(CC5BrpRoot::GetId(CC5BrpGraph::GetAttribute(&g.graph, 2)), -1);
    // A duplicate id replaces; the last non-empty key wins.
    EXPECT_EQ(g.Key(1), "k1b");
    EXPECT_EQ(g.Key(-1), "second");
    EXPECT_EQ(g.Key(9), "<none>");
    CC5BrpAttribute* a = nullptr;
    ASSERT_EQ(CC5BrpGraph::FindAttribute(&g.graph, &a, 2), 2);
    EXPECT_EQ(CC5BrpRoot::TypeId(a), 1280);
    EXPECT_EQ(CC5BrpAttribute::GetWord(a), 7);
    CC5RawBytes* v = nullptr;
    EXPECT_EQ(CC5BrpAttribute::GetValueBytes(a, &v), 1);  // value length 0
    ASSERT_EQ(CC5BrpGraph::FindAttribute(&g.graph, &a, 1), 1);
    ASSERT_EQ(CC5BrpAttribute::GetValueBytes(a, &v), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v->GetData()), CC5RawBytes::GetSize(v)), "v3");
  }
}

TEST(CC5BrpGraphTest, MalformedGraphs) {
  const Bytes full = Graph(true, {{1, {"key"}, 5, "value"}, {2, {"k"}, 6, "v"}}, 2, 1);
  // Starts at 3 because the header must be there for the seek; each longer cut ends somewhere
  // inside the graph.
  for (std::size_t n = 3; n < full.size(); ++n) {
    ReadGraph g(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(g.message, kOverflow) << n;
    // Attributes completed before the cut may remain, so the count is only bounded.
    EXPECT_LE(CC5BrpGraph::GetAttributeCount(&g.graph), 2);
  }
  // A body length shorter than its fields makes the final skip fail.
  Bytes shortBody = Graph(true, {{1, {"key"}, 5, "value"}});
  // Index 17 is the low byte of the first body length: header 3, prefix length 4, count 4, short
  // 2, id 4. It drops from 18 to 3.
  shortBody[3 + 4 + 4 + 2 + 4] = 3;
  ReadGraph s(shortBody);
  EXPECT_EQ(s.message, kOverflow);
  EXPECT_EQ(CC5BrpGraph::GetAttributeCount(&s.graph), 1);  // entered before the skip
  // A huge attribute count with few bytes, and negative prefix or trailer.
  Writer w;
  // The single record present has body length 0 and enters nothing, so the count stays 0 when the
  // bytes run out.
  w.U8(10).U8(0).U8(1).I32(0).I32(0x7FFFFFFF).S16(0).I32(1).I32(0);
  ReadGraph h(w.b);
  EXPECT_EQ(h.message, kOverflow);
  EXPECT_EQ(CC5BrpGraph::GetAttributeCount(&h.graph), 0);
  Writer p;
  // All ten bytes of an empty graph are present, so the exception comes from the negative prefix
  // and not from a cut.
  p.U8(10).U8(0).U8(1).I32(-1).I32(0).S16(0);
  EXPECT_EQ(ReadGraph(p.b).message, kOverflow);
  Writer t;
  t.U8(10).U8(0).U8(1).I32(0).I32(0).S16(-1);
  EXPECT_EQ(ReadGraph(t.b).message, kOverflow);
}
