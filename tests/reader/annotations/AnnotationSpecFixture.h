// Spec models built object by object for the annotation reader's tests: a
// container over an empty stream, typed features with owners, data objects
// with their class name and named data blocks (integers, doubles, strings,
// references, link tags), literals, attributes of every value kind, link
// records and properties. The container owns everything it is given.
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
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/SpecCatalogue.h"

namespace annot_test {

// The contents of one named data block.
struct BlockData {
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::int32_t> references;
  std::vector<std::int32_t> links;
  std::vector<const char*> strings;
  // Byte arrays (records) in order; flag: the block's flag byte.
  std::vector<std::vector<std::uint8_t>> bytes;
  std::uint8_t flag = 0;
};

inline BlockData LinkTags(std::vector<std::int32_t> v) {
  BlockData d;
  d.links = std::move(v);
  return d;
}
inline BlockData Refs(std::vector<std::int32_t> v) {
  BlockData d;
  d.references = std::move(v);
  return d;
}
inline BlockData IntsOf(std::vector<std::int32_t> v) {
  BlockData d;
  d.ints = std::move(v);
  return d;
}
inline BlockData RealsOf(std::vector<double> v) {
  BlockData d;
  d.reals = std::move(v);
  return d;
}

class SpecModel {
 public:
  // A container of the kind at the stream version; loaded sets its loaded flag.
  explicit SpecModel(bool loaded = true, int kind = kCC5PartContainer, int version = 27)
      : owned(new CC5SpecBlock(&context, nullptr, 0)), block(owned.get()) {
    const unsigned char* none = kEmpty;
    CC5SpecBlock::AttachStream(block, &none, 0, kind);
    CC5SpecBlock::GetStream(block)->SetStreamVersion(version);
    CC5SpecBlock::SetLoaded(block, loaded ? 1 : 0);
  }

  // Hands the container over (to a document's table); the model keeps using it.
  CC5SpecBlock* Release() {
    CC5SpecBlock::SetDocumentOwned(block, 1);
    return owned.release();
  }

  // The type object of (family, code), as the parser identifies one.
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
    const auto c = static_cast<std::uint32_t>(code);
    std::memcpy(bytes.data + 25, &c, sizeof c);
    CC5SpecObject::SetTypeDescriptorRecord(type.get(), new CUtByteBlock(bytes), true);
    CC5SpecObject::IdentifyType(type.get(), 0, 0, false);
    CC5SpecObject::SetTypeObject(type.get(), type.get());
    types.push_back(std::move(type));
    return types.back().get();
  }

  // A feature (record kind 0) of (family, code); family -1 leaves it untyped.
  CC5SpecObject* Feature(std::int32_t tag, int family, int code, CC5SpecObject* owner = nullptr,
                         const char* name = nullptr) {
    auto* o = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(o, tag);
    if (family >= 0) CC5SpecObject::SetTypeObject(o, Type(family, code));
    CC5SpecObject::SetOwner(o, owner);
    CC5SpecObject::SetName(o, name);
    CC5SpecBlock::AdoptFeature(block, o);
    return o;
  }

  // A data object (record kind 3, read as named data blocks) of that class name.
  CC5SpecObject* DataObject(std::int32_t tag, const char* earlyType, const char* name = nullptr) {
    auto* o = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(o, tag);
    CC5SpecObject::SetRecordKind(o, kCC5RecordDataObject);
    CC5SpecObject::SetDataObjectFlag(o, 1);
    CC5SpecObject::SetEarlyType(o, earlyType);
    CC5SpecObject::SetName(o, name);
    CC5SpecBlock::AdoptObject(block, o);
    return o;
  }

  // A literal (record kind 2) of (family, code).
  CC5SpecObject* Literal(std::int32_t tag, int family = 5, int code = 0) {
    auto* o = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(o, tag);
    CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
    CC5SpecObject::SetTypeObject(o, Type(family, code));
    CC5SpecBlock::AdoptObject(block, o);
    return o;
  }

  // A named data block; the name and the strings are not copied.
  static CC5SpecDataBlock* Block(CC5SpecObject* o, const char* name, const BlockData& d = {}) {
    auto* b = new CC5SpecDataBlock(nullptr, 0);
    CC5SpecDataBlock::SetName(b, name);
    for (std::int32_t v : d.ints) CC5SpecDataBlock::AddInt(b, v);
    for (double v : d.reals) CC5SpecDataBlock::AddReal(b, v);
    for (std::int32_t v : d.references) CC5SpecDataBlock::AddReferenceTag(b, v);
    for (std::int32_t v : d.links) CC5SpecDataBlock::AddLinkTag(b, v);
    for (const char* v : d.strings) CC5SpecDataBlock::AddString(b, v);
    for (const auto& v : d.bytes) {
      auto* a = new CUtByteArray(static_cast<int>(v.size()));
      if (!v.empty()) std::memcpy(a->data, v.data(), v.size());
      CC5SpecDataBlock::AddByteArray(b, a);
    }
    if (d.flag != 0) CC5SpecDataBlock::SetFlag(b, d.flag);
    CC5SpecObject::AddDataBlock(o, b);
    return b;
  }

  static CC5SpecAttribute* Attribute(CC5SpecObject* o, const char* name, CC5SpecVal* value) {
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    if (value != nullptr) a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
    return a;
  }
  static CC5SpecAttribute* Ints(CC5SpecObject* o, const char* name, std::initializer_list<std::int32_t> values) {
    auto* v = new CC5SpecValInt;
    for (std::int32_t e : values) CC5SpecValInt::Append(v, e);
    return Attribute(o, name, v);
  }
  static CC5SpecAttribute* Reals(CC5SpecObject* o, const char* name, std::initializer_list<double> values) {
    auto* v = new CC5SpecValDouble;
    for (double e : values) CC5SpecValDouble::Append(v, e);
    return Attribute(o, name, v);
  }
  static CC5SpecAttribute* Strings(CC5SpecObject* o, const char* name, std::initializer_list<const char*> values) {
    auto* v = new CC5SpecValString(nullptr);
    for (const char* e : values) CC5SpecValString::Append(v, e);
    return Attribute(o, name, v);
  }
  static CC5SpecAttribute* Objects(CC5SpecObject* o, const char* name, std::initializer_list<CC5SpecObject*> values) {
    auto* v = new CC5SpecValSpecObject;
    for (CC5SpecObject* e : values) CC5SpecValSpecObject::Append(v, e);
    return Attribute(o, name, v);
  }
  // A link record naming the tag (byte 0 is 17, the tag at bytes 25..28).
  static CUtByteBlock* LinkRecord(std::int32_t tag) {
    auto* r = new CUtByteBlock(29);
    std::memset(r->array->data, 0, 29);
    r->array->data[0] = 17;
    std::memcpy(r->array->data + 25, &tag, 4);
    r->length = 29;
    return r;
  }
  // An attribute without value whose links name the tags.
  static CC5SpecAttribute* Links(CC5SpecObject* o, const char* name, std::initializer_list<std::int32_t> tags) {
    CC5SpecAttribute* a = Attribute(o, name, nullptr);
    for (std::int32_t t : tags) a->AddLink(LinkRecord(t));
    return a;
  }
  // A simple property with its integer value.
  static CC5SpecProperty* Property(CC5SpecObject* o, const char* name, std::int32_t value) {
    auto* p = new CC5SpecProperty(0);
    CC5SpecProperty::SetName(p, name);
    p->SetIntValue(value);
    CC5SpecObject::AddProperty(o, p);
    return p;
  }

  // A property with its record bytes; kind -1 takes 230 + length as a short block does.
  static CC5SpecProperty* Record(CC5SpecObject* o, const char* name, std::vector<std::uint8_t> bytes, int kind = -1) {
    auto* p = new CC5SpecProperty(0);
    CC5SpecProperty::SetName(p, name);
    p->SetKind(kind != -1 ? kind : 230 + static_cast<int>(bytes.size()));
    if (!bytes.empty()) {
      auto* record = new CUtByteArray(static_cast<int>(bytes.size()));
      std::memcpy(record->data, bytes.data(), bytes.size());
      p->SetData(record);
    }
    CC5SpecObject::AddProperty(o, p);
    return p;
  }
  // Hidden by its "VPGlobal" record.
  static void Hide(CC5SpecObject* o) { Record(o, "VPGlobal", {0x00, 0x09, 0x00}); }

  static constexpr unsigned char kEmpty[1] = {0};
  std::vector<std::unique_ptr<CC5SpecObject>> types;
  V5FileContext context;
  std::unique_ptr<CC5SpecBlock> owned;
  CC5SpecBlock* block;
};

}  // namespace annot_test
