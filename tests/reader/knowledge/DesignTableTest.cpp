// Design tables built by hand: name, activity, configuration row, the paths
// and value kinds of driven parameters, the text sheet's defaults, and proxy
// parameter records with their offsets checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "tests/reader/knowledge/KnowledgeFixture.h"

namespace {

using knowledge_test::KnowledgeFixture;

// Checks design table readers and the proxy parameter decoder against data built in memory, so no
// sample file is needed. The table and sheet tests fill a KnowledgeFixture with spec objects, wrap
// one in a reader class and compare both the return code and the out-parameter. The proxy tests
// lay out raw byte records with Put32 and PutText, then damage them field by field. Each test
// builds its own data, so they can run in any order.
TEST(DesignTable, NameActivityAndRow) {
  KnowledgeFixture f(28);
  CC5SpecObject* table = f.Object(10, kCC5KnowDesignTable, nullptr, "DesignTable", 1);
  CC5SpecObject* on = f.Object(11, kCC5KnowBoolean, table, "Activity");
  // A stored 2 reads back as active 1; the second table stores 1 and reads back as 0.
  KnowledgeFixture::IntValue(on, 2);
  KnowledgeFixture::Objects(table, "active", {on});
  KnowledgeFixture::Ints(table, "configrow", {3});
  KnowledgeFixture::Strings(table, "comment", {"sizes"});
  CC5DesignTableInside t(table, nullptr);
  EXPECT_STREQ(t.GetName(), "DesignTable");  // no "CkeAliasName"
  // Starts at a value that is neither 0 nor 1, so the check below proves that IsActive wrote it.
  unsigned char active = 9;
  EXPECT_EQ(t.IsActive(&active), 1);
  EXPECT_EQ(active, 1);
  int row = 0;
  EXPECT_EQ(t.GetConfigurationRow(&row), 1);
  EXPECT_EQ(row, 3);
  const char* comment = nullptr;
  EXPECT_EQ(t.GetComment(&comment), 1);
  EXPECT_STREQ(comment, "sizes");

  CC5SpecObject* other = f.Object(12, kCC5KnowDesignTable, nullptr, "DesignTable", 2);
  // With an alias present, GetName returns it in place of the object's own name "DesignTable".
  KnowledgeFixture::Strings(other, "CkeAliasName", {"Sizes"});
  CC5SpecObject* off = f.Object(13, kCC5KnowBoolean, other, "Activity");
  KnowledgeFixture::IntValue(off, 1);
  KnowledgeFixture::Objects(other, "active", {off});
  // The list exists but holds nothing, and GetConfigurationRow answers 0. The bare table further
  // down has no such list at all and gets 1, so the two cases must stay distinct.
  KnowledgeFixture::Ints(other, "configrow", {});
  CC5DesignTableInside u(other, nullptr);
  EXPECT_STREQ(u.GetName(), "Sizes");
  EXPECT_EQ(u.IsActive(&active), 1);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(u.GetConfigurationRow(&row), 0);
  EXPECT_EQ(u.GetComment(&comment), 0);
  CC5SpecObject* bare = f.Object(14, kCC5KnowDesignTable, nullptr, nullptr);
  CC5DesignTableInside b(bare, nullptr);
  EXPECT_EQ(b.GetName(), nullptr);
  EXPECT_EQ(b.IsActive(&active), 0);
  EXPECT_EQ(b.GetConfigurationRow(&row), 1);  // no integer list
  // A non-null start value that is never dereferenced: it only shows that GetSheet overwrites the
  // pointer with null when the table has no sheet.
  CC5DTTextSheetInside* sheet = reinterpret_cast<CC5DTTextSheetInside*>(&b);
  EXPECT_EQ(b.GetSheet(&sheet), 1);
  EXPECT_EQ(sheet, nullptr);
}

TEST(DesignTable, ValueKindsByTypeCode) {
  // Pairs of type code and expected value kind; the last pair covers a code that maps to no kind
  // and gives 0.
  const int kinds[][2] = {{3, 5}, {4, 4}, {5, 3}, {44, 6}, {56, 1}, {60, 2}, {8, 0}};
  for (const auto& k : kinds) EXPECT_EQ(CC5DesignTableValueKind(k[0]), k[1]) << k[0];
  int kind = 0;
  EXPECT_EQ(CC5DesignTableAttributeName("activity_boolean", &kind), "Activity");
  EXPECT_EQ(kind, 6);
  // Reset so that the 6 expected next cannot be left over from the call before.
  kind = 0;
  EXPECT_EQ(CC5DesignTableAttributeName("Activity", &kind), "Activity");
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(CC5DesignTableAttributeName("mode_integer", &kind), "mode");
  EXPECT_EQ(kind, 3);
  // A name without a type suffix comes back whole, and the kind stays 0.
  kind = 0;
  EXPECT_EQ(CC5DesignTableAttributeName("Offset", &kind), "Offset");
  EXPECT_EQ(kind, 0);
}

TEST(DesignTable, DrivenParameterPaths) {
  KnowledgeFixture f(28);
  CC5SpecObject* root = f.Add(2, 8, 4, nullptr, "Part1");
  CC5SpecObject* set = f.Object(3, kCC5KnowParameterSet, root, "ParameterSet", 1);
  CC5SpecObject* length = f.Object(4, 56, set, "Length", 0);
  KnowledgeFixture::RealValue(length, 20.0);
  CC5SpecObject* pad = f.Add(5, 9, 60, root, "Pad");
  CC5SpecObject::SetInstanceNumber(pad, 2);
  CC5SpecObject* table = f.Object(10, kCC5KnowDesignTable, nullptr, "DesignTable", 1);
  KnowledgeFixture::Objects(table, "paramout", {length, pad});
  CC5SpecAttribute* out = CC5SpecObject::FindAttribute(table, "paramout");
  // Link names run parallel to the "paramout" entries, so they are appended in the same order:
  // none for the length, an activity link for the pad.
  out->AppendLinkName(nullptr);
  out->AppendLinkName("activity_boolean");
  CC5DesignTableInside t(table, nullptr);
  char* text = nullptr;
  int kind = -1, origin = -1;
  ASSERT_EQ(t.GetParameter(0, 0, &text, &kind, &origin), 1);
  // The set's own name is left out of the path; it shows only in the origin. Kind 1 agrees with
  // type code 56 in the table of kinds above.
  EXPECT_STREQ(text, "Part1\\Length");  // a literal: no trailing "\"
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(origin, 3);  // through a parameter set
  // The path is handed over to the caller, who releases it with free before the pointer is reused.
  std::free(text);
  ASSERT_EQ(t.GetParameter(1, 0, &text, &kind, &origin), 1);
  // Instance number 2 gives "Pad.2", and the link name "activity_boolean" gives both the last path
  // part and kind 6.
  EXPECT_STREQ(text, "Part1\\Pad.2\\Activity");
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(origin, 1);
  std::free(text);
  // Index 2 is past the two entries: the call fails and clears the text, so the pointer freed
  // above does not linger.
  EXPECT_EQ(t.GetParameter(2, 0, &text, &kind, &origin), 0);
  EXPECT_EQ(text, nullptr);
}

TEST(DesignTable, TextSheetDefaultsAndCopy) {
  KnowledgeFixture f(28);
  CC5SpecObject* sheet = f.Object(10, 1, nullptr, "Sheet");
  CC5DTTextSheetInside s(sheet, nullptr);
  EXPECT_EQ(s.GetVerticalColumns(), 1);
  EXPECT_FALSE(s.IsCopyMode());
  int n = -1;
  EXPECT_EQ(s.GetRowCount(&n), 0);
  const char* path = nullptr;
  EXPECT_EQ(s.GetFilePath(&path), 0);
  const char* const* texts = nullptr;
  EXPECT_EQ(s.GetSheetCopy(&n, &texts), 0);

  CC5SpecObject* full = f.Object(11, 1, nullptr, "Sheet");
  // Zero differs from the default of 1 checked above, so this proves the stored value is read.
  KnowledgeFixture::Ints(full, "verticalColumns", {0});
  KnowledgeFixture::Ints(full, "copymode", {1});
  KnowledgeFixture::Ints(full, "rowsNb", {4});
  KnowledgeFixture::Ints(full, "columnsNb", {2});
  // The null entry keeps its place in the copy and reads back as an empty string, so the count
  // stays 3.
  KnowledgeFixture::Strings(full, "sheetCopy", {"a", nullptr, "c"});
  CC5DTTextSheetInside t(full, nullptr);
  EXPECT_EQ(t.GetVerticalColumns(), 0);
  EXPECT_TRUE(t.IsCopyMode());
  EXPECT_EQ(t.GetRowCount(&n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(t.GetColumnCount(&n), 1);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(t.GetSheetCopy(&n, &texts), 1);
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(texts[0], "a");
  EXPECT_STREQ(texts[1], "");
  EXPECT_STREQ(texts[2], "c");
}

// Writes v with its low byte first, so 6 becomes 06 00 00 00. The record grows with zeros when too
// short and never shrinks, which lets later steps overwrite one field of a finished record.
void Put32(std::vector<unsigned char>* r, std::size_t at, std::uint32_t v) {
  if (r->size() < at + 4) r->resize(at + 4, 0);
  for (int k = 0; k < 4; ++k) (*r)[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
}
void PutText(std::vector<unsigned char>* r, std::size_t at, const std::string& t) {
  if (r->size() < at + t.size()) r->resize(at + t.size(), 0);
  std::memcpy(r->data() + at, t.data(), t.size());
}

// A dimension: B = 8; N at B + 13, the name at B + 17; M at B + 17 + N; K at
// B + 17 + N + M + 11; the magnitude at B + 17 + N + M + 15.
std::vector<unsigned char> Dimension(const std::string& name, const std::string& magnitude) {
  std::vector<unsigned char> r;
  // The M bytes stay zero. For "Height" and "LENGTH", N is at 21, the name at 25, M at 31, K at 45
  // and the magnitude at 49, giving 55 bytes.
  const std::size_t b = 8, n = name.size(), m = 3;
  Put32(&r, b + 13, static_cast<std::uint32_t>(n));
  PutText(&r, b + 17, name);
  Put32(&r, b + 17 + n, m);
  Put32(&r, b + 17 + n + m + 11, static_cast<std::uint32_t>(magnitude.size()));
  PutText(&r, b + 17 + n + m + 15, magnitude);
  return r;
}

TEST(ProxyParameters, OffsetsByClassAndBounds) {
  std::string name;
  int kind = 0;
  std::vector<unsigned char> d = Dimension("Height", "LENGTH");
  ASSERT_TRUE(CC5ReadProxyParameter("CATProxyDimensionParm", d.data(), static_cast<int>(d.size()), &name, &kind));
  EXPECT_EQ(name, "Height");
  EXPECT_EQ(kind, 1);
  // Same class, other magnitude: the text at the end of the record decides between kinds 1 and 2.
  d = Dimension("Turn", "ANGLE");
  ASSERT_TRUE(CC5ReadProxyParameter("CATProxyDimensionParm", d.data(), static_cast<int>(d.size()), &name, &kind));
  EXPECT_EQ(kind, 2);

  std::vector<unsigned char> s;  // a string: B = 4 + the length at 0
  // A leading length of 6 moves B to 10, so the name length sits at 23 and the name at 27.
  Put32(&s, 0, 6);
  Put32(&s, 10 + 13, 5);
  PutText(&s, 10 + 17, "Label");
  ASSERT_TRUE(CC5ReadProxyParameter("CATProxyStringParm", s.data(), static_cast<int>(s.size()), &name, &kind));
  EXPECT_EQ(name, "Label");
  EXPECT_EQ(kind, 3);
  std::vector<unsigned char> i;  // an integer: B = 4
  Put32(&i, 4 + 13, 5);
  PutText(&i, 4 + 17, "Count");
  ASSERT_TRUE(CC5ReadProxyParameter("CATProxyIntegerParm", i.data(), static_cast<int>(i.size()), &name, &kind));
  EXPECT_EQ(name, "Count");
  EXPECT_EQ(kind, 4);
  std::vector<unsigned char> o;  // any other class: B = 1
  // An empty name is valid: the record ends at byte 18, right where the name would begin, and the
  // earlier "Count" must be replaced.
  Put32(&o, 1 + 13, 0);
  ASSERT_TRUE(CC5ReadProxyParameter("CATProxyBooleanParm", o.data(), static_cast<int>(o.size()), &name, &kind));
  EXPECT_EQ(name, "");
  EXPECT_EQ(kind, 6);

  // Lengths past the record, negative lengths and cut records are refused.
  d = Dimension("Height", "LENGTH");
  // Still positive as a signed number, but adding the name's offset to it would overflow 32 bits.
  Put32(&d, 8 + 13, 0x7FFFFFF0u);
  EXPECT_FALSE(CC5ReadProxyParameter("CATProxyDimensionParm", d.data(), static_cast<int>(d.size()), &name, &kind));
  d = Dimension("Height", "LENGTH");
  // Offset 31 holds M, which becomes -1 when read as signed.
  Put32(&d, 8 + 17 + 6, 0xFFFFFFFFu);
  EXPECT_FALSE(CC5ReadProxyParameter("CATProxyDimensionParm", d.data(), static_cast<int>(d.size()), &name, &kind));
  d = Dimension("Height", "LENGTH");
  // Tries each shorter length from 0 to 54 bytes; a record missing just the last magnitude byte
  // must fail too.
  for (std::size_t cut = 0; cut < d.size(); ++cut)
    EXPECT_FALSE(CC5ReadProxyParameter("CATProxyDimensionParm", d.data(), static_cast<int>(cut), &name, &kind)) << cut;
  // Here the base itself would overflow, since B is 4 plus this length.
  Put32(&s, 0, 0x7FFFFFFFu);
  EXPECT_FALSE(CC5ReadProxyParameter("CATProxyStringParm", s.data(), static_cast<int>(s.size()), &name, &kind));
  EXPECT_FALSE(CC5ReadProxyParameter("CATProxyIntegerParm", nullptr, 10, &name, &kind));
}

}  // namespace
