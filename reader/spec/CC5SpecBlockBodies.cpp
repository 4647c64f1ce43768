// The body pass of the feature-container parser: links of every object (type
// object, owner, reference, link records) and its attribute values, in both
// body formats (before and from stream version 29), the bodies of data
// objects, and the post-parse pass that finds the root objects.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Closes a body, a value list or an optional field. The readers take one byte, compare it with
// this, and step back when it is something else, so that the byte is read again as data.
constexpr int kEndByte = 254;
// Bounds the loop in ReadAttributeValues, so a body without a closing end byte cannot keep it
// running; reaching the bound ends the loop without marking an error.
constexpr int kMaxValues = 100001;

// Throws a pointer, so a handler has to catch CC5Exception* rather than a reference.
[[noreturn]] void Fail(const char* message) { throw new CC5Exception(message); }

// Null equals nothing here, not even another null, so callers may pass the name of something that
// was not found.
bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// A link record taken from a descriptor: in the block's arena (never freed)
// or on the heap (freed here unless handed on).
class HeldRecord {
public:
  HeldRecord() = default;
  HeldRecord(const HeldRecord&) = delete;
  HeldRecord& operator=(const HeldRecord&) = delete;
  // The target's old record is freed before the new one is taken, and the source is left empty so
  // that its destructor frees nothing. The guard keeps a self-move from freeing the record it is
  // about to keep.
  HeldRecord& operator=(HeldRecord&& other) noexcept {
    if (this != &other) {
      Free();
      m_record = other.m_record;
      m_arena = other.m_arena;
      other.m_record = nullptr;
      other.m_arena = false;
    }
    return *this;
  }
  ~HeldRecord() { Free(); }
  // HandOver fills m_arena in the same call that yields the pointer; the two must stay together,
  // since Free decides by the flag whether to delete.
  void TakeFrom(CC5SpecDescriptor& d) {
    Free();
    m_record = d.HandOver(&m_arena);
  }
  CUtByteBlock* get() const { return m_record; }
  bool operator==(std::nullptr_t) const { return m_record == nullptr; }
  bool operator!=(std::nullptr_t) const { return m_record != nullptr; }
  // The record handed on with where it lives; nothing held after.
  CUtByteBlock* Release(bool* arena) {
    CUtByteBlock* r = m_record;
    *arena = m_arena;
    m_record = nullptr;
    m_arena = false;
    return r;
  }

private:
  // An arena record is merely forgotten, as its memory goes with the block's arena; deleting it
  // would free memory that never came from the heap.
  void Free() {
    if (!m_arena) delete m_record;
    m_record = nullptr;
    m_arena = false;
  }
  CUtByteBlock* m_record = nullptr;
  bool m_arena = false;
};

// Passes the record on together with where it lives, so that the object can tell whether to free
// it. With nothing held the call is still made, with null and arena false.
void GiveExternal(CC5SpecObject* object, HeldRecord& record) {
  bool arena = false;
  CUtByteBlock* r = record.Release(&arena);
  CC5SpecObject::SetExternalLink(object, r, arena);
}

void GiveSecondary(CC5SpecObject* object, HeldRecord& record) {
  bool arena = false;
  CUtByteBlock* r = record.Release(&arena);
  CC5SpecObject::SetSecondaryLink(object, r, arena);
}

// The choice of call carries the ownership: AddArenaLink for memory the attribute must not free,
// AddLink for heap records. An empty holder goes through AddLink as null.
void GiveLink(CC5SpecAttribute* a, HeldRecord& record) {
  bool arena = false;
  CUtByteBlock* r = record.Release(&arena);
  if (arena) a->AddArenaLink(r);
  else a->AddLink(r);
}

// What one descriptor read gave, copied out of the block's scratch descriptor.
struct Desc {
  // Bodies read up to four descriptors in a row through one scratch descriptor, so the fields must
  // be copied out before the next read. A record that is not given on is freed when the Desc
  // leaves its scope.
  CC5SpecObject* object = nullptr;
  bool hasNumber = false;
  std::int32_t number = 0;
  HeldRecord record;
};

// Creates the object list on first use, so repeated calls for one attribute append to the same
// list. When the attribute already holds a value of another kind the answer is null, and callers
// then still read their input but append nothing.
CC5SpecValSpecObject* ObjectValue(CC5SpecAttribute* a, CC5SpecArena& arena) {
  CC5SpecVal* value = CC5SpecAttribute::GetValue(a);
  if (value == nullptr) {
    auto* list = arena.New<CC5SpecValSpecObject>();
    a->SetValue(list);
    return list;
  }
  return CC5SpecVal::GetKind(value) == kCC5SpecValSpecObject ? static_cast<CC5SpecValSpecObject*>(value) : nullptr;
}

}  // namespace

// Reads one descriptor into a Desc (the record handed over).
#define READ_DESC(d)                                   \
  do {                                                 \
    CC5SpecDescriptor& scratch_ = ReadTypeDescriptor(); \
    (d).object = scratch_.object;                      \
    (d).hasNumber = scratch_.hasNumber;                \
    (d).number = scratch_.number;                      \
    (d).record.TakeFrom(scratch_);                     \
  } while (0)

void CC5SpecBlock::ReadFeatureBody(CC5SpecObject* object, int previous) {
  (void)previous;
  if (Version() >= 29) {
    ReadFeatureBodyNew(object);
  } else {
    ReadFeatureBodyOld(object);
  }
}

// The leading code picks one of many link layouts. The cases collect type (T), owner (O),
// reference (R), fallback owner (O2), external link (X) and link index (L), and the common tail
// stores them; cases that store for themselves clear useDefault. Fields nobody needs are read all
// the same, since the next field starts where the last one ended.
void CC5SpecBlock::ReadFeatureBodyNew(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  const int stored = s.ReadByte();
  int code = stored;
  // False means that the layout carries no type number. T then stays null and the type object set
  // earlier is left alone.
  bool indexFlag = true;
  // From version 35 most codes are stored with a second byte and are mapped back to the numbers of
  // the switch. Stored 20 followed by 0 becomes 22 without a type number, and followed by another
  // value becomes 18; stored 8 becomes 6 and its second byte is skipped. Codes 1, 5, 85 and the
  // end byte have no second byte.
  if (v >= 35 && stored != 1 && stored != 5 && stored != 85 && stored != kEndByte) {
    if (stored == 20 || stored == 28 || stored == 60 || stored == 84) {
      if (s.ReadByte() == 0) {
        code = stored + 2;
        indexFlag = false;
      } else {
        code = stored - 2;
      }
    } else if (stored == 92) {
      code = s.ReadByte() != 0 ? 90 : 92;
    } else {
      code = stored - 2;
      s.Skip(1);
    }
  }
  // An end byte in place of a code is an empty body: neither links nor attribute values follow, so
  // the method leaves before the tail.
  if (code == kEndByte) return;
  CC5SpecObject* T = nullptr;
  CC5SpecObject* O = nullptr;
  CC5SpecObject* R = nullptr;
  CC5SpecObject* O2 = nullptr;
  HeldRecord X;
  std::int32_t L = -1;
  bool useDefault = true;
  auto K = [&]() { return TypeObjectByNumber(s.ReadInt()); };
  // Number 57 gives link index 57; number 0 means that the tag has to be taken from the link
  // record. Without a number the output keeps its value, here -1.
  auto linkTagOr = [](const Desc& d, std::int32_t* out) {
    if (d.hasNumber) *out = d.number == 0 ? CUtByteBlock::GetLinkTag(d.record.get()) : d.number;
  };
  const bool startup = s.GetContainerKind() == kCC5StartupCameraContainer;
  switch (code) {
    case 1: {
      const char* text = s.ReadString();
      if (startup) CC5SpecObject::SetExtraText(object, text);
      break;
    }
    case 2:
      // The next byte tells the two forms apart without moving the cursor. The descriptor form is
      // read to get past it and leaves T null.
      if (s.PeekByte() == 0xE5) {
        Desc d;
        READ_DESC(d);
      } else {
        T = K();
      }
      break;
    case 4: {
      Desc d1, d2;
      READ_DESC(d1);
      T = d1.object;
      READ_DESC(d2);
      O = d2.object;
      break;
    }
    case 5: {
      const char* text = s.ReadString();
      if (startup) CC5SpecObject::SetExtraText(object, text);
      Desc d;
      READ_DESC(d);
      break;
    }
    case 6:
    case 66:
    case 18:
    case 82: {
      T = K();
      Desc d;
      READ_DESC(d);
      O = d.object;
      // The link index is needed just when the owner is not an object of this block.
      if (O == nullptr) linkTagOr(d, &L);
      if (code == 82) {
        Desc d2;
        READ_DESC(d2);
        R = d2.object;
      }
      if (code == 18 || code == 82) {
        useDefault = false;
        if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
        // An object of type (8,4) keeps the owner it has; the descriptor's object is not stored
        // for it as owner.
        if (!CC5SpecObject::IsOfType(object, 8, 4)) CC5SpecObject::SetOwner(object, O);
        // From version 35 code 18 has its one object serve as both owner and reference.
        if (code == 18 && v >= 35) CC5SpecObject::SetReference(object, O);
        if (d.record != nullptr) GiveExternal(object, d.record);
        CC5SpecObject::SetLinkIndex(object, L);
      }
      break;
    }
    case 10:
    case 16: {
      useDefault = false;
      // The byte is put back unless it is the end byte, which is consumed and ends the links here.
      const int b = s.ReadByte();
      if (b == kEndByte) break;
      s.StepBack();
      HeldRecord x1;
      if (b == 0xE5) {
        Desc d;
        READ_DESC(d);
        x1 = std::move(d.record);
      } else {
        s.ReadInt();
      }
      Desc d2;
      READ_DESC(d2);
      // The second descriptor counts as owner just when the first gave a record. In the integer
      // form both fields are read past and the object's links stay as they were.
      if (x1 != nullptr) {
        GiveExternal(object, x1);
        CC5SpecObject::SetOwner(object, d2.object);
      }
      break;
    }
    case 14:
    case 22: {
      if (indexFlag) T = K();
      Desc d1, d2;
      READ_DESC(d1);
      O = d1.object;
      // L comes from the object's tag, else from the descriptor's number; having neither is a
      // format error. Code 22 stores L as the reference tag, code 14 leaves it to the tail.
      if (O != nullptr) {
        L = CC5SpecObject::GetTag(O);
      } else if (d1.hasNumber) {
        L = d1.number;
      } else {
        Fail("NULL Pointer");
      }
      READ_DESC(d2);
      R = d2.object;
      if (d2.hasNumber && d2.record != nullptr) {
        CC5SpecObject::SetLinkIndex(object, d2.number);
        GiveExternal(object, d2.record);
      }
      if (code == 22) {
        useDefault = false;
        if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
        CC5SpecObject::SetReferenceTag(object, L);
        CC5SpecObject::SetOwner(object, R);
        if (d1.record != nullptr) GiveSecondary(object, d1.record);
      }
      break;
    }
    case 20:
    case 80: {
      useDefault = false;
      Desc d1, d2, d3;
      READ_DESC(d1);
      T = R = d1.object;
      // A record in the first descriptor identifies the type; a missing number is passed as 0.
      if (d1.record != nullptr) CC5SpecObject::IdentifyType(object, d1.hasNumber ? d1.number : 0, s.GetReleaseNumber(), true);
      // An object whose descriptor names no type object is registered as a type itself.
      AddTypeObject(T != nullptr ? T : object);
      READ_DESC(d2);
      O = d2.object;
      READ_DESC(d3);
      R = d3.object;
      if (code == 20) {
        if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
        // This layout has no reference, which is marked by tag -1. Owner is the third descriptor's
        // object here, but the second's for code 80.
        CC5SpecObject::SetReferenceTag(object, -1);
        CC5SpecObject::SetOwner(object, R);
        if (d2.record != nullptr) GiveExternal(object, d2.record);
      } else {
        CC5SpecObject::SetTypeObject(object, T != nullptr ? T : object);
        CC5SpecObject::SetOwner(object, O);
      }
      break;
    }
    case 26:
    case 28: {
      if (code == 26) T = K();
      Desc d1, d2;
      READ_DESC(d1);
      O = d1.object;
      READ_DESC(d2);
      R = d2.object;
      // Code 28 has no type number and instead two trailing integers, read to reach the next
      // field.
      if (code == 28) {
        s.ReadInt();
        s.ReadInt();
      }
      break;
    }
    case 30:
    case 62:
    case 86: {
      if (indexFlag) T = K();
      Desc d1, d2, d3;
      READ_DESC(d1);
      O = d1.object;
      if (code == 62) {
        s.ReadString();
        s.ReadInt();
      }
      READ_DESC(d2);
      R = d2.object;
      READ_DESC(d3);
      O2 = d3.object;
      // The third descriptor is the external link. Its object becomes the fallback owner for codes
      // 30 and 62; for code 86 the tail is not run and X frees its record on leaving the method.
      if (O2 == nullptr) linkTagOr(d3, &L);
      X = std::move(d3.record);
      if (code == 86) {
        useDefault = false;
        if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
        CC5SpecObject::SetOwner(object, R);
      }
      break;
    }
    case 54:
    case 84:
    case 85: {
      useDefault = false;
      if (code == 85) s.ReadString();
      Desc d1, d2;
      READ_DESC(d1);
      T = d1.object;
      READ_DESC(d2);
      O = d2.object;
      // Code 54 names the owner by tag after a string and an integer, while 84 and 85 use a third
      // descriptor. GetObjectById gives null for an unknown tag, which is then stored as no owner.
      if (code == 54) {
        s.ReadString();
        s.ReadInt();
        R = GetObjectById(this, s.ReadInt());
      } else {
        Desc d3;
        READ_DESC(d3);
        R = d3.object;
        if (code == 84 && v < 35) s.ReadInt();
      }
      if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
      CC5SpecObject::SetOwner(object, R);
      break;
    }
    case 90: {
      T = K();
      // Held in 64 bits so that negating the lowest 32-bit value cannot overflow. The sign does
      // not affect the number of integers read: -3 and 3 both read three.
      const std::int64_t n = s.ReadInt();
      for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i) s.ReadInt();
      // A byte below 0x80 is an optional field and is used up; from 0x80 on it already belongs to
      // the descriptor and goes back.
      if (s.ReadByte() >= 0x80) s.StepBack();
      Desc d;
      READ_DESC(d);
      O = d.object;
      break;
    }
    case 92:
    case 94: {
      Desc d1, d2, d3, d4;
      // Code 94 gives the type by number and the owner in its first descriptor; code 92 gives the
      // type in the first and the owner in the second. From the reference on the two run alike.
      if (code == 94) T = K();
      READ_DESC(d1);
      if (code == 92) {
        T = d1.object;
        READ_DESC(d2);
        O = d2.object;
      } else {
        O = d1.object;
        s.ReadInt();
      }
      READ_DESC(d3);
      R = d3.object;
      READ_DESC(d4);
      O2 = d4.object;
      X = std::move(d4.record);
      break;
    }
    default: {
      // From version 35 a zero may stand before the descriptor; another value is the descriptor's
      // first byte and is put back.
      if (v >= 35 && s.ReadByte() != 0) s.StepBack();
      Desc d;
      READ_DESC(d);
      T = d.object;
      s.ReadString();
      s.ReadInt();
      R = GetObjectById(this, s.ReadInt());
      break;
    }
  }
  // A null T leaves the type from the header in place, whereas owner, reference and link index are
  // overwritten even when nothing was found. O2 steps in as owner just when O is null.
  if (useDefault) {
    if (T != nullptr) CC5SpecObject::SetTypeObject(object, T);
    CC5SpecObject::SetOwner(object, O);
    CC5SpecObject::SetReference(object, R);
    if (O == nullptr && O2 != nullptr) CC5SpecObject::SetOwner(object, O2);
    if (X != nullptr) GiveExternal(object, X);
    CC5SpecObject::SetLinkIndex(object, L);
  }
  if (v >= 27) {
    // The position is kept before the prefix is read past, so the record points at the prefix and
    // not at the first attribute.
    Keep(object->GetOffsets(), 8, s.GetPosition());
    s.Skip(1);
    s.ReadByte();
    s.ReadWord32();
  }
  ReadAttributeValues(object);
}

// The first byte packs a type number in its upper five bits and three flags below: 1 a reference
// descriptor, 2 tag words, 4 an owner descriptor. Byte 37 is 4 * 8 + 5, so type number 4 with
// flags 1 and 4. Type, reference, tag words and owner follow in that order, then the attribute
// values.
void CC5SpecBlock::ReadFeatureBodyOld(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  // A typed object's body is a single byte, with no links or attributes.
  if (CC5SpecObject::GetRecordKind(object) == kCC5RecordTypedObject) {
    s.Skip(1);
    return;
  }
  // Skips an end byte that stands before the body. It looks one byte further, hence the test for
  // two bytes left, and keeps the cursor in place when 0x80 follows.
  if (s.GetRemaining() >= 2 && s.GetData()[s.GetPosition()] == kEndByte && s.GetData()[s.GetPosition() + 1] != 0x80) {
    s.Skip(1);
  }
  const CC5SpecObject* headerType = CC5SpecObject::GetTypeObject(object);
  CC5SpecObject* T = CC5SpecObject::GetTypeObject(object);
  CC5SpecObject* R = T;
  CC5SpecObject* O = nullptr;
  CC5SpecObject* O2 = nullptr;
  const char* text = nullptr;
  const int f = s.ReadByte();
  // Holds the first byte plus 256 while this body is read, except that 244 gives 0x2F4, which is
  // 244 + 512. It returns to 0 at the end of the method.
  m_bodyMode = f == 244 ? 0x2F4 : f + 256;
  std::int32_t N = f >> 3;
  bool explicitNumber = false;
  // Five bits cannot hold large numbers, so a 0 or 1 may be followed by 253 and the full number.
  // Byte 13 gives 1; with 253 and integer 40 after it, N becomes 40 and counts as explicit.
  if (N <= 1) {
    if (s.ReadByte() == 253) {
      N = s.ReadInt();
      explicitNumber = true;
    } else {
      s.StepBack();
    }
  }
  const std::int32_t cnt = m_typeObjects.Count();
  // An implicit number counts two per list entry, so it is halved before the comparison: with 3
  // entries, 8 stands for the fourth and is beyond, while 7 stands for the third and is not.
  const bool beyond = explicitNumber ? cnt < N : cnt < N / 2;
  if (N != 0) {
    std::int32_t index = -1;
    if (cnt == 0 || N < 1 || beyond) {
      // An explicit number past a filled list falls back to the last entry: 9 with five entries
      // gives index 4. An implicit one past the list selects nothing and T stays the header's
      // type.
      if (explicitNumber && cnt > 0 && N > cnt) index = cnt - 1;
    } else if (!explicitNumber) {
      // Up to version 14 the number is the plain 1-based position, later twice that: 6 gives index
      // 5 or index 2.
      if (v <= 14) {
        index = N - 1;
      } else if (N / 2 >= 1) {
        index = N / 2 - 1;
      }
      // Reached by early versions, where beyond halves the number but the index does not: with 4
      // entries, 6 passes as 3 but gives index 5, a format error.
      if (index >= cnt) Fail("Invalid Vector Subscipt");
    } else {
      index = N - 1;
      if (index >= cnt || N < 1) Fail("Invalid Vector Subscipt");
    }
    if (index >= 0) {
      CC5SpecObject* entry = m_typeObjects.GetAt(index, nullptr);
      if (entry != nullptr) T = R = entry;
    }
  }
  bool descriptorRecord = false;
  // Number 0 means that the type is spelled out in a descriptor. Its object becomes T just when
  // the header gave no type, but its tag is stored as reference tag in both cases.
  if (N == 0) {
    Desc d;
    READ_DESC(d);
    if (d.record != nullptr) {
      descriptorRecord = true;
      CC5SpecObject::IdentifyType(object, d.hasNumber ? d.number : 0, s.GetReleaseNumber(), true);
    }
    if (d.object != nullptr) CC5SpecObject::SetReferenceTag(object, CC5SpecObject::GetTag(d.object));
    if (headerType == nullptr) T = R = d.object;
  }
  // Nothing named a type: no header type, no list entry, no descriptor object or record. The body
  // then has a descriptor and a text, and flags 1 and 2 are not looked at.
  const bool untyped = T == nullptr && !descriptorRecord;
  if (untyped) {
    Desc d;
    READ_DESC(d);
    O = d.object;
    text = s.ReadString();
    if (s.GetContainerKind() == kCC5StartupCameraContainer) CC5SpecObject::SetExtraText(object, text);
  } else {
    bool secondary = false;
    if ((f & 1) != 0) {
      Desc d;
      READ_DESC(d);
      secondary = d.record != nullptr;
      GiveSecondary(object, d.record);
      O2 = d.object;
      // Without an object in the block the descriptor's number stands in as the tag, 0 when it had
      // none.
      CC5SpecObject::SetReferenceTag(object, O2 != nullptr ? CC5SpecObject::GetTag(O2) : d.number);
    }
    if ((f & 2) != 0) {
      const std::int32_t x = s.ReadInt();
      CC5SpecObject::SetSecondTagWord(object, x);
      // The integer's last byte is read again to see how the zero was written: below 0x80, two
      // further integers belong to this field.
      if (x == 0) {
        s.StepBack();
        if (s.ReadByte() < 0x80) {
          s.ReadInt();
          s.ReadInt();
        }
      }
      // 0x82 announces one more integer; another byte is the start of the next field.
      if (s.ReadByte() == 0x82) {
        s.ReadInt();
      } else {
        s.StepBack();
      }
    }
    // A type spelled out here is registered so that later bodies can name it by its position;
    // without a type object the object stands for its own type.
    if (N == 0) AddTypeObject(T != nullptr ? R : object);
    // With neither a reference object nor a secondary record, the type object doubles as
    // reference.
    if (O2 == nullptr && !secondary) O2 = T;
  }
  CC5SpecObject* newOwner = nullptr;
  bool hasNewOwner = false;
  bool planeBranch = false;
  if ((f & 4) != 0) {
    hasNewOwner = true;
    // The untyped branch has already read the descriptor that names the owner, so it is reused;
    // reading another here would take bytes of the next field.
    if (beyond && m_standardPlanes && untyped) {
      newOwner = O;
      planeBranch = true;
    } else {
      Desc d;
      READ_DESC(d);
      newOwner = d.object;
      // A non-zero number is the link index as it stands; number 0 sends the search to the
      // record's own tag. This must come before GiveExternal, which empties d.record.
      if (d.hasNumber && d.number != 0) {
        CC5SpecObject::SetLinkIndex(object, d.number);
      } else if (d.hasNumber && d.record != nullptr) {
        CC5SpecObject::SetLinkIndex(object, CUtByteBlock::GetLinkTag(d.record.get()));
      }
      GiveExternal(object, d.record);
    }
  }
  if (CC5SpecObject::GetTypeObject(object) == nullptr) CC5SpecObject::SetTypeObject(object, T != nullptr ? T : object);
  // An object that is its own type gets no reference, so it does not point at itself.
  CC5SpecObject::SetReference(object, T == object ? nullptr : O2);
  CC5SpecObject::SetThirdLink(object, O);
  // Without a text of its own the object takes its type's body text. The type object must be set
  // by now, or there would be nothing to take it from.
  CC5SpecObject::SetBodyText(object, text != nullptr ? text : CC5SpecObject::GetBodyText(CC5SpecObject::GetTypeObject(object)));
  // One optional field may stand here: 0x80 to 0xE4 starts an integer, 0xE5 to 0xFC a descriptor,
  // and both are read past. Other bytes are used up, except that a low one after the reused owner
  // goes back.
  const int b = s.ReadByte();
  if (b >= 0x80 && b <= 0xE4) {
    s.StepBack();
    s.ReadInt();
  } else if (b >= 0xE5 && b <= 0xFC) {
    s.StepBack();
    Desc d;
    READ_DESC(d);
  } else if (planeBranch && b < 0x80) {
    s.StepBack();
  }
  // Without flag 4 the owner set earlier survives; with it the owner is replaced, even by null.
  if (hasNewOwner) CC5SpecObject::SetOwner(object, newOwner);
  if (v == 27 || v == 28) SectionPrefix();
  ReadAttributeValues(object);
  m_bodyMode = 0;
}

// Reads pairs of name and value up to the end byte. The attribute's declared type and list flag
// decide how a value is read, so the declarations must be in place before.
void CC5SpecBlock::ReadAttributeValues(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  for (int i = 0; i < kMaxValues; ++i) {
    if (s.ReadByte() == kEndByte) return;
    s.StepBack();
    const char* name = s.ReadString();
    CC5SpecAttribute* a = CC5SpecObject::FindAttribute(object, name, CC5SpecStream::NameKey(name));
    // How long a value is follows from its declaration, so an unknown name cannot be skipped. The
    // object is flagged and the rest of its values are left unread.
    if (a == nullptr) {
      CC5SpecObject::SetParseError(object);
      return;
    }
    // Asks ReadListValue to keep a name beside each link of this list.
    if (Same(name, "paramout") && CC5SpecObject::IsOfType(object, 5, 173)) a->SetCollectLinkNamesFlag(1);
    const int type = a->GetTypeKind();
    Keep(a->GetOffsets(), kCC5AttrValueStart, s.GetPosition());
    // 253 marks a value made of one descriptor and a string, whatever the declared type; otherwise
    // the byte already belongs to the value.
    if (s.ReadByte() != 253) {
      s.StepBack();
      if (a->GetListFlag() != 0) {
        ReadListValue(type, a);
      } else {
        ReadReferenceValue(type, a);
      }
      Keep(a->GetOffsets(), kCC5AttrValueEnd, s.GetPosition());
      continue;
    }
    // For other types the descriptor and string are read past and nothing is stored.
    const bool objects = type == 23 || type == 26;
    CC5SpecValSpecObject* list = objects ? ObjectValue(a, m_arena) : nullptr;
    Desc d;
    READ_DESC(d);
    if (list != nullptr) {
      if (d.hasNumber) {
        CC5SpecObject* byTag = GetObjectById(this, d.number);
        if (byTag != nullptr) CC5SpecValSpecObject::Append(list, byTag);
      }
      if (d.object != nullptr) CC5SpecValSpecObject::Append(list, d.object);
    }
    s.ReadString();
    Keep(a->GetOffsets(), kCC5AttrValueEnd, s.GetPosition());
  }
}

// A list is a count, a second integer when the count is not 0, and the entries in a form set by
// type and stream version. A leading end byte means no value at all. A negative count runs no
// loop.
void CC5SpecBlock::ReadListValue(int type, CC5SpecAttribute* a) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  if (s.ReadByte() == kEndByte) return;
  s.StepBack();
  const std::int32_t n = s.ReadInt();
  if (n != 0) s.ReadInt();
  switch (type) {
    case 7: {
      auto* value = m_arena.New<CC5SpecValDouble>();
      a->SetValue(value);
      for (std::int32_t i = 0; i < n; ++i) CC5SpecValDouble::Append(value, s.ReadReal());
      return;
    }
    case 8:
    case 28: {
      auto* value = m_arena.New<CC5SpecValInt>();
      a->SetValue(value);
      for (std::int32_t i = 0; i < n; ++i) {
        // Such an integer is kept twice: its four raw bytes after the marker, and its value.
        // Stepping back 5 bytes, marker and word, lets ReadInt take the same bytes again.
        if (s.PeekByte() == 0x80) {
          unsigned char word[4];
          s.Skip(1);
          s.ReadBytes(word, 4);
          CC5SpecAttribute::AppendRawWord(a, word);
          s.Skip(-5);
        }
        CC5SpecValInt::Append(value, s.ReadInt());
      }
      return;
    }
    case 10: {
      const int b = s.PeekByte();
      // A lead byte in this range means that the entries are single items to pass over, integers
      // before version 29 and bytes from then on.
      if (b > 0x80 && b != 0xFF) {
        for (std::int32_t i = 0; i < n; ++i) {
          if (v < 29) s.ReadInt();
          else s.Skip(1);
        }
        return;
      }
      if (n < 0) return;
      const int kind = s.GetContainerKind();
      // Other container kinds do not keep the bytes; the skip below then moves the cursor past
      // them.
      if (n > 0 && (kind == kCC5PartContainer || kind == kCC5NewSceneContainer || kind == kCC5WorkSceneContainer)) {
        // The length is checked against the bytes left before the buffer is made.
        if (static_cast<std::uint32_t>(n) > s.GetRemaining()) CC5SpecStream::ThrowRange();
        // One zeroed byte more than the data, so 5 bytes sit in a buffer of 6 and end in a zero.
        auto* buffer = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(n) + 1, 1));
        a->SetRawBytes(buffer, n);
      }
      const unsigned char* held = nullptr;
      const int length = CC5SpecAttribute::GetRawBytes(a, &held);
      // A buffer kept from an earlier list is filled only when it is large enough.
      if (held != nullptr && length >= n) {
        s.ReadBytes(const_cast<unsigned char*>(held), n);
      } else {
        s.Skip(n);
      }
      return;
    }
    case 18: {
      auto* value = m_arena.New<CC5SpecValString>(m_context);
      a->SetValue(value);
      for (std::int32_t i = 0; i < n; ++i) CC5SpecValString::Append(value, s.ReadString());
      return;
    }
    case 23:
    case 26:
      for (std::int32_t i = 0; i < n; ++i) {
        // Taken before the entry is read, because the test for the trailing integer needs the byte
        // the entry began with: an entry that is just an end byte has none.
        const int first = s.PeekByte();
        // An entry that reads nothing leaves the same byte for every later one.
        if (first < 121) break;
        ReadReferenceValue(type, a);
        if (v == 25 && s.GetReleaseNumber() == 17) {
          const int b = s.PeekByte();
          if (b == 0x80 || b == 0x81) s.ReadInt();
        }
        if (v >= 26 && first != kEndByte) s.ReadInt();
      }
      return;
    case 24:
      for (std::int32_t i = 0; i < n; ++i) {
        ReadReferenceValue(24, a);
        if (v == 25 && s.GetReleaseNumber() == 17 && s.ReadByte() != 0x81) s.StepBack();
        if (v >= 26) s.ReadInt();
      }
      return;
    case 11:
      break;
    default:
      return;
  }
  const bool collect = a->GetCollectLinkNamesFlag() != 0;
  if (v >= 17 && v <= 25) {
    const char* flags = s.ReadString();
    if (flags == nullptr || *flags == '\0') return;
    // Arriving here means type 11. In these versions a flag string comes before the entries, and
    // an empty one ends the list at once.
    auto* list = m_arena.New<CC5SpecValSpecObject>();
    a->SetValue(list);
    const std::size_t length = std::strlen(flags);
    for (std::int32_t i = 0; i < n; ++i) {
      char flag = '0';
      // A single character applies to the first entry alone. In a longer string the flags stand at
      // even positions: for "0 1", entry 0 reads position 0 and entry 1 reads position 2. Entries
      // past the end count as '0'.
      if (length == 1) {
        flag = i == 0 ? flags[0] : '0';
      } else if (2 * static_cast<std::size_t>(i) < length) {
        flag = flags[2 * static_cast<std::size_t>(i)];
      }
      // A flagged entry consists of a string and adds neither object nor link.
      if (flag != '0') {
        s.ReadString();
        continue;
      }
      Desc d;
      bool read = false;
      const char* name = nullptr;
      const int x = s.ReadByte();
      if (x == 251) {
        const int y = s.PeekByte();
        if (y >= 0x80 && y <= 0xE4) {
          CC5SpecObject* found = GetObjectById(this, s.ReadInt());
          CC5SpecValSpecObject::Append(list, found);
        } else if (y >= 0xE5 && y <= 0xFC) {
          READ_DESC(d);
          read = true;
        }
      } else if (x == 252) {
        s.ReadInt();
        // This reader fills m_scratch directly, so the object and record are copied by hand
        // instead of through READ_DESC.
        ReadListTypeDescriptor(m_scratch);
        d.object = m_scratch.object;
        d.record.TakeFrom(m_scratch);
        read = true;
      } else if (x == 253) {
        READ_DESC(d);
        read = true;
        name = s.ReadString();
      } else {
        s.StepBack();
        READ_DESC(d);
        read = true;
      }
      if (collect) a->AppendLinkName(name);
      // The tag form after 251 has already appended its object and has no record, so it is passed
      // over here.
      if (read) {
        GiveLink(a, d.record);
        CC5SpecValSpecObject::Append(list, d.object);
      }
    }
    a->SetCollectLinkNamesFlag(0);
    return;
  }
  // Left are versions below 17 and from 26. The list must be set on the attribute before the loop,
  // because entries of form 5 reach it again through ReadReferenceValue.
  auto* list = m_arena.New<CC5SpecValSpecObject>();
  a->SetValue(list);
  for (std::int32_t i = 0; i < n; ++i) {
    Desc d;
    // For the early versions the descriptors are read past and their records freed; the list stays
    // empty.
    if (v < 26) {
      READ_DESC(d);
      continue;
    }
    const int b = s.ReadByte();
    if (b == 7) {
      if (s.ReadByte() != kEndByte) {
        s.StepBack();
        s.ReadInt();
        ReadListTypeDescriptor(m_scratch);
        d.object = m_scratch.object;
        d.record.TakeFrom(m_scratch);
      }
    } else if (b == 10) {
      s.ReadString();
      continue;
    } else if (b == 5) {
      if (s.ReadByte() != kEndByte) {
        s.StepBack();
        ReadReferenceValue(type, a);
      }
    } else {
      READ_DESC(d);
    }
    // When names are collected an object is appended even if it is null, which keeps objects,
    // links and names in step. Form 5 is left out because ReadReferenceValue has appended its own.
    // Without collecting, null objects are dropped and the record is freed with d.
    if (collect) {
      if (b != 5) CC5SpecValSpecObject::Append(list, d.object);
      GiveLink(a, d.record);
    } else if (d.object != nullptr) {
      CC5SpecValSpecObject::Append(list, d.object);
    }
    const char* name = nullptr;
    // Forms 5 and 7 have no name, but they share the closing integer. Form 10 has left the loop
    // body before.
    if (b != 5 && b != 7) name = s.ReadString();
    s.ReadInt();
    // The name list grows one entry per link, so it is never written past its end.
    if (collect) a->AppendLinkName(name);
  }
}

// Type 24 stores an integer and a link record per call; types 23, 26 and 11 store an object of the
// block and perhaps a record. Repeated calls append, which is how ReadListValue builds its lists.
void CC5SpecBlock::ReadReferenceValue(int type, CC5SpecAttribute* a) {
  CC5SpecStream& s = *m_stream;
  if (type == 24) {
    CC5SpecVal* value = CC5SpecAttribute::GetValue(a);
    if (value == nullptr) {
      value = m_arena.New<CC5SpecValInt>();
      a->SetValue(value);
    }
    // The value is created before this test, so an attribute with nothing in it still ends up with
    // an empty integer list.
    if (s.ReadByte() == kEndByte) return;
    s.StepBack();
    if (Version() >= 4) {
      const std::int32_t word = s.ReadInt();
      if (CC5SpecVal::GetKind(value) == kCC5SpecValInt) CC5SpecValInt::Append(static_cast<CC5SpecValInt*>(value), word);
    }
    // The record goes to the arena with its bytes: nothing to allocate or
    // free per link.
    const unsigned char* bytes = nullptr;
    const std::int32_t length = s.ReadByteBlockInPlace(&bytes);
    if (CUtByteBlock* placed = length > 0 ? NewArenaRecord(bytes, length) : nullptr) {
      a->AddArenaLink(placed);
      return;
    }
    // Taken for an empty record or when the arena has no memory. This copy is on the heap and goes
    // through AddLink, so it is freed with its holder.
    CUtByteArray* array = CC5SpecStream::CopyByteBlock(bytes, length);
    auto* block = new CUtByteBlock();
    block->array = array;
    block->length = array->length;
    a->AddLink(block);
    return;
  }
  if (type != 23 && type != 26 && type != 11) return;
  CC5SpecValSpecObject* list = ObjectValue(a, m_arena);
  Desc d;
  READ_DESC(d);
  CC5SpecObject* target = d.object;
  // A positive number is tried as a tag when the descriptor gave no object. An unknown tag appends
  // nothing, but the record below is still kept as a link.
  if (target == nullptr && d.hasNumber && d.number >= 1) target = GetObjectById(this, d.number);
  if (list != nullptr && target != nullptr) CC5SpecValSpecObject::Append(list, target);
  if (d.record != nullptr) GiveLink(a, d.record);
}

// Lays record, array and bytes out in one allocation.
CUtByteBlock* CC5SpecBlock::NewArenaRecord(const unsigned char* bytes, std::int32_t length) {
  // Rounds the record's size up to the array's alignment: a record of 12 bytes with an alignment
  // of 8 would put the array at (12 + 7) / 8 * 8 = 16. The bytes follow without padding, as they
  // need no alignment.
  constexpr std::size_t kArrayAt = (sizeof(CUtByteBlock) + alignof(CUtByteArray) - 1) / alignof(CUtByteArray) * alignof(CUtByteArray);
  constexpr std::size_t kBytesAt = kArrayAt + sizeof(CUtByteArray);
  auto* place = static_cast<unsigned char*>(m_arena.Allocate(kBytesAt + static_cast<std::size_t>(length)));
  if (place == nullptr) return nullptr;
  // A negative size allocates nothing; the array then points at the copy.
  auto* array = ::new (place + kArrayAt) CUtByteArray(-1);
  array->data = place + kBytesAt;
  std::memcpy(array->data, bytes, static_cast<std::size_t>(length));
  array->length = length;
  // The record sits at the very start. None of the three parts may be deleted; the link must be
  // marked as an arena one.
  auto* block = ::new (place) CUtByteBlock();
  block->array = array;
  block->length = length;
  return block;
}

// The code byte exists from version 29 and is stored on the object, because the two helper readers
// ask for it again; before that it counts as 0.
void CC5SpecBlock::ReadDataObjectBody(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  int code = 0;
  if (v >= 29) {
    code = s.ReadByte();
    CC5SpecObject::SetDataBodyCode(object, code);
  }
  if (CC5SpecObject::IsDataObject(object) == 1) {
    ReadNamedBlockReferences(object);
    return;
  }
  if (s.ReadByte() != kEndByte) {
    s.StepBack();
    // From version 35 the codes 0, 2 and 128 have no integer here, so the byte just put back
    // belongs to the next field.
    if (!((code == 0 || code == 2 || code == 128) && v >= 35)) s.ReadInt();
  }
  if (code != 0 && v < 35) s.ReadInt();
  if ((CC5SpecObject::GetLiteralFlags(object) & 1) != 0) {
    ReadLocationBody(object);
  } else if (v >= 27) {
    if (v >= 29 && code == 20) s.ReadInt();
    s.ReadInt();
    s.ReadString();
    s.ReadString();
    s.Skip(1);
  }
}

void CC5SpecBlock::ReadLocationBody(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  auto readList = [&]() {
    const std::int32_t n = s.ReadInt();
    for (std::int32_t i = 0; i < n; ++i) {
      Desc d;
      READ_DESC(d);
      // An entry without an object is kept as 0, so positions stay true. Both lists go into the
      // same id list: three entries and then two make five, with nothing to mark the border.
      CC5SpecObject::AppendIdListItem(object, d.object != nullptr ? CC5SpecObject::GetTag(d.object) : 0);
    }
  };
  if (v >= 27) {
    if (v >= 29 && CC5SpecObject::GetDataBodyCode(object) == 20) s.ReadInt();
    s.ReadInt();
    s.ReadString();
    s.ReadString();
    readList();
    readList();
    s.Skip(1);
  } else {
    // The later form without its two strings: the owner, a compact, then the
    // two lists, the support's tag heading the first.
    s.ReadInt();
    s.ReadInt();
    readList();
    readList();
  }
}

void CC5SpecBlock::ReadNamedBlockReferences(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  // Remembered because version 28 has a second integer just when the field was not an end byte.
  const bool present = s.ReadByte() != kEndByte;
  if (present) s.StepBack();
  if (v < 29) {
    s.ReadInt();
    if (v == 28 && present) s.ReadInt();
  } else {
    const int code = CC5SpecObject::GetDataBodyCode(object);
    if (code == 16) s.ReadInt();
    if (code == 20) {
      if (s.PeekByte() == 0xE5) {
        Desc d;
        READ_DESC(d);
      } else {
        s.ReadInt();
      }
      s.ReadInt();
    }
  }
  if (v >= 27) {
    const std::int32_t n = s.ReadInt();
    for (std::int32_t i = 0; i < n; ++i) {
      CC5SpecDataBlock* block = CC5SpecObject::GetDataBlock(object, i);
      // The count comes from the body, the blocks from the header; a body that names more blocks
      // than the object has is a format error.
      if (block == nullptr) Fail("Invalid Vector Subscipt");
      Keep(block->GetOffsets(), kCC5BlockReferencesStart, s.GetPosition());
      s.ReadString();
      s.ReadString();
      // 1 stands for a block without references. Otherwise the byte opens the reference lists,
      // which one more byte closes.
      if (s.ReadByte() != 1) {
        s.StepBack();
        ReadBlockReferences(block);
        s.Skip(1);
      }
      Keep(block->GetOffsets(), kCC5BlockReferencesEnd, s.GetPosition());
    }
    return;
  }
  for (int i = 0; i < CC5SpecObject::GetDataBlockCount(object); ++i) {
    CC5SpecDataBlock* block = CC5SpecObject::GetDataBlock(object, i);
    const int classCode = CC5SpecDataBlock::GetClassCode(block);
    // The older form has no count of its own: class code 1500 gives two sets of references, 7
    // gives one, and 0 or below none.
    const int passes = classCode > 1000 ? 2 : classCode > 0 ? 1 : 0;
    for (int pass = 0; pass < passes; ++pass) {
      if (s.ReadInt() != 0) {
        ReadBlockReferences(block);
      } else {
        s.StepBack();
      }
    }
  }
}

// Two counted lists follow each other. Entries of the first may bring an identifier and a link tag
// along with the reference tag; the second gives tags alone.
void CC5SpecBlock::ReadBlockReferences(void* dataBlock) {
  CC5SpecStream& s = *m_stream;
  auto* block = static_cast<CC5SpecDataBlock*>(dataBlock);
  // A positive number wins over the object's tag. -1 stands for neither, and the callers drop
  // whatever is not above 0.
  auto tagOf = [](const Desc& d) {
    if (d.hasNumber && d.number > 0) return d.number;
    return d.object != nullptr ? CC5SpecObject::GetTag(d.object) : -1;
  };
  const std::int32_t m = s.ReadInt();
  for (std::int32_t j = 0; j < m; ++j) {
    // The block's flag is decided by the byte before the second entry, so a list of fewer than two
    // entries leaves it untouched.
    if (j == 1) CC5SpecDataBlock::SetFlag(block, s.PeekByte() != kEndByte ? 1 : 0);
    Desc d;
    READ_DESC(d);
    const std::int32_t t = tagOf(d);
    char text[64];
    bool hasText = false;
    std::int32_t linkTag = 0;
    if (d.record != nullptr) {
      const CUtByteArray* bytes = CUtByteBlock::GetArray(d.record.get());
      if (CUtByteArray::GetLength(bytes) <= 0) Fail("Error While Parsing SpecContainer");
      // Bytes 2 to 17 of the record become four words, lowest byte first: 01 02 00 00 gives 0x201,
      // printed as "201". At most 35 characters and the closing zero result, well within text.
      std::uint32_t w[4] = {0, 0, 0, 0};
      for (int q = 0; q < 16; ++q) {
        const int byte = CUtByteArray::GetAt(bytes, 2 + q);
        if (byte > 0) w[q / 4] |= static_cast<std::uint32_t>(byte) << (8 * (q % 4));
      }
      std::snprintf(text, sizeof text, "%x_%x_%x_%x", w[0], w[1], w[2], w[3]);
      hasText = true;
      linkTag = CUtByteBlock::GetLinkTag(d.record.get());
    }
    if (t > 0) {
      CC5SpecDataBlock::AddReferenceTag(block, t);
      // Called for each stored tag of this list, with null when there was no record, so that
      // identifiers can be matched to tags.
      CC5SpecDataBlock::AddReferenceId(block, hasText ? text : nullptr);
    }
    if (linkTag > 0) CC5SpecDataBlock::AddLinkTag(block, linkTag);
  }
  const std::int32_t k = s.ReadInt();
  for (std::int32_t j = 0; j < k; ++j) {
    Desc d;
    READ_DESC(d);
    const std::int32_t t = tagOf(d);
    if (t > 0) CC5SpecDataBlock::AddReferenceTag(block, t);
  }
}

void CC5SpecBlock::PostParse() {
  const int n = m_features.Count();
  if (n >= 2) {
    for (int i = 1; i < n; ++i) {
      CC5SpecObject* feature = m_features.GetAt(i, nullptr);
      m_root = nullptr;
      m_mainTool = nullptr;
      if (i == 1) m_root = feature;
      // The first feature of type (8,4) or (10,2) ends the search, and just the former supplies a
      // main tool. Feature 0 is not examined.
      if (CC5SpecObject::IsOfType(feature, 8, 4)) {
        m_root = feature;
        m_mainTool = CC5SpecObject::GetAttributeObject(feature, "MainTool", 0);
        break;
      }
      if (CC5SpecObject::IsOfType(feature, 10, 2)) {
        m_root = feature;
        break;
      }
    }
  }
  const int kind = m_stream->GetContainerKind();
  if (kind == kCC5PartContainer || kind == kCC5ProductDocumentContainer || kind == kCC5ProductContainer) {
    for (int i = 1; i < n; ++i) {
      CC5SpecObject* feature = m_features.GetAt(i, nullptr);
      // The first feature with this property wins; its value is not looked at.
      if (CC5SpecObject::HasProperty(feature, "IsRoot")) {
        m_rootProduct = feature;
        break;
      }
    }
  }  if (kind == kCC5PartContainer) {
    // Drops the tree of an earlier run, so the pass can be repeated without leaking it.
    delete m_tree;
    m_tree = new CC5SpecToolTree;
    CC5BuildToolTree(this, m_tree);
  }
}

void CC5SpecBlock::RegisterExtensions(CC5SpecBlock* b) {
  if (b == nullptr) return;
  // Nothing is registered while the last error is one of these two.
  const int last = CC5GetLastError();
  if (last == 1002 || last == 1005) return;
  for (int i = 0; i < b->m_features.Count(); ++i) {
    CC5SpecObject* feature = b->m_features.GetAt(i, nullptr);
    if (!CC5SpecObject::IsOfType(feature, 20, 2)) continue;
    CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(feature, "ListOfExtensions", 0);
    if (!Same(CC5SpecObject::GetName(extension), "CATTPSExtension")) continue;
    CC5SpecAttribute* sets = CC5SpecObject::FindAttribute(extension, "TPSSets");
    if (CC5SpecAttribute::GetLinkCount(sets) < 1) continue;
    // The first link of the set must lead to a data object of this same block, so the objects have
    // to be read before this runs.
    const int tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(sets, 0));
    if (GetDataObjectById(b, tag) == nullptr || CC5SpecObject::GetExternalLink(feature) == nullptr) continue;
    // Features sharing a link index overwrite each other, and the last in list order stays.
    b->m_extensions[feature->GetLinkIndex()] = CC5SpecObject::GetTag(feature);
  }
}

std::int32_t CC5SpecBlock::GetExtensionTag(const CC5SpecBlock* b, std::int32_t linkIndex) {
  if (b == nullptr) return -1;
  const auto it = b->m_extensions.find(linkIndex);
  return it == b->m_extensions.end() ? -1 : it->second;
}

std::int32_t CC5SpecBlock::GetTechnoResultTag(CC5SpecBlock* b, std::int32_t bodyId) {
  if (b == nullptr) return 0;
  if (!b->m_technoResultsBuilt) {
    // Set before anything is built, so the map is made once. Features added later are not seen,
    // and if one of the two errors below stands at the first call, the map stays empty and later
    // calls answer 0.
    b->m_technoResultsBuilt = true;
    const int last = CC5GetLastError();
    if (last != 2002 && last != 2006) {
      for (int i = 0; i < b->m_features.Count(); ++i) {
        CC5SpecObject* feature = b->m_features.GetAt(i, nullptr);
        if (!CC5SpecObject::IsOfType(feature, 16, 1)) continue;
        CC5SpecVal* imported = nullptr;
        CC5SpecVal* body = nullptr;
        // A feature counts just when the attribute is present and its first integer is 0; a
        // missing attribute rules it out as well.
        if (CC5SpecObject::GetAttributeValue(feature, "TechnoResultIsImport", kCC5SpecValInt, &imported) < 1 ||
            CC5SpecValInt::GetAt(static_cast<CC5SpecValInt*>(imported), 0) != 0) {
          continue;
        }
        if (CC5SpecObject::GetAttributeValue(feature, "TechnoResultBodyId", kCC5SpecValInt, &body) < 1) continue;
        // With the same body identifier on two features the later one replaces the earlier.
        b->m_technoResults[CC5SpecValInt::GetAt(static_cast<CC5SpecValInt*>(body), 0)] = CC5SpecObject::GetTag(feature);
      }
    }
  }
  const auto it = b->m_technoResults.find(bodyId);
  return it == b->m_technoResults.end() ? 0 : it->second;
}
