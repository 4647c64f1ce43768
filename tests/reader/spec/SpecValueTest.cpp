// Spec values and attributes: the four value kinds with their answers outside
// the lists and on null, the Latin-1 folding of string copies, the attribute's
// owned records and flags, and the link tag of a link record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecVal.h"

TEST(CC5SpecValueTest, KindsCountsAndElements) {
  CC5SpecValInt ints;
  CC5SpecValInt::Append(&ints, 7);
  CC5SpecValInt::Append(&ints, -3);
  CC5SpecValInt::Append(&ints, 7);
  EXPECT_EQ(CC5SpecVal::GetKind(&ints), 0);
  EXPECT_EQ(CC5SpecVal::GetCount(&ints), 3);
  EXPECT_EQ(CC5SpecValInt::GetAt(&ints, 0), 7);
  EXPECT_EQ(CC5SpecValInt::GetAt(&ints, 1), -3);
  EXPECT_EQ(CC5SpecValInt::GetAt(&ints, 2), 7);
  EXPECT_EQ(CC5SpecValInt::GetAt(&ints, 3), -1);
  EXPECT_EQ(CC5SpecValInt::GetAt(&ints, -1), -1);
  EXPECT_EQ(CC5SpecValInt::GetAt(nullptr, 0), -1);
  CC5SpecValInt::Append(nullptr, 1);

  CC5SpecValDouble doubles;
  CC5SpecValDouble::Append(&doubles, 2.5);
  EXPECT_EQ(CC5SpecVal::GetKind(&doubles), 1);
  EXPECT_EQ(CC5SpecValDouble::GetAt(&doubles, 0), 2.5);
  EXPECT_EQ(CC5SpecValDouble::GetAt(&doubles, 1), -1.0);
  EXPECT_EQ(CC5SpecValDouble::GetAt(nullptr, 0), -1.0);

  CC5SpecValSpecObject objects;
  auto* fake = reinterpret_cast<CC5SpecObject*>(&doubles);  // only stored and handed back
  CC5SpecValSpecObject::Append(&objects, fake);
  CC5SpecValSpecObject::Append(&objects, nullptr);
  EXPECT_EQ(CC5SpecVal::GetKind(&objects), 3);
  EXPECT_EQ(CC5SpecVal::GetCount(&objects), 2);
  EXPECT_EQ(CC5SpecValSpecObject::GetAt(&objects, 0), fake);
  EXPECT_EQ(CC5SpecValSpecObject::GetAt(&objects, 1), nullptr);
  EXPECT_EQ(CC5SpecValSpecObject::GetAt(&objects, 2), nullptr);
  EXPECT_EQ(CC5SpecValSpecObject::GetAt(nullptr, 0), nullptr);

  EXPECT_EQ(CC5SpecVal::GetKind(nullptr), 4);
  EXPECT_EQ(CC5SpecVal::GetCount(nullptr), 0);

  // Through the base class, the virtual destructor frees the storage.
  CC5SpecVal* owned = new CC5SpecValInt;
  CC5SpecValInt::Append(static_cast<CC5SpecValInt*>(owned), 1);
  delete owned;
}

// Values of one element and of many: every element keeps its place while the
// storage grows.
TEST(CC5SpecValueTest, ElementsKeepTheirOrderAsTheValueGrows) {
  for (int n : {1, 2, 4, 5, 9, 1000}) {
    SCOPED_TRACE(n);
    CC5SpecValInt ints;
    CC5SpecValDouble doubles;
    for (int i = 0; i < n; ++i) {
      CC5SpecValInt::Append(&ints, 3 * i - 7);
      CC5SpecValDouble::Append(&doubles, 0.5 * i);
    }
    ASSERT_EQ(CC5SpecVal::GetCount(&ints), n);
    ASSERT_EQ(CC5SpecVal::GetCount(&doubles), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(CC5SpecValInt::GetAt(&ints, i), 3 * i - 7);
      EXPECT_EQ(CC5SpecValDouble::GetAt(&doubles, i), 0.5 * i);
    }
    EXPECT_EQ(CC5SpecValInt::GetAt(&ints, n), -1);
    EXPECT_EQ(CC5SpecValDouble::GetAt(&doubles, n), -1.0);
  }
}

TEST(CC5SpecValueTest, StringCopiesFoldToLatin1WhenTheContextAsks) {
  const struct {
    const char* text;
    const char* off;
    const char* on;
  } cases[] = {
      {"\xC3\xA9", "\xC3\xA9", "\xE9"},
      {"\xC2\xB0", "\xC2\xB0", "\xB0"},
      {"A\xC3", "A\xC3", "A\x40"},  // a last C3 pairs with the terminator
      {"A\xC2", "A\xC2", "A"},      // a last C2 gives a zero byte that ends the copy
      {"Caf\xC3\xA9 au lait", "Caf\xC3\xA9 au lait", "Caf\xE9 au lait"},
  };
  for (int option : {0, 1}) {
    V5FileContext context;
    context.ReadOption11 = option;
    CC5SpecValString strings(&context);
    for (const auto& c : cases) CC5SpecValString::Append(&strings, c.text);
    CC5SpecValString::Append(&strings, "");
    CC5SpecValString::Append(&strings, nullptr);
    EXPECT_EQ(CC5SpecVal::GetKind(&strings), 2);
    int i = 0;
    for (const auto& c : cases) {
      char* copy = CC5SpecValString::GetCopyAt(&strings, i);
      ASSERT_NE(copy, nullptr);
      EXPECT_STREQ(copy, option ? c.on : c.off);
      EXPECT_NE(copy, CC5SpecValString::GetAt(&strings, i));
      std::free(copy);
      ++i;
    }
    EXPECT_EQ(CC5SpecValString::GetCopyAt(&strings, i), nullptr);      // empty text
    EXPECT_EQ(CC5SpecValString::GetCopyAt(&strings, i + 1), nullptr);  // null element
    EXPECT_EQ(CC5SpecValString::GetCopyAt(&strings, i + 2), nullptr);  // past the list
    EXPECT_EQ(CC5SpecValString::GetCopyAt(&strings, -1), nullptr);
  }
  EXPECT_EQ(CC5SpecValString::GetCopyAt(nullptr, 0), nullptr);
  CC5SpecValString noContext(nullptr);
  CC5SpecValString::Append(&noContext, "\xC3\xA9");
  char* copy = CC5SpecValString::GetCopyAt(&noContext, 0);
  EXPECT_STREQ(copy, "\xC3\xA9");
  std::free(copy);
}

TEST(CC5SpecValueTest, AttributeOwnsItsRecordsAndAnswersOnNull) {
  CC5SpecAttribute a(1);
  ASSERT_NE(a.GetOffsets(), nullptr);
  for (int i = 0; i < kCC5AttrOffsetCount; ++i) EXPECT_EQ(a.GetOffsets()[i], 0);
  CC5SpecAttribute plain(0);
  EXPECT_EQ(plain.GetOffsets(), nullptr);

  EXPECT_EQ(CC5SpecAttribute::GetName(&a), nullptr);
  CC5SpecAttribute::SetName(&a, "MainTool");
  EXPECT_STREQ(CC5SpecAttribute::GetName(&a), "MainTool");
  EXPECT_EQ(CC5SpecAttribute::GetValue(&a), nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetTypeCode(&a), 0);
  EXPECT_EQ(CC5SpecAttribute::GetLegacyFlag(&a), 0);
  EXPECT_EQ(CC5SpecAttribute::GetLinkCount(&a), 0);
  const unsigned char* raw = reinterpret_cast<const unsigned char*>(&a);
  EXPECT_EQ(CC5SpecAttribute::GetRawBytes(&a, &raw), -1);
  EXPECT_EQ(raw, nullptr);

  a.SetTypeCode(10);
  a.SetLegacyFlag(1);
  EXPECT_EQ(a.GetTypeKind(), 10);
  EXPECT_EQ(CC5SpecAttribute::GetTypeCode(&a), 10);
  EXPECT_EQ(CC5SpecAttribute::GetLegacyFlag(&a), 1);

  auto* value = new CC5SpecValInt;
  CC5SpecValInt::Append(value, 5);
  a.SetValue(value);
  a.SetValue(new CC5SpecValDouble);  // the first value is freed
  EXPECT_EQ(CC5SpecVal::GetKind(CC5SpecAttribute::GetValue(&a)), 1);

  auto* link = new CUtByteBlock(40);
  a.AddLink(link);
  a.AddLink(nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetLinkCount(&a), 1);
  EXPECT_EQ(CC5SpecAttribute::GetLink(&a, 0), link);
  EXPECT_EQ(CC5SpecAttribute::GetLink(&a, 1), nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetLink(&a, -1), nullptr);

  auto* octets = static_cast<unsigned char*>(std::malloc(3));
  std::memcpy(octets, "\x01\x02\x03", 3);
  a.SetRawBytes(octets, 3);
  EXPECT_EQ(CC5SpecAttribute::GetRawBytes(&a, &raw), 3);
  EXPECT_EQ(raw, octets);

  const unsigned char w1[4] = {0x80, 1, 2, 3};
  const unsigned char w2[4] = {4, 5, 6, 7};
  EXPECT_EQ(CC5SpecAttribute::AppendRawWord(&a, w1), 1);
  EXPECT_EQ(CC5SpecAttribute::AppendRawWord(&a, w2), 2);
  EXPECT_EQ(CC5SpecAttribute::AppendRawWord(&a, nullptr), -1);
  EXPECT_EQ(CC5SpecAttribute::GetRawWordCount(&a), 2);
  EXPECT_EQ(std::memcmp(CC5SpecAttribute::GetRawWord(&a, 1), w2, 4), 0);
  EXPECT_EQ(CC5SpecAttribute::GetRawWord(&a, 2), nullptr);

  const unsigned char descriptor[46] = {0x20, 0x07};
  a.SetDescriptor(descriptor, 46);
  const unsigned char* held = nullptr;
  EXPECT_EQ(CC5SpecAttribute::GetDescriptor(&a, &held), 46);
  EXPECT_EQ(held, descriptor);
  EXPECT_EQ(CC5SpecAttribute::GetDescriptor(nullptr, &held), 0);
  EXPECT_EQ(held, nullptr);
  // Link names grow as they come; a null name stays null.
  for (int i = 0; i < 300; ++i) a.AppendLinkName(i % 3 == 0 ? nullptr : "paramout");
  EXPECT_EQ(CC5SpecAttribute::GetLinkNameCount(&a), 300);
  EXPECT_EQ(CC5SpecAttribute::GetLinkName(&a, 0), nullptr);
  EXPECT_STREQ(CC5SpecAttribute::GetLinkName(&a, 299), "paramout");
  EXPECT_EQ(CC5SpecAttribute::GetLinkName(&a, 300), nullptr);
  a.SetLinkIdList(new std::int32_t[2]{1, 9});
  a.SetLinkIdList(new std::int32_t[3]{2, 9, 10});
  EXPECT_EQ(CC5SpecAttribute::GetLinkIdList(&a)[0], 2);

  const CC5SpecAttribute* none = nullptr;
  EXPECT_EQ(CC5SpecAttribute::GetName(none), nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetValue(none), nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetTypeCode(none), -1);
  EXPECT_EQ(CC5SpecAttribute::GetLegacyFlag(none), 0);
  EXPECT_EQ(CC5SpecAttribute::GetLinkCount(none), 0);
  EXPECT_EQ(CC5SpecAttribute::GetLink(none, 0), nullptr);
  raw = octets;
  EXPECT_EQ(CC5SpecAttribute::GetRawBytes(none, &raw), -1);
  EXPECT_EQ(raw, octets);  // untouched
  EXPECT_EQ(CC5SpecAttribute::AppendRawWord(nullptr, w1), -1);
  EXPECT_EQ(CC5SpecAttribute::GetRawWord(none, 0), nullptr);
  EXPECT_EQ(CC5SpecAttribute::GetRawWordCount(none), 0);
  CC5SpecAttribute::SetName(nullptr, "x");
}

TEST(CC5SpecValueTest, LinkTagOfALinkRecord) {
  const auto record = [](int size, int lengthField, unsigned char first) {
    auto* block = new CUtByteBlock(size);
    for (int i = 0; i < size; ++i) CUtByteArray::SetAt(block->array, i, static_cast<unsigned char>(i));
    CUtByteArray::SetAt(block->array, 0, first);
    block->length = lengthField;
    return block;
  };
  const struct {
    int size, lengthField;
    unsigned char first;
    int tag;
  } cases[] = {
      {40, 40, 17, 0x1C1B1A19},  // bytes 25..28 = 19 1A 1B 1C, little-endian
      {29, 29, 17, 0x1C1B1A19},
      {29, 26, 17, 0x1C1B1A19},
      {29, 25, 17, 0},
      {28, 28, 17, 0},
      {40, 40, 16, 0},
      {40, 40, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CUtByteBlock* block = record(c.size, c.lengthField, c.first);
    EXPECT_EQ(CUtByteBlock::GetLinkTag(block), c.tag);
    delete block;
  }
  // Zeros among the four bytes or elsewhere do not matter.
  CUtByteBlock* block = record(40, 40, 17);
  for (int i = 1; i < 40; ++i) {
    if (i != 26) CUtByteArray::SetAt(block->array, i, 0);
  }
  EXPECT_EQ(CUtByteBlock::GetLinkTag(block), 0x1A00);
  delete block;
  CUtByteBlock empty;
  EXPECT_EQ(CUtByteBlock::GetLinkTag(&empty), 0);
  EXPECT_EQ(CUtByteBlock::GetLinkTag(nullptr), 0);
  double* doubles = CC5NewDoubleArray(4);
  EXPECT_NE(doubles, nullptr);
  std::free(doubles);
  EXPECT_EQ(CC5NewDoubleArray(-1), nullptr);
}

namespace {

// A link record placed in an arena with its array and bytes, as a parse places it.
CUtByteBlock* ArenaRecord(CC5SpecArena& arena, const char* bytes, int length) {
  auto* block = ::new (arena.Allocate(sizeof(CUtByteBlock))) CUtByteBlock();
  auto* array = ::new (arena.Allocate(sizeof(CUtByteArray))) CUtByteArray(-1);
  array->data = static_cast<unsigned char*>(arena.Allocate(static_cast<std::size_t>(length)));
  std::memcpy(array->data, bytes, static_cast<std::size_t>(length));
  array->length = length;
  block->array = array;
  block->length = length;
  return block;
}

std::string LinkBytes(const CC5SpecAttribute* a, int i) {
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(a, i);
  if (link == nullptr || link->array == nullptr) return "?";
  return std::string(reinterpret_cast<const char*>(link->array->data), static_cast<std::size_t>(link->length));
}

}  // namespace

// Arena link records are never freed by the attribute; a heap record added
// after them turns them into heap copies, and one added before them makes
// them come as copies: every record reads the same either way, and each
// heap one is freed once (the sanitizer checks).
TEST(CC5SpecValueTest, ArenaAndHeapLinkRecordsMix) {
  CC5SpecArena arena;
  {
    auto* a = arena.New<CC5SpecAttribute>(0);
    a->AddArenaLink(ArenaRecord(arena, "abc", 3));
    a->AddArenaLink(ArenaRecord(arena, "defg", 4));
    EXPECT_TRUE(a->NeedsDestroying());  // the list of two has a buffer of its own
    auto* heap = new CUtByteBlock(2);
    std::memcpy(heap->array->data, "hi", 2);
    heap->length = 2;
    a->AddLink(heap);
    a->AddArenaLink(ArenaRecord(arena, "jk", 2));
    ASSERT_EQ(CC5SpecAttribute::GetLinkCount(a), 4);
    EXPECT_EQ(LinkBytes(a, 0), "abc");
    EXPECT_EQ(LinkBytes(a, 1), "defg");
    EXPECT_EQ(LinkBytes(a, 2), "hi");
    EXPECT_EQ(LinkBytes(a, 3), "jk");
    EXPECT_TRUE(a->NeedsDestroying());
    delete a;
  }
  {
    // One arena record and a one-element arena value: nothing to destroy.
    auto* a = arena.New<CC5SpecAttribute>(0);
    a->AddArenaLink(ArenaRecord(arena, "x", 1));
    auto* value = arena.New<CC5SpecValInt>();
    a->SetValue(value);
    CC5SpecValInt::Append(value, 7);
    EXPECT_FALSE(value->NeedsDestroying());
    EXPECT_FALSE(a->NeedsDestroying());
    // A second element moves the elements to a buffer of their own.
    CC5SpecValInt::Append(value, 8);
    EXPECT_TRUE(value->NeedsDestroying());
    EXPECT_TRUE(a->NeedsDestroying());
    EXPECT_EQ(CC5SpecValInt::GetAt(value, 1), 8);
    delete a;
  }
}
