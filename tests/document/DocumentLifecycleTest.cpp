/*
 * Follows documents from creation to close in two styles. In the work-part style CreateV5File
 * returns an id and the document becomes the session object until CloseV5File puts module back; in
 * the handle style the caller gets a handle and the session object stays module. An initialise
 * call may come before CreateV5File, and what it sets up is held in SessionState until a close
 * drops it. The last tests read the bytes of a closed part and make a save fail on purpose.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"

namespace {

// Work() has a document to return only between a work-part creation and its close; at other times
// the session object is module itself.
class LifecycleTest : public test::SessionTest {
protected:
  std::string Out(const std::string& name) { return out.File(name); }
  CCatiaV5File* Work() { return static_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject()); }
};

}  // namespace

TEST_F(LifecycleTest, CreateAndCloseAPartInTheWorkPartStyle) {
  std::string path = Out("a.catpart");
  EXPECT_EQ(module->CreateV5File(path.data(), false), 1);
  auto* part = dynamic_cast<CCatV5Part*>(Work());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->m_documentKind, kDocumentKindPart);
  EXPECT_EQ(part->m_releaseIndex, 0);
  EXPECT_EQ(part->m_defaultBodyType, 0);
  EXPECT_FALSE(SessionState().m_handleStyle);
  // The set-up built the part's initial feature tree (body type 0: objects 1 to
  // 14 and the geometrical set), layers and filters.
  EXPECT_EQ(part->m_partSpecObjects.size(), 15u);
  EXPECT_EQ(part->m_layers.size(), 2u);
  EXPECT_EQ(part->m_filters.size(), 3u);
  EXPECT_EQ(part->m_idA.size(), 32u);
  // The 1 reports a closed document and is not its id, as closing id 2 further down also gives 1.
  // With nothing open the result is 0, and so it is for -1, which closes whatever is open.
  EXPECT_EQ(module->CloseV5File(0), 1);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), module);
  EXPECT_TRUE(std::filesystem::exists(path));
  // Ids are not reused.
  EXPECT_EQ(module->CreateV5File(Out("b.CATPart").data(), false), 2);
  EXPECT_EQ(module->CloseV5File(-1), 0);
}

TEST_F(LifecycleTest, RefusedExtensionsAndPaths) {
  std::string model = Out("x.model");
  EXPECT_EQ(module->CreateV5File(model.data(), false), -5000);
  // The refused path is still left in the file name of module.
  EXPECT_EQ(static_cast<CCatiaV5File*>(module)->m_fileName, model);
  EXPECT_EQ(module->CreateV5File(Out("y.txt").data(), false), -5000);
  EXPECT_EQ(module->CreateV5File(nullptr, false), -5002);
  EXPECT_EQ(module->CreateV5File(Out("missing/dir/z.CATPart").data(), false), -5001);
  // The hex escapes are the two UTF-8 bytes of an accented e. A path that is not plain ASCII gets
  // the same code as a null one.
  char badName[] = "C:\\dir\\caf\xC3\xA9.CATPart";
  std::string nonAscii = Out(badName);
  EXPECT_EQ(module->CreateV5File(nonAscii.data(), false), -5002);
  // The probe leaves nothing behind.
  EXPECT_FALSE(std::filesystem::exists(model));
  EXPECT_EQ(module->CreateV5File(Out("k.CATPart").data(), true), -6240);
}

TEST_F(LifecycleTest, InitialisationStates) {
  K7RBodyProp properties;
  properties.bodyType = 2;
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R20), 0);
  // A second initialisation is refused and also bars the creation after it, which gives -6011
  // instead of an id. CloseV5File(0) clears this state even with no document open: the same path
  // then gets id 1 and release index 0, so nothing of K7R_V5R20 is left.
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R20), -6003);
  EXPECT_EQ(module->CreateV5File(Out("p.CATPart").data(), false), -6011);
  EXPECT_EQ(module->CloseV5File(0), 0);
  EXPECT_EQ(module->CreateV5File(Out("p.CATPart").data(), false), 1);
  EXPECT_EQ(static_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject())->m_releaseIndex, 0);
  module->CloseV5File(-1);

  EXPECT_EQ(module->InitializeCATProduct(K7R_V5R20), 0);
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R20), -6009);
  // After the refused mix of product and part, creation is barred for the three kinds alike, the
  // product included, with a code for each kind.
  EXPECT_EQ(module->CreateV5File(Out("q.CATPart").data(), false), -6011);
  EXPECT_EQ(module->CreateV5File(Out("q.CATProduct").data(), false), -6012);
  EXPECT_EQ(module->CreateV5File(Out("q.cgr").data(), false), -6013);
  module->CloseV5File(0);

  properties.bodyType = 1;
  // -6003 has several causes in this test: a repeated initialisation, body type 1 with K7R_V5R12,
  // and null properties.
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R12), -6003);
  module->CloseV5File(0);
  EXPECT_EQ(module->InitializeCATPart(&properties, static_cast<K7RV5Rx>(19)), -6220);
  EXPECT_EQ(module->InitializeCATPart(nullptr, K7R_V5R20), -6003);
  module->CloseV5File(0);

  EXPECT_EQ(module->InitializeCATCGR(static_cast<K7RV5Rx>(5), true), 0);
  EXPECT_EQ(module->InitializeCATCGR(static_cast<K7RV5Rx>(6), false), -6014);
  module->CloseV5File(0);
  EXPECT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(-1)), -6010);
}

TEST_F(LifecycleTest, InitializeCATPartChecksTheMaterialAgainstTheRelease) {
  K7RBodyProp properties;
  properties.bodyType = 2;
  properties.red = 300;
  properties.layer = 12;
  properties.material = new K7RMaterial();
  properties.material->analysis = new K7RFiberMaterial();
  // The refusal is partial. The fibre data does not fit K7R_V5R13, so the material is dropped, but
  // the part counts as initialised and the other defaults are kept. The close below is needed
  // before InitializeCATPart can be called again.
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R13), -6101);
  EXPECT_TRUE(SessionState().m_partInitialised);
  EXPECT_EQ(SessionState().m_defaultBodyProp.material, nullptr);
  // Red 300 becomes -1 and is not clamped to 255.
  EXPECT_EQ(SessionState().m_defaultBodyProp.red, -1);
  EXPECT_EQ(SessionState().m_defaultBodyProp.layer, 12);
  module->CloseV5File(0);

  // Without analysis data the default material gets a zero isotropic one; the
  // caller's material is left as it was.
  delete properties.material->analysis;
  // Cleared after the delete, because the next call reads this pointer to see whether analysis
  // data is present.
  properties.material->analysis = nullptr;
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R13), 0);
  ASSERT_NE(SessionState().m_defaultBodyProp.material, nullptr);
  EXPECT_STREQ(SessionState().m_defaultBodyProp.material->name, "New Material");
  ASSERT_NE(SessionState().m_defaultBodyProp.material->analysis, nullptr);
  EXPECT_EQ(SessionState().m_defaultBodyProp.material->analysis->kind, 0);
  EXPECT_EQ(properties.material->analysis, nullptr);
}

TEST_F(LifecycleTest, ClosingAllClosesFromTheHighestId) {
  EXPECT_EQ(module->CreateV5File(Out("1.CATPart").data(), false), 1);
  EXPECT_EQ(module->CreateV5File(Out("2.CATPart").data(), false), 2);
  EXPECT_EQ(module->CreateV5File(Out("3.CATPart").data(), false), 3);
  // Document 3 was created last, yet closing 2 still makes module the session object, so a work
  // part has to be chosen again with SetWorkPart.
  EXPECT_EQ(module->CloseV5File(2), 1);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), module);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(1), 0);
  EXPECT_EQ(module->CloseV5File(-1), 0);
  // One entry is left with the three files closed. HandleStyle finds the same 1 right after a
  // creation, so a document made through a handle does not add to this list.
  EXPECT_EQ(SessionState().m_documents.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Out("3.CATPart")));
}

TEST_F(LifecycleTest, HandleStyle) {
  K7RPartOpt options;
  std::string path = Out("h.CATPart");
  // Points into the buffer of path, so the string has to outlive the creation.
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  EXPECT_EQ(module->CreateV5CATPart(&options, handle), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(SessionState().m_documents.size(), 1u);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), module);
  EXPECT_EQ(static_cast<CK7RCATPartInside*>(handle)->m_document->m_releaseIndex, 10);
  // The handle is passed by reference and comes back null, so it cannot be used after the close.
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));

  EXPECT_EQ(module->CreateV5CATPart(nullptr, handle), -5002);
  K7RPartOpt unnamed;
  EXPECT_EQ(module->CreateV5CATPart(&unnamed, handle), -5002);
  K7RPartOpt journalled;
  std::string path2 = Out("j.CATPart");
  journalled.outputPath = path2.data();
  journalled.journal = 1;
  journalled.journalPath = static_cast<char*>(std::malloc(64));
  std::strcpy(journalled.journalPath, "/no/such/folder/j.xml");
  // A journal that cannot be opened fails the whole creation: no handle is given out and no output
  // file remains. For a CGR the same cause has the code -5601.
  EXPECT_EQ(module->CreateV5CATPart(&journalled, handle), -5406);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(std::filesystem::exists(path2));

  K7RCgrOpt cgrOptions;
  std::string cgrPath = Out("c.cgr");
  cgrOptions.outputPath = static_cast<char*>(std::malloc(cgrPath.size() + 1));
  std::strcpy(cgrOptions.outputPath, cgrPath.c_str());
  cgrOptions.journal = 1;
  cgrOptions.journalPath = static_cast<char*>(std::malloc(64));
  std::strcpy(cgrOptions.journalPath, "/no/such/folder/c.xml");
  CK7RCATCgr* cgr = nullptr;
  EXPECT_EQ(module->CreateV5Cgr(&cgrOptions, cgr), -5601);
  EXPECT_EQ(cgr, nullptr);
}

TEST_F(LifecycleTest, AClosedPartCarriesItsTableOfContentsOffsetAndLength) {
  EXPECT_EQ(module->CreateV5File(Out("len.CATPart").data(), false), 1);
  EXPECT_EQ(module->CloseV5File(0), 1);
  test::Bytes bytes = test::ReadBytes(Out("len.CATPart"));
  ASSERT_GE(bytes.size(), 64u);
  // Reads a big-endian number. The bytes 00 00 24 4E give 0x244E, which is 9294, the length
  // expected below. The widening to 32 unsigned bits comes before the shift, so a top byte of 0x80
  // or more does not run into a sign bit.
  auto be32 = [&bytes](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  // The length of 8 is given because the text ends in a zero byte, which a plain C string
  // comparison would drop.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("V5_CFV2\0", 8));
  const std::uint32_t tocOffset = be32(8);
  const std::uint32_t tocLength = be32(12);
  EXPECT_EQ(tocLength, 9294u);
  // The table of contents is the last thing in the file, so its offset plus its length is the file
  // size.
  EXPECT_EQ(tocOffset + tocLength, bytes.size());
  EXPECT_EQ(std::string(bytes.begin() + tocOffset, bytes.begin() + tocOffset + 15), "CATIA_V5 CB0001");
  EXPECT_EQ(std::string(bytes.end() - 8, bytes.end()), std::string("CB__END\0", 8));
  EXPECT_EQ(test::Bytes(bytes.begin() + 60, bytes.begin() + 64), test::B({0x5F, 0x0D, 0x0A, 0x00}));
}

TEST(SwapBytesTest, ReversesTheFourBytes) {
  const std::uint32_t value = 0x11223344u;
  EXPECT_EQ(SwapBytes32(&value), 0x44332211u);
  EXPECT_EQ(value, 0x11223344u);
}

TEST_F(LifecycleTest, AFailedSaveLeavesNoFileBehind) {
  K7RPartOpt options;
  std::string path = Out("broken.CATPart");
  options.outputPath = path.data();
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  // The output can no longer be written: every write of the save fails.
  CCatiaV5File* document = static_cast<CK7RCATPartInside*>(handle)->m_document;
  // The stream is replaced by a read-only one and not just closed, so m_output stays a valid FILE
  // and the save fails at its writes.
  std::fclose(document->m_output);
  document->m_output = std::fopen(path.c_str(), "rb");
  ASSERT_NE(document->m_output, nullptr);
  // The handle is released even when the close fails, so a failed close cannot be tried again.
  EXPECT_LT(module->CloseV5CATPart(handle), 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}
