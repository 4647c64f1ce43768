/*
 * Pins the starting state of a plain document, the results of its overridable operations, its
 * entity registry, its effect on the session and its UTF-8 conversion and validation. Each test
 * makes its own document, but the session state is shared, and deleting a document changes it.
 * Text returned by the conversion belongs to the caller, who must free it.
 */
#include <gtest/gtest.h>

#include "core/document/CatiaV5File.h"
#include "core/entity/CatV5Entity.h"
#include "core/session/SessionState.h"

#include <cstdlib>
#include <string>

TEST(DocumentTest, Defaults) {
  CCatiaV5File doc;
  EXPECT_EQ(doc.m_swap, 1);
  EXPECT_EQ(doc.m_swapSuspended, 0);
  EXPECT_EQ(doc.m_geometryTag, 114);
  EXPECT_EQ(doc.m_runningLength, 0u);
  EXPECT_EQ(doc.m_errorState, 0);
  EXPECT_EQ(doc.m_documentKind, kDocumentKindNone);
  EXPECT_EQ(doc.m_output, nullptr);
  EXPECT_EQ(doc.m_isCgrDocument, 0);
  EXPECT_EQ(doc.m_journalOn, 0);
  EXPECT_EQ(doc.m_partInitFailed + doc.m_productInitFailed + doc.m_cgrInitFailed, 0);
  EXPECT_FALSE(doc.m_hasFileName);
  EXPECT_EQ(doc.m_journalRecordCounter, 0);
}

TEST(DocumentTest, InternalOperationsOfThePlainDocument) {
  CCatiaV5File doc;
  EXPECT_EQ(doc.PrepareDocument(), 0);
  EXPECT_EQ(doc.BuildDocument(), 0);
  // The two save operations answer 1 in the plain class, while the others here answer 0.
  EXPECT_EQ(doc.SaveDocument(), 1);
  EXPECT_EQ(doc.SaveStreams(), 1);
  EXPECT_EQ(doc.WriteTableOfContents(), 0);
  EXPECT_EQ(doc.ReservedOperation66(), 0);
  EXPECT_EQ(doc.ReservedOperation67(), 0);
  EXPECT_EQ(doc.ReservedOperation68(), 0);
  EXPECT_EQ(doc.ReservedOperation69(), 0);
}

TEST(DocumentTest, RegisteringTwiceKeepsTheFirstEntity) {
  CCatiaV5File doc;
  CCatV5Entity first;
  CCatV5Entity second;
  EXPECT_TRUE(doc.RegisterEntity(12, &first));
  // The second registration also reports success although it changes nothing, so the result does
  // not tell whether the entity was taken. The entities are on the stack, so the document must not
  // delete them.
  EXPECT_TRUE(doc.RegisterEntity(12, &second));
  EXPECT_EQ(doc.FindEntity(12), &first);
  EXPECT_EQ(doc.FindEntity(13), nullptr);
}

TEST(DocumentTest, DeletingADocumentEndsPendingInitialisation) {
  auto& session = SessionState();
  session.m_partInitialised = true;
  session.m_productInitialised = true;
  session.m_cgrInitialised = true;
  session.m_cgrOption = true;
  session.m_partRelease = 12;
  // The flags are set beforehand and this document is never initialised, so its creation and
  // deletion alone must clear them.
  delete new CCatiaV5File();
  EXPECT_FALSE(session.m_partInitialised);
  EXPECT_FALSE(session.m_productInitialised);
  EXPECT_FALSE(session.m_cgrInitialised);
  EXPECT_FALSE(session.m_cgrOption);
  // The recorded release itself stays; only the pending flag goes.
  EXPECT_EQ(session.m_partRelease, 12);
}

TEST(DocumentTest, UnicodeSlots) {
  CCatiaV5File doc;
  const unsigned short e_acute[] = {0x00E9, 0};
  const unsigned short euro[] = {0x20AC, 0};
  // A surrogate pair, which stands for one character above U+FFFF.
  const unsigned short pair[] = {0xD83D, 0xDE00, 0};
  const unsigned short empty[] = {0};
  // An invalid address that the conversion must overwrite without reading or freeing it.
  unsigned char* text = reinterpret_cast<unsigned char*>(1);
  // U+00E9 becomes the two bytes C3 A9; the result does not count the terminator.
  EXPECT_EQ(doc.ConvertUnicodeToUTF8String(e_acute, text), 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], 0xC3);
  EXPECT_EQ(text[1], 0xA9);
  EXPECT_EQ(text[2], 0);
  std::free(text);
  EXPECT_EQ(doc.ConvertUnicodeToUTF8String(euro, text), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text)), "\xE2\x82\xAC");
  std::free(text);
  // The pointer still holds the freed euro text at this point, so the failing call has to reset it
  // to null, or the caller could free it twice.
  EXPECT_EQ(doc.ConvertUnicodeToUTF8String(pair, text), -6250);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(doc.ConvertUnicodeToUTF8String(nullptr, text), -6250);
  // Empty input is no error: the length is 0, but a buffer is still allocated and must be freed.
  EXPECT_EQ(doc.ConvertUnicodeToUTF8String(empty, text), 0);
  ASSERT_NE(text, nullptr);
  std::free(text);

  struct Case {
    const char* bytes;
    int result;
  };
  // The refused texts are an overlong form of the null character, an encoded surrogate, a
  // four-byte character and a sequence cut short. Refusing four bytes matches the conversion,
  // which refuses surrogate pairs.
  const Case cases[] = {
      {"\xC3\xA9", 0}, {"plain", 0}, {"\xC0\x80", -6251}, {"\xED\xA0\x80", -6251},
      {"\xF0\x9F\x98\x80", -6251}, {"\xE2\x82", -6251},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc.ValidateUTF8String(reinterpret_cast<const unsigned char*>(c.bytes)), c.result);
  }
  EXPECT_EQ(doc.ValidateUTF8String(nullptr), -6251);
}
