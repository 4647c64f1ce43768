// Visual data of solid and sheet bodies in a CGR document, and the CGR view
// planes and annotations that a solid body hands to its document.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/BodyCGR.h"
#include "cgr/CatV5CGR.h"
#include "core/document/CatiaV5File.h"
#include "entities/brep/Bodies.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "tests/SessionSupport.h"

namespace {

using Colour = std::array<int, 4>;

// Widens the bytes to int so that a failed comparison prints plain numbers.
Colour ColourOf(const std::uint8_t (&bytes)[4]) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

// A host tessellation of one default face with three vertices.
struct HostTess {
  std::vector<float> vertices{0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<int> triangles{0, 1, 2};
  K7RFaceTess face;
  K7RBodyTess tess;

  // The pointers set here refer to members of this same object, so a copy would still point into
  // the object it was copied from. The tests therefore build each HostTess in place and pass it by
  // reference or pointer.
  HostTess() {
    // Counts floats, not points: three vertices of three coordinates give 9.
    tess.vertexCount = 9;
    tess.vertices = vertices.data();
    // Unlike vertexCount this counts whole triangles, so the three indices make 1.
    face.triangleCount = 1;
    face.triangles = triangles.data();
    tess.faceCount = 1;
    tess.faces = &face;
  }
};

// Shared by the visual data tests and the annotation tests. A document opened here becomes the
// work part, which the static calls with a null entity act on.
class VisualDataTest : public test::SessionTest {
protected:
  // A CGR document of the release as the work part.
  CCatiaV5File* OpenCgr(int release) {
    // The release is set before the file is created, because CreateV5File is given only the path
    // and a flag. Success is 0 here but a positive number from CreateV5File, hence the two
    // different checks.
    if (module->InitializeCATCGR(static_cast<K7RV5Rx>(release), false) != 0) return nullptr;
    // The running number keeps the files of one test apart when it opens a document per case:
    // v1.cgr, v2.cgr and so on.
    std::string path = out.File("v" + std::to_string(++documents_) + ".cgr");
    if (module->CreateV5File(path.data(), false) < 1) return nullptr;
    auto* document = WorkPartDocument();
    // A work part that is not a CGR document also gives null, so the callers' single null check
    // covers each way of failing.
    return document != nullptr && document->m_isCgrDocument ? document : nullptr;
  }

private:
  int documents_ = 0;
};

class BodyVisualData : public VisualDataTest {};

TEST_F(BodyVisualData, CodesOfSolidAndSheetAndTheVisualIdTakenFirst) {
  // The input function changes a fresh HostTess and returns the pointer to hand over, which may be
  // null. The two numbers are the codes expected from a solid and from a sheet.
  struct Case {
    const char* name;
    std::function<K7RBodyTess*(HostTess&)> input;
    int solid;
    int sheet;
  };
  // Solid and sheet differ in one row only: with neither vertices nor a vertex count the solid is
  // accepted and the sheet is refused. A count that disagrees with its pointer gives -5006, while
  // a face count of 0 has its own code, -7001.
  const Case cases[] = {
      {"complete", [](HostTess& h) { return &h.tess; }, 0, 0},
      {"null", [](HostTess&) { return static_cast<K7RBodyTess*>(nullptr); }, -5006, -5006},
      {"no vertices, count 0",
       [](HostTess& h) {
         h.tess.vertices = nullptr;
         h.tess.vertexCount = 0;
         return &h.tess;
       },
       0, -5006},
      {"no vertices, count 9",
       [](HostTess& h) {
         h.tess.vertices = nullptr;
         return &h.tess;
       },
       -5006, -5006},
      {"vertices, count 0",
       [](HostTess& h) {
         h.tess.vertexCount = 0;
         return &h.tess;
       },
       -5006, -5006},
      {"no faces",
       [](HostTess& h) {
         h.tess.faceCount = 0;
         return &h.tess;
       },
       -7001, -7001},
      {"face count without faces",
       [](HostTess& h) {
         h.tess.faces = nullptr;
         return &h.tess;
       },
       -5006, -5006},
      {"normal count without normals",
       [](HostTess& h) {
         h.tess.normalCount = 9;
         return &h.tess;
       },
       -5006, -5006},
      {"triangle count without triangles",
       [](HostTess& h) {
         h.face.triangles = nullptr;
         return &h.tess;
       },
       -5006, -5006},
  };
  CCatiaV5File* document = OpenCgr(5);
  ASSERT_NE(document, nullptr);
  // Solids and sheets draw ids from one sequence. Nine cases with two bodies each use ids 1 to 18,
  // yet only three records result: two from the complete case and one from the solid without
  // vertices.
  int nextId = 1;
  std::size_t records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool sheet : {false, true}) {
      // Built anew for each call, since the input functions modify it and one case must not affect
      // the next.
      HostTess host;
      CCatV5Entity* entity = nullptr;
      int result = 0;
      if (sheet) {
        // The test never deletes the body. Its entry in the visual data map hands it to the
        // document, which frees it on closing, even when the call was refused.
        auto* body = new CSheetBody();
        entity = body;
        // The call goes through the concrete type; entity only keeps the address for the
        // comparison with the map entry.
        result = body->SetVisualData(c.input(host));
      } else {
        auto* body = new CSolidBody();
        entity = body;
        result = body->SetVisualData(c.input(host));
      }
      EXPECT_EQ(result, sheet ? c.sheet : c.solid);
      // Refused or not, the call used the next visual id and the map holds the body.
      EXPECT_EQ(document->m_visualCounter, nextId + 1);
      ASSERT_EQ(document->m_visualData.count(nextId), 1u);
      EXPECT_EQ(document->m_visualData.at(nextId), entity);
      ++nextId;
      if (result == 0) ++records;
      EXPECT_EQ(document->m_visualRecords.size(), records);
    }
  }
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(BodyVisualData, TheRecordHoldsTheCopiedFaceAfterTheHostIsGone) {
  CCatiaV5File* document = OpenCgr(4);
  ASSERT_NE(document, nullptr);
  auto* body = new CSolidBody();
  // Held on the heap so that it can be destroyed before the record is read. A record that still
  // pointed into the host's arrays would then read freed memory.
  auto host = std::make_unique<HostTess>();
  // 1.5 has an exact float representation, so the later comparison can ask for equality.
  host->tess.boundingSphere.radius = 1.5f;
  ASSERT_EQ(body->SetVisualData(&host->tess), 0);
  host.reset();

  ASSERT_EQ(document->m_visualRecords.size(), 1u);
  // Refers into the document, so all checks on it must come before the file is closed.
  const BodyTessRecord& record = *document->m_visualRecords[0];
  EXPECT_EQ(record.kind, 1u);
  EXPECT_EQ(ColourOf(record.colour), (Colour{0xFF, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(record.flag, 1u);
  EXPECT_EQ(record.body.vertexCount, 9);
  EXPECT_EQ(record.body.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(record.body.boundingSphere.radius, 1.5f);
  ASSERT_EQ(record.body.faces.size(), 1u);
  const FaceTessRecord& face = *record.body.faces[0];
  // The default face: red 210, green 210, blue 255, transparency 0, id -1.
  EXPECT_EQ(ColourOf(face.colour), (Colour{0xFF, 0xFF, 0xD2, 0xD2}));
  // The face's default id of -1 is not recorded as it stands; the record holds 0.
  EXPECT_EQ(face.faceId, 0);
  EXPECT_EQ(face.triangles, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(BodyVisualData, ASolidWithoutEntityUsesTheCurrentDocument) {
  CCatiaV5File* document = OpenCgr(6);
  ASSERT_NE(document, nullptr);
  HostTess host;
  EXPECT_EQ(CSolidBody::SetVisualData(nullptr, &host.tess), 0);
  // Asserted first because at() throws when the id is missing.
  ASSERT_EQ(document->m_visualData.count(1), 1u);
  // The id is taken and registered although there is no body, so code that walks the map must
  // expect null entries.
  EXPECT_EQ(document->m_visualData.at(1), nullptr);
  EXPECT_EQ(document->m_visualRecords.size(), 1u);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(BodyVisualData, TheVisualDataFlagIsSetFromReleaseIndexFour) {
  struct Case {
    int release;
    std::uint8_t flag;
  };
  // Releases 3 and 4 lie on either side of the threshold, and 0 and 18 lie far from it. Each case
  // opens its own document, so a flag set by one case cannot be seen by the next.
  for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{18, 1}}) {
    SCOPED_TRACE(c.release);
    CCatiaV5File* document = OpenCgr(c.release);
    ASSERT_NE(document, nullptr);
    // Set before the checks, so a refused call sets it too.
    EXPECT_EQ(CSolidBody::SetVisualData(nullptr, nullptr), -5006);
    EXPECT_EQ(document->m_visualDataFlag, c.flag);
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

TEST_F(BodyVisualData, OutsideACgrDocumentNothingIsTaken) {
  // The session document is the work part: no CGR document.
  auto* session = WorkPartDocument();
  ASSERT_NE(session, nullptr);
  HostTess host;
  EXPECT_EQ(CSolidBody::SetVisualData(nullptr, &host.tess), -1);
  // Still at its starting value: this refusal uses up no id, whereas a refused call in a CGR
  // document does.
  EXPECT_EQ(session->m_visualCounter, 1);
  EXPECT_TRUE(session->m_visualData.empty());
  EXPECT_TRUE(session->m_visualRecords.empty());
}

TEST_F(BodyVisualData, ABodyUnderSeveralVisualIdsIsFreedOnce) {
  // The document ends in one of two ways: it is closed as the work part, or its handle is deleted
  // without a close call. Both must free each body exactly once.
  struct Case {
    const char* name;
    bool handleStyle;
  };
  for (const Case& c : {Case{"saved", false}, Case{"handle deleted unsaved", true}}) {
    SCOPED_TRACE(c.name);
    CCatiaV5File* document = nullptr;
    CK7RCATCgr* handle = nullptr;
    K7RCgrOpt options;
    if (c.handleStyle) {
      std::string path = out.File("h.cgr");
      options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
      std::strcpy(options.outputPath, path.c_str());
      options.release = K7R_V5R20;
      ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
      // The cast to a reference throws if the handle is of another type, so a wrong handle fails
      // the test instead of giving a null document.
      document = dynamic_cast<CK7RCATCgrInside&>(*handle).m_document;
    } else {
      document = OpenCgr(10);
    }
    ASSERT_NE(document, nullptr);
    auto* solid = new CSolidBody();
    auto* sheet = new CSheetBody();
    // Without the binding the calls would go to the work part, which a document made through a
    // handle is not.
    solid->BindDocument(document);
    sheet->BindDocument(document);
    HostTess host;
    // The five calls file the solid under ids 1, 2 and 4 and the sheet under 3 and 5. The refused
    // null call takes id 2 but leaves no record, hence five map entries and four records.
    EXPECT_EQ(solid->SetVisualData(&host.tess), 0);
    EXPECT_EQ(solid->SetVisualData(nullptr), -5006);
    EXPECT_EQ(sheet->SetVisualData(&host.tess), 0);
    EXPECT_EQ(solid->SetVisualData(&host.tess), 0);
    EXPECT_EQ(sheet->SetVisualData(&host.tess), 0);
    EXPECT_EQ(document->m_visualData.size(), 5u);
    EXPECT_EQ(document->m_visualRecords.size(), 4u);
    // Either body deleted twice, or not at all, would be reported by the sanitizers.
    if (c.handleStyle) {
      delete handle;
    } else {
      EXPECT_EQ(module->CloseV5File(0), 1);
    }
  }
}

class CgrAnnotationIntake : public VisualDataTest {};

// The number of directory entries of a written CGR file as the reader finds
// them, or -1 when it cannot read the directory.
int ReadEntryCount(const std::string& file) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  // Binding reports success with 0 and reading the directory with 2; anything else ends as -1,
  // which matches none of the expected counts. The context is freed on both paths.
  const int read = V5FileBindPath(file.c_str(), nullptr, &c) == 0 ? V5FileReadDirectory(&c) : -1;
  const int count = read == 2 ? c.DirEntryCount : -1;
  V5FileFreeContext(&c);
  return count;
}

// A view plane whose axis lines have two points each.
std::unique_ptr<K7RCGRViewPlane> MakeViewPlane() {
  auto plane = std::make_unique<K7RCGRViewPlane>();
  for (K7RCGR2DPolyLine& line : plane->axisLines) {
    line.pointCount = 2;
    // Two points of two floats each. All start at zero and index 2 is the first coordinate of the
    // second point, so the line runs from (0, 0) to (100, 0).
    line.points = static_cast<float*>(std::calloc(4, sizeof(float)));
    line.points[2] = 100.0f;
  }
  return plane;
}

// An annotation on view plane 1 with one geometric text of the given font.
std::unique_ptr<K7RCGRAnnotation> MakeAnnotation(const char* font) {
  auto annotation = std::make_unique<K7RCGRAnnotation>();
  // Valid only once the document has a first view plane, so a test must create one before handing
  // the annotation over.
  annotation->viewPlaneId = 1;
  annotation->primitiveCount = 1;
  annotation->primitives = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(1, sizeof(K7RCGRGraphicPrimitive*)));
  auto* text = new K7RCGR2DGeometricText();
  // With a null font the text keeps whatever name its constructor gave it.
  if (font != nullptr) {
    text->fontName = static_cast<char*>(std::malloc(std::strlen(font) + 1));
    std::strcpy(text->fontName, font);
  }
  annotation->primitives[0] = text;
  return annotation;
}

TEST_F(CgrAnnotationIntake, ViewPlaneCodes) {
  struct Case {
    const char* name;
    int release;
    bool plane;
    bool axisPointsMissing;
    int expected;
  };
  // The release is checked before the argument: a null plane at release 3 gives -6220 and not
  // -5302. A positive result is the number of the stored plane.
  const Case cases[] = {
      {"release 3", 3, true, false, -6220},
      {"release 3, null", 3, false, false, -6220},
      {"null", 4, false, false, -5302},
      {"axis line count without points", 4, true, true, -5302},
      {"first plane", 4, true, false, 1},
      {"first plane at release 18", 18, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCatiaV5File* document = OpenCgr(c.release);
    ASSERT_NE(document, nullptr);
    auto plane = MakeViewPlane();
    if (c.axisPointsMissing) {
      // Releases the block before its only pointer is dropped. The point count stays at 2, which
      // makes the mismatch under test.
      std::free(plane->axisLines[1].points);
      plane->axisLines[1].points = nullptr;
    }
    EXPECT_EQ(CSolidBody::CreateCGRAnnotViewPlane(nullptr, c.plane ? plane.get() : nullptr), c.expected);
    // This counter holds the last number given, starting from 0, unlike the visual id counter. A
    // refused plane uses no number.
    EXPECT_EQ(document->m_cgrViewPlaneCounter, c.expected > 0 ? c.expected : 0);
    EXPECT_EQ(document->m_cgrViewPlanes.size(), c.expected > 0 ? 1u : 0u);
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

TEST_F(CgrAnnotationIntake, AnnotationCodes) {
  struct Case {
    const char* name;
    int release;
    // Takes the owning pointer itself, so that a case can also empty it and thereby pass null.
    std::function<void(std::unique_ptr<K7RCGRAnnotation>&)> change;
    int expected;
  };
  // One plane is registered, so 1 is the only valid view plane number; 0 and 2 test the bounds on
  // both sides.
  const Case cases[] = {
      {"release 3", 3, [](auto&) {}, -6220},
      {"null", 4, [](auto& a) { a.reset(); }, -5303},
      {"view plane 0", 4, [](auto& a) { a->viewPlaneId = 0; }, -5304},
      {"view plane 2 of 1", 4, [](auto& a) { a->viewPlaneId = 2; }, -5304},
      {"primitive of kind 7", 4, [](auto& a) { a->primitives[0]->kind = 7; }, -5303},
      {"primitive of kind -1", 4, [](auto& a) { a->primitives[0]->kind = -1; }, -5303},
      {"complete", 4, [](auto&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCatiaV5File* document = OpenCgr(c.release);
    ASSERT_NE(document, nullptr);
    auto plane = MakeViewPlane();
    // The result is not checked because at release 3 this call is refused as well, and the
    // annotation is then refused for its release.
    CSolidBody::CreateCGRAnnotViewPlane(nullptr, plane.get());
    auto annotation = MakeAnnotation(nullptr);
    c.change(annotation);
    EXPECT_EQ(CSolidBody::SetCGRAnnotation(nullptr, annotation.get()), c.expected);
    const bool stored = c.expected == 0;
    EXPECT_EQ(document->m_cgrAnnotationCounter, stored ? 1 : 0);
    EXPECT_EQ(document->m_cgrAnnotations.size(), stored ? 1u : 0u);
    EXPECT_EQ(document->m_hasCgrAnnotations, stored ? 1 : 0);
    // The annotation storages join the directory: 33 entries at release index 4.
    const std::string file = document->m_fileName;
    EXPECT_EQ(module->CloseV5File(0), 1);
    EXPECT_EQ(ReadEntryCount(file), stored ? 33 : 11);
  }
}

// An unsuitable document gives -6220, the same code as a CGR release below 4. It does not matter
// whether the document is found through a body or through the work part.
TEST_F(CgrAnnotationIntake, APartOrTheSessionDocumentIsRefused) {
  auto plane = MakeViewPlane();
  auto annotation = MakeAnnotation(nullptr);
  // The session document as the work part.
  EXPECT_EQ(CSolidBody::CreateCGRAnnotViewPlane(nullptr, plane.get()), -6220);
  EXPECT_EQ(CSolidBody::SetCGRAnnotation(nullptr, annotation.get()), -6220);
  std::string path = out.File("p.CATPart");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  CSolidBody body;  // the part keeps nothing of it
  EXPECT_EQ(CSolidBody::CreateCGRAnnotViewPlane(&body, plane.get()), -6220);
  EXPECT_EQ(body.SetCGRAnnotation(&body, annotation.get()), -6220);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(CgrAnnotationIntake, CopiesAreNumberedAndKeptAfterTheHostIsGone) {
  CCatiaV5File* document = OpenCgr(8);
  ASSERT_NE(document, nullptr);
  for (int expected : {1, 2, 3}) {
    auto plane = MakeViewPlane();
    // The radius repeats the expected number, so plane 2 can be recognised below by its radius of
    // 2.
    plane->boundingSphere.radius = static_cast<float>(expected);
    EXPECT_EQ(CSolidBody::CreateCGRAnnotViewPlane(nullptr, plane.get()), expected);
  }
  ASSERT_EQ(document->m_cgrViewPlanes.size(), 3u);
  const K7RCGRViewPlane& second = *document->m_cgrViewPlanes.at(2);
  EXPECT_EQ(second.boundingSphere.radius, 2.0f);
  ASSERT_EQ(second.axisLines[0].pointCount, 2);
  EXPECT_EQ(second.axisLines[0].points[2], 100.0f);
  EXPECT_EQ(second.axisLinesFlag, 1);

  struct Case {
    const char* font;
    const char* stored;
  };
  int number = 0;
  for (const Case& c : {Case{nullptr, "Monos.pfb"}, Case{"SSS4", "SSS4"}}) {
    SCOPED_TRACE(c.stored);
    auto annotation = MakeAnnotation(c.font);
    // The highest of the three planes, so the upper bound is shown to be included.
    annotation->viewPlaneId = 3;
    EXPECT_EQ(CSolidBody::SetCGRAnnotation(nullptr, annotation.get()), 0);
    // Destroyed before the copy is read, so nothing below can rest on the host's memory.
    annotation.reset();
    ++number;
    ASSERT_EQ(document->m_cgrAnnotations.count(number), 1u);
    const K7RCGRAnnotation& copy = *document->m_cgrAnnotations.at(number);
    EXPECT_EQ(copy.viewPlaneId, 3);
    ASSERT_EQ(copy.primitiveCount, 1);
    // Throws if the copy is not a geometric text, so this also shows that copying through the base
    // pointer keeps the concrete type.
    auto& text = dynamic_cast<K7RCGR2DGeometricText&>(*copy.primitives[0]);
    ASSERT_NE(text.fontName, nullptr);
    EXPECT_STREQ(text.fontName, c.stored);
  }
  EXPECT_EQ(document->m_cgrAnnotationCounter, 2);
  EXPECT_EQ(document->m_hasCgrAnnotations, 1);
  // Copied while the document is still open, because the directory is read from the file after
  // closing.
  const std::string file = document->m_fileName;
  EXPECT_EQ(module->CloseV5File(0), 1);
  EXPECT_EQ(ReadEntryCount(file), 18);  // release index 8: six annotation entries
}

TEST_F(CgrAnnotationIntake, ABodyActsOnItsOwnDocument) {
  K7RCgrOpt options;
  std::string path = out.File("own.cgr");
  options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
  std::strcpy(options.outputPath, path.c_str());
  options.release = K7R_V5R16;
  CK7RCATCgr* handle = nullptr;
  ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
  CCatiaV5File* document = dynamic_cast<CK7RCATCgrInside&>(*handle).m_document;
  // May live on the stack here, unlike a body given to SetVisualData, which the document frees.
  CSolidBody body;  // annotations keep no entity
  body.BindDocument(document);
  auto plane = MakeViewPlane();
  EXPECT_EQ(CSolidBody::CreateCGRAnnotViewPlane(&body, plane.get()), 1);
  auto annotation = MakeAnnotation(nullptr);
  EXPECT_EQ(CSolidBody::SetCGRAnnotation(&body, annotation.get()), 0);
  EXPECT_EQ(document->m_cgrAnnotations.size(), 1u);
  // The work part (the session document) received nothing.
  EXPECT_EQ(WorkPartDocument()->m_cgrViewPlaneCounter, 0);
  // The handle has its own closing call, and it must run before the entries of the file are
  // counted.
  EXPECT_EQ(module->CloseV5CATCgr(handle), 1);
  EXPECT_EQ(ReadEntryCount(path), 33);  // release index 6
}

}  // namespace
