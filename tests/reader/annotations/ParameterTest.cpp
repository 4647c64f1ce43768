// Knowledge parameters on fixture literals, read in the context of a
// part our writer made: names, value types and magnitudes, values, lists,
// ranges, user information and the literal flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5Parameter.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "tests/SessionSupport.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using annot_test::SpecModel;

// Each test writes a real cube part and reads it back, because a part's parameter needs the part's
// feature context to name and type itself. The literals under test are then built in memory and
// bound to that part, so the file need not contain any parameters.
class ParameterTest : public test::SessionTest {
 protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    const std::string path = out.File("cube.CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
    std::string file = path;
    ASSERT_GT(module->CreateV5File(file.data(), false), 0);
    // The solid goes in between creating and closing the file; the reader below can only open the
    // path once CloseV5File has finished it.
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    ASSERT_EQ(module->CloseV5File(0), 1);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    int type = -3;
    part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_FALSE(part->LoadFailed());
    ASSERT_NE(part->GetFeatureContext(), nullptr);
  }
  void TearDown() override {
    // The part is released before the base class tears down the session.
    part.reset();
    test::SessionTest::TearDown();
  }
  // A literal of type code with the value, read as a part's parameter.
  CC5SpecObject* Literal(int code, CC5SpecVal* value) {
    // The tag is raised before use, so the first literal of a test gets 101, the next 102, and no
    // two literals of a test share one.
    CC5SpecObject* o = model.Literal(++tag, 5, code);
    CC5SpecObject::SetLiteralValue(o, value);
    return o;
  }
  std::unique_ptr<CC5ParameterInside> Make(CC5SpecObject* o) {
    auto p = std::make_unique<CC5ParameterInside>(o, nullptr, 1);
    // Passing 1 marks a part's parameter, but the part itself is only known from this call on.
    // Without it GetValueType and GetDefaultName answer 0, as the loose parameter below shows.
    p->SetPartDocument(part.get());
    return p;
  }
  static CC5SpecVal* Ints(std::initializer_list<std::int32_t> v) {
    // An empty list still gives a value object with no elements, which is a different case from a
    // null value.
    auto* r = new CC5SpecValInt;
    for (std::int32_t e : v) CC5SpecValInt::Append(r, e);
    return r;
  }
  static CC5SpecVal* Reals(std::initializer_list<double> v) {
    auto* r = new CC5SpecValDouble;
    for (double e : v) CC5SpecValDouble::Append(r, e);
    return r;
  }
  static CC5SpecVal* Texts(std::initializer_list<const char*> v) {
    auto* r = new CC5SpecValString(nullptr);
    for (const char* e : v) CC5SpecValString::Append(r, e);
    return r;
  }
  // Attaches the magnitude as a text property called "CkeType", the one that tells a length from
  // an angle for literals of code 8.
  static void Magnitude(CC5SpecObject* o, const char* name) {
    auto* p = new CC5SpecProperty(0);
    CC5SpecProperty::SetName(p, "CkeType");
    CC5SpecProperty::SetText(p, name);
    CC5SpecObject::AddProperty(o, p);
  }

  SpecModel model;
  std::int32_t tag = 100;
  std::unique_ptr<CC5PartInside> part;
};

TEST_F(ParameterTest, ValueTypesInTheirOrder) {
  struct Row {
    const char* what;
    int code;
    CC5SpecVal* value;
    const char* magnitude;  // "CkeType"
    int result;
    std::int32_t type;
  };
  // The result and the type are separate answers. A value that does not fit its code, or is
  // missing, still returns 1 but with type -1; only code 8 without a magnitude returns 0. An
  // unknown magnitude falls back to type 1, the same as a plain real.
  const Row rows[] = {
      {"string", 5, Texts({"a"}), nullptr, 1, 2},
      {"boolean", 44, Ints({1}), nullptr, 1, 3},
      {"integer", 4, Ints({7}), nullptr, 1, 0},
      {"string code with integers", 5, Ints({1}), nullptr, 1, -1},
      {"no value", 4, nullptr, nullptr, 1, -1},
      {"empty value", 4, Ints({}), nullptr, 1, -1},
      {"length", 8, Reals({2.5}), "LENGTH", 1, 4},
      {"angle", 8, Reals({2.5}), "ANGLE", 1, 5},
      {"magnitude outside the map", 8, Reals({2.5}), "NOSUCHMAGNITUDE", 1, 1},
      {"Real by its magnitude name", 8, Reals({2.5}), "Real", 1, 1},
      {"magnitude without CkeType", 8, Reals({2.5}), nullptr, 0, -1},
      {"plain real", 3, Reals({2.5}), nullptr, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CC5SpecObject* o = Literal(r.code, r.value);
    if (r.magnitude != nullptr) Magnitude(o, r.magnitude);
    auto p = Make(o);
    // 99 is no expected type, so rows expecting -1 prove that the call wrote it.
    std::int32_t type = 99;
    EXPECT_EQ(p->GetValueType(&type), r.result);
    EXPECT_EQ(type, r.type);
  }
  // Without the part (and so its dictionary), or without object: 0.
  CC5ParameterInside loose(Literal(4, Ints({1})), nullptr, 1);
  // 0 is the type of an integer, which this literal is, so the -1 below shows that the failing
  // call overwrites the variable.
  std::int32_t type = 0;
  EXPECT_EQ(loose.GetValueType(&type), 0);
  EXPECT_EQ(type, -1);
  char* name = nullptr;
  EXPECT_EQ(loose.GetDefaultName(&name), 0);
  CC5ParameterInside none(nullptr, nullptr, 1);
  EXPECT_EQ(none.GetValueType(&type), 0);
  // A product parameter without owner has no context.
  CC5ParameterInside product(Literal(4, Ints({1})), nullptr, 0);
  EXPECT_EQ(product.GetValueType(&type), 0);
}

TEST_F(ParameterTest, DisplayNames) {
  CC5TypeNameDictionary* dictionary = part->GetFeatureContext()->GetTypeNameDictionary();
  ASSERT_NE(dictionary, nullptr);
  // What the dictionary gives for family 5 and the name (delete[]).
  auto display = [&](const char* n) {
    char* d = nullptr;
    CC5TypeNameDictionary::FindDisplayName(dictionary, &d, 5, n);
    std::string s = d != nullptr ? d : "";
    // The dictionary's text is released with delete[], whereas the values and comments handed out
    // by a parameter go to std::free.
    delete[] d;
    return s;
  };
  struct Row {
    const char* name;
    int code;
    const char* magnitude;
    std::int32_t instance;
    std::string expected;  // "" for no text
  };
  const Row rows[] = {
      {"Length", 8, nullptr, 0, display("Length")},
      {"nls://anything", 8, "LENGTH", 0, display("LENGTH")},
      {"nls://anything", 8, "LENGTH", 3, display("LENGTH") + ".3"},
      {"MyParameter", 4, nullptr, 12, "MyParameter.12"},
      {"nls://anything", 4, nullptr, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.instance));
    CC5SpecObject* o = Literal(r.code, Reals({1.0}));
    CC5SpecObject::SetName(o, r.name);
    CC5SpecObject::SetInstanceNumber(o, r.instance);
    if (r.magnitude != nullptr) Magnitude(o, r.magnitude);
    annot_test::Text text;
    // The parameter is a temporary that is gone after this statement, while the text is still read
    // on the next line, so it must not point into the parameter.
    EXPECT_EQ(Make(o)->GetDefaultName(&text.p), 1);
    EXPECT_EQ(std::string(text.p != nullptr ? text.p : ""), r.expected);
  }
}

// A product's parameter uses its document reader's context, made empty when
// the reader has none: it answers its name and type as a part's does.
TEST_F(ParameterTest, ProductParametersUseTheirReadersContext) {
  CC5ProdApp reader;
  ASSERT_EQ(reader.GetFeatureContext(), nullptr);
  CC5ProdAsm node;
  // The node must know its reader before the parameter is constructed, since it is the constructor
  // that gives the reader its context, as the check after it shows.
  node.SetOwningReader(&reader);
  CC5SpecObject* o = Literal(4, Ints({7}));
  CC5SpecObject::SetName(o, "MyParameter");
  CC5SpecObject::SetInstanceNumber(o, 2);
  CC5ParameterInside parameter(o, &node, 0);
  ASSERT_NE(reader.GetFeatureContext(), nullptr);
  annot_test::Text text;
  EXPECT_EQ(parameter.GetDefaultName(&text.p), 1);
  EXPECT_EQ(std::string(text.p != nullptr ? text.p : ""), "MyParameter.2");
  std::int32_t type = -5;
  EXPECT_EQ(parameter.GetValueType(&type), 1);
  // The same literal read as a part's parameter, to compare the two answers.
  CC5ParameterInside asPart(o, nullptr, 1);
  asPart.SetPartDocument(part.get());
  std::int32_t partType = -5;
  EXPECT_EQ(asPart.GetValueType(&partType), 1);
  EXPECT_EQ(type, partType);
  // A second parameter keeps the reader's context.
  FeatureInterpretationContext* context = reader.GetFeatureContext();
  CC5ParameterInside second(o, &node, 0);
  EXPECT_EQ(reader.GetFeatureContext(), context);
  // Unlinks the node from the reader while both locals still exist.
  node.SetOwningReader(nullptr);
}

TEST_F(ParameterTest, ValuesBooleansAndLists) {
  struct Row {
    const char* what;
    int code;
    CC5SpecVal* value;
    int result;
    std::int32_t expected;
  };
  // Booleans: stored 1 reads 0, 0 and any other non-negative value 1, a negative one -1 with 0.
  const Row ints[] = {
      {"boolean 1", 44, Ints({1}), 1, 0},  {"boolean 0", 44, Ints({0}), 1, 1},
      {"boolean 2", 44, Ints({2}), 1, 1},  {"boolean -1", 44, Ints({-1}), 0, -1},
      {"integer", 4, Ints({-42}), 1, -42},
  };
  for (const Row& r : ints) {
    SCOPED_TRACE(r.what);
    void* v = nullptr;
    // The row "boolean -1" returns 0 and still hands out an allocated integer, so the buffer has
    // to be freed whatever the result is.
    EXPECT_EQ(Make(Literal(r.code, r.value))->GetValue(&v), r.result);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*static_cast<std::int32_t*>(v), r.expected);
    std::free(v);
  }
  void* v = nullptr;
  // Of several stored values only the first is handed out: 2.5, not 9.0.
  EXPECT_EQ(Make(Literal(8, Reals({2.5, 9.0})))->GetValue(&v), 1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(*static_cast<double*>(v), 2.5);
  std::free(v);
  v = nullptr;
  EXPECT_EQ(Make(Literal(5, Texts({"text"})))->GetValue(&v), 1);
  EXPECT_STREQ(static_cast<char*>(v), "text");
  std::free(v);
  // Any non-null address will do; it shows that an empty string sets the pointer to null and does
  // not merely leave it alone.
  v = reinterpret_cast<void*>(this);
  EXPECT_EQ(Make(Literal(5, Texts({""})))->GetValue(&v), 0);
  EXPECT_EQ(v, nullptr);
  // A literal without a value returns 1 with a null pointer, so a result of 1 alone does not mean
  // there is something to read.
  EXPECT_EQ(Make(Literal(4, nullptr))->GetValue(&v), 1);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(Make(Literal(5, Ints({3})))->GetValue(&v), 0);

  // Lists of values.
  std::int32_t n = -1;
  CC5SpecObject* integer = Literal(4, Ints({2}));
  // The list holds reals while the parameter is an integer. They are cut toward zero, so 2.7 gives
  // 2 and -2.7 gives -2, not -3.
  SpecModel::Reals(integer, "ListOfValues", {2.7, -2.7});
  EXPECT_EQ(Make(integer)->GetListOfValues(&n, &v), 1);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(static_cast<std::int32_t*>(v)[0], 2);
  EXPECT_EQ(static_cast<std::int32_t*>(v)[1], -2);
  std::free(v);
  CC5SpecObject* real = Literal(8, Reals({1.0}));
  SpecModel::Reals(real, "ListOfValues", {1.5, 2.5, 3.5});
  EXPECT_EQ(Make(real)->GetListOfValues(&n, &v), 1);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(static_cast<double*>(v)[2], 3.5);
  std::free(v);
  CC5SpecObject* text = Literal(5, Texts({"a"}));
  // The empty middle string keeps its place as a null entry, so the count stays 3 and the indexes
  // still match the stored list.
  SpecModel::Strings(text, "ListOfValues", {"a", "", "c"});
  EXPECT_EQ(Make(text)->GetListOfValues(&n, &v), 1);
  ASSERT_EQ(n, 3);
  char** texts = static_cast<char**>(v);
  EXPECT_STREQ(texts[0], "a");
  EXPECT_EQ(texts[1], nullptr);
  EXPECT_STREQ(texts[2], "c");
  // Each string is an allocation of its own and goes before the array that holds it; freeing the
  // null entry does nothing.
  for (int i = 0; i < 3; ++i) std::free(texts[i]);
  std::free(texts);
  CC5SpecObject* emptyList = Literal(5, Texts({"a"}));
  SpecModel::Strings(emptyList, "ListOfValues", {});
  EXPECT_EQ(Make(emptyList)->GetListOfValues(&n, &v), 1);
  EXPECT_EQ(n, 0);
  // The variable still held the freed array, so this also shows that the call resets it.
  EXPECT_EQ(v, nullptr);
  // For booleans the count is given but no array, with result 1. A caller has to test the pointer
  // before indexing and cannot rely on the count.
  CC5SpecObject* boolean = Literal(44, Ints({1}));
  SpecModel::Ints(boolean, "ListOfValues", {0, 1});
  EXPECT_EQ(Make(boolean)->GetListOfValues(&n, &v), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(v, nullptr);
  CC5SpecObject* stringsOnReal = Literal(8, Reals({1.0}));
  SpecModel::Strings(stringsOnReal, "ListOfValues", {"x"});
  EXPECT_EQ(Make(stringsOnReal)->GetListOfValues(&n, &v), 1);
  EXPECT_EQ(v, nullptr);
  CC5SpecObject* stringCodeInts = Literal(5, Ints({1}));
  SpecModel::Ints(stringCodeInts, "ListOfValues", {1});
  // The call fails with 0 but has already set the count to 1.
  EXPECT_EQ(Make(stringCodeInts)->GetListOfValues(&n, &v), 0);
  EXPECT_EQ(n, 1);
  // A literal without the attribute answers like one with an empty list: 1 and a count of 0.
  EXPECT_EQ(Make(Literal(4, Ints({1})))->GetListOfValues(&n, &v), 1);
  EXPECT_EQ(n, 0);
}

TEST_F(ParameterTest, RangesFlagsAndUserInformation) {
  struct Row {
    const char* what;
    std::vector<double> range;  // empty: no "Range"
    bool attribute;
    std::uint8_t has;
    double low, high;
    std::uint8_t lowFlag, highFlag;
  };
  // The stored order is low, low flag, high, high flag, so {0, 1, 2, 1} reads as bounds 0 and 2
  // with both flags set. Only exactly 1.0 sets a flag; 0.0 and 2.0 do not. With two doubles the
  // high bound becomes -1 with its flag clear. A single double gives no bounds at all, though the
  // range still counts as present.
  const Row rows[] = {
      {"four doubles", {0.0, 1.0, 2.0, 1.0}, true, 1, 0.0, 2.0, 1, 1},
      {"flags not 1.0", {-3.0, 0.0, 4.0, 2.0}, true, 1, -3.0, 4.0, 0, 0},
      {"two doubles", {5.0, 1.0}, true, 1, 5.0, -1.0, 1, 0},
      {"one double", {5.0}, true, 1, 0.0, 0.0, 0, 0},
      {"no Range", {}, false, 0, 0.0, 0.0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CC5SpecObject* o = Literal(8, Reals({1.0}));
    // A missing attribute and one that is too short are different cases: has is 0 for the first
    // and 1 for the second, and the call returns 1 for both.
    if (r.attribute) {
      auto* d = new CC5SpecValDouble;
      for (double e : r.range) CC5SpecValDouble::Append(d, e);
      SpecModel::Attribute(o, "Range", d);
    }
    std::uint8_t has = 9;
    // Neither 7 nor the 9 above is an expected answer, so a field left unwritten fails the row.
    double bounds[2] = {7, 7};
    std::uint8_t flags[2] = {7, 7};
    EXPECT_EQ(Make(o)->GetRange(&has, bounds, flags), 1);
    EXPECT_EQ(has, r.has);
    EXPECT_EQ(bounds[0], r.low);
    EXPECT_EQ(bounds[1], r.high);
    EXPECT_EQ(flags[0], r.lowFlag);
    EXPECT_EQ(flags[1], r.highFlag);
  }
  // Literal flags: both bits of each flag value.
  struct Flags {
    int word;
    std::uint8_t a, b;
  };
  // The first flag needs 0x20 and 0x08 together, the second 0x40 and 0x10. So 0x08 or 0x40 alone
  // sets nothing, 0x28 only the first, 0x50 only the second, and 0x78 both.
  for (const Flags& f : {Flags{0x28, 1, 0}, Flags{0x08, 0, 0}, Flags{0x50, 0, 1}, Flags{0x78, 1, 1}, Flags{0x40, 0, 0}}) {
    SCOPED_TRACE(f.word);
    CC5SpecObject* o = Literal(4, Ints({1}));
    CC5SpecObject::SetLiteralFlags(o, f.word);
    auto p = Make(o);
    std::uint8_t a = 9, b = 9;
    // These two calls return the flag itself, the same value they write, and not a success code.
    EXPECT_EQ(p->HasFlags28(&a), f.a);
    EXPECT_EQ(a, f.a);
    EXPECT_EQ(p->GetLiteralFlagB(&b), f.b);
    EXPECT_EQ(b, f.b);
  }
  // "name": 1 and the flag of a non-empty string 0.
  CC5SpecObject* named = Literal(4, Ints({1}));
  SpecModel::Strings(named, "name", {"N"});
  std::uint8_t has = 9;
  EXPECT_EQ(Make(named)->HasName(&has), 1);
  EXPECT_EQ(has, 1);
  CC5SpecObject* blank = Literal(4, Ints({1}));
  SpecModel::Strings(blank, "name", {""});
  // The result is 1 for a blank name as well; only the written flag tells the two apart.
  EXPECT_EQ(Make(blank)->HasName(&has), 1);
  EXPECT_EQ(has, 0);
  // Comment and link names; the links' texts are the document's literals.
  CC5SpecObject* info = Literal(4, Ints({1}));
  SpecModel::Strings(info, "Comment", {"a comment"});
  // Two link names are stored but no link ids, so the count stays 0 and both arrays come back
  // null.
  SpecModel::Strings(info, "UserInfoNameOfURL", {"first", "second"});
  char* comment = nullptr;
  std::int32_t count = -1;
  char** names = nullptr;
  char** texts = nullptr;
  EXPECT_EQ(Make(info)->GetUserInfo(&comment, &count, &names, &texts), 1);
  EXPECT_STREQ(comment, "a comment");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(texts, nullptr);
  std::free(comment);
  // A link id the document does not know ends the reading with 0, what was filled handed out.
  SpecModel::Ints(info, "UserInfoURL", {987654});
  EXPECT_EQ(Make(info)->GetUserInfo(&comment, &count, &names, &texts), 0);
  EXPECT_EQ(count, 1);
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts[0], nullptr);
  // The failed call still handed out the comment and the text array, so both are the caller's to
  // free.
  std::free(comment);
  std::free(texts);
}

}  // namespace
