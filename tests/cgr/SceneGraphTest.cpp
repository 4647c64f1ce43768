// The scene data of CGR documents: the root of the tree with and without the
// default planes, bag headers, instances before and after their target,
// transforms, wire nodes, the flat scene root and the point and line nodes of
// the flat list, a deep tree, and whole files read back.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cgr/CatV5CGR.h"
#include "cgr/RepCollection.h"
#include "cgr/SceneNodes.h"
#include "core/output/HexText.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileValues.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"

namespace {

// Hex text of the float's 32 bits, lowest byte first, as the expected records hold them: 1.0f is
// 0x3F800000 and gives "0000803F".
std::string F(float v) {
  std::string s;
  AppendHexU32(std::bit_cast<std::uint32_t>(v), s);
  return s;
}
std::string U(std::uint32_t v) {
  std::string s;
  AppendHexU32(v, s);
  return s;
}
// Forty digits are 20 bytes, five zero floats: radius, second value and the three centre
// coordinates. Collections whose sphere was not set carry this block.
const std::string kZeroSphere = std::string(40, '0');
// Sphere record of radius 0 and centre 0 with 11.0 second.
const std::string kPlaneSphere = "00000000" "00003041" "000000000000000000000000";

// Redirects a document's output into a temporary stream, so that single write calls can be
// compared byte for byte without a finished file. A test calls Open first, builds its tree or
// record list, runs a writer and reads the result with Written.
class SceneGraphTest : public test::SessionTest {
protected:
  // The document gets its own stream back before the temporary one is closed, so its destructor
  // does not meet a closed m_output. It is destroyed before the base TearDown runs.
  void TearDown() override {
    if (doc && output != nullptr) {
      doc->m_output = saved;
      std::fclose(output);
    }
    doc.reset();
    test::SessionTest::TearDown();
  }
  void Open(int r, bool tree) {
    if (doc && output != nullptr) {
      doc->m_output = saved;
      std::fclose(output);
    }
    // make_unique builds the new document before the assignment destroys the old one, so the old
    // one must have its own stream back by now.
    doc = std::make_unique<CCatV5CGR>(out.File("s.cgr").c_str(), static_cast<K7RV5Rx>(r), tree, false);
    output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    saved = doc->m_output;
    doc->m_output = output;
  }
  // Gives two digits per byte, so sizes taken from this text are halved before they are compared
  // with byte counts.
  std::string Written() {
    std::string hex;
    for (std::uint8_t b : test::StreamBytes(output)) AppendHexByte(b, hex);
    return hex;
  }
  // Call this after Open: the collection belongs to the current document, which a later Open
  // destroys. The tests never delete the pointer.
  CRepCollectionInside* Root() {
    auto* root = new CRepCollectionInside(doc.get());
    root->SetAsRootRep();
    return root;
  }
  std::unique_ptr<CCatV5CGR> doc;
  std::FILE* output = nullptr;
  std::FILE* saved = nullptr;
};

}  // namespace

// With no root set the scene is an empty root; from release index 4 its header
// is the short one, with or without the three default planes.
TEST_F(SceneGraphTest, EmptyRootFromReleaseFour) {
  for (int r : {4, 10, 18}) {
    Open(r, true);
    doc->m_defaultPlanesOff = 1;
    // 46 bytes: header 12, sphere 20, the words 02000000 and FF03 6, four single bytes, and a
    // child count of 0 in the last 4.
    const std::string off = "620000" "0404FDFF0000000100" + kZeroSphere + "02000000" "FF03" "01" "00" "00" "FF" "00000000";
    ASSERT_EQ(doc->WriteSceneGraph(), static_cast<int>(off.size() / 2));
    EXPECT_EQ(Written(), off) << r;
    EXPECT_EQ(doc->m_sceneDataLength, off.size() / 2);

    // This fresh document keeps its planes, since the switch above was set on the previous one.
    // The running length is compared as a difference, whatever value it starts from.
    Open(r, true);
    const std::uint32_t before = doc->m_runningLength;
    const int n = doc->WriteSceneGraph();
    const std::string hex = Written();
    // The same 42 bytes as without planes, then a child count of 3 and the 00 that precedes the
    // first child: 47 bytes in all.
    const std::string lead = "6200000404FDFF0000000100" + kZeroSphere + "02000000FF0301" "00" "00" "FF" "03000000" "00";
    ASSERT_GT(hex.size(), lead.size());
    EXPECT_EQ(hex.substr(0, lead.size()), lead);
    // Three plane nodes of 47 + 102 bytes, the first two with their trailing prefix byte.
    EXPECT_EQ(hex.size() / 2, lead.size() / 2 + 3 * 149 + 2);
    EXPECT_EQ(n, static_cast<int>(hex.size() / 2));
    EXPECT_EQ(doc->m_sceneDataLength, hex.size() / 2);
    EXPECT_EQ(doc->m_runningLength - before, hex.size() / 2);
    std::size_t at = lead.size();
    for (int plane = 0; plane < 3; ++plane) {
      const std::string head = "6200000404FDFF0000000100" + kPlaneSphere + U(9 + 2 * plane) + "FF03" "010000FF0100000000" "64FF9AFFFFFF";
      EXPECT_EQ(hex.substr(at, head.size()), head) << r << " plane " << plane;
      // at counts digits: 47 + 103 = 150 bytes are 300 digits. The 103 includes the prefix byte of
      // the next node, which the third plane lacks.
      at += 2 * (47 + 103);
    }
    EXPECT_EQ(hex.substr(hex.size() - 14), "1404FFFFFFFFFF");
    EXPECT_NE(hex.find("F304353F"), std::string::npos);
    EXPECT_NE(hex.find("F30435BF"), std::string::npos);
    EXPECT_NE(hex.find("00007041"), std::string::npos);
  }
}

// The content lead of the planes and their lengths below release index 4.
TEST_F(SceneGraphTest, PlaneNodesByRelease) {
  struct Case {
    int r;
    std::string header;
    std::string content;
    std::size_t contentBytes;  // of plane 2, which has no trailing byte
  };
  // Indexes 0 and 1 differ in one header byte, 1 and 3 in the content lead. At 3 the length code
  // 97 FF FF FF is -105, the same figure as contentBytes.
  const Case cases[] = {
      {0, "6200000000000404FDFF0000000100", "74FF5D000000", 95},
      {1, "6200000000000504FDFF0000000100", "74FF5D000000", 95},
      {3, "6200000000000504FDFF0000000100", "64FF97FFFFFF", 105},
  };
  for (const Case& c : cases) {
    Open(c.r, true);
    ASSERT_GT(doc->WriteSceneGraph(), 0);
    const std::string hex = Written();
    const std::string node = c.header + kPlaneSphere + "09000000FF03" "010000FF0100000000" + c.content;
    // Searched for, not taken at a fixed offset: indexes 0 and 1 put the doubled centre in front
    // of the root.
    const std::size_t first = hex.find(node);
    ASSERT_NE(first, std::string::npos) << c.r;
    const std::size_t nodeBytes = c.header.size() / 2 + 20 + 6 + 9;
    // The bag has 15 + 20 + 6 + 9 = 50 bytes, so the planes take 3 * (50 + 95) + 2 = 437 bytes at
    // indexes 0 and 1, and 3 * (50 + 105) + 2 = 467 at 3.
    EXPECT_EQ(hex.size() / 2 - first / 2, 3 * (nodeBytes + c.contentBytes) + 2) << c.r;
  }
}

// The default-plane nodes of the CGR data CATIA saved in a V5R20 part (index
// 10) and in a V5-6R2018 part (index 18): each plane's content is a custom rep
// (64 FF, length code 9AFFFFFF) of one plane item 'V'. Our plane nodes equal
// them byte for byte.
TEST(SceneGraphSavedPlanes, DefaultPlaneNodesEqualTheSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  struct Case {
    int release;
    const char* file;
  };
  for (const Case& c : {Case{10, "Roger_frontwheelshaftcoupling.CATPart"},
                        Case{18, "r28-cube-assembly/01_CATParts/Parameters.CATPart"}}) {
    SCOPED_TRACE(c.file);
    std::ifstream in(dir + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    // istreambuf_iterator takes the raw bytes without skipping white space. The extra parentheses
    // keep the line from being parsed as a function declaration.
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string saved;
    for (char b : raw) AppendHexByte(static_cast<std::uint8_t>(b), saved);
    const std::string bagHead = "6200000404FDFF0000000100" + kPlaneSphere;
    const std::size_t first = saved.find(bagHead + "09000000FF03010000FF0100000000" "64FF9AFFFFFF");
    ASSERT_NE(first, std::string::npos);
    std::string ours;
    // Called without a document. All three nodes carry the trailing byte here, 450 bytes, one more
    // than the 449 at the end of a tree scene.
    cgrscene::AppendDefaultPlanes(c.release, true, ours);
    // Three nodes of a 47-byte bag and a 103-byte content with its trailing prefix byte.
    ASSERT_EQ(ours.size(), 2u * 3 * 150);
    for (int plane = 0; plane < 3; ++plane) {
      const std::size_t at = 2 * 150 * static_cast<std::size_t>(plane);
      EXPECT_EQ(ours.substr(at, 2 * 150), saved.substr(first + at, 2 * 150)) << plane;
    }
  }
}

// Release 0 and 1: the doubled centre leads the root; the sphere's second
// value is 0.0 at release 0 and 11.0 at release 1.
TEST_F(SceneGraphTest, OldRootLeadAndSphere) {
  for (int r : {0, 1}) {
    Open(r, true);
    doc->m_defaultPlanesOff = 1;
    CRepCollectionInside* root = Root();
    K7RBoundingSphere sphere;
    sphere.radius = 5.0f;
    sphere.centerX = 1.0f;
    sphere.centerY = 2.0f;
    sphere.centerZ = 3.0f;
    ASSERT_EQ(root->SetBoundingSphere(&sphere), 0);
    ASSERT_GT(doc->WriteSceneGraph(), 0);
    // The centre 1, 2, 3 leads as 2, 4, 6. After the header the sphere runs radius, second value,
    // x, y, z.
    const std::string expected = F(2.0f) + F(4.0f) + F(6.0f) + "00FF00000000" "6200000000000504FDFF0000000100" + F(5.0f) +
                                 F(r == 0 ? 0.0f : 11.0f) + F(1.0f) + F(2.0f) + F(3.0f) + "02000000FF0301" "00" "00" "FF" "00000000";
    EXPECT_EQ(Written(), expected) << r;
  }
}

// Below release 4 a root whose colour is set but whose sphere is not has no
// colour bytes; a nested collection with the same settings carries them.
TEST_F(SceneGraphTest, ColourBytesOfRootAndNested) {
  Open(3, true);
  doc->m_defaultPlanesOff = 1;
  CRepCollectionInside* root = Root();
  auto* nested = new CRepCollectionInside(doc.get());
  ASSERT_GT(root->AddRep(nested), 0);
  ASSERT_EQ(root->SetColor(1, 2, 3), 0);
  ASSERT_EQ(nested->SetColor(1, 2, 3), 0);
  ASSERT_GT(doc->WriteSceneGraph(), 0);
  // The root keeps its FD FF header and shows no colour. The nested colour 1, 2, 3 is written in
  // reverse as 03 02 01 behind 0A, and the word after its sphere is 0F where the root has 02.
  const std::string expected = "6200000000000404FDFF0000000100" + kZeroSphere + "02000000FF0301" "00" "00" "FF" "01000000" +
                               "00" "6204040000000504FF" "0A030201" "0100" + kZeroSphere + "0F000000FF03" "01" "00" "00" "FF" "00000000";
  EXPECT_EQ(Written(), expected);
}

// Colour and transparency rows from release 4; a transform of 65 bytes.
TEST_F(SceneGraphTest, NestedHeaderRowsAndTransform) {
  struct Case {
    bool colour;
    bool transparency;
    std::string header;
  };
  // A colour of 1, 2, 3 stands reversed as 03 02 01; a transparency alone brings D2 D2 EB in its
  // place. The byte before is 255 - 100 = 155, hex 9B, when the transparency of 100 is set, and 0A
  // when just the colour is.
  const Case cases[] = {
      {false, false, "6200000504FDFF0000000100"},
      {true, true, "62FF04140000800504FF" "9B030201" "0101"},
      {true, false, "62FF04040000000504FF" "0A030201" "0101"},
      {false, true, "62FF00100000800504FF" "9BD2D2EB" "0101"},
  };
  for (const Case& c : cases) {
    Open(4, true);
    doc->m_defaultPlanesOff = 1;
    CRepCollectionInside* root = Root();
    auto* nested = new CRepCollectionInside(doc.get());
    ASSERT_GT(root->AddRep(nested), 0);
    if (c.colour) {
      ASSERT_EQ(nested->SetColor(1, 2, 3), 0);
    }
    if (c.transparency) {
      ASSERT_EQ(nested->SetTransparency(100), 0);
    }
    nested->m_transform = std::make_unique<std::array<float, 16>>();
    nested->m_transform->fill(0.0f);
    (*nested->m_transform)[0] = 1.0f;
    nested->m_transformSet = 1;
    const int n = doc->WriteSceneGraph();
    const std::string hex = Written();
    // The flag 01 and sixteen floats, 1 + 16 * 4 = 65 bytes, replace the single 00 of a collection
    // without a transform.
    std::string transform = "01" + F(1.0f);
    for (int i = 1; i < 16; ++i) transform += F(0.0f);
    const std::string tail = "00" + c.header + kZeroSphere + "0F000000FF03" "01" "00" + transform + "FF" "00000000";
    // The nested node is last, so the end of the text is compared. The size check comes first
    // because both sizes are unsigned and the subtraction would wrap on a shorter text.
    ASSERT_GE(hex.size(), tail.size());
    EXPECT_EQ(hex.substr(hex.size() - tail.size()), tail);
    EXPECT_EQ(n, static_cast<int>(hex.size() / 2));
    EXPECT_EQ(transform.substr(2, 8), "0000803F");
  }
}

// Instanced collections take shared indexes in writing order; an instance
// written before its target carries FF FF FF FF.
TEST_F(SceneGraphTest, InstancesBeforeAndAfterTheirTarget) {
  Open(4, true);
  doc->m_defaultPlanesOff = 1;
  CRepCollectionInside* root = Root();
  auto* c = new CRepCollectionInside(doc.get());
  auto* d = new CRepCollectionInside(doc.get());
  auto* holder = new CRepCollectionInside(doc.get());
  // The instance names d by its id while d has no parent yet; d joins the tree under holder
  // further down.
  ASSERT_GT(root->AddRepInstance(d->RepId()), 0);
  ASSERT_GT(root->AddRep(c), 0);
  ASSERT_GT(root->AddRepInstance(c->RepId()), 0);
  ASSERT_GT(root->AddRep(holder), 0);
  ASSERT_GT(holder->AddRep(d), 0);
  ASSERT_GT(doc->WriteSceneGraph(), 0);
  const std::string empty = kZeroSphere + "0F000000FF03" "01" "00" "00" "FF";
  // In writing order: d's instance finds no index yet and gets FF FF FF FF; c takes index 0 and is
  // written whole; its instance repeats 01 FF and index 0 without a body; holder, which no
  // instance refers to, has the plain prefix 00; d inside it takes index 1.
  const std::string expected = "6200000404FDFF0000000100" + kZeroSphere + "02000000FF0301" "00" "00" "FF" "04000000" +
                               "01FFFFFFFFFF" + "01FF00000000" "6200000504FDFF0000000100" + empty + "00000000" +
                               "01FF00000000" + "00" "6200000504FDFF0000000100" + empty + "01000000" +
                               "01FF01000000" "6200000504FDFF0000000100" + empty + "00000000";
  EXPECT_EQ(Written(), expected);
  EXPECT_EQ(c->SharedIndex(), 0);
  EXPECT_EQ(d->SharedIndex(), 1);
  // Two collections are instanced, so the counter stops at 2; root and holder take no number.
  EXPECT_EQ(doc->m_repTree.sharedIndexCounter, 2);
}

// A chain of nested collections far deeper than a recursive writer could go.
TEST_F(SceneGraphTest, DeepTreeIsWrittenWithoutRecursion) {
  Open(10, true);
  doc->m_defaultPlanesOff = 1;
  CRepCollectionInside* node = Root();
  // One call per level would need 200000 nested frames. The expected size, 46 + 200000 * 47 =
  // 9,400,046 bytes, fits an int.
  constexpr int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i) {
    auto* child = new CRepCollectionInside(doc.get());
    node->m_children.push_back(child);  // a chain has no cycle to look for
    node = child;
  }
  const int n = doc->WriteSceneGraph();
  // Root 12 + 20 + 6 + 1 + 1 + 1 + 1 + 4; each nested node 1 + 12 + 20 + 6 + 1 + 1 + 1 + 1 + 4.
  EXPECT_EQ(n, 46 + kDepth * 47);
  EXPECT_EQ(doc->m_sceneDataLength, static_cast<std::uint32_t>(n));
}

// Wire nodes: the head, the point set and the edge set with their length codes.
TEST_F(SceneGraphTest, WireNodes) {
  for (int r : {0, 3, 5}) {
    Open(r, true);
    doc->m_defaultPlanesOff = 1;
    CRepCollectionInside* root = Root();
    // Filled field by field and pushed into m_children without AddRep, so counts and presence
    // flags must be set by hand to agree with the vectors.
    auto* wire = new K7RWireTessInside(doc.get());
    wire->m_sphere.radius = 2.0f;
    wire->m_colour[0] = 1;  // blue
    wire->m_colour[1] = 2;
    wire->m_colour[2] = 3;
    wire->m_colour[3] = 4;
    wire->m_points = {1.0, 2.0, 3.0};
    wire->m_pointCount = 1;
    wire->m_pointsPresent = 1;
    // colour[0] is not set and keeps its default FF, so the colour of each edge comes out as FF 05
    // 06 07.
    for (int e = 0; e < 2; ++e) {
      auto edge = std::make_unique<EdgeTessRecord>();
      edge->colour[1] = 5;
      edge->colour[2] = 6;
      edge->colour[3] = 7;
      edge->pointCount = 2;
      edge->coordinates = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
      wire->m_edges.push_back(std::move(edge));
    }
    wire->m_edgeCount = 2;
    root->m_children.push_back(wire);
    const int n = doc->WriteSceneGraph();
    const std::string hex = Written();
    EXPECT_EQ(n, static_cast<int>(hex.size() / 2));

    const std::string sphere = F(2.0f) + F(0.0f) + F(0.0f) + F(0.0f) + F(0.0f);
    const std::string header = r == 0 ? "6200000000300404FDFF0000000100"
                               : r < 4 ? "6200000000000404FDFF0000000100"
                                       : "6200000404FDFF0000000100";
    const std::string words = r == 0 ? "00000000FFFF" : "0F000000FF03";
    // The bag's sphere has 11.0 as its second value where the two sets have 0.0. It counts two
    // children, and the last 00 is the prefix of the point set.
    const std::string head = "00" + header + F(2.0f) + F(11.0f) + F(0.0f) + F(0.0f) + F(0.0f) + words + "010000FF" "02000000" "00";
    std::string points = (r < 4 ? "00000000200404FDFF0000000100" : "00200404FDFF0000000100") + sphere;
    points += r == 0 ? "00000000FFFF0000015400000000000001" : "74000000FFFF0200015400000000000001";
    // The double coordinates come out as 32-bit floats. The closing 00 is the prefix of the edge
    // set, yet it counts towards the length of this body.
    points += "01" + F(1.0f) + F(2.0f) + F(3.0f) + "000504FF" "04010203" "00";
    std::string edges = (r < 4 ? "00000000300404FDFF0000000100" : "00300404FDFF0000000100") + sphere + U(128);
    edges += r == 0 ? "FFFF0200000000CDCC4C3EDB0F493FA5D4685300000404FDFF000000000002" : "FFFF0200CDCC4C3EDB0F493FA5D46853";
    edges += "02";
    const std::string p0 = F(0.0f) + F(0.0f) + F(0.0f);
    const std::string p1 = F(1.0f) + F(0.0f) + F(0.0f);
    for (std::uint32_t number : {138u, 162u}) {
      edges += (r == 0 ? "52" : "") + U(number) + "02003336FF" "02000000" "01" + p0 + p1 + "001404FFFF" "050607";
    }
    edges += "FF" "04000000";
    for (int e = 0; e < 2; ++e) edges += "CB00000000000501" + p0 + "CA00000000000501" + p1;
    if (r == 0) edges += "000000000008";
    edges += "000404F9" "04010203";
    // The point set at index 3 has 14 header + 20 sphere + 17 + 13 point + 9 colour and prefix =
    // 73 bytes, so the code is -5 - 73 = -78, B2 FF FF FF. From index 4 it is -5 whatever the body
    // holds.
    auto code = [r](const std::string& body) {
      return r >= 4 ? std::string("FBFFFFFF") : U(static_cast<std::uint32_t>(-5 - static_cast<int>(body.size() / 2)));
    };
    const std::string wireHex = head + "64FF" + code(points) + points + (r == 0 ? "67FF" : "78FF") + code(edges) + edges;
    ASSERT_GE(hex.size(), wireHex.size());
    EXPECT_EQ(hex.substr(hex.size() - wireHex.size()), wireHex) << r;
  }
}

// A 100-byte body below release 4 carries the length code 97 FF FF FF.
TEST_F(SceneGraphTest, WireLengthCodeBelowReleaseFour) {
  EXPECT_EQ(U(static_cast<std::uint32_t>(-5 - 100)), "97FFFFFF");
}

// The flat scene root: no records, planes on or off.
TEST_F(SceneGraphTest, FlatRoot) {
  Open(10, false);
  const int n = doc->BuildDocument();
  std::string hex = Written();
  // The radius is -1.0, and the child count of 4 covers three planes and the closing node.
  const std::string lead = "6200000504FDFF0000000100" + F(-1.0f) + F(11.0f) + F(0.0f) + F(0.0f) + F(0.0f) + "02000000FF03" "010000FF" "04000000" "00";
  EXPECT_EQ(hex.substr(0, lead.size()), lead);
  const std::string closing = "6200000404FDFF0000000000" + F(1.0f) + std::string(32, '0') + "09000000FF03010000FF00000000" "00";
  EXPECT_EQ(hex.substr(hex.size() - closing.size()), closing);
  // 47 + 3 * 150 + 47 = 544 bytes. All three planes have their trailing prefix byte, because the
  // closing node follows the third.
  EXPECT_EQ(hex.size() / 2, lead.size() / 2 + 3 * 150 + closing.size() / 2);
  EXPECT_EQ(n, static_cast<int>(hex.size() / 2));
  EXPECT_EQ(doc->WriteVisualList(), 0);
  EXPECT_EQ(doc->m_sceneDataLength, static_cast<std::uint32_t>(n));

  Open(0, false);
  // With the planes off the closing node is absent too, and the child count is 0. The doubled
  // centre leads as 12 zero bytes.
  doc->m_defaultPlanesOff = 1;
  ASSERT_GT(doc->BuildDocument(), 0);
  EXPECT_EQ(Written(), std::string(24, '0') + "00FF00000000" "6200000000000404FDFF0000000100" + F(-1.0f) + F(0.0f) +
                           std::string(24, '0') + "02000000FF03" "010000FF0000000000");
}

// Point and line nodes of the flat list: ids by release, only the first two
// points of a polyline, points before polylines.
TEST_F(SceneGraphTest, FlatListPointsAndLines) {
  auto point = [](float x) {
    auto record = std::make_unique<BodyTessRecord>();
    record->kind = 0;
    record->point[0] = x;
    record->pointWord = 7;
    return record;
  };
  // One polyline of 5 points in 16 floats, 15 values and a spare. The third point holds 9.0, which
  // no other input uses, so its absence can be tested.
  auto line = [] {
    auto record = std::make_unique<BodyTessRecord>();
    auto face = std::make_unique<FaceTessRecord>();
    face->kind = 0;
    auto edge = std::make_unique<EdgeTessRecord>();
    edge->pointCount = 5;
    edge->coordinates = {0, 0, 0, 2, 0, 0, 9, 9, 9, 8, 8, 8, 7, 7, 7, 0};
    face->polylines.push_back(std::move(edge));
    record->body.faces.push_back(std::move(face));
    return record;
  };
  for (int r : {1, 5}) {
    Open(r, false);
    doc->m_defaultPlanesOff = 1;
    doc->m_visualRecords.push_back(line());
    doc->m_visualRecords.push_back(point(1.0f));
    doc->m_visualRecords.push_back(point(2.0f));
    const int n = doc->WriteVisualList();
    const std::string hex = Written();
    EXPECT_EQ(n, static_cast<int>(hex.size() / 2));
    const std::string bag = (r < 4 ? "6200000000000404FDFF0000000100" : "6200000404FDFF0000000100") + F(-1.0f) + F(1.0f) +
                            std::string(24, '0') + (r == 1 ? "17000000FF03" : "0F000000FF03") + "010000FF" "03000000" "00";
    ASSERT_EQ(hex.substr(0, bag.size()), bag);
    std::string expected = bag;
    for (std::uint32_t i : {1u, 2u}) {
      const std::string xyz = F(static_cast<float>(i)) + F(0.0f) + F(0.0f);
      expected += (r < 4 ? "6200000000000404FDFF0000000100000000000000803F" : "6200000404FDFF0000000100000000000000803F") + xyz;
      expected += "07000000" "FF03010000FF0100000000";
      // Bodies of 73 and 70 bytes give -78 (B2) and -75 (B5); the header, three bytes shorter from
      // index 4, makes the difference. Unlike in a wire node of the tree, the code still follows
      // the length at index 5.
      expected += (r < 4 ? "64FFB2FFFFFF00000000000404FDFF0000000100000000000000803F" : "64FFB5FFFFFF00000404FDFF0000000100000000000000803F") + xyz;
      // The ids are 158 and 182 at index 1, and 122 and 128 at index 5.
      expected += U(r == 1 ? 24 * i + 134 : 6 * i + 116) + "FFFF020001540000000000000101";
      expected += xyz + "000504FF" "FF00FFFF" "00";
    }
    // The segment from (0, 0, 0) to (2, 0, 0) has its middle at (1, 0, 0) and half its length,
    // 1.0, as radius; the other three points do not count.
    const std::string sphere = F(1.0f) + "00000000" + F(1.0f) + F(0.0f) + F(0.0f);
    const std::string p0 = F(0.0f) + F(0.0f) + F(0.0f);
    const std::string p1 = F(2.0f) + F(0.0f) + F(0.0f);
    expected += (r < 4 ? "6200000000300404FDFF0000000100" : "6200300404FDFF0000000100") + sphere + "00000000FF03010000FF0100000000";
    expected += (r < 4 ? "78FF64FFFFFF00000000300404FDFF0000000100" : "78FF67FFFFFF00300404FDFF0000000100") + sphere;
    expected += U(128) + "FFFF0200CDCC4C3EDB0F493FA5D4685301" + U(138) + "020033360201" + p0 + p1 + "001404FF" "FF00FFFF";
    // The last point comes before the first here, the reverse of the wire node's order.
    expected += "FF02000000" "0000000000000501" + p1 + "0000000000000501" + p0 + "000404F9FF00000000";
    EXPECT_EQ(hex, expected) << r;
    if (r == 1) {
      EXPECT_EQ(U(24 * 2 + 134), "B6000000");  // 182
    } else {
      EXPECT_EQ(U(6 * 2 + 116), "80000000");  // 128
    }
    EXPECT_EQ(hex.find(F(9.0f)), std::string::npos);  // the third point is not written
  }
}

namespace {

// Holds a file context for its own lifetime: the constructor prepares it, the destructor frees it.
// Copying is deleted because two readers would free the same contents.
class SceneFileReader {
public:
  SceneFileReader() { V5FileInitContext(&c, 0); }
  ~SceneFileReader() { V5FileFreeContext(&c); }
  SceneFileReader(const SceneFileReader&) = delete;
  SceneFileReader& operator=(const SceneFileReader&) = delete;
  // The path must be bound and the directory read on c before this call. The result is empty when
  // the file does not open or the read gives no bytes, so failure shows as missing data.
  test::Bytes Stream(int index) {
    std::FILE* f = V5FileOpenRead(&c);
    unsigned char* data = nullptr;
    const int n = f != nullptr ? V5FileReadStreamData(f, index, &data, &c) : -1;
    if (f != nullptr) std::fclose(f);
    test::Bytes bytes;
    if (n > 0 && data != nullptr) bytes.assign(data, data + n);
    // The buffer passes to this method, which releases it; free accepts the null left when the
    // file did not open.
    std::free(data);
    return bytes;
  }
  V5FileContext c;
};

}  // namespace

// Whole files of both styles: the scene stream read back holds the root.
TEST_F(SceneGraphTest, WholeFilesReadBack) {
  for (bool tree : {true, false}) {
    const std::string path = out.File(tree ? "tree.cgr" : "flat.cgr");
    auto file = std::make_unique<CCatV5CGR>(path.c_str(), K7R_V5R20, tree, false);
    file->m_defaultPlanesOff = 1;
    if (tree) {
      auto* root = new CRepCollectionInside(file.get());
      root->SetAsRootRep();
      root->AddRep(new CRepCollectionInside(file.get()));
    }
    ASSERT_EQ(file->SaveAndClose(), 1) << tree;
    file.reset();
    SceneFileReader reader;
    ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &reader.c), 0);
    ASSERT_EQ(V5FileReadDirectory(&reader.c), 2);
    const test::Bytes scene = reader.Stream(10);
    std::string hex;
    for (std::uint8_t b : scene) AppendHexByte(b, hex);
    const std::string lead = tree ? "6200000404FDFF0000000100" : "6200000504FDFF0000000100";
    ASSERT_GE(hex.size(), lead.size()) << tree;
    EXPECT_EQ(hex.substr(0, lead.size()), lead) << tree;
    // The size in the directory entry must agree with the number of bytes the stream delivers.
    EXPECT_EQ(reader.c.StreamEntries[10].Size, scene.size());
  }
}
