// A product's SetAnnotation operations, directly, through its handle and
// through the module: the release limit, the product's datum-element checks,
// the intake codes, and refusals that keep nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductTestSupport.h"

namespace {

char* Dup(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::memcpy(copy, text, std::strlen(text) + 1);
  return copy;
}

K7RText* OneLine(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = Dup(text);
  return lines;
}

// count leaders of `points` points each.
void SetLeaders(K7RViewSet& viewSet, int count, int points) {
  viewSet.leaders.leaderCount = count;
  viewSet.leaders.leaderArray = new K7RLeader[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) {
    K7RLeader& leader = viewSet.leaders.leaderArray[i];
    leader.pointCount = points;
    leader.firstCoordinates = static_cast<double*>(std::calloc(static_cast<std::size_t>(points), sizeof(double)));
    leader.secondCoordinates = static_cast<double*>(std::calloc(static_cast<std::size_t>(points), sizeof(double)));
  }
}

std::unique_ptr<K7RDrwText> Text() {
  auto text = std::make_unique<K7RDrwText>();
  text->lineCount = 1;
  text->lines = OneLine("T");
  return text;
}
std::unique_ptr<K7RDrwDatumElement> Datum() {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = Dup("A");
  return datum;
}
std::unique_ptr<K7RDrwDatumTarget> Target(int type) {
  auto target = std::make_unique<K7RDrwDatumTarget>();
  target->targetType = type;
  target->datumLabel = Dup("A1");
  return target;
}
std::unique_ptr<K7RDrwFlagNote> Note() {
  auto note = std::make_unique<K7RDrwFlagNote>();
  note->nameLineCount = 1;
  note->nameLines = OneLine("N");
  return note;
}
std::unique_ptr<K7RDrwGeometricalTolerance> Tolerance() {
  auto gdt = std::make_unique<K7RDrwGeometricalTolerance>();
  gdt->toleranceRowCount = 1;
  gdt->toleranceRows = new K7RToleranceDetails[1];
  gdt->toleranceRows[0].toleranceType = 3;
  gdt->toleranceRows[0].valueLineCount = 1;
  gdt->toleranceRows[0].valueLines = OneLine("0.1");
  return gdt;
}
std::unique_ptr<K7RDrwRoughness> Roughness() { return std::make_unique<K7RDrwRoughness>(); }

class ProductAnnotationIntake : public test::StillClockTest {
 protected:
  std::unique_ptr<CCatV5Product> Product(int release) {
    return std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(release), false,
                                           false, nullptr, false);
  }
  static void ExpectNothingKept(const CCatV5Product& product) {
    EXPECT_TRUE(product.m_productAnnotations.empty());
    EXPECT_EQ(product.m_hasAnnotations, 0);
    EXPECT_EQ(product.m_annotationContext, nullptr);
  }
};

// Below index 9 every kind is refused with -6220 before anything is looked at.
TEST_F(ProductAnnotationIntake, BeforeV5R19) {
  for (int release : {0, 8}) {
    auto product = Product(release);
    EXPECT_EQ(product->SetAnnotation(Text().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Datum().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Target(1).get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Note().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Tolerance().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Roughness().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -6220);
    ExpectNothingKept(*product);
  }
}

// The product's datum-element checks in their order, and the other kinds'
// intake codes. An annotation that passes them meets a kind without its
// product writer yet: -1, with nothing kept.
TEST_F(ProductAnnotationIntake, CodesByKind) {
  struct Case {
    const char* name;
    std::function<int(CCatV5Product&)> call;
    int expected;
  };
  const Case cases[] = {
      {"null datum element", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)); },
       -5098},
      {"datum without label",
       [](CCatV5Product& p) {
         auto d = Datum();
         std::free(d->datumLabel);
         d->datumLabel = nullptr;
         d->textProperties.textRed = 300;
         return p.SetAnnotation(d.get());
       },
       -5098},
      {"datum colour before leaders",
       [](CCatV5Product& p) {
         auto d = Datum();
         d->textProperties.textBlue = -1;
         d->viewSet.leaders.leaderCount = 2;
         return p.SetAnnotation(d.get());
       },
       -5080},
      {"datum leader count without leaders",
       [](CCatV5Product& p) {
         auto d = Datum();
         d->viewSet.leaders.leaderCount = 1;
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum 33 leaders",
       [](CCatV5Product& p) {
         auto d = Datum();
         SetLeaders(d->viewSet, 33, 2);
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum leader of kind 16",
       [](CCatV5Product& p) {
         auto d = Datum();
         SetLeaders(d->viewSet, 1, 16);
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum leader with gaps",
       [](CCatV5Product& p) {
         auto d = Datum();
         SetLeaders(d->viewSet, 1, 2);
         d->viewSet.leaders.leaderArray[0].secondCount = 1;
         d->viewSet.leaders.leaderArray[0].secondPoints = static_cast<double*>(std::calloc(2, sizeof(double)));
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum 32 leaders of kinds up to 15",
       [](CCatV5Product& p) {
         auto d = Datum();
         SetLeaders(d->viewSet, 32, 15);
         return p.SetAnnotation(d.get());
       },
       -1},
      {"semantic datum target", [](CCatV5Product& p) { return p.SetAnnotation(Target(1).get()); }, -1},
      {"null datum target", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)); },
       -5089},
      {"datum target of type 3", [](CCatV5Product& p) { return p.SetAnnotation(Target(3).get()); }, -5089},
      {"non-semantic datum target", [](CCatV5Product& p) { return p.SetAnnotation(Target(2).get()); }, -1},
      {"null flag note", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)); }, -5086},
      {"flag note", [](CCatV5Product& p) { return p.SetAnnotation(Note().get()); }, -1},
      {"null tolerance",
       [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)); }, -5090},
      {"tolerance of type 0",
       [](CCatV5Product& p) {
         auto g = Tolerance();
         g->toleranceRows[0].toleranceType = 0;
         return p.SetAnnotation(g.get());
       },
       -5091},
      {"tolerance", [](CCatV5Product& p) { return p.SetAnnotation(Tolerance().get()); }, -1},
      {"null roughness", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)); },
       -5095},
      {"roughness", [](CCatV5Product& p) { return p.SetAnnotation(Roughness().get()); }, -1},
      {"null text", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwText*>(nullptr)); }, -5078},
      {"text colour",
       [](CCatV5Product& p) {
         auto t = Text();
         t->textProperties.textGreen = 256;
         return p.SetAnnotation(t.get());
       },
       -5080},
  };
  for (int release : {9, 18}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(release));
      auto product = Product(release);
      EXPECT_EQ(c.call(*product), c.expected);
      ExpectNothingKept(*product);
    }
  }
}

// A passed intake repairs the host's height (0.2) and keeps the text.
TEST_F(ProductAnnotationIntake, HostTextRepairOnly) {
  auto product = Product(10);
  auto text = Text();
  text->textProperties.characterHeight = 0.0;
  EXPECT_EQ(product->SetAnnotation(text.get()), 0);
  EXPECT_DOUBLE_EQ(text->textProperties.characterHeight, 0.2);
  EXPECT_EQ(product->m_productAnnotations.size(), 1u);
  EXPECT_EQ(product->m_hasAnnotations, 1);
}

// The handle's slots give the product's results; the module hands the call to
// a product work part.
TEST_F(ProductAnnotationIntake, HandleAndModule) {
  ASSERT_NE(module, nullptr);
  K7RProdOpt options;
  std::string path = out.File("h.CATProduct");
  options.outputPath = path.data();
  options.release = K7R_V5R19;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -5089);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -5098);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -5095);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -5090);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -5086);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -5078);
  EXPECT_EQ(handle->SetAnnotation(Target(1).get()), -1);
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);

  for (const K7RV5Rx release : {K7R_V5R18, K7R_V5R19}) {
    ASSERT_EQ(module->InitializeCATProduct(release), 0);
    std::string work = out.File("w.CATProduct");
    const int id = module->CreateV5File(work.data(), false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(module->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), release == K7R_V5R18 ? -6220 : -5078);
    EXPECT_EQ(module->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), release == K7R_V5R18 ? -6220 : -5098);
    ASSERT_EQ(module->CloseV5File(id), 1);
  }
}

// A product holding a kept copy closes through its annotation step: the copy
// is freed, the one-time objects exist and the file is written.
TEST_F(ProductAnnotationIntake, CloseFreesTheKeptCopies) {
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    ASSERT_EQ(module->InitializeCATProduct(release), 0);
    std::string path = out.File("c.CATProduct");
    const int id = module->CreateV5File(path.data(), false);
    ASSERT_GT(id, 0);
    auto* product = dynamic_cast<CCatV5Product*>(FindDocument(id));
    ASSERT_NE(product, nullptr);
    ProductAnnotationEntry entry;
    entry.kind = ProductAnnotationEntry::kText;
    entry.copy = Text();
    product->m_productAnnotations.push_back(std::move(entry));
    product->m_hasAnnotations = 1;
    EXPECT_EQ(module->CloseV5File(id), 1);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  }
}

}  // namespace
