// The host's process-wide handler factory (CC5SetDefaultCallback) reaches a
// part's traversal: the part asks it for a handler per entity type it visits
// and calls each handler's begin and end, when the part has no factory of its
// own. A cube our writer makes at release index 10, opened by the entry function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

struct Log {
  std::vector<int> asked;
  int begins = 0;
  int ends = 0;
};

class CountingHandler : public CC5ExportEntity {
public:
  explicit CountingHandler(Log& log) : m_log(log) {}
  int BeginVisit() override {
    ++m_log.begins;
    return 1;
  }
  int EndVisit() override {
    ++m_log.ends;
    return 1;
  }

private:
  Log& m_log;
};

class CountingFactory : public CC5ExportFactory {
public:
  CC5ExportEntity* CreateExportEntity(int typeId) override {
    log.asked.push_back(typeId);
    return typeId == 4001 ? nullptr : new CountingHandler(log);
  }
  Log log;
};

class DefaultHandlerFactory : public test::SessionTest {
protected:
  std::string WriteCube() {
    const std::string path = out.File("cube.CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)) != 0) return "";
    std::string p = path;
    if (module->CreateV5File(p.data(), false) <= 0) return "";
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    return module->CloseV5File(0) == 1 ? path : "";
  }
};

}  // namespace

TEST_F(DefaultHandlerFactory, ReachesThePartTraversal) {
  const std::string path = WriteCube();
  ASSERT_FALSE(path.empty());
  CountingFactory factory;
  ASSERT_EQ(CC5SetDefaultCallback(&factory), nullptr);
  CC5Object* opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  ASSERT_NE(opened, nullptr);
  auto* part = dynamic_cast<CC5Entity*>(opened);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Traverse(), 1);
  ASSERT_FALSE(factory.log.asked.empty());
  EXPECT_EQ(factory.log.asked[0], part->GetType());
  // The part and what lies below it: more than the part's own visit, each
  // begun visit ended.
  EXPECT_GT(factory.log.begins, 1);
  EXPECT_EQ(factory.log.begins, factory.log.ends);
  CC5ReleaseObject(&opened);
  EXPECT_EQ(CC5SetDefaultCallback(nullptr), &factory);

  // Without a process-wide factory nothing is asked.
  const std::size_t before = factory.log.asked.size();
  opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(dynamic_cast<CC5Entity*>(opened)->Traverse(), 1);
  EXPECT_EQ(factory.log.asked.size(), before);
  CC5ReleaseObject(&opened);
}

// The part's own face of the same factory: CC5Part::SetDefaultCallback stores
// it process-wide (the traversal of the next part asks it) and answers the
// one before; GetDefaultCallback answers what is stored.
TEST_F(DefaultHandlerFactory, ThroughThePartInterface) {
  const std::string path = WriteCube();
  ASSERT_FALSE(path.empty());
  CountingFactory factory;
  EXPECT_EQ(CC5Part::GetDefaultCallback(), nullptr);
  ASSERT_EQ(CC5Part::SetDefaultCallback(&factory), nullptr);
  EXPECT_EQ(CC5Part::GetDefaultCallback(), &factory);
  EXPECT_EQ(CC5GetDefaultCallback(), &factory);
  CC5Object* opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  auto* part = dynamic_cast<CC5Part*>(opened);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Traverse(), 1);
  ASSERT_FALSE(factory.log.asked.empty());
  EXPECT_EQ(factory.log.asked[0], 5000);
  EXPECT_EQ(factory.log.begins, factory.log.ends);
  // Released through the address of the part's own pointer, which is cleared.
  CC5ReleaseObject(&part);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(CC5Part::SetDefaultCallback(nullptr), &factory);
  EXPECT_EQ(CC5GetDefaultCallback(), nullptr);
}
