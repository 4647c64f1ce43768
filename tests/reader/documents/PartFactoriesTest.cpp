// The part's entity factories (class by record type, the spiral or helix
// choice, the owner rule, null for types without class and for classes not
// built yet), its entity type id and when graphic attributes come from the
// features.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/file/CgmAxis.h"
#include "tests/SamplesDir.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

namespace {

using Kind = CC5FactoryKind;

struct ClassCase {
  int type;
  const char* curve;    // CreateCurve
  const char* segment;  // CreateCurveSegment
};

// Curve classes by record type; null where no class belongs to the type.
const ClassCase kCurveCases[] = {
    {99, nullptr, nullptr},
    {100, "CC5Line", "CC5LineSegment"},
    {101, "CC5Arc", "CC5ArcSegment"},
    {102, "CC5Ellipse", "CC5EllipseSegment"},
    {103, nullptr, nullptr},
    {104, nullptr, nullptr},
    {105, "CC5Helix", "CC5HelixSegment"},  // without spiral laws
    {106, "CC5Helix", "CC5HelixSegment"},
    {110, "CC5ProcCurve", "CC5ProcCurveSegment"},
    {120, "CC5PolynomialCurve", "CC5PolynomialCurveSegment"},
    {130, "CC5BSplineCurve", "CC5BSplineCurveSegment"},
    {140, nullptr, nullptr},
    {150, "CC5EdgeLine", "CC5EdgeLineSegment"},
    {151, "CC5EdgeArc", "CC5EdgeArcSegment"},
    {152, "CC5EdgeEllipse", "CC5EdgeEllipseSegment"},
    {153, "CC5EdgeParabola", "CC5EdgeParabolaSegment"},
    {154, "CC5EdgeHyperbola", "CC5EdgeHyperbolaSegment"},
    {155, "CC5EdgeEquCurve", "CC5EdgeEquCurveSegment"},
    {156, nullptr, nullptr},
    {160, "CC5EdgePolynomialCurve", "CC5EdgePolynomialCurveSegment"},
    {170, "CC5EdgeBSplineCurve", "CC5EdgeBSplineCurveSegment"},
    {171, nullptr, nullptr},
    {200, nullptr, nullptr},
    {-1, nullptr, nullptr},
};

// Face and surface classes by record type (first: CreateFace, second:
// CreateSurface).
const ClassCase kSurfaceCases[] = {
    {199, nullptr, nullptr},
    {200, "CC5PlanarFace", "CC5Plane"},
    {201, "CC5CylindricalFace", "CC5Cylinder"},
    {202, "CC5ConicalFace", "CC5Cone"},
    {203, "CC5SphericalFace", "CC5Sphere"},
    {204, "CC5ToricFace", "CC5Torus"},
    {205, nullptr, nullptr},
    {210, "CC5ExtrudeFace", "CC5Extrude"},
    {211, "CC5RevolveFace", "CC5Revolve"},
    {212, "CC5SweepFace", "CC5Sweep"},
    {213, nullptr, nullptr},
    {214, "CC5OffsetFace", "CC5OffsetSurface"},
    {215, "CC5ProcOffsetFace", "CC5ProcOffsetSurface"},
    {216, "CC5FilletCRFace", "CC5FilletCR"},
    {230, nullptr, nullptr},
    {231, "CC5BSplineFace", "CC5BSplineSurface"},
    {241, "CC5FilletFace", "CC5Fillet"},
    {242, "CC5DraftFace", "CC5DraftSurface"},
    {243, "CC5RuleFace", "CC5RuleSurface"},
    {244, "CC5ChamferFace", "CC5ChamferSurface"},
    {245, "CC5NonLinTrfFace", "CC5NonLinTrfSurface"},
    {246, "CC5LinTrfFace", "CC5LinTrfSurface"},
    {247, nullptr, nullptr},
    {251, "CC5SpecFace", "CC5SpecSurface"},
    {252, nullptr, nullptr},
    {100, nullptr, nullptr},
};

void ExpectName(const char* got, const char* want, int type) {
  if (want == nullptr) {
    EXPECT_EQ(got, nullptr) << "type " << type;
  } else {
    ASSERT_NE(got, nullptr) << "type " << type;
    EXPECT_STREQ(got, want) << "type " << type;
  }
}

TEST(PartFactories, ClassByRecordType) {
  CC5PartInside part;
  const V5FileContext* c = part.GetFileContext();
  for (const ClassCase& k : kCurveCases) {
    ExpectName(CC5FactoryClassName(Kind::kCurve, k.type, 0, c), k.curve, k.type);
    ExpectName(CC5FactoryClassName(Kind::kCurveSegment, k.type, 0, c), k.segment, k.type);
  }
  for (const ClassCase& k : kSurfaceCases) {
    ExpectName(CC5FactoryClassName(Kind::kFace, k.type, 0, c), k.curve, k.type);
    ExpectName(CC5FactoryClassName(Kind::kSurface, k.type, 0, c), k.segment, k.type);
  }
}

// Type 105 is a spiral when its record has the radius and angle laws
// (children 0 and 2 of type 301); a segment asks the curve under its edge.
TEST(PartFactories, SpiralOrHelixByLimits) {
  test::geom::Table t(21);
  const int radius = t.Add(301, {});
  const int angle = t.Add(301, {});
  const int point = t.Add(10, {});
  const int spiral = t.Add(105, {}, {radius, point, angle});
  const int helix = t.Add(105, {}, {point});
  const int spiralEdge = t.Add(1200, {}, {spiral});
  const int helixEdge = t.Add(1200, {}, {helix});
  ExpectName(CC5FactoryClassName(Kind::kCurve, 105, spiral, &t.c), "CC5Spiral", 105);
  ExpectName(CC5FactoryClassName(Kind::kCurve, 105, helix, &t.c), "CC5Helix", 105);
  ExpectName(CC5FactoryClassName(Kind::kCurveSegment, 105, spiralEdge, &t.c), "CC5SpiralSegment", 105);
  ExpectName(CC5FactoryClassName(Kind::kCurveSegment, 105, helixEdge, &t.c), "CC5HelixSegment", 105);
  // The segment's test is on its edge, not on the curve record itself.
  ExpectName(CC5FactoryClassName(Kind::kCurveSegment, 105, spiral, &t.c), "CC5HelixSegment", 105);
  // Type 106 stays a helix whatever the record holds; a missing record is a helix.
  ExpectName(CC5FactoryClassName(Kind::kCurve, 106, spiral, &t.c), "CC5Helix", 106);
  ExpectName(CC5FactoryClassName(Kind::kCurve, 105, 9999, &t.c), "CC5Helix", 105);
  ExpectName(CC5FactoryClassName(Kind::kCurveSegment, 105, -5, &t.c), "CC5HelixSegment", 105);
}

class Made : public CC5Entity {
public:
  Made(std::int32_t record, std::int32_t curve, CC5Entity* parent) : CC5Entity(record, parent), curveRecord(curve) {}
  int GetType() const override { return 1200; }
  std::int32_t curveRecord;
};

CC5Entity* MakeMade(std::int32_t record, std::int32_t curve, CC5Entity* parent) {
  return new Made(record, curve, parent);
}

CC5Entity* MakeNothing(std::int32_t, std::int32_t, CC5Entity*) { return nullptr; }

TEST(PartFactories, OwnerRule) {
  CC5PartInside part;
  // Without owner: made under the part, which stays its document, then
  // cleared of the owner link.
  CC5Entity* alone = part.MakeEntity(&MakeMade, 17, 23, nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->GetDocument(), &part);
  EXPECT_EQ(alone->GetOwner(), nullptr);
  EXPECT_EQ(alone->GetRecordIndex(), 17);
  EXPECT_EQ(static_cast<Made*>(alone)->curveRecord, 23);
  EXPECT_EQ(alone->GetTopOwner(), alone);
  // With an owner: under it, with its document.
  CC5Entity* child = part.MakeEntity(&MakeMade, 18, 18, alone);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetOwner(), alone);
  EXPECT_EQ(child->GetDocument(), &part);
  EXPECT_EQ(child->GetTopOwner(), alone);
  delete child;
  delete alone;
  EXPECT_EQ(part.MakeEntity(nullptr, 1, 1, nullptr), nullptr);
  EXPECT_EQ(part.MakeEntity(&MakeNothing, 1, 1, nullptr), nullptr);
}

// The curve and surface classes that are built make an entity of their type
// id (a type-105 record without spiral laws is a helix reporting 106); every
// segment class is built: type id 1000 + the curve type, an edge segment for
// the seven edge-curve types. Every face class is built.
bool IsBuilt(const char* name) {
  static const char* const kBuilt[] = {"CC5Line",  "CC5Arc",      "CC5Ellipse", "CC5Spiral", "CC5Helix",
                                       "CC5PolynomialCurve", "CC5BSplineCurve", "CC5Plane", "CC5Cylinder",
                                       "CC5Cone", "CC5Sphere", "CC5Torus",
                                       // Edge, procedural and derived curves and surfaces.
                                       "CC5ProcCurve", "CC5EdgeLine", "CC5EdgeArc", "CC5EdgeEllipse",
                                       "CC5EdgeParabola", "CC5EdgeHyperbola", "CC5EdgeEquCurve",
                                       "CC5EdgePolynomialCurve", "CC5EdgeBSplineCurve", "CC5Extrude", "CC5Revolve",
                                       "CC5Sweep", "CC5OffsetSurface", "CC5ProcOffsetSurface", "CC5FilletCR",
                                       "CC5BSplineSurface", "CC5Fillet", "CC5DraftSurface", "CC5RuleSurface",
                                       "CC5ChamferSurface", "CC5NonLinTrfSurface", "CC5LinTrfSurface",
                                       "CC5SpecSurface"};
  if (name == nullptr) return false;
  for (const char* b : kBuilt)
    if (std::strcmp(b, name) == 0) return true;
  return false;
}

TEST(PartFactories, BuiltClassesOnly) {
  CC5PartInside part;
  for (const ClassCase& k : kCurveCases) {
    const bool built = IsBuilt(k.curve);
    if (k.curve != nullptr) {
      EXPECT_EQ(CC5FindEntityMaker(k.curve) != nullptr, built) << k.curve;
    }
    if (k.segment != nullptr) {
      EXPECT_NE(CC5FindEntityMaker(k.segment), nullptr) << k.segment;
    }
    CC5Entity* curve = part.CreateCurve(k.type, 0, nullptr);
    EXPECT_EQ(curve != nullptr, built) << k.type;
    if (curve != nullptr) {
      EXPECT_EQ(curve->GetType(), k.type == 105 ? 106 : k.type);
      EXPECT_EQ(curve->GetOwner(), nullptr);
      EXPECT_EQ(curve->GetDocument(), &part);
    }
    delete curve;
    CC5Entity* made = part.CreateCurveSegment(k.type, 0, 7, &part);
    auto* segment = dynamic_cast<CC5CurveSegment*>(made);
    EXPECT_EQ(segment != nullptr, k.segment != nullptr) << k.type;
    if (segment == nullptr) continue;
    EXPECT_EQ(segment->GetType(), 1000 + (k.type == 105 ? 106 : k.type));
    EXPECT_EQ(segment->IsEdgeSegment(), k.type >= 150 ? 1 : 0) << k.type;
    EXPECT_EQ(segment->GetCurveRecordIndex(), 7);
    EXPECT_EQ(segment->GetIndex(), -1);
    EXPECT_EQ(segment->GetOwner(), &part);
    delete made;
  }
  for (const ClassCase& k : kSurfaceCases) {
    // Every support type of the table has its face class.
    CC5Entity* face = part.CreateFace(k.type, 0, nullptr);
    EXPECT_EQ(face != nullptr, k.curve != nullptr) << k.type;
    if (face != nullptr) {
      EXPECT_EQ(face->GetType(), 1000 + k.type);
      EXPECT_EQ(face->GetOwner(), nullptr);
      EXPECT_EQ(face->GetDocument(), &part);
    }
    delete face;
    const bool built = IsBuilt(k.segment);
    CC5Entity* surface = part.CreateSurface(k.type, 0, &part);
    EXPECT_EQ(surface != nullptr, built) << k.type;
    if (surface != nullptr) {
      EXPECT_EQ(surface->GetType(), k.type);
      EXPECT_EQ(surface->GetOwner(), &part);
    }
    delete surface;
  }
  EXPECT_NE(CC5FindEntityMaker("CC5Spiral"), nullptr);
  EXPECT_NE(CC5FindEntityMaker("CC5SpiralSegment"), nullptr);
  EXPECT_EQ(CC5FindEntityMaker(nullptr), nullptr);
  EXPECT_EQ(part.CreateCurve(103, 0, nullptr), nullptr);
  EXPECT_EQ(part.CreateFace(213, 0, nullptr), nullptr);
  EXPECT_EQ(part.CreateSurface(252, 0, nullptr), nullptr);
}

TEST(PartInsideType, PartAnswers5000) {
  CC5PartInside part;
  EXPECT_EQ(part.GetType(), 5000);
  const CC5Entity& entity = part;
  EXPECT_EQ(entity.GetType(), 5000);
  EXPECT_EQ(part.GetDocumentTypeId(), 5000);
  // The document type code of the context is another number: 0 for a CATPart.
  EXPECT_EQ(kCC5PartDocument, 0);
}

// Graphic attributes come from the features for release codes 12 (V5R10) to
// 30 (V5R28) with graphic properties read and no CGR data.
TEST(PartInsideType, UseSpecVisuals) {
  struct Case {
    int level;
    int graphics;
    bool cgr;
    bool want;
  };
  const Case cases[] = {
      {11, 1, false, false}, {12, 1, false, true}, {20, 1, false, true}, {30, 1, false, true},
      {31, 1, false, false}, {0, 1, false, false}, {12, 0, false, false}, {30, 0, false, false},
      {20, 1, true, false},  {12, 1, true, false},
  };
  for (const Case& k : cases) {
    CC5PartInside part;
    part.GetFileContext()->CgmLevel = k.level;
    part.GetFileContext()->ReadGraphicProperties = k.graphics;
    const unsigned char bytes[4] = {0, 0, 0, 0};
    if (k.cgr) part.SetCgrDocument(new CC5Cgr(bytes, sizeof bytes, 19, 1, &part));
    EXPECT_EQ(part.UseSpecVisuals(), k.want) << "level " << k.level << " graphics " << k.graphics << " cgr " << k.cgr;
    // A CGR whose open failed (status -1) is no CGR data.
    if (k.cgr) {
      part.GetCgrDocument()->SetStatus(-1);
      EXPECT_EQ(part.UseSpecVisuals(), k.level >= 12 && k.level <= 30 && k.graphics != 0);
    }
  }
}

}  // namespace

namespace {

class Plain : public CC5Entity {
public:
  explicit Plain(CC5Entity* parent) : CC5Entity(0, parent) {}
  int GetType() const override { return 9; }
};

// Option 10 decides which entities and groups a part traversal visits; a
// fresh entity's see-body flag is -1, which counts as set.
TEST(PartTraverseFilter, OptionTen) {
  struct Case {
    int option;
    int flag;
    bool entity;
  };
  const Case entities[] = {
      {0, 0, true},   {0, 1, false},  {0, -1, false}, {2, 0, true},  {2, 1, true},  {2, -1, true},
      {-1, 0, false}, {-1, 1, true},  {-1, -1, true}, {1, 0, false}, {1, 5, true},  {7, 0, false},
  };
  for (const Case& k : entities)
    EXPECT_EQ(CC5TraverseVisitsEntity(k.option, k.flag), k.entity) << k.option << " " << k.flag;

  struct GroupCase {
    int option;
    int flag;
    int result;
    bool group;
  };
  const GroupCase groups[] = {
      {0, 0, 1, true},  {0, 0, 0, false}, {0, 1, 1, false}, {0, -1, 0, false}, {2, 0, 0, false},
      {2, 1, 0, true},  {2, 0, 1, true},  {2, -1, 1, true}, {-1, 0, 1, false}, {-1, 1, 0, true},
      {-1, -1, 0, true}, {3, 0, 1, false}, {3, 2, 1, true},
  };
  for (const GroupCase& k : groups)
    EXPECT_EQ(CC5TraverseVisitsGroup(k.option, k.flag, k.result), k.group) << k.option << " " << k.flag << " " << k.result;

  CC5PartInside part;
  Plain fresh(&part);
  EXPECT_EQ(fresh.GetSeeBodyFlag(), -1);
  EXPECT_TRUE(CC5TraverseVisitsEntity(-1, fresh.GetSeeBodyFlag()));
  EXPECT_FALSE(CC5TraverseVisitsEntity(0, fresh.GetSeeBodyFlag()));
  EXPECT_TRUE(CC5TraverseVisitsEntity(2, fresh.GetSeeBodyFlag()));
  // The part's context carries option 10: -1 unless the options say otherwise.
  EXPECT_EQ(V5FileGetReadOption10(part.GetFileContext()), -1);
}

}  // namespace

namespace {

struct VisitLog {
  int begin = 1;  // what the part's handler answers on entering
  int end = 1;
  bool stopOnBegin = false;
  int begins = 0, ends = 0;
  std::vector<int> asked;  // type ids the factory was asked for
};

class Handler : public CC5ExportEntity {
public:
  explicit Handler(VisitLog* log) : m_log(log) {}
  int BeginVisit() override {
    ++m_log->begins;
    if (m_log->stopOnBegin && CC5PartInside::GetCallback() != nullptr) CC5PartInside::GetCallback()->RequestStop();
    return m_log->begin;
  }
  int EndVisit() override {
    ++m_log->ends;
    return m_log->end;
  }

private:
  VisitLog* m_log;
};

class Factory : public CC5ExportFactory {
public:
  explicit Factory(VisitLog* log) : m_log(log) {}
  CC5ExportEntity* CreateExportEntity(int typeId) override {
    m_log->asked.push_back(typeId);
    return typeId == 5000 || typeId == 4001 ? new Handler(m_log) : nullptr;
  }

private:
  VisitLog* m_log;
};

// The part's traversal: its handler's begin and end, a stop request, and the
// process-wide progress callback (a local one, or the host's reset) that is
// never left installed.
TEST(PartTraverse, HandlerStopAndCallback) {
  struct Case {
    int begin, end;
    bool stop;
    int axes;
    bool hostCallback;
    int want, wantEnds;
  };
  const Case cases[] = {
      {1, 1, false, 0, false, 1, 1},  // handler's end
      {1, 7, false, 0, false, 7, 1},
      {1, 7, false, 3, false, 7, 1},  // axis systems without their class: none visited
      {3, 9, false, 2, false, 3, 1},  // a begin other than 1 is the result, after the end
      {1, 7, true, 2, false, 0, 1},   // stop after the first axis system: 0
      {1, 7, true, 0, false, 7, 1},   // no axis system: the stop is never looked at
      {1, 7, true, 2, true, 0, 1},    // the host's callback takes the stop as well
      {1, 5, false, 1, true, 5, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.begin << " " << k.end << " " << k.stop << " " << k.axes << " "
                                    << k.hostCallback);
    VisitLog log;
    log.begin = k.begin;
    log.end = k.end;
    log.stopOnBegin = k.stop;
    Factory factory(&log);
    CC5Callback host(0);
    host.RequestStop();  // reset by the traversal
    if (k.hostCallback) CC5PartInside::SetCallback(&host);
    {
      CC5PartInside part;
      part.SetExportFactory(&factory);
      part.GetFileContext()->TailRecordCount = k.axes;
      EXPECT_EQ(part.Traverse(), k.want);
      part.GetFileContext()->TailRecordCount = 0;
      EXPECT_EQ(log.begins, 1);
      EXPECT_EQ(log.ends, k.wantEnds);
      EXPECT_EQ(CC5PartInside::GetCallback(), nullptr);
      ASSERT_FALSE(log.asked.empty());
      EXPECT_EQ(log.asked[0], 5000);
      // The node handler is asked for only when the visit got past the axis systems.
      const bool pastAxes = k.begin == 1 && k.want != 0;
      EXPECT_EQ(log.asked.size(), pastAxes ? 2u : 1u);
      if (pastAxes) {
        EXPECT_EQ(log.asked[1], 4001);
      }
    }
    if (k.hostCallback) {
      EXPECT_EQ(host.IsStopRequested(), k.stop ? 1 : 0);
      EXPECT_EQ(host.GetCount(), 0);  // its level closed again
    }
  }
  // Without handler factory the visit answers 1.
  CC5PartInside part;
  EXPECT_EQ(part.Traverse(), 1);
  EXPECT_EQ(CC5PartInside::GetCallback(), nullptr);
}

TEST(PartTraverse, CallbackLevels) {
  CC5Callback c(0);
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.GetProgress(), 0);
  c.PushLevel(4);
  c.Advance();
  c.PushLevel(2);
  c.Advance();
  c.Advance();
  EXPECT_EQ(c.GetLevelCount(1), 4);
  EXPECT_EQ(c.GetLevelProgress(1), 1);
  EXPECT_EQ(c.GetCount(), 2);
  EXPECT_EQ(c.GetProgress(), 2);
  EXPECT_EQ(c.GetLevelCount(3), 0);
  c.PopLevel();
  EXPECT_EQ(c.GetCount(), 4);
  c.RequestStop();
  EXPECT_EQ(c.IsStopRequested(), 1);
  c.Reset();
  EXPECT_EQ(c.IsStopRequested(), 0);
  EXPECT_EQ(c.GetCount(), 0);
  for (int i = 0; i < 60; ++i) c.PushLevel(i);  // beyond 50 levels ignored
  EXPECT_EQ(c.GetLevelCount(50), 49);
  EXPECT_EQ(c.GetLevelCount(51), 0);
  CC5Callback* before = CC5PartInside::SetCallback(&c);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(CC5PartInside::SetCallback(nullptr), &c);
}

}  // namespace

namespace {

class EndFactory : public CC5ExportFactory {
public:
  std::vector<int> asked;
  VisitLog log;
  CC5ExportEntity* CreateExportEntity(int typeId) override {
    asked.push_back(typeId);
    return typeId == 5000 ? new Handler(&log) : nullptr;
  }
};

// The CATIA-saved V5R28 cube (release code 30): the part's handler is made for
// type 5000, the visit ends with its end answer (0 when a stop is asked and
// the part has an axis system or a group), graphic attributes come from the features
// unless the part holds CGR data, and the factories make the built classes
// (a line over record 0, a plane, evaluates to nothing).
TEST(PartTraverse, SavedR28Cube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    ASSERT_FALSE(part.LoadFailed());
    EXPECT_EQ(part.CompleteLoad(), 0);
    EXPECT_EQ(part.GetType(), 5000);
    EXPECT_EQ(part.GetFileContext()->CgmLevel, 30);
    EXPECT_EQ(part.UseSpecVisuals(), !part.HasCgrVisualData());
    EndFactory factory;
    factory.log.end = 4;
    factory.log.stopOnBegin = stop;
    part.SetExportFactory(&factory);
    // The stop is looked at after each axis system and each group.
    const bool items = V5FileGetTailRecordCount(part.GetFileContext()) > 0 || part.GetFileContext()->Type500Count > 0;
    EXPECT_EQ(part.Traverse(), stop && items ? 0 : 4);
    EXPECT_EQ(CC5PartInside::GetCallback(), nullptr);
    ASSERT_FALSE(factory.asked.empty());
    EXPECT_EQ(factory.asked[0], 5000);
    EXPECT_EQ(factory.log.begins, 1);
    EXPECT_EQ(factory.log.ends, 1);
    ASSERT_EQ(CgmGetRecordType(0, part.GetFileContext()), 200);
    CC5Entity* curve = part.CreateCurve(100, 0, nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetType(), 100);
    double P[3] = {1, 1, 1};
    EXPECT_EQ(static_cast<CC5Curve*>(curve)->Eval(0.5, P, nullptr, nullptr), 0);
    EXPECT_EQ(P[0], 0.0);
    delete curve;
    CC5Entity* surface = part.CreateSurface(200, 0, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetType(), 200);
    EXPECT_EQ(static_cast<CC5Surface*>(surface)->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    delete surface;
    part.SetExportFactory(nullptr);
  }
}

}  // namespace
