// Spec blocks built object by object for the tool-tree and graphic-attribute
// tests: typed features with owners, object and integer lists and visual
// records, adopted by a block over an empty stream of the chosen version.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/SpecCatalogue.h"

namespace spec_test {

class ObjectFixture {
public:
  explicit ObjectFixture(int version = 27, int kind = kCC5PartContainer) : block(&context, nullptr, 0) {
    const unsigned char* none = empty;
    CC5SpecBlock::AttachStream(&block, &none, 0, kind);
    CC5SpecBlock::GetStream(&block)->SetStreamVersion(version);
    // Feature 0: the post-parse pass looks for the part from feature 1 on.
    Add(1, 0, 0);
  }

  // A type object of (family, code), identified from a descriptor record as
  // the parser would: catalogue identifier at bytes 1..17, code at 25..28.
  CC5SpecObject* Type(int family, int code) {
    for (auto& t : types) {
      if (CC5SpecObject::GetTypeFamily(t.get()) == family && CC5SpecObject::GetTypeCode(t.get()) == code) return t.get();
    }
    auto type = std::make_unique<CC5SpecObject>(nullptr, 0, 0);
    CUtByteArray bytes(29);
    std::memset(bytes.data, 0, 29);
    if (family >= 0 && family < kCC5CatalogueFamilies) {
      std::memcpy(bytes.data + 1, kCC5CatalogueIdentifiers[family], kCC5CatalogueIdLength);
    }
    const std::uint32_t c = static_cast<std::uint32_t>(code);
    std::memcpy(bytes.data + 25, &c, sizeof c);
    CC5SpecObject::SetTypeDescriptorRecord(type.get(), new CUtByteBlock(bytes), true);
    CC5SpecObject::IdentifyType(type.get(), 0, 0, false);
    CC5SpecObject::SetTypeObject(type.get(), type.get());
    types.push_back(std::move(type));
    return types.back().get();
  }

  CC5SpecObject* Add(std::int32_t tag, int family, int code, CC5SpecObject* owner = nullptr, const char* name = nullptr,
                     int documentFlag = 0) {
    auto* o = new CC5SpecObject(nullptr, documentFlag, 0);
    CC5SpecObject::SetTag(o, tag);
    CC5SpecObject::SetTypeObject(o, Type(family, code));
    CC5SpecObject::SetOwner(o, owner);
    CC5SpecObject::SetName(o, name);
    CC5SpecBlock::AdoptFeature(&block, o);
    return o;
  }

  static void Objects(CC5SpecObject* o, const char* name, std::initializer_list<CC5SpecObject*> objects) {
    auto* value = new CC5SpecValSpecObject;
    for (CC5SpecObject* e : objects) CC5SpecValSpecObject::Append(value, e);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }

  static void Ints(CC5SpecObject* o, const char* name, std::initializer_list<std::int32_t> values) {
    auto* value = new CC5SpecValInt;
    for (std::int32_t v : values) CC5SpecValInt::Append(value, v);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }

  // A visual record; kind -1 takes 230 + length as a short block does.
  static void Record(CC5SpecObject* o, const char* name, std::vector<std::uint8_t> bytes, int kind = -1) {
    auto* p = new CC5SpecProperty(0);
    CC5SpecProperty::SetName(p, name);
    p->SetKind(kind != -1 ? kind : 230 + static_cast<int>(bytes.size()));
    if (!bytes.empty()) {
      auto* record = new CUtByteArray(static_cast<int>(bytes.size()));
      std::memcpy(record->data, bytes.data(), bytes.size());
      p->SetData(record);
    }
    CC5SpecObject::AddProperty(o, p);
  }

  void Finish() { CC5SpecBlock::RunPostParse(&block); }

  static constexpr unsigned char empty[1] = {0};
  std::vector<std::unique_ptr<CC5SpecObject>> types;
  V5FileContext context;
  CC5SpecBlock block;
};

}  // namespace spec_test
