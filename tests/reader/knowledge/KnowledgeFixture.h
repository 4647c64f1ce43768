// Knowledge objects built by hand: parameters, sets and lists of family 5 in a
// feature block of a chosen stream version, on top of the object fixture.
#pragma once

#include <initializer_list>

#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/reader/spec/SpecObjectFixture.h"

namespace knowledge_test {

// Builds family 5 objects for the knowledge tests on top of the object fixture, which stores them
// for the version given. Object makes the bare object; the static helpers then hang named lists on
// it or turn it into a literal with a single value. They need only the object pointer, so they
// also work on objects made with Add.
class KnowledgeFixture : public spec_test::ObjectFixture {
public:
  explicit KnowledgeFixture(int version) : ObjectFixture(version) {}

  CC5SpecObject* Object(std::int32_t tag, int code, CC5SpecObject* owner, const char* name, int instance = 0) {
    CC5SpecObject* o = Add(tag, 5, code, owner, name);
    CC5SpecObject::SetInstanceNumber(o, instance);
    return o;
  }
  // An empty list still adds the attribute, which readers can tell from a missing one. Null texts
  // are passed on as entries, so a test can put a gap in the list.
  static void Strings(CC5SpecObject* o, const char* name, std::initializer_list<const char*> texts) {
    auto* value = new CC5SpecValString(nullptr);
    for (const char* t : texts) CC5SpecValString::Append(value, t);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }
  static void Reals(CC5SpecObject* o, const char* name, std::initializer_list<double> values) {
    auto* value = new CC5SpecValDouble;
    for (double v : values) CC5SpecValDouble::Append(value, v);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }
  // Stores a one-element list and also marks the record as a literal; the value helpers below set
  // both in the same way.
  static void RealValue(CC5SpecObject* o, double v) {
    auto* value = new CC5SpecValDouble;
    CC5SpecValDouble::Append(value, v);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetLiteralValue(o, value);
  }
  static void IntValue(CC5SpecObject* o, std::int32_t v) {
    auto* value = new CC5SpecValInt;
    CC5SpecValInt::Append(value, v);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetLiteralValue(o, value);
  }
  static void StringValue(CC5SpecObject* o, const char* v) {
    auto* value = new CC5SpecValString(nullptr);
    CC5SpecValString::Append(value, v);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetLiteralValue(o, value);
  }
};

}  // namespace knowledge_test
