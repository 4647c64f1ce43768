// The part's "K7RMaterial" record of a material applied to an entity.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "catv5/CatiaV5Session.h"
#include "catv5/K7RMaterial.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::Vals;

// A part whose journal is open on a fresh file; Records() closes the journal
// and gives the records between its header and its end tag.
class PartJournal {
 public:
  // The temporary directory is set before the part is built, so the part finds it in place from
  // the start. Expectations are used because a fatal assertion returns from the function, which a
  // constructor does not allow; after a failure the constructor therefore carries on.
  PartJournal() {
    CK7RSetTemporaryDir((temp_.path().string() + "/").c_str());
    part_ = std::make_unique<CCatV5Part>(out_.File("a.CATPart").c_str(), false, nullptr);
    EXPECT_EQ(part_->m_errorState, 0);
    EXPECT_EQ(part_->OpenJournal(part_.get(), journalPath_.c_str(), nullptr), 0);
  }
  // The part goes first, while the temporary directory setting and both directories still exist.
  // The directories themselves are removed later, when the members are destroyed after this body.
  ~PartJournal() {
    part_.reset();
    CK7RSetTemporaryDir(nullptr);
  }
  // An object of this class changes a setting outside itself and resets it on destruction, so a
  // copy would reset it while the other object still needs it.
  PartJournal(const PartJournal&) = delete;
  PartJournal& operator=(const PartJournal&) = delete;

  // The reference is valid no longer than this object, which keeps ownership of the part.
  CCatV5Part& part() { return *part_; }

  // Closing comes first, because the end tag has to be in the file before it is read. Call this
  // after the last journal call of a test.
  std::string Records() {
    part_->CloseJournal();
    const std::string text = test::ReadText(journalPath_);
    // Compared byte for byte, including the line break after the declaration, so a change to the
    // journal header must be repeated here.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<m.xml><MerolinVersion>29.0.0 20180702</MerolinVersion>";
    const std::string tail = "</m.xml>";
    // The length is tested first: it keeps the subtraction for the tail from wrapping below zero,
    // and stops a short text from matching head and tail with the same characters.
    if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
      // The failure is recorded without ending the test, and the full text is returned, so the
      // caller's comparison shows it too.
      ADD_FAILURE() << "unexpected journal: " << text;
      return text;
    }
    // A journal without records is exactly head plus tail and gives an empty string.
    return text.substr(head.size(), text.size() - head.size() - tail.size());
  }

 private:
  test::TempDir temp_;
  test::TempDir out_;
  // Initialised from the output directory, which must therefore stay declared above it.
  std::string journalPath_ = out_.File("m.xml");
  std::unique_ptr<CCatV5Part> part_;
};

// The orthotropic 2D analysis with its values 1 to 19, in this record's form:
// its last limit is "<ShearStressLimit>".
const std::string kOrthotropic2D =
    "<Analysis Type = \"Orthotropic2D\"><YoungsModulus>" + Vals({1, 2}) + "</YoungsModulus><PoissonRatio>" +
    Vals({3}) + "</PoissonRatio><ShearModulus>" + Vals({4, 5, 6}) + "</ShearModulus><Density>" + Vals({7}) +
    "</Density><TensileStress>" + Vals({8, 10}) + "</TensileStress><CompressiveStress>" + Vals({9, 11}) +
    "</CompressiveStress><ThermalExpansion>" + Vals({12, 13}) + "</ThermalExpansion><TensileStrain>" +
    Vals({14, 16}) + "</TensileStrain><CompressiveStrain>" + Vals({15, 17}) + "</CompressiveStrain><YieldStrength>" +
    Vals({18}) + "</YieldStrength><ShearStressLimit>" + Vals({19}) + "</ShearStressLimit></Analysis>\n";

// The text expected for kinds 6 and -1, for a material without analysis, and for one whose kind
// does not fit its object.
const std::string kNotDefined = "<Analysis Type = \"NotDefined\"></Analysis>\n";

}  // namespace

// Runs a complete material through a part and checks that analysis and rendering follow the name
// and inheritance mode. The anisotropic case shows that values are not written in numbered order:
// the shear element lists 1, 4, 6 and then 2, 3, 5.
TEST(JournalMaterialRecordTest, AnalysisOfTheRecord) {
  struct Case {
    int kind;
    std::string analysis;
  };
  const Case cases[] = {
      {0, "<Analysis Type = \"Isotropic\">" + Vals({1, 2, 3, 4, 5}) + "</Analysis>\n"},
      {1, kOrthotropic2D},
      {5, "<Analysis Type = \"AnIsotropic\"><ShearModulus>" + Vals({1, 4, 6, 2, 3, 5}) + "</ShearModulus><Density>" +
              Vals({7}) + "</Density><ThermalExpansion>" + Vals({8, 9, 10}) + "</ThermalExpansion><Stress>" +
              Vals({11, 12, 13}) + "</Stress></Analysis>\n"},
      {6, kNotDefined},
      {-1, kNotDefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    K7RMaterial material;
    // Allocated with strdup, so it has to be released with free, as done at the end of the loop
    // body.
    material.name = strdup("Carbon");
    material.inheritanceMode = 2;
    material.analysis = test::MakeAnalysis(c.kind);
    test::SetRendering(material.rendering);
    // A new part and journal for each kind, so the expected record number stays 1.
    PartJournal journal;
    EXPECT_EQ(journal.part().JournalMaterial(&material, 42), 0);
    EXPECT_EQ(journal.Records(),
              test::Record(1, "K7RMaterial", 42,
                           "<Name>Carbon</Name>\n<InheritanceMode>2</InheritanceMode>\n" + c.analysis +
                               test::kRendering));
    std::free(material.name);
    // Cleared so that the material does not go out of scope still pointing at freed memory.
    material.name = nullptr;
  }
}

// Three calls go to one journal and are checked together at the end, so the expected text is three
// records in call order.
TEST(JournalMaterialRecordTest, NamesMissingAnalysisAndMissingMaterial) {
  K7RMaterial material;
  PartJournal journal;
  // A null name and no analysis; the default rendering values.
  EXPECT_EQ(journal.part().JournalMaterial(&material, 7), 0);
  material.name = strdup("Steel <A&B>");
  // The kind names a class the object is not: nothing of it is read.
  material.analysis = new K7RIsotropicMaterial;
  // Kind 1 stands for the two-dimensional orthotropic analysis, but the object is isotropic. The
  // record must fall back to "NotDefined".
  material.analysis->kind = 1;
  EXPECT_EQ(journal.part().JournalMaterial(&material, -5001), 0);
  // A null material still returns 0 and uses up a record number: record 3 is written with an empty
  // body.
  EXPECT_EQ(journal.part().JournalMaterial(nullptr, 9), 0);
  // What an untouched material records: the ambient and diffuse coefficients and the refraction
  // are 1, the other coefficients 0, and the colours 255.
  const std::string defaultRendering =
      "<Rendering><Ambient>1.0000000000000000,255,255,255</Ambient>\n"
      "<Diffuse>1.0000000000000000,255,255,255</Diffuse>\n"
      "<Specular>0.0000000000000000,255,255,255</Specular>\n"
      "<Roughness>0.0000000000000000</Roughness>\n"
      "<Transparency>0.0000000000000000,255,255,255</Transparency>\n"
      "<Refraction>1.0000000000000000</Refraction>\n"
      "<Reflectivity>0.0000000000000000</Reflectivity>\n"
      "</Rendering>\n";
  // The null name gives an empty element here, not the "Default" of the geometry records.
  EXPECT_EQ(journal.Records(),
            test::Record(1, "K7RMaterial", 7,
                         "<Name></Name>\n<InheritanceMode>0</InheritanceMode>\n" + kNotDefined + defaultRendering) +
                test::Record(2, "K7RMaterial", -5001,
                             "<Name>Steel &lt;A&amp;B&gt;</Name>\n<InheritanceMode>0</InheritanceMode>\n" +
                                 kNotDefined + defaultRendering) +
                test::Record(3, "K7RMaterial", 9, ""));
  std::free(material.name);
  material.name = nullptr;
}

// Opening and writing both report success on the full device. The loss shows when the journal is
// closed, which returns -1 and sets the flag on the part.
TEST(JournalMaterialRecordTest, AFullDiskIsRecordedOnThePart) {
  // This Linux device accepts an open and fails writes with "no space left"; a system without it
  // skips the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir temp, out;
  CK7RSetTemporaryDir((temp.path().string() + "/").c_str());
  {
    // Lives in an inner block so that it is destroyed before the temporary directory setting is
    // reset below.
    CCatV5Part part(out.File("a.CATPart").c_str(), false, nullptr);
    ASSERT_EQ(part.m_errorState, 0);
    ASSERT_EQ(part.OpenJournal(&part, "/dev/full", nullptr), 0);
    K7RMaterial material;
    EXPECT_EQ(part.JournalMaterial(&material, 1), 0);
    // The journal lost its bytes: its close fails.
    EXPECT_EQ(part.CloseJournal(), -1);
    EXPECT_TRUE(part.m_journalWriteFailed);
  }
  CK7RSetTemporaryDir(nullptr);
}
