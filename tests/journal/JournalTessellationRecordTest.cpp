// Journal records of CGR documents and tessellations, and the pixel side file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;

// Checks the journal text for CGR records, from instances, spheres and transforms to edge, wire
// and body tessellations and materials, plus the pixel files written beside the journal. Simple
// records go through ExpectRecords, one journal per row. Body tests use OnlyBody, which cuts off
// the record's frame, and a BodyTessData fixture whose tessellation points into its own arrays; a
// test adjusts that tessellation and then writes it. Expected bodies are joined from shared
// constants that mirror the values set by the helpers, so a helper and its constant must change
// together. The texture tests name their journal, because pixel file names are derived from it.
struct RecordCase {
  const char* label;
  std::function<void(CCatiaV5File*)> write;
  const char* type;
  int eid;
  std::string body;
};

// Every row gets a new journal and is expected as record 1, so rows can be added or reordered
// freely. The label is streamed into the failure message because all rows share one check.
void ExpectRecords(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    JournalFile journal;
    c.write(journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, c.type, c.eid, c.body)) << c.label;
  }
}

// The body of one record written by `write`, or "no record".
std::string OnlyBody(const std::function<void(CCatiaV5File*)>& write, const char* type, int eid) {
  JournalFile journal;
  write(journal.doc());
  const std::string records = journal.Records();
  // Repeats the record frame exactly, including its line breaks, with the number fixed at 1. The
  // closing part starts with a space and a line break, which therefore do not count as body text.
  const std::string head = "<Entity1 Type = \"" + std::string(type) + "\">\n<EID>" + std::to_string(eid) + "</EID>\n";
  const std::string tail = " \n</Entity1>";
  // Comes before the frame check so that a call that wrote nothing is told apart from one that
  // wrote a malformed record.
  if (records.empty()) return "no record";
  // The length test has to stand before the last comparison. For a text shorter than the tail, the
  // unsigned subtraction would wrap to a huge position and compare would throw. It also makes sure
  // head and tail do not overlap. If a second record follows, the text ends with Entity2's tag, so
  // it fails here too.
  if (records.compare(0, head.size(), head) != 0 || records.size() < head.size() + tail.size() ||
      records.compare(records.size() - tail.size(), tail.size(), tail) != 0) {
    // Returns the whole journal text, so the failed comparison in the caller prints what was
    // really written.
    return "unexpected: " + records;
  }
  return records.substr(head.size(), records.size() - head.size() - tail.size());
}

// Face of a body tessellation with every field told apart.
K7RFaceTess PlanarFace(int* triangles) {
  K7RFaceTess face;
  face.red = 10;
  face.green = 200;
  face.blue = 255;
  face.transparency = 128;
  // Only the first two components are set. The third keeps the default of K7RFaceTess, as do
  // normal[1] and the sphere's centerZ, and kFaceBody expects zero for each of them.
  face.boxCenter[0] = 0.5f;
  face.boxCenter[1] = 0.5f;
  face.boxDimension[0] = 1.0f;
  face.boxDimension[1] = 2.0f;
  face.boundingSphere.radius = 0.75f;
  face.boundingSphere.centerX = 0.5f;
  face.boundingSphere.centerY = 0.25f;
  // Decides whether the normal is written: a planar face has a FaceNormal element, and with 0 here
  // it is left out even though the normal is still set.
  face.planar = 1;
  face.normal[0] = 0;
  face.normal[2] = 1;
  // Counts triangles, not indices: one triangle means three entries in the array.
  face.triangleCount = 1;
  // The face keeps the caller's pointer, so the array must live at least as long as the face is
  // used.
  face.triangles = triangles;
  face.faceId = 4;
  return face;
}

// Text for the face built by PlanarFace, value for value. The counts of strips and fans are
// written even when they are 0, but without any list after them.
const char kFaceBody[] =
    "<FaceDetails><IsPlanar>Yes</IsPlanar><BoxDimension>1.000000,2.000000,0.000000</BoxDimension>"
    "<BoxCenter>0.500000,0.500000,0.000000</BoxCenter><FaceBoundingSphereData><Radius>0.750000</Radius>"
    "<X>0.500000</X><Y>0.250000</Y><Z>0.000000</Z></FaceBoundingSphereData>"
    "<FaceNormal>0.000000,0.000000,1.000000</FaceNormal><Transparency>128</Transparency>"
    "<Color>10,200,255</Color><FaceID>4</FaceID><nTriangles>1</nTriangles><TriangleIndices>0,1,2"
    "</TriangleIndices><nStrips>0</nStrips><nFans>0</nFans></FaceDetails>";

// Matches the sphere that the BodyTessData constructor sets: radius 2 around 1, -1, 0.5.
const char kBodySphere[] =
    "<BodyBoundingSphereData><Radius>2.000000</Radius><X>1.000000</X><Y>-1.000000</Y><Z>0.500000</Z>"
    "</BodyBoundingSphereData>";

// A tessellation over host arrays of `vertexCount` values 0, 1, 2 ...
struct BodyTessData {
  // Both counts are numbers of floats, not of points: 9 vertex values describe the three corners
  // of one triangle. The vectors get their full size here, and the pointers handed to the
  // tessellation below stay valid because nothing resizes them afterwards.
  explicit BodyTessData(int vertexCount, int normalCount) : vertices(vertexCount), normals(normalCount) {
    for (int i = 0; i < vertexCount; ++i) vertices[i] = static_cast<float>(i);
    // Fills in the pattern 0, 0, 1, so each group of three is a unit normal along Z.
    for (int i = 0; i < normalCount; ++i) normals[i] = i % 3 == 2 ? 1.0f : 0.0f;
    // The face points to this object's triangles, and the tessellation below points to this
    // object's face. A copy of the fixture would still point into the original, so use it in
    // place.
    face = PlanarFace(triangles);
    tess.vertexCount = vertexCount;
    tess.normalCount = normalCount;
    tess.vertices = vertices.data();
    // An empty vector may return any pointer from data(), so the case without normals passes null
    // explicitly.
    tess.normals = normals.empty() ? nullptr : normals.data();
    tess.faceCount = 1;
    tess.faces = &face;
    tess.boundingSphere.radius = 2;
    tess.boundingSphere.centerX = 1;
    tess.boundingSphere.centerY = -1;
    tess.boundingSphere.centerZ = 0.5f;
  }
  // This body runs before the members are destroyed, and tess, declared last, is destroyed first,
  // by then with null pointers. Clearing the edges and texture coordinates matters too, because
  // tests attach their own local arrays there.
  ~BodyTessData() {
    // The arrays belong to this fixture, not to the tessellation.
    tess.vertices = nullptr;
    tess.normals = nullptr;
    tess.faces = nullptr;
    tess.edges = nullptr;
    tess.textureCoordinates = nullptr;
  }
  std::vector<float> vertices;
  std::vector<float> normals;
  int triangles[3] = {0, 1, 2};
  K7RFaceTess face;
  K7RBodyTess tess;
};

// Gives the text of the vertex values the fixture fills in: Floats(3) is
// "0.000000,1.000000,2.000000", with no comma at the end.
std::string Floats(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(i) + ".000000";
  }
  return out;
}

}  // namespace

TEST(JournalTessellationRecordTest, CgrDocumentRecords) {
  // The lambda is called on the spot, which lets the sphere be const although its fields are set
  // one by one.
  const K7RBoundingSphere sphere = [] {
    K7RBoundingSphere s;
    s.radius = 1.5f;
    s.centerX = 1;
    s.centerY = 2;
    s.centerZ = -3;
    return s;
  }();
  K7RTransform identity;
  // Steps through indices 0, 5, 10 and 15, the diagonal of the 4 by 4 matrix. The other twelve
  // values keep their defaults, which the identity row expects to be zero.
  for (int i = 0; i < 4; ++i) identity.m[5 * i] = 1.0;
  const int someCollection = 0;
  // Only its presence is recorded: the collection is never read.
  const auto* collection = reinterpret_cast<const K7RRepCollection*>(&someCollection);
  // A null collection or sphere still leaves a record carrying the error id passed in. A null
  // transform is different in that its body says "No Transform".
  ExpectRecords({
      {"instance", [](CCatiaV5File* d) { CLogFile::AddedRepInstance(3, 3, d); }, "AddRepInstance", 3,
       "<RepID>3</RepID>"},
      {"collection", [&](CCatiaV5File* d) { CLogFile::RepCollectionDetails(collection, 5, d); }, "K7RRepCollection", 5,
       "<BagRepDetails>Available</BagRepDetails>"},
      {"no collection", [](CCatiaV5File* d) { CLogFile::RepCollectionDetails(nullptr, -6014, d); },
       "K7RRepCollection", -6014, ""},
      {"sphere", [&](CCatiaV5File* d) { CLogFile::BoundingSphere(&sphere, 0, d); }, "K7RBoundingSphere", 0,
       "<BoundingSphereData><Radius>1.500000</Radius><X>1.000000</X><Y>2.000000</Y><Z>-3.000000</Z>"
       "</BoundingSphereData>"},
      {"no sphere", [](CCatiaV5File* d) { CLogFile::BoundingSphere(nullptr, -1, d); }, "K7RBoundingSphere", -1, ""},
      {"visualisation on", [](CCatiaV5File* d) { CLogFile::CGRVisualizationEnabled(true, 0, d); },
       "EnableVisualization", 0, "<IsVisualEnabled>Yes</IsVisualEnabled>"},
      {"visualisation off", [](CCatiaV5File* d) { CLogFile::CGRVisualizationEnabled(false, 0, d); },
       "EnableVisualization", 0, "<IsVisualEnabled>No</IsVisualEnabled>"},
      {"no transform", [](CCatiaV5File* d) { CLogFile::TransformationMatrix(nullptr, -6014, d); }, "K7RTransform",
       -6014, "<Transform>No Transform</Transform>"},
      {"identity", [&](CCatiaV5File* d) { CLogFile::TransformationMatrix(&identity, 0, d); }, "K7RTransform", 0,
       "<Transform>1.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 1.000000 , 0.000000 , 0.000000 , "
       "0.000000 , 0.000000 , 1.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 1.000000</Transform>"},
  });
}

// A null curve or wire still gives a record with its error id, while a wire that is present but
// bare gives a body with zero counts.
TEST(JournalTessellationRecordTest, CurveAndWireTessellations) {
  float first[] = {0, 1, 2, 3, 4, 5};
  float second[] = {1.5f, 2.5f, 3.5f};
  float points[] = {7, 8, 9};
  K7REdgeTess curve;
  // Unlike the vertex count of a body, this counts points: 2 points stand for the six floats in
  // the array.
  curve.pointCount = 2;
  curve.coordinates = first;
  curve.red = 10;
  curve.green = 20;
  curve.blue = 200;
  K7REdgeTess edges[2];
  // Takes over the curve's values, so the first edge inside the wire is expected with the same
  // text as the curve on its own.
  edges[0] = curve;
  edges[1].pointCount = 1;
  edges[1].coordinates = second;
  edges[1].red = 255;
  edges[1].green = 0;
  edges[1].blue = 1;
  K7RBoundingSphere sphere;
  // The centre is left at its default, which appears as three zeros in the expected text.
  sphere.radius = 4;
  K7RWireTess wire;
  wire.boundingSphere = &sphere;
  wire.edgeCount = 2;
  wire.edges = edges;
  // Counts points as well, so 1 covers the three floats of the array.
  wire.pointCount = 1;
  wire.points = points;
  wire.red = 0;
  wire.green = 128;
  wire.blue = 255;
  wire.transparency = 200;
  K7RWireTess bare;  // no sphere, no edges, no points
  // The bare wire shows what is optional. Without a sphere its element disappears, while the edge
  // and point groups remain with counts of 0. Its colour 0,255,255 and transparency 255 are the
  // defaults of K7RWireTess, so changing those defaults changes this row.
  ExpectRecords({
      {"curve", [&](CCatiaV5File* d) { CLogFile::CGRVisualData(&curve, 0, d); }, "K7REdgeTess", 0,
       "<EdgeTessData><nPoints>2</nPoints><Coord>0.000000,1.000000,2.000000,3.000000,4.000000,5.000000</Coord>"
       "<Color>10,20,200</Color></EdgeTessData>"},
      {"no curve", [](CCatiaV5File* d) { CLogFile::CGRVisualData(nullptr, -1, d); }, "K7REdgeTess", -1, ""},
      {"wire of two edges", [&](CCatiaV5File* d) { CLogFile::WireRepDetails(&wire, 2, d); }, "K7RWireTess", 2,
       "<WireRepData><BodyBoundingSphereData><Radius>4.000000</Radius><X>0.000000</X><Y>0.000000</Y>"
       "<Z>0.000000</Z></BodyBoundingSphereData><Color>0,128,255</Color><Transparency>200</Transparency>"
       "<EdgeData><nEdges>2</nEdges><nPoints>2</nPoints><Coord>0.000000,1.000000,2.000000,3.000000,4.000000,"
       "5.000000</Coord><Color>10,20,200</Color><nPoints>1</nPoints><Coord>1.500000,2.500000,3.500000</Coord>"
       "<Color>255,0,1</Color></EdgeData><PointData><nPoints>1</nPoints><Points>7.000000,8.000000,9.000000"
       "</Points></PointData></WireRepData>"},
      {"bare wire", [&](CCatiaV5File* d) { CLogFile::WireRepDetails(&bare, 2, d); }, "K7RWireTess", 2,
       "<WireRepData><Color>0,255,255</Color><Transparency>255</Transparency><EdgeData><nEdges>0</nEdges>"
       "</EdgeData><PointData><nPoints>0</nPoints><Points></Points></PointData></WireRepData>"},
      {"no wire", [](CCatiaV5File* d) { CLogFile::WireRepDetails(nullptr, -6014, d); }, "K7RWireTess", -6014, ""},
  });
}

TEST(JournalTessellationRecordTest, BodyOfOneTriangle) {
  BodyTessData data(9, 9);
  // Starts at a value the call is not expected to return, so the 0 checked below must have come
  // from BodyVisualData.
  int result = 1;
  const std::string body = OnlyBody([&](CCatiaV5File* d) { result = CLogFile::BodyVisualData(&data.tess, 6, d); },
                                    "K7RBodyTess", 6);
  EXPECT_EQ(result, 0);
  // Fixes the order of the parts: vertices, normals, faces, edges, sphere, texture dimension,
  // material. Both counts read 9 because they count floats.
  EXPECT_EQ(body, "<BodyTessData><nVertices>9</nVertices><Vertices>" + Floats(9) +
                      "</Vertices><nNormals>9</nNormals><Normals>0.000000,0.000000,1.000000,0.000000,0.000000,"
                      "1.000000,0.000000,0.000000,1.000000</Normals><nFaces>1</nFaces>" + kFaceBody +
                      "<nEdges>0</nEdges>" + kBodySphere + "<Dimension>0</Dimension><IsMaterial>No</IsMaterial>"
                      "</BodyTessData>");
}

// The table varies the normals and the texture dimension; the material is covered separately after
// the loop.
TEST(JournalTessellationRecordTest, BodyNormalsTexturesAndMaterial) {
  struct Case {
    const char* label;
    int vertices;
    int normals;
    int dimension;
    std::string normalPart;
    std::string texturePart;
  };
  // Sixteen values are enough for every row, even at four coordinates for each of four points. All
  // are equal, so only the number written matters.
  std::vector<float> coordinates(16, 0.25f);
  // The texture list holds one group of coordinates per whole vertex. With 12 floats and dimension
  // 2 that is 12 / 3 * 2 = 8 values; with 10 floats and dimension 1 the leftover float is ignored
  // and 3 values remain. Dimensions 0 and 4 are recorded as numbers but get no list, although
  // coordinates are attached. With no normals the count 0 stands alone.
  const Case cases[] = {
      {"three normals", 9, 3, 0, "<nNormals>3</nNormals><Normals>0.000000,0.000000,1.000000</Normals>",
       "<Dimension>0</Dimension>"},
      {"no normals", 9, 0, 0, "<nNormals>0</nNormals>", "<Dimension>0</Dimension>"},
      {"dimension 2 on 12 values", 12, 0, 2, "<nNormals>0</nNormals>",
       "<Dimension>2</Dimension><TextureCoord>0.250000,0.250000,0.250000,0.250000,0.250000,0.250000,0.250000,"
       "0.250000</TextureCoord>"},
      {"dimension 1 on 10 values", 10, 0, 1, "<nNormals>0</nNormals>",
       "<Dimension>1</Dimension><TextureCoord>0.250000,0.250000,0.250000</TextureCoord>"},
      {"dimension 4", 12, 0, 4, "<nNormals>0</nNormals>", "<Dimension>4</Dimension>"},
  };
  for (const Case& c : cases) {
    BodyTessData data(c.vertices, c.normals);
    data.tess.textureDimension = c.dimension;
    // The fixture only borrows this pointer and its destructor clears it, so the vector can serve
    // all the rows.
    data.tess.textureCoordinates = coordinates.data();
    EXPECT_EQ(OnlyBody([&](CCatiaV5File* d) { CLogFile::BodyVisualData(&data.tess, 6, d); }, "K7RBodyTess", 6),
              "<BodyTessData><nVertices>" + std::to_string(c.vertices) + "</nVertices><Vertices>" +
                  Floats(c.vertices) + "</Vertices>" + c.normalPart + "<nFaces>1</nFaces>" + kFaceBody +
                  "<nEdges>0</nEdges>" + kBodySphere + c.texturePart + "<IsMaterial>No</IsMaterial></BodyTessData>")
        << c.label;
  }

  // With a material, its body-material text follows "<IsMaterial>Yes</IsMaterial>".
  BodyTessData data(9, 0);
  data.tess.materialFlag = 1;
  data.tess.material.ambientCoefficient = 0.5f;
  std::string material;
  // The expected material text comes from the same function the body record is compared against,
  // so the comparison below checks where the text is placed, not each of its fields.
  CLogFile::BodyMaterialData(&data.tess, material);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check. It is an ASSERT because an empty or wrong text would make the comparison that
  // follows meaningless.
  ASSERT_EQ(material.rfind("<BodyMaterialData><AmbientCoef>0.500000</AmbientCoef>", 0), 0u);
  EXPECT_EQ(OnlyBody([&](CCatiaV5File* d) { CLogFile::BodyVisualData(&data.tess, 6, d); }, "K7RBodyTess", 6),
            "<BodyTessData><nVertices>9</nVertices><Vertices>" + Floats(9) + "</Vertices><nNormals>0</nNormals>"
            "<nFaces>1</nFaces>" + kFaceBody + "<nEdges>0</nEdges>" + kBodySphere +
                "<Dimension>0</Dimension><IsMaterial>Yes</IsMaterial>" + material + "</BodyTessData>");
}

// The first face has only triangles and the second only strips and fans, so both ways of listing
// indices appear in one record.
TEST(JournalTessellationRecordTest, BodyFacesStripsFansAndEdges) {
  BodyTessData data(9, 0);
  int triangles[3] = {0, 1, 2};
  // The lengths split one flat index array: 4 and 3 mean that the first four indices form one
  // strip and the next three another, seven in all. The fan arrays work the same way.
  int stripLengths[] = {4, 3};
  int stripIndices[] = {0, 1, 2, 0, 2, 1, 0};
  int fanLengths[] = {3};
  int fanIndices[] = {2, 1, 0};
  K7RFaceTess faces[2] = {PlanarFace(triangles), PlanarFace(triangles)};
  // The normal copied from PlanarFace is still set, but secondFace has no FaceNormal element
  // because the face is no longer planar.
  faces[1].planar = 0;
  // With a count of 0 the record has no TriangleIndices element.
  faces[1].triangleCount = 0;
  faces[1].triangles = nullptr;
  faces[1].stripCount = 2;
  faces[1].stripLengths = stripLengths;
  faces[1].stripIndices = stripIndices;
  faces[1].fanCount = 1;
  faces[1].fanLengths = fanLengths;
  faces[1].fanIndices = fanIndices;
  faces[1].faceId = 5;
  float coordinates[] = {0, 0, 0, 1, 1, 1};
  int pointIndices[] = {0, 2};
  K7REdgeTess edges[2];
  edges[0].pointCount = 2;
  // Chooses which array is written. The indexed edge lists one index per point, here 0 and 2; the
  // other edge lists three floats per point, so its 2 points need six values.
  edges[0].indexed = 1;
  edges[0].pointIndices = pointIndices;
  edges[1].pointCount = 2;
  edges[1].coordinates = coordinates;
  data.tess.faceCount = 2;
  // Replaces the fixture's own single face. These local arrays are not released through the
  // tessellation, since the fixture clears the pointers when it is destroyed.
  data.tess.faces = faces;
  data.tess.edgeCount = 2;
  data.tess.edges = edges;
  const std::string secondFace =
      "<FaceDetails><IsPlanar>No</IsPlanar><BoxDimension>1.000000,2.000000,0.000000</BoxDimension>"
      "<BoxCenter>0.500000,0.500000,0.000000</BoxCenter><FaceBoundingSphereData><Radius>0.750000</Radius>"
      "<X>0.500000</X><Y>0.250000</Y><Z>0.000000</Z></FaceBoundingSphereData><Transparency>128</Transparency>"
      "<Color>10,200,255</Color><FaceID>5</FaceID><nTriangles>0</nTriangles><nStrips>2</nStrips>"
      "<nStripIndices>4,3</nStripIndices><StripIndices>0,1,2,0,2,1,0</StripIndices><nFans>1</nFans>"
      "<nFanIndices>3</nFanIndices><FanIndices>2,1,0</FanIndices></FaceDetails>";
  // Body edges carry no colour in the record, unlike the edges of a wire.
  const std::string edgeData =
      "<EdgeData><nPoints>2</nPoints><IsIndicesType>true</IsIndicesType><PointIndices>0,2</PointIndices></EdgeData>"
      "<EdgeData><nPoints>2</nPoints><IsIndicesType>false</IsIndicesType><Coord>0.000000,0.000000,0.000000,"
      "1.000000,1.000000,1.000000</Coord></EdgeData>";
  EXPECT_EQ(OnlyBody([&](CCatiaV5File* d) { CLogFile::BodyVisualData(&data.tess, 6, d); }, "K7RBodyTess", 6),
            "<BodyTessData><nVertices>9</nVertices><Vertices>" + Floats(9) + "</Vertices><nNormals>0</nNormals>"
            "<nFaces>2</nFaces>" + kFaceBody + secondFace + "<nEdges>2</nEdges>" + edgeData + kBodySphere +
                "<Dimension>0</Dimension><IsMaterial>No</IsMaterial></BodyTessData>");

  // Strips with lengths but no indices list the lengths alone; fans without lengths list nothing.
  faces[1].stripIndices = nullptr;
  // The fan indices are still attached, so it is the missing lengths that suppress the lists; the
  // fan count of 1 is written all the same.
  faces[1].fanLengths = nullptr;
  const std::string body =
      OnlyBody([&](CCatiaV5File* d) { CLogFile::BodyVisualData(&data.tess, 6, d); }, "K7RBodyTess", 6);
  // Looks only for the end of the second face, the part that changed. The closing FaceDetails tag
  // is included to show that nothing follows the fan count.
  EXPECT_NE(body.find("<nStrips>2</nStrips><nStripIndices>4,3</nStripIndices><nFans>1</nFans></FaceDetails>"),
            std::string::npos)
      << body;
}

TEST(JournalTessellationRecordTest, BodyWithoutVerticesOrFacesLeavesNoRecord) {
  struct Case {
    const char* label;
    // Applied to an otherwise complete body, so each row has a single reason for being refused.
    std::function<void(K7RBodyTess&)> change;
    int result;
  };
  // All rows expect -1 and no record at all, not a record with an empty body. A negative face
  // count is treated like zero faces.
  const Case cases[] = {
      {"no vertex array", [](K7RBodyTess& t) { t.vertices = nullptr; }, -1},
      {"no vertex values", [](K7RBodyTess& t) { t.vertexCount = 0; }, -1},
      {"no faces", [](K7RBodyTess& t) { t.faceCount = 0; }, -1},
      {"negative face count", [](K7RBodyTess& t) { t.faceCount = -2; }, -1},
  };
  for (const Case& c : cases) {
    BodyTessData data(9, 9);
    c.change(data.tess);
    // 1 is neither of the results used in this test, so a call that never ran would be noticed.
    int result = 1;
    EXPECT_EQ(OnlyBody([&](CCatiaV5File* d) { result = CLogFile::BodyVisualData(&data.tess, 6, d); },
                       "K7RBodyTess", 6),
              "no record")
        << c.label;
    // Has to come after the OnlyBody check, because the lambda run there is what sets the result.
    EXPECT_EQ(result, c.result) << c.label;
  }
  // A null tessellation also leaves no record, but the call returns 0, whereas an incomplete body
  // returns -1.
  int result = 1;
  EXPECT_EQ(OnlyBody([&](CCatiaV5File* d) { result = CLogFile::BodyVisualData(nullptr, 6, d); }, "K7RBodyTess", 6),
            "no record");
  EXPECT_EQ(result, 0);
}

namespace {

// Sets the values printed in kMaterialHead and kMaterialColours and leaves the texture fields
// alone, so a material prepared only by this function counts as untextured.
void SetMaterial(K7RCGRMaterial& m) {
  m.ambientCoefficient = 0.25f;
  m.specularExponent = 8;
  m.specularCoefficient = 0.5f;
  m.diffuseCoefficient = 0.75f;
  m.transparencyCoefficient = 0;
  m.reflectivityCoefficient = 1;
  // The last blend value of 1.5 lies above 1 and is expected unchanged, so colours are not clamped
  // on the way to the journal.
  const float ambient[3] = {1, 0.5f, 0.25f}, diffuse[3] = {0.125f, 0, 1}, specular[3] = {0, 0, 0},
              blend[3] = {1, 1, 1.5f};
  const float s[4] = {1, 0, 0, 0}, t[4] = {0, 1, 0, 0}, r[4] = {0, 0, 1, 0}, q[4] = {0, 0, 0, -2};
  // The sizes are taken from the local arrays, 12 bytes for a colour and 16 for a plane. This
  // works because they are real arrays here; for a pointer, sizeof would give the size of the
  // pointer.
  std::memcpy(m.ambient, ambient, sizeof ambient);
  std::memcpy(m.diffuse, diffuse, sizeof diffuse);
  std::memcpy(m.specular, specular, sizeof specular);
  std::memcpy(m.blend, blend, sizeof blend);
  std::memcpy(m.texturePlaneS, s, sizeof s);
  std::memcpy(m.texturePlaneT, t, sizeof t);
  std::memcpy(m.texturePlaneR, r, sizeof r);
  std::memcpy(m.texturePlaneQ, q, sizeof q);
}

// Turns a material into a textured one with fixed sizes and a pixel buffer of equal bytes.
// TextureData below produces the matching text, so the sizes in both must agree.
void SetTexture(K7RCGRMaterial& m, int length, unsigned char fill, const char* path) {
  m.textureFlag = 1;
  K7RCGRTexture& t = m.texture;
  t.sizeX = 32;
  t.sizeY = 16;
  t.pixelSizeX = 1;
  t.pixelSizeY = 2;
  t.pixelLength = length;
  // Drops a buffer from an earlier call before replacing it; free accepts null, so a new material
  // works too. The new buffer comes from malloc and the path from strdup, to fit the calls to free
  // here.
  std::free(t.pixels);
  t.pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length)));
  std::memset(t.pixels, fill, static_cast<std::size_t>(length));
  std::free(t.pathName);
  // A null path is kept as null, which removes the PathName element from the record instead of
  // leaving it empty.
  t.pathName = path != nullptr ? strdup(path) : nullptr;
}

// Kept apart from kMaterialColours because the IsTexture element stands between the two.
const char kMaterialHead[] =
    "<CGRMaterialData><AmbientCoef>0.250000</AmbientCoef><SpecularExpt>8.000000</SpecularExpt>"
    "<SpecularCoef>0.500000</SpecularCoef><DiffuseCoef>0.750000</DiffuseCoef>"
    "<TransparencyCoef>0.000000</TransparencyCoef><ReflectivityCoef>1.000000</ReflectivityCoef>";

const char kMaterialColours[] =
    "<AmbientColor>1.000000,0.500000,0.250000</AmbientColor><DiffuseColor>0.125000,0.000000,1.000000</DiffuseColor>"
    "<SpecularColor>0.000000,0.000000,0.000000</SpecularColor><BlendColor>1.000000,1.000000,1.500000</BlendColor>"
    "<PlanarS>1.000000,0.000000,0.000000,0.000000</PlanarS><PlanarT>0.000000,1.000000,0.000000,0.000000</PlanarT>"
    "<PlanarR>0.000000,0.000000,1.000000,0.000000</PlanarR><PlanarQ>0.000000,0.000000,0.000000,-2.000000</PlanarQ>";

std::string TextureData(int length, const char* path) {
  std::string out = "<TextureData><X-Size>32</X-Size><Y-Size>16</Y-Size><X-PixelSize>1.000000</X-PixelSize>"
                    "<Y-PixelSize>2.000000</Y-PixelSize><PixelLength>" + std::to_string(length) + "</PixelLength>";
  if (path != nullptr) out += "<PathName>" + std::string(path) + "</PathName>";
  return out + "</TextureData>";
}

}  // namespace

// The texture flag keeps its default here, so the record says No and has no TextureData element.
TEST(JournalTessellationRecordTest, MaterialWithoutTexture) {
  K7RCGRMaterial material;
  SetMaterial(material);
  ExpectRecords({
      {"material", [&](CCatiaV5File* d) { CLogFile::CGRMaterialData(&material, 0, d); }, "K7RCGRMaterial", 0,
       std::string(kMaterialHead) + "<IsTexture>No</IsTexture>" + kMaterialColours + "</CGRMaterialData>"},
      {"no material", [](CCatiaV5File* d) { CLogFile::CGRMaterialData(nullptr, -6014, d); }, "K7RCGRMaterial",
       -6014, ""},
  });
}

// Each textured material uses two record numbers, first for the pixel file and then for the
// material, so two materials give records 1 to 4.
TEST(JournalTessellationRecordTest, TexturedMaterialsWriteTheirPixelsFirst) {
  K7RCGRMaterial first;
  SetMaterial(first);
  SetTexture(first, 1024, 0xAB, "wood.png");
  K7RCGRMaterial second;
  SetMaterial(second);
  SetTexture(second, 3, 0x01, nullptr);
  // The name is given because its stem becomes the start of the pixel file names.
  JournalFile journal("scene.xml");
  const std::filesystem::path dir = std::filesystem::path(journal.doc()->m_journalPath).parent_path();
  CLogFile::CGRMaterialData(&first, 0, journal.doc());
  CLogFile::CGRMaterialData(&second, -6014, journal.doc());
  // Each pixel file is named after its record, so the first texture's bytes stay.
  const std::string firstPixels = (dir / "scene_1.CATCGRMatl").string();
  const std::string secondPixels = (dir / "scene_3.CATCGRMatl").string();
  const std::string materialBody = std::string(kMaterialHead) + "<IsTexture>Yes</IsTexture>" + kMaterialColours;
  // The pixel records have the error id -1 even though the materials were logged with 0 and -6014.
  // The second texture has no path, so its text ends after the pixel length.
  EXPECT_EQ(journal.Records(),
            Record(1, "WRITEPIXELS", -1, "<FilePath>" + firstPixels + "</FilePath>") +
                Record(2, "K7RCGRMaterial", 0, materialBody + TextureData(1024, "wood.png") + "</CGRMaterialData>") +
                Record(3, "WRITEPIXELS", -1, "<FilePath>" + secondPixels + "</FilePath>") +
                Record(4, "K7RCGRMaterial", -6014, materialBody + TextureData(3, nullptr) + "</CGRMaterialData>"));
  // Compares length and content of the files, byte by byte. The first file must still hold 1024
  // bytes after the second, much shorter texture was written.
  EXPECT_EQ(test::ReadText(firstPixels), std::string(1024, '\xAB'));
  EXPECT_EQ(test::ReadText(secondPixels), std::string(3, '\x01'));
  EXPECT_FALSE(journal.doc()->m_journalWriteFailed);
}

TEST(JournalTessellationRecordTest, TextureWithoutPixelsWritesNoPixelFile) {
  K7RCGRMaterial material;
  SetMaterial(material);
  SetTexture(material, 4, 0, "t.png");
  // The four-byte buffer stays attached and only the length becomes 0, so the length alone is
  // enough to skip the pixel file. The material therefore becomes record 1, still marked as
  // textured.
  material.texture.pixelLength = 0;
  JournalFile journal;
  CLogFile::CGRMaterialData(&material, 0, journal.doc());
  EXPECT_EQ(journal.Records(), Record(1, "K7RCGRMaterial", 0,
                                      std::string(kMaterialHead) + "<IsTexture>Yes</IsTexture>" + kMaterialColours +
                                          TextureData(0, "t.png") + "</CGRMaterialData>"));
}

TEST(JournalTessellationRecordTest, APixelFileThatCannotBeOpenedKeepsTheRecord) {
  JournalFile journal("px.xml");
  const std::string pixels =
      (std::filesystem::path(journal.doc()->m_journalPath).parent_path() / "px_1.CATCGRMatl").string();
  // A folder with the expected name makes opening the pixel file for writing fail. The name must
  // be worked out beforehand: the first record of px.xml gives px_1.
  std::filesystem::create_directory(pixels);
  const unsigned char bytes[] = {1, 2, 3};
  // Called directly, without a material, so the journal holds just the pixel record.
  CLogFile::WritePixels(3, bytes, journal.doc());
  EXPECT_TRUE(journal.doc()->m_journalWriteFailed);
  // The record is written with the intended path although the file could not be opened. It has to
  // be read before the close, since closing a journal marked as failed deletes the file.
  EXPECT_EQ(journal.RecordsSoFar(), Record(1, "WRITEPIXELS", -1, "<FilePath>" + pixels + "</FilePath>"));
  // The incomplete journal is removed at the close; the folder in the pixel file's place stays.
  EXPECT_EQ(journal.doc()->CloseJournal(), -1);
  EXPECT_FALSE(std::filesystem::exists(journal.path()));
  EXPECT_TRUE(std::filesystem::is_directory(pixels));
}
