// A product's flag note: the "CATTPSFlagNote" feature in the product spec
// list, its URLs as link templates of the product (numbered after drawing
// type 5, one number per URL for the whole product), its "DrwText" body and
// companions in the product drafting list; the intake's height rule and the
// module's close of a product at release indexes 9 and 18.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"
#include "product/ProductAnnotationSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using annotation_test::Lines;
using namespace product_annotation_test;
using setup_test::HostText;

constexpr const char* kDrwTextClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000972000000000C000000000000000000000400000000";
constexpr const char* kUrl = "http://a.b";
// The product form of the link template of kUrl (10 characters): its
// location head, U(10 + 54), the record with "3B01" before each byte
// (01 6F 00 00 00 00, "GenericLocate", U(10 + 30), "DocId", W16(10 + 22),
// 01, "File", "CATUnloadable", W16(10), the URL), then the 23-byte head.
constexpr const char* kUrlTemplate =
    "E00200000000220A000000E0030000000022"
    "40000000"
    "3B01013B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B0174"
    "3B0165"
    "3B01283B01003B01003B0100"
    "3B01053B01443B016F3B01633B01493B0164"
    "3B01203B0100"
    "3B01013B01043B01463B01693B016C3B01653B010D3B01433B01413B01543B01553B016E3B016C3B016F3B01613B01643B01613B01623B016C"
    "3B0165"
    "3B010A3B0100"
    "3B01683B01743B01743B01703B013A3B012F3B012F3B01613B012E3B0162"
    "9F2200000000220000000023010000002100002100009F";

// A flag note named "N" at (10, 20), parallel to the screen, with the URLs given.
std::unique_ptr<K7RDrwFlagNote> Note(std::vector<const char*> urls) {
  auto note = std::make_unique<K7RDrwFlagNote>();
  note->nameLineCount = 1;
  note->nameLines = Lines({"N"});
  note->viewSet.annotationPosition[0] = 10.0;
  note->viewSet.annotationPosition[1] = 20.0;
  note->viewSet.shiftDistance = 1.0;
  note->viewSet.parallelToScreen = 1;
  note->linkCount = static_cast<int>(urls.size());
  for (std::size_t i = 0; i < urls.size(); ++i) note->links[i] = HostText(urls[i]);
  return note;
}

// The "FlagNoteBloc" of a product flag note citing the numbers given.
std::string FlagNoteBloc(const CCatV5Product& p, const std::vector<int>& numbers) {
  std::string value = "8181818181B3";
  for (int n : numbers) value += p.EncodeIntHex(n) + "E8016F81";
  for (std::size_t i = numbers.size(); i < 50; ++i) value += "FE81";
  return value + "4081";
}

class ProductFlagNote : public ProductAnnotationTest {};

// Feature N = 7 after the five set-up objects and the view; body D = 10 after
// the catalog manager, the standard and the view's seven drafting objects;
// then the activity (11), the implicit leader (12) and its position (13), the
// note's position (14) and the frame of the default kind 7 (15).
TEST_F(ProductFlagNote, FeatureBodyAndCompanionsByRelease) {
  for (int release : {9, 10, 11, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    const CCatV5Product& p = *product;
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(product->AddTPSView(nullptr, true), 6);
    auto note = Note({kUrl});
    note->hiddenText = HostText("hidden");
    ASSERT_EQ(product->AddTPSFlagNote(note.get(), true), 7);
    ASSERT_EQ(c.specObjects.size(), 7u);
    ASSERT_EQ(c.draftingObjects.size(), 15u);
    EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(c.annotationCounters[4], 1);

    const SpecObjectEntry& f = At(c.specObjects, 7);
    EXPECT_EQ(f.Header->Kind, 3);
    EXPECT_EQ(f.Header->TypeName, "75a60f98400611d3a92c006094b99c4b.1");
    EXPECT_EQ(f.Header->EarlyType, "CATTPSFlagNote");
    EXPECT_EQ(f.Header->ClassTag, "81");
    EXPECT_EQ(f.Header->Stamp1, "808C2C0000");
    // The URL's number: the first after drawing type 5.
    const int url = p.GetDrawingTypeIndex(5) + 1;
    EXPECT_EQ(annotation_test::Blocks(f),
              (std::vector<std::string>{
                  "TTRSBloc/CATTPSTTRSData=81818181818100D5008282808A2C0000",
                  "AnnotBloc/CATTPSAnnotData=8182E781818182FE814481",
                  "FlagNoteBloc/CATTPSFlagNoteData=" + FlagNoteBloc(p, {url}),
                  "TextBloc/CATTPSTextData=818182[hidden]+8181810881",
                  "CATIARelease/CATTPSCATIAReleaseData=8280BCCA0000818181818102D50081818281"}));
    EXPECT_EQ(f.Data->ClassSlot, 16u);
    EXPECT_EQ(f.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    EXPECT_EQ(annotation_test::BlockValues(f),
              (std::vector<std::string>{"82FE8102",
                                        DraftingLink(10), "", "", ""}));
    ASSERT_EQ(f.Properties.size(), 2u);
    EXPECT_EQ(f.Properties[0].Name, "TPSDisplayParallelOnScreen");
    EXPECT_EQ(f.Properties[0].Value, "8382");
    EXPECT_EQ(f.Properties[1].Name, "TPSZoomableOnScreen");
    EXPECT_EQ(f.Properties[1].Value, "8382");
    EXPECT_EQ(f.PropertyCount, 132);
    // The URL's template in the product's link list, in its product form.
    EXPECT_EQ(p.m_linkEntries, (std::vector<std::string>{kUrlTemplate}));
    ASSERT_EQ(p.m_flagNoteUrlNumbers.count(kUrl), 1u);
    EXPECT_EQ(p.m_flagNoteUrlNumbers.at(kUrl), url);

    // The body: a "DrwText" classed by drawing type 3, without "AssocOri".
    const SpecObjectEntry& b = At(c.draftingObjects, 10);
    EXPECT_EQ(b.Header->TypeName, "DrwText");
    EXPECT_EQ(b.Header->DescriptorMode, 229);
    EXPECT_EQ(b.Header->TypeDescriptor, kDrwTextClassBlock + p.EncodeIntHex(p.GetDrawingTypeIndex(3)));
    EXPECT_EQ(b.Header->HeaderFlags, 21);
    EXPECT_EQ(b.Header->TypeFlagsB, 12);
    EXPECT_EQ(b.Header->Attributes.size(), 24u);
    EXPECT_EQ(Attribute(b, p, "AssocOri"), "absent");
    EXPECT_EQ(Attribute(b, p, "AnnPositionY"), "80381B0000E8C007|" + p.EncodeRealHex(20.0) + "FE");
    EXPECT_EQ(Attribute(b, p, "GlobalTextFrame"), "8094160000E8C01A|FEFE");
    EXPECT_EQ(b.Data->ClassSlot, 18u);
    EXPECT_EQ(b.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwText")) + p.EncodeIntHex(9));
    EXPECT_EQ(Link(b, p, "AssocPos"), p.EncodeIntHex(14) + "|");
    EXPECT_EQ(Link(b, p, "LeaderList"), "8281" + p.EncodeIntHex(12) + "81|");
    EXPECT_EQ(Link(b, p, "GlobalTextFrame"), p.EncodeIntHex(15) + "|");
    EXPECT_EQ(Link(b, p, "InactivationFlag"), p.EncodeIntHex(11) + "FE|");
    EXPECT_EQ(b.PropertyCount, 132);

    // The companions.
    EXPECT_EQ(At(c.draftingObjects, 11).Header->TypeName, "Activity");
    EXPECT_EQ(At(c.draftingObjects, 12).Header->TypeName, "DrwLeader");
    const SpecObjectEntry& leaderPosition = At(c.draftingObjects, 13);
    EXPECT_EQ(Attribute(leaderPosition, p, "ProjectingMode"), "80101B0000E8C01C|81FE");
    EXPECT_EQ(Link(leaderPosition, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);
    const SpecObjectEntry& notePosition = At(c.draftingObjects, 14);
    EXPECT_EQ(Attribute(notePosition, p, "ProjectingMode"), "80281B0000E8C01C|82FE");
    EXPECT_EQ(Attribute(notePosition, p, "XViewCoord"), "80301B0000E8C007|" + p.EncodeRealHex(10.0) + "FE");
    EXPECT_EQ(Link(notePosition, p, "PositionnalReference"), std::string("|") + kSpecLinkToFeature7);
    const SpecObjectEntry& frame = At(c.draftingObjects, 15);
    EXPECT_EQ(frame.Header->TypeName, "DrwAnnFrame");
    EXPECT_EQ(Attribute(frame, p, "DescriptNo"), "80DA140000E8C41C|88FEFE");
    EXPECT_EQ(frame.Data->Path, p.EncodeIntHex(p.FindAnnotationTypeName("DrwAnnFrame")) + p.EncodeIntHex(10));
  }
}

// URL numbers are the product's: a URL keeps its number and its one template
// for every later flag note, and a new URL of a later note gets the next
// number. A note without links, frame or implicit leader but with one leader:
// body 10, activity 11, position 12, the leader 13 and its position 14.
TEST_F(ProductFlagNote, UrlNumbersAndLeaders) {
  auto product = Product(11);
  const CCatV5Product& p = *product;
  const ProductAnnotationContext& c = *product->m_annotationContext;
  product->AddTPSView(nullptr, true);
  const int g = p.GetDrawingTypeIndex(5);
  ASSERT_EQ(product->AddTPSFlagNote(Note({"u1", "u2", "u1"}).get(), true), 7);
  ASSERT_EQ(product->AddTPSFlagNote(Note({"u2", "u3"}).get(), true), 8);
  EXPECT_EQ(annotation_test::Blocks(At(c.specObjects, 7))[2],
            "FlagNoteBloc/CATTPSFlagNoteData=" + FlagNoteBloc(p, {g + 1, g + 2, g + 1}));
  EXPECT_EQ(annotation_test::Blocks(At(c.specObjects, 8))[2],
            "FlagNoteBloc/CATTPSFlagNoteData=" + FlagNoteBloc(p, {g + 2, g + 3}));
  EXPECT_EQ(At(c.specObjects, 8).Header->TypeName, "75a60f98400611d3a92c006094b99c4b.2");
  ASSERT_EQ(p.m_linkEntries.size(), 3u);
  EXPECT_EQ(p.m_flagNoteUrlNumbers.at("u3"), g + 3);
  // Without a hidden text "TextBloc" ends in "36".
  EXPECT_EQ(annotation_test::Blocks(At(c.specObjects, 8))[3], "TextBloc/CATTPSTextData=81818236+8181810881");

  auto fresh = Product(18);
  const ProductAnnotationContext& d = *fresh->m_annotationContext;
  fresh->AddTPSView(nullptr, true);
  auto note = Note({});
  note->viewSet.parallelToScreen = 0;
  note->textProperties.frameType = 0;
  note->viewSet.leaderFlag = 0;
  SetLeaders(note->viewSet, {1});
  note->viewSet.leaders.leaderArray[0].firstCoordinates[0] = -1.0;
  ASSERT_EQ(fresh->AddTPSFlagNote(note.get(), true), 7);
  ASSERT_EQ(d.draftingObjects.size(), 14u);
  EXPECT_TRUE(fresh->m_linkEntries.empty());
  EXPECT_EQ(annotation_test::Blocks(At(d.specObjects, 7))[2], "FlagNoteBloc/CATTPSFlagNoteData=" + FlagNoteBloc(*fresh, {}));
  EXPECT_TRUE(At(d.specObjects, 7).Properties.empty());
  const SpecObjectEntry& b = At(d.draftingObjects, 10);
  EXPECT_EQ(Link(b, *fresh, "AssocPos"), fresh->EncodeIntHex(12) + "|");
  EXPECT_EQ(Link(b, *fresh, "InactivationFlag"), fresh->EncodeIntHex(11) + "|");
  EXPECT_EQ(Link(b, *fresh, "LeaderList"), fresh->EncodeIntHex(1) + "|81" + fresh->EncodeIntHex(13) + "81FE");
  EXPECT_EQ(At(d.draftingObjects, 13).Header->TypeName, "DrwLeader");
  EXPECT_EQ(Attribute(At(d.draftingObjects, 14), *fresh, "XViewCoord"), "80181B0000E8C007|E9FE");
}

// Without a context the writers write nothing.
TEST_F(ProductFlagNote, NoContextWritesNothing) {
  auto product = PlainProduct(out.File("n.CATProduct"), K7R_V5R19);
  auto note = Note({kUrl});
  EXPECT_EQ(product->AddTPSFlagNote(note.get(), true), 0);
  EXPECT_EQ(product->AddDrwFlagNote(note.get()), 0);
  EXPECT_TRUE(product->m_linkEntries.empty());
  EXPECT_EQ(product->m_annotationContext, nullptr);
}

// The intake: a height of 0 is stored as 0.2 and journaled as the host gave
// it (0); a URL too long for its template's 16-bit lengths is refused (-5086)
// and neither kept nor journaled.
TEST_F(ProductFlagNote, IntakeHeightAndLongUrl) {
  for (const int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = JournaledProduct(out.File("j.CATProduct"), release);
    ASSERT_NE(product, nullptr);
    const test::JournalMark journal(product.get());
    auto note = Note({kUrl});
    note->textProperties.characterHeight = 0.0;
    ASSERT_EQ(product->SetAnnotation(note.get()), 0);
    EXPECT_DOUBLE_EQ(note->textProperties.characterHeight, 0.0);
    ASSERT_EQ(product->m_productAnnotations.size(), 1u);
    const auto& kept = std::get<std::unique_ptr<K7RDrwFlagNote>>(product->m_productAnnotations[0].copy);
    EXPECT_DOUBLE_EQ(kept->textProperties.characterHeight, 0.2);
    const std::string added = journal.Added();
    EXPECT_NE(added.find("Type = \"K7RDrwFlagNote\">\n<EID>0</EID>"), std::string::npos) << added;
    EXPECT_NE(added.find("<Font>0.0000000000000000,0,0,0</Font>"), std::string::npos) << added;

    auto longUrl = Note({});
    longUrl->linkCount = 1;
    longUrl->links[0] = HostText(std::string(65535 - 21, 'u').c_str());
    EXPECT_EQ(product->SetAnnotation(longUrl.get()), -5086);
    EXPECT_EQ(product->m_productAnnotations.size(), 1u);
    EXPECT_EQ(journal.Added(), added);
    // The longest URL that fits is taken.
    longUrl->links[0][65535 - 22] = '\0';
    EXPECT_EQ(product->SetAnnotation(longUrl.get()), 0);
    product->CloseJournal();
  }
}

// Products at index 9 and 18 with a flag note citing a URL, through the
// module: taken (0), closed (1); the file carries the URL's template.
TEST_F(ProductFlagNote, ThroughTheModuleCloses) {
  ASSERT_NE(module, nullptr);
  const test::Bytes urlTemplate = HexBytes(kUrlTemplate);
  const std::string templateBytes(urlTemplate.begin(), urlTemplate.end());
  for (const K7RV5Rx release : {K7R_V5R19, K7R_V5R28}) {
    SCOPED_TRACE(static_cast<int>(release));
    const std::string path = out.File("f.CATProduct");
    auto note = Note({kUrl, "http://c.d"});
    ASSERT_EQ(CloseThroughModule(release, path, note.get()), 1);
    const std::string file = test::ReadText(path);
    EXPECT_NE(file.find(templateBytes), std::string::npos);
    EXPECT_NE(file.find("CATTPSFlagNote"), std::string::npos);
  }
}

}  // namespace
