// The surfacic record of a tree body: index widths, quantised normals with
// their sign bytes, the records of one triangle below and from release index
// 4, the sharing prefix and the detail block with its offsets.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/RepCollection.h"
#include "cgr/SceneBody.h"
#include "core/output/HexText.h"
#include "tests/SessionSupport.h"

namespace {

// Floats are spelled as their four IEEE bytes, low byte first: 1.0f is 3F800000 and so reads
// 0000803F. The expected records are joined from such pieces, and two hex digits stand for one
// byte, which is why sizes and positions in the tests are multiplied by 2.
const std::string kZero = "00000000";
const std::string kOne = "0000803F";
const std::string kMinusOne = "000080BF";
const std::string kHalfMillion = "0024F448";

std::string Times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Each test calls Open first, adds a body, writes it and then compares the text from Written. The
// document's output is swapped for a temporary stream, and the original pointer is kept in saved
// until TearDown.
class SceneBodyTest : public test::SessionTest {
protected:
  void TearDown() override {
    // The original stream goes back before the scratch one is closed and before the handle is
    // deleted, so the document is never left with a closed FILE. Both pointers are tested because
    // Open can stop early: if tmpfile fails, saved is still null and m_output was never replaced.
    if (document != nullptr && output != nullptr) document->m_output = saved;
    if (output != nullptr) std::fclose(output);
    delete handle;
    handle = nullptr;
    test::SessionTest::TearDown();
  }
  // A tree document whose output is a scratch file the test can read.
  void Open(K7RV5Rx release, bool tree = true) {
    K7RCgrOpt options;
    const std::string path = out.File("b.cgr");
    // The extra byte holds the terminating zero that strcpy copies.
    options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
    std::strcpy(options.outputPath, path.c_str());
    options.release = release;
    options.cgrOption = tree ? 1 : 0;
    // A failing ASSERT here leaves only Open, not the test that called it.
    ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
    document = static_cast<CK7RCATCgrInside*>(handle)->m_document;
    output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    saved = document->m_output;
    document->m_output = output;
  }
  // Returns only what was written since the previous call. The whole stream is converted again
  // each time, and taken remembers how much of the hex was already handed out, counted in digits
  // and not in bytes.
  std::string Written() {
    const test::Bytes bytes = test::StreamBytes(output);
    std::string hex;
    for (std::uint8_t b : bytes) AppendHexByte(b, hex);
    const std::string added = hex.substr(taken);
    taken = hex.size();
    return added;
  }
  // The cast is unchecked, so the id must be that of a body; the tests pass 2, the id AddRep has
  // just returned.
  CBodyCGR* Body(int id) { return static_cast<CBodyCGR*>(document->m_repTree.Find(id)); }

  CK7RCATCgr* handle = nullptr;
  CCatiaV5File* document = nullptr;
  std::FILE* output = nullptr;
  std::FILE* saved = nullptr;
  std::size_t taken = 0;
};

// One triangle on three vertices, the host's face defaults (not planar here).
struct Triangle {
  Triangle() {
    // The count is of floats, not of points: three vertices give 9.
    tess.vertexCount = 9;
    // tess points into this same object, as does face, so a copy of a Triangle would still refer
    // to the arrays of its source. Tests change the members in place before they add the body.
    tess.vertices = vertices;
    tess.faceCount = 1;
    tess.faces = &face;
    face.planar = 0;
    face.triangleCount = 1;
    face.triangles = indices;
  }
  float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int indices[3] = {0, 1, 2};
  K7RFaceTess face;
  K7RBodyTess tess;
};

const std::string kVertices = Times(kZero, 3) + kOne + Times(kZero, 3) + kOne + kZero;

TEST(SceneBodyValues, IndexWidthsAndQuantisedComponents) {
  // The argument is the float count, three per vertex. 767 / 3 is 255 vertices and still fits one
  // byte, 768 is 256 vertices and needs two; 196607 and 196608 are the same step at 65535 and
  // 65536 vertices.
  EXPECT_EQ(CgrIndexWidth(765), 1);
  EXPECT_EQ(CgrIndexWidth(767), 1);
  EXPECT_EQ(CgrIndexWidth(768), 2);
  EXPECT_EQ(CgrIndexWidth(196607), 2);
  EXPECT_EQ(CgrIndexWidth(196608), 3);
  EXPECT_EQ(CgrQuantise(1.0f), 32767);
  // -1 gives -32767, whose low 16 bits are 8001. For 0.5 the quotient is 16383.5, and truncation
  // drops the half.
  EXPECT_EQ(CgrQuantise(-1.0f), 0x8001);
  EXPECT_EQ(CgrQuantise(0.5f), 16383);
  EXPECT_EQ(CgrQuantise(0.0f), 0);
}

// The quantised component is the truncated quotient by the step 1/32767, kept
// to its low 16 bits (0 when not finite or beyond 9e15): checked on the whole
// numbers, the floats next to each k / 32767, and floats of every exponent.
TEST(SceneBodyValues, QuantisedComponentIsTheTruncatedQuotient) {
  const auto quotient = [](float c) -> std::uint16_t {
    const double q = static_cast<double>(c) / (1.0 / 32767.0);
    if (!std::isfinite(q) || std::fabs(q) > 9.0e15) return 0;
    // The signed step truncates toward zero and the unsigned steps then wrap modulo 65536, so 2.0f
    // gives 65534, or FFFE. The range test above must come first, because converting a double that
    // does not fit in int64 is undefined.
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(q)));
  };
  // 3.0e11f times 32767 is about 9.8e15, just past the limit, so it must give 0 like the infinity
  // and the NaN.
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 65536.0f, 65537.0f, 3.0e11f, 1.0e20f,
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(), 65535.99f, 65536.01f};
  for (int k = -32767; k <= 32767; ++k) {
    const float at = static_cast<float>(k) / 32767.0f;
    // The neighbours on both sides matter because truncation jumps there: a rounding error in the
    // last place would change the result by one.
    values.insert(values.end(), {at, std::nextafter(at, -2.0f), std::nextafter(at, 2.0f)});
  }
  std::uint32_t seed = 2024;
  for (int i = 0; i < 200000; ++i) {
    // The fixed seed and the wrapping 32-bit arithmetic give the same bit patterns on every run.
    // Taken as floats they can also be subnormal, infinite or NaN.
    seed = seed * 1664525u + 1013904223u;
    values.push_back(std::bit_cast<float>(seed));
  }
  for (const float c : values) {
    SCOPED_TRACE(c);
    ASSERT_EQ(CgrQuantise(c), quotient(c));
  }
}

TEST_F(SceneBodyTest, OneTriangleFromReleaseIndexFour) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  const std::string record = "00200404FDFF0000000100" + kMinusOne + kZero + Times(kZero, 3) + "94000000" + "FFFF02" +
                             "00" + "01" "03" "00" "00" "0000" "01" + kVertices + "CDCC4C3E0001020A" + "01" +
                             "01" "41" "01" "FF03000000" "000102" + "200404FF" "FFFFD2D2" + "FF00000000";
  ASSERT_EQ(record.size(), 2u * 115);
  // The result counts every byte written: the prefix, the tag, "FF", the u32 length and the record.
  EXPECT_EQ(document->WriteBodyNode(Body(2)), 1 + 6 + 115);
  // The u32 is 0x77 = 119, the 115 bytes of the record plus 4.
  EXPECT_EQ(Written(), "00" "95" "FF77000000" + record);
  // The block's own length, 0x57 = 87, includes the five bytes FF57000000 that open it. The offset
  // counts bytes, so it grows by 87 while m_hexText grows by 174 digits.
  const std::string block = "FF57000000" "DB0F493FA5D4685300" + kZero + "1A003334" + Times(kZero, 6) +
                            Times(kZero, 3) + Times(kHalfMillion, 3) + Times(kZero, 3) + kHalfMillion + "FF";
  EXPECT_EQ(document->m_hexText, block);
  EXPECT_EQ(document->m_surfacicOffset, 87u);
  // A second body records where its block starts, and moves the offset on.
  EXPECT_EQ(document->WriteBodyNode(Body(2)), 1 + 6 + 115);
  // The second write is 122 bytes long, and its last five, from byte 117, hold the offset 87 where
  // the first record had 0.
  EXPECT_EQ(Written().substr(2 * 117), "FF57000000");
  EXPECT_EQ(document->m_surfacicOffset, 174u);
}

TEST_F(SceneBodyTest, OneTriangleBelowReleaseIndexFour) {
  Open(K7R_V5R13);
  K7RRepCollection collection(handle);
  Triangle body;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  const std::string record =
      "00000000200404FDFF0000000100" + kMinusOne + kZero + Times(kZero, 3) + "8E000000" + "FFFF02" + "00" + "09" "01" +
      "00" "CDCC4C3EDB0F493FA5D46853" "01" + kVertices + "00" + "00" + "50" + kZero + "1A003334" + Times(kZero, 6) +
      Times(kZero, 10) + "0000" "01" "00" "00" "FF00" "000102" "00" "200404FF" "FFFFD2D2" +
      "000404FDFF0000000000000100" "00" "00" "000000000000" "43102404FFFF000000102404FFFF000000102404FFFF000000";
  ASSERT_EQ(record.size(), 2u * 234);
  EXPECT_EQ(document->WriteBodyNode(Body(2)), 1 + 6 + 234);
  // Length -(234 + 6).
  EXPECT_EQ(Written(), "00" "67" "FF10FFFFFF" + record);
  // Nothing is staged for a detail block here, so the offset stays at 0.
  EXPECT_TRUE(document->m_hexText.empty());
  EXPECT_EQ(document->m_surfacicOffset, 0u);
}

TEST_F(SceneBodyTest, NormalsGoOutQuantisedWithPairSignBytes) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  // The x values are chosen for the sign bytes: only the second normal has x below zero, which
  // gives 10 in the byte shared by the first two. The third has -0.0 and leaves its byte 00, so a
  // negative zero does not count as negative. The x values themselves are not written.
  float normals[9] = {0.0f, 0.5f, -1.0f, -1.0f, 0.0f, 0.0f, -0.0f, 1.0f, 0.0f};
  body.tess.normalCount = 9;
  body.tess.normals = normals;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  document->WriteBodyNode(Body(2));
  const std::string hex = Written();
  // Three normals: count 03, then 2 x 3 values, q(y) and q(z) each, and two sign bytes.
  EXPECT_NE(hex.find("01" "03" "03" "00" "0000" "01" + kVertices + "FF06000000" "FF3F0180" "00000000" "FF7F0000"
                     "1000" "CDCC4C3E0001020A"),
            std::string::npos)
      << hex;
}

TEST_F(SceneBodyTest, IndicesTakeTwoBytesFrom256Vertices) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  // 777 floats are past the 768 at which the index width becomes two. The coordinates can all be
  // zero, as only the count and the indices are checked.
  std::vector<float> vertices(3 * 259, 0.0f);
  body.tess.vertexCount = 3 * 259;
  body.tess.vertices = vertices.data();
  body.indices[2] = 258;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  document->WriteBodyNode(Body(2));
  const std::string hex = Written();
  // 259 vertices: FF + u32 as the vertex count; index 258 is 01 02.
  EXPECT_EQ(hex.substr(2 * 46, 12), "01FF03010000");
  // Two-byte indices go out high byte first, 0000 0001 0102 for 0, 1 and 258, whereas the u32
  // counts have their low byte first.
  EXPECT_NE(hex.find("0141" "01" "FF03000000" "000000010102"), std::string::npos);
}

TEST_F(SceneBodyTest, AnInstancedBodyTakesASharedIndexOnce) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  ASSERT_EQ(collection.AddRepInstance(2), 2);
  // A start value other than zero makes the index visible in the prefix. The first write takes 4
  // and moves the counter to 5; the second must repeat 4 and leave the counter alone. A body
  // without an instance has the single byte 00 in place of these six.
  document->m_repTree.sharedIndexCounter = 4;
  document->WriteBodyNode(Body(2));
  EXPECT_EQ(Written().substr(0, 14), "01FF0400000095");
  EXPECT_EQ(Body(2)->SharedIndex(), 4);
  document->WriteBodyNode(Body(2));
  EXPECT_EQ(Written().substr(0, 14), "01FF0400000095");
  EXPECT_EQ(document->m_repTree.sharedIndexCounter, 5);
}

TEST_F(SceneBodyTest, AMaterialOfTheBodyCarriesItsTextureIndexInTheLongForm) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  body.tess.materialFlag = 1;
  body.tess.material.textureFlag = 1;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  // The material takes 2 and its texture 3, which leaves the counter at 4.
  document->m_repTree.sharedIndexCounter = 2;
  document->WriteBodyNode(Body(2));
  const std::string hex = Written();
  // After the sphere section: the material with index 2 and its texture index 3.
  EXPECT_EQ(hex.substr(2 * 45, 16), "0101FF0200000001");
  EXPECT_NE(hex.find("01" "FF03000000" "FF0001DAFA03"), std::string::npos);
  EXPECT_EQ(document->m_repTree.sharedIndexCounter, 4);
}

TEST_F(SceneBodyTest, WithoutAStagingStreamNothingIsWritten) {
  Open(K7R_V5R14);
  K7RRepCollection collection(handle);
  Triangle body;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  EXPECT_EQ(document->WriteBodyNode(nullptr), -1);
  // A missing stream and a missing body are both reported as -1, and the checks at the end show
  // that no partial output or detail text is left behind.
  EXPECT_EQ(WriteCgrBodyRecord(*document, *Body(2), CgrBodyForm::TreeNode, nullptr), -1);
  // A part has no staging stream of a CGR document.
  CCatiaV5File plain;
  EXPECT_EQ(plain.WriteBodyNode(Body(2)), -1);
  EXPECT_EQ(plain.WriteVisualBody(0), -1);
  EXPECT_EQ(Written(), "");
  EXPECT_TRUE(document->m_hexText.empty());
}

TEST_F(SceneBodyTest, AVisualListBodyHasTheBagWrapperAndAnEndByte) {
  Open(K7R_V5R14, false);
  Triangle body;
  // The solid is a local, so it is destroyed before TearDown deletes the handle it was built on.
  CK7RSolidBody solid(handle, -1);
  ASSERT_EQ(solid.SetVisualData(&body.tess), 0);
  ASSERT_EQ(document->m_visualRecords.size(), 1u);
  const std::string wrapper = "6200200404FDFF0000000100" + kMinusOne + kZero + Times(kZero, 3) +
                              "10000000FF03010000FF01000000" "00";
  ASSERT_EQ(wrapper.size(), 2u * 47);
  const std::string record = "00200404FDFF0000000100" + kMinusOne + kZero + Times(kZero, 3) + "94000000" + "FFFF02" +
                             "00" + "01" "03" "00" "00" "0000" "01" + kVertices + "CDCC4C3E0001020A" + "01" +
                             "01" "41" "01" "FF03000000" "000102" + "200404FF" "FFFFD2D2" + "FF00000000" + "00";
  // The wrapper's 47 bytes already include the 00 just before the tag, so no prefix byte is added
  // to the sum. The record is one byte longer than in the tree form, 116, and its length field
  // follows: 0x78 = 120.
  EXPECT_EQ(document->WriteVisualBody(0), 47 + 6 + 116);
  EXPECT_EQ(Written(), wrapper + "95" "FF78000000" + record);
  // Only one visual record exists, so index 1 is out of range.
  EXPECT_EQ(document->WriteVisualBody(1), -1);
}

}  // namespace
