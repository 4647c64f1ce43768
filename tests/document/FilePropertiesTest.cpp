// File properties and the preview of a document, through the module and the
// document handles: set-once refusals, the deep copy with its material rules
// and clamps, the journal records and the preview's side copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "product/CatV5Product.h"
#include "core/entity/CatV5Entity.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// Gives the char* fields heap memory of their own. It comes from strdup and so goes back with
// free, as SetOnceAndDeepCopy does when it swaps a part number.
char* Text(const char* text) { return strdup(text); }

// Properties with a part number, one added property and, when asked, a material
// holder with visibility 0 and transparency 40.
void Fill(K7RFileProperties& p, K7RMaterial* material = nullptr, const char* addedName = "Mass") {
  p.partNumber = Text("PN-1");
  p.description = Text("D<1>");
  p.source = K7R_MADE;
  p.addedPropertyCount = 1;
  // calloc leaves textValue null, which SetOnceAndDeepCopy relies on when it expects an empty text
  // in the copy.
  p.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(1, sizeof(AddedPropertyEntry)));
  // A null name stays null and an empty one becomes an empty heap string, so the refusal test can
  // try both.
  p.addedProperties[0].name = addedName != nullptr ? Text(addedName) : nullptr;
  p.addedProperties[0].value.intValue = 3;
  p.addedProperties[0].value.realValue = 2.5;
  if (material != nullptr) {
    p.materialHolder = new K7RDisplayProp();
    p.materialHolder->material = material;
    p.materialHolder->visibility = 0;
    p.materialHolder->transparency = 40;
    // MaterialKindByRelease needs a value other than -1 here to show that the stored holder does
    // not take over the colour.
    p.materialHolder->red = 10;
  }
}

// The tab in the name is there for MaterialValuesAreBroughtIntoRange, which expects a blank in its
// place. The analysis is stored as passed, without a copy, and may be null.
K7RMaterial* Material(K7RAnalysis* analysis) {
  auto* m = new K7RMaterial();
  m->name = Text("Steel\tA");
  m->analysis = analysis;
  return m;
}

class FilePropertiesTest : public test::BRepTest {
protected:
  // Restarts the session before it makes the part. File properties and preview can be set once per
  // document, so a loop needs this to begin each round with an unused one.
  CCatV5Part* Part(int release) {
    Restart();
    return NewPart(release);
  }
  // Call it after Part, since the tests read the records back from the stream of the part.
  std::string Journal(const char* name) {
    std::string journal = out.File(name);
    EXPECT_EQ(module->CreateV5LogFile(journal.data()), 0);
    return journal;
  }
};

TEST_F(FilePropertiesTest, SetOnceAndDeepCopy) {
  ASSERT_NE(Part(10), nullptr);
  Journal("fp.xml");
  // Taken after the journal is open and before the first call under test, so the records of the
  // two calls are n + 1 and n + 2.
  const int n = part->m_journalRecordCounter;
  K7RFileProperties first;
  Fill(first);
  EXPECT_EQ(module->SetFileProperties(first), 0);
  K7RFileProperties second;
  Fill(second);
  // The part number is the one difference between the two sets, so finding PN-1 afterwards shows
  // that the refused call changed nothing.
  std::free(second.partNumber);
  second.partNumber = Text("PN-2");
  EXPECT_EQ(module->SetFileProperties(second), -5018);
  ASSERT_NE(part->m_fileProperties, nullptr);
  const K7RFileProperties& kept = *part->m_fileProperties;
  EXPECT_STREQ(kept.partNumber, "PN-1");
  // Compares addresses, not texts: equal text at another address is what proves the deep copy.
  EXPECT_NE(kept.partNumber, first.partNumber);
  EXPECT_EQ(kept.revision, nullptr);
  EXPECT_EQ(kept.source, K7R_MADE);
  ASSERT_EQ(kept.addedPropertyCount, 1);
  EXPECT_STREQ(kept.addedProperties[0].name, "Mass");
  // A null text is copied as an empty one.
  ASSERT_NE(kept.addedProperties[0].value.textValue, nullptr);
  EXPECT_STREQ(kept.addedProperties[0].value.textValue, "");
  EXPECT_EQ(kept.addedProperties[0].value.realValue, 2.5);
  EXPECT_EQ(kept.materialHolder, nullptr);
  // The accepted call journals id 1, the refusal its code.
  const test::Bytes bytes = test::StreamBytes(part->m_journalStream);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("<Entity" + std::to_string(n + 1) + " Type = \"FileProperties\">\n<EID>1</EID>"),
            std::string::npos);
  // A refused call uses up a record number too, with its code in place of the id.
  EXPECT_NE(text.find("<Entity" + std::to_string(n + 2) + " Type = \"FileProperties\">\n<EID>-5018</EID>"),
            std::string::npos);
}

TEST_F(FilePropertiesTest, AddedPropertyWithoutNameIsRefused) {
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    ASSERT_NE(Part(4), nullptr);
    K7RFileProperties bad;
    Fill(bad, nullptr, name);
    // -5018 is also the code for setting the properties twice. The accepted call at the end of the
    // round shows that neither refusal used up the one chance to set them.
    EXPECT_EQ(module->SetFileProperties(bad), -5018);
    EXPECT_EQ(part->m_fileProperties, nullptr);
    EXPECT_FALSE(part->m_filePropertiesSet);
    // A positive count without its array is refused the same way.
    K7RFileProperties noArray;
    noArray.addedPropertyCount = 2;
    EXPECT_EQ(module->SetFileProperties(noArray), -5018);
    K7RFileProperties good;
    Fill(good);
    EXPECT_EQ(module->SetFileProperties(good), 0);
  }
}

// Release index 0 copies isotropic materials only, 1 to 3 also orthotropic 2D,
// 4 on all six kinds.
TEST_F(FilePropertiesTest, MaterialKindByRelease) {
  struct Case {
    int release;
    int kind;
    bool kept;
  };
  // The pairs sit on both sides of each limit: kind 1 fails at release 0 and passes at 1, kind 2
  // fails at 3 and passes at 4.
  const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 1, true}, {3, 2, false}, {4, 2, true}, {18, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.release) + "/" + std::to_string(c.kind));
    ASSERT_NE(Part(c.release), nullptr);
    K7RAnalysis* analysis = nullptr;
    switch (c.kind) {
      case 0: analysis = new K7RIsotropicMaterial(); break;
      case 1: analysis = new K7ROrthotropicMaterial2D(); break;
      case 2: analysis = new K7RFiberMaterial(); break;
      default: analysis = new K7RAnIsotropicMaterial(); break;
    }
    // Written by hand so that the kind matches the case whatever the constructor has put there.
    analysis->kind = c.kind;
    K7RFileProperties p;
    Fill(p, Material(analysis));
    // A material the release cannot take does not fail the call. The result is still 0, and the
    // loss shows just in the missing entry 2 and the flag of 0.
    EXPECT_EQ(module->SetFileProperties(p), 0);
    EXPECT_EQ(part->m_bodyMaterials.count(2), c.kept ? 1u : 0u);
    EXPECT_EQ(part->m_materialContainerFlag, c.kept ? 1 : 0);
    // The holder is the document's own: second and third fields, the rest -1.
    ASSERT_NE(part->m_fileProperties, nullptr);
    const K7RDisplayProp* holder = part->m_fileProperties->materialHolder;
    ASSERT_NE(holder, nullptr);
    // The material is not kept in the holder, whether it was taken or not; an accepted one is
    // found in m_bodyMaterials under key 2.
    EXPECT_EQ(holder->material, nullptr);
    EXPECT_EQ(holder->visibility, 0);
    EXPECT_EQ(holder->transparency, 40);
    EXPECT_EQ(holder->red, -1);
    EXPECT_EQ(holder->lineType, -1);
  }
}

TEST_F(FilePropertiesTest, MaterialValuesAreBroughtIntoRange) {
  struct Case {
    double refraction;
    double expected;
  };
  // A refraction of 0.5 is raised to 1.0, while 2.5 is stored as it is.
  for (const Case c : {Case{0.5, 1.0}, Case{2.5, 2.5}}) {
    ASSERT_NE(Part(6), nullptr);
    K7RMaterial* material = Material(new K7RIsotropicMaterial());
    material->analysis->kind = 0;
    material->rendering.ambient = 1.5;
    // Clamping each component would turn 300, 0, 0 into 255, 0, 0. The stored colour is 255, 255,
    // 255, so green and blue change along with red.
    material->rendering.diffuseRed = 300;
    material->rendering.diffuseGreen = 0;
    material->rendering.diffuseBlue = 0;
    material->rendering.refraction = c.refraction;
    K7RFileProperties p;
    Fill(p, material);
    EXPECT_EQ(module->SetFileProperties(p), 0);
    // Has to stop the test on failure, because at(2) below throws when the entry is missing.
    ASSERT_EQ(part->m_bodyMaterials.count(2), 1u);
    const K7RMaterial& stored = *part->m_bodyMaterials.at(2);
    EXPECT_EQ(stored.rendering.ambient, 1.0);
    EXPECT_EQ(stored.rendering.diffuseRed, 255);
    EXPECT_EQ(stored.rendering.diffuseGreen, 255);
    EXPECT_EQ(stored.rendering.diffuseBlue, 255);
    EXPECT_EQ(stored.rendering.refraction, c.expected);
    // Controls in the name become blanks; the host's material is untouched.
    EXPECT_STREQ(stored.name, "Steel A");
    EXPECT_EQ(material->rendering.ambient, 1.5);
  }
}

TEST_F(FilePropertiesTest, ProductTakesTheRecordAndHandsOnTheHolder) {
  Restart();
  K7RProdOpt options;
  std::string path = out.File("fp.CATProduct");
  options.outputPath = path.data();
  options.release = K7R_V5R16;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  // The public handle does not show its document, so the test casts to the inside class to reach
  // the product.
  auto* product = static_cast<CK7RCATProductInside*>(handle)->m_product;
  ASSERT_NE(product, nullptr);
  K7RFileProperties p;
  Fill(p, Material(nullptr));
  p.materialHolder->red = -1;
  EXPECT_EQ(handle->SetFileProperties(p), 0);
  EXPECT_EQ(handle->SetFileProperties(p), -5018);
  ASSERT_NE(product->m_fileProperties, nullptr);
  EXPECT_STREQ(product->m_fileProperties->partNumber, "PN-1");
  // A part keeps a reduced holder of its own, but a product keeps none: the display values go to
  // override record 0, where the transparency of 40 turns up.
  EXPECT_EQ(product->m_fileProperties->materialHolder, nullptr);
  // The root product's display override took the holder's values.
  EXPECT_EQ(product->OverrideRecord(0).transparency, 40);
  char image[] = {4, 5};
  // A refused size leaves the preview unset, so the next call is still the first valid one and
  // returns 0.
  EXPECT_EQ(handle->SetPreview(image, -1), -5501);
  EXPECT_EQ(handle->SetPreview(image, 2), 0);
  EXPECT_EQ(handle->SetPreview(image, 2), -5502);
  EXPECT_EQ(product->m_previewImage, std::string(image, 2));
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
}

TEST_F(FilePropertiesTest, PartHandleSharesTheOperation) {
  Restart();
  K7RPartOpt options;
  std::string path = out.File("fp.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R16;
  options.defaultBodyProp = new K7RBodyProp();
  options.defaultBodyProp->bodyType = 2;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  K7RFileProperties p;
  Fill(p);
  EXPECT_EQ(handle->SetFileProperties(p), 0);
  EXPECT_EQ(handle->SetFileProperties(p), -5018);
  char image[] = {1, 2, 3};
  // An empty size and a null image are turned away before the set-once rule counts them, so the
  // third call succeeds and the fourth is the repeat.
  EXPECT_EQ(handle->SetPreview(image, 0), -5501);
  EXPECT_EQ(handle->SetPreview(nullptr, 3), -5501);
  EXPECT_EQ(handle->SetPreview(image, 3), 0);
  EXPECT_EQ(handle->SetPreview(image, 3), -5502);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

TEST_F(FilePropertiesTest, PreviewIsSetOnceAndCopiedBesideTheJournal) {
  ASSERT_NE(Part(10), nullptr);
  const std::string journal = Journal("views.xml");
  const int n = part->m_journalRecordCounter;
  // The zero byte in the middle shows that the image is handled by its size. A copy that treated
  // it as text would end after three bytes.
  char image[] = {'P', 'N', 'G', 0, 9};
  EXPECT_EQ(module->SetPreview(image, 0), -5501);
  EXPECT_FALSE(part->m_hasPreview);
  EXPECT_EQ(module->SetPreview(nullptr, 5), -5501);
  EXPECT_EQ(module->SetPreview(image, 5), 0);
  EXPECT_TRUE(part->m_hasPreview);
  EXPECT_EQ(part->m_previewImage, std::string(image, 5));
  char other[] = {1};
  EXPECT_EQ(module->SetPreview(other, 1), -5502);
  EXPECT_EQ(part->m_previewImage, std::string(image, 5));
  // The side file lies beside the journal and takes its base name: views.xml leads to
  // views.PREVIEW.
  const test::Bytes side = test::ReadBytes(out.File("views.PREVIEW"));
  EXPECT_EQ(side, test::Bytes(image, image + 5));
  const test::Bytes bytes = test::StreamBytes(part->m_journalStream);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(test::Record(n + 1, "SETPREVIEW", -1, "", "")), std::string::npos);
}

// A journal path that does not split leaves no side file; the preview is set.
TEST_F(FilePropertiesTest, PreviewWithoutSideFile) {
  ASSERT_NE(Part(10), nullptr);
  Journal("x.xml");
  const std::string saved = part->m_journalPath;
  part->m_journalPath = std::string(300, 'n');
  char image[] = {5};
  EXPECT_EQ(module->SetPreview(image, 1), 0);
  EXPECT_TRUE(part->m_hasPreview);
  // Puts the real path back so that the close of the part does not meet the 300 characters.
  part->m_journalPath = saved;
}

}  // namespace
