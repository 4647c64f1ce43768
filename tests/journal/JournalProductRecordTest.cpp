// Journal records of the product operations, read back from the journal file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;


// Drives the CLogFile calls for product operations and compares the journal text they leave with
// the expected records. The table tests pair a call with the record type, error id and body it
// must produce, and run each row on a fresh JournalFile, so the expected record number there is 1.
// The other tests send several calls to one journal, where the numbers count up, or pass a null
// document and expect the calls to return. Expected texts are built with Record and joined in call
// order, because Records() yields the whole journal as one string.
struct RecordCase {
  const char* label;
  std::function<void(CCatiaV5File*)> write;
  const char* type;
  int eid;
  std::string body;
};

// Three different values, so a swapped channel would show in the expected "1,2,3".
const K7RColor kColor{1, 2, 3};

}  // namespace

TEST(JournalProductRecordTest, OverrideRecords) {
  // The lambdas below capture these by reference. They run in the loop at the end of this test,
  // while the variables are still alive; a table that outlived the test body would leave them
  // dangling.
  const int two = 2, three = 3, value128 = 128, minusOne = -1, zero = 0, fifty = 50;
  // A transparency of 0 is written as a value, while -1 drops the Value element and leaves only
  // the ids. A component id of -1 is still written as it is. For visibility, K7R_HIDE is the one
  // input here that gives K7R_HIDE; the out-of-range values 2 and 7 are recorded as K7R_SHOW.
  // Sub-component calls share the record type of the component call, except transparency, which
  // has its own.
  const std::vector<RecordCase> cases = {
      {"colour", [](CCatiaV5File* d) { CLogFile::ComponentColor(5, kColor, 0, d); }, "K7RColor", 0,
       "<ComponentID>5</ComponentID><Color>1,2,3</Color>"},
      {"line thickness", [&](CCatiaV5File* d) { CLogFile::ComponentLineThickness(5, two, -6204, d); },
       "SetComponentLineThickness", -6204, "<ComponentID>5</ComponentID><LineThickness>2</LineThickness>"},
      {"line type", [&](CCatiaV5File* d) { CLogFile::ComponentLineType(-1, three, 0, d); }, "SetComponentLineType",
       0, "<ComponentID>-1</ComponentID><LineType>3</LineType>"},
      {"transparency", [&](CCatiaV5File* d) { CLogFile::ComponentTransparency(5, value128, 0, d); },
       "Transparency", 0, "<ComponentID>5</ComponentID><Value>128</Value>"},
      {"transparency 0", [&](CCatiaV5File* d) { CLogFile::ComponentTransparency(5, zero, 0, d); }, "Transparency",
       0, "<ComponentID>5</ComponentID><Value>0</Value>"},
      {"transparency unset", [&](CCatiaV5File* d) { CLogFile::ComponentTransparency(5, minusOne, -6014, d); },
       "Transparency", -6014, "<ComponentID>5</ComponentID>"},
      {"hidden", [](CCatiaV5File* d) { CLogFile::ComponentVisibility(5, K7R_HIDE, 0, d); }, "K7RVisibility", 0,
       "<ComponentID>5</ComponentID><Visibility>K7R_HIDE</Visibility>"},
      {"shown", [](CCatiaV5File* d) { CLogFile::ComponentVisibility(5, K7R_SHOW, 0, d); }, "K7RVisibility", 0,
       "<ComponentID>5</ComponentID><Visibility>K7R_SHOW</Visibility>"},
      {"visibility 2", [](CCatiaV5File* d) { CLogFile::ComponentVisibility(5, static_cast<K7RVisibility>(2), 0, d); },
       "K7RVisibility", 0, "<ComponentID>5</ComponentID><Visibility>K7R_SHOW</Visibility>"},
      {"sub colour", [](CCatiaV5File* d) { CLogFile::SubComponentColor(4, 9, K7RColor{10, 20, 30}, 0, d); },
       "K7RColor", 0, "<CompID>4</CompID><SubCompID>9</SubCompID><SubCompColor>10,20,30</SubCompColor>"},
      {"sub line thickness", [&](CCatiaV5File* d) { CLogFile::SubComponentLineThickness(4, 9, two, 0, d); },
       "SetComponentLineThickness", 0, "<CompID>4</CompID><SubCompID>9</SubCompID><LineThickness>2</LineThickness>"},
      {"sub line type", [&](CCatiaV5File* d) { CLogFile::SubComponentLineType(4, 9, three, -6204, d); },
       "SetComponentLineType", -6204, "<CompID>4</CompID><SubCompID>9</SubCompID><LineType>3</LineType>"},
      {"sub transparency", [&](CCatiaV5File* d) { CLogFile::SubComponentTransparency(4, 9, fifty, 0, d); },
       "SetSubCompTransparency", 0, "<CompID>4</CompID><SubCompID>9</SubCompID><Value>50</Value>"},
      {"sub transparency unset",
       [&](CCatiaV5File* d) { CLogFile::SubComponentTransparency(4, 9, minusOne, 0, d); },
       "SetSubCompTransparency", 0, "<CompID>4</CompID><SubCompID>9</SubCompID>"},
      {"sub hidden", [](CCatiaV5File* d) { CLogFile::SubComponentVisibility(4, 9, K7R_HIDE, 0, d); },
       "K7RVisibility", 0, "<CompID>4</CompID><SubCompID>9</SubCompID><SubCompVisibility>K7R_HIDE</SubCompVisibility>"},
      {"sub visibility 7",
       [](CCatiaV5File* d) { CLogFile::SubComponentVisibility(4, 9, static_cast<K7RVisibility>(7), 0, d); },
       "K7RVisibility", 0, "<CompID>4</CompID><SubCompID>9</SubCompID><SubCompVisibility>K7R_SHOW</SubCompVisibility>"},
  };
  for (const RecordCase& c : cases) {
    // Adds the row's label to a failure message, since every row fails at the same source line.
    SCOPED_TRACE(c.label);
    // Created inside the loop so that each row's record is the first of its own journal; a shared
    // journal would number the rows 1, 2, 3 and so on.
    JournalFile journal;
    c.write(journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, c.type, c.eid, "", c.body));
  }
}

// A null transform is recorded as the words "No Transform", whereas a null file name drops the
// FileName element altogether. The parent id is written in each case, also when it is 0 or -1.
TEST(JournalProductRecordTest, AddedExistingComponent) {
  K7RTransform placement;
  // Clears all sixteen values first, so the expected text does not depend on what a new
  // K7RTransform holds.
  for (int i = 0; i < 16; ++i) placement.m[i] = 0.0;
  placement.m[0] = 1.0;
  placement.m[5] = 1.0;
  placement.m[10] = 1.0;
  // The matrix is written in index order, so m[3] shows up as the fourth number (1.500000) and
  // m[7] as the eighth (-20.250000). Both values are exact in binary, which keeps the six decimals
  // free of rounding.
  placement.m[3] = 1.5;
  placement.m[7] = -20.25;
  placement.m[15] = 1.0;
  // The ampersand and the angle brackets must come out as XML entities; the backslashes and the
  // space pass through unchanged.
  char fileName[] = "C:\\parts\\a&b <1>.CATPart";
  const std::vector<RecordCase> cases = {
      {"without transform",
       [&](CCatiaV5File* d) { CLogFile::AddedExistingCompDetails(fileName, nullptr, 0, 3, d); },
       "AddExistingComponent", 3,
       "<AddedExistingCompDetails><FileName>C:\\parts\\a&amp;b &lt;1&gt;.CATPart</FileName>"
       "<Transform>No Transform</Transform><ParentCompID>0</ParentCompID></AddedExistingCompDetails>"},
      {"with transform",
       [&](CCatiaV5File* d) { CLogFile::AddedExistingCompDetails("b.CATProduct", &placement, 2, 4, d); },
       "AddExistingComponent", 4,
       "<AddedExistingCompDetails><FileName>b.CATProduct</FileName><Transform>"
       "1.000000 , 0.000000 , 0.000000 , 1.500000 , 0.000000 , 1.000000 , 0.000000 , -20.250000 , "
       "0.000000 , 0.000000 , 1.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 1.000000"
       "</Transform><ParentCompID>2</ParentCompID></AddedExistingCompDetails>"},
      {"null file name",
       [&](CCatiaV5File* d) { CLogFile::AddedExistingCompDetails(nullptr, nullptr, -1, -5101, d); },
       "AddExistingComponent", -5101,
       "<AddedExistingCompDetails><Transform>No Transform</Transform><ParentCompID>-1</ParentCompID>"
       "</AddedExistingCompDetails>"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    JournalFile journal;
    c.write(journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, c.type, c.eid, "", c.body));
  }
}

// Three calls share one journal, so besides the lists this also covers their numbering from 1 to
// 3.
TEST(JournalProductRecordTest, SubComponentData) {
  char first[] = "Part1.1";
  // The hex escape ends before the angle bracket, which is not a hex digit, so it yields the
  // single control character 2. XML 1.0 does not allow that character, and the expected name has
  // it removed, with the brackets escaped.
  char third[] = "Sub\x02<x>";
  char* nameArray[] = {first, nullptr, third};
  int levelArray[] = {1, 0, 2};
  // Entries are written element by element and blanks are skipped: a zero id, a zero level and a
  // null name leave nothing. Entry 0 gives id 11, level 1 and Part1.1; entry 1 gives only id 12;
  // entry 2 gives only level 2 and its name. No element wraps an entry, so id 12 and level 2 stand
  // side by side although they belong to different entries.
  int idArray[] = {11, 12, 0};

  JournalFile journal;
  int count = 3;
  char** names = nameArray;
  int* levels = levelArray;
  int* ids = idArray;
  CLogFile::GetSubCompData(7, count, names, levels, ids, 0, journal.doc());

  // Missing arrays list nothing, whatever the count says.
  char** noNames = nullptr;
  int* noLevels = nullptr;
  int* noIds = nullptr;
  int two = 2;
  CLogFile::GetSubCompData(7, two, noNames, noLevels, noIds, -6204, journal.doc());

  // The arrays are still filled for this call, so the count alone keeps the list empty.
  int none = 0;
  CLogFile::GetSubCompData(8, none, names, levels, ids, 0, journal.doc());

  // The nSubComp element repeats the count passed in, 3, 2 and 0, not the number of entries that
  // left text. The second record says 2 over an empty list.
  EXPECT_EQ(journal.Records(),
            Record(1, "GetSubCompData", 0, "",
                   "<ComponentID>7</ComponentID><nSubComp>3</nSubComp><SubCompData><ID>11</ID><Level>1</Level>"
                   "<Name>Part1.1</Name><ID>12</ID><Level>2</Level><Name>Sub&lt;x&gt;</Name></SubCompData>") +
                Record(2, "GetSubCompData", -6204, "",
                       "<ComponentID>7</ComponentID><nSubComp>2</nSubComp><SubCompData></SubCompData>") +
                Record(3, "GetSubCompData", 0, "",
                       "<ComponentID>8</ComponentID><nSubComp>0</nSubComp><SubCompData></SubCompData>"));
}

TEST(JournalProductRecordTest, ComponentMaterial) {
  K7RMaterial material;
  // Allocated with strdup because the name is released with std::free further down.
  material.name = strdup("Gold & Silver");
  material.inheritanceMode = 1;
  // The five constants are written in the order they are set here: 2.5, 0.25, 8, 1, 0.
  auto* iso = new K7RIsotropicMaterial;
  iso->youngModulus = 2.5;
  iso->poissonRatio = 0.25;
  iso->density = 8;
  iso->shearModulus = 1;
  iso->thermalExpansion = 0;
  material.analysis = iso;
  // A reference, so the assignments below change the material itself and not a copy.
  K7RRendering& r = material.rendering;
  r.ambient = 1.0;
  r.ambientRed = r.ambientGreen = r.ambientBlue = 255;
  r.diffuse = 0.5;
  r.diffuseRed = 1;
  r.diffuseGreen = 2;
  r.diffuseBlue = 3;
  r.specular = 0.0;
  r.specularRed = r.specularGreen = r.specularBlue = 0;
  r.roughness = 0.5;
  r.transparency = 0.0;
  r.transparencyRed = r.transparencyGreen = r.transparencyBlue = 255;
  r.refraction = 1.0;
  r.reflectivity = 0.0;

  JournalFile journal;
  CLogFile::ComponentMatlProperties(3, &material, 0, journal.doc());
  // A null material still takes number 2, which is why the next call is expected as record 3.
  CLogFile::ComponentMatlProperties(3, nullptr, -6204, journal.doc());
  std::free(material.name);
  // Must follow the free at once: the next call reads the name again and would otherwise use
  // released memory. With a null name the Name element stays in the record but is empty.
  material.name = nullptr;
  CLogFile::ComponentMatlProperties(4, &material, 0, journal.doc());

  // Shared by records 1 and 3, which differ only in component id and name. Numbers here have
  // sixteen decimals, not the six used for transforms, and line breaks separate the elements.
  const std::string materialText =
      "<Analysis Type = \"Isotropic\">2.5000000000000000,0.2500000000000000,8.0000000000000000,"
      "1.0000000000000000,0.0000000000000000</Analysis>\n"
      "<Rendering><Ambient>1.0000000000000000,255,255,255</Ambient>\n"
      "<Diffuse>0.5000000000000000,1,2,3</Diffuse>\n"
      "<Specular>0.0000000000000000,0,0,0</Specular>\n"
      "<Roughness>0.5000000000000000</Roughness>\n"
      "<Transparency>0.0000000000000000,255,255,255</Transparency>\n"
      "<Refraction>1.0000000000000000</Refraction>\n"
      "<Reflectivity>0.0000000000000000</Reflectivity>\n"
      "</Rendering>\n";
  EXPECT_EQ(journal.Records(),
            Record(1, "K7RMaterial", 0, "",
                   "<MaterialProp><ComponentID>3</ComponentID><Name>Gold &amp; Silver</Name>"
                   "<InheritanceMode>1</InheritanceMode>" + materialText + "</MaterialProp>") +
                Record(2, "K7RMaterial", -6204, "", "") +
                Record(3, "K7RMaterial", 0, "",
                       "<MaterialProp><ComponentID>4</ComponentID><Name></Name>"
                       "<InheritanceMode>1</InheritanceMode>" + materialText + "</MaterialProp>"));
}

// The expected text is spelled out in full instead of being built with Record, so the layout is
// pinned independently of that helper. The second entity starts directly after the first one's
// closing tag, with no line break between them.
TEST(JournalProductRecordTest, RecordsAreNumberedAndChained) {
  JournalFile journal;
  CLogFile::ComponentColor(1, kColor, 0, journal.doc());
  CLogFile::SubComponentColor(1, 2, kColor, -6204, journal.doc());
  EXPECT_EQ(journal.Records(),
            "<Entity1 Type = \"K7RColor\">\n<EID>0</EID>\n<ComponentID>1</ComponentID><Color>1,2,3</Color> \n"
            "</Entity1><Entity2 Type = \"K7RColor\">\n<EID>-6204</EID>\n<CompID>1</CompID><SubCompID>2</SubCompID>"
            "<SubCompColor>1,2,3</SubCompColor> \n</Entity2>");
}

// Without a document there is no journal to read back, so the test passes when all thirteen calls
// return normally.
TEST(JournalProductRecordTest, NullDocumentWritesNothing) {
  const int one = 1;
  int count = 1;
  char* nameArray[] = {nullptr};
  char** names = nameArray;
  int levelArray[] = {1};
  int* levels = levelArray;
  int* ids = nullptr;
  CLogFile::ComponentColor(1, kColor, 0, nullptr);
  CLogFile::ComponentLineThickness(1, one, 0, nullptr);
  CLogFile::ComponentLineType(1, one, 0, nullptr);
  CLogFile::ComponentTransparency(1, one, 0, nullptr);
  CLogFile::ComponentVisibility(1, K7R_SHOW, 0, nullptr);
  CLogFile::ComponentMatlProperties(1, nullptr, 0, nullptr);
  CLogFile::GetSubCompData(1, count, names, levels, ids, 0, nullptr);
  CLogFile::AddedExistingCompDetails(nullptr, nullptr, 0, 0, nullptr);
  CLogFile::SubComponentColor(1, 2, kColor, 0, nullptr);
  CLogFile::SubComponentLineThickness(1, 2, one, 0, nullptr);
  CLogFile::SubComponentLineType(1, 2, one, 0, nullptr);
  CLogFile::SubComponentTransparency(1, 2, one, 0, nullptr);
  CLogFile::SubComponentVisibility(1, 2, K7R_HIDE, 0, nullptr);
  SUCCEED();
}
