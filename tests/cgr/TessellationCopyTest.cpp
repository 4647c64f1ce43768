// Deep copies of the host's tessellation and CGR annotation data.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "cgr/BodyCGR.h"
#include "cgr/TessellationCopy.h"

namespace {

using Colour = std::array<int, 4>;

// Widened to int so that a failed comparison prints numbers, not characters. The reference to an
// array of four keeps other sizes from compiling.
Colour ColourOf(const std::uint8_t (&bytes)[4]) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

char* MallocText(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// The points arrays hold two floats for each 2D point. A refusal case further down releases such
// an array with free, so malloc and free must stay a pair.
float* MallocFloats(std::initializer_list<float> values) {
  auto* array = static_cast<float*>(std::malloc(values.size() * sizeof(float)));
  std::copy(values.begin(), values.end(), array);
  return array;
}

// A host tessellation whose arrays the test owns: two vertices' worth of
// triangles on one face, one coordinate edge and one indexed edge.
struct HostTess {
  // vertexCount and normalCount count floats, not vertices: 9 is three vertices. The strip lengths
  // 3 and 1 add up to the four strip indices. tess points into this same object, so a copied
  // HostTess would still point at the first one's arrays; the tests build each in place.
  std::vector<float> vertices{0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<int> triangles{0, 1, 2};
  std::vector<int> stripLengths{3, 1};
  std::vector<int> stripIndices{0, 1, 2, 0};
  std::vector<int> fanLengths{3};
  std::vector<int> fanIndices{2, 1, 0};
  std::vector<float> edgeCoordinates{0, 0, 0, 1, 0, 0};
  std::vector<int> edgeIndices{0, 2};
  std::vector<float> texture{0.0f, 0.5f, 1.0f};
  std::vector<unsigned char> pixels{1, 2, 3, 4};
  K7RFaceTess faces[1];
  K7REdgeTess edges[2];
  K7RBodyTess tess;

  HostTess() {
    tess.vertexCount = 9;
    tess.vertices = vertices.data();
    tess.normalCount = 9;
    tess.normals = normals.data();
    K7RFaceTess& face = faces[0];
    face.triangleCount = 1;
    face.triangles = triangles.data();
    face.stripCount = 2;
    face.stripLengths = stripLengths.data();
    face.stripIndices = stripIndices.data();
    face.fanCount = 1;
    face.fanLengths = fanLengths.data();
    face.fanIndices = fanIndices.data();
    face.faceId = 12;
    tess.faceCount = 1;
    tess.faces = faces;
    // The copy does not take this value: its edge keeps the colour bytes FF 00 FF FF.
    edges[0].red = 10;
    edges[0].pointCount = 2;
    edges[0].coordinates = edgeCoordinates.data();
    edges[1].pointCount = 2;
    edges[1].indexed = 1;
    edges[1].pointIndices = edgeIndices.data();
    tess.edgeCount = 2;
    tess.edges = edges;
    tess.textureDimension = 1;
    tess.textureCoordinates = texture.data();
    tess.boundingSphere.radius = 2.0f;
    tess.boundingSphere.centerZ = 1.0f;
  }
  // This body runs before tess is destroyed, so the material no longer points at a vector's memory
  // or a literal when its own destructor runs.
  ~HostTess() {
    // The pixels and the path of the material are the test's vectors and literals.
    tess.material.texture.pixels = nullptr;
    tess.material.texture.pathName = nullptr;
  }
};

TEST(TessellationCopy, FaceRecordsTakeReorderedColourBytesAndAClampedFaceId) {
  struct Case {
    const char* name;
    unsigned char red, green, blue, transparency;
    int faceId;
    Colour bytes;
    int storedId;
  };
  // The stored order is 255 - transparency, blue, green, red: 1, 2, 3 with 0x10 gives EF 03 02 01.
  // The negative face ids -1 and -30 both become 0.
  const Case cases[] = {
      {"default face", 210, 210, 255, 0, -1, {0xFF, 0xFF, 0xD2, 0xD2}, 0},
      {"transparent", 1, 2, 3, 0x10, 7, {0xEF, 3, 2, 1}, 7},
      {"fully transparent", 0, 0, 0, 255, -30, {0x00, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    K7RFaceTess face;
    face.red = c.red;
    face.green = c.green;
    face.blue = c.blue;
    face.transparency = c.transparency;
    face.faceId = c.faceId;
    FaceTessRecord record;
    ASSERT_TRUE(CopyFaceTess(face, record));
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(ColourOf(record.colour), c.bytes);
    EXPECT_EQ(record.faceId, c.storedId);
  }
}

TEST(TessellationCopy, TheNormalIsTakenOnlyFromAPlanarFace) {
  // With planar 0 the record keeps its default normal, 1 in x and 0 in z, and ignores the host's 0
  // and 1. Box and sphere are copied in both rounds.
  for (unsigned char planar : {0, 1}) {
    K7RFaceTess face;
    face.planar = planar;
    face.normal[0] = 0.0f;
    face.normal[2] = 1.0f;
    face.boxCenter[1] = 4.0f;
    face.boxDimension[2] = 5.0f;
    face.boundingSphere.radius = 3.0f;
    FaceTessRecord record;
    ASSERT_TRUE(CopyFaceTess(face, record));
    EXPECT_EQ(record.planar, planar);
    EXPECT_EQ(record.normal[0], planar ? 0.0f : 1.0f);
    EXPECT_EQ(record.normal[2], planar ? 1.0f : 0.0f);
    EXPECT_EQ(record.boxCentre[1], 4.0f);
    EXPECT_EQ(record.boxDimension[2], 5.0f);
    EXPECT_EQ(record.boundingSphere.radius, 3.0f);
  }
}

TEST(TessellationCopy, TheCopyOutlivesEveryHostArray) {
  // Held by pointer so that the host can be destroyed in mid-test; a copy that still shared an
  // array would then read freed memory.
  auto host = std::make_unique<HostTess>();
  host->tess.materialFlag = 1;
  host->tess.material.diffuse[1] = 0.25f;
  host->tess.material.textureFlag = 1;
  host->tess.material.texture.pixelLength = 4;
  host->tess.material.texture.pixels = host->pixels.data();
  // The field is a plain char pointer, so the literal needs a cast. The HostTess destructor clears
  // it before the material is destroyed.
  host->tess.material.texture.pathName = const_cast<char*>("wood.png");
  host->tess.material.texture.sizeX = 2;
  CBodyCGR body;
  ASSERT_TRUE(CopyBodyTess(host->tess, body));
  host.reset();  // every host array is gone; the copy is read from here on

  EXPECT_EQ(body.vertexCount, 9);
  EXPECT_EQ(body.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(body.normalCount, 9);
  EXPECT_EQ(body.normals.size(), 9u);
  EXPECT_EQ(body.boundingSphere.radius, 2.0f);
  EXPECT_EQ(body.boundingSphere.centerZ, 1.0f);
  ASSERT_EQ(body.faces.size(), 1u);
  const FaceTessRecord& face = *body.faces[0];
  EXPECT_EQ(face.faceId, 12);
  EXPECT_EQ(face.triangleCount, 1);
  EXPECT_EQ(face.triangles, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(face.stripCount, 2);
  EXPECT_EQ(face.stripLengths, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(face.stripIndices, (std::vector<std::int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(face.fanCount, 1);
  EXPECT_EQ(face.fanIndices, (std::vector<std::int32_t>{2, 1, 0}));

  ASSERT_EQ(body.edges.size(), 2u);
  const EdgeTessRecord& byCoordinates = *body.edges[0];
  EXPECT_EQ(ColourOf(byCoordinates.colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));  // the host's red is not taken
  EXPECT_EQ(byCoordinates.pointCount, 2);
  EXPECT_EQ(byCoordinates.indexed, 0);
  // Three values per point and one spare.
  EXPECT_EQ(byCoordinates.coordinates, (std::vector<float>{0, 0, 0, 1, 0, 0, 0}));
  // An edge holds either coordinates or indices, chosen by its indexed flag; the other vector
  // stays empty.
  EXPECT_TRUE(byCoordinates.pointIndices.empty());
  const EdgeTessRecord& byIndices = *body.edges[1];
  EXPECT_EQ(byIndices.indexed, 1);
  EXPECT_EQ(byIndices.pointIndices, (std::vector<std::int32_t>{0, 2}));
  EXPECT_TRUE(byIndices.coordinates.empty());

  // Nine vertex floats are three vertices: three values of dimension 1.
  EXPECT_EQ(body.textureCoordinates, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(body.materialFlag, 1);
  EXPECT_EQ(body.material.diffuse[1], 0.25f);
  EXPECT_EQ(body.material.texture.sizeX, 2);
  ASSERT_NE(body.material.texture.pixels, nullptr);
  EXPECT_EQ(body.material.texture.pixelLength, 4);
  // Reads one byte past pixelLength and relies on the copy adding a zero byte after the four
  // pixels.
  EXPECT_EQ(std::vector<unsigned char>(body.material.texture.pixels, body.material.texture.pixels + 5),
            (std::vector<unsigned char>{1, 2, 3, 4, 0}));
  ASSERT_NE(body.material.texture.pathName, nullptr);
  EXPECT_STREQ(body.material.texture.pathName, "wood.png");
}

TEST(TessellationCopy, TextureCoordinatesAndMaterialFollowTheirFlags) {
  // Dimension 1 takes 3 * 1 = 3 values and dimension 3 takes 3 * 3 = 9. Dimensions 0 and 4 take
  // none, yet the number itself is kept. Pixels are copied when both flags are 1; a material flag
  // of 2 is stored but brings no pixels.
  struct Case {
    int dimension;
    unsigned char materialFlag;
    unsigned char textureFlag;
    std::size_t textureValues;
    bool pixels;
  };
  // Nine vertex floats: three vertices.
  const Case cases[] = {
      {0, 0, 0, 0, false}, {1, 1, 0, 3, false}, {3, 1, 1, 9, true}, {4, 2, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension);
    HostTess host;
    // Nine floats are enough for dimension 3, the largest one whose values are copied in these
    // rows.
    std::vector<float> texture(9, 0.5f);
    host.tess.textureDimension = c.dimension;
    host.tess.textureCoordinates = texture.data();
    host.tess.materialFlag = c.materialFlag;
    host.tess.material.textureFlag = c.textureFlag;
    host.tess.material.texture.pixelLength = 4;
    host.tess.material.texture.pixels = host.pixels.data();
    CBodyCGR body;
    ASSERT_TRUE(CopyBodyTess(host.tess, body));
    EXPECT_EQ(body.textureDimension, c.dimension);
    EXPECT_EQ(body.textureCoordinates.size(), c.textureValues);
    EXPECT_EQ(body.materialFlag, c.materialFlag);
    EXPECT_EQ(body.material.texture.pixels != nullptr, c.pixels);
  }
}

TEST(TessellationCopy, PositiveCountsWithoutTheirArraysAreRefusedUnread) {
  // spoil changes one thing in a host that is otherwise complete, so a refusal can be put down to
  // that change.
  struct Case {
    const char* name;
    std::function<void(HostTess&)> spoil;
  };
  const Case cases[] = {
      {"normals", [](HostTess& h) { h.tess.normals = nullptr; }},
      {"faces", [](HostTess& h) { h.tess.faces = nullptr; }},
      {"edges", [](HostTess& h) { h.tess.edges = nullptr; }},
      {"vertices", [](HostTess& h) { h.tess.vertices = nullptr; }},
      {"triangles", [](HostTess& h) { h.faces[0].triangles = nullptr; }},
      {"strip lengths", [](HostTess& h) { h.faces[0].stripLengths = nullptr; }},
      {"strip indices", [](HostTess& h) { h.faces[0].stripIndices = nullptr; }},
      {"negative strip length", [](HostTess& h) { h.stripLengths[1] = -1; }},
      {"fan lengths", [](HostTess& h) { h.faces[0].fanLengths = nullptr; }},
      {"fan indices", [](HostTess& h) { h.faces[0].fanIndices = nullptr; }},
      {"edge coordinates", [](HostTess& h) { h.edges[0].coordinates = nullptr; }},
      {"edge indices", [](HostTess& h) { h.edges[1].pointIndices = nullptr; }},
      {"texture coordinates", [](HostTess& h) { h.tess.textureCoordinates = nullptr; }},
      {"pixel bytes",
       [](HostTess& h) {
         // Both flags must be 1 for the pixels to be looked at; the length of 4 then meets a null
         // pointer.
         h.tess.materialFlag = 1;
         h.tess.material.textureFlag = 1;
         h.tess.material.texture.pixelLength = 4;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostTess host;
    c.spoil(host);
    CBodyCGR body;
    EXPECT_FALSE(CopyBodyTess(host.tess, body));
  }
  // Counts of zero or below need no arrays.
  HostTess bare;
  bare.tess.vertexCount = 0;
  bare.tess.vertices = nullptr;
  bare.tess.normalCount = -3;
  bare.tess.normals = nullptr;
  bare.tess.edgeCount = 0;
  bare.tess.edges = nullptr;
  // textureDimension is still 1 here: zero vertices need zero values, so the null array is
  // accepted.
  bare.tess.textureCoordinates = nullptr;
  // A default face replaces the filled one, so no count is left over from it. The strip count of
  // -1, like the -3 for normals, is stored as 0 and not as given.
  bare.faces[0] = K7RFaceTess();
  bare.faces[0].stripCount = -1;
  CBodyCGR body;
  ASSERT_TRUE(CopyBodyTess(bare.tess, body));
  EXPECT_EQ(body.normalCount, 0);
  EXPECT_EQ(body.faces[0]->stripCount, 0);
}

// ---- CGR annotation data ----

TEST(TessellationCopy, PrimitivesCopyByKindWithTheirColour) {
  K7RCGR2DPolyLine line;
  line.pointCount = 2;
  line.points = MallocFloats({1, 2, 3, 4});
  line.lineType = 3;
  K7RCGR2DArcCircle circle;
  circle.radius = 7.0f;
  K7RCGR2DArcEllipse ellipse;
  ellipse.secondRadius = 4.0f;
  K7RCGR2DPolygon polygon;
  polygon.pointCount = 1;
  polygon.points = MallocFloats({5, 6});
  K7RCGR2DRectangle rectangle;
  rectangle.topRightX = 9.0f;
  K7RCGR2DGeometricText text;
  text.text = MallocText("A1");
  text.characterHeight = 5.0f;
  K7RCGRArrowSymbol arrow;
  arrow.symbolType = 2;
  // The position in this array is the kind number, from 0 for the polyline to 6 for the arrow. The
  // loop compares against the index, so the order has to stay.
  K7RCGRGraphicPrimitive* all[] = {&line, &circle, &ellipse, &polygon, &rectangle, &text, &arrow};
  for (int kind = 0; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    K7RCGRGraphicPrimitive* source = all[kind];
    // A different red for each kind shows that the base fields are copied with every derived type.
    source->red = 10 + kind;
    std::unique_ptr<K7RCGRGraphicPrimitive> copy = CopyCGRGraphicPrimitive(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kind);
    EXPECT_EQ(copy->red, 10 + kind);
    EXPECT_NE(copy.get(), source);
  }
  auto lineCopy = CopyCGRGraphicPrimitive(line);
  // The cast yields null if the copy was made as another class, so this checks the real type and
  // not just the kind number.
  auto* copiedLine = dynamic_cast<K7RCGR2DPolyLine*>(lineCopy.get());
  ASSERT_NE(copiedLine, nullptr);
  EXPECT_EQ(copiedLine->lineType, 3);
  ASSERT_EQ(copiedLine->pointCount, 2);
  EXPECT_NE(copiedLine->points, line.points);
  EXPECT_EQ(std::vector<float>(copiedLine->points, copiedLine->points + 4), (std::vector<float>{1, 2, 3, 4}));
  auto polygonCopy = CopyCGRGraphicPrimitive(polygon);
  auto* copiedPolygon = dynamic_cast<K7RCGR2DPolygon*>(polygonCopy.get());
  ASSERT_NE(copiedPolygon, nullptr);
  EXPECT_EQ(std::vector<float>(copiedPolygon->points, copiedPolygon->points + 2), (std::vector<float>{5, 6}));
  auto circleCopy = CopyCGRGraphicPrimitive(circle);
  EXPECT_EQ(dynamic_cast<K7RCGR2DArcCircle&>(*circleCopy).radius, 7.0f);
}

TEST(TessellationCopy, AGeometricTextWithoutAFontGetsMonos) {
  struct Case {
    const char* font;
    const char* text;
    const char* copiedFont;
  };
  // A missing font becomes Monos.pfb, but a missing text stays null. A font that is given is
  // copied as it stands.
  const Case cases[] = {{nullptr, "A1", "Monos.pfb"}, {"SSS1", "B2", "SSS1"}, {nullptr, nullptr, "Monos.pfb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copiedFont);
    K7RCGR2DGeometricText text;
    if (c.font != nullptr) text.fontName = MallocText(c.font);
    if (c.text != nullptr) text.text = MallocText(c.text);
    text.frame[7] = 8.0f;
    auto copy = CopyCGRGraphicPrimitive(text);
    auto& copied = dynamic_cast<K7RCGR2DGeometricText&>(*copy);
    ASSERT_NE(copied.fontName, nullptr);
    EXPECT_STREQ(copied.fontName, c.copiedFont);
    EXPECT_NE(copied.fontName, text.fontName);
    if (c.text == nullptr) {
      EXPECT_EQ(copied.text, nullptr);
    } else {
      EXPECT_STREQ(copied.text, c.text);
      EXPECT_NE(copied.text, text.text);
    }
    EXPECT_EQ(copied.frame[7], 8.0f);
  }
}

TEST(TessellationCopy, UncopyablePrimitivesAreRefused) {
  // make returns a base pointer, so a row can build a derived object and then change its kind or
  // count.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<K7RCGRGraphicPrimitive>()> make;
  };
  const Case cases[] = {
      {"kind 7",
       [] {
         // The kinds run from 0 to 6, so 7 is the first past the end, although the object itself
         // is a complete circle.
         auto p = std::make_unique<K7RCGR2DArcCircle>();
         p->kind = 7;
         return std::unique_ptr<K7RCGRGraphicPrimitive>(std::move(p));
       }},
      {"kind -1", [] { return std::make_unique<K7RCGRGraphicPrimitive>(); }},
      {"arrow calling itself a polyline",
       [] {
         // The number is a valid one but belongs to another class. The copier has to hold it
         // against the object's real type; treating an arrow as a polyline would read fields the
         // object does not have.
         auto p = std::make_unique<K7RCGRArrowSymbol>();
         p->kind = 0;
         return std::unique_ptr<K7RCGRGraphicPrimitive>(std::move(p));
       }},
      {"polyline with a count and no points",
       [] {
         // The count is 3 while points is still null; copying by the count alone would read
         // through null.
         auto p = std::make_unique<K7RCGR2DPolyLine>();
         p->pointCount = 3;
         return std::unique_ptr<K7RCGRGraphicPrimitive>(std::move(p));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = c.make();
    EXPECT_EQ(CopyCGRGraphicPrimitive(*source), nullptr);
  }
}

// Gives each axis line the same count. For 0 or -1 no array is allocated and points stays null;
// otherwise the zeroed array holds two floats per point, with 2.5 as the first x.
void GiveAxisLines(K7RCGRViewPlane& plane, int points) {
  for (K7RCGR2DPolyLine& line : plane.axisLines) {
    line.pointCount = points;
    if (points > 0) {
      line.points = static_cast<float*>(std::calloc(2 * static_cast<std::size_t>(points), sizeof(float)));
      line.points[0] = 2.5f;
    }
  }
}

TEST(TessellationCopy, AViewPlaneCopiesItsAxisLinesAndClearsTheFlagWithoutPoints) {
  // The test leaves axisLinesFlag alone: the copy has 1 where the lines have points and 0 for the
  // bare planes. viewFrameFlag is set to 0 and must come through as 0.
  auto plane = std::make_unique<K7RCGRViewPlane>();
  GiveAxisLines(*plane, 2);
  plane->firstTransformation[3] = 10.0f;
  plane->secondTransformation[15] = 2.0f;
  plane->arrows[1].size = 3.0f;
  plane->viewFrameFlag = 0;
  plane->frameRectangle.topRightY = 6.0f;
  plane->boundingSphere.radius = 50.0f;
  std::unique_ptr<K7RCGRViewPlane> copy = CopyCGRViewPlane(*plane);
  plane.reset();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->axisLinesFlag, 1);
  EXPECT_EQ(copy->viewFrameFlag, 0);
  EXPECT_EQ(copy->firstTransformation[3], 10.0f);
  EXPECT_EQ(copy->secondTransformation[15], 2.0f);
  for (const K7RCGR2DPolyLine& line : copy->axisLines) {
    ASSERT_EQ(line.pointCount, 2);
    EXPECT_EQ(line.points[0], 2.5f);
  }
  EXPECT_EQ(copy->arrows[1].size, 3.0f);
  EXPECT_EQ(copy->frameRectangle.topRightY, 6.0f);
  EXPECT_EQ(copy->boundingSphere.radius, 50.0f);

  // A count of 0 or -1 is no error: the plane is copied, with its axis line flag cleared and null
  // points.
  for (int points : {0, -1}) {
    K7RCGRViewPlane bare;
    GiveAxisLines(bare, points);
    auto bareCopy = CopyCGRViewPlane(bare);
    ASSERT_NE(bareCopy, nullptr);
    EXPECT_EQ(bareCopy->axisLinesFlag, 0);
    EXPECT_EQ(bareCopy->axisLines[0].points, nullptr);
  }
  K7RCGRViewPlane missing;
  // A single line with a positive count and no array is enough to refuse the whole plane.
  missing.axisLines[2].pointCount = 4;
  EXPECT_EQ(CopyCGRViewPlane(missing), nullptr);
}

// An annotation with a text and a circle, a frame of one rectangle and one leader.
std::unique_ptr<K7RCGRAnnotation> MakeAnnotation() {
  // The allocation differs by part: pointer arrays with calloc, primitives and shapes with new,
  // leaders with new[], line points with malloc. Code that releases a part by hand, as the refusal
  // cases do, must use the matching call.
  auto annotation = std::make_unique<K7RCGRAnnotation>();
  annotation->annotationType = 3;
  annotation->transformation[12] = 5.0f;
  annotation->boundingSphere.radius = 4.0f;
  annotation->viewPlaneId = 1;
  annotation->primitiveCount = 2;
  annotation->primitives =
      static_cast<K7RCGRGraphicPrimitive**>(std::calloc(2, sizeof(K7RCGRGraphicPrimitive*)));
  auto* text = new K7RCGR2DGeometricText();
  text->text = MallocText("Note");
  annotation->primitives[0] = text;
  annotation->primitives[1] = new K7RCGR2DArcCircle();
  annotation->frame.shapeCount = 1;
  annotation->frame.shapes = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(1, sizeof(K7RCGRGraphicPrimitive*)));
  annotation->frame.shapes[0] = new K7RCGR2DRectangle();
  annotation->leaderCount = 1;
  annotation->leaders = new K7RCGRLeader[1];
  annotation->leaders[0].line.pointCount = 2;
  annotation->leaders[0].line.points = MallocFloats({0, 0, 1, 1});
  annotation->leaders[0].arrow.angle = 30.0f;
  return annotation;
}

TEST(TessellationCopy, AnAnnotationCopiesPrimitivesFrameAndLeaders) {
  auto annotation = MakeAnnotation();
  std::unique_ptr<K7RCGRAnnotation> copy = CopyCGRAnnotation(*annotation);
  annotation.reset();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->annotationType, 3);
  EXPECT_EQ(copy->transformation[12], 5.0f);
  EXPECT_EQ(copy->boundingSphere.radius, 4.0f);
  EXPECT_EQ(copy->viewPlaneId, 1);
  ASSERT_EQ(copy->primitiveCount, 2);
  auto& text = dynamic_cast<K7RCGR2DGeometricText&>(*copy->primitives[0]);
  EXPECT_STREQ(text.text, "Note");
  // The note was made without a font, so this shows that primitives inside an annotation are
  // copied by the same rules as a single one.
  EXPECT_STREQ(text.fontName, "Monos.pfb");
  EXPECT_EQ(copy->primitives[1]->kind, 1);
  ASSERT_EQ(copy->frame.shapeCount, 1);
  EXPECT_EQ(copy->frame.shapes[0]->kind, 4);
  ASSERT_EQ(copy->leaderCount, 1);
  ASSERT_EQ(copy->leaders[0].line.pointCount, 2);
  EXPECT_EQ(copy->leaders[0].line.points[3], 1.0f);
  EXPECT_EQ(copy->leaders[0].arrow.angle, 30.0f);

  // A frame without shapes (count -1) stays without.
  K7RCGRAnnotation bare;
  auto bareCopy = CopyCGRAnnotation(bare);
  ASSERT_NE(bareCopy, nullptr);
  // The -1 is kept here, while a negative strip count of a face turns into 0.
  EXPECT_EQ(bareCopy->frame.shapeCount, -1);
  EXPECT_EQ(bareCopy->frame.shapes, nullptr);
  EXPECT_EQ(bareCopy->primitives, nullptr);
  EXPECT_EQ(bareCopy->leaders, nullptr);
}

TEST(TessellationCopy, AnAnnotationWithAnUncopyablePartIsRefusedWhole) {
  // spoil damages one part of a complete annotation and leaves the counts alone, so the copier
  // meets a count that promises more than is there, or a kind it does not know. Parts that could
  // be copied do not help: the result is null as a whole.
  struct Case {
    const char* name;
    std::function<void(K7RCGRAnnotation&)> spoil;
  };
  const Case cases[] = {
      {"primitive of kind 9", [](K7RCGRAnnotation& a) { a.primitives[1]->kind = 9; }},
      {"primitive of kind -2", [](K7RCGRAnnotation& a) { a.primitives[0]->kind = -2; }},
      {"null primitive",
       [](K7RCGRAnnotation& a) {
         // Deleted first, as overwriting the pointer would leak the circle.
         delete a.primitives[1];
         a.primitives[1] = nullptr;
       }},
      {"no primitive array",
       [](K7RCGRAnnotation& a) {
         // The primitives have to be deleted before their array, which holds the remaining
         // pointers to them. primitiveCount stays 2.
         K7RCGRGraphicPrimitive** array = a.primitives;
         for (int i = 0; i < a.primitiveCount; ++i) delete array[i];
         std::free(array);
         a.primitives = nullptr;
       }},
      {"frame shape of kind 8", [](K7RCGRAnnotation& a) { a.frame.shapes[0]->kind = 8; }},
      {"no leader array",
       [](K7RCGRAnnotation& a) {
         // Allocated with new[], so delete[] is needed; leaderCount stays 1.
         delete[] a.leaders;
         a.leaders = nullptr;
       }},
      {"leader line without points",
       [](K7RCGRAnnotation& a) {
         // pointCount stays 2 while the array is gone. The failure lies in a line inside a leader,
         // and still the whole copy is refused.
         std::free(a.leaders[0].line.points);
         a.leaders[0].line.points = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto annotation = MakeAnnotation();
    c.spoil(*annotation);
    EXPECT_EQ(CopyCGRAnnotation(*annotation), nullptr);
  }
}

}  // namespace
