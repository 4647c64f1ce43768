// Product connections: the connector a connection's family names, the
// publication search without a product reader, and label paths followed
// through the product structure by instance name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5ConnectionInside.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/product/CC5ProdAsm.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

using annot_test::SpecModel;

TEST(Connection, FixedAnswersAndTheConnectorOfItsFamily) {
  SpecModel products(false, kCC5ProductContainer);
  CC5SpecObject* connection = products.Feature(10, 10, 13);
  CC5ProdAsm node;
  CC5ConnectionInside c(connection, &node);
  std::int32_t v = 0;
  EXPECT_EQ(c.GetType(&v), 1);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(c.GetFeatureTag(&v), 4);
  EXPECT_EQ(v, -1);
  CC5Product* product = reinterpret_cast<CC5Product*>(&v);
  EXPECT_EQ(c.GetProduct(&product), 4);
  EXPECT_EQ(product, reinterpret_cast<CC5Product*>(&v));
  // No family object: 0.
  CC5LinkedEntity* link = reinterpret_cast<CC5LinkedEntity*>(&v);
  EXPECT_EQ(c.GetLinkedEntity(&link), 0);
  EXPECT_EQ(link, nullptr);
  // A family without connector or public names: 0.
  CC5SpecObject* family = products.Feature(11, 10, 1);
  SpecModel::Objects(connection, "_ToConnectorsFamily", {family});
  EXPECT_EQ(c.GetLinkedEntity(&link), 0);
  // Public names but no product reader to search: 0.
  SpecModel::Strings(family, "_ToPublicNames", {"Face.1"});
  EXPECT_EQ(c.GetLinkedEntity(&link), 0);
  // The connector object comes first: a connector-mode link on it.
  CC5SpecObject* connector = products.Feature(12, 15, 123);
  SpecModel::Objects(family, "_ToConnectors", {connector});
  ASSERT_EQ(c.GetLinkedEntity(&link), 1);
  std::unique_ptr<CC5LinkedEntity> owned(link);
  auto* inside = dynamic_cast<CC5LinkedEntityInside*>(link);
  ASSERT_NE(inside, nullptr);
  EXPECT_FALSE(inside->IsPartMode());
  EXPECT_EQ(inside->GetSourceFeature(), connector);
  EXPECT_EQ(inside->GetProductNode(), &node);
  CC5ConnectionInside none(nullptr, &node);
  EXPECT_EQ(none.GetLinkedEntity(&link), 0);
}

// A root with children A (active, loaded) holding b, an inactive I, an
// unloaded U and a failed F.
struct Tree {
  Tree() {
    auto add = [&](CC5ProdAsm* parent, const char* name) {
      nodes.push_back(std::make_unique<CC5ProdAsm>());
      nodes.back()->SetInstanceName(name);
      parent->AddChild(nodes.back().get());
      return nodes.back().get();
    };
    a = add(&root, "Part.A");
    b = add(a, "Sub.B");
    add(&root, "Inactive")->SetActive(0);
    add(&root, "Unloaded")->SetDocumentLoaded(0);
    add(&root, "Failed")->SetLoadStatus(2);
  }
  CC5ProdAsm root;
  std::vector<std::unique_ptr<CC5ProdAsm>> nodes;
  CC5ProdAsm* a = nullptr;
  CC5ProdAsm* b = nullptr;
};

TEST(Connection, LabelPaths) {
  Tree t;
  struct Row {
    const char* label;
    int component;  // 0 none, 1 a, 2 b
    const char* publication;
  };
  const Row rows[] = {
      {"Part.A!Face.1", 1, "Face.1"},
      {"part.a!Face.1", 1, "Face.1"},
      {"Part.A!Sub.B!Edge.2", 2, "Edge.2"},
      {"Part.A!", 1, ""},
      {"Part.A!Missing!Edge.2", 0, nullptr},
      {"NoSuch!Face.1", 0, nullptr},
      {"Inactive!Face.1", 0, nullptr},
      {"Unloaded!Face.1", 0, nullptr},
      {"Failed!Face.1", 0, nullptr},
      {"Part.A", 0, nullptr},
      {"!Face.1", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    CC5ProdAsm* component = nullptr;
    char* publication = nullptr;
    CC5ConnectionInside::ResolveLabel(&t.root, r.label, &component, &publication);
    EXPECT_EQ(component, r.component == 0 ? nullptr : r.component == 1 ? t.a : t.b);
    if (r.publication == nullptr) {
      EXPECT_EQ(publication, nullptr);
    } else {
      ASSERT_NE(publication, nullptr);
      EXPECT_STREQ(publication, r.publication);
    }
    std::free(publication);
  }
  CC5ProdAsm* component = nullptr;
  char* publication = nullptr;
  CC5ConnectionInside::ResolveLabel(nullptr, "Part.A!Face.1", &component, &publication);
  CC5ConnectionInside::ResolveLabel(&t.root, nullptr, &component, &publication);
  EXPECT_EQ(component, nullptr);
  EXPECT_EQ(publication, nullptr);
}

}  // namespace
