// The tolerancing XML of CGR annotations by release index, the names and
// previews of the annotations, and the framing of the XML stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "cgr/CgrAnnotations.h"
#include "core/text/Base64.h"
#include "tests/cgr/CgrAnnotationTestSupport.h"

namespace {

using catv5::cgr::BuildTolerancingXml;
using catv5::cgr::CgrAnnotationName;
using catv5::cgr::CgrAnnotationTypeCode;
using catv5::cgr::FrameTolerancingStream;
using test::AnnotatedCgr;

constexpr const char* kDeclaration = R"(<?xml version="1.0" encoding="utf-8" ?>)";

// Checks with EXPECT because an ASSERT cannot be used in a function that returns a value; after a
// failure the caller still gets the string as it stands.
std::string Xml(const AnnotatedCgr& cgr) {
  std::string xml;
  EXPECT_EQ(BuildTolerancingXml(cgr.document, xml), 0);
  return xml;
}

// length is the room given to zlib: uncompress replaces outLength with the number of bytes it
// produced, and the string is cut to that. A text longer than length gives Z_BUF_ERROR and fails
// the check, so callers pass at least the true size.
std::string Inflate(const std::uint8_t* data, std::size_t size, std::size_t length) {
  std::string out(length, '\0');
  uLongf outLength = length;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength, data, size), Z_OK);
  out.resize(outLength);
  return out;
}

// Low byte first: 56 D0 10 00 gives 0x10D056, which is 1101910. The top byte is made unsigned
// before its shift because an int holding 0x80 or more would reach the sign bit. The caller makes
// sure that the four bytes exist.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Pins the preview rule: up to five bytes are shown whole, from six on the first six bytes and "
// ..." are. So "Hello!" gets the dots although nothing was cut, and "Hello world" shows two
// blanks, its own sixth byte and the one before the dots. A null text shows as a blank at index 4
// and as nothing at 5 and 7.
TEST(CgrAnnotationXmlTest, NamesPreviewsAndTypeCodes) {
  const struct {
    int type;
    int number;
    const char* text;
    int release;
    const char* name;
  } cases[] = {
      {1, 1, "Hello", 5, "Text.1 (Hello)"},
      {1, 1, "Hello!", 5, "Text.1 (Hello! ...)"},
      {1, 1, "Hello world", 5, "Text.1 (Hello  ...)"},
      {1, 1, nullptr, 4, "Text.1 ( )"},
      {1, 1, nullptr, 7, "Text.1 ()"},
      {2, 3, "A", 6, "Flag Note.3 (A)"},
      {3, 1, nullptr, 5, "Geometrical Tolerance.1 ()"},
      {4, 2, nullptr, 5, "Simple Datum.2 ()"},
      {5, 1, nullptr, 5, "Datum Target.1 ()"},
      {6, 1, nullptr, 5, "Roughness.1 ()"},
      // The six-byte cut falls inside the two-byte "é": the cut goes back before it.
      {1, 1, "abcde\xC3\xA9xyz", 5, "Text.1 (abcde ...)"},
      {1, 1, "abcd\xC3\xA9xyz", 5, "Text.1 (abcd\xC3\xA9 ...)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CgrAnnotationName(c.type, c.number, c.text, c.release), c.name) << c.name;

  const struct {
    int type;
    const char* code;
  } codes[] = {{1, "1"}, {2, "2"}, {3, "4"}, {4, "5"}, {5, "35"}, {6, "29"}, {0, "1"}, {7, "1"}};
  // The codes do not follow the type numbers, and types outside 1 to 6 (0 and 7 here) get "1", the
  // code of a text.
  for (const auto& c : codes) EXPECT_STREQ(CgrAnnotationTypeCode(c.type), c.code) << c.type;
}

// Index 4 writes its values as A elements that carry just a type letter, so their meaning lies in
// their order; comparing the whole document pins that order.
TEST(CgrAnnotationXmlTest, AttributeStyleAtReleaseIndex4) {
  AnnotatedCgr cgr(4);
  cgr.AddText(1, 1, 1, "Hi");
  K7RCGRViewPlane& plane = cgr.AddPlane(1);
  // Elements 12 to 14 are the origin and come out as the second Mt string, with eight decimals.
  // The first string, 1;0;0;0;1;0, shows values that a new plane starts with, as the test does not
  // set them.
  plane.firstTransformation[12] = 1.0f;
  plane.firstTransformation[13] = 2.0f;
  plane.firstTransformation[14] = 3.0f;
  // The raw strings need the delimiter x because the XML itself has a bracket followed by a quote,
  // as in "Text.1 (Hi)", which would end a plain raw string.
  const std::string expected = std::string(kDeclaration) +
      R"x(<TolerancingData Ver = "51401"><AnnotationSet><A T = "S" V = "Annotation Set.1"/><A T = "S" V = "ISO"/>)x"
      R"x(<A T = "I" V = "0"/><A T = "I" V = "1"/><A T = "S" V = " "/></AnnotationSet><Annotation>)x"
      R"x(<TPS><A T = "I" V = "1"/><A T = "D" V = "1e-005"/><A T = "S" V = "Text.1 (Hi)"/><A T = "I" V = "1"/>)x"
      R"x(<A T = "I" V = "0"/><A T = "I" V = "0"/><A T = "I" V = "1"/><A T = "S" V = " "/><A T = "S" V = "Hi"/>)x"
      R"x(<TId><A T = "I" V = "1"/></TId><Gr/></TPS></Annotation><View>)x"
      R"x(<TPSView><A T = "I" V = "1"/><A T = "S" V = "Front View.1"/><A T = "I" V = "1"/><A T = "S" V = " "/>)x"
      R"x(<TPSId><A T = "I" V = "1"/></TPSId><Mt>)x"
      R"x(<A T = "S" V = "1.00000000;0.00000000;0.00000000;0.00000000;1.00000000;0.00000000"/>)x"
      R"x(<A T = "S" V = "1.00000000;2.00000000;3.00000000"/></Mt></TPSView></View>)x"
      R"x(<TTRSRoot><TTRS><A T = "S" V = "User Surface.1"/><A T = "I" V = "1"/><GId>)x"
      R"x(<A T = "S" V = ";2;15;16;148;135"/></GId></TTRS></TTRSRoot><ReferenceFrame/><CaptureRoot/></TolerancingData>)x";
  EXPECT_EQ(Xml(cgr), expected);

  // No view plane: nothing between "<View>" and "</View>"; a plane without annotations gets the empty ordinal.
  AnnotatedCgr bare(4);
  // An annotation without primitives has no text, so its name takes the blank form of index 4. It
  // names plane 1, which this document does not hold.
  bare.Add(1, 2, 1);
  EXPECT_NE(Xml(bare).find(R"x(<A T = "S" V = "Flag Note.1 ( )"/>)x"), std::string::npos);
  EXPECT_NE(Xml(bare).find("</Annotation><View></View><TTRSRoot>"), std::string::npos);
  bare.AddPlane(2);
  EXPECT_NE(Xml(bare).find(R"x(<TPSId><A T = "I" V = ""/></TPSId>)x"), std::string::npos);
}

TEST(CgrAnnotationXmlTest, ElementStyleAtReleaseIndexes5And6) {
  for (int r : {5, 6}) {
    AnnotatedCgr cgr(r);
    cgr.AddText(1, 1, 1, "Hello");
    cgr.Add(2, 2, 1);
    // The jump from key 2 to 5 shows that keys are not written: this is the second text, hence
    // "Text.2" with In 2, and the third annotation overall, hence the last number in plane 1's
    // list " 1;2;3;".
    cgr.AddText(5, 1, 1, "Hello world");
    cgr.AddPlane(1);
    cgr.AddPlane(2);
    const std::string plane = R"x(<Mt><Ma V="1.00000000;0.00000000;0.00000000;0.00000000;1.00000000;0.00000000"/>)x"
                              R"x(<Ma V="0.00000000;0.00000000;0.00000000"/></Mt></View>)x";
    const std::string expected = std::string(kDeclaration) + "<TolerancingData version=\"51" +
        std::to_string(r) + "00\">" +
        R"x(<AnnotationSet><Na V="Annotation Set.1"/><Sd V="ISO"/><Ty V="0"/><St V="1"/><Ui V="22"/></AnnotationSet>)x"
        R"x(<Annotations>)x"
        R"x(<TPS><Ty V="1"/><Va V="0"/><Na V="Text.1 (Hello)"/><In V="1"/><De V="0"/><Re V="0"/><St V="1"/>)x"
        R"x(<Ui V="23"/><At V="Hello"/><Tr V=" 1;"/><Gr V=" "/></TPS>)x"
        R"x(<TPS><Ty V="2"/><Va V="0"/><Na V="Flag Note.1 ()"/><In V="1"/><De V="0"/><Re V="0"/><St V="1"/>)x"
        R"x(<Ui V="23"/><At V=""/><Tr V=" 1;"/><Gr V=" "/></TPS>)x"
        R"x(<TPS><Ty V="1"/><Va V="0"/><Na V="Text.2 (Hello  ...)"/><In V="2"/><De V="0"/><Re V="0"/><St V="1"/>)x"
        R"x(<Ui V="23"/><At V="Hello world"/><Tr V=" 1;"/><Gr V=" "/></TPS>)x"
        R"x(</Annotations><ViewRoot>)x"
        R"x(<View><Ty V="1"/><Na V="Front View.1"/><In V="1"/><Ui V="24"/><Id V=" 1;2;3;"/>)x" + plane +
        R"x(<View><Ty V="1"/><Na V="Front View.2"/><In V="2"/><Ui V="24"/><Id V=" "/>)x" + plane +
        R"x(</ViewRoot><TTRSRoot><TTRS><Na V="User Surface.1"/><In V="1"/><Ui V="21"/><Gd>)x"
        R"x(<Ge V=";2;16;15;115;135"/></Gd></TTRS></TTRSRoot><ReferenceFrame/><CaptureRoot/><CGRoot/>)x"
        R"x(</TolerancingData>)x";
    EXPECT_EQ(Xml(cgr), expected) << r;
  }
}

TEST(CgrAnnotationXmlTest, FunctionalStyleFromReleaseIndex7) {
  const struct {
    int r;
    const char* version;
    std::uint32_t stamp;
  } cases[] = {{7, "51704", 1101730}, {8, "51803", 1101860}, {10, "51900", 1101910}, {18, "51900", 1101910}};
  for (const auto& c : cases) {
    AnnotatedCgr cgr(c.r);
    cgr.AddText(1, 1, 1, "Hi");
    K7RCGRViewPlane& plane = cgr.AddPlane(1);
    plane.firstTransformation[12] = 1.0f;
    plane.firstTransformation[13] = 2.0f;
    plane.firstTransformation[14] = 3.0f;
    cgr.AddPlane(2);
    const std::string xml = Xml(cgr);
    // The expected text stops at <Buf>: the Base64 after it is checked further down by its
    // structure, not by its characters.
    const std::string head = std::string(kDeclaration) + "<Functional_Tolerancing_Annotation version=\"" +
                             c.version + "\">" +
                             R"x(<AnnotationSet Standard="ISO"><TPSId Name="Annotation Set.1" Uuid="22"/>)x"
                             R"x(<TPSLoc Type="0" Id="" Status="1"/></AnnotationSet><RootTPSs Size="1">)x"
                             R"x(<TPS Val="0" Def="0" Ref="0" Att="Hi"><TPSId Name="Text.1 (Hi)" Uuid="23"/>)x"
                             R"x(<TPSLoc Type="1" Id="1" Status="1"/><TTRS>1 </TTRS><Grou/><Rep Type="3"><Buf>)x";
    ASSERT_EQ(xml.compare(0, head.size(), head), 0) << c.r;
    const std::string view1 = R"x(</RootTPSs><RootViews Size="2"><TPSView><TPSId Name="Front View.1" Uuid="24"/>)x"
                              R"x(<TPSLoc Type="1" Id="1" Status=""/><TPSs>1 </TPSs><Math>)x"
                              R"x(<Or>1.00000000 2.00000000 3.00000000 </Or><No>1.00000000 0.00000000 0.00000000</No>)x"
                              R"x(<Di>0.00000000 1.00000000 0.00000000</Di></Math><Rep Type="3"><Buf>)x";
    EXPECT_NE(xml.find(view1), std::string::npos) << c.r;
    EXPECT_NE(xml.find(R"x(<TPSs></TPSs>)x"), std::string::npos) << c.r;  // the plane without annotations
    // Compared from the end of the string, so nothing may follow the closing root tag. The size is
    // asserted first because size() - tail.size() would wrap on a shorter text and substr would
    // throw.
    const std::string tail =
        R"x(</RootViews><RootTTRSs Size="1"><TTRS><TPSId Name="User Surface.1" Uuid="21"/>)x"
        R"x(<TPSLoc Type="" Id="1" Status=""/><GeoP>0 2 15 16 148 10000 </GeoP></TTRS></RootTTRSs>)x"
        R"x(<RootRefs Size="0"/><RootCGs Size="0"/><RootCaps Size="0"/></Functional_Tolerancing_Annotation>)x";
    ASSERT_GE(xml.size(), tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail) << c.r;

    // Every embedded block: Base64 of whole groups, the scene-graph head, and a 0xFF end padded to 3 bytes.
    int blocks = 0;
    for (std::size_t at = xml.find("<Buf>"); at != std::string::npos; at = xml.find("<Buf>", at + 1)) {
      const std::size_t end = xml.find("</Buf>", at);
      ASSERT_NE(end, std::string::npos);
      const std::string text = xml.substr(at + 5, end - at - 5);
      // Base64 turns 3 bytes into 4 characters, so a length divisible by 4 without any '=' means
      // that the block's size is a multiple of 3.
      EXPECT_EQ(text.size() % 4, 0u);
      EXPECT_EQ(text.find('='), std::string::npos);
      std::vector<std::uint8_t> block;
      ASSERT_TRUE(catv5::text::Base64Decode(text, block));
      // The head takes 18 bytes (12 characters, 0x01, 0xFF and the 4-byte stamp), and at least the
      // 0xFF end has to follow it.
      ASSERT_GE(block.size(), 19u);
      EXPECT_EQ(std::string(block.begin(), block.begin() + 12), "V5SceneGraph");
      EXPECT_EQ(block[12], 0x01);
      EXPECT_EQ(block[13], 0xFF);
      EXPECT_EQ(Le32(block, 14), c.stamp);
      // Walks back over the padding zeros to the end marker; last > 0 keeps the unsigned index
      // from wrapping if the block held nothing but zeros. Filling up to a multiple of 3 takes 2
      // zeros at most.
      std::size_t last = block.size() - 1;
      while (last > 0 && block[last] == 0) --last;
      EXPECT_EQ(block[last], 0xFF);
      EXPECT_LE(block.size() - 1 - last, 2u);
      ++blocks;
    }
    // One block for the annotation and one for each of the two planes.
    EXPECT_EQ(blocks, 3) << c.r;
  }
}

TEST(CgrAnnotationXmlTest, TextsAreEscaped) {
  AnnotatedCgr cgr(5);
  // The preview is cut before it is escaped: its six bytes are a<b&"c, and the entities come
  // afterwards. Six characters of the escaped text would have ended at a&lt;b.
  cgr.AddText(1, 1, 1, "a<b&\"c\">");
  const std::string xml = Xml(cgr);
  EXPECT_NE(xml.find(R"x(<Na V="Text.1 (a&lt;b&amp;&quot;c ...)"/>)x"), std::string::npos);
  EXPECT_NE(xml.find(R"x(<At V="a&lt;b&amp;&quot;c&quot;&gt;"/>)x"), std::string::npos);
}

// A zlib failure (forced through the compressor hook) fails the framing from
// index 7 and the stream keeps nothing; index 4-6 does not compress.
TEST(CgrAnnotationXmlTest, CompressionFailureFailsTheStream) {
  // g_compress is global, so the destructor puts zlib's function back on any way out of the test;
  // otherwise later tests would inherit the failure.
  struct Restore {
    ~Restore() { catv5::cgr::g_compress = compress2; }
  } restore;
  catv5::cgr::g_compress = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) {
    return Z_BUF_ERROR;
  };
  for (int r : {4, 6, 7, 18}) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(FrameTolerancingStream("<a/>", r, bytes), r >= 7 ? -1 : 0) << r;
    if (r >= 7) {
      EXPECT_TRUE(bytes.empty()) << r;
    }
    AnnotatedCgr cgr(r);
    cgr.AddText(1, 1, 1, "x");
    CCGRAnnotMainDataStream3Block stream;
    EXPECT_EQ(stream.BuildContent(cgr.document), r >= 7 ? -1 : 0) << r;
    if (r >= 7) {
      EXPECT_TRUE(stream.m_content.empty()) << r;
    }
  }
}

TEST(CgrAnnotationXmlTest, RefusedBelowReleaseIndex4) {
  for (int r : {0, 3, -1, 19}) {
    AnnotatedCgr cgr(r);
    cgr.AddText(1, 1, 1, "x");
    // Starts with a text so that the check below proves that a refused build clears its output.
    std::string xml = "old";
    EXPECT_EQ(BuildTolerancingXml(cgr.document, xml), -1) << r;
    EXPECT_TRUE(xml.empty());
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(FrameTolerancingStream("<a/>", r, bytes), -1);
  }
  // The stream block differs from the two functions above: at index 3 it succeeds with no content,
  // while index 19, outside the range, is an error.
  AnnotatedCgr old(3);
  CCGRAnnotMainDataStream3Block stream;
  EXPECT_EQ(stream.BuildContent(old.document), 0);
  EXPECT_TRUE(stream.m_content.empty());
  AnnotatedCgr outside(19);
  EXPECT_EQ(stream.BuildContent(outside.document), -1);
}

TEST(CgrAnnotationXmlTest, StreamFramingByRelease) {
  // The bare & shows that framing takes the text as plain bytes: index 4 turns it into 26 and
  // escapes nothing.
  const std::string xml = "<a>&</a>";  // L = 8
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(FrameTolerancingStream(xml, 4, bytes), 0);
  std::vector<std::uint8_t> expected = {0xFF, 18, 0, 0, 0};
  for (char c : std::string("3C613E263C2F613E0A")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(bytes, expected);

  // Index 6: the length is the text's. Index 5: a release-15 reader takes
  // 4 off the length, so it counts 4 blanks more, which follow the text.
  ASSERT_EQ(FrameTolerancingStream(xml, 6, bytes), 0);
  expected = {0xFF, 8, 0, 0, 0};
  expected.insert(expected.end(), xml.begin(), xml.end());
  EXPECT_EQ(bytes, expected);
  ASSERT_EQ(FrameTolerancingStream(xml, 5, bytes), 0);
  expected = {0xFF, 12, 0, 0, 0};
  expected.insert(expected.end(), xml.begin(), xml.end());
  expected.insert(expected.end(), {' ', ' ', ' ', ' '});
  EXPECT_EQ(bytes, expected);

  const std::string leadText =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Functional_Tolerancing_Annotation Version=\"52600\" "
      "StreamVersion=\"1\"><AnnotationSet Standard=\"ISO_3D\"><TPSId Name=\"Unsupported version of FTA data\" "
      "Uuid=\"1\"/><TPSLoc Type=\"0\" Id=\"\" Status=\"1\"/></AnnotationSet></Functional_Tolerancing_Annotation>";
  // Guards the literal itself, since 284 is also the uncompressed length that the framed streams
  // below have to state.
  ASSERT_EQ(leadText.size(), 284u);
  // Small and incompressible texts too: the compressed form may be longer than the text.
  for (const std::string& text : {xml, std::string("\x01\xFE\x7F\x80", 4), std::string(5000, 'x')}) {
    for (int r : {7, 8, 18}) {
      ASSERT_EQ(FrameTolerancingStream(text, r, bytes), 0);
      // The prefix takes 203 bytes: 0xFF and a 4-byte length, the size byte 186 and its 186 bytes
      // (6 to 191), 0x01, 0xFF and the text's length, 0xFF and the compressed length. Asserting
      // more than 203 allows the fixed offsets below to be read.
      ASSERT_GT(bytes.size(), 203u);
      EXPECT_EQ(bytes[0], 0xFF);
      EXPECT_EQ(Le32(bytes, 1), 284u);
      EXPECT_EQ(bytes[5], 186);
      EXPECT_EQ(bytes[6], 0x78);
      EXPECT_EQ(bytes[7], 0xDA);
      EXPECT_EQ(Inflate(bytes.data() + 6, 186, 1000), leadText);
      EXPECT_EQ(bytes[192], 0x01);
      EXPECT_EQ(bytes[193], 0xFF);
      EXPECT_EQ(Le32(bytes, 194), text.size());
      EXPECT_EQ(bytes[198], 0xFF);
      const std::uint32_t c = Le32(bytes, 199);
      EXPECT_EQ(bytes.size(), c + 203u);
      EXPECT_EQ(bytes[203], 0x78);
      EXPECT_EQ(bytes[204], 0xDA);
      // The 16 spare bytes let a result that is slightly too long show up as a different text
      // instead of a zlib buffer error.
      EXPECT_EQ(Inflate(bytes.data() + 203, c, text.size() + 16), text);
    }
  }
}

TEST(CgrAnnotationXmlTest, XmlStreamOfADocument) {
  for (int r : {4, 5, 6, 7, 8, 10, 18}) {
    AnnotatedCgr cgr(r);
    cgr.AddText(1, 1, 1, "Hello");
    cgr.AddPlane(1);
    std::string xml;
    ASSERT_EQ(BuildTolerancingXml(cgr.document, xml), 0);
    CCGRAnnotMainDataStream3Block stream;
    ASSERT_EQ(stream.BuildContent(cgr.document), 0) << r;
    EXPECT_EQ(stream.m_xmlLength, xml.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.m_content.data());
    EXPECT_TRUE(stream.m_contentIsBytes);
    // Index 4 doubles the XML and adds two characters for "0A"; 5 and 6 add the 5-byte prefix, and
    // 5 its four blanks. From 7 on the compressed size is not known beforehand, so the XML is
    // inflated from byte 203 and compared.
    if (r == 4) EXPECT_EQ(stream.m_content.size(), 5 + 2 * xml.size() + 2);
    else if (r <= 6) EXPECT_EQ(stream.m_content.size(), 5 + xml.size() + (r == 5 ? 4 : 0));
    else EXPECT_EQ(Inflate(bytes + 203, stream.m_content.size() - 203, xml.size()), xml);
  }
}

}  // namespace
