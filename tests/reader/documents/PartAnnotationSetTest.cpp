// The part's public annotation set: every GetAnnotationSet hands out a new set
// that the caller deletes, before the part is released; the set the part keeps
// for its own readers is another object and goes with the part.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Part.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5TPSSet.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

class PartAnnotationSet : public ::testing::Test {
protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override {
    CK7RSetTemporaryDir(nullptr);
    CC5Manager::DeleteManager();
    CC5SetLastError(0);
  }
  // Opens the part with annotations read through the reader's manager (made
  // here: closing the writer's session deletes it); null when it does not open.
  CC5Part* Open(const std::string& path) {
    if (CC5Manager::CreateManager(&manager) != 1) return nullptr;
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    CC5Part* part = nullptr;
    CC5SetLastError(0);
    if (manager->OpenPart(path.c_str(), nullptr, &part, -3, &o) != 1) return nullptr;
    return part;
  }
  void Release(CC5Part* part) {
    CC5Object* object = part;
    EXPECT_EQ(manager->DeleteObject(&object), 1);
    EXPECT_EQ(object, nullptr);
  }
  test::TempDir temp;
  test::TempDir out;
  CC5Manager* manager = nullptr;
};

int OneDatum(CCatV5Module& module) {
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  datum.viewSet.viewPlane[4] = 1.0;
  datum.viewSet.viewPlane[8] = 1.0;
  return module.SetAnnotation(&datum);
}

int NoAnnotation(CCatV5Module&) { return 0; }

}  // namespace

TEST_F(PartAnnotationSet, EachCallGivesANewSetTheCallerDeletesBeforeThePart) {
  const std::string path = out.File("datum.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(18, path, OneDatum), 1);
  CC5Part* part = Open(path);
  ASSERT_NE(part, nullptr);
  CC5TPSSet* first = part->GetAnnotationSet();
  CC5TPSSet* second = part->GetAnnotationSet();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Not the set the part keeps for itself.
  CC5TPSSetInside* kept = static_cast<CC5PartInside*>(part)->CreateAnnotationSet();
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(static_cast<CC5TPSSet*>(kept), first);
  EXPECT_NE(static_cast<CC5TPSSet*>(kept), second);
  // Each set reads the part's one datum on its own.
  for (CC5TPSSet* set : {first, second}) {
    std::int32_t count = -1;
    EXPECT_EQ(set->GetAnnotationCount(4, &count), 1);
    EXPECT_EQ(count, 1);
  }
  delete first;
  // The other set still reads after the first is gone.
  std::int32_t count = -1;
  EXPECT_EQ(second->GetAnnotationCount(4, &count), 1);
  EXPECT_EQ(count, 1);
  delete second;
  // The part (with its kept set) is released after the caller's sets.
  Release(part);
}

TEST_F(PartAnnotationSet, NoSetForAPartWithoutAnnotationsOrAfterAFailedRead) {
  const std::string path = out.File("plain.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(18, path, NoAnnotation), 1);
  CC5Part* part = Open(path);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetAnnotationSet(), nullptr);
  Release(part);

  const std::string annotated = out.File("datum.CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(18, annotated, OneDatum), 1);
  part = Open(annotated);
  ASSERT_NE(part, nullptr);
  // The reader's last errors that refuse a set.
  for (int error : {2002, 2003, 2004, 1101}) {
    CC5SetLastError(0);
    CC5SetLastError(error);
    EXPECT_EQ(part->GetAnnotationSet(), nullptr) << error;
  }
  CC5SetLastError(0);
  std::unique_ptr<CC5TPSSet> set(part->GetAnnotationSet());
  EXPECT_NE(set, nullptr);
  set.reset();
  Release(part);
}
