// The part handle's document operations: bodies and their nesting, layers,
// filters, selection sets, body publications, default planes and parameter
// details, with their codes, trace lines and journal records, and the slots
// whose writers come later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/catv5.h"
#include "cgr/CatV5CGR.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using test::Bytes;

char* HostText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void AppendU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

class PartHandleOpsTest : public test::SessionTest {
protected:
  void TearDown() override {
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }
  // A part handle of the release with its journal open.
  void Open(K7RV5Rx release) {
    K7RPartOpt options;
    path = out.File("ops.CATPart");
    options.outputPath = path.data();
    options.release = release;
    // The part starts with its PartBody alone (body 1).
    options.defaultBodyProp = new K7RBodyProp();
    options.defaultBodyProp->bodyType = 2;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->OpenJournal(part, out.File("ops.xml").c_str(), nullptr), 0);
  }
  // A record as the journal frames it, numbered from the mark.
  static std::string Record(int number, const std::string& type, const std::string& body) {
    const std::string n = std::to_string(number);
    return "<Entity" + n + " Type = \"" + type + "\">\n<EID>-1</EID>\n" + body + " \n</Entity" + n + ">";
  }
  // A body of the type below the parent; its result.
  int Body(int type, int parent, const char* name = nullptr) {
    K7RBodyProp properties;
    properties.bodyType = type;
    if (name != nullptr) properties.entityName = HostText(name);
    return handle->CreateBody(&properties, parent);
  }

  CK7RCATPart* handle = nullptr;
  CCatV5Part* part = nullptr;
  std::string path;
};

// Every pair of the nesting table below the four body kinds; the two refusals
// of a geometrical set in an ordered one (and the reverse) are traced.
TEST_F(PartHandleOpsTest, CreateBodyNestingTable) {
  Open(K7R_V5R20);
  // Parents: 1 the PartBody, then a geometrical set, a hybrid body and an ordered set.
  ASSERT_EQ(part->GetBodyCount(), 1);
  ASSERT_EQ(Body(0, 0), 2);
  ASSERT_EQ(Body(1, 0), 3);
  ASSERT_EQ(Body(3, 0), 4);
  const int parentOfType[4] = {2, 3, 1, 4};
  constexpr int kOk = 0;
  struct Case {
    int child;
    int parentType;
    int result;  // kOk: accepted
  };
  const Case cases[] = {
      {0, 0, kOk},   {0, 1, -6006}, {0, 2, -6006}, {0, 3, -6051},  //
      {1, 0, -6006}, {1, 1, -6006}, {1, 2, -6006}, {1, 3, kOk},    //
      {2, 0, -6006}, {2, 1, -6006}, {2, 2, -6006}, {2, 3, -6006},  //
      {3, 0, -6051}, {3, 1, kOk},   {3, 2, -6006}, {3, 3, kOk},
  };
  test::TraceCapture trace(out.File("trace.log"));
  for (const Case& c : cases) {
    const int before = part->GetBodyCount();
    const test::JournalMark journal(part);
    const int result = Body(c.child, parentOfType[c.parentType]);
    if (c.result == kOk) {
      EXPECT_EQ(result, before + 1) << c.child << " in " << c.parentType;
      EXPECT_NE(journal.Added(), "");
      EXPECT_EQ(trace.Take(), "");
    } else {
      EXPECT_EQ(result, c.result) << c.child << " in " << c.parentType;
      EXPECT_EQ(part->GetBodyCount(), before);
      EXPECT_EQ(journal.Added(), "");
      EXPECT_EQ(trace.Take(), c.result == -6051 ? "Return: -6051\n" : "") << c.child << " in " << c.parentType;
    }
  }
}

// The argument checks come first; an unknown type adds nothing and journals nothing.
TEST_F(PartHandleOpsTest, CreateBodyRefusals) {
  Open(K7R_V5R20);
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->CreateBody(nullptr, 0), -6004);
  EXPECT_EQ(Body(0, -1), -6007);
  EXPECT_EQ(Body(0, 2), -6007);  // one body so far
  for (const int type : {-1, 4, 7}) {
    EXPECT_EQ(Body(type, 0), -6006) << type;
    EXPECT_EQ(Body(type, 1), -6006) << type;
  }
  EXPECT_EQ(part->GetBodyCount(), 1);
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(trace.Take(), "");
}

// Below release index 4 hybrid bodies and ordered sets are refused without a
// record or a trace line; the other kinds are made.
TEST_F(PartHandleOpsTest, CreateBodyReleaseGating) {
  Open(K7R_V5R13);
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  EXPECT_EQ(Body(1, 0), -6002);
  EXPECT_EQ(Body(3, 0), -6051);
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(trace.Take(), "");
  EXPECT_EQ(Body(0, 0), 2);
  EXPECT_EQ(Body(2, 0), 3);
}

// The caller's own structure is normalised and journaled as normalised.
TEST_F(PartHandleOpsTest, CreateBodyNormalisesAndJournals) {
  Open(K7R_V5R20);
  ASSERT_EQ(Body(0, 0), 2);
  K7RBodyProp properties;
  properties.bodyType = 0;
  properties.red = 300;
  properties.green = 0;
  properties.blue = 0;
  properties.layer = 1000;
  properties.entityName = HostText("Set\tA\r");
  properties.material = new K7RMaterial();
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->CreateBody(&properties, 2), 3);
  EXPECT_EQ(properties.red, -1);
  EXPECT_EQ(properties.green, -1);
  EXPECT_EQ(properties.blue, -1);
  EXPECT_EQ(properties.layer, -1);
  EXPECT_STREQ(properties.entityName, "Set A ");
  // The stand-in analysis lives for the call only.
  EXPECT_EQ(properties.material->analysis, nullptr);
  const std::string added = journal.Added();
  EXPECT_EQ(added.rfind("<Entity" + std::to_string(journal.Next()) +
                            " Type = \"CreateBody\">\n<EID>-1</EID>\n\n<EntityName>Set A </EntityName>\n"
                            "<ParentID>2</ParentID>\n<Color>-1,-1,-1</Color>\n<LayerNumber>-1</LayerNumber>\n"
                            "<Visibility>K7R_SHOW</Visibility>\n<BodyType>GeometricalSet</BodyType>\n<MaterialProp>",
                        0),
            0u)
      << added;

  // Without a material the record is complete here.
  K7RBodyProp plain;
  plain.bodyType = 3;
  plain.visibility = K7R_HIDE;
  plain.red = 1;
  plain.green = 2;
  plain.blue = 3;
  plain.layer = 999;
  const test::JournalMark second(part);
  EXPECT_EQ(handle->CreateBody(&plain, 0), 4);
  EXPECT_EQ(plain.layer, 999);
  EXPECT_EQ(second.Added(), Record(second.Next(), "CreateBody",
                                   "\n<EntityName></EntityName>\n<ParentID>0</ParentID>\n<Color>1,2,3</Color>\n"
                                   "<LayerNumber>999</LayerNumber>\n<Visibility>K7R_HIDE</Visibility>\n"
                                   "<BodyType>Ordered GeometricalSet</BodyType>\n<MaterialProp></MaterialProp>\n"));
}

TEST_F(PartHandleOpsTest, DefaultPlanesOffJournalsEachCall) {
  Open(K7R_V5R20);
  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->SetDefaultPlanesOff(), 0);
  EXPECT_EQ(handle->SetDefaultPlanesOff(), 0);
  EXPECT_EQ(part->m_defaultPlanesOff, 1);
  EXPECT_EQ(journal.Added(), Record(journal.Next(), "DEFAULTPLANESOFF", "<DtmPlane>1</DtmPlane>") +
                                 Record(journal.Next() + 1, "DEFAULTPLANESOFF", "<DtmPlane>1</DtmPlane>"));
  EXPECT_EQ(trace.Take(), "");
}

// Valid numbers are added, refused ones journaled all the same; a null array
// with a positive count adds nothing.
TEST_F(PartHandleOpsTest, CreateLayers) {
  Open(K7R_V5R20);
  const std::size_t before = part->m_layers.size();
  int numbers[] = {5, 1000, 7};
  char tabbed[] = "Front\tLeft";
  char* names[] = {tabbed, nullptr, nullptr};
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->CreateLayers(3, numbers, names), -5019);
  ASSERT_EQ(part->m_layers.size(), before + 2);
  EXPECT_EQ(LayerNumber(part->m_layers[before]), 5);
  EXPECT_EQ(LayerName(part->m_layers[before]), "Front Left");
  EXPECT_STREQ(tabbed, "Front\tLeft");
  EXPECT_EQ(LayerNumber(part->m_layers[before + 1]), 7);
  EXPECT_EQ(journal.Added(),
            Record(journal.Next(), "Layer", "<NLayers>3</NLayers>\n<Layer_numbers>5,1000,7</Layer_numbers>"));
  EXPECT_EQ(handle->CreateLayers(2, nullptr, nullptr), -5019);
  int fine[] = {20, 999};
  EXPECT_EQ(handle->CreateLayers(2, fine, nullptr), 0);
  EXPECT_EQ(part->m_layers.size(), before + 4);
}

// The record's fields, the right-nested expressions and every code, with the
// trace lines of one call and its journal record.
TEST_F(PartHandleOpsTest, CreateFilter) {
  Open(K7R_V5R20);
  int layers[] = {3, 5, 7};
  ASSERT_EQ(handle->CreateLayers(3, layers, nullptr), 0);
  const std::size_t before = part->m_filters.size();
  char shown[] = "Shown";
  char hidden[] = "Hidden";
  char single[] = "Single";
  char partly[] = "Partly";
  EXPECT_EQ(handle->CreateFilter(3, layers, shown, K7R_SHOW), 0);
  EXPECT_EQ(handle->CreateFilter(3, layers, hidden, K7R_HIDE), 0);
  EXPECT_EQ(handle->CreateFilter(1, layers + 1, single, K7R_SHOW), 0);

  test::TraceCapture trace(out.File("trace.log"));
  const test::JournalMark journal(part);
  int someUnknown[] = {5, 9};
  EXPECT_EQ(handle->CreateFilter(2, someUnknown, partly, K7R_SHOW), -5007);
  EXPECT_EQ(trace.Take(), "CCatV5Module::CreateFilter\nNumberOfLayers: 2\n\t5\n\t9\nFilterName: Partly\nVisibility: 1\n"
                          "Return: -5007\n");
  EXPECT_EQ(journal.Added(), Record(journal.Next(), "Filter",
                                    "<FilterName>Partly</FilterName>\n<LayerCount>1</LayerCount>\n<Layers>5</Layers>\n"
                                    "<Visibility>K7R_SHOW</Visibility>"));

  ASSERT_EQ(part->m_filters.size(), before + 4);
  const char* expressions[] = {"(Layer=3 + (Layer=5 + Layer=7))", "(Layer!=3 & (Layer!=5 & Layer!=7))", "Layer=5",
                               "Layer=5"};
  const char* filterNames[] = {"Shown", "Hidden", "Single", "Partly"};
  for (std::size_t i = 0; i < 4; ++i) {
    const FilterRecord& filter = part->m_filters[before + i];
    EXPECT_EQ(filter.typeName, "CATStdLayersAndFilters.CATLayersFilter");
    EXPECT_EQ(filter.typeName.size(), 38u);
    ASSERT_EQ(filter.attributes.size(), 2u);
    const char* attributeNames[] = {"Name", "Value"};
    for (std::size_t a = 0; a < 2; ++a) {
      const FilterAttribute& attribute = filter.attributes[a];
      EXPECT_EQ(attribute.present, 1);
      EXPECT_EQ(attribute.name, attributeNames[a]);
      EXPECT_EQ(attribute.valueCount, 1);
      EXPECT_EQ(attribute.typeCode, 18);
      EXPECT_EQ(attribute.secondCount, 1);
    }
    EXPECT_EQ(filter.attributes[0].text, filterNames[i]);
    EXPECT_EQ(filter.attributes[1].text, expressions[i]);
  }

  // Refusals, in check order; none stores a filter.
  char fresh[] = "Fresh";
  char* const noName = nullptr;
  struct Case {
    int count;
    int* numbers;
    char* name;
    int visibility;
    int result;
  };
  int unknown[] = {300};
  const Case cases[] = {
      {1, layers, noName, 1, -5017},      {0, layers, fresh, 1, -5017},  {-2, layers, fresh, 1, -5017},
      {2, nullptr, fresh, 1, -5017},      {1, layers, fresh, 2, -5010},  {1, layers, fresh, -1, -5010},
      {1, layers, shown, 1, -5016},       {1, unknown, fresh, 1, -5017},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handle->CreateFilter(c.count, c.numbers, c.name, static_cast<K7RVisibility>(c.visibility)), c.result)
        << c.count << " " << c.visibility;
  }
  EXPECT_EQ(part->m_filters.size(), before + 4);
  // Every later return is traced, the null name as "(null)".
  trace.Take();
  EXPECT_EQ(handle->CreateFilter(1, layers, noName, K7R_HIDE), -5017);
  EXPECT_EQ(trace.Take(),
            "CCatV5Module::CreateFilter\nNumberOfLayers: 1\n\t3\nFilterName: (null)\nVisibility: 0\nReturn: -5017\n");
}

TEST_F(PartHandleOpsTest, CreateSelectionSet) {
  Open(K7R_V5R20);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 0);
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->CreateSelectionSet("Holes"), 1);
  EXPECT_EQ(handle->CreateSelectionSet("holes"), 2);
  EXPECT_EQ(journal.Added(),
            Record(journal.Next(), "SelectionSet", "<SSN>Holes</SSN>") +
                Record(journal.Next() + 1, "SelectionSet", "<SSN>holes</SSN>"));
  EXPECT_EQ(handle->CreateSelectionSet("Holes"), -8101);
  EXPECT_EQ(handle->CreateSelectionSet(nullptr), -8101);
  EXPECT_EQ(part->m_selectionSetNames, (std::vector<std::string>{"Holes", "holes"}));
  EXPECT_EQ(part->m_selectionSetCount, 2);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 1);
}

// The walk meets a name before a body, so a list of two publications tells the
// codes apart; the first publication keeps its name.
TEST_F(PartHandleOpsTest, PublishBody) {
  Open(K7R_V5R20);
  ASSERT_EQ(Body(0, 0), 2);
  ASSERT_EQ(Body(0, 0), 3);
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->PublishBody(2, "Pub\tOne"), 0);
  EXPECT_EQ(journal.Added(), Record(journal.Next(), "PublishBody", "<BodyID>2</BodyID><PubName>Pub One</PubName>"));
  EXPECT_EQ(handle->PublishBody(3, "Two"), 0);
  const test::JournalMark refusals(part);
  EXPECT_EQ(handle->PublishBody(3, "Pub One"), -8201);  // meets the first entry's name
  EXPECT_EQ(handle->PublishBody(2, "Two"), -8203);      // meets the first entry's body
  EXPECT_EQ(handle->PublishBody(2, "Other"), -8203);
  const std::string longName(256, 'p');
  struct Case {
    int body;
    const char* name;
    int result;
  };
  const Case cases[] = {
      {-1, "Fine", -8202}, {-1, nullptr, -8202}, {2, nullptr, -8201},          {2, "", -8201},
      {2, longName.c_str(), -8201},                {0, "Fine", -8202},          {99, "Fine", -8202},
  };
  for (const Case& c : cases) EXPECT_EQ(handle->PublishBody(c.body, c.name), c.result) << c.body;
  EXPECT_EQ(refusals.Added(), "");
  ASSERT_EQ(part->m_publications.size(), 2u);
  const PublicationRecord& first = part->m_publications[0];
  EXPECT_EQ(first.kind, 1);
  EXPECT_EQ(first.bodyId, 2);
  EXPECT_EQ(first.objectId, part->m_bodies.at(2).specObjectId);
  EXPECT_EQ(first.name, "Pub One");
  EXPECT_EQ(part->m_publications[1].name, "Two");
  EXPECT_EQ(handle->PublishBody(1, std::string(255, 'q').c_str()), 0);
}

TEST_F(PartHandleOpsTest, SetParameterDetails) {
  Open(K7R_V5R20);
  test::TraceCapture trace(out.File("trace.log"));
  K7RParameter parameters[2];
  parameters[0].name = HostText("Length");
  parameters[0].magnitude = 406;
  parameters[1].magnitude = 5;
  K7RParameterSet set;
  set.parameters = parameters;
  set.count = 2;
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);  // the second has no name
  parameters[1].name = HostText("");
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);
  std::free(parameters[1].name);
  parameters[1].name = HostText("Width");
  parameters[1].magnitude = 407;
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);
  EXPECT_EQ(trace.Take(), "Return: -13000\nReturn: -13000\nReturn: -13000\n");
  EXPECT_EQ(part->m_hasParameters, 0);
  parameters[1].magnitude = 5;
  const test::JournalMark journal(part);
  EXPECT_EQ(handle->SetParameterDetails(set), 0);
  EXPECT_EQ(trace.Take(), "Return: 0\n");
  EXPECT_EQ(part->m_hasParameters, 1);
  ASSERT_EQ(part->GetParameterRecord().count, 2);
  EXPECT_NE(part->GetParameterRecord().parameters[1].name, parameters[1].name);
  EXPECT_STREQ(part->GetParameterRecord().parameters[1].name, "Width");
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);
  EXPECT_EQ(trace.Take(), "Return: -13000\n");
  EXPECT_EQ(journal.Added(), "");
}

// A handle over a CGR document refuses with -14000 and no trace line; over a
// product document with -13000 and the line; the part operations answer -6203.
TEST_F(PartHandleOpsTest, HandleOverAnotherDocumentKind) {
  test::TraceCapture trace(out.File("trace.log"));
  K7RParameterSet none;
  CK7RCATPartInside overCgr;
  overCgr.m_document = new CCatV5CGR(out.File("k.cgr").c_str(), K7R_V5R20, false, false);
  EXPECT_EQ(overCgr.SetParameterDetails(none), -14000);
  EXPECT_EQ(trace.Take(), "");
  CK7RCATPartInside overProduct;
  overProduct.m_document =
      new CCatV5Product(out.File("k.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  EXPECT_EQ(overProduct.SetParameterDetails(none), -13000);
  EXPECT_EQ(trace.Take(), "Return: -13000\n");
  EXPECT_EQ(overProduct.m_document->m_hasParameters, 0);
  int numbers[] = {5};
  char name[] = "F";
  EXPECT_EQ(overProduct.CreateLayers(1, numbers, nullptr), -6203);
  EXPECT_EQ(overProduct.CreateFilter(1, numbers, name, K7R_SHOW), -6203);
  EXPECT_EQ(overProduct.CreateSelectionSet("S"), -6203);
  EXPECT_EQ(overProduct.PublishBody(1, "P"), -6203);
  trace.Take();
  K7RBodyProp properties;
  EXPECT_EQ(overProduct.CreateBody(&properties, 0), -6203);
  EXPECT_EQ(trace.Take(), "");
  EXPECT_EQ(overProduct.m_document->m_selectionSetContainerFlag, 0);
}

// The slots whose writers come later answer -1 and leave the part as it was:
// no record, no annotation container flag, no preview, no file properties.
TEST_F(PartHandleOpsTest, LaterSlotsChangeNothing) {
  Open(K7R_V5R20);
  const test::JournalMark journal(part);
  char label[] = "A";
  int ids[] = {1};
  EXPECT_EQ(handle->GetDatumElementID(label), -5100);
  EXPECT_EQ(handle->GetDatumElementID(nullptr), -5100);
  // No capture to write, and no capture 1 yet.
  EXPECT_EQ(handle->CreateCapture(nullptr), -5603);
  EXPECT_EQ(handle->UpdateCaptureWithBodies(1, 1, ids), -8112);
  EXPECT_EQ(handle->UpdateCaptureWithAnnotations(1, 1, ids), -8112);
  K7RDrwDatumTarget target;
  K7RDrwDatumElement element;
  K7RDrwGeometricalTolerance tolerance;
  K7RDrwFlagNote flagNote;
  K7RDrwText text;
  // Refused annotations: a semantic target on the part, no label, no tolerance
  // row, too many flag-note links, no text line.
  target.targetType = 1;
  flagNote.linkCount = K7RDrwFlagNote::kLinkSlots + 1;
  EXPECT_EQ(handle->SetAnnotation(&target), -1);
  EXPECT_EQ(handle->SetAnnotation(&element), -5098);
  EXPECT_EQ(handle->SetAnnotation(&tolerance), -5093);
  EXPECT_EQ(handle->SetAnnotation(&flagNote), -5086);
  flagNote.linkCount = 0;
  EXPECT_EQ(handle->SetAnnotation(&text), -5078);
  EXPECT_EQ(journal.Added(), "");
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_annotationCount, 0);
  EXPECT_TRUE(part->m_captureObjectIds.empty());
  EXPECT_EQ(part->m_hasNamedViews, 0);
  EXPECT_EQ(part->m_previewFlag, 0);
  EXPECT_EQ(part->m_fileProperties, nullptr);
}

// Every stream of a written file, read back through the reader.
std::vector<Bytes> ReadBackStreams(const std::string& file) {
  std::vector<Bytes> streams;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(file.c_str(), &c, 1) == 0) {
    const int count = V5FileStreamCount(&c);
    for (int i = 0; i < count; ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(i, name, &data, &c);
      streams.emplace_back(n > 0 && data != nullptr ? Bytes(data, data + n) : Bytes());
      std::free(data);
    }
  }
  V5FileClose(&c);
  return streams;
}

bool AnyStreamHolds(const std::vector<Bytes>& streams, const Bytes& needle) {
  return std::any_of(streams.begin(), streams.end(), [&](const Bytes& s) {
    return std::search(s.begin(), s.end(), needle.begin(), needle.end()) != s.end();
  });
}

// A text attribute of a filter: present, name entry, fixed word, fixed byte,
// value type 18, second fixed word, value entry.
void AppendTextAttribute(Bytes& out, const std::string& name, const std::string& value) {
  out.push_back(1);
  AppendU32(out, static_cast<std::uint32_t>(name.size()));
  Append(out, name);
  AppendU32(out, 1);
  out.push_back(0);
  out.push_back(18);
  AppendU32(out, 1);
  AppendU32(out, static_cast<std::uint32_t>(value.size()));
  Append(out, value);
}

// A CATPart written in the handle style alone: nested bodies, layers, a filter,
// a selection set, publications and the planes switched off; the filter record
// reads back byte for byte.
TEST_F(PartHandleOpsTest, HandleStyleCatPartReadsBack) {
  Open(K7R_V5R20);
  EXPECT_EQ(Body(1, 0, "Hybrid"), 2);
  EXPECT_EQ(Body(3, 2, "Ordered"), 3);
  EXPECT_EQ(Body(1, 3, "Inner hybrid"), 4);
  EXPECT_EQ(Body(0, 0, "Set"), 5);
  EXPECT_EQ(Body(0, 5, "Subset"), 6);
  int layers[] = {3, 5, 7};
  EXPECT_EQ(handle->CreateLayers(3, layers, nullptr), 0);
  char filterName[] = "Odd layers";
  EXPECT_EQ(handle->CreateFilter(3, layers, filterName, K7R_SHOW), 0);
  EXPECT_EQ(handle->CreateSelectionSet("Set of holes"), 1);
  EXPECT_EQ(handle->PublishBody(5, "PubSet"), 0);
  EXPECT_EQ(handle->PublishBody(1, "PubPartBody"), 0);
  EXPECT_EQ(handle->SetDefaultPlanesOff(), 0);
  CK7REntity* plane = nullptr;
  ASSERT_EQ(handle->CreateK7REntity(6, plane, 6), 0);
  EXPECT_GT(static_cast<CK7RPlanarSurface*>(plane)->CreateEntity({}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, false, "P"), 0);
  EXPECT_EQ(handle->RemoveEntity(plane), 0);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
  EXPECT_EQ(handle, nullptr);

  const std::vector<Bytes> streams = ReadBackStreams(path);
  ASSERT_FALSE(streams.empty());
  Bytes filter;
  AppendU32(filter, 38);
  Append(filter, "CATStdLayersAndFilters.CATLayersFilter");
  AppendU32(filter, 2);
  AppendTextAttribute(filter, "Name", "Odd layers");
  AppendTextAttribute(filter, "Value", "(Layer=3 + (Layer=5 + Layer=7))");
  EXPECT_TRUE(AnyStreamHolds(streams, filter));
  Bytes name;
  Append(name, "Set of holes");
  EXPECT_TRUE(AnyStreamHolds(streams, name));
  Bytes publication;
  Append(publication, "PubSet");
  EXPECT_TRUE(AnyStreamHolds(streams, publication));
}

}  // namespace
