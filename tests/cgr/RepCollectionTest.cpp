// The representation tree of a CGR document built through K7RRepCollection:
// rep ids, instances, the collection setters, body and wire nodes, cycles,
// refused input, documents without representation collections and the journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/RepCollection.h"
#include "core/document/CatiaV5File.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// Returns a malloc block with room for the terminator that strcpy writes, so it has to be released
// with free, not delete.
char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::strcpy(copy, text.c_str());
  return copy;
}

// Fixture for one open CGR document at a time. A test calls OpenCgr first, builds K7RRepCollection
// objects on handle, then reads the resulting nodes through document, Node and Collection. Ids
// start at 1 in each document, so the first collection a test constructs is node 1 and the first
// thing added to it is usually node 2.
class RepCollectionTest : public test::SessionTest {
protected:
  // Tests that close the document themselves set handle to nullptr, which makes the delete here a
  // no-op. The handle goes before the base teardown, because it was created through the session's
  // module.
  void TearDown() override {
    // Dropped unsaved: the tree is under test, not the file.
    delete handle;
    handle = nullptr;
    test::SessionTest::TearDown();
  }
  // Returns the internal document, or nullptr if creation fails, so callers wrap it in ASSERT_NE.
  // It overwrites handle without deleting the previous one: a test that opens twice must delete
  // handle first.
  CCatiaV5File* OpenCgr(K7RV5Rx release = K7R_V5R20, bool repCollections = true, bool journal = false) {
    K7RCgrOpt options;
    options.outputPath = CopyText(out.File("t.cgr"));
    options.release = release;
    // With 0 here the document has no representation collections, and the collection operations
    // answer -6014 instead of building a tree.
    options.cgrOption = repCollections ? 1 : 0;
    if (journal) {
      options.journal = 1;
      options.journalPath = CopyText(out.File("t.xml"));
    }
    if (module->CreateV5Cgr(&options, handle) != 0 || handle == nullptr) return nullptr;
    // A borrowed pointer into the handle's object. It must not be used once handle has been
    // deleted; a new OpenCgr replaces it.
    document = static_cast<CK7RCATCgrInside*>(handle)->m_document;
    return document;
  }
  CRep* Node(int id) const { return document->m_repTree.Find(id); }
  // The dynamic_cast gives nullptr both for an id without a node and for a node of another kind,
  // such as a body or an instance.
  CRepCollectionInside* Collection(int id) const { return dynamic_cast<CRepCollectionInside*>(Node(id)); }

  CK7RCATCgr* handle = nullptr;
  CCatiaV5File* document = nullptr;
};

// One triangle with one face; the face's values are the host defaults.
struct OneFace {
  // The tess points at members of this same object, so a copy would still refer to the arrays of
  // the original. Build one in place and keep it alive for the AddRep call.
  OneFace() {
    // Counts floats, not points: 9 floats are 3 points, so vertex indices 0 to 2 are valid and 3
    // is the first one out of range.
    tess.vertexCount = 9;
    tess.vertices = vertices;
    tess.faceCount = 1;
    tess.faces = &face;
    face.triangleCount = 1;
    face.triangles = triangle;
  }
  float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int triangle[3] = {0, 1, 2};
  K7RFaceTess face;
  K7RBodyTess tess;
};

// A wire of two edges of two points each and one loose point.
struct TwoEdgeWire {
  // Both edges share one coordinate array. Only the second gets its own colour, and all colour
  // values differ, so a swapped channel or edge shows up in the checks.
  TwoEdgeWire() {
    for (K7REdgeTess& edge : edges) {
      edge.pointCount = 2;
      edge.coordinates = coordinates;
    }
    edges[1].red = 10;
    edges[1].green = 20;
    edges[1].blue = 30;
    wire.edgeCount = 2;
    wire.edges = edges;
    wire.pointCount = 1;
    wire.points = point;
    wire.red = 1;
    wire.green = 2;
    wire.blue = 3;
    wire.transparency = 4;
  }
  float coordinates[6] = {0, 0, 0, 1, 2, 3};
  float point[3] = {4, 5, 6};
  K7REdgeTess edges[2];
  K7RWireTess wire;
};

// Lists the children's own ids in the order they were added. For an instance that is the id of the
// instance node, not the id it refers to.
std::vector<int> ChildIds(const CRepCollectionInside* collection) {
  std::vector<int> ids;
  for (const CRep* child : collection->m_children) ids.push_back(child->RepId());
  return ids;
}

// Constructing a collection already takes an id, so first is 1 and second is 2 before anything is
// added. The body becomes 3. The instance becomes node 4 although its call returns 3, which is why
// the wire gets 5. Adding first to second returns its existing id 1 and uses up no new one, so the
// tree ends with five nodes.
TEST_F(RepCollectionTest, RepIdsRunInOrderOfConstructionAndInstancesReturnTheReferencedId) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection first(handle);
  K7RRepCollection second(handle);
  OneFace body;
  TwoEdgeWire wire;
  EXPECT_EQ(first.AddRep(&body.tess), 3);
  EXPECT_EQ(first.AddRepInstance(3), 3);
  EXPECT_EQ(first.AddRep(&wire.wire), 5);
  EXPECT_EQ(second.AddRep(&first), 1);
  EXPECT_EQ(second.SetAsRootRep(), 2);
  EXPECT_EQ(document->m_repTree.rootRepId, 2);

  // Expected kinds in id order; id n is found at index n - 1.
  const std::vector<int> kinds = {kRepKindCollection, kRepKindCollection, kRepKindBody, kRepKindInstance,
                                  kRepKindWire};
  ASSERT_EQ(document->m_repTree.reps.size(), kinds.size());
  for (int id = 1; id <= 5; ++id) {
    ASSERT_NE(Node(id), nullptr) << id;
    EXPECT_EQ(Node(id)->GetKind(), kinds[static_cast<std::size_t>(id - 1)]) << id;
    EXPECT_EQ(Node(id)->RepId(), id);
    EXPECT_EQ(Node(id)->SharedIndex(), -1);
  }
  EXPECT_EQ(ChildIds(Collection(1)), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ChildIds(Collection(2)), (std::vector<int>{1}));
  EXPECT_EQ(static_cast<K7RRepInstanceInside*>(Node(4))->m_referencedId, 3);
  // The mark is set on the node that is referred to, here body 3, not on the instance.
  EXPECT_EQ(Node(3)->IsInstanced(), 1);
  EXPECT_EQ(Node(1)->IsInstanced(), 0);
}

// Refused instances must leave no trace: after three refusals the tree still has three nodes, and
// the next accepted instance becomes node 4.
TEST_F(RepCollectionTest, InstancesOfMissingIdsAndOfInstancesAreRefused) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  OneFace body;
  ASSERT_EQ(collection.AddRep(&body.tess), 2);
  ASSERT_EQ(collection.AddRepInstance(2), 2);  // the instance is id 3
  EXPECT_EQ(collection.AddRepInstance(99), -1);
  EXPECT_EQ(collection.AddRepInstance(0), -1);
  EXPECT_EQ(collection.AddRepInstance(3), -1);
  EXPECT_EQ(ChildIds(Collection(1)), (std::vector<int>{2, 3}));
  EXPECT_EQ(document->m_repTree.reps.size(), 3u);
  // An instance of the collection itself is allowed: it refers, it does not nest.
  EXPECT_EQ(collection.AddRepInstance(1), 1);
  EXPECT_EQ(Node(1)->IsInstanced(), 1);
  EXPECT_EQ(ChildIds(Collection(1)), (std::vector<int>{2, 3, 4}));
}

TEST_F(RepCollectionTest, TransparencyAndColourTakeOnlyValuesOfOneByte) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  CRepCollectionInside* inside = Collection(1);
  EXPECT_EQ(inside->m_opacity, 10);
  EXPECT_EQ(inside->m_red, 235);
  EXPECT_EQ(inside->m_green, 210);
  EXPECT_EQ(inside->m_blue, 210);

  struct TransparencyCase {
    int value;
    int result;
    int opacity;
  };
  // A refusal keeps the opacity and set flag of the call before.
  const TransparencyCase transparencies[] = {{-1, -1, 10}, {256, -1, 10}, {0, 0, 255}, {255, 0, 0}, {256, -1, 0}};
  // The rows run in sequence on one collection, so their order matters. Opacity is stored as 255 -
  // transparency: 0 gives 255 and 255 gives 0. The last row is refused and must still see that 0,
  // not the initial 10.
  for (const TransparencyCase& c : transparencies) {
    EXPECT_EQ(collection.SetTransparency(c.value), c.result) << c.value;
    EXPECT_EQ(inside->m_opacity, c.opacity) << c.value;
  }
  EXPECT_EQ(inside->m_transparencySet, 1);

  // Each colour has a single channel out of range. The rows that start with a valid 0 for red
  // would change m_red from 235 if channels were stored before all three had been checked.
  const K7RColor refused[] = {{256, 0, 0}, {0, 256, 0}, {0, 0, 256}, {-1, 0, 0}};
  for (const K7RColor& colour : refused) EXPECT_EQ(collection.SetColor(colour), -1);
  EXPECT_EQ(inside->m_colourSet, 0);
  EXPECT_EQ(inside->m_red, 235);
  EXPECT_EQ(collection.SetColor(K7RColor{1, 2, 255}), 0);
  EXPECT_EQ(inside->m_colourSet, 1);
  EXPECT_EQ(inside->m_red, 1);
  EXPECT_EQ(inside->m_green, 2);
  EXPECT_EQ(inside->m_blue, 255);
}

TEST_F(RepCollectionTest, SphereTransformAndMaterialAreCopied) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  CRepCollectionInside* inside = Collection(1);
  // The result for a null argument depends on the setter: -5006 for sphere and matrix, -1 for
  // material.
  EXPECT_EQ(collection.SetBoundingSphere(nullptr), -5006);
  EXPECT_EQ(collection.SetTransformationMatrix(nullptr), -5006);
  EXPECT_EQ(collection.SetMaterial(nullptr), -1);
  EXPECT_EQ(inside->m_sphereSet + inside->m_transformSet + inside->m_materialSet, 0);

  K7RBoundingSphere sphere;
  // A radius of 0 is a valid sphere and must be stored as given.
  sphere.radius = 0.0f;
  sphere.centerX = 1.0f;
  sphere.centerY = 2.0f;
  sphere.centerZ = 3.0f;
  EXPECT_EQ(collection.SetBoundingSphere(&sphere), 0);
  ASSERT_NE(inside->m_sphere, nullptr);
  EXPECT_EQ(inside->m_sphere->radius, 0.0f);
  EXPECT_EQ(inside->m_sphere->centerZ, 3.0f);

  K7RTransform transform;
  // The host matrix holds doubles and the node keeps floats. 0.1 has no exact binary form, so
  // element 0 shows the narrowing, while the whole numbers up to 15 convert exactly.
  for (int i = 0; i < 16; ++i) transform.m[i] = i == 0 ? 0.1 : i;
  EXPECT_EQ(collection.SetTransformationMatrix(&transform), 0);
  ASSERT_NE(inside->m_transform, nullptr);
  EXPECT_EQ((*inside->m_transform)[0], 0.1f);  // the float nearest to the double
  EXPECT_EQ((*inside->m_transform)[15], 15.0f);

  K7RCGRMaterial material;
  material.specularExponent = 7.0f;
  // With the texture switched on, its pixel length is checked: a negative length gives -1, a
  // positive length without pixels gives -5006, and neither sets the material flag.
  material.textureFlag = 1;
  material.texture.pixelLength = -1;
  EXPECT_EQ(collection.SetMaterial(&material), -1);
  material.texture.pixelLength = 4;
  EXPECT_EQ(collection.SetMaterial(&material), -5006);  // four pixel bytes announced, none given
  EXPECT_EQ(inside->m_materialSet, 0);
  unsigned char pixels[4] = {1, 2, 3, 4};
  material.texture.pixels = static_cast<unsigned char*>(std::malloc(4));
  std::memcpy(material.texture.pixels, pixels, 4);
  material.texture.sizeX = 2;
  EXPECT_EQ(collection.SetMaterial(&material), 0);
  ASSERT_NE(inside->m_material, nullptr);
  EXPECT_EQ(inside->m_materialSet, 1);
  EXPECT_EQ(inside->m_material->specularExponent, 7.0f);
  EXPECT_EQ(inside->m_material->texture.sizeX, 2);
  // Different addresses with equal bytes show a deep copy, so the node does not depend on the
  // lifetime of the host's buffer.
  ASSERT_NE(inside->m_material->texture.pixels, material.texture.pixels);
  EXPECT_EQ(std::memcmp(inside->m_material->texture.pixels, pixels, 4), 0);
}

TEST_F(RepCollectionTest, FaceRecordsTakeColourTransparencyAndFaceId) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  struct FaceCase {
    int red, green, blue, transparency, faceId;
    int colourSet, transparencySet;
    int bytes[4];  // 255 - transparency, blue, green, red
    int storedId;
  };
  // A face counts as coloured unless it has exactly the default 255, 0, 255; the second row
  // differs from that by one in blue and sets the flag. Transparency counts as set when it is not
  // 0. For the third row, transparency 5 is stored as 255 - 5 = 250, followed by 30, 20, 10. Face
  // ids -1 and 0 are both stored as 0.
  const FaceCase cases[] = {
      {255, 0, 255, 0, -1, 0, 0, {255, 255, 0, 255}, 0},
      {255, 0, 254, 0, 0, 1, 0, {255, 254, 0, 255}, 0},
      {10, 20, 30, 5, 7, 1, 1, {250, 30, 20, 10}, 7},
      {255, 0, 255, 255, 3, 0, 1, {0, 255, 0, 255}, 3},
  };
  // Starts at 2 because the collection itself took id 1.
  int expectedId = 2;
  for (const FaceCase& c : cases) {
    OneFace body;
    body.face.red = static_cast<unsigned char>(c.red);
    body.face.green = static_cast<unsigned char>(c.green);
    body.face.blue = static_cast<unsigned char>(c.blue);
    body.face.transparency = static_cast<unsigned char>(c.transparency);
    body.face.faceId = c.faceId;
    ASSERT_EQ(collection.AddRep(&body.tess), expectedId);
    const auto* node = static_cast<CBodyCGR*>(Node(expectedId++));
    ASSERT_EQ(node->faces.size(), 1u);
    const FaceTessRecord& face = *node->faces[0];
    EXPECT_EQ(face.colourSet, c.colourSet) << c.red << " " << c.blue;
    EXPECT_EQ(face.transparencySet, c.transparencySet);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(face.colour[i], c.bytes[i]) << i;
    EXPECT_EQ(face.faceId, c.storedId);
    EXPECT_EQ(face.triangles, (std::vector<std::int32_t>{0, 1, 2}));
  }
}

TEST_F(RepCollectionTest, TextureCoordinatesAreCopiedOnlyForDimensionsOneToThree) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  // Nine floats are enough for the largest copy, 3 points by 3 values. Dimension 4 would need 12,
  // so a copy made for it would read past this array.
  float coordinates[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct TextureCase {
    int dimension;
    std::size_t copied;
  };
  // The number copied is the dimension times the 3 points, for example 2 * 3 = 6. Dimension 4 is
  // not refused: the node keeps the number but no coordinates, so the size of the vector tells
  // whether there are any.
  const TextureCase cases[] = {{0, 0}, {1, 3}, {2, 6}, {3, 9}, {4, 0}};
  int id = 2;
  for (const TextureCase& c : cases) {
    OneFace body;
    body.tess.textureDimension = c.dimension;
    body.tess.textureCoordinates = coordinates;
    ASSERT_EQ(collection.AddRep(&body.tess), id);
    const auto* node = static_cast<CBodyCGR*>(Node(id++));
    EXPECT_EQ(node->textureDimension, c.dimension);
    EXPECT_EQ(node->textureCoordinates.size(), c.copied) << c.dimension;
  }
}

TEST_F(RepCollectionTest, BodiesSetTheSurfacicFlagFromReleaseIndexFour) {
  struct ReleaseCase {
    K7RV5Rx release;
    int flag;
  };
  for (const ReleaseCase& c : {ReleaseCase{K7R_V5R13, 0}, ReleaseCase{K7R_V5R14, 1}}) {
    // OpenCgr overwrites handle, so the document of the previous pass is deleted first. In the
    // first pass handle is still null.
    delete handle;
    handle = nullptr;
    ASSERT_NE(OpenCgr(c.release), nullptr);
    K7RRepCollection collection(handle);
    OneFace body;
    EXPECT_EQ(collection.AddRep(&body.tess), 2);
    EXPECT_EQ(document->m_visualDataFlag, c.flag) << c.release;
  }
}

// Each case breaks one thing in an otherwise valid body. All checks come before registration, so a
// refused body uses up no id and the first accepted one still gets 2. Wires behave differently
// when an edge is bad.
TEST_F(RepCollectionTest, BadBodiesAreRefusedBeforeANodeIsMade) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  struct BodyCase {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*spoil)(OneFace&);
    int result;
  };
  const BodyCase cases[] = {
      {"no vertex array", [](OneFace& b) { b.tess.vertices = nullptr; }, -5006},
      {"vertex array without count", [](OneFace& b) { b.tess.vertexCount = 0; }, -5006},
      {"negative vertex count", [](OneFace& b) { b.tess.vertexCount = -3; }, -5006},
      {"no faces", [](OneFace& b) { b.tess.faceCount = 0; }, -7001},
      {"no face array", [](OneFace& b) { b.tess.faces = nullptr; }, -5006},
      {"normal count without normals", [](OneFace& b) { b.tess.normalCount = 3; }, -5006},
      {"triangles without indices", [](OneFace& b) { b.face.triangles = nullptr; }, -5006},
      {"strip without lengths", [](OneFace& b) { b.face.stripCount = 1; }, -5006},
      {"texture without coordinates", [](OneFace& b) { b.tess.textureDimension = 2; }, -5006},
      {"edge without coordinates",
       [](OneFace& b) {
         // Static because AddRep reads the edge after this lambda has returned; a local would be
         // gone by then.
         static K7REdgeTess edge;
         edge.pointCount = 2;
         b.tess.edgeCount = 1;
         b.tess.edges = &edge;
       },
       -5006},
      {"edge without indices",
       [](OneFace& b) {
         static K7REdgeTess edge;
         edge.pointCount = 2;
         // Marks the edge as indexed while pointIndices is left unset, so the indices are what is
         // missing here rather than the coordinates.
         edge.indexed = 1;
         b.tess.edgeCount = 1;
         b.tess.edges = &edge;
       },
       -5006},
      {"negative pixel length",
       [](OneFace& b) {
         b.tess.materialFlag = 1;
         b.tess.material.textureFlag = 1;
         // The same negative length gives -1 from SetMaterial on a collection, but -5006 when it
         // comes with a body.
         b.tess.material.texture.pixelLength = -1;
       },
       -5006},
      {"vertex index at the vertex count", [](OneFace& b) { b.triangle[2] = 3; }, -5006},
      {"negative vertex index", [](OneFace& b) { b.triangle[0] = -1; }, -5006},
      {"strip longer than its index width",
       [](OneFace& b) {
         // 256 is the first length that does not fit in one byte. The indices are all 0, which is
         // a valid vertex, so only the length can cause the refusal.
         static int lengths[1] = {256};
         static int indices[256] = {};
         b.face.stripCount = 1;
         b.face.stripLengths = lengths;
         b.face.stripIndices = indices;
       },
       -5006},
      {"fan index out of range",
       [](OneFace& b) {
         static int lengths[1] = {3};
         // The body has 3 points, so 5 is the one bad index.
         static int indices[3] = {0, 1, 5};
         b.face.fanCount = 1;
         b.face.fanLengths = lengths;
         b.face.fanIndices = indices;
       },
       -5006},
      {"edge index out of range",
       [](OneFace& b) {
         // Index 3 equals the number of points and is the first one out of range.
         static int indices[2] = {0, 3};
         static K7REdgeTess edge;
         edge.pointCount = 2;
         edge.indexed = 1;
         edge.pointIndices = indices;
         b.tess.edgeCount = 1;
         b.tess.edges = &edge;
       },
       -5006},
      {"pixel length without pixels",
       [](OneFace& b) {
         b.tess.materialFlag = 1;
         b.tess.material.textureFlag = 1;
         b.tess.material.texture.pixelLength = 16;
       },
       -5006},
  };
  // AddRep is overloaded for bodies, wires and collections, so a bare nullptr would be ambiguous;
  // the cast picks the body version.
  EXPECT_EQ(collection.AddRep(static_cast<const K7RBodyTess*>(nullptr)), -5006);
  for (const BodyCase& c : cases) {
    // A fresh body for each case, so that one defect does not carry over into the next.
    OneFace body;
    c.spoil(body);
    EXPECT_EQ(collection.AddRep(&body.tess), c.result) << c.what;
  }
  EXPECT_TRUE(Collection(1)->m_children.empty());
  EXPECT_EQ(document->m_repTree.reps.size(), 1u);
  // A body without vertices at all is accepted, and takes the next id.
  OneFace bare;
  // Pointer and count have to be cleared together, since either one alone is refused. The triangle
  // count goes to 0 as well, because indices 0 to 2 would be out of range without points.
  bare.tess.vertices = nullptr;
  bare.tess.vertexCount = 0;
  bare.face.triangleCount = 0;
  EXPECT_EQ(collection.AddRep(&bare.tess), 2);
}

TEST_F(RepCollectionTest, WireNodesCopyColourPointsAndEdges) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  TwoEdgeWire wire;
  ASSERT_EQ(collection.AddRep(&wire.wire), 2);
  const auto* node = static_cast<K7RWireTessInside*>(Node(2));
  // The host gave no sphere: unset.
  EXPECT_EQ(node->m_sphere.radius, -1.0f);
  // The wire keeps blue, green, red and then the transparency as given, here 4. The edge colour
  // below has another layout: 0xFF first, then blue, green, red.
  EXPECT_EQ(std::vector<int>(node->m_colour, node->m_colour + 4), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(node->m_edgeCount, 2);
  ASSERT_EQ(node->m_edges.size(), 2u);
  const std::uint8_t* colour = node->m_edges[1]->colour;
  EXPECT_EQ(std::vector<int>(colour, colour + 4), (std::vector<int>{0xFF, 30, 20, 10}));
  EXPECT_EQ(node->m_edges[1]->pointCount, 2);
  EXPECT_EQ(node->m_edges[1]->coordinates, (std::vector<float>{0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(node->m_pointCount, 1);
  EXPECT_EQ(node->m_pointsPresent, 1);
  // Loose points are widened to double, while edge coordinates stay float.
  EXPECT_EQ(node->m_points, (std::vector<double>{4, 5, 6}));

  K7RBoundingSphere sphere;
  sphere.radius = 2.0f;
  wire.wire.boundingSphere = &sphere;
  // The points array is still set, so this shows that m_pointsPresent follows the count and not
  // the pointer.
  wire.wire.pointCount = 0;
  ASSERT_EQ(collection.AddRep(&wire.wire), 3);
  EXPECT_EQ(static_cast<K7RWireTessInside*>(Node(3))->m_sphere.radius, 2.0f);
  EXPECT_EQ(static_cast<K7RWireTessInside*>(Node(3))->m_pointsPresent, 0);
}

// A wire gets its id before its edges are examined. A bad edge therefore keeps the wire out of the
// collection's children but leaves a gap in the ids, unlike a refused body.
TEST_F(RepCollectionTest, AWireWithABadEdgeStaysOutOfTheTreeAndKeepsItsId) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  EXPECT_EQ(collection.AddRep(static_cast<const K7RWireTess*>(nullptr)), -5006);
  // The wire record counts edges and loose points in one byte: 256 of either is refused at once.
  for (bool edges : {true, false}) {
    // Only the count is set. These refusals come before registration, so the tree still holds just
    // the collection afterwards.
    K7RWireTess tooMany;
    (edges ? tooMany.edgeCount : tooMany.pointCount) = 256;
    EXPECT_EQ(collection.AddRep(&tooMany), -5006);
  }
  EXPECT_EQ(document->m_repTree.reps.size(), 1u);
  TwoEdgeWire wire;
  // The defect is in the second edge, so the first one has already passed when the wire is
  // refused.
  wire.edges[1].coordinates = nullptr;
  EXPECT_EQ(collection.AddRep(&wire.wire), -5006);
  wire.edges[1].coordinates = wire.coordinates;
  wire.edges[1].pointCount = 0;
  EXPECT_EQ(collection.AddRep(&wire.wire), -5006);
  EXPECT_TRUE(Collection(1)->m_children.empty());
  // Both refused wires were registered (ids 2 and 3); the next node gets 4.
  OneFace body;
  EXPECT_EQ(collection.AddRep(&body.tess), 4);
  EXPECT_EQ(ChildIds(Collection(1)), (std::vector<int>{4}));
}

TEST_F(RepCollectionTest, CyclesAreRefusedAndSharedChildrenAllowed) {
  ASSERT_NE(OpenCgr(), nullptr);
  // Declarators are constructed from left to right, which gives a, b, c and d the ids 1 to 4.
  K7RRepCollection a(handle), b(handle), c(handle), d(handle);
  ASSERT_EQ(a.AddRep(&b), 2);
  ASSERT_EQ(b.AddRep(&c), 3);
  // At this point a holds b and b holds c. Adding a to itself, or an ancestor to b or c, would
  // close a loop. For c.AddRep(&a) the loop is a, b, c, a, so the check has to follow the whole
  // chain and not just direct children.
  EXPECT_EQ(a.AddRep(&a), -1);
  EXPECT_EQ(b.AddRep(&a), -1);
  EXPECT_EQ(c.AddRep(&a), -1);
  EXPECT_EQ(c.AddRep(&b), -1);
  // One child under several parents is no cycle.
  EXPECT_EQ(a.AddRep(&c), 3);
  EXPECT_EQ(d.AddRep(&a), 1);
  EXPECT_EQ(d.AddRep(&c), 3);
  EXPECT_EQ(ChildIds(Collection(1)), (std::vector<int>{2, 3}));
  EXPECT_EQ(ChildIds(Collection(2)), (std::vector<int>{3}));
  EXPECT_TRUE(Collection(3)->m_children.empty());
  EXPECT_EQ(ChildIds(Collection(4)), (std::vector<int>{1, 3}));
  // A handle without a collection passes none, which is refused.
  K7RRepCollection none(nullptr);
  EXPECT_EQ(a.AddRep(&none), -1);
  // A null collection gives -1, whereas a null body or wire gives -5006.
  EXPECT_EQ(a.AddRep(static_cast<const K7RRepCollection*>(nullptr)), -1);
  EXPECT_EQ(none.SetAsRootRep(), -1);
}

TEST_F(RepCollectionTest, CollectionsOfAnotherDocumentAreRefused) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection mine(handle);
  K7RCgrOpt options;
  options.outputPath = CopyText(out.File("other.cgr"));
  options.cgrOption = 1;
  // Created directly instead of through OpenCgr, which would overwrite handle. This test therefore
  // has to delete the second document itself.
  CK7RCATCgr* other = nullptr;
  ASSERT_EQ(module->CreateV5Cgr(&options, other), 0);
  K7RRepCollection theirs(other);
  // Ids are counted per document, so both collections have id 1. An id comparison could not tell
  // them apart; the owning document has to be compared.
  EXPECT_EQ(mine.AddRep(&theirs), -1);
  delete other;
  // The other document is gone: its handle answers -1.
  EXPECT_EQ(theirs.SetAsRootRep(), -1);
  EXPECT_TRUE(Collection(1)->m_children.empty());
}

TEST_F(RepCollectionTest, WithoutRepresentationCollectionsEveryOperationIsRefusedAndJournalled) {
  ASSERT_NE(OpenCgr(K7R_V5R20, false, true), nullptr);
  K7RRepCollection collection(handle);
  K7RRepCollection child(handle);
  OneFace body;
  TwoEdgeWire wire;
  K7RBoundingSphere sphere;
  K7RCGRMaterial material;
  K7RTransform transform;
  // Set after the two collections are constructed, so that Added returns only what the calls below
  // write.
  test::JournalMark mark(document);
  EXPECT_EQ(collection.AddRep(&child), -6014);
  EXPECT_EQ(collection.AddRep(&body.tess), -6014);
  EXPECT_EQ(collection.AddRep(&wire.wire), -6014);
  // No node 1 exists here, yet the answer is -6014 and not -1: the mode is checked before the id
  // is looked up.
  EXPECT_EQ(collection.AddRepInstance(1), -6014);
  EXPECT_EQ(collection.SetAsRootRep(), -6014);
  EXPECT_EQ(collection.SetBoundingSphere(&sphere), -6014);
  EXPECT_EQ(collection.SetColor(K7RColor{1, 2, 3}), -6014);
  EXPECT_EQ(collection.SetMaterial(&material), -6014);
  EXPECT_EQ(collection.SetTransformationMatrix(&transform), -6014);
  EXPECT_EQ(collection.SetTransparency(3), -6014);
  // Nothing is registered without the mode, and nothing was built.
  EXPECT_TRUE(document->m_repTree.reps.empty());
  // The two collections made above are kept apart from the registered nodes. The refused body and
  // wire add nothing.
  EXPECT_EQ(document->m_repTree.unregistered.size(), 2u);
  EXPECT_EQ(document->m_repTree.rootRepId, 0);
  const std::string journal = mark.Added();
  const int n = mark.Next();
  // Must stay in the order of the calls above, since entry i is expected to carry the number n +
  // i.
  const char* types[] = {"K7RRepCollection", "K7RBodyTess", "K7RWireTess", "AddRepInstance", "SetAsRootRep",
                         "K7RBoundingSphere", "K7RColor", "K7RCGRMaterial", "K7RTransform", "Transparency"};
  std::size_t at = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string head = "<Entity" + std::to_string(n + i) + " Type = \"" + types[i] + "\">\n<EID>-6014</EID>\n";
    // Each search starts where the previous entry was found, so the entries must appear in call
    // order and not merely exist.
    at = journal.find(head, at);
    ASSERT_NE(at, std::string::npos) << types[i];
  }
  EXPECT_NE(journal.find(test::Record(n + 3, "AddRepInstance", -6014, "", "<RepID>1</RepID>")), std::string::npos);
  EXPECT_NE(journal.find(test::Record(n + 4, "SetAsRootRep", -6014, "", "")), std::string::npos);
  EXPECT_NE(journal.find(test::Record(n + 9, "Transparency", -6014, "", "<ComponentID>-1</ComponentID><Value>3</Value>")),
            std::string::npos);
}

// The journal stores the return value itself: an id on success, such as 1, or the error code. The
// whole added text is compared, so an extra entry would fail the test too.
TEST_F(RepCollectionTest, TheJournalRecordsResultsOfTheTree) {
  ASSERT_NE(OpenCgr(K7R_V5R20, true, true), nullptr);
  K7RRepCollection collection(handle);
  test::JournalMark mark(document);
  EXPECT_EQ(collection.SetAsRootRep(), 1);
  EXPECT_EQ(collection.AddRepInstance(7), -1);
  EXPECT_EQ(collection.AddRepInstance(1), 1);
  // Gives the number of the first entry after the mark, even though three entries have been
  // written since.
  const int n = mark.Next();
  EXPECT_EQ(mark.Added(), test::Record(n, "SetAsRootRep", 1, "", "") +
                              test::Record(n + 1, "AddRepInstance", -1, "", "<RepID>7</RepID>") +
                              test::Record(n + 2, "AddRepInstance", 1, "", "<RepID>1</RepID>"));
}

TEST_F(RepCollectionTest, HandlesOfAClosedDocumentAnswerMinusOne) {
  ASSERT_NE(OpenCgr(), nullptr);
  K7RRepCollection collection(handle);
  K7RRepCollection* made = nullptr;
  // The handle made here is the second collection of the document, so it has id 2.
  ASSERT_EQ(handle->CreateK7RRepCollection(made), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->SetAsRootRep(), 2);
  EXPECT_EQ(collection.AddRep(made), 2);
  EXPECT_EQ(handle->RemoveRepCollection(made), 0);
  EXPECT_EQ(made, nullptr);
  // The collection stays in the tree after its handle is gone.
  ASSERT_NE(Collection(2), nullptr);
  EXPECT_EQ(document->m_repTree.rootRepId, 2);
  // collection is still alive at this point. Its later calls must notice that the document is gone
  // and answer -1 rather than reach into it.
  delete handle;
  handle = nullptr;
  EXPECT_EQ(collection.SetAsRootRep(), -1);
  EXPECT_EQ(collection.SetTransparency(0), -1);
}

// Node 4 is a child of both 2 and 3, and an instance refers to it as well. Freeing nodes by
// walking down through the children would reach it, and the body and wire below it, twice.
TEST_F(RepCollectionTest, DeletingTheDocumentFreesSharedNodesOnce) {
  ASSERT_NE(OpenCgr(), nullptr);
  // Ids 1 to 4 in this order; the body and the wire then take 5 and 6.
  K7RRepCollection root(handle), left(handle), right(handle), shared(handle);
  OneFace body;
  TwoEdgeWire wire;
  K7RCGRMaterial material;
  material.textureFlag = 1;
  material.texture.pixelLength = 2;
  // Pixels and path name are separate heap blocks, so the copies held by the tree have something
  // of their own to release.
  material.texture.pixels = static_cast<unsigned char*>(std::malloc(2));
  material.texture.pathName = static_cast<char*>(std::malloc(2));
  std::strcpy(material.texture.pathName, "p");
  ASSERT_EQ(shared.SetMaterial(&material), 0);
  body.tess.materialFlag = 1;
  body.tess.material.textureFlag = 1;
  body.tess.material.texture.pixelLength = 1;
  body.tess.material.texture.pixels = static_cast<unsigned char*>(std::malloc(1));
  ASSERT_EQ(shared.AddRep(&body.tess), 5);
  ASSERT_EQ(shared.AddRep(&wire.wire), 6);
  ASSERT_EQ(left.AddRep(&shared), 4);
  ASSERT_EQ(right.AddRep(&shared), 4);
  ASSERT_EQ(root.AddRep(&left), 2);
  ASSERT_EQ(root.AddRep(&right), 3);
  ASSERT_EQ(root.AddRepInstance(4), 4);
  EXPECT_EQ(root.SetAsRootRep(), 1);
  // ASan tells whether any node or block is freed twice or not at all.
  delete handle;
  // Keeps TearDown from deleting the document a second time.
  handle = nullptr;
}

}  // namespace
