/*
 * Checks the CATDocumentProperty stream by rebuilding the expected bytes from small builders and
 * comparing them with what the document wrote. A stream is a header, an entry count, a symbol
 * block, the entry for the document's own name, the catalog and component entries with trailers
 * and separators between them, a numbering list and an owner record. Part tests go through
 * WriteDocPropertyContainer on doc_, while product tests build a CCatDocProperty, add components
 * to it and then call WriteStream. The count in the stream leaves out the own entry, and the
 * numbering runs from 1 to that count.
 */
#include "core/containers/DocumentProperty.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

namespace {

// Puts 3B 01 in front of each byte, so the result is three times as long as the input.
Bytes Prefixed(const Bytes& bytes) {
  Bytes out;
  for (std::uint8_t b : bytes) out = Cat({out, test::B({0x3B, 0x01, b})});
  return out;
}

// The length is a single byte, so the text may have at most 255 characters.
Bytes Short(const std::string& text) { return Cat({test::B({0x34, static_cast<int>(text.size())}), Text(text)}); }

// Closes a link entry in 23 bytes. Only k and m differ from entry to entry; k is stored in four
// bytes and m in two.
Bytes Trailer(std::uint32_t k, std::uint32_t m) {
  return Cat({test::B({0x9F, 0x22, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0x23}), LE32(k), test::B({0x21}), LE16(m),
              test::B({0x21, 0, 0, 0x9F})});
}

Bytes Separator() { return test::B({0xE0, 0x02, 0, 0, 0, 0, 0x22, 0x02, 0, 0, 0}); }

// A generic-form link entry.
Bytes GenericEntry(const std::string& extension, const std::string& name) {
  // The body has 41 bytes besides the two texts, and its sizes are nested: the first counts what
  // follows it (17 plus the texts), the second likewise (9 plus the texts). For "CATPart" and
  // "Bracket.CATPart" that gives a body of 63 with 39 and 31 inside.
  Bytes body = Cat({test::B({1, 0x6F}), Zeros(4), test::B({13}), Text("GenericLocate"),
                    LE32(static_cast<std::uint32_t>(17 + extension.size() + name.size())), test::B({5}), Text("DocId"),
                    LE16(static_cast<std::uint32_t>(9 + extension.size() + name.size())), test::B({1, 4}), Text("File"),
                    test::B({static_cast<int>(extension.size())}), Text(extension),
                    LE16(static_cast<std::uint32_t>(name.size())), Text(name)});
  // The length written here is that of the plain body, before Prefixed triples it. A body of 63
  // thus takes 11 + 189 = 200 bytes in the stream.
  return Cat({test::B({0xE0, 0x03, 0, 0, 0, 0, 0x22}), LE32(static_cast<std::uint32_t>(body.size())), Prefixed(body)});
}

// The same entry with a 16-byte identifier and "CATIA" in place of "GenericLocate". The part
// before the first size is 8 bytes longer, so the body has 49 bytes besides the texts; both sizes
// stay the same.
Bytes IdentifierEntry(const std::string& id, const std::string& extension, const std::string& name) {
  Bytes body = Cat({test::B({17, 0x03}), IdBytes(id), Zeros(4), test::B({5}), Text("CATIA"),
                    LE32(static_cast<std::uint32_t>(17 + extension.size() + name.size())), test::B({5}), Text("DocId"),
                    LE16(static_cast<std::uint32_t>(9 + extension.size() + name.size())), test::B({1, 4}), Text("File"),
                    test::B({static_cast<int>(extension.size())}), Text(extension),
                    LE16(static_cast<std::uint32_t>(name.size())), Text(name)});
  return Cat({test::B({0xE0, 0x03, 0, 0, 0, 0, 0x22}), LE32(static_cast<std::uint32_t>(body.size())), Prefixed(body)});
}

Bytes Header() {
  return Cat({Preamble(), Short("CATDocumentProperty"),
              test::B({0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22, 0x02, 0x00, 0x00, 0x00, 0x22})});
}

Bytes SymbolBlock() {
  return Cat({test::B({0x00}), Short("CATSymbolProperty"), Separator(), test::B({0x00}), Short("CATOctetArray")});
}

// Writes five bytes per number, the tag and the value, for from up to and including to.
Bytes Numbering(int tag, int from, int to) {
  Bytes out;
  for (int n = from; n <= to; ++n) out = Cat({out, test::B({tag}), LE32(static_cast<std::uint32_t>(n))});
  return out;
}

Bytes OwnerRecord() { return Cat({test::B({0x9F}), Owner()}); }

// The CATPart stream with its catalogs C1 to C10 for an own name.
Bytes PartStream(const std::string& name, const std::string& extension, int tag, const Bytes& extra = {},
                 int extraCount = 0) {
  // Several catalogs appear twice, once in the generic form and once with an identifier, and their
  // order is part of the expected stream. The last entry has no trailer here because the caller of
  // this block places extra entries before it.
  Bytes catalogs = Cat({GenericEntry("feat", "Literals.feat"), Trailer(2, 0), Separator(),
                        GenericEntry("feat", "ProductModel.feat"), Trailer(1, 0), Separator(),
                        GenericEntry("feat", "MechMod.feat"), Trailer(2, 0), Separator(),
                        GenericEntry("feat", "AsmCst.feat"), Trailer(1, 0), Separator(),
                        IdentifierEntry("09DC64110000011E35DC47A100000001", "feat", "MechMod.feat"), Trailer(14, 0),
                        Separator(), GenericEntry("feat", "CATHybridShape.feat"), Trailer(1, 0), Separator(),
                        IdentifierEntry("809BE8250000584B36FA40D80008119E", "feat", "CATHybridShape.feat"),
                        Trailer(12, 0), Separator(),
                        IdentifierEntry("09DC64110000011835DC4AA700000001", "feat", "ProductModel.feat"),
                        Trailer(6, 1), Separator(),
                        IdentifierEntry("8086F01C00006EF135DAEBC0000B71B7", "feat", "Literals.feat"), Trailer(6, 0),
                        Separator(), GenericEntry("feat", "MaterialExt.feat")});
  // The count is 10 for C1 to C10 and does not include the own entry. Extra entries raise both the
  // count and the end of the numbering.
  return Cat({Header(), LE32(static_cast<std::uint32_t>(10 + extraCount)), SymbolBlock(), GenericEntry(extension, name),
              Trailer(0, 0), Separator(), catalogs, extra, Trailer(2, 0), Numbering(tag, 1, 10 + extraCount),
              OwnerRecord()});
}

}  // namespace

class DocumentPropertyTest : public DocumentTest {};

TEST_F(DocumentPropertyTest, PartWithoutExtraEntries) {
  doc_.m_fileName = "Bracket.CATPart";
  doc_.m_hasFileName = true;
  doc_.m_releaseIndex = 5;
  // The length adds up as 210 bytes before the own entry, 200 for that entry, 2003 for the ten
  // catalogs, 340 for ten pairs of trailer and separator, then 23 + 50 + 11 for the last trailer,
  // the numbering and the owner record.
  EXPECT_EQ(doc_.WriteDocPropertyContainer(), 2837);
  EXPECT_EQ(doc_.m_runningLength, 2837u);
  EXPECT_EQ(doc_.m_documentPropertyLength, 2837u);
  Bytes out = Output();
  EXPECT_EQ(out, PartStream("Bracket.CATPart", "CATPart", 0x22));
  // The own entry: L = 41 + 7 + 15.
  EXPECT_EQ(Header().size(), 159u);
  EXPECT_EQ(SymbolBlock().size(), 47u);
  // The own entry starts at 159 + 4 + 47 = 210, behind the header, the count and the symbol block.
  EXPECT_EQ(Slice(out, 210, 11), test::B({0xE0, 0x03, 0, 0, 0, 0, 0x22, 63, 0, 0, 0}));
}

TEST_F(DocumentPropertyTest, NumberingTagByRelease) {
  doc_.m_fileName = "Bracket.CATPart";
  doc_.m_hasFileName = true;
  // 6 and 7 lie on both sides of the change: below 7 the numbers are tagged 0x22, from 7 on 0x24.
  for (int r : {0, 6, 7, 10, 18}) {
    Rewind();
    doc_.m_releaseIndex = r;
    doc_.WriteDocPropertyContainer();
    EXPECT_EQ(Output(), PartStream("Bracket.CATPart", "CATPart", r < 7 ? 0x22 : 0x24)) << r;
  }
}

TEST_F(DocumentPropertyTest, WholePathIsStoredAndItsLengthChecked) {
  doc_.m_fileName = "/home/host/models/Bracket.CATPart";
  doc_.m_hasFileName = true;
  doc_.WriteDocPropertyContainer();
  Bytes out = Output();
  EXPECT_EQ(out, PartStream("/home/host/models/Bracket.CATPart", "CATPart", 0x22));
  EXPECT_EQ(ReadLE32(out, 217), 41u + 7 + 33);

  Rewind();
  // Rewind does not reset this field, and the first write has set it. It is cleared here so that
  // the check below shows that a refused call leaves it at 0.
  doc_.m_documentPropertyLength = 0;
  // This path has 65551 characters, more than the two-byte name length can hold (65535).
  doc_.m_fileName = "/" + std::string(65540, 'd') + "/B.CATPart";
  EXPECT_EQ(doc_.WriteDocPropertyContainer(), -1);
  EXPECT_EQ(doc_.m_runningLength, 0u);
  EXPECT_EQ(doc_.m_documentPropertyLength, 0u);
  EXPECT_TRUE(Output().empty());
}

TEST_F(DocumentPropertyTest, ExtraLinkEntriesAreWrittenAndDiscarded) {
  doc_.m_fileName = "Bracket.CATPart";
  doc_.m_hasFileName = true;
  doc_.m_releaseIndex = 8;
  // Link entries are given as hex text, and their bytes go into the stream unchanged, between the
  // last catalog entry and its trailer.
  const std::string extra = "9FE0020000000022020000000102";
  doc_.m_linkEntries = {extra};
  doc_.WriteDocPropertyContainer();
  Bytes extraBytes = test::B({0x9F, 0xE0, 0x02, 0, 0, 0, 0, 0x22, 0x02, 0, 0, 0, 0x01, 0x02});
  EXPECT_EQ(Output(), PartStream("Bracket.CATPart", "CATPart", 0x24, extraBytes, 1));
  // A successful write empties the list, so entries must be set again before another write.
  EXPECT_TRUE(doc_.m_linkEntries.empty());

  Rewind();
  // Three digits do not form whole bytes, so the write is refused.
  doc_.m_linkEntries = {"ABC"};
  EXPECT_EQ(doc_.WriteDocPropertyContainer(), -1);
}

TEST_F(DocumentPropertyTest, ProductWithoutComponents) {
  doc_.m_documentKind = kDocumentKindProduct;
  CCatDocProperty property("Assembly.CATProduct");
  EXPECT_GT(property.WriteStream(doc_), 0);
  Bytes expected = Cat({Header(), LE32(5), SymbolBlock(), GenericEntry("CATProduct", "Assembly.CATProduct"),
                        Trailer(0, 0), Separator(), GenericEntry("feat", "Literals.feat"), Trailer(1, 0), Separator(),
                        GenericEntry("feat", "ProductModel.feat"), Trailer(1, 0), Separator(),
                        GenericEntry("feat", "MechMod.feat"), Trailer(1, 0), Separator(),
                        GenericEntry("feat", "AsmCst.feat"), Trailer(1, 0), Separator(),
                        IdentifierEntry("09DC64110000011835DC4AA700000001", "feat", "ProductModel.feat"),
                        Trailer(4, 1), Numbering(0x22, 1, 5), OwnerRecord()});
  EXPECT_EQ(Output(), expected);
}

TEST_F(DocumentPropertyTest, ProductComponents) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasNamedViews = 1;
  CCatDocProperty property("Assembly.CATProduct");
  const std::string id = "0123456789ABCDEF0123456789ABCDEF";
  EXPECT_EQ(property.AddComponentDocument("Wheel.CATPart", id.c_str(), doc_), 0);
  // Adding a name again creates no second component: the use count rises to 2 and the identifier
  // from the first call stays.
  EXPECT_EQ(property.AddComponentDocument("Wheel.CATPart", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", doc_), 0);
  // An identifier of all F counts as none, so this component is later written in the generic form,
  // with its extension in the case given here.
  EXPECT_EQ(property.AddComponentDocument("Axle.catproduct", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", doc_), 0);
  // A null name is refused and adds nothing; two components remain.
  EXPECT_EQ(property.AddComponentDocument(nullptr, id.c_str(), doc_), -1);
  EXPECT_EQ(doc_.m_productLinkNumbers, (std::array<int, 5>{2, 2, 2, 2, 2}));
  ASSERT_EQ(property.Components().size(), 2u);
  EXPECT_EQ(property.Components()[0].useCount, 2);
  EXPECT_EQ(property.FindDocumentId("Wheel.CATPart").value_or(""), id);
  EXPECT_FALSE(property.FindDocumentId("Other.CATPart").has_value());

  EXPECT_GT(property.WriteStream(doc_), 0);
  Bytes out = Output();
  // Entry count C + 5 + 2 (the camera group); C8's trailer k = 3C + 4.
  EXPECT_EQ(ReadLE32(out, 159), 9u);
  // The stream is compared from the trailer of the last fixed catalog to its end. With C = 2 that
  // trailer has k = 3 * 2 + 4 = 10; without components it is 4, as in the test above.
  Bytes components = Cat({Trailer(10, 1), Separator(), IdentifierEntry(id, "CATPart", "Wheel.CATPart"), Trailer(6, 2),
                          Separator(), GenericEntry("catproduct", "Axle.catproduct"), Trailer(1, 0), Separator(),
                          GenericEntry("feat", "CATCamCatalog.feat"), Trailer(1, 0), Separator(),
                          IdentifierEntry("B341DCFB000002153C6146340000000E", "feat", "CATCamCatalog.feat"),
                          Trailer(2, 0), Numbering(0x22, 1, 5), Numbering(0x22, 6, 9), OwnerRecord()});
  ASSERT_GE(out.size(), components.size());
  EXPECT_EQ(Slice(out, out.size() - components.size(), components.size()), components);
  EXPECT_EQ(doc_.m_productLinkNumbers[0], 6);
  EXPECT_EQ(property.Components()[0].extension, "CATPart");
  EXPECT_EQ(property.Components()[1].extension, "catproduct");
}

TEST_F(DocumentPropertyTest, ProductGroupsWithoutComponents) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasAnnotations = 1;
  CCatDocProperty property("A.CATProduct");
  property.WriteStream(doc_);
  Bytes out = Output();
  // Literals (1) and annotations with the three extra entries (7): 5 + 8.
  EXPECT_EQ(ReadLE32(out, 159), 13u);
  Bytes tail = Cat({Trailer(4, 1), Separator(),
                    IdentifierEntry("8086F01C00006EF135DAEBC0000B71B7", "feat", "Literals.feat"), Trailer(2, 0),
                    Separator(), IdentifierEntry("5F9B5476000000DE35EFA7BF00000001", "feat", "DraftCatalog.feat"),
                    Trailer(16, 0), Separator(), GenericEntry("feat", "ObjectSpecsModeler.feat"), Trailer(1, 0),
                    Separator(), IdentifierEntry("AC9606A2000001F53769F5C900000001", "feat", "ObjectSpecsModeler.feat"),
                    Trailer(2, 0), Separator(), GenericEntry("feat", "DraftCatalog.feat"), Trailer(2, 0), Separator(),
                    GenericEntry("feat", "WF2D.feat"), Trailer(2, 0), Separator(), GenericEntry("feat", "WF3D.feat"),
                    Trailer(2, 0), Separator(),
                    IdentifierEntry("09DC6411000000EB35DC480000000001", "feat", "WF2D.feat"), Trailer(2, 0),
                    Numbering(0x22, 1, 13), OwnerRecord()});
  // Only the tail is compared, from the trailer of the fifth catalog on, since the entries before
  // it do not belong to the groups tested here.
  EXPECT_EQ(Slice(out, out.size() - tail.size(), tail.size()), tail);
}

TEST_F(DocumentPropertyTest, MaterialGroupHoldsTheUnloadableEntry) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasMaterials = 1;
  CCatDocProperty property("A.CATProduct");
  property.WriteStream(doc_);
  Bytes out = Output();
  EXPECT_EQ(ReadLE32(out, 159), 15u);
  // C18: extension "CATUnloadable" and no name field: L = 52, size 1 = 28, size 2 = 20.
  Bytes body = Cat({test::B({1, 0x6F}), Zeros(4), test::B({13}), Text("GenericLocate"), LE32(28), test::B({5}),
                    Text("DocId"), LE16(20), test::B({1, 4}), Text("File"), test::B({13}), Text("CATUnloadable")});
  ASSERT_EQ(body.size(), 52u);
  Bytes entry = Cat({test::B({0xE0, 0x03, 0, 0, 0, 0, 0x22}), LE32(52), Prefixed(body), Trailer(4, 0)});
  // The entry is searched for in the whole stream, so the test does not depend on its position
  // among the ten entries of this product's groups.
  EXPECT_NE(std::search(out.begin(), out.end(), entry.begin(), entry.end()), out.end());
}

TEST_F(DocumentPropertyTest, Refusals) {
  doc_.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(doc_.WriteDocPropertyContainer(), -1);
  doc_.m_documentKind = kDocumentKindProduct;
  CCatDocProperty property;
  // The extension's length is stored in one byte, so 300 characters cannot be written. The
  // component is refused when it is added, before any stream exists.
  std::string longExtension = "a." + std::string(300, 'x');
  EXPECT_EQ(property.AddComponentDocument(longExtension.c_str(), nullptr, doc_), -1);
  EXPECT_TRUE(property.Components().empty());
  EXPECT_TRUE(Output().empty());
}
