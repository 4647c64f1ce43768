// Text annotations through the module (the work part) and through a part
// handle, and a saved part whose text was refused or taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "cgr/CatV5CGR.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "tests/SessionSupport.h"

namespace {

// Fills the text with a single line. The K7RText array comes from new[] and the characters from
// malloc, so the two need different release calls, and the text then holds the only pointers to
// them.
void OneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
  std::strcpy(text.lines[0].text, line);
}

class TextAnnotationSession : public test::SessionTest {};

TEST_F(TextAnnotationSession, ModuleHandsTheTextToTheWorkPart) {
  K7RDrwText text;
  OneLine(text, "A");
  // No work part yet: the session document is neither a part nor a product.
  EXPECT_EQ(module->SetAnnotation(&text), -14000);
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  std::string path = out.File("module.CATPart");
  const int id = module->CreateV5File(path.data(), false);
  ASSERT_GT(id, 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  // The colour is the one thing wrong with this text: 256 lies just above the largest byte value.
  // The refusal must leave the container flag at 0, and the same work part must still take the
  // first text afterwards, which sets the flag and makes the count 1.
  K7RDrwText colour;
  OneLine(colour, "B");
  colour.textProperties.textRed = 256;
  EXPECT_EQ(module->SetAnnotation(&colour), -5080);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(module->SetAnnotation(&text), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  EXPECT_EQ(part->GetAnnotationCount(), 1);
  // CreateV5File gave the id that closes the file here. The part's members are read before this
  // call and the file size after it.
  EXPECT_EQ(module->CloseV5File(id), 1);
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(TextAnnotationSession, RefusedTextsLeaveNoAnnotationContainers) {
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  std::string refused = out.File("refused.CATPart");
  const int id = module->CreateV5File(refused.data(), false);
  ASSERT_GT(id, 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  K7RDrwText empty;
  EXPECT_EQ(module->SetAnnotation(&empty), -5078);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(module->CloseV5File(id), 1);
  // Both file names have seven letters, so a name stored in the file could not make the sizes
  // differ.
  const std::string plain = out.File("plainpt.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(10, plain));
  // Same layout as a part that was never given an annotation.
  EXPECT_EQ(std::filesystem::file_size(refused), std::filesystem::file_size(plain));
}

TEST_F(TextAnnotationSession, PartHandleCodes) {
  K7RDrwText text;
  OneLine(text, "A");
  CK7RCATPartInside overCgr;
  overCgr.m_document = new CCatV5CGR(out.File("k.cgr").c_str(), K7R_V5R20, false, false);
  EXPECT_EQ(overCgr.SetAnnotation(&text), -14000);
  CK7RCATPartInside overProduct;
  overProduct.m_document =
      new CCatV5Product(out.File("k.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  // A product answers with another code than the CGR document above, -1 instead of -14000, and its
  // own container flag has to stay at 0 as well.
  EXPECT_EQ(overProduct.SetAnnotation(&text), -1);
  EXPECT_EQ(overProduct.m_document->m_annotationContainerFlag, 0);

  K7RPartOpt options;
  std::string path = out.File("handle.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  CK7RCATPart* handle = nullptr;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  auto* part = dynamic_cast<CCatV5Part*>(static_cast<CK7RCATPartInside*>(handle)->m_document);
  ASSERT_NE(part, nullptr);
  // The cast gives nullptr the type K7RDrwText*, which selects the text overload and with it the
  // code for a missing text.
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -5078);
  K7RDrwText leaders;
  OneLine(leaders, "L");
  // A count of 3 without a leader array gives -5087. The flag is still 0 after both refusals, and
  // the same handle then takes the plain text.
  leaders.viewSet.leaders.leaderCount = 3;
  EXPECT_EQ(handle->SetAnnotation(&leaders), -5087);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(handle->SetAnnotation(&text), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  EXPECT_EQ(module->CloseV5CATPart(handle), 1);
}

}  // namespace
