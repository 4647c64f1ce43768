// A product's SetAnnotation operations, directly, through its handle and
// through the module: the release limit, the product's datum-element checks,
// the intake codes, and refusals that keep nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using annotation_test::Lines;
using namespace product_annotation_test;
using setup_test::HostText;

// The helpers here build the smallest annotation of a kind that the intake accepts, so a case
// breaks one field and knows which check answers. They return owners: in a call such as
// SetAnnotation(Text().get()) the object lives to the end of that statement, then is destroyed.
std::unique_ptr<K7RDrwText> Text() {
  auto text = std::make_unique<K7RDrwText>();
  text->lineCount = 1;
  text->lines = Lines({"T"});
  return text;
}
// The label has to come from the malloc family, since the case without a label releases it with
// std::free.
std::unique_ptr<K7RDrwDatumElement> Datum() {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = HostText("A");
  return datum;
}
// The type decides the outcome from index 9 on: 1 ends with -1, 2 is kept and 3 gives -5089.
std::unique_ptr<K7RDrwDatumTarget> Target(int type) {
  auto target = std::make_unique<K7RDrwDatumTarget>();
  target->targetType = type;
  target->datumLabel = HostText("A1");
  return target;
}
std::unique_ptr<K7RDrwFlagNote> Note() {
  auto note = std::make_unique<K7RDrwFlagNote>();
  note->nameLineCount = 1;
  note->nameLines = Lines({"N"});
  return note;
}
// The row count and the array must agree. Row type 3 is accepted, while a case below sets it to 0
// to get -5091.
std::unique_ptr<K7RDrwGeometricalTolerance> Tolerance() {
  auto gdt = std::make_unique<K7RDrwGeometricalTolerance>();
  gdt->toleranceRowCount = 1;
  gdt->toleranceRows = new K7RToleranceDetails[1];
  gdt->toleranceRows[0].toleranceType = 3;
  gdt->toleranceRows[0].valueLineCount = 1;
  gdt->toleranceRows[0].valueLines = Lines({"0.1"});
  return gdt;
}
// A default-constructed roughness is already accepted, so nothing needs to be filled in.
std::unique_ptr<K7RDrwRoughness> Roughness() { return std::make_unique<K7RDrwRoughness>(); }

class ProductAnnotationIntake : public ProductAnnotationTest {
 protected:
  std::unique_ptr<CCatV5Product> Plain(int release) { return PlainProduct(out.File("p.CATProduct"), release); }
  // Checks the three traces an intake could leave: the list of kept copies, the
  // annotations-present flag and the context of the one-time objects. The flag counts on its own,
  // as a product with an empty list but a set flag still writes the annotation group.
  static void ExpectNothingKept(const CCatV5Product& product) {
    EXPECT_TRUE(product.m_productAnnotations.empty());
    EXPECT_EQ(product.m_hasAnnotations, 0);
    EXPECT_EQ(product.m_annotationContext, nullptr);
  }
};

// Below index 9 every kind is refused with -6220 before anything is looked at.
TEST_F(ProductAnnotationIntake, BeforeV5R19) {
  // Index 8 is the last one refused; index 9, the first accepted, is covered by the next test.
  for (int release : {0, 8}) {
    auto product = Plain(release);
    EXPECT_EQ(product->SetAnnotation(Text().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Datum().get()), -6220);
    // From index 9 on this target gives -1, so -6220 here shows that the release is checked before
    // the target's type.
    EXPECT_EQ(product->SetAnnotation(Target(1).get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Note().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Tolerance().get()), -6220);
    EXPECT_EQ(product->SetAnnotation(Roughness().get()), -6220);
    // The cast picks the overload, as a bare nullptr would fit every pointer type. The result is
    // -6220 and not -5078, so the release is also checked before the pointer.
    EXPECT_EQ(product->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -6220);
    ExpectNothingKept(*product);
  }
}

// The product's datum-element checks in their order, and the other kinds'
// intake codes: a refused annotation keeps nothing, an accepted one is kept.
TEST_F(ProductAnnotationIntake, CodesByKind) {
  // One intake call and its result. The call receives the product as an argument so that the same
  // table can run against a fresh product at each release.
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
         // Freed and then cleared, so that the element reads as having no label instead of holding
         // a dangling pointer.
         std::free(d->datumLabel);
         d->datumLabel = nullptr;
         // Red 300 would be refused with -5080 by itself; getting -5098 proves that the label is
         // checked before the colours.
         d->textProperties.textRed = 300;
         return p.SetAnnotation(d.get());
       },
       -5098},
      {"datum colour before leaders",
       [](CCatV5Product& p) {
         auto d = Datum();
         // Two faults at once: blue -1 asks for -5080, and two leaders counted without an array
         // ask for -5087. The colour code wins, which fixes the order of the two checks.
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
         // One leader over the limit, each of the accepted kind 2, so only the count can cause the
         // refusal.
         SetLeaders(d->viewSet, 33, 2);
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum leader of kind 16",
       [](CCatV5Product& p) {
         auto d = Datum();
         // A single leader, so the count is fine and kind 16, one above the highest accepted, is
         // the only fault.
         SetLeaders(d->viewSet, 1, 16);
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum leader with gaps",
       [](CCatV5Product& p) {
         auto d = Datum();
         SetLeaders(d->viewSet, 1, 2);
         // Count and kind are both within their limits here; the non-zero secondCount alone brings
         // the refusal.
         d->viewSet.leaders.leaderArray[0].secondCount = 1;
         d->viewSet.leaders.leaderArray[0].secondPoints = static_cast<double*>(std::calloc(2, sizeof(double)));
         return p.SetAnnotation(d.get());
       },
       -5087},
      {"datum 32 leaders of kinds up to 15",
       [](CCatV5Product& p) {
         auto d = Datum();
         // Both limits are reached together, 32 leaders and kind 15, and the element is still
         // accepted.
         SetLeaders(d->viewSet, 32, 15);
         return p.SetAnnotation(d.get());
       },
       0},
      {"semantic datum target", [](CCatV5Product& p) { return p.SetAnnotation(Target(1).get()); }, -1},
      {"null datum target", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)); },
       -5089},
      {"datum target of type 3", [](CCatV5Product& p) { return p.SetAnnotation(Target(3).get()); }, -5089},
      {"non-semantic datum target", [](CCatV5Product& p) { return p.SetAnnotation(Target(2).get()); }, 0},
      {"null flag note", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)); }, -5086},
      {"flag note", [](CCatV5Product& p) { return p.SetAnnotation(Note().get()); }, 0},
      {"null tolerance",
       [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)); }, -5090},
      {"tolerance of type 0",
       [](CCatV5Product& p) {
         auto g = Tolerance();
         g->toleranceRows[0].toleranceType = 0;
         return p.SetAnnotation(g.get());
       },
       -5091},
      {"tolerance", [](CCatV5Product& p) { return p.SetAnnotation(Tolerance().get()); }, 0},
      {"null roughness", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)); },
       -5095},
      {"roughness", [](CCatV5Product& p) { return p.SetAnnotation(Roughness().get()); }, 0},
      {"null text", [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwText*>(nullptr)); }, -5078},
      {"text colour",
       [](CCatV5Product& p) {
         auto t = Text();
         // Goes over the top of the colour range, where the datum case goes below it with -1.
         t->textProperties.textGreen = 256;
         return p.SetAnnotation(t.get());
       },
       -5080},
  };
  for (int release : {9, 18}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(release));
      // A new product for each case and release, so the size of 1 and the empty state checked
      // below cannot come from an earlier case.
      auto product = Plain(release);
      EXPECT_EQ(c.call(*product), c.expected);
      // An accepted annotation is kept alone; a refused one leaves nothing.
      if (c.expected == 0) EXPECT_EQ(product->m_productAnnotations.size(), 1u);
      else ExpectNothingKept(*product);
    }
  }
}

// A passed intake repairs the host's height (0.2) and keeps the text.
TEST_F(ProductAnnotationIntake, HostTextRepairOnly) {
  auto product = Plain(10);
  auto text = Text();
  text->textProperties.characterHeight = 0.0;
  // The intake gets the host's own object, not a copy, so the repaired height can be read back
  // from it afterwards.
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
  // The options hold a bare pointer into this string, so it must be declared outside the call and
  // stay unchanged while the options are in use.
  std::string path = out.File("h.CATProduct");
  options.outputPath = path.data();
  options.release = K7R_V5R19;
  CK7RCATProduct* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
  ASSERT_NE(handle, nullptr);
  // Each kind has its own code for null, so a slot wired to the wrong overload would show up as
  // another kind's number.
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -5089);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -5098);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -5095);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -5090);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -5086);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -5078);
  EXPECT_EQ(handle->SetAnnotation(Target(1).get()), -1);
  // Success is 1 for a close, but 0 for creating a product and for SetAnnotation.
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);

  // The two releases lie on either side of the limit. The module's SetAnnotation takes no file id,
  // so each round closes its product before the next one is created.
  for (const K7RV5Rx release : {K7R_V5R18, K7R_V5R19}) {
    const int id = CreateThroughModule(release, out.File("w.CATProduct"));
    ASSERT_GT(id, 0);
    // Null serves both releases: at V5R18 the release check answers first with -6220, at V5R19 the
    // null check of the kind does.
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
    const std::string path = out.File("c.CATProduct");
    const int id = CreateThroughModule(release, path);
    ASSERT_GT(id, 0);
    auto* product = dynamic_cast<CCatV5Product*>(FindDocument(id));
    ASSERT_NE(product, nullptr);
    // The entry is put in the list directly, past the intake. That means doing by hand what
    // SetAnnotation does: the kind must match the type held in copy, and the flag must be set as
    // well.
    ProductAnnotationEntry entry;
    entry.kind = ProductAnnotationEntry::kText;
    entry.copy = Text();
    product->m_productAnnotations.push_back(std::move(entry));
    product->m_hasAnnotations = 1;
    EXPECT_EQ(module->CloseV5File(id), 1);
    // This overload of file_size throws when the file does not exist, so a missing file fails the
    // test too.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  }
}

// A character height of 0 or less: the stored copy holds 0.2. A text is
// repaired in the host's object too and journaled from the copy; a flag note
// keeps the host's height, and its record shows it.
TEST_F(ProductAnnotationIntake, HeightRepairStoredAndJournaled) {
  struct Case {
    const char* name;
    bool text;
    double height;
    double hostAfter;
    // The font element expected in the journal, with the height at 16 decimals. For the flag note
    // of height -1 it shows -1 although the stored copy holds 0.2.
    const char* journalFont;
  };
  const Case cases[] = {
      {"text of height 0", true, 0.0, 0.2, "<Font>0.2000000000000000,0,0,0</Font>"},
      {"text of height -1", true, -1.0, 0.2, "<Font>0.2000000000000000,0,0,0</Font>"},
      {"flag note of height 0", false, 0.0, 0.0, "<Font>0.0000000000000000,0,0,0</Font>"},
      {"flag note of height -1", false, -1.0, -1.0, "<Font>-1.0000000000000000,0,0,0</Font>"},
  };
  for (int release : {9, 18}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(release));
      auto product = JournaledProduct(out.File("h.CATProduct"), release);
      ASSERT_NE(product, nullptr);
      // Taken before the annotation is handed over, so Added() returns only what the intake
      // writes.
      const test::JournalMark journal(product.get());
      // The heights are copied out to these two because the lambda owns the annotation and
      // destroys it on return.
      double host = 0.0;
      double stored = 0.0;
      // Hands the annotation over at the case's height; the host's and the stored height after.
      const auto take = [&](auto annotation) {
        using Kind = typename decltype(annotation)::element_type;
        annotation->textProperties.characterHeight = c.height;
        ASSERT_EQ(product->SetAnnotation(annotation.get()), 0);
        host = annotation->textProperties.characterHeight;
        ASSERT_EQ(product->m_productAnnotations.size(), 1u);
        // std::get throws if the kept copy is of another type, so this also proves that the
        // annotation was stored as its own kind.
        stored = std::get<std::unique_ptr<Kind>>(product->m_productAnnotations[0].copy)->textProperties.characterHeight;
      };
      if (c.text) {
        take(Text());
      } else {
        take(Note());
      }
      // A failed ASSERT inside the lambda leaves only the lambda; without this check the test
      // would go on with heights of 0.
      if (HasFatalFailure()) return;
      EXPECT_DOUBLE_EQ(host, c.hostAfter);
      EXPECT_DOUBLE_EQ(stored, 0.2);
      const std::string added = journal.Added();
      EXPECT_NE(added.find(c.text ? "Type = \"K7RDrwText\">\n<EID>0</EID>" : "Type = \"K7RDrwFlagNote\">\n<EID>0</EID>"),
                std::string::npos)
          << added;
      EXPECT_NE(added.find(c.journalFont), std::string::npos) << added;
      product->CloseJournal();
    }
  }
}

// A datum element's leaders: 32 leaders of kinds 0..15 (each twice) are taken
// and copied whole, journaled once; a 33rd is refused (-5087), with nothing
// kept and nothing journaled.
TEST_F(ProductAnnotationIntake, DatumLeaderLimitsAtTheEdge) {
  const auto datumWith = [](int count) {
    auto d = Datum();
    d->viewSet.leaders.leaderCount = count;
    d->viewSet.leaders.leaderArray = new K7RLeader[static_cast<std::size_t>(count)];
    for (int i = 0; i < count; ++i) {
      K7RLeader& leader = d->viewSet.leaders.leaderArray[i];
      // Kinds run 0 to 15 and then repeat: leader 15 has 15 points, leader 16 has none and leader
      // 17 has one.
      leader.pointCount = i % 16;
      if (leader.pointCount == 0) continue;
      const auto n = static_cast<std::size_t>(leader.pointCount);
      leader.firstCoordinates = static_cast<double*>(std::calloc(n, sizeof(double)));
      leader.secondCoordinates = static_cast<double*>(std::calloc(n, sizeof(double)));
      // Marks the last coordinate with the leader's index: leader 20 has 4 points, so element 3
      // holds 20. Leaders 4 and 20 have the same length but different marks, so a swapped or
      // shortened copy is noticed.
      leader.firstCoordinates[n - 1] = i;
    }
    return d;
  };
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = JournaledProduct(out.File("d.CATProduct"), release);
    ASSERT_NE(product, nullptr);
    const test::JournalMark journal(product.get());
    // The 33rd leader has index 32 and so no points, which leaves the count as the only reason for
    // the refusal.
    EXPECT_EQ(product->SetAnnotation(datumWith(33).get()), -5087);
    ExpectNothingKept(*product);
    EXPECT_EQ(journal.Added(), "");

    // The same product is used again on purpose: a refusal must not stop it from taking the next
    // annotation.
    ASSERT_EQ(product->SetAnnotation(datumWith(32).get()), 0);
    ASSERT_EQ(product->m_productAnnotations.size(), 1u);
    EXPECT_EQ(product->m_hasAnnotations, 1);
    // The host's element was destroyed at the end of the SetAnnotation statement, so the values
    // read below must come from buffers the kept copy owns.
    const auto& kept = std::get<std::unique_ptr<K7RDrwDatumElement>>(product->m_productAnnotations[0].copy);
    ASSERT_EQ(kept->viewSet.leaders.leaderCount, 32);
    for (int i = 0; i < 32; ++i) {
      const K7RLeader& leader = kept->viewSet.leaders.leaderArray[i];
      ASSERT_EQ(leader.pointCount, i % 16) << i;
      if (leader.pointCount > 0) {
        EXPECT_DOUBLE_EQ(leader.firstCoordinates[leader.pointCount - 1], i) << i;
      }
    }
    const std::string added = journal.Added();
    const std::string record = "Type = \"K7RDrwDatumElement\">\n<EID>0</EID>";
    const std::size_t first = added.find(record);
    EXPECT_NE(first, std::string::npos) << added;
    // Searching on from just after the first match proves there is exactly one record. If the
    // first search found nothing, npos + 1 wraps to 0 and this one finds nothing either, so only
    // the check above fails.
    EXPECT_EQ(added.find(record, first + 1), std::string::npos) << added;
    product->CloseJournal();
  }
}

}  // namespace
