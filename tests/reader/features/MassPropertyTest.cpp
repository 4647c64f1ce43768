// Measure features built by hand in a "contmeasure" block: the measure
// kinds, the component reads and their status codes, the vector defaults,
// the display state, the axis-system flag and the up-to-date comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "reader/features/CC5MassProperty.h"
#include "tests/reader/features/FeatureFixture.h"

namespace {

// A link record naming the object with that tag.
CUtByteBlock* LinkTo(std::int32_t tag) {
  // Byte 0 is set to 17 and the tag fills the last four bytes, 25 to 28, in the machine's own byte
  // order. All others stay zero, so the length of 29 must hold as long as the tag sits at offset
  // 25.
  CUtByteArray bytes(29);
  std::memset(bytes.data, 0, 29);
  bytes.data[0] = 17;
  std::memcpy(bytes.data + 25, &tag, sizeof tag);
  auto* block = new CUtByteBlock(bytes);
  block->length = 29;
  return block;
}

// Repeated tags are kept: {50, 50} adds two link records to the attribute, which gets links only
// and no value.
void Links(CC5SpecObject* o, const char* name, std::initializer_list<std::int32_t> tags) {
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  for (std::int32_t t : tags) a->AddLink(LinkTo(t));
  CC5SpecObject::AddAttribute(o, a);
}

// The table holds pointers to the two member blocks and leaves its other slots null. A copied
// Measures would still point into the blocks of the source, so use it in place.
struct Measures {
  feature_test::Fixture part;     // slot 1
  feature_test::Fixture measure;  // slot 6
  CC5SpecBlock* table[13] = {};
  Measures() {
    table[1] = &part.block;
    table[6] = &measure.block;
  }
  CC5SpecObject* Real(std::int32_t tag, double v) {
    CC5SpecObject* o = measure.Add(tag, 5, 1);
    feature_test::Fixture::Doubles(o, {v});
    return o;
  }
};

}  // namespace

TEST(MassProperty, KindsComponentsAndStamps) {
  Measures m;
  CC5SpecObject* solid = m.part.Add(50, 8, 7);
  CC5SpecObject::SetUpdateStamp(solid, 12);
  // Inertia (35): components 0..6, the sixth an integer literal.
  CC5SpecObject* inertia = m.measure.Add(100, 13, 35, nullptr, "Inertia.1");
  CC5SpecObject* asInt = m.measure.Add(107, 5, 1);
  feature_test::Fixture::Ints(asInt, "x", {3});
  // Position 5 gets tag 106, added without a value, so the vector read further down finds a
  // component that is present but empty.
  feature_test::Fixture::Objects(inertia, "Components",
                                 {m.Real(101, 1.5), m.Real(102, 2.5), m.Real(103, 3.5), m.Real(104, 4.5),
                                  m.Real(105, 5.5), m.measure.Add(106, 5, 1), m.Real(108, 7.5)});
  Links(inertia, "_Selection", {50, 50});
  feature_test::Fixture::Ints(inertia, "_UpDateStamp", {12});
  // Volume (18) with "Dims" named "Volume"; another with "Area".
  CC5SpecObject* volume = m.measure.Add(200, 13, 18);
  feature_test::Fixture::Objects(volume, "Dims", {m.measure.Add(201, 5, 1, nullptr, "Volume")});
  feature_test::Fixture::Objects(volume, "Components", {m.Real(202, 9.0)});
  Links(volume, "Selection1", {50});
  feature_test::Fixture::Ints(volume, "GlobalAxisMode", {1});
  CC5SpecObject* area = m.measure.Add(300, 13, 18);
  feature_test::Fixture::Objects(area, "Dims", {m.measure.Add(301, 5, 1, nullptr, "Area")});
  m.measure.Add(400, 13, 7);

  struct KindRow {
    std::int32_t tag;
    int result, kind;
  };
  // Type code 35 gives 990. Code 18 gives 991 only when the "Dims" object is named "Volume"; with
  // "Area" it gives 2, as code 7 does, still with status 1. Tag 999 has no object and gives status
  // 4.
  for (const KindRow& r : {KindRow{100, 1, 990}, KindRow{200, 1, 991}, KindRow{300, 1, 2}, KindRow{400, 1, 2},
                           KindRow{999, 4, 2}}) {
    CC5MassProperty p(r.tag, m.table);
    int kind = 0;
    EXPECT_EQ(p.GetMeasureType(&kind), r.result) << r.tag;
    EXPECT_EQ(kind, r.kind) << r.tag;
    // The bogus non-null start value shows that GetMeasure writes null when it builds nothing.
    // Without that write, the delete below would run on address 1.
    CC5Measure* made = reinterpret_cast<CC5Measure*>(1);
    EXPECT_EQ(p.GetMeasure(&made), r.result) << r.tag;
    EXPECT_EQ(made != nullptr, r.kind != 2) << r.tag;
    delete made;
  }

  CC5MassProperty p(100, m.table);
  int state = 7;
  EXPECT_EQ(p.IsUpToDate(&state), 1);
  EXPECT_EQ(state, 1);  // stored 12 >= the solid's 12
  // Raising the solid's stamp makes the stored 12 less than 13, so the state drops to 0 while the
  // status stays 1. The same p sees the change, so the stamps are read at each call.
  CC5SpecObject::SetUpdateStamp(solid, 13);
  EXPECT_EQ(p.IsUpToDate(&state), 1);
  EXPECT_EQ(state, 0);
  CC5MassProperty v(200, m.table);
  EXPECT_EQ(v.IsUpToDate(&state), 0);  // one selection link
  EXPECT_EQ(state, -1);
  EXPECT_EQ(CC5MassProperty(400, m.table).IsUpToDate(&state), 2);
  CC5MassProperty none;
  EXPECT_EQ(none.IsUpToDate(&state), 4);

  CC5Measure* made = nullptr;
  ASSERT_EQ(p.GetMeasure(&made), 1);
  std::unique_ptr<CC5Measure> measure(made);
  // This downcast is unchecked and relies on tag 100 having kind 990, as the rows above confirm.
  auto* in = static_cast<CC5MeasureInertia*>(made);
  double value = 0;
  EXPECT_EQ(in->GetComponent0(&value), 1);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(in->GetComponent3(&value), 1);
  EXPECT_EQ(value, 4.5);
  double* vector = nullptr;
  // The vector starts at component 4, so its entry 0 is 5.5 and its entry 1 is the empty object at
  // position 5. The array is allocated even with status 13, and the caller frees it.
  EXPECT_EQ(in->GetComponentVector(&vector), 13);  // object 5 holds no value
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector[0], 5.5);
  EXPECT_EQ(vector[1], kCC5MeasureUnread);
  std::free(vector);
  int shown = 0, layer = 0;
  EXPECT_EQ(in->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(in->GetLayer(&layer), 1);
  EXPECT_EQ(layer, -1);

  // Overwriting the pointer loses nothing, because the inertia object already belongs to the
  // unique_ptr above.
  ASSERT_EQ(v.GetMeasure(&made), 1);
  std::unique_ptr<CC5Measure> vol(made);
  auto* vm = static_cast<CC5MeasureVolume*>(made);
  EXPECT_EQ(vm->GetComponent0(&value), 1);
  EXPECT_EQ(value, 9.0);
  // The volume has a single component, so index 1 is missing: status 4, with -1.0 written. The
  // vector read fails the same way but still returns an array to free.
  EXPECT_EQ(vm->GetComponent1(&value), 4);
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(vm->GetComponentVector(&vector), 4);
  EXPECT_EQ(vector[2], kCC5MeasureUnread);
  std::free(vector);
  bool flag = false;
  char* name = reinterpret_cast<char*>(1);
  EXPECT_EQ(vm->GetAxisSystem(&flag, &name), 1);
  EXPECT_TRUE(flag);
  EXPECT_EQ(name, nullptr);
}

TEST(MassProperty, IntegerComponentGivesZero) {
  Measures m;
  CC5SpecObject* inertia = m.measure.Add(100, 13, 35);
  CC5SpecObject* integer = m.measure.Add(101, 5, 1);
  auto* value = new CC5SpecValInt;
  CC5SpecValInt::Append(value, 4);
  CC5SpecObject::SetRecordKind(integer, kCC5RecordLiteral);
  CC5SpecObject::SetLiteralValue(integer, value);
  feature_test::Fixture::Objects(inertia, "Components", {integer});
  CC5MeasureInertia in(inertia);
  double v = 0;
  // A component that exists but holds an integer gives status 0, unlike the 4 of a missing one.
  // The -1.0 replaces the initial 0, so the output is written on this path too.
  EXPECT_EQ(in.GetComponent0(&v), 0);
  EXPECT_EQ(v, -1.0);
  int kind = 0;
  EXPECT_EQ(in.GetType(&kind), 1);
  EXPECT_EQ(kind, 990);
}
