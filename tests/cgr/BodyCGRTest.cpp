// The tessellation records of the CGR document and the release of the
// entities of its visual map.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "cgr/BodyCGR.h"
#include "cgr/CatV5CGR.h"
#include "core/entity/CatV5Entity.h"
#include "tests/SessionSupport.h"

namespace {

using Colour = std::array<int, 4>;

// Copies the bytes into a std::array because a raw array cannot be compared by value with ==, and
// widens them to int so a failed check prints numbers, not characters. The reference to exactly
// four bytes makes any other array length a compile error.
Colour ColourOf(const std::uint8_t (&bytes)[4]) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

TEST(BodyCGR, RecordsStartWithTheirDefaults) {
  BodyTessRecord record;
  EXPECT_EQ(record.kind, 1u);
  EXPECT_EQ(ColourOf(record.colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(record.flag, 1u);
  EXPECT_EQ(record.point[0], 0.0f);
  EXPECT_EQ(record.point[1], 0.0f);
  EXPECT_EQ(record.point[2], 0.0f);
  EXPECT_EQ(record.pointWord, 0u);

  // The body is a member of the record, so default-constructing the record has to set these fields
  // as well.
  const CBodyCGR& body = record.body;
  EXPECT_EQ(body.GetKind(), 0);
  EXPECT_EQ(body.Document(), nullptr);
  EXPECT_EQ(body.vertexCount, 0);
  EXPECT_EQ(body.normalCount, 0);
  EXPECT_TRUE(body.vertices.empty());
  EXPECT_TRUE(body.normals.empty());
  EXPECT_EQ(body.boundingSphere.radius, 0.0f);
  EXPECT_EQ(body.textureDimension, 0);
  EXPECT_EQ(body.materialFlag, 0);
  EXPECT_EQ(body.material.texture.pixels, nullptr);
  EXPECT_TRUE(body.faces.empty());
  EXPECT_TRUE(body.edges.empty());

  FaceTessRecord face;
  EXPECT_EQ(face.kind, 1);
  EXPECT_EQ(face.planar, 1);
  // Unlike the body's sphere, which starts with radius 0, a face's sphere starts at -1.
  EXPECT_EQ(face.boundingSphere.radius, -1.0f);
  EXPECT_EQ(face.normal[0], 1.0f);
  EXPECT_EQ(face.normal[1], 0.0f);
  EXPECT_EQ(ColourOf(face.colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(face.faceId, 0);
  EXPECT_EQ(face.triangleCount, 0);

  EdgeTessRecord edge;
  EXPECT_EQ(ColourOf(edge.colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(edge.pointCount, 0);
  EXPECT_EQ(edge.indexed, 0);
}

TEST(BodyCGR, ReleasingAFaceRecordResetsItsKindPlanarFlagAndNormal) {
  FaceTessRecord face;
  // The values set from here on differ from the defaults, so a field that Release() skips shows up
  // below. The normal, for example, goes from x = 1, z = 0 to x = 0, z = 1 and must come back.
  face.kind = 0;
  face.planar = 0;
  face.normal[0] = 0.0f;
  face.normal[2] = 1.0f;
  face.triangleCount = 1;
  face.triangles = {0, 1, 2};
  face.stripCount = 1;
  face.stripLengths = {3};
  face.stripIndices = {0, 1, 2};
  face.polylines.push_back(std::make_unique<EdgeTessRecord>());
  face.Release();
  EXPECT_EQ(face.kind, 1);
  EXPECT_EQ(face.planar, 1);
  EXPECT_EQ(face.normal[0], 1.0f);
  EXPECT_EQ(face.normal[2], 0.0f);
  EXPECT_EQ(face.triangleCount, 0);
  EXPECT_TRUE(face.triangles.empty());
  EXPECT_TRUE(face.stripLengths.empty());
  EXPECT_TRUE(face.stripIndices.empty());
  EXPECT_TRUE(face.polylines.empty());
}

// An entity that counts its deletions.
class CountedEntity : public CCatV5Entity {
public:
  // Keeps a reference to the caller's counter, which must therefore outlive the entity.
  explicit CountedEntity(int& deletions) : deletions_(deletions) {}
  ~CountedEntity() override { ++deletions_; }

private:
  int& deletions_;
};

class BodyCGRRelease : public test::SessionTest {};

TEST_F(BodyCGRRelease, EachDistinctEntityOfTheVisualMapIsDeletedOnce) {
  struct Case {
    const char* name;
    bool throughDestructor;
  };
  for (const Case& c : {Case{"release", false}, Case{"destructor", true}}) {
    SCOPED_TRACE(c.name);
    // Declared before the document so that it is destroyed after it: entities deleted by the
    // document's destructor still write to this counter.
    int deletions = 0;
    auto document = std::make_unique<CCatV5CGR>(out.File(std::string(c.name) + ".cgr").c_str(), K7R_V5R14, false,
                                                false);
    ASSERT_EQ(document->m_errorState, 0);
    // The test never deletes these two itself; the document does so once they are registered.
    auto* a = new CountedEntity(deletions);
    auto* b = new CountedEntity(deletions);
    // a under three visual ids, b under two, and an entry naming no entity.
    for (int id : {1, 2, 5}) document->RegisterVisualData(id, a);
    // Five ids now name two entities, so deleting once per entry would count 5 and free the same
    // object repeatedly.
    for (int id : {3, 6}) document->RegisterVisualData(id, b);
    document->RegisterVisualData(4, nullptr);
    // An entity registry entry naming a visual entity leaves with it.
    document->RegisterEntity(40, a);
    if (c.throughDestructor) {
      document.reset();
    } else {
      ReleaseVisualEntities(*document);
      EXPECT_TRUE(document->m_visualData.empty());
      EXPECT_EQ(document->FindEntity(40), nullptr);
      ReleaseVisualEntities(*document);  // nothing left to delete
    }
    // In the release case the document is still alive here, so the 2 comes from
    // ReleaseVisualEntities alone.
    EXPECT_EQ(deletions, 2);
  }
}

}  // namespace
