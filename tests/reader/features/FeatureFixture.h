// Feature containers built object by object for the feature-context tests:
// the spec fixture with texts, literal values and instance numbers, and a
// context over it without B-rep map or record table (groups absent).
#pragma once

#include <initializer_list>

#include "catv5/reader/CC5Manager.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "tests/reader/spec/SpecObjectFixture.h"

namespace feature_test {

struct Fixture : spec_test::ObjectFixture {
  explicit Fixture(int version = 27) : spec_test::ObjectFixture(version) { CC5SetLastError(0); }

  CC5SpecObject* Feature(std::int32_t tag, int family, int code, CC5SpecObject* owner, const char* name, int instance) {
    CC5SpecObject* o = Add(tag, family, code, owner, name);
    CC5SpecObject::SetInstanceNumber(o, instance);
    return o;
  }
  void Texts(CC5SpecObject* o, const char* name, std::initializer_list<const char*> texts) {
    auto* value = new CC5SpecValString(&context);
    for (const char* t : texts) CC5SpecValString::Append(value, t);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }
  // An attribute without value ("MMAlias" present but empty).
  static void Empty(CC5SpecObject* o, const char* name) {
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    CC5SpecObject::AddAttribute(o, a);
  }
  static void Doubles(CC5SpecObject* o, std::initializer_list<double> values) {
    auto* value = new CC5SpecValDouble;
    for (double v : values) CC5SpecValDouble::Append(value, v);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetLiteralValue(o, value);
  }
  void StringValue(CC5SpecObject* o, const char* text) {
    auto* value = new CC5SpecValString(&context);
    CC5SpecValString::Append(value, text);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetLiteralValue(o, value);
  }
  // The context over the finished block.
  FeatureInterpretationContext& Context() {
    ctx.SetSources(&block, nullptr, nullptr);
    return ctx;
  }
  FeatureInterpretationContext ctx;
};

// A name the context hands out, freed, as a string ("(null)" for none).
inline std::string Name(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  std::free(text);
  return s;
}

}  // namespace feature_test
