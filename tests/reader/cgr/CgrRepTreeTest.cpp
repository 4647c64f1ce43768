// The representation tree built directly: rep kinds, collections, instances,
// bounding spheres, the body reps with their body-data answers, and the face,
// edge and point primitives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CgrFixture.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrPrimitivesInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

// The array comes from new[] and the tests do not delete it themselves, so each result has to go
// straight to a setter or append call that takes it over.
float* Vec(float x, float y, float z) { return new float[3]{x, y, z}; }

std::vector<int> Colour(const int* c) { return {c[0], c[1], c[2]}; }

// An owner whose file context records a stand-alone CGR file, or a part.
struct Owner {
  CC5PartInside part;
  // The kind has to be in place before a rep is asked for names or feature indices, since those
  // answers differ between the two documents. Tests declare the owner ahead of the reps that point
  // to its part, so it is destroyed after them.
  explicit Owner(int kind) { part.GetFileContext()->DocumentType = kind; }
};

}  // namespace

TEST(CgrRepTree, KindsAndLayers) {
  EXPECT_EQ(kCgrCurvedPipeRep, 0);
  Owner o(kCC5CgrFileDocument);
  CC5RepCollectionInside bag(&o.part);
  CC5SurfacicRepInside surfacic(&o.part);
  CC5CustomRepInside custom(&o.part);
  CC5WireRepInside wire(&o.part);
  CC5RepInstanceInside instance;
  const CC5Rep* reps[] = {&bag, &surfacic, &custom, &wire, &instance};
  // The position in the array gives the expected code: reps[0], the collection, is 1 and reps[4],
  // the instance, is 5. Reordering the array breaks the check.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(reps[k - 1]->GetRepType(), k);

  // The packed word: layer in bits 3-18, a 2-bit value in bits 30-31.
  EXPECT_EQ(CgrPackLayerWord(3, 2), (3u << 3) | (2u << 30));
  // A negative layer is cut to 16 bits before the shift: -5 becomes 0xFFFB and the word 0x7FFD8,
  // so the sign does not spill into bits 19 and up.
  EXPECT_EQ(CgrPackLayerWord(-5, 0), 0xFFFBu << 3);
  const struct {
    std::int16_t layer;
    int reported;
  } layers[] = {{0, 0}, {3, 3}, {1022, 1022}, {1023, -1}, {-5, -1}, {-1, -1}};
  // GetLayer returns 1 even when the layer it reports is -1, so callers must look at the value and
  // not at the return. The collection and the surfacic rep get different values in the top two
  // bits, which must not show in the layer; the custom and wire reps take the plain number.
  for (const auto& l : layers) {
    int got = 99;
    bag.SetLayerWord(CgrPackLayerWord(l.layer, 3));
    EXPECT_EQ(bag.GetLayer(&got), 1);
    EXPECT_EQ(got, l.reported) << l.layer;
    surfacic.SetLayerWord(CgrPackLayerWord(l.layer, 1));
    EXPECT_EQ(surfacic.GetLayer(&got), 1);
    EXPECT_EQ(got, l.reported) << l.layer;
    custom.SetLayer(l.layer);
    EXPECT_EQ(custom.GetLayer(&got), 1);
    EXPECT_EQ(got, l.reported) << l.layer;
    wire.SetLayer(l.layer);
    EXPECT_EQ(wire.GetLayer(&got), 1);
    EXPECT_EQ(got, l.reported) << l.layer;
  }
}

TEST(CgrRepTree, Collection) {
  Owner o(kCC5CgrFileDocument);
  // Built on the heap because the test deletes it halfway, to see what becomes of its material.
  auto* bag = new CC5RepCollectionInside(&o.part);
  CC5GraphicAttributeSet* set = nullptr;
  std::uint8_t colour = 9, transparency = 9;
  // Both outputs start at 9, so the zeros show that they are written even when there is no
  // attribute set and the call returns 0.
  EXPECT_EQ(bag->GetGraphicAttributes(&set, &colour, &transparency), 0);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(transparency, 0);
  bag->SetGraphicAttributes(new CC5GraphicAttributeSet(0, 0x11223344));
  bag->SetFlags(0x2001);
  EXPECT_EQ(bag->GetGraphicAttributes(&set, &colour, &transparency), 1);
  EXPECT_EQ(colour, 1);
  EXPECT_EQ(transparency, 1);
  EXPECT_TRUE(bag->HasColor());
  // The return value tells whether a set is attached, the two outputs come from the flags: 0x2001
  // turned both on, 0x0100 turns neither on, and the call still returns 1.
  bag->SetFlags(0x0100);
  EXPECT_EQ(bag->GetGraphicAttributes(&set, &colour, &transparency), 1);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(transparency, 0);

  // Preset to a known pointer to show that a failed lookup leaves the output alone. Index 0 fails
  // as well here, as the collection is still empty.
  CC5Rep* child = bag;
  for (int i : {-1, 0}) EXPECT_EQ(bag->GetChild(&i, &child), 0);
  EXPECT_EQ(child, bag);
  auto* surfacic = new CC5SurfacicRepInside(&o.part);
  EXPECT_EQ(bag->AddChild(surfacic), 1);
  // A refused null takes up no position: index 1 is still out of range below.
  EXPECT_EQ(bag->AddChild(nullptr), -1);
  int one = 1, zero = 0;
  EXPECT_EQ(bag->GetChild(&one, &child), 0);
  EXPECT_EQ(bag->GetChild(&zero, &child), 1);
  EXPECT_EQ(child, surfacic);

  float m[16];
  bag->GetMatrix(m);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[1], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
  float placed[16];
  // Each element holds its own index, so a change of order would show: element 7 of the transposed
  // matrix would be 13. Before SetMatrix the collection answers with the identity.
  for (int i = 0; i < 16; ++i) placed[i] = static_cast<float>(i);
  bag->SetMatrix(placed);
  bag->GetMatrix(m);
  EXPECT_EQ(m[7], 7.0f);

  CC5BoundingSphere* sphere = nullptr;
  EXPECT_EQ(bag->GetBoundingSphere(&sphere), 0);
  EXPECT_EQ(bag->SetBoundingSphere(nullptr), -1);
  EXPECT_EQ(bag->SetBoundingSphere(new CC5CgrBoundingSphereInside), 1);
  EXPECT_EQ(bag->GetBoundingSphere(&sphere), 1);

  // A shared material outlives the collection; a private one goes with it.
  auto* shared = new CC5CgrMaterialInheritanceInside(&o.part);
  bag->SetMaterial(shared);
  CC5MaterialInheritance* material = nullptr;
  int mode = -1;
  EXPECT_EQ(bag->GetMaterial(&material, &mode), 1);
  EXPECT_EQ(material, shared);
  EXPECT_EQ(mode, 0);
  // A pointer that is not null and must not be followed; it shows that the call clears the output
  // although it returns 2.
  char* name = reinterpret_cast<char*>(1);
  EXPECT_EQ(bag->GetFeatureName(&name), 2);
  EXPECT_EQ(name, nullptr);
  delete bag;
  // Reads the material after the collection is gone, so it has to be alive still. It also shows
  // that a material is of the shared kind unless told otherwise, which is why the test deletes it
  // itself.
  EXPECT_EQ(shared->GetInternalKind(), kCgrSharedMaterial);
  delete shared;

  auto* other = new CC5RepCollectionInside(&o.part);
  auto* own = new CC5CgrMaterialInheritanceInside(&o.part);
  // Without this call the material would keep the shared kind and stay behind when the collection
  // is deleted.
  own->SetInternalKind(kCgrPrivateMaterial);
  other->SetMaterial(own);
  delete other;  // the sanitizer's leak check sees the private material freed

  Owner p(kCC5PartDocument);
  CC5RepCollectionInside ofPart(&p.part);
  // For a part the same question gives 0, where the stand-alone file gave 2.
  EXPECT_EQ(ofPart.GetFeatureName(&name), 0);
}

TEST(CgrRepTree, InstanceAndSphere) {
  Owner o(kCC5CgrFileDocument);
  CC5RepCollectionInside root(&o.part);
  auto* surfacic = new CC5SurfacicRepInside(&o.part);
  surfacic->SetLayerWord(CgrPackLayerWord(12, 0));
  surfacic->SetParent(&root);
  root.AddChild(surfacic);
  auto* instance = new CC5RepInstanceInside;
  // The parent must be set before the reference, since the refusal below compares the two. Were an
  // instance to refer to its parent or to itself, a walk that follows references would go round in
  // a circle.
  instance->SetParent(&root);
  EXPECT_EQ(instance->SetReferencedRep(&root), -1);  // its own parent
  EXPECT_EQ(instance->SetReferencedRep(instance), -1);
  EXPECT_EQ(instance->SetReferencedRep(surfacic), 1);
  root.AddChild(instance);
  int layer = 0;
  // The instance was given no layer of its own; the 12 is that of the surfacic rep it refers to.
  EXPECT_EQ(instance->GetLayer(&layer), 1);
  EXPECT_EQ(layer, 12);
  EXPECT_EQ(instance->GetReferencedRep(), surfacic);
  EXPECT_EQ(instance->GetRepType(), 5);

  CC5CgrBoundingSphereInside sphere;
  EXPECT_EQ(sphere.GetRadius(), 0.0f);
  EXPECT_EQ(sphere.GetSecondScalar(), 0.0f);
  EXPECT_EQ(sphere.GetCenter(), nullptr);
  float* none = nullptr;
  // The setter takes the address of the caller's pointer so that it can clear it: after a success
  // the array belongs to the sphere and the caller holds null. A null array is refused with -1.
  EXPECT_EQ(sphere.SetCenter(&none), -1);
  float* centre = Vec(1, 2, 3);
  EXPECT_EQ(sphere.SetCenter(&centre), 1);
  EXPECT_EQ(centre, nullptr);
  sphere.SetRadius(4);
  sphere.SetSecondScalar(5);
  const CC5CgrBoundingSphereInside copy(sphere);
  // The copy has a centre array of its own with equal values, so the two spheres do not depend on
  // each other's lifetime.
  EXPECT_NE(copy.GetCenter(), sphere.GetCenter());
  EXPECT_EQ(copy.GetCenter()[2], 3.0f);
  EXPECT_EQ(copy.GetRadius(), 4.0f);
  EXPECT_EQ(copy.GetSecondScalar(), 5.0f);
}

TEST(CgrRepTree, SurfacicBodyData) {
  Owner o(kCC5CgrFileDocument);
  CC5SurfacicRepInside rep(&o.part);
  rep.SetVertices(4, cgrtest::LargeArray<float>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  rep.SetNormals(1, cgrtest::LargeArray<float>({0, 0, 1}));
  // Extra vertices are numbered on from the main array of four: this one is index 4 and the next
  // is 5, so the total is 6 while GetVertexCount stays at 4. Index 3 reads the main array from
  // float 9.
  rep.AppendExtraVertex(Vec(20, 21, 22));
  rep.AppendExtraVertex(Vec(30, 31, 32));
  EXPECT_EQ(rep.AppendExtraVertex(nullptr), -1);
  int total = 0;
  EXPECT_TRUE(rep.GetTotalVertexCount(&total));
  EXPECT_EQ(total, 6);
  EXPECT_EQ(rep.GetVertexCount(), 4);
  EXPECT_EQ(rep.GetVertex(3)[0], 9.0f);
  EXPECT_EQ(rep.GetVertex(5)[0], 30.0f);
  EXPECT_EQ(rep.GetVertex(6), nullptr);
  EXPECT_EQ(rep.GetVertex(-1), nullptr);
  const int four = 4;
  float* out = nullptr;
  // The two-argument form covers the main array alone and refuses index 4, which the one-argument
  // form counts as the first extra vertex.
  EXPECT_EQ(rep.GetVertex(&four, &out), 0);
  EXPECT_EQ(rep.GetNormal(0)[2], 1.0f);
  EXPECT_EQ(rep.GetNormal(1), nullptr);
  EXPECT_EQ(rep.GetFace(0), nullptr);
  EXPECT_EQ(rep.GetEdge(-1), nullptr);
  EXPECT_EQ(rep.GetPoint(0), nullptr);
  EXPECT_EQ(rep.IsOpenBody(), 0);

  std::uint8_t dimension = 9;
  float** coordinates = nullptr;
  auto** tex = new float*[4];
  for (int i = 0; i < 4; ++i) tex[i] = new float[4]{};
  // A dimension of 4 is stored but not handed out: the query fails and reports 0. The second call
  // passes the same table with dimension 2, so a setter that freed its old table without comparing
  // pointers would leave the rep with freed memory.
  rep.SetTextureCoordinates(4, tex);
  EXPECT_FALSE(rep.GetTextureCoordinates(&dimension, &coordinates));
  EXPECT_EQ(dimension, 0);
  rep.SetTextureCoordinates(2, tex);
  EXPECT_TRUE(rep.GetTextureCoordinates(&dimension, &coordinates));
  EXPECT_EQ(dimension, 2);

  // Attribute sets: an equal first word gives the same position; the 257th
  // distinct set gets position 256.
  auto* a = new CC5GraphicAttributeSet(7, 0xFF0000FF);
  auto* b = new CC5GraphicAttributeSet(7, 0x00FF00FF);
  EXPECT_EQ(rep.AddAttributeSet(&a), 0);
  // The set added first wins: b is deleted and its pointer cleared, and position 0 keeps the
  // colour 0xFF0000FF. Callers must go on with the returned position and not with the set they
  // passed.
  EXPECT_EQ(rep.AddAttributeSet(&b), 0);
  EXPECT_EQ(b, nullptr);
  // The first words run from 101 to 356, all different and none equal to 7, so each set gets a new
  // position. The last one, 256, no longer fits in a byte.
  for (int i = 1; i <= 256; ++i) {
    auto* s = new CC5GraphicAttributeSet(static_cast<std::uint32_t>(100 + i), 0);
    EXPECT_EQ(rep.AddAttributeSet(&s), i);
  }
  CC5GraphicAttributeSet* got = nullptr;
  EXPECT_EQ(rep.GetAttributeSet(0, &got), 1);
  EXPECT_EQ(got->GetColorWord(), 0xFF0000FFu);
  EXPECT_EQ(rep.AttributeAt(256)->GetFlags(), 356u);
  EXPECT_EQ(rep.AttributeAt(257), nullptr);

  int index = 0;
  EXPECT_EQ(rep.GetFeatureIndex(&index), 0);
  char* name = nullptr;
  EXPECT_EQ(rep.GetBodyName(&name), 2);
  CC5MaterialInheritance* material = nullptr;
  int mode = 0;
  EXPECT_EQ(rep.GetMaterial(&material, &mode), 0);
  EXPECT_EQ(rep.GetMaterial(), nullptr);
  // Starts as a valid pointer, so the null afterwards shows that the call wrote it, even though it
  // returns 1.
  CC5GraphicAttributeSet* attributes = a;
  EXPECT_EQ(rep.GetGraphicAttributes(&attributes), 1);
  EXPECT_EQ(attributes, nullptr);

  Owner p(kCC5PartDocument);
  CC5SurfacicRepInside inPart(&p.part);
  // Both questions answer 4 for a part, against 0 and 2 for the stand-alone file.
  EXPECT_EQ(inPart.GetFeatureIndex(&index), 4);
  EXPECT_EQ(inPart.GetBodyName(&name), 4);
}

TEST(CgrRepTree, LayersUpTheTree) {
  Owner o(kCC5CgrFileDocument);
  CC5RepCollectionInside root(&o.part);
  root.SetLayerWord(CgrPackLayerWord(7, 0));
  auto* bag = new CC5RepCollectionInside(&o.part);
  bag->SetLayerWord(CgrPackLayerWord(1023, 0));
  bag->SetParent(&root);
  root.AddChild(bag);
  auto* rep = new CC5SurfacicRepInside(&o.part);
  rep->SetLayerWord(CgrPackLayerWord(3, 0));
  rep->SetParent(bag);
  bag->AddChild(rep);
  int count = 0;
  int* layers = nullptr;
  // The list is gathered from the rep upwards: its own 3 comes first, the collection's 1023 counts
  // as no layer and is left out, and the root's 7 follows. The caller gets the array and releases
  // it with free, not delete[].
  EXPECT_EQ(rep->GetLayers(&count, &layers), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(layers[0], 3);
  EXPECT_EQ(layers[1], 7);
  std::free(layers);

  root.SetLayerWord(CgrPackLayerWord(-1, 0));
  rep->SetLayerWord(CgrPackLayerWord(1023, 0));
  // With 1023, 1023 and -1 on the way up no usable layer is left, and the call returns 24 with an
  // empty list. The pointer still held the freed address before the call, so the null also shows
  // that it is overwritten.
  EXPECT_EQ(rep->GetLayers(&count, &layers), 24);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(layers, nullptr);

  // The base class gives the answers of a body without data: a count of -1 for layers, no vertices
  // and an identity matrix, seen in m[5] turning from 0 to 1. Its type code is 2, the same as a
  // surfacic rep.
  CC5CGRBodyData plain;
  EXPECT_EQ(plain.GetLayers(&count, &layers), 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(plain.GetRepType(), 2);
  float m[16] = {};
  plain.GetMatrix(m);
  EXPECT_EQ(m[5], 1.0f);
  EXPECT_FALSE(plain.ReservedFlag());
  EXPECT_EQ(plain.ReservedValueA() + plain.ReservedValueB(), 0);
  EXPECT_FALSE(plain.GetTotalVertexCount(&count));
  EXPECT_EQ(plain.GetVertex(0), nullptr);
}

TEST(CgrRepTree, CustomAndWireReps) {
  Owner o(kCC5CgrFileDocument);
  {
    CC5CustomRepInside empty(&o.part);
    EXPECT_EQ(empty.GetVertexCount(), 0);
    // A custom rep counts as open even when empty, unlike the surfacic rep, which answers 0.
    EXPECT_EQ(empty.IsOpenBody(), 1);
    EXPECT_EQ(empty.GetPoint(0), nullptr);
  }
  {
    CC5CustomRepInside rep(&o.part);
    rep.AppendFace(new CC5FaceGPInside(&o.part));
    // This first question settles where the vertices come from. The face has none yet, so the
    // count stays 0 for this rep from here on.
    EXPECT_EQ(rep.GetVertexCount(), 0);
    EXPECT_EQ(rep.GetNormalCount(), 0);
    EXPECT_EQ(rep.GetVertex(0), nullptr);
    EXPECT_TRUE(rep.IsGeometryShared());
    // Looked up once: vertices given to the face later are not borrowed.
    auto* face = static_cast<CC5FaceGPInside*>(rep.GetFace(0));
    face->SetOwnVertices(1, cgrtest::LargeArray<float>({1, 2, 3}));
    EXPECT_EQ(rep.GetVertexCount(), 0);
  }
  {
    CC5CustomRepInside rep(&o.part);
    auto* face = new CC5FaceGPInside(&o.part);
    // The face gets its vertices and normals before the rep is asked for anything, so the rep can
    // borrow them. The borrowed ones come first and extra ones follow: index 1 reads 4 from the
    // face, index 2 reads 7 from the extra vertex.
    face->SetOwnVertices(2, cgrtest::LargeArray<float>({1, 2, 3, 4, 5, 6}));
    face->SetOwnNormals(1, cgrtest::LargeArray<float>({0, 1, 0}));
    rep.AppendFace(face);
    rep.AppendExtraVertex(Vec(7, 8, 9));
    EXPECT_EQ(rep.GetVertexCount(), 2);
    int total = 0;
    EXPECT_TRUE(rep.GetTotalVertexCount(&total));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(rep.GetVertex(1)[0], 4.0f);
    EXPECT_EQ(rep.GetVertex(2)[0], 7.0f);
    EXPECT_EQ(rep.GetNormal(0)[1], 1.0f);
    EXPECT_EQ(rep.GetElementId(), -1);
    // Duplicate sets are deleted in the custom rep too.
    auto* a = new CC5GraphicAttributeSet(1, 0);
    auto* b = new CC5GraphicAttributeSet(1, 5);
    EXPECT_EQ(rep.AddAttributeSet(&a), 0);
    EXPECT_EQ(rep.AddAttributeSet(&b), 0);
    EXPECT_EQ(b, nullptr);
  }
  {
    CC5WireRepInside wire(&o.part);
    // Vertices appended to a wire rep count as extra ones: GetVertexCount stays 0 and the total is
    // 3, yet the indices start at 0.
    for (int i = 0; i < 3; ++i) wire.AppendVertex(Vec(static_cast<float>(i), 0, 0));
    EXPECT_EQ(wire.GetVertexCount(), 0);
    int total = 0;
    EXPECT_TRUE(wire.GetTotalVertexCount(&total));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(wire.GetVertex(2)[0], 2.0f);
    EXPECT_EQ(wire.GetVertex(3), nullptr);
    EXPECT_EQ(wire.IsOpenBody(), 1);
    EXPECT_EQ(wire.GetFace(0), nullptr);
    EXPECT_EQ(wire.GetEdge(0), nullptr);
    // A point takes its colour from the wire rep's list.
    auto* set = new CC5GraphicAttributeSet(2, 0x0A141EFF);
    EXPECT_EQ(wire.AddAttributeSet(&set), 0);
    // No attribute index is set, so the point uses entry 0. The word 0x0A141EFF holds red in its
    // top byte, which gives 10, 20 and 30.
    auto* point = new CC5PointGPInside(&wire);
    wire.AppendPoint(point);
    EXPECT_EQ(Colour(point->GetColor()), (std::vector<int>{10, 20, 30}));
    // An edge of a wire rep has no colour, set or points.
    auto* edge = new CC5EdgeGPInside(&wire);
    // Both indices name vertices the wire rep has, so the null from GetPoint below is not a matter
    // of range.
    edge->SetPoints(2, new int[2]{0, 1});
    wire.AppendEdge(edge);
    EXPECT_EQ(Colour(edge->GetColor()), (std::vector<int>{0, 0, 0}));
    CC5GraphicAttributeSet* got = set;
    EXPECT_EQ(edge->GetAttributeSet(&got), 0);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(edge->GetPoint(0), nullptr);
    EXPECT_EQ(wire.GetEdge(0), edge);
    wire.SetPointAttributes(new CC5GraphicAttributeSet);
  }
}

TEST(CgrPrimitives, FaceIndicesAndColours) {
  Owner o(kCC5CgrFileDocument);
  CC5SurfacicRepInside rep(&o.part);
  auto* face = new CC5FaceGPInside(&o.part);
  face->SetOwningRep(&rep);
  rep.AppendFace(face);
  // One triangle, so indices 0 to 2 are valid whatever the width. The bytes are stored as they are
  // and decoded at each call with the width of the owning rep, lowest byte first: at width 2,
  // index 1 is bytes 3 and 4, or 3 + 4 * 256 = 1027. Six bytes hold a whole triangle up to width
  // 2, so the rows for 3 and 4 ask just for indices inside them.
  face->SetTriangles(cgrtest::LargeArray<std::uint8_t>({1, 2, 3, 4, 5, 6}), 1);
  const struct {
    std::uint8_t width;
    int index, value;
  } rows[] = {{2, 1, 1027}, {2, 0, 0x0201}, {2, 3, -1}, {2, -1, -1}, {1, 2, 3}, {3, 1, 0x060504}, {4, 0, 0x04030201}};
  for (const auto& row : rows) {
    rep.SetIndexWidth(row.width);
    EXPECT_EQ(face->GetTriangleIndex(row.index), row.value) << int{row.width} << " " << row.index;
  }
  // The loop left the width at 4, and the strips and fans below hold one byte per index.
  rep.SetIndexWidth(1);
  // The indices of all strips lie in one flat array, the lengths 3 and 2 adding up to the 5 passed
  // last. Index 4 is therefore the last vertex of the second strip, not a position within a strip.
  face->SetStrips(cgrtest::LargeArray<std::uint8_t>({9, 8, 7, 6, 5}), 2, new int[2]{3, 2}, 5);
  EXPECT_EQ(face->GetStripCount(), 2);
  EXPECT_EQ(face->GetStripLength(1), 2);
  EXPECT_EQ(face->GetStripLength(2), -1);
  EXPECT_EQ(face->GetStripIndex(4), 5);
  EXPECT_EQ(face->GetStripIndex(5), -1);
  face->SetFans(cgrtest::LargeArray<std::uint8_t>({1, 2, 3}), 1, new int[1]{3}, 3);
  EXPECT_EQ(face->GetFanLength(0), 3);
  EXPECT_EQ(face->GetFanIndex(2), 3);
  EXPECT_EQ(face->GetFanIndex(3), -1);
  EXPECT_EQ(face->GetFanLengthCount(), 1);

  // A face of another rep kind reads every index as 0.
  CC5WireRepInside wire(&o.part);
  CC5FaceGPInside loose(&o.part);
  loose.SetOwningRep(&wire);
  loose.SetTriangles(cgrtest::LargeArray<std::uint8_t>({5, 6, 7}), 1);
  EXPECT_EQ(loose.GetTriangleIndex(1), 0);

  // No attribute set: the default set's colour (black, alpha 255).
  EXPECT_EQ(Colour(loose.GetColor()), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(loose.GetTransparency(), 0);
  face->SetAttributeSet(new CC5GraphicAttributeSet(0, 0x11223380));
  EXPECT_EQ(Colour(face->GetColor()), (std::vector<int>{0x11, 0x22, 0x33}));
  // Transparency is 255 minus the low byte of the colour word: 255 - 128 = 127. The default alpha
  // of 255 gives 0 in the same way.
  EXPECT_EQ(face->GetTransparency(), 127);

  EXPECT_EQ(loose.GetBoundingVectorA(), nullptr);
  EXPECT_EQ(loose.GetBoundingScalar(), 0.0f);
  auto* bounding = new CC53DBoundingGeomPrimInside;
  float* vector = nullptr;
  EXPECT_FALSE(bounding->GetVectorB(&vector));
  bounding->SetVectorA(Vec(1, 2, 3));
  // Null does not clear the vector set just before; its second component is still 2 below.
  bounding->SetVectorA(nullptr);
  bounding->SetScalar(2.5f);
  face->SetBoundingPrimitive(bounding);
  EXPECT_EQ(face->GetBoundingVectorA()[1], 2.0f);
  EXPECT_EQ(face->GetBoundingVectorC(), nullptr);
  EXPECT_EQ(face->GetBoundingScalar(), 2.5f);
  float scalar = 0;
  EXPECT_TRUE(bounding->GetScalar(&scalar));

  int count = 0;
  float* own = nullptr;
  // A count of 0 makes the face answer that it has no vertices of its own, even though it was
  // given an array.
  loose.SetOwnVertices(0, cgrtest::LargeArray<float>({0, 0, 0}));
  EXPECT_EQ(loose.GetOwnVertices(&count, &own), 0);
  EXPECT_EQ(loose.GetOwnNormals(&count, &own), 0);
  EXPECT_EQ(loose.HasFaceNormal(), 0);
  loose.SetFaceNormal(Vec(0, 0, 1));
  EXPECT_EQ(loose.HasFaceNormal(), 1);
  EXPECT_EQ(loose.GetFaceKind(), 81);
  int colour[3] = {5, 5, 5};
  // The call returns 0 but still overwrites the caller's colour with zeros.
  EXPECT_EQ(loose.GetFeatureColor(colour), 0);
  EXPECT_EQ(colour[0], 0);
}

TEST(CgrPrimitives, EdgesPointsAndPlane) {
  Owner o(kCC5CgrFileDocument);
  CC5SurfacicRepInside rep(&o.part);
  rep.SetVertices(2, cgrtest::LargeArray<float>({1, 2, 3, 4, 5, 6}));
  auto* set0 = new CC5GraphicAttributeSet(1, 0x010203FF);
  auto* set1 = new CC5GraphicAttributeSet(2, 0x405060FF);
  rep.AddAttributeSet(&set0);
  rep.AddAttributeSet(&set1);
  auto* edge = new CC5EdgeGPInside(&rep);
  rep.AppendEdge(edge);
  // These are positions in the rep's vertex list, not coordinates. Entry 0 names vertex 1, so the
  // first point starts at 4.
  edge->SetPoints(3, new int[3]{1, 0, 7});
  edge->SetAttributeIndex(1);
  EXPECT_EQ(edge->GetEdgeId(), -1);
  EXPECT_EQ(edge->GetEdgeKind(), 96);
  EXPECT_EQ(edge->GetPointMode(), 1);
  EXPECT_EQ(Colour(edge->GetColor()), (std::vector<int>{0x40, 0x50, 0x60}));
  CC5GraphicAttributeSet* set = nullptr;
  EXPECT_EQ(edge->GetAttributeSet(&set), 1);
  // The edge hands out the very set the rep holds at index 1, so the caller must not delete it.
  // The points from GetPoint are different: the caller gets an object to delete.
  EXPECT_EQ(set, set1);
  CC5PointTess* p = edge->GetPoint(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetCoordinates()[0], 4.0f);
  delete p;
  EXPECT_EQ(edge->GetPoint(2), nullptr);  // vertex 7 does not exist
  EXPECT_EQ(edge->GetPoint(3), nullptr);
  int* indices = nullptr;
  EXPECT_TRUE(edge->GetPointIndices(&indices));

  CC5EdgeGPWASInside was(&rep);
  EXPECT_EQ(was.GetPointMode(), 2);
  EXPECT_EQ(Colour(was.GetColor()), (std::vector<int>{0, 0, 0}));
  // This kind of edge carries its coordinates itself, three floats a point, and does not look into
  // the rep's vertices. Point 1 starts at float 3, so its z is 9.
  was.SetOwnPoints(2, new float[6]{0, 0, 0, 7, 8, 9});
  was.SetOwnAttributeSet(new CC5GraphicAttributeSet(0, 0x0C0D0EFF));
  EXPECT_EQ(Colour(was.GetColor()), (std::vector<int>{12, 13, 14}));
  CC5PointTess* q = was.GetPoint(1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->GetCoordinates()[2], 9.0f);
  delete q;
  EXPECT_EQ(was.GetPoint(2), nullptr);
  EXPECT_EQ(was.GetAttributeSet(&set), 1);

  CC5PointGPInside point(&rep);
  EXPECT_EQ(point.GetPointKind(), 84);
  point.SetCoordinates(nullptr);
  EXPECT_EQ(point.GetCoordinates()[0], 0.0f);
  EXPECT_EQ(Colour(point.GetColor()), (std::vector<int>{1, 2, 3}));
  point.SetAttributeIndex(5);  // no such entry: the zeros stay
  // A new point, because the colour of the first one has already been read as 1, 2, 3 and could
  // not show the starting zeros.
  CC5PointGPInside other(&rep);
  other.SetAttributeIndex(5);
  EXPECT_EQ(Colour(other.GetColor()), (std::vector<int>{0, 0, 0}));
  CC5PointGPWASInside own(&rep);
  // The colour comes from the word itself, not from the rep's sets. Its low byte of 0 has no
  // effect on the three components.
  own.SetColorWord(0xAABBCC00);
  EXPECT_EQ(Colour(own.GetColor()), (std::vector<int>{0xAA, 0xBB, 0xCC}));

  CC5FixedPlaneGPInside plane;
  float *origin = nullptr, *first = nullptr, *second = nullptr;
  int value = -1;
  EXPECT_EQ(plane.GetPlane(&origin, &first, &second, &value), 1);
  EXPECT_EQ(first[0], 1.0f);
  EXPECT_EQ(second[1], 1.0f);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(plane.GetKindCode(), 86);
  const float a[3] = {1, 1, 1}, b[3] = {0, 0, 1}, c[3] = {1, 0, 0};
  // A missing vector makes the whole call do nothing: the origin stays at 0 although a valid one
  // was passed. Before SetPlane the two directions are the x and y axes.
  plane.SetPlane(a, b, nullptr, 4);
  plane.GetPlane(&origin, &first, &second, &value);
  EXPECT_EQ(origin[0], 0.0f);
  plane.SetPlane(a, b, c, 4);
  plane.GetPlane(&origin, &first, &second, &value);
  EXPECT_EQ(origin[0], 1.0f);
  EXPECT_EQ(value, 4);
  plane.SetOwnedObject(new CC5GraphicAttributeSet);
}
