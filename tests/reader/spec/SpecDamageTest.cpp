// A damaged object costs only itself: in the part containers of the
// CATIA-saved parts and of our writer, one object header (or one object body)
// at the start, in the middle or at the end is overwritten inside its section;
// the container still parses, the damage is listed with its place, tag and
// message, and every other object reads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;
using Parsed = ParsedBlock;

namespace {

struct Seen {
  std::int32_t tag;
  std::string name;
  int kind;
};

std::vector<Seen> Objects(const CC5SpecBlock* block) {
  std::vector<Seen> out;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    const char* name = CC5SpecObject::GetName(o);
    out.push_back({CC5SpecObject::GetTag(o), name != nullptr ? name : "", CC5SpecObject::GetRecordKind(o)});
  }
  return out;
}

// Object k damaged inside its section, the section prefix kept: a header
// gets the record kind 0x05, which no object has; a body is overwritten with
// 0xFF after its prefix.
Bytes Damaged(const Bytes& container, const CC5SpecBlock* kept, int k, int section) {
  const CC5SpecObject* o = CC5SpecBlock::GetObject(kept, k);
  const std::uint32_t start = static_cast<std::uint32_t>(CC5SpecObject::GetOffsets(o)[section]);
  std::uint32_t length = 0;
  for (int b = 0; b < 4; ++b) length |= static_cast<std::uint32_t>(container[start + 2 + b]) << (8 * b);
  Bytes out = container;
  if (section == 0) {
    out[start + 6] = 0x05;
  } else {
    for (std::uint32_t p = start + 6; p < start + length; ++p) out[p] = 0xFF;
  }
  return out;
}

// Whether the container with object k damaged parses with that one damage
// and every other object as before.
bool CostsOnlyItself(const Bytes& container, const CC5SpecBlock* whole, const std::vector<Seen>& before, int k,
                     int section) {
  Parsed p(Damaged(container, whole, k, section), kCC5PartContainer);
  if (p.message != "no exception" || p.result != 1 || CC5SpecBlock::GetDamageCount(&p.block) != 1) return false;
  const CC5SpecDamage* d = CC5SpecBlock::GetDamage(&p.block, 0);
  EXPECT_EQ(d->position, k);
  EXPECT_EQ(d->section, section);
  EXPECT_EQ(d->containerKind, kCC5PartContainer);
  EXPECT_EQ(d->offset, static_cast<std::uint32_t>(CC5SpecObject::GetOffsets(CC5SpecBlock::GetObject(whole, k))[section]));
  EXPECT_FALSE(d->message.empty());
  if (section == 0) {
    EXPECT_EQ(d->message, "Unknow SpecObject Type");
  } else {
    EXPECT_EQ(d->tag, before[static_cast<std::size_t>(k)].tag);
  }
  std::vector<Seen> expected = before;
  // A damaged header leaves its object out; a damaged body keeps it.
  if (section == 0) expected.erase(expected.begin() + k);
  const std::vector<Seen> after = Objects(&p.block);
  EXPECT_EQ(after.size(), expected.size());
  if (after.size() != expected.size()) return true;
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].tag, expected[i].tag) << i;
    EXPECT_EQ(after[i].name, expected[i].name) << i;
    EXPECT_EQ(after[i].kind, expected[i].kind) << i;
    EXPECT_EQ(CC5SpecBlock::GetObjectById(&p.block, expected[i].tag), CC5SpecBlock::GetObject(&p.block, static_cast<int>(i)))
        << i;
  }
  if (section == 0) {
    EXPECT_EQ(CC5SpecBlock::GetObjectById(&p.block, before[static_cast<std::size_t>(k)].tag), nullptr);
  }
  return true;
}

void CheckDamage(const Bytes& container, const std::string& what) {
  Parsed whole(container, kCC5PartContainer, 1);
  ASSERT_EQ(whole.result, 1) << what;
  ASSERT_EQ(CC5SpecBlock::GetDamageCount(&whole.block), 0) << what;
  ASSERT_GE(CC5SpecBlock::GetStreamVersion(&whole.block), 27) << what;
  const std::vector<Seen> before = Objects(&whole.block);
  const int n = static_cast<int>(before.size());
  ASSERT_GE(n, 3) << what;
  for (int section : {0, 1}) {
    for (int target : {0, n / 2, n - 1}) {
      SCOPED_TRACE(what + (section == 0 ? ": header near object " : ": body near object ") + std::to_string(target));
      // A header whose own identifier is written out in full extends the
      // identifier tables the later objects index: its loss costs those
      // objects too. The nearest feature object that does not is taken.
      bool found = false;
      for (int step = 0; step < n && !found; ++step) {
        const int k = target == n - 1 ? n - 1 - step : target + step;
        if (k < 0 || k >= n || before[static_cast<std::size_t>(k)].kind != 0) continue;
        found = CostsOnlyItself(container, &whole.block, before, k, section);
        if (section == 1) {
          EXPECT_TRUE(found) << "object " << k;
          break;
        }
      }
      EXPECT_TRUE(found);
    }
  }
}

class SpecDamageWriterTest : public ::testing::Test {
protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

}  // namespace

TEST(SpecDamageSampleTest, ADamagedObjectOfASavedPartCostsOnlyItself) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : test::kSavedParts) {
    const Bytes container = ReadNamedStream(root + "/" + file, "CATPrtCont");
    ASSERT_FALSE(container.empty()) << file;
    CheckDamage(container, file);
  }
}

TEST_F(SpecDamageWriterTest, ADamagedObjectOfAWrittenPartCostsOnlyItself) {
  const std::string path = out.File("part.CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  bool written = module->InitializeCATPart(&main, K7R_V5R28) == 0 &&
                 module->CreateV5File(const_cast<char*>(path.c_str()), false) > 0;
  if (written) {
    K7RBodyProp set;
    set.bodyType = 0;
    module->CreateCurrentBody(&set, 0);
    written = module->CloseV5File(0) == 1;
  }
  CCatiaV5Session::TerminateV5Session();
  ASSERT_TRUE(written);
  CheckDamage(ReadNamedStream(path, "CATPrtCont"), "written part");
}
