#include <gtest/gtest.h>

#include "core/document/CatiaV5File.h"
#include "core/entity/CatV5Entity.h"
#include "core/session/SessionState.h"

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
  delete new CCatiaV5File();
  EXPECT_FALSE(session.m_partInitialised);
  EXPECT_FALSE(session.m_productInitialised);
  EXPECT_FALSE(session.m_cgrInitialised);
  EXPECT_FALSE(session.m_cgrOption);
  // The recorded release itself stays; only the pending flag goes.
  EXPECT_EQ(session.m_partRelease, 12);
}
