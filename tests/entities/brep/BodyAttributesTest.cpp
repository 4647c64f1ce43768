// Attributes of solid and sheet bodies: set-once codes and when each flag is
// set, the visual property patches, layers, publications, selection-set members,
// materials and the journal records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "entities/brep/Bodies.h"
#include "part/FilterRecord.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using test::Bytes;
using test::StreamBytes;

// A material whose analysis part is of the kind (-1: a bare analysis record, -2: none).
std::unique_ptr<K7RMaterial> Material(int kind, const char* name = "Steel") {
  // The kind picks the concrete analysis class for 0 to 5. The caller owns the result and must
  // keep it alive for the call that uses it.
  auto material = std::make_unique<K7RMaterial>();
  switch (kind) {
    // Nothing is assigned here, so the material reaches SetMaterial with a null analysis, which
    // the tests expect to find null again afterwards.
    case -2: break;
    case 0: material->analysis = new K7RIsotropicMaterial(); break;
    case 1: material->analysis = new K7ROrthotropicMaterial2D(); break;
    case 2: material->analysis = new K7RFiberMaterial(); break;
    case 3: material->analysis = new K7RHoneyCombMaterial(); break;
    case 4: material->analysis = new K7ROrthotropicMaterial3D(); break;
    case 5: material->analysis = new K7RAnIsotropicMaterial(); break;
    default:
      // For -1 and 6 the object is still an isotropic one and only its kind field is overwritten.
      // AnalysisKindsByRelease expects both to be refused, so acceptance has to depend on the
      // field and not on the C++ class.
      material->analysis = new K7RIsotropicMaterial();
      material->analysis->kind = kind;
      break;
  }
  // One byte more than strlen leaves room for the terminator that strcpy writes: "Steel" takes 6
  // bytes.
  material->name = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  std::strcpy(material->name, name);
  return material;
}

// Bodies are created through the entity classes and checked by reading the part's tables directly:
// spec object properties, publications, layers, selection sets, materials and the journal stream.
class BodyAttributesTest : public test::BRepTest {
protected:
  // The clock goes in before the session starts, so set-up already runs under the fixed time.
  void SetUp() override {
    catv5::platform::SetClock(&clock_);
    test::BRepTest::SetUp();
  }
  // Reverse order of SetUp: the session ends while the fixed clock is still in place, then the
  // pointer to the member clock_ is withdrawn before the fixture is destroyed. Restart reaches
  // both overrides too, so every restart removes and reinstalls the clock.
  void TearDown() override {
    test::BRepTest::TearDown();
    catv5::platform::SetClock(nullptr);
  }

  // A new part of the release with a main body of the type, its journal when a
  // path is given (opened before any entity exists), and the stand-ins a body's
  // members need.
  void Start(int release, int bodyType = 2, std::string journal = {}) {
    // Ends the previous session first, so pointers to bodies of an earlier part must not be used
    // after a call to Start.
    Restart();
    K7RBodyProp body;
    body.bodyType = bodyType;
    std::string path = out.File("attributes.CATPart");
    ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    ASSERT_NE(part, nullptr);
    if (!journal.empty()) {
      ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
    }
    // Id 50 with type 7 stands for the lump that NewSolid passes, id 51 with type 9 for the shell
    // that NewSheet passes. Registering them does not use up geometry tags: the first solid still
    // gets 115, as JournalRecords asserts.
    StandIn(50, 7);
    StandIn(51, 9);
  }
  // Bodies the part owns once created.
  CSolidBody* NewSolid(int boundBody = 0) {
    // With 0 the solid goes into the current body; a positive value binds it to that body, and the
    // binding has to precede CreateEntity. On a negative code the part has not taken the solid, so
    // it is deleted here and the caller gets null.
    auto* solid = new CSolidBody();
    if (boundBody > 0) solid->BindToBody(part, boundBody);
    int lumps[] = {50};
    if (solid->CreateEntity(1, lumps, nullptr, nullptr, nullptr, false) < 0) {
      delete solid;
      return nullptr;
    }
    return solid;
  }
  CSheetBody* NewSheet() {
    // Same ownership rule as for a solid: the part owns the sheet only once CreateEntity has
    // succeeded.
    auto* sheet = new CSheetBody();
    int shells[] = {51};
    if (sheet->CreateEntity(1, shells, nullptr, nullptr, nullptr) < 0) {
      delete sheet;
      return nullptr;
    }
    return sheet;
  }

  // Spec object ids count from 1 and the vector from 0, so id 9 is element 8. For id 0 the
  // subtraction wraps to a huge index and at() throws instead of reading outside the vector.
  SpecObjectEntry& Entry(int id) { return *part->m_partSpecObjects.at(static_cast<std::size_t>(id) - 1); }
  std::string Property(int id, const char* name) {
    for (const SpecPropertyRecord& p : Entry(id).Properties) {
      if (p.Name == name) return p.Value;
    }
    return "<none>";
  }
  // Reveals a property that was added twice, which Property would hide by stopping at the first
  // match.
  int Count(int id, const char* name) {
    int n = 0;
    for (const SpecPropertyRecord& p : Entry(id).Properties) n += p.Name == name ? 1 : 0;
    return n;
  }

  setup_test::FixedClock clock_;
};

TEST_F(BodyAttributesTest, EachAttributeIsGivenOnce) {
  Start(7);
  CSolidBody* solid = NewSolid();
  CSheetBody* sheet = NewSheet();
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(sheet, nullptr);
  // One material serves the calls on both bodies, so SetMaterial must leave it usable and in the
  // caller's hands.
  auto material = Material(0);
  std::string name;
  struct Op {
    const char* what;
    std::function<int(CBodyEntity&)> call;
    int second;
  };
  // Each row holds a valid call and the code its repetition must give. The publication row
  // lengthens the name on every call ("P", "PP", ...), so the second call is refused with -8203
  // for the flag and not with -8201 for a name already taken.
  const std::vector<Op> ops = {
      {"colour", [](CBodyEntity& b) { return b.SetColor({1, 2, 3}); }, -5009},
      {"visibility", [](CBodyEntity& b) { return b.SetVisibility(K7R_HIDE); }, -5011},
      {"transparency", [](CBodyEntity& b) { return b.SetTransparency(10); }, -8001},
      {"layer", [](CBodyEntity& b) { return b.SetLayer(5, nullptr); }, -5015},
      {"publication", [&](CBodyEntity& b) { name += "P"; return b.SetPublication(name.c_str()); }, -8203},
      {"material",
       [&](CBodyEntity& b) {
         // SetMaterial is reached through the concrete classes here, hence the cast; whatever is
         // not a solid in this test is a sheet.
         if (auto* s = dynamic_cast<CSolidBody*>(&b)) return s->SetMaterial(material.get());
         return static_cast<CSheetBody&>(b).SetMaterial(material.get());
       },
       -6100},
  };
  for (CBodyEntity* body : {static_cast<CBodyEntity*>(solid), static_cast<CBodyEntity*>(sheet)}) {
    for (const Op& op : ops) {
      SCOPED_TRACE(op.what);
      EXPECT_EQ(op.call(*body), 0);
      EXPECT_EQ(op.call(*body), op.second);
    }
  }
  // The edge line setters use one code for a bad value and for a repeated call. The second values,
  // 3 and 4, are within range, so only the set-once rule can refuse them.
  EXPECT_EQ(sheet->SetEdgeLineType(2), 0);
  EXPECT_EQ(sheet->SetEdgeLineType(3), -8002);
  EXPECT_EQ(sheet->SetEdgeLineThickness(3), 0);
  EXPECT_EQ(sheet->SetEdgeLineThickness(4), -8003);
}

TEST_F(BodyAttributesTest, FlagsAreSetWhereTheTableSays) {
  Start(3);
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  // Range and value checks come before the flag.
  EXPECT_EQ(solid->SetColor({256, 0, 0}), -5008);
  EXPECT_EQ(solid->SetColor({0, -1, 0}), -5008);
  // Success after two refusals shows that they left the flag clear; otherwise this call would give
  // -5009.
  EXPECT_EQ(solid->SetColor({1, 2, 3}), 0);
  // The value 2 is neither hide nor show. It is refused with its own code, and the valid call that
  // follows still succeeds.
  EXPECT_EQ(solid->SetVisibility(static_cast<K7RVisibility>(2)), -5010);
  EXPECT_EQ(solid->SetVisibility(K7R_HIDE), 0);
  // The accepted range is 0 to 255; both ends are accepted in ColourAndTransparencyShareOneMesh.
  EXPECT_EQ(solid->SetTransparency(256), -8000);
  EXPECT_EQ(solid->SetTransparency(-1), -8000);
  EXPECT_EQ(solid->SetTransparency(10), 0);
  // A layer number out of range gives the general -1 and not a code of its own. 1000 and -1 lie
  // outside the range, and neither uses up the one permitted call.
  EXPECT_EQ(solid->SetLayer(1000, nullptr), -1);
  EXPECT_EQ(solid->SetLayer(-1, nullptr), -1);
  EXPECT_EQ(solid->SetLayer(5, nullptr), 0);
  // A null material and a kind the release lacks leave the material flag clear.
  EXPECT_EQ(solid->SetMaterial(nullptr), -1);
  EXPECT_EQ(solid->SetMaterial(Material(2).get()), -6101);
  EXPECT_EQ(solid->m_materialSet, 0);
  // Release index 3 accepts kind 1 but not kind 2, and this success sets the flag. The null
  // material that follows now gives -6100 where it gave -1 before, so the flag is checked ahead of
  // the pointer.
  EXPECT_EQ(solid->SetMaterial(Material(1).get()), 0);
  EXPECT_EQ(solid->SetMaterial(nullptr), -6100);

  // A publication refused for its name still counts.
  PublicationRecord taken;
  // The record is put into the part by hand, which occupies the name without touching any body's
  // flag.
  taken.kind = 1;
  taken.objectId = 99;
  taken.name = "Taken";
  part->m_publications.push_back(taken);
  EXPECT_EQ(solid->SetPublication(nullptr), -8201);
  EXPECT_EQ(solid->SetPublication(""), -8201);
  EXPECT_EQ(solid->SetPublication(std::string(256, 'x').c_str()), -8201);
  // A null, empty or 256-character name is refused before the flag is set. The taken name below
  // gives the same -8201 but is found only after the flag is set, so even an unused name is then
  // refused with -8203.
  EXPECT_EQ(solid->m_published, 0);
  EXPECT_EQ(solid->SetPublication("Taken"), -8201);
  EXPECT_EQ(solid->m_published, 1);
  EXPECT_EQ(solid->SetPublication("Free"), -8203);
  // The one record is the hand-made one; no refused publication was added.
  EXPECT_EQ(part->m_publications.size(), 1u);

  // A hide that finds no "VPGlobal" fails after its flag; the body is hidden all the same.
  CSolidBody* bare = NewSolid();
  ASSERT_NE(bare, nullptr);
  // Removing the properties leaves the hide with no value to patch. The expected -1 with m_show at
  // 0, and -5011 for the next call, fix the order: flag and state first, patch last.
  Entry(bare->m_specObjectId).Properties.clear();
  EXPECT_EQ(bare->SetVisibility(K7R_HIDE), -1);
  EXPECT_EQ(bare->m_show, 0);
  EXPECT_EQ(bare->SetVisibility(K7R_SHOW), -5011);

  CSheetBody* sheet = NewSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->SetEdgeLineType(8), -8002);
  EXPECT_EQ(sheet->SetEdgeLineType(0), -8002);
  // 7 is the highest line type accepted and 8 is refused. The 1 that follows is a valid type,
  // refused only because the type has been set.
  EXPECT_EQ(sheet->SetEdgeLineType(7), 0);
  EXPECT_EQ(sheet->SetEdgeLineType(1), -8002);
  EXPECT_EQ(sheet->SetEdgeLineThickness(56), -8003);
  EXPECT_EQ(sheet->SetEdgeLineThickness(0), -8003);
  // Thickness runs from 1 to 55: 0 and 56 are refused above, 1 is accepted here and 55 in
  // EdgeLineStyleOfASheet.
  EXPECT_EQ(sheet->SetEdgeLineThickness(1), 0);
  EXPECT_EQ(sheet->SetEdgeLineThickness(2), -8003);
}

TEST_F(BodyAttributesTest, HybridBodyRefusesALayer) {
  // The second argument makes the main body type 1, where the other tests use the default 2. The
  // solid inherits the restriction from the body that holds it.
  Start(4, 1);
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  ASSERT_EQ(part->m_bodies.at(solid->m_holdingBody).type, 1);
  EXPECT_EQ(solid->SetLayer(5, nullptr), -6005);
  // The refusal comes before the flag is set, unlike that of a taken publication name.
  EXPECT_EQ(solid->m_layerSet, 0);
}

TEST_F(BodyAttributesTest, AnalysisKindsByRelease) {
  struct Row {
    int release;
    std::vector<int> allowed;
  };
  // The rows stand on both sides of each change: kind 1 arrives at index 1, kinds 2 to 5 at index
  // 4. No analysis at all (-2) is accepted in every row, while -1 and 6 are in none.
  const Row rows[] = {{0, {-2, 0}}, {1, {-2, 0, 1}}, {3, {-2, 0, 1}}, {4, {-2, 0, 1, 2, 3, 4, 5}},
                      {18, {-2, 0, 1, 2, 3, 4, 5}}};
  for (const Row& row : rows) {
    Start(row.release);
    for (int kind : {-2, -1, 0, 1, 2, 3, 4, 5, 6}) {
      SCOPED_TRACE("release " + std::to_string(row.release) + ", kind " + std::to_string(kind));
      // Every kind needs its own solid, because an accepted material sets the flag and the next
      // call would give -6100 whatever its kind.
      CSolidBody* solid = NewSolid();
      ASSERT_NE(solid, nullptr);
      auto material = Material(kind);
      const bool allowed = std::find(row.allowed.begin(), row.allowed.end(), kind) != row.allowed.end();
      EXPECT_EQ(solid->SetMaterial(material.get()), allowed ? 0 : -6101);
      EXPECT_EQ(solid->m_materialSet, allowed ? 1 : 0);
      // The stand-in analysis lasts only for the call.
      if (kind == -2) {
        EXPECT_EQ(material->analysis, nullptr);
      }
    }
  }
}

TEST_F(BodyAttributesTest, ColourAndTransparencyShareOneMesh) {
  for (int r : {6, 7}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    struct Case {
      std::function<void(CBodyEntity&)> calls;
      const char* mesh;
    };
    const Case cases[] = {
        {[](CBodyEntity& b) { b.SetColor({10, 20, 30}); b.SetTransparency(64); }, "8EEC84030A141EBF"},
        {[](CBodyEntity& b) { b.SetTransparency(64); b.SetColor({10, 20, 30}); }, "8EEC84030A141EBF"},
        {[](CBodyEntity& b) { b.SetTransparency(0); }, "8EE98402FF"},
        {[](CBodyEntity& b) { b.SetTransparency(255); }, "8EE9840200"},
        {[](CBodyEntity& b) { b.SetColor({255, 0, 0}); }, "8EEB8401FF0000"},
    };
    // New bodies for each case, since colour and transparency can be set only once per body.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.mesh);
      CSolidBody* solid = NewSolid();
      CSheetBody* sheet = NewSheet();
      ASSERT_NE(solid, nullptr);
      ASSERT_NE(sheet, nullptr);
      // Four and six properties up to release index 6.
      const std::pair<CBodyEntity*, int> bodies[] = {{solid, 0x85}, {sheet, 0x87}};
      for (const auto& [body, countByte] : bodies) {
        c.calls(*body);
        const int id = body->m_specObjectId;
        EXPECT_EQ(Property(id, "VPMesh"), c.mesh);
        // The second of two calls must rewrite the property that the first one added. A single
        // "VPMesh" is expected after either order, with the same value.
        EXPECT_EQ(Count(id, "VPMesh"), 1);
        // At index 6 one new property raises the count byte by one, even after two calls: 0x85
        // becomes 0x86 for the solid and 0x87 becomes 0x88 for the sheet. At index 7 both kinds of
        // body are expected to show 0x84.
        EXPECT_EQ(Entry(id).PropertyCount, r <= 6 ? countByte + 1 : 0x84);
      }
    }
  }
}

TEST_F(BodyAttributesTest, HideSetsTheShowDigit) {
  struct Case {
    int release;
    bool sheet;
    bool onHolder;  // the solid's holding body object carries the state
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {7, false, false, "8EEA84C4FF00", "8EEA84CDFF00"},
      {0, false, true, "8EEA84C4FF00", "8EEA84CDFF00"},
      {0, true, false, "8EE9842200", "8EE9842B00"},
      {7, true, false, "8EEA84C4FF00", "8EEA84CDFF00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.release) + (c.sheet ? " sheet" : " solid"));
    Start(c.release);
    CBodyEntity* body = c.sheet ? static_cast<CBodyEntity*>(NewSheet()) : NewSolid();
    ASSERT_NE(body, nullptr);
    // The cast holds because onHolder is true only in a row for a solid. At index 0 a solid's
    // state is patched on the holding body object, at index 7 on the solid's own object.
    const int id = c.onHolder ? static_cast<CSolidBody*>(body)->m_holdingBodyObject : body->m_specObjectId;
    ASSERT_EQ(Property(id, "VPGlobal"), c.before);
    EXPECT_EQ(body->SetVisibility(K7R_HIDE), 0);
    EXPECT_EQ(Property(id, "VPGlobal"), c.after);
    EXPECT_EQ(body->m_show, 0);
    if (c.onHolder) {
      // The solid's own object must not gain the property when its holder carries the state.
      EXPECT_EQ(Property(body->m_specObjectId, "VPGlobal"), "<none>");
    }
  }

  // Showing writes nothing and still counts.
  Start(7);
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->SetVisibility(K7R_SHOW), 0);
  EXPECT_EQ(Property(solid->m_specObjectId, "VPGlobal"), "8EEA84C4FF00");
  EXPECT_EQ(solid->m_show, 1);
  EXPECT_EQ(solid->SetVisibility(K7R_HIDE), -5011);
}

TEST_F(BodyAttributesTest, LayerPatchesTheGlobalValue) {
  auto layerName = [this](int number) -> std::string {
    for (const FilterRecord& layer : part->m_layers) {
      if (LayerNumber(layer) == number) return LayerName(layer);
    }
    return "<none>";
  };
  // Solid: the holding body object (9), shown.
  Start(7);
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->SetLayer(300, nullptr), 0);
  // At index 7 the layer goes to the holding body object, although hiding at the same index
  // patches the solid's own object. The next check confirms that the solid's own value keeps its
  // starting form.
  EXPECT_EQ(Property(9, "VPGlobal"), "8EEA84442C00");
  EXPECT_EQ(Property(solid->m_specObjectId, "VPGlobal"), "8EEA84C4FF00");
  EXPECT_EQ(layerName(300), "Layer 300");

  // Layers 0 and 1 patch the value but add no layer; long and control-character names.
  const std::size_t layers = part->m_layers.size();
  CSolidBody* zero = NewSolid();
  CSolidBody* one = NewSolid();
  ASSERT_NE(zero, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(zero->SetLayer(0, "Zero"), 0);
  EXPECT_EQ(Property(zero->m_holdingBodyObject, "VPGlobal"), "8EEA84040000");
  EXPECT_EQ(one->SetLayer(1, nullptr), 0);
  EXPECT_EQ(Property(one->m_holdingBodyObject, "VPGlobal"), "8EEA84040100");
  EXPECT_EQ(part->m_layers.size(), layers);
  CSheetBody* longName = NewSheet();
  CSheetBody* blanked = NewSheet();
  ASSERT_NE(longName, nullptr);
  ASSERT_NE(blanked, nullptr);
  // A name of 256 characters is not an error here, unlike for a publication: the call succeeds and
  // the layer gets the default name built from its number.
  EXPECT_EQ(longName->SetLayer(301, std::string(256, 'n').c_str()), 0);
  EXPECT_EQ(layerName(301), "Layer 301");
  // The tab is replaced by a space and the rest of the name is kept.
  EXPECT_EQ(blanked->SetLayer(302, "Top\tSide"), 0);
  EXPECT_EQ(layerName(302), "Top Side");

  // Hidden: the solid at release index 0 hides its holding body object; the
  // sheet's short form becomes the long one.
  Start(0);
  solid = NewSolid();
  CSheetBody* shown = NewSheet();
  CSheetBody* hidden = NewSheet();
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(hidden, nullptr);
  // At index 0 hide and layer both patch object 9, so the layer patch must preserve the hidden
  // state written just before. The result differs from the value a shown body gets for the same
  // layer.
  EXPECT_EQ(solid->SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(solid->SetLayer(300, nullptr), 0);
  EXPECT_EQ(Property(9, "VPGlobal"), "8EEA844D2C00");
  // A sheet carries the layer on its own object, not on a holder.
  EXPECT_EQ(shown->SetLayer(300, nullptr), 0);
  EXPECT_EQ(Property(shown->m_specObjectId, "VPGlobal"), "8EEA84442C00");
  EXPECT_EQ(hidden->SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(hidden->SetLayer(300, nullptr), 0);
  EXPECT_EQ(Property(hidden->m_specObjectId, "VPGlobal"), "8EEA844D2C00");
}

TEST_F(BodyAttributesTest, EdgeLineStyleOfASheet) {
  Start(7);
  struct Case {
    std::function<void(CSheetBody&)> calls;
    const char* edge;
  };
  const Case cases[] = {
      {[](CSheetBody& s) { s.SetEdgeLineType(2); s.SetEdgeLineThickness(3); }, "8EEA84180203"},
      {[](CSheetBody& s) { s.SetEdgeLineThickness(3); s.SetEdgeLineType(2); }, "8EEA84180203"},
      {[](CSheetBody& s) { s.SetEdgeLineType(5); }, "8EE9840805"},
      {[](CSheetBody& s) { s.SetEdgeLineThickness(55); }, "8EE9841037"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    // A new sheet per case gives clear flags and the starting "VPEdge" value. The first two cases
    // call the setters in opposite order and must end alike, so the second setter has to keep what
    // the first one wrote.
    CSheetBody* sheet = NewSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(Property(sheet->m_specObjectId, "VPEdge"), "8EE88400");
    c.calls(*sheet);
    EXPECT_EQ(Property(sheet->m_specObjectId, "VPEdge"), c.edge);
  }
}

TEST_F(BodyAttributesTest, PublicationsAndSelectionSetMembers) {
  Start(7);
  // Set directly, so that set numbers 1 and 2 are valid without creating any selection set.
  part->m_selectionSetCount = 2;
  CSolidBody* solid = NewSolid();
  ASSERT_NE(solid, nullptr);
  // The part starts with 14 spec objects at index 7, as CallsBeforeCreateEntityChangeNothing
  // checks, so the first solid is number 15.
  ASSERT_EQ(solid->m_specObjectId, 15);
  EXPECT_EQ(solid->SetPublication("Body"), 0);
  ASSERT_EQ(part->m_publications.size(), 1u);
  EXPECT_EQ(part->m_publications[0].kind, 1);
  EXPECT_EQ(part->m_publications[0].objectId, 15);
  EXPECT_EQ(part->m_publications[0].bodyId, 9);
  EXPECT_TRUE(part->m_publications[0].subElements.empty());
  EXPECT_EQ(part->m_publications[0].name, "Body");

  // A sheet whose face was published at its creation can still be published itself.
  part->AddBuiltFacePublication(1, "Face");
  CSheetBody* sheet = NewSheet();  // set 16, sheet 17
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->m_specObjectId, 17);
  ASSERT_EQ(part->m_publications.size(), 2u);
  EXPECT_EQ(part->m_publications[1].kind, 2);
  EXPECT_EQ(part->m_publications[1].objectId, 17);
  // Succeeds because the face's record did not use up the sheet's own publication flag.
  EXPECT_EQ(sheet->SetPublication("Sheet"), 0);
  EXPECT_EQ(part->m_publications[2].objectId, 17);
  EXPECT_EQ(part->m_publications[2].bodyId, 16);
  // The face's name is taken.
  CSolidBody* other = NewSolid();
  ASSERT_NE(other, nullptr);
  // Names are shared between faces and bodies, so a body cannot take a name that a face holds.
  EXPECT_EQ(other->SetPublication("Face"), -8201);

  // Membership has no set-once flag: one solid may join several sets, but each only once. A
  // repeated set and the numbers 0 and 3, outside 1 to 2, all give -8102.
  EXPECT_EQ(solid->AddToSelectionSet(1), 0);
  EXPECT_EQ(solid->AddToSelectionSet(1), -8102);
  EXPECT_EQ(solid->AddToSelectionSet(2), 0);
  EXPECT_EQ(solid->AddToSelectionSet(0), -8102);
  EXPECT_EQ(solid->AddToSelectionSet(3), -8102);
  // Only the two accepted calls are counted.
  EXPECT_EQ(part->m_selectionSetMemberCount, 2);
  // Both sets hold the same words: word 1 is the solid's object id, 15, word 2 its holding body
  // object, 9, and those after it stay zero.
  std::array<int, 16> expected{};
  expected[0] = 1;
  expected[1] = 15;
  expected[2] = 9;
  // These checks guarantee that find() below does not return end() before it is dereferenced.
  ASSERT_EQ(part->m_selectionSetMembers.count(1), 1u);
  ASSERT_EQ(part->m_selectionSetMembers.count(2), 1u);
  EXPECT_EQ(part->m_selectionSetMembers.find(1)->second.words, expected);
  EXPECT_EQ(part->m_selectionSetMembers.find(2)->second.words, expected);
}

TEST_F(BodyAttributesTest, CallsBeforeCreateEntityChangeNothing) {
  Start(7);
  // Makes set 1 exist, so the -1 from AddToSelectionSet comes from the missing creation and not
  // from a bad set number.
  part->m_selectionSetCount = 1;
  auto material = Material(0);
  // These two live on the stack, since without CreateEntity the part never takes ownership of
  // them.
  CSolidBody solid;
  CSheetBody sheet;
  for (CBodyEntity* body : {static_cast<CBodyEntity*>(&solid), static_cast<CBodyEntity*>(&sheet)}) {
    EXPECT_EQ(body->SetColor({1, 2, 3}), -1);
    EXPECT_EQ(body->SetVisibility(K7R_HIDE), -1);
    EXPECT_EQ(body->SetTransparency(5), -1);
    EXPECT_EQ(body->SetLayer(5, nullptr), -1);
    EXPECT_EQ(body->SetPublication("P"), -1);
    EXPECT_EQ(body->AddToSelectionSet(1), -1);
    // One sum covers the flags, which go from 0 to 1: it is zero only if none was set.
    EXPECT_EQ(body->m_colourSet + body->m_visibilitySet + body->m_transparencySet + body->m_layerSet +
                  body->m_published,
              0);
  }
  EXPECT_EQ(solid.SetMaterial(material.get()), -1);
  EXPECT_EQ(sheet.SetMaterial(material.get()), -1);
  EXPECT_EQ(sheet.SetEdgeLineType(2), -1);
  EXPECT_EQ(sheet.SetEdgeLineThickness(2), -1);
  EXPECT_EQ(solid.m_materialSet + sheet.m_materialSet + sheet.m_edgeLineTypeSet + sheet.m_edgeLineThicknessSet, 0);
  EXPECT_TRUE(part->m_publications.empty());
  EXPECT_TRUE(part->m_selectionSetMembers.empty());
  // Still the part's own 14 objects, so the refused sheet material left no literal object behind.
  EXPECT_EQ(part->m_partSpecObjects.size(), 14u);
}

TEST_F(BodyAttributesTest, SolidMaterialWaitsUnderItsHoldingBody) {
  // The code changes between index 6 and 7; the comparison r >= 7 yields 0 or 1 and picks the
  // entry.
  const char* literalCode[2] = {"800D390000E8C017", "809F2B0100E8C017"};
  for (int r : {6, 7}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSolidBody* solid = NewSolid();
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->m_holdingBodyObject, 9);
    auto material = Material(-2, "Steel");
    EXPECT_EQ(solid->SetMaterial(material.get()), 0);
    // The caller's material still has no analysis, while the copy stored under object 9 has one of
    // kind 0. The default is filled in for the part without changing the argument.
    EXPECT_EQ(material->analysis, nullptr);
    ASSERT_EQ(part->m_bodyMaterials.count(9), 1u);
    EXPECT_STREQ(part->m_bodyMaterials.at(9)->name, "Steel");
    ASSERT_NE(part->m_bodyMaterials.at(9)->analysis, nullptr);
    EXPECT_EQ(part->m_bodyMaterials.at(9)->analysis->kind, 0);
    EXPECT_EQ(part->m_materialsPresent, 1);
    EXPECT_EQ(part->m_materialContainerFlag, 1);

    const SpecObjectRecord& holder = *Entry(9).Header;
    EXPECT_EQ(holder.LateTypeMode, 0x82);
    EXPECT_EQ(holder.LateTypeName, "MaterialDataCont");
    ASSERT_EQ(holder.Attributes.size(), 4u);
    EXPECT_EQ(holder.Attributes[2].Name, "MMAlias");
    EXPECT_EQ(holder.Attributes[2].Value, "FE");
    EXPECT_EQ(setup_test::Rows(holder.Attributes).back(),
              std::string("MaterialLiteral|") + literalCode[r >= 7] + "|FEFEFE");
  }

  // A solid placed in the current body replaces the body's stored material; one
  // placed through its handle leaves it.
  for (bool moduleStyle : {true, false}) {
    SCOPED_TRACE(moduleStyle ? "module style" : "handle style");
    Start(7);
    // Placed under object 9 beforehand, so the call below meets a material that is already stored.
    part->m_bodyMaterials[9] = Material(0, "Old");
    // With 0 the solid goes into the current body, with 1 it is bound to body 1. Object 9 holds it
    // both times, so the way of placement is what differs.
    CSolidBody* solid = NewSolid(moduleStyle ? 0 : 1);
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->m_holdingBodyObject, 9);
    // The temporary material is destroyed at the end of this statement, so the name read next must
    // come from the part's own copy. The call returns 0 even when the old material stays.
    EXPECT_EQ(solid->SetMaterial(Material(0, "New").get()), 0);
    EXPECT_STREQ(part->m_bodyMaterials.at(9)->name, moduleStyle ? "New" : "Old");
  }
}

TEST_F(BodyAttributesTest, SheetMaterialLinksItsLiteral) {
  const char* literalCode[2] = {"800D390000E8C017", "809F2B0100E8C017"};
  const char* listCode[2] = {"800F390000E8E01A", "802C807C3DE8E01A"};
  for (int r : {6, 7}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    CSheetBody* sheet = NewSheet();  // set 15, sheet 16
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->m_specObjectId, 16);
    EXPECT_EQ(sheet->SetMaterial(Material(0).get()), 0);
    // The "Material" literal is object 17.
    ASSERT_EQ(part->m_partSpecObjects.size(), 17u);
    EXPECT_EQ(Entry(17).Header->TypeName, "Material");

    const SpecObjectRecord& h = *Entry(16).Header;
    EXPECT_EQ(h.LateTypeMode, 0x82);
    EXPECT_EQ(h.LateTypeName, "MaterialDataCont");
    const std::vector<std::string> rows = setup_test::Rows(h.Attributes);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], "FromExternalSpecification|D4CAE9D41A04|FEFE");
    EXPECT_EQ(rows[6], std::string("_FtrList|") + listCode[r >= 7] + "|FEFE");
    EXPECT_EQ(rows[7], std::string("MaterialLiteral|") + literalCode[r >= 7] + "|FEFEFE");
    // The sheet's data block has an additional first row at index 6 that is absent at index 7; the
    // two other rows keep their order.
    const std::vector<std::string> data =
        r <= 6 ? std::vector<std::string>{"?||", "_FtrList|828192|", "MaterialLiteral|92|FE"}
               : std::vector<std::string>{"_FtrList|82819281|", "MaterialLiteral|92|FE"};
    EXPECT_EQ(setup_test::Rows(Entry(16).Data->Attributes), data);
    EXPECT_FALSE(part->m_materialSpecObjects.empty());
    EXPECT_EQ(part->m_materialContainerFlag, 1);
    EXPECT_EQ(part->m_materialsPresent, 1);
  }
}

TEST_F(BodyAttributesTest, SheetMaterialCountsItsOwnFeatureList) {
  Start(7);
  part->AddFaceAttributeLinks();
  // Both colours wait in the part and are taken up by the first sheet created, which keeps their
  // number in m_featureListItems.
  part->AddBuiltFaceColor(1, K7RColor{1, 2, 3});
  part->AddBuiltFaceColor(2, K7RColor{4, 5, 6});
  CSheetBody* first = NewSheet();  // set 15, sheet 16, colour features 17 and 20
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->m_specObjectId, 16);
  ASSERT_EQ(first->m_featureListItems, 2);
  // A later sheet without items, so the part's last drain counted none.
  CSheetBody* second = NewSheet();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->m_specObjectId, 23);
  // The part's counter now describes the second sheet. A material given to the first sheet must
  // use that sheet's own count of 2, or its list would be written as if it were empty.
  ASSERT_EQ(part->m_featureListMemberCount, 0);

  EXPECT_EQ(first->SetMaterial(Material(0).get()), 0);
  // The literal is object 24, not the sheet's id plus one.
  EXPECT_EQ(Entry(24).Header->TypeName, "Material");
  const std::vector<std::string> rows = setup_test::Rows(Entry(16).Header->Attributes);
  ASSERT_EQ(rows.size(), 8u);
  // "_FtrList" stands at row 3, ahead of both material rows. For a sheet without face colours it
  // is at row 6, between them.
  EXPECT_EQ(rows[3], "_FtrList|E073E8E01A|FEFE");
  EXPECT_EQ(rows[6], "FromExternalSpecification|D4CAE9D41A04|FEFE");
  EXPECT_EQ(rows[7], "MaterialLiteral|809F2B0100E8C017|FEFEFE");
  EXPECT_EQ(setup_test::Rows(Entry(16).Data->Attributes),
            (std::vector<std::string>{"_FtrList|8481|928195819981", "MaterialLiteral|99|FE"}));
}

TEST_F(BodyAttributesTest, JournalRecords) {
  Start(7, 2, out.File("attributes.xml"));
  part->m_selectionSetCount = 1;
  CSolidBody* solid = NewSolid();
  CSheetBody* sheet = NewSheet();
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(solid->m_geometryId, 115);
  const int sheetId = sheet->m_geometryId;
  // Contents and counter are noted after both bodies exist, so the comparison covers only what the
  // attribute calls append.
  const Bytes before = StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;

  EXPECT_EQ(solid->SetColor({10, 20, 30}), 0);
  EXPECT_EQ(solid->SetVisibility(K7R_HIDE), 0);
  EXPECT_EQ(solid->SetTransparency(64), 0);
  EXPECT_EQ(solid->SetLayer(300, nullptr), 0);
  // This name exercises the journal's text handling: "<" becomes "&lt;", the tab a space, and the
  // control character 1 is dropped.
  EXPECT_EQ(solid->SetPublication("a<b\tc\x01"), 0);
  EXPECT_EQ(solid->AddToSelectionSet(1), 0);
  // Refused past their flags or checks: nothing is journalled.
  EXPECT_EQ(solid->AddToSelectionSet(1), -8102);
  EXPECT_EQ(sheet->SetPublication("a<b\tc\x01"), -8201);
  // Returns 0 but has no entry in the expected records: showing a body is not journalled, while
  // hiding the solid was.
  EXPECT_EQ(sheet->SetVisibility(K7R_SHOW), 0);
  EXPECT_EQ(sheet->SetColor({1, 2, 3}), 0);
  EXPECT_EQ(sheet->SetEdgeLineType(2), 0);
  EXPECT_EQ(sheet->SetEdgeLineThickness(3), 0);

  const Bytes after = StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  // Numbers run from n + 1 to n + 9 without a gap, so refused calls use none up. The records name
  // bodies by geometry id, 115 for the solid, and not by spec object id.
  const std::string expected =
      test::Record(n + 1, "CK7RSolidBodyCOLOR", 115, "<COLOR>10,20,30</COLOR>") +
      test::Record(n + 2, "CK7RSolidBodyVISIBILITY", 115, "<VISIBILITY>HIDDEN</VISIBILITY>") +
      test::Record(n + 3, "CK7RSolidBodyTransparency", 115, "<Transparency>64</Transparency>") +
      test::Record(n + 4, "CK7RSolidBodyLAYER", 115, "<LAYER>300</LAYER>") +
      test::Record(n + 5, "CK7RSolidBodyPublication", 115, "<PubName>a&lt;b c</PubName>") +
      test::Record(n + 6, "CK7RSolidBodySelectionSet", 115, "<SSID>1</SSID>") +
      test::Record(n + 7, "CK7RSheetBodyCOLOR", sheetId, "<COLOR>1,2,3</COLOR>") +
      test::Record(n + 8, "CK7RSheetBodyLineType", sheetId, "<LineType>2</LineType>") +
      test::Record(n + 9, "CK7RSheetBodyLineThickness", sheetId, "<LineThickness>3</LineThickness>");
  EXPECT_EQ(added, expected);

  // The material record carries the entity id.
  EXPECT_EQ(solid->SetMaterial(Material(0).get()), 0);
  const Bytes withMaterial = StreamBytes(part->m_journalStream);
  const std::string record(withMaterial.begin() + static_cast<std::ptrdiff_t>(after.size()), withMaterial.end());
  // A result of 0 from rfind with position 0 means that the text starts with this string. Only the
  // opening of the material record is checked; its number, n + 10, follows on from the nine
  // before.
  EXPECT_EQ(record.rfind("<Entity" + std::to_string(n + 10) + " Type = \"K7RMaterial\">\n<EID>115</EID>\n", 0), 0u);
}

TEST_F(BodyAttributesTest, PartWithAttributesAndDrainedItemsIsWritten) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    Start(r);
    part->AddFaceAttributeLinks();
    // Items added before NewSolid are taken up by the solid; the colour added after it waits for
    // the sheet. Both kinds of body therefore take items from the queue in one part.
    part->AddBuiltFaceColor(1, K7RColor{1, 2, 3});
    part->AddBuiltFaceTransparency(2, 100);
    part->AddBuiltFacePublication(1, "Face");
    CSolidBody* solid = NewSolid();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->SetColor({10, 20, 30}), 0);
    EXPECT_EQ(solid->SetTransparency(64), 0);
    EXPECT_EQ(solid->SetVisibility(K7R_HIDE), 0);
    EXPECT_EQ(solid->SetLayer(300, "Solids"), 0);
    EXPECT_EQ(solid->SetPublication("Solid"), 0);
    // Kind 0 is the analysis accepted from index 0 on, so the same call can succeed at every
    // release in the loop.
    EXPECT_EQ(solid->SetMaterial(Material(0, "Iron").get()), 0);
    part->AddBuiltFaceColor(1, K7RColor{4, 5, 6});
    CSheetBody* sheet = NewSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->SetLayer(301, nullptr), 0);
    EXPECT_EQ(sheet->SetEdgeLineType(2), 0);
    EXPECT_EQ(sheet->SetEdgeLineThickness(3), 0);
    EXPECT_EQ(sheet->SetMaterial(Material(0).get()), 0);
    // Closing must succeed with everything above in place, and 1 is the success value here, unlike
    // the 0 of the attribute setters.
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

}  // namespace
