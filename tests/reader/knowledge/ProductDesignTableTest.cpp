// A design table of a product built by hand: the parameters its "paramout"
// names by link are proxy parameters of the product container, read from
// their class name and raw bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

void Put32(std::vector<unsigned char>* r, std::size_t at, std::uint32_t v) {
  if (r->size() < at + 4) r->resize(at + 4, 0);
  for (int k = 0; k < 4; ++k) (*r)[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
}
void PutText(std::vector<unsigned char>* r, std::size_t at, const std::string& t) {
  if (r->size() < at + t.size()) r->resize(at + t.size(), 0);
  std::memcpy(r->data() + at, t.data(), t.size());
}

// A proxy record with its name N bytes at B + 17 (N at B + 13); a dimension
// (B = 8) also has M at B + 17 + N, K at B + 17 + N + M + 11 and the
// magnitude name at B + 17 + N + M + 15.
std::vector<unsigned char> Proxy(std::size_t b, const std::string& name, const char* magnitude = nullptr) {
  std::vector<unsigned char> r;
  const std::size_t n = name.size(), m = 3;
  Put32(&r, b + 13, static_cast<std::uint32_t>(n));
  PutText(&r, b + 17, name);
  if (magnitude != nullptr) {
    Put32(&r, b + 17 + n, m);
    Put32(&r, b + 17 + n + m + 11, static_cast<std::uint32_t>(std::strlen(magnitude)));
    PutText(&r, b + 17 + n + m + 15, magnitude);
  }
  return r;
}

// A typed object of the product container: class name and raw bytes.
void AddProxy(CC5SpecBlock* block, std::int32_t tag, const char* className, const std::vector<unsigned char>& bytes) {
  auto* o = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(o, tag);
  CC5SpecObject::SetRecordKind(o, kCC5RecordTypedObject);
  CC5SpecObject::SetName(o, className);
  if (!bytes.empty()) {
    auto* raw = new CUtByteArray(static_cast<int>(bytes.size()));
    std::memcpy(raw->data, bytes.data(), bytes.size());
    CC5SpecObject::SetIdListBytes(o, raw);
  }
  CC5SpecBlock::AdoptObject(block, o);
}

}  // namespace

TEST(ProductDesignTable, ProxyParametersOfTheProductContainer) {
  SpecModel m(true, kCC5ProductContainer);
  m.Feature(1, 10, 31, nullptr, "First");
  CC5SpecObject* root = m.Feature(2, 10, 31, nullptr, "Root");
  SpecModel::Property(root, "IsRoot", 1);
  CC5SpecObject* relations = m.Feature(20, 5, kCC5KnowRelationSet, root, "Relations");
  CC5SpecObject* table = m.Feature(21, 5, kCC5KnowDesignTable, relations, "DesignTable.1");
  SpecModel::Objects(relations, "Components", {table});
  SpecModel::Objects(root, "_AttrForLiterals", {relations});
  CC5SpecObject* length = m.Literal(30, 5, 56);
  CC5SpecObject::SetName(length, "Length");
  SpecModel::Objects(table, "paramout", {length});
  CC5SpecAttribute* out = CC5SpecObject::FindAttribute(table, "paramout");
  for (std::int32_t tag : {50, 51, 52, 53, 54}) out->AddLink(SpecModel::LinkRecord(tag));
  AddProxy(m.block, 50, "CATProxyDimensionParm", Proxy(8, "Height", "LENGTH"));
  AddProxy(m.block, 51, "CATProxyIntegerParm", Proxy(4, "Count"));
  std::vector<unsigned char> cut = Proxy(8, "Width", "ANGLE");
  cut.resize(cut.size() - 2);  // the magnitude name passes the record
  AddProxy(m.block, 52, "CATProxyDimensionParm", cut);
  AddProxy(m.block, 53, "CATProxyDimensionParm", {});  // no raw bytes
  // 54 names no object.

  test::TempDir dir;
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  CC5ProdApp app(dir.File("table.CATProduct").c_str(), options);
  CC5SpecBlock* block = m.block;
  std::unique_ptr<CC5ProdAsm> top(app.OpenBlock(m.Release()));
  ASSERT_NE(top, nullptr);
  std::vector<std::int32_t> tables;
  CC5ProdApp::CollectRelations(top.get(), tables);
  ASSERT_EQ(tables, std::vector<std::int32_t>{21});

  CC5DesignTableInside t(table, top.get(), block);
  char* text = nullptr;
  int kind = -1, origin = -1;
  // The product's own literal: origin 2, kind by its type code (LENGTH).
  ASSERT_EQ(t.GetParameter(0, 0, &text, &kind, &origin), 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(origin, 2);
  std::free(text);
  struct Expected {
    int index;
    const char* name;
    int kind;
  };
  for (const Expected& e : {Expected{1, "Height", 1}, Expected{2, "Count", 4}}) {
    text = nullptr;
    ASSERT_EQ(t.GetParameter(e.index, 0, &text, &kind, &origin), 1) << e.index;
    EXPECT_STREQ(text, e.name);
    EXPECT_EQ(kind, e.kind);
    EXPECT_EQ(origin, 4);
    std::free(text);
  }
  for (int index : {3, 4, 5, 6}) {
    text = nullptr;
    EXPECT_EQ(t.GetParameter(index, 0, &text, &kind, &origin), 0) << index;
    EXPECT_EQ(text, nullptr);
  }
}
