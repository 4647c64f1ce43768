// Topology records: the frame per release (kind byte, type word, tag form),
// references and counts, each class's body, and the creation codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

#include "entities/brep/Topology.h"
#include "entities/brep/WriteAhead.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;
using test::LastTemplateTag;
using test::RecordHeader;

class TopologyTest : public test::BRepTest {
protected:
  template <typename Entity, typename... Args>
  int Create(Args... args) {
    auto* entity = new Entity();
    const int id = entity->CreateEntity(args...);
    if (id < 0) delete entity;
    return id;
  }
  // Record sizes of the registered entities, which the geometry stream totals add up.
  int RecordLengths() const {
    int total = 0;
    for (const auto& [id, entity] : part->m_entities) total += entity->m_recordLength;
    return total;
  }
};

// The releases whose frames differ: 13-byte headers up to index 9, 11 at 10, 12 from 11.
const int kReleases[] = {0, 9, 10, 11, 12, 16, 18};

TEST_F(TopologyTest, VolumeAndLumpFramePerRelease) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIn(50, 9);
    int shells[] = {50};
    const int volume = Create<CVolume>(1, shells);
    const int lump = Create<CLump>(volume);
    EXPECT_EQ(volume, 115);
    EXPECT_EQ(lump, 116);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 117);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], 101);

    RecordBytes expected;
    if (r < 11) {
      expected.Append(RecordHeader(r, 513, 96, 2, 115, 0)).Raw({0x81, 0xB2});  // count 1, shell 50 compact
      expected.Append(RecordHeader(r, 525, 101, r == 10 ? 4 : 8, 116, 0)).Raw({0x81, 0xF3});  // volume 115
    } else {
      expected.Append(RecordHeader(r, 513, 96, 6, 115, LastTemplateTag(r))).U8(0x81).Fixed(65);
      expected.Append(RecordHeader(r, 525, 101, r == 11 ? 12 : 8, 116, 115)).U8(0x81).Fixed(1);
    }
    if (r == 10 || r >= 12) expected.Raw({5, 13});
    else expected.U32(1).U16(3);
    const Bytes written = Flush();
    EXPECT_EQ(written, expected.bytes());
    EXPECT_EQ(RecordLengths(), static_cast<int>(written.size()));
    EXPECT_EQ(part->m_geometryTag, r >= 11 ? 116 : 114);
  }
}

TEST_F(TopologyTest, LumpOfTheWorkedExample) {
  ASSERT_NE(NewPart(11), nullptr);
  StandIn(50, 9);
  int shells[] = {50};
  part->m_geometryNumbers[CCatV5Part::kNextTag] = 119;
  part->m_geometryTag = 118;
  ASSERT_EQ(Create<CVolume>(1, shells), 119);
  ASSERT_EQ(Create<CLump>(119), 120);
  const Bytes written = Flush();
  const Bytes lump(written.end() - 24, written.end());
  EXPECT_EQ(lump, test::B({0xA9, 0x03, 0x65, 0x0C, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00, 0x81, 0x10,
                           0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00}));
}

TEST_F(TopologyTest, VertexHasTwoObjectsAndTheSecondIsItsId) {
  for (int r : {0, 10, 11}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    int points[] = {StandIn(60, 26), StandIn(61, 26)};
    EXPECT_EQ(Create<CVertex>(2, points), 116);
    RecordBytes expected;
    if (r < 11) {
      expected.Append(RecordHeader(r, 13, 5, 3, 115, 0)).Raw({0x82, 0xBC, 0xBD});
      expected.Append(RecordHeader(r, 510, 93, 3, 116, 0)).Raw({0x81, 0xF3, 0x00});
    } else {
      expected.Append(RecordHeader(r, 13, 5, 11, 115, LastTemplateTag(r))).U8(0x82).Fixed(55).Fixed(54);
      expected.Append(RecordHeader(r, 510, 93, 6, 116, 115)).Fixed(1).U8(0);
    }
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

// A vertex waits for its write without a record block: two objects to write,
// counted (with both tags) when it is made. The write ahead of the flush writes
// both records once, the bytes its record length says; a vertex of the build
// then leaves, one made before the build keeps its data until the flush, which
// writes nothing more. Points of compact references of one, two and three bytes.
TEST_F(TopologyTest, VertexWaitsWithoutARecordBlockAndIsWrittenAheadOnce) {
  for (int r : {10, 12}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    int points[] = {StandIn(60, 26), StandIn(200, 26), StandIn(70000, 26), StandIn(61, 26)};
    auto* vertex = new CVertex();
    ASSERT_EQ(vertex->CreateEntity(4, points), 116);
    EXPECT_EQ(vertex->ObjectsToWrite(), 2u);
    EXPECT_TRUE(vertex->RecordHeaders().empty());
    EXPECT_TRUE(vertex->EncodedValues().empty());
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 117);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], 101);
    EXPECT_EQ(part->m_buildStartTagCount, 2);
    EXPECT_EQ(part->m_buildStartObjectCount, 2);

    RecordBytes expected;
    int length = 0;
    if (r == 10) {
      // Count 4, then 60, 200 (0x08 0xC8), 70000 (0x38 and three bytes), 61.
      expected.Append(RecordHeader(r, 13, 5, 9, 115, 0)).Raw({0x84, 0xBC, 0x08, 0xC8, 0x38, 0x70, 0x11, 0x01, 0xBD});
      expected.Append(RecordHeader(r, 510, 93, 3, 116, 0)).Raw({0x81, 0xF3, 0x00});
      length = 11 + 9 + 11 + 3;
    } else {
      expected.Append(RecordHeader(r, 13, 5, 21, 115, LastTemplateTag(r)))
          .U8(0x84).Fixed(55).Fixed(-85).Fixed(115 - 70000).Fixed(54);
      expected.Append(RecordHeader(r, 510, 93, 6, 116, 115)).Fixed(1).U8(0);
      length = 12 + 21 + 12 + 6;
    }
    EXPECT_EQ(vertex->m_recordLength, length);

    // At 10 the vertex is the build's own and leaves; at 12 the build starts after it.
    const bool dropped = r == 10;
    const std::size_t before = test::StreamBytes(part->m_geometryStream).size();
    EXPECT_EQ(WriteBuiltTopologyAhead(*part, dropped ? 116 : 117), 1);
    const Bytes all = test::StreamBytes(part->m_geometryStream);
    EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected.bytes());
    EXPECT_EQ(part->m_geometryTag, r >= 11 ? 116 : static_cast<int>(LastTemplateTag(r)));
    if (dropped) {
      EXPECT_EQ(part->FindEntity(116), nullptr);
      EXPECT_EQ(part->m_droppedRecordLength, length);
    } else {
      ASSERT_EQ(part->FindEntity(116), vertex);
      EXPECT_EQ(vertex->ObjectsToWrite(), 0u);
      EXPECT_TRUE(vertex->HasData());
    }
    part->FlushWriteQueue();
    EXPECT_EQ(test::StreamBytes(part->m_geometryStream).size(), all.size());
    if (!dropped) {
      EXPECT_FALSE(vertex->HasData());
    }
  }
}

// Written with the geometry swapped, the headers' numbers go high byte first;
// the encoded references stay as they are.
TEST_F(TopologyTest, VertexHeadersOfSwappedGeometry) {
  for (int r : {0, 10, 11}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    int points[] = {StandIn(60, 26), StandIn(0x1234567, 26)};
    auto* vertex = new CVertex();
    ASSERT_EQ(vertex->CreateEntity(2, points), 116);
    auto swapped = [&](std::uint32_t v) {
      return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    };
    RecordBytes expected;
    if (r == 0) expected.Raw({0xE5, 0x0D, 0x03, 0x00, 0x0D}).Append(swapped(7)).Append(swapped(115));
    else if (r == 10) expected.Raw({0xA8, 0x03, 0x05}).Append(swapped(7)).Append(swapped(115));
    else expected.Raw({0xA9, 0x03, 0x05}).Append(swapped(11)).U8(0x10).Append(swapped(115 - 99));
    if (r < 11) expected.Raw({0x82, 0xBC, 0x78, 0x67, 0x45, 0x23, 0x01});
    else expected.U8(0x82).Fixed(55).Fixed(115 - 0x1234567);
    if (r == 0) expected.Raw({0xE5, 0x0D, 0x03, 0x01, 0xFE}).Append(swapped(3)).Append(swapped(116));
    else if (r == 10) expected.Raw({0xA8, 0x03, 0x5D}).Append(swapped(3)).Append(swapped(116));
    else expected.Raw({0xA9, 0x03, 0x5D}).Append(swapped(6)).U8(0x10).Append(swapped(1));
    if (r < 11) expected.Raw({0x81, 0xF3, 0x00});
    else expected.Fixed(1).U8(0);
    EXPECT_EQ(vertex->m_recordLength, static_cast<int>(expected.bytes().size()));

    const std::size_t before = test::StreamBytes(part->m_geometryStream).size();
    part->m_swap = 1;
    vertex->WriteGeometryRecord();
    part->m_swap = 0;
    const Bytes all = test::StreamBytes(part->m_geometryStream);
    EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected.bytes());
    EXPECT_EQ(vertex->ObjectsToWrite(), 0u);
  }
}

TEST_F(TopologyTest, EdgeRefersToItsCurveVerticesAndTheCurvesTwoPoints) {
  struct Case {
    int release;
    int length;
  };
  // Two bytes and five compact references below 11; the curve left out at 11.
  for (Case c : {Case{10, 7}, Case{11, 21}, Case{12, 26}}) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    StandIn(70, 25);
    StandIn(80, 13);
    StandIn(81, 13);
    EXPECT_EQ(Create<CEdge>(70, 80, 81), 115);
    EXPECT_EQ(part->m_edgeIds.size(), 1u);
    RecordBytes expected = RecordHeader(c.release, 511, 94, static_cast<std::uint32_t>(c.length), 115, LastTemplateTag(c.release));
    if (c.release == 10) {
      expected.Raw({0x85, 0xC6, 0xD0, 0xD1, 0xC7, 0xC8});
    } else {
      if (c.release >= 12) expected.Fixed(45);
      expected.Fixed(35).Fixed(34).Fixed(44).Fixed(43);
    }
    expected.U8(0x21);
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

TEST_F(TopologyTest, LoopFlagsPerRelease) {
  for (int r : {9, 10, 11, 12}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    int pcurves[] = {StandIn(30, 21), StandIn(31, 22), StandIn(32, 24)};
    int edges[] = {StandIn(40, 12), StandIn(41, 12), StandIn(42, 12)};
    StandIn(20, 19);
    bool first[] = {true, false, true};
    bool second[] = {false, true, true};
    EXPECT_EQ(Create<CLoop>(3, pcurves, edges, 20, true, false, first, second), 115);

    RecordBytes body;
    body.U8(0x87);  // 2n + 1
    if (r < 11) {
      body.Raw({0x9E, 0xA8, 0x9F, 0xA9, 0xA0, 0xAA, 0x94, 0x83});
    } else {
      body.Fixed(85).Fixed(75).Fixed(84).Fixed(74).Fixed(83).Fixed(73).Fixed(95).U8(0x83);
    }
    if (r == 9) {
      body.U16(1).U16(0xFFFF).U16(0xFFFF);
      body.U16(1).U16(1).U16(0xFFFF).U16(0xFFFF).U16(1).U16(1).U16(1).U16(1).U16(1).U16(0);
    } else if (r == 10) {
      body.Raw({5, 3, 3});
      body.U16(1).U16(1).U16(0xFFFF).U16(0xFFFF).U16(1).U16(1).U16(1).U16(1).U16(1).U8(1);
    } else {
      // Bits from 0 up: 1 1 0 | 0 1 1 | 1 1 1.
      body.Raw({0x50, 0xF3, 0x01});
      if (r == 11) body.U16(0);
      else body.U8(1);
    }
    RecordBytes expected = RecordHeader(r, 521, 98, static_cast<std::uint32_t>(body.bytes().size()), 115, LastTemplateTag(r));
    expected.Append(body);
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

TEST_F(TopologyTest, LoopFlagByteAndBitStreamLength) {
  struct Case {
    bool orientation;
    bool loopFlag;
    int edges;
    Bytes flags;  // the flag byte and the bit stream, all edge flags clear
  };
  const Case cases[] = {
      {true, true, 2, test::B({0x41, 0x12})},
      {true, false, 2, test::B({0x50, 0x12})},
      {false, true, 2, test::B({0xC1, 0x12})},
      {false, false, 8, test::B({0xD0, 0x92, 0x24, 0x49})},  // 24 bits: three bytes
  };
  ASSERT_NE(NewPart(12), nullptr);
  StandIn(20, 19);
  std::vector<int> pcurves, edges;
  for (int i = 0; i < 8; ++i) {
    pcurves.push_back(StandIn(30 + i, 21));
    edges.push_back(StandIn(50 + i, 12));
  }
  bool clear[8] = {};
  for (const Case& c : cases) {
    Create<CLoop>(c.edges, pcurves.data(), edges.data(), 20, c.orientation, c.loopFlag, clear, clear);
    const Bytes written = Flush();
    const Bytes tail(written.end() - static_cast<std::ptrdiff_t>(c.flags.size()) - 1, written.end() - 1);
    EXPECT_EQ(tail, c.flags);
    EXPECT_EQ(written.back(), 1);
  }
}

TEST_F(TopologyTest, FaceOrientationPerRelease) {
  struct Case {
    int release;
    bool orientation;
    Bytes tail;
  };
  const Case cases[] = {
      {9, true, test::B({0x01, 0x00})},  {9, false, test::B({0xFF, 0xFF})}, {10, true, test::B({5})},
      {10, false, test::B({3})},         {11, true, test::B({0x01, 0x00})}, {11, false, test::B({0xFF, 0xFF})},
      {12, true, test::B({5})},          {18, false, test::B({3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    StandIn(20, 14);
    int loops[] = {StandIn(21, 11), StandIn(22, 11)};
    EXPECT_EQ(Create<CFace>(20, 2, loops, c.orientation, false), 115);
    RecordBytes body;
    body.U8(0x83);
    if (c.release < 11) body.Raw({0x94, 0x95, 0x96});
    else body.Fixed(95).Fixed(94).Fixed(93);
    body.Append(c.tail);
    RecordBytes expected =
        RecordHeader(c.release, 512, 95, static_cast<std::uint32_t>(body.bytes().size()), 115, LastTemplateTag(c.release));
    expected.Append(body);
    EXPECT_EQ(Flush(), expected.bytes());
    EXPECT_EQ(part->m_faceIds.size(), 1u);
  }
}

// Faces of one loop, as most bodies hold them: the same record per release as
// any face, also for faces whose records fill the geometry run's buffer more
// than once.
TEST_F(TopologyTest, FacesOfOneLoopPerRelease) {
  struct Case {
    int release;
    bool orientation;
    Bytes tail;
  };
  const Case cases[] = {
      {0, false, test::B({0xFF, 0xFF})}, {9, true, test::B({0x01, 0x00})}, {10, true, test::B({5})},
      {11, true, test::B({0x01, 0x00})}, {11, false, test::B({0xFF, 0xFF})}, {12, false, test::B({3})},
      {18, true, test::B({5})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    StandIn(20, 14);
    int loop[] = {StandIn(21, 11)};
    // 5,000 faces of 15 to 25 bytes: more than the 16 KiB of one write of the run.
    constexpr int kFaces = 5000;
    RecordBytes expected;
    std::uint32_t previous = LastTemplateTag(c.release);
    for (int i = 0; i < kFaces; ++i) {
      const int tag = 115 + i;
      ASSERT_EQ(Create<CFace>(20, 1, loop, c.orientation, true), tag);
      RecordBytes body;
      body.U8(0x82);
      if (c.release < 11) {
        body.Raw({0x94, 0x95});
      } else {
        body.Fixed(tag - 20).Fixed(tag - 21);
      }
      body.Append(c.tail);
      expected.Append(RecordHeader(c.release, 512, 95, static_cast<std::uint32_t>(body.bytes().size()),
                                   static_cast<std::uint32_t>(tag), previous));
      expected.Append(body);
      previous = static_cast<std::uint32_t>(tag);
    }
    ASSERT_GT(expected.bytes().size(), 64u * 1024);
    EXPECT_EQ(Flush(), expected.bytes());
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115 + kFaces);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], 99 + kFaces);
  }
}

TEST_F(TopologyTest, FaceOfMoreLoopsThanOneWriteHoldsIsWrittenWhole) {
  // 14,000 loops: a body of 70,009 bytes, beyond the 16 KiB the record buffer takes at once.
  constexpr int kLoops = 14000;
  for (int release : {12, 18}) {
    SCOPED_TRACE(release);
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    StandIn(20, 14);
    std::vector<int> loops;
    for (int i = 0; i < kLoops; ++i) loops.push_back(StandIn(200 + i, 11));
    EXPECT_EQ(Create<CFace>(20, kLoops, loops.data(), false, false), 115);
    RecordBytes body;
    // The count of references (support and loops, 14,001 = 0x36B1) in the compact form.
    body.Raw({0x18, 0xB1, 0x36});
    body.Fixed(115 - 20);
    for (int id : loops) body.Fixed(115 - id);
    body.U8(3);
    ASSERT_EQ(body.bytes().size(), 70009u);
    RecordBytes expected =
        RecordHeader(release, 512, 95, static_cast<std::uint32_t>(body.bytes().size()), 115, LastTemplateTag(release));
    expected.Append(body);
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

TEST_F(TopologyTest, ShellPackedBytes) {
  struct Case {
    int release;
    std::vector<std::uint8_t> orientations;
    int closure;
    Bytes tail;  // after the references
  };
  const Case cases[] = {
      // Four faces fill the first byte; five need a second.
      {11, {1, 0, 1, 1}, 1, test::B({0xD1, 0xFF, 0xFF})},
      {12, {1, 1, 1, 1, 1}, -1, test::B({0xF3, 0x01, 0x03})},
      {12, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, -2, test::B({0x03, 0x81, 0x03})},
      {12, {1}, 1, test::B({0x11, 0x03})},
      {18, {1, 0}, 1, test::B({0x00, 0x11, 0x03})},
      {10, {1, 0}, 1, test::B({5, 0x01, 0x00, 0xFF, 0xFF, 3})},
      {10, {1}, -1, test::B({13, 0x01, 0x00, 3})},
      {0, {0}, 1, test::B({0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})},
      {9, {1}, -2, test::B({0x03, 0x00, 0x01, 0x00, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    const int n = static_cast<int>(c.orientations.size());
    std::vector<int> faces;
    for (int i = 0; i < n; ++i) faces.push_back(StandIn(40 + i, 10));
    part->m_annotationCount = 3;
    EXPECT_EQ(Create<CShell>(n, faces.data(), c.orientations.data(), c.closure), 115);
    EXPECT_EQ(part->m_annotationCount, 0);
    RecordBytes body;
    if (c.release < 11) {
      body.U8(0x80 | n);
      for (int i = 0; i < n; ++i) body.U8(0x80 | (40 + i));
      body.U8(0x80 | n);
    } else {
      body.U8(0x80 | n);
      for (int i = 0; i < n; ++i) body.Fixed(115 - 40 - i);
    }
    body.Append(c.tail);
    RecordBytes expected =
        RecordHeader(c.release, 520, 97, static_cast<std::uint32_t>(body.bytes().size()), 115, LastTemplateTag(c.release));
    expected.Append(body);
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

TEST_F(TopologyTest, CreationCodesInCheckOrder) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIn(20, 19);
  StandIn(21, 11);
  StandIn(22, 12);
  StandIn(23, 21);
  StandIn(24, 25);
  StandIn(25, 13);
  StandIn(26, 26);
  StandIn(27, 10);
  StandIn(28, 9);
  StandIn(29, 8);
  int poecs[] = {26, 26};
  int badPoecs[] = {26, 25};
  EXPECT_EQ(Create<CVertex>(1, poecs), -5075);
  EXPECT_EQ(Create<CVertex>(2, badPoecs), -5050);
  EXPECT_EQ(Create<CVertex>(2, static_cast<int*>(nullptr)), -5050);

  EXPECT_EQ(Create<CEdge>(25, 25, 25), -5042);
  EXPECT_EQ(Create<CEdge>(24, 24, 25), -5043);
  EXPECT_EQ(Create<CEdge>(24, 25, 26), -5043);

  int pcurves[] = {23, 23};
  int edges[] = {22, 22};
  int notPcurves[] = {23, 22};
  int notEdges[] = {23, 22};
  bool flags[] = {true, true};
  EXPECT_EQ(Create<CLoop>(1, pcurves, edges, 20, true, true, flags, flags), -5072);
  // P-curve i is checked before edge i, and pair 0 before pair 1.
  EXPECT_EQ(Create<CLoop>(2, notPcurves, notEdges, 20, true, true, flags, flags), -5047);
  EXPECT_EQ(Create<CLoop>(2, notPcurves, edges, 20, true, true, flags, flags), -5044);
  EXPECT_EQ(Create<CLoop>(2, pcurves, edges, 21, true, true, flags, flags), -5045);
  EXPECT_EQ(Create<CLoop>(2, pcurves, edges, 20, true, true, nullptr, flags), -5072);

  int loops[] = {21};
  int notLoops[] = {22};
  EXPECT_EQ(Create<CFace>(21, 0, loops, true, false), -5045);
  EXPECT_EQ(Create<CFace>(20, 0, loops, true, false), -5071);
  EXPECT_EQ(Create<CFace>(20, 1, notLoops, true, false), -5046);

  int faces[] = {27};
  int notFaces[] = {28};
  std::uint8_t orientations[] = {1};
  EXPECT_EQ(Create<CShell>(0, faces, orientations, 1), -5074);
  EXPECT_EQ(Create<CShell>(1, notFaces, orientations, 1), -5049);
  EXPECT_EQ(Create<CShell>(1, faces, static_cast<std::uint8_t*>(nullptr), 1), -5074);

  int shells[] = {28};
  EXPECT_EQ(Create<CVolume>(0, shells), -5076);
  EXPECT_EQ(Create<CVolume>(1, faces), -5040);
  EXPECT_EQ(Create<CLump>(28), -5048);

  // Nothing was laid out, queued or counted.
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 115);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], 99);
  EXPECT_EQ(part->m_writeQueue.Size(), 0u);
  EXPECT_TRUE(part->m_faceIds.empty());
  EXPECT_TRUE(part->m_edgeIds.empty());
}

TEST_F(TopologyTest, FaceAndEdgeLimitBeforeV5R20) {
  for (int r : {9, 10}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    StandIn(20, 14);
    int loops[] = {StandIn(21, 11)};
    for (int i = 0; i < 65536; ++i) part->m_faceIds.push_back(1);
    const int expected = r < 10 ? -11000 : 115;
    EXPECT_EQ(Create<CFace>(20, 1, loops, true, true), expected);
  }
  Restart();
  ASSERT_NE(NewPart(9), nullptr);
  StandIn(20, 14);
  int loops[] = {StandIn(21, 11)};
  for (int i = 0; i < 65000; ++i) part->m_faceIds.push_back(1);
  for (int i = 0; i < 536; ++i) part->m_edgeIds.push_back(1);
  // Faces and edges together exceed the limit: only a solid shell's faces pass.
  EXPECT_EQ(Create<CFace>(20, 1, loops, true, false), -11000);
  EXPECT_EQ(Create<CFace>(20, 1, loops, true, true), 115);
}

TEST_F(TopologyTest, InternalConstructionKeepsFacesAndEdgesOutOfTheLists) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIn(20, 14);
  int loops[] = {StandIn(21, 11)};
  StandIn(70, 25);
  StandIn(80, 13);
  part->m_internalConstruction = 1;
  EXPECT_EQ(Create<CFace>(20, 1, loops, true, false), 115);
  EXPECT_EQ(Create<CEdge>(70, 80, 80), 116);
  EXPECT_TRUE(part->m_faceIds.empty());
  EXPECT_TRUE(part->m_edgeIds.empty());
  part->m_internalConstruction = 0;
  EXPECT_EQ(Create<CFace>(20, 1, loops, true, false), 117);
  EXPECT_EQ(part->m_faceIds, (std::vector<int>{117}));
  EXPECT_EQ(part->m_writeQueue.Ids(), (std::vector<int>{115, 116, 117}));
}

TEST_F(TopologyTest, RollbackCountersAndRecordsWrittenOnce) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIn(20, 14);
  StandIn(50, 9);
  int loops[] = {StandIn(21, 11)};
  int points[] = {StandIn(60, 26), StandIn(61, 26)};
  int shells[] = {50};
  Create<CVertex>(2, points);
  Create<CFace>(20, 1, loops, true, false);
  // Volumes and lumps do not count for the shell builder's roll-back.
  const int volume = Create<CVolume>(1, shells);
  Create<CLump>(volume);
  EXPECT_EQ(part->m_buildStartTagCount, 3);
  EXPECT_EQ(part->m_buildStartObjectCount, 3);
  const Bytes first = Flush();
  EXPECT_EQ(static_cast<int>(first.size()), RecordLengths());
  EXPECT_TRUE(Flush().empty());
  auto* face = dynamic_cast<CFace*>(part->FindEntity(117));
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->HasData());
  EXPECT_EQ(face->m_typeCode, 10);
}

TEST_F(TopologyTest, EntitiesAfterTheLastBodyAreWrittenAtClose) {
  ASSERT_NE(NewPart(12), nullptr);
  StandIn(50, 9);
  int shells[] = {50};
  const int volume = Create<CVolume>(1, shells);
  Create<CLump>(volume);
  ASSERT_EQ(module->CloseV5File(0), 1);
  const Bytes file = test::ReadBytes(out.File("brep.CATPart"));
  RecordBytes lump = RecordHeader(12, 525, 101, 8, 116, 115);
  lump.U8(0x81).Fixed(1).Raw({5, 13});
  const Bytes& needle = lump.bytes();
  EXPECT_NE(std::search(file.begin(), file.end(), needle.begin(), needle.end()), file.end());
}

TEST(ShellFaceValues, FirstValueStays) {
  CShell shell;
  EXPECT_EQ(shell.GetFaceValue(5), -1);
  shell.SetFaceValue(5, 1);
  shell.SetFaceValue(5, 2);
  EXPECT_EQ(shell.GetFaceValue(5), 1);
  shell.ClearFaceValues();
  EXPECT_EQ(shell.GetFaceValue(5), -1);
}

}  // namespace
