// Journal records of the document operations: a refused part initialisation
// and the file properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;


// Fills the added properties; the file properties free the array, names and texts.
void SetAddedProperties(K7RFileProperties& properties, int count) {
  // calloc matters here: a test sets only the members it needs, and the others must read as zero
  // or null, since the choice of the written value depends on that.
  properties.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(count, sizeof(AddedPropertyEntry)));
  properties.addedPropertyCount = count;
}

}  // namespace

TEST(JournalDocumentRecordTest, InitCatpartRelease) {
  struct Case {
    int release;
    const char* text;
  };
  // The written release is the enumerator's number plus 10: 0 gives V5R10 and 18 gives V5R28.
  const Case cases[] = {{0, "V5R10"}, {10, "V5R20"}, {18, "V5R28"}, {19, "V5R29"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // A new journal for each case keeps the record number at 1.
    JournalFile journal;
    // Without body properties the record consists of the release element alone. The entity id is
    // -1 here and also when body properties are given.
    CLogFile::InitCatpart(static_cast<K7RV5Rx>(c.release), nullptr, journal.doc());
    EXPECT_EQ(journal.Records(), Record(1, "INITIALIZECATPART", -1, std::string("<Release>") + c.text + "</Release>"));
  }
}

TEST(JournalDocumentRecordTest, InitCatpartWithBodyProperties) {
  K7RBodyProp prop;
  // The literal is split because a hex escape takes in every hex digit that follows, and the B of
  // "Body" is one. The control character is expected to vanish from the record, leaving
  // "MainBody".
  prop.entityName = strdup("Main\x07" "Body");
  prop.red = 255;
  prop.green = 0;
  prop.blue = 128;
  prop.layer = 3;
  prop.bodyType = 0;
  JournalFile journal;
  CLogFile::InitCatpart(K7R_V5R21, &prop, journal.doc());
  // Parent id, visibility and the material element are not set above, so their text shows the
  // constructed values. Unlike the file properties, these elements are separated by line feeds.
  EXPECT_EQ(journal.Records(),
            Record(1, "INITIALIZECATPART", -1,
                   "<Release>V5R21</Release>\n<EntityName>MainBody</EntityName>\n<ParentID>-1</ParentID>\n"
                   "<Color>255,0,128</Color>\n<LayerNumber>3</LayerNumber>\n<Visibility>K7R_SHOW</Visibility>\n"
                   "<BodyType>GeometricalSet</BodyType>\n<MaterialProp></MaterialProp>\n"));
}

TEST(JournalDocumentRecordTest, FileProperties) {
  K7RFileProperties properties;
  properties.partNumber = strdup("PN-1");
  properties.revision = strdup("B");
  // The angle brackets, the ampersand below and the quotes in the second property check that text
  // is escaped for XML.
  properties.definition = strdup("Def <x>");
  properties.nomenclature = nullptr;
  properties.description = strdup("Bolt & nut");
  properties.source = 2;
  SetAddedProperties(properties, 2);
  // All three value members are filled, and only the real one may appear. The magnitude is written
  // as the Type element and does not pick the member.
  properties.addedProperties[0].name = strdup("Mass");
  properties.addedProperties[0].magnitude = 5;
  properties.addedProperties[0].value.realValue = 2.5;
  properties.addedProperties[0].value.intValue = 9;
  properties.addedProperties[0].value.textValue = strdup("ignored");
  // The real and integer values stay at the zero left by calloc, so the text is written.
  properties.addedProperties[1].name = strdup("Note");
  properties.addedProperties[1].magnitude = 3;
  properties.addedProperties[1].value.textValue = strdup("\"quoted\"");

  JournalFile journal;
  // The result is 0 for the failed operation as well: the second call journals -5018 as its entity
  // id, with the same body.
  EXPECT_EQ(CLogFile::SetFilePropLogFile(properties, 1, journal.doc()), 0);
  EXPECT_EQ(CLogFile::SetFilePropLogFile(properties, -5018, journal.doc()), 0);
  const std::string body =
      "<PartNumber>PN-1</PartNumber><Revision>B</Revision><Definition>Def &lt;x&gt;</Definition>"
      "<Nomenclature></Nomenclature><C5Source>K7R_BOUGHT</C5Source><Description>Bolt &amp; nut</Description>"
      "<NumberofAddedProp>2</NumberofAddedProp>"
      "<AddedPropName>Mass</AddedPropName><Type>5</Type><Value>2.5000000000000000</Value>"
      "<AddedPropName>Note</AddedPropName><Type>3</Type><Value>&quot;quoted&quot;</Value>";
  EXPECT_EQ(journal.Records(), Record(1, "FileProperties", 1, body) + Record(2, "FileProperties", -5018, body));
}

TEST(JournalDocumentRecordTest, SourceWords) {
  struct Case {
    int source;
    const char* word;
  };
  // Only 1 and 2 have words of their own. Values past either end, such as 3 and -1, fall back to
  // K7R_UNKNOWN instead of indexing a table out of range.
  const Case cases[] = {{0, "K7R_UNKNOWN"}, {1, "K7R_MADE"}, {2, "K7R_BOUGHT"}, {3, "K7R_UNKNOWN"}, {-1, "K7R_UNKNOWN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    K7RFileProperties properties;
    properties.source = c.source;
    JournalFile journal;
    CLogFile::SetFilePropLogFile(properties, 1, journal.doc());
    EXPECT_EQ(journal.Records(),
              Record(1, "FileProperties", 1,
                     std::string("<PartNumber></PartNumber><Revision></Revision><Definition></Definition>"
                                 "<Nomenclature></Nomenclature><C5Source>") +
                         c.word + "</C5Source><Description></Description><NumberofAddedProp>0</NumberofAddedProp>"));
  }
}

TEST(JournalDocumentRecordTest, AddedPropertyValueChoice) {
  struct Case {
    const char* label;
    double real;
    int integer;
    const char* text;
    unsigned char boolean;
    int type;
    const char* value;
  };
  // The order of choice is a non-zero real, then a non-zero integer, then a text that is not null,
  // then the boolean. A value of 0 therefore counts as unset: real 0.0 with integer 7 writes "7".
  // NaN compares unequal to zero, so it wins over the integer 7 and is written as "nan".
  const Case cases[] = {
      {"boolean true", 0.0, 0, nullptr, 1, 0, "TRUE"},
      {"boolean false", 0.0, 0, nullptr, 0, 0, "FALSE"},
      {"real wins", 2.5, 7, "t", 1, 4, "2.5000000000000000"},
      {"negative real", -0.125, 0, nullptr, 0, 1, "-0.1250000000000000"},
      {"integer", 0.0, 7, "t", 1, 9, "7"},
      {"negative integer", 0.0, -3, nullptr, 0, 0, "-3"},
      {"text", 0.0, 0, "abc", 1, 2, "abc"},
      {"empty text", 0.0, 0, "", 1, 2, ""},
      {"not a number", std::nan(""), 7, nullptr, 0, 1, "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    K7RFileProperties properties;
    SetAddedProperties(properties, 1);
    properties.addedProperties[0].name = strdup("P");
    properties.addedProperties[0].magnitude = c.type;
    properties.addedProperties[0].value.realValue = c.real;
    properties.addedProperties[0].value.intValue = c.integer;
    // strdup must not be given a null pointer, and a null text has to remain null for the boolean
    // cases to reach the boolean.
    properties.addedProperties[0].value.textValue = c.text != nullptr ? strdup(c.text) : nullptr;
    properties.addedProperties[0].value.boolValue = c.boolean;
    JournalFile journal;
    CLogFile::SetFilePropLogFile(properties, 1, journal.doc());
    const std::string records = journal.Records();
    // Only the tail of the record is compared, as the elements ahead of it are covered by other
    // tests. The space and line feed before the end tag belong to the record's fixed ending.
    const std::string expected = "<NumberofAddedProp>1</NumberofAddedProp><AddedPropName>P</AddedPropName><Type>" +
                                 std::to_string(c.type) + "</Type><Value>" + c.value + "</Value> \n</Entity1>";
    // Keeps the start position below from wrapping when the record is shorter than expected.
    ASSERT_GE(records.size(), expected.size());
    EXPECT_EQ(records.substr(records.size() - expected.size()), expected);
  }
}

TEST(JournalDocumentRecordTest, AddedPropertiesEdgeCases) {
  // A null array lists nothing whatever the count; a null name gives an empty element.
  K7RFileProperties noArray;
  // The count is written as it stands, so the record says 2 although no property follows.
  noArray.addedPropertyCount = 2;
  K7RFileProperties unnamed;
  SetAddedProperties(unnamed, 1);
  unnamed.addedProperties[0].value.intValue = 4;
  K7RFileProperties longText;
  // A text of 1000 characters has to arrive whole, which a formatter with a short fixed buffer
  // would not manage.
  const std::string description(1000, 'd');
  longText.description = strdup(description.c_str());

  JournalFile journal;
  CLogFile::SetFilePropLogFile(noArray, -5018, journal.doc());
  CLogFile::SetFilePropLogFile(unnamed, 1, journal.doc());
  CLogFile::SetFilePropLogFile(longText, 1, journal.doc());
  noArray.addedPropertyCount = 0;  // nothing for the destructor to walk
  const std::string empty = "<PartNumber></PartNumber><Revision></Revision><Definition></Definition>"
                            "<Nomenclature></Nomenclature><C5Source>K7R_UNKNOWN</C5Source>";
  EXPECT_EQ(journal.Records(),
            Record(1, "FileProperties", -5018,
                   empty + "<Description></Description><NumberofAddedProp>2</NumberofAddedProp>") +
                Record(2, "FileProperties", 1,
                       empty + "<Description></Description><NumberofAddedProp>1</NumberofAddedProp>"
                               "<AddedPropName></AddedPropName><Type>0</Type><Value>4</Value>") +
                Record(3, "FileProperties", 1,
                       empty + "<Description>" + description + "</Description><NumberofAddedProp>0</NumberofAddedProp>"));
}

// Logging without a document is a no-op and not an error: the first call just has to return, and
// the second reports 0.
TEST(JournalDocumentRecordTest, NullDocumentWritesNothing) {
  K7RFileProperties properties;
  K7RBodyProp prop;
  CLogFile::InitCatpart(K7R_V5R10, &prop, nullptr);
  EXPECT_EQ(CLogFile::SetFilePropLogFile(properties, 1, nullptr), 0);
}
