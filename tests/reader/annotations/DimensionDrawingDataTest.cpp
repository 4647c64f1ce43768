// The drawing-data readers of linear dimensions on built models: the count
// gates of every block (one below, at and one above), the presets, the
// position, end and colour codes, the value-code remap, tolerances, value
// layout and texts, extension lines with their visibility and the short line.
#include <gtest/gtest.h>

#include <string>

#include "tests/reader/annotations/DimensionFixture.h"

using annot_test::AddRawTags;
using annot_test::BlockData;
using annot_test::DimModel;
using annot_test::IntsOf;
using annot_test::RealsOf;
using annot_test::SpecModel;
using annot_test::ZeroReals;
using annot_test::Zeros;

namespace {

// Lets null texts be compared and printed, since building std::string from null is undefined. An
// empty text stays different from a null one, and the readers are expected to turn the first into
// the second.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

TEST(DimensionDrawingData, ValueBlockGates) {
  // Integers (5), reals (4) and strings (1) of "DimValCompMain".
  for (int n : {4, 5, 6}) {
    DimModel m;
    BlockData d;
    d.ints = {7, 0, 22, 5, 1, 9};
    d.ints.resize(static_cast<std::size_t>(n));
    d.reals = {1.5, 2.5, 0.25, 0.75};
    // For n = 6 the resize appends a fifth real of 0.0, which then is the last one and takes the
    // place of 0.75.
    d.reals.resize(static_cast<std::size_t>(n - 1));
    // The colour is unpacked from the low byte upwards: 0x00302010 gives 0x10, 0x20, 0x30.
    AddRawTags(SpecModel::Block(m.value, "DimValCompMain", d), {0x00302010});
    auto dim = m.Make();
    DimensionValueInfo v;
    // These markers separate two kinds of fields: Code2 and Real1 keep the caller's value when the
    // block is too short, while Code3 and Real0 are reset to 0 and -1. The status is 1 in both
    // cases.
    v.Code2 = -7;
    v.Real1 = -7.0;
    ASSERT_EQ(dim->GetMainValue(&v), 1) << n;
    const bool ints = n >= 5;
    const bool reals = n - 1 >= 4;
    EXPECT_EQ(v.Code2, ints ? 22 : -7) << n;
    EXPECT_EQ(v.Code3, ints ? 5 : 0) << n;
    EXPECT_EQ(v.Code4, ints ? 1 : 0) << n;
    EXPECT_EQ(v.Color[0], ints ? 0x10 : 0) << n;
    EXPECT_EQ(v.Color[1], ints ? 0x20 : 0) << n;
    EXPECT_EQ(v.Color[2], ints ? 0x30 : 0) << n;
    EXPECT_DOUBLE_EQ(v.Real0, reals ? 1.5 : -1.0) << n;
    EXPECT_DOUBLE_EQ(v.Real1, reals ? 2.5 : -7.0) << n;
    // The real is scaled by 100, so 0.25 gives 25. The 20 is the preset, which also stays when the
    // real is 0, as the next test shows.
    EXPECT_DOUBLE_EQ(v.Real2Scaled, reals ? 25.0 : 20.0) << n;
    // The last real: 0.75 with four reals, 0 (kept at 100) with five.
    EXPECT_DOUBLE_EQ(v.LastRealScaled, n == 5 ? 75.0 : 100.0) << n;
    EXPECT_EQ(v.Texts, nullptr);
  }
}

TEST(DimensionDrawingData, ValueBlockPresetsTextsAndColours) {
  DimModel m;
  BlockData d;
  // A first integer of 255 means no colour: zeros are expected although a raw tag is attached
  // below.
  d.ints = {255, 0, 0, 0, 0};
  d.reals = {1.0, 2.0, 0.0, 3.0};
  // Twelve strings are stored and the first nine are compared; the empty second one has to come
  // back as null.
  d.strings = {"10", "", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  AddRawTags(SpecModel::Block(m.value, "DimValCompMain", d), {0x00302010});
  // The dual block keeps no raw tag: no colour.
  BlockData dual;
  dual.ints = {3, 0, 0, 0, 0};
  SpecModel::Block(m.value, "DimValCompDual", dual);
  SpecModel::Reals(m.drawing, "AnnPositionX", {12.5});
  SpecModel::Reals(m.drawing, "AnnPositionY", {-3.0});
  BlockData style;
  // Integer 1 picks which of the three scoring modes is set, so 2 sets ScoringMode2 alone.
  // Integers 6 to 8, 10 and 11 are copied to the style codes of the same number.
  style.ints = {0, 2, 0, 0, 0, 0, 61, 62, 63, 0, 70, 71};
  SpecModel::Block(m.value, "DimValStyle", style);
  // Thirteen reals are the fewest that have an index 12, the one expected in LineReal12.
  SpecModel::Block(m.lines, "DimMath", RealsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4.5}));
  auto dim = m.Make();
  DimensionValueInfo v;
  ASSERT_EQ(dim->GetMainValue(&v), 1);
  EXPECT_EQ(v.Color[0], 0);
  EXPECT_EQ(v.Color[1], 0);
  EXPECT_EQ(v.Color[2], 0);
  EXPECT_DOUBLE_EQ(v.Real2Scaled, 20.0);
  EXPECT_DOUBLE_EQ(v.LastRealScaled, 300.0);
  EXPECT_DOUBLE_EQ(v.PositionX, 12.5);
  EXPECT_DOUBLE_EQ(v.PositionY, -3.0);
  EXPECT_DOUBLE_EQ(v.LineReal12, 4.5);
  ASSERT_NE(v.Texts, nullptr);
  const char* expected[9] = {"10", nullptr, "a", "b", "c", "d", "e", "f", "g"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Str(v.Texts[i]), Str(expected[i])) << i;
  EXPECT_EQ(Str(v.FirstText), "10");
  EXPECT_EQ(v.ScoringMode1, 0);
  EXPECT_EQ(v.ScoringMode2, 1);
  EXPECT_EQ(v.ScoringMode3, 0);
  EXPECT_EQ(v.StyleCode6, 61);
  EXPECT_EQ(v.StyleCode7, 62);
  EXPECT_EQ(v.StyleCode8, 63);
  EXPECT_EQ(v.StyleCode10, 70);
  EXPECT_EQ(v.StyleCode11, 71);
  // Refilled: the old texts go, the dual block has none.
  ASSERT_EQ(dim->GetDualValue(&v), 1);
  EXPECT_EQ(v.Texts, nullptr);
  EXPECT_EQ(v.FirstText, nullptr);
  // A colour without a raw tag is -1, unlike the 0 that code 255 gives. The dual block has no
  // reals either, so Real0 goes back to -1 instead of keeping the main value's 1.0.
  EXPECT_EQ(v.Color[0], -1);
  EXPECT_EQ(v.Color[2], -1);
  EXPECT_DOUBLE_EQ(v.Real0, -1.0);
}

TEST(DimensionDrawingData, ValueStyleGateAndMissingObjects) {
  for (int n : {11, 12, 13}) {
    DimModel m;
    BlockData style;
    style.ints = Zeros(n);
    style.ints[1] = 3;
    style.ints[4] = 44;
    style.ints[5] = 2;
    style.ints[9] = 2;
    // With eleven integers index 10 exists and holds 80, yet 0 is expected: the reader tests the
    // size of the whole block, not whether the one integer it wants is there.
    if (n > 10) style.ints[10] = 80;
    SpecModel::Block(m.value, "DimValStyle", style);
    SpecModel::Reals(m.drawing, "AnnAngle", {30.0});
    auto dim = m.Make();
    DimensionValueInfo v;
    ASSERT_EQ(dim->GetMainValue(&v), 1);
    EXPECT_EQ(v.ScoringMode3, n >= 12 ? 1 : 0) << n;
    EXPECT_EQ(v.StyleCode10, n >= 12 ? 80 : 0) << n;
    std::int32_t mode = 0;
    EXPECT_EQ(dim->GetValueMode(&mode), 1);
    EXPECT_EQ(mode, n >= 12 ? 2 : -1) << n;
    DimensionValueLayout layout;
    // Below the gate Layout keeps this -5 while Code4 is reset to 0. The angle comes from the
    // drawing annotation, so it is 30 for all three sizes.
    layout.Layout = -5;
    EXPECT_EQ(dim->GetValueLayout(&layout), 1);
    EXPECT_EQ(layout.Layout, n >= 12 ? 2 : -5) << n;
    EXPECT_EQ(layout.Code4, n >= 12 ? 44 : 0) << n;
    EXPECT_DOUBLE_EQ(layout.Angle, 30.0);
  }
  // Value mode outside 0-3, and the answers without value or lines object.
  DimModel m;
  BlockData style;
  style.ints = Zeros(12);
  // The first value past the valid range. It gives -1 with status 1, whereas a missing value
  // object gives -1 with status 0.
  style.ints[9] = 4;
  SpecModel::Block(m.value, "DimValStyle", style);
  std::int32_t mode = 0;
  EXPECT_EQ(m.Make()->GetValueMode(&mode), 1);
  EXPECT_EQ(mode, -1);
  DimModel bare(0, "CATTPSDimension", nullptr, false);
  auto dim = bare.Make();
  DimensionValueInfo v;
  EXPECT_EQ(dim->GetMainValue(&v), 0);
  // The presets are written even when the answer is 0, so the structure holds defined values after
  // a failure.
  EXPECT_DOUBLE_EQ(v.Real0, -1.0);
  EXPECT_DOUBLE_EQ(v.LastRealScaled, 100.0);
  EXPECT_EQ(dim->GetValueMode(&mode), 0);
  EXPECT_EQ(mode, -1);
}

TEST(DimensionDrawingData, Code4RemapByCode3) {
  // Code3 decides how Code4 is translated. With 4, the values 0 and 1 become 1 and 2; with 13, the
  // values 1 and 3 change places; with 0 or 5 the value passes through. A Code4 outside the usual
  // values, 5 under 14, falls back to 1.
  const struct {
    std::int32_t code3, code4, expected;
  } rows[] = {{4, 1, 2},  {4, 0, 1},  {14, 5, 1}, {21, 1, 2}, {6, 1, 3}, {7, 3, 1},
              {13, 3, 1}, {8, 2, 2},  {13, 1, 3}, {5, 7, 7},  {0, 3, 3}};
  for (const auto& r : rows) {
    DimModel m;
    // Code3 and Code4 are integers 3 and 4. Five integers just pass the gate, and the absent reals
    // do not prevent the codes from being read.
    SpecModel::Block(m.value, "DimValCompMain", IntsOf({0, 0, 0, r.code3, r.code4}));
    DimensionValueInfo v;
    ASSERT_EQ(m.Make()->GetMainValue(&v), 1);
    EXPECT_EQ(v.Code4, r.expected) << r.code3 << " " << r.code4;
  }
}

TEST(DimensionDrawingData, PositionCodesAndOldStyle) {
  // Integers 6 and 7 are read as a pair: 1/1 gives 1, 1/2 gives 0, 2/1 gives 2 and 2/2 gives 3. A
  // pair with any other number gives -1. OldStyle hangs on the exact value 51400 in integer 0;
  // 51401 does not set it.
  const struct {
    std::int32_t i0, i6, i7, position, oldStyle;
  } rows[] = {{0, 1, 1, 1, 0},     {0, 1, 2, 0, 0},     {51400, 2, 1, 2, 1}, {51401, 2, 1, 2, 0},
              {0, 2, 2, 3, 0},     {0, 0, 0, -1, 0},    {0, 3, 1, -1, 0},    {0, 1, 3, -1, 0}};
  for (const auto& r : rows) {
    DimModel m;
    // The angle is needed even though its value is not checked: without it GetValueLayout answers
    // 4.
    SpecModel::Reals(m.drawing, "AnnAngle", {0.0});
    SpecModel::Block(m.dimension, "DimStyle", IntsOf({r.i0, 0, 0, 0, 0, 0, r.i6, r.i7}));
    auto dim = m.Make();
    DimensionValueLayout layout;
    ASSERT_EQ(dim->GetValueLayout(&layout), 1);
    EXPECT_EQ(layout.Position, r.position) << r.i6 << r.i7;
    EXPECT_EQ(layout.OldStyle, r.oldStyle) << r.i0;
    std::int32_t pos = 0, old = 0, st = 9;
    double offsets[2] = {0, 0};
    dim->ReadValuePosition(&pos, &old, offsets, &st);
    EXPECT_EQ(pos, r.position);
    EXPECT_EQ(old, r.oldStyle);
    EXPECT_EQ(st, 0);
    // These models have no "DimValInst" block, and the offset then comes back as -1e38, not as the
    // zero passed in.
    EXPECT_EQ(offsets[0], -1e38);
  }
  // Seven integers: not read.
  DimModel m;
  SpecModel::Reals(m.drawing, "AnnAngle", {0.0});
  // Integers 5 and 6 are set, but seven are one too few, so neither the position nor the one-sided
  // flag is taken from them. The style code in integer 1 has a lower gate and is still read as 3.
  SpecModel::Block(m.dimension, "DimStyle", IntsOf({0, 3, 0, 0, 0, 1, 2}));
  auto dim = m.Make();
  DimensionValueLayout layout;
  ASSERT_EQ(dim->GetValueLayout(&layout), 1);
  EXPECT_EQ(layout.Position, -1);
  std::int32_t oneSided = 5;
  EXPECT_EQ(dim->IsOneSided(&oneSided), 1);
  EXPECT_EQ(oneSided, 0);
  std::int32_t code = 9;
  EXPECT_EQ(dim->GetDimensionStyleCode(&code), 1);
  EXPECT_EQ(code, 3);
}

TEST(DimensionDrawingData, ValueLayoutInstanceAndCumul) {
  // The third integer of "DimValInst" decides about the texts: 0 gives none, 1 and 2 give a count
  // of 1, and 3 gives -1 without texts.
  const struct {
    std::int32_t code;
    int textCount;
  } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, -1}};
  for (const auto& r : rows) {
    DimModel m;
    SpecModel::Reals(m.drawing, "AnnAngle", {15.0});
    BlockData style;
    style.ints = Zeros(12);
    // Style integer 5 is 1 and an empty "DimCumul" block is present, and Layout is to be 3.
    // Without that block, the style gate test gets its integer 2 back as 2.
    style.ints[5] = 1;
    SpecModel::Block(m.value, "DimValStyle", style);
    SpecModel::Block(m.dimension, "DimCumul");
    BlockData inst;
    inst.ints = {0, 0, r.code};
    // The offsets are the second and third real. The leading 9.0 would show up in OffsetA if the
    // reader were off by one.
    inst.reals = {9.0, 1.25, 2.5};
    inst.strings = {"", "B"};
    SpecModel::Block(m.value, "DimValInst", inst);
    auto dim = m.Make();
    DimensionValueLayout layout;
    ASSERT_EQ(dim->GetValueLayout(&layout), 1);
    EXPECT_EQ(layout.Layout, 3);
    EXPECT_DOUBLE_EQ(layout.OffsetA, 1.25);
    EXPECT_DOUBLE_EQ(layout.OffsetB, 2.5);
    EXPECT_EQ(layout.TextCount, r.textCount) << r.code;
    // A TextCount of 1 comes with an array that holds two entries, the empty first one as null.
    // The count is therefore no bound for a loop over Texts.
    if (r.textCount == 1) {
      ASSERT_NE(layout.Texts, nullptr);
      EXPECT_EQ(layout.Texts[0], nullptr);
      EXPECT_EQ(Str(layout.Texts[1]), "B");
    } else {
      EXPECT_EQ(layout.Texts, nullptr);
    }
  }
  // Without "AnnAngle" value, or without drawing annotation: 4; without value object: 0.
  DimModel m;
  DimensionValueLayout layout;
  EXPECT_EQ(m.Make()->GetValueLayout(&layout), 4);
  DimModel bare(0, "CATTPSDimension", nullptr, false);
  SpecModel::Reals(bare.drawing, "AnnAngle", {1.0});
  EXPECT_EQ(bare.Make()->GetValueLayout(&layout), 0);
  // The angle is delivered although the status is 0, because it does not depend on the missing
  // value object.
  EXPECT_DOUBLE_EQ(layout.Angle, 1.0);
}

TEST(DimensionDrawingData, Tolerances) {
  DimModel m;
  BlockData main;
  // Integer 3 is the format, and FormatIndex is that number less one: 2 gives 1 here, and 1 gives
  // 0 further down. The third real has no field that is checked.
  main.ints = {0, 0, 0, 2};
  main.reals = {0.1, -0.2, 0.3};
  main.strings = {"+0.1", ""};
  SpecModel::Block(m.value, "DimTolMain", main);
  SpecModel::Block(m.value, "DimTolDual", IntsOf({0, 0, 0, 0}));
  auto dim = m.Make();
  DimensionToleranceInfo t;
  ASSERT_EQ(dim->GetMainTolerance(&t), 1);
  EXPECT_EQ(t.Present, 1);
  EXPECT_EQ(t.Format, 2);
  EXPECT_EQ(t.FormatIndex, 1);
  EXPECT_DOUBLE_EQ(t.Values[0], 0.1);
  EXPECT_DOUBLE_EQ(t.Values[1], -0.2);
  ASSERT_NE(t.Texts, nullptr);
  EXPECT_EQ(Str(t.Texts[0]), "+0.1");
  EXPECT_EQ(t.Texts[1], nullptr);
  // Dual: integer 3 is 0, so the presets, FormatIndex untouched.
  DimensionToleranceInfo d;
  // FormatIndex alone does not tell that a tolerance is missing: it keeps 42 here but becomes -1
  // for the three-integer block below. Present is 0 in both cases.
  d.FormatIndex = 42;
  ASSERT_EQ(dim->GetDualTolerance(&d), 1);
  EXPECT_EQ(d.Present, 0);
  EXPECT_EQ(d.FormatIndex, 42);
  EXPECT_EQ(d.Texts, nullptr);
  // Main with three integers: presets, FormatIndex -1.
  DimModel few;
  SpecModel::Block(few.value, "DimTolMain", IntsOf({0, 0, 5}));
  // The structure still holds the first tolerance, so this call also shows that Present and Texts
  // are cleared and not left over.
  t.FormatIndex = 7;
  ASSERT_EQ(few.Make()->GetMainTolerance(&t), 1);
  EXPECT_EQ(t.Present, 0);
  EXPECT_EQ(t.FormatIndex, -1);
  EXPECT_EQ(t.Texts, nullptr);
  // One real only.
  DimModel one;
  BlockData b;
  b.ints = {0, 0, 0, 1};
  b.reals = {0.5};
  SpecModel::Block(one.value, "DimTolMain", b);
  ASSERT_EQ(one.Make()->GetMainTolerance(&t), 1);
  EXPECT_DOUBLE_EQ(t.Values[0], 0.5);
  EXPECT_DOUBLE_EQ(t.Values[1], 0.0);
  EXPECT_EQ(t.FormatIndex, 0);
  DimModel bare(0, "CATTPSDimension", nullptr, false);
  EXPECT_EQ(bare.Make()->GetMainTolerance(&t), 0);
}

// A "DimLine" of n integers and r reals; integer 13 gives the end codes.
BlockData DimLine(int n, int r, std::int32_t endCodes = 3) {
  BlockData d;
  d.ints = Zeros(n);
  // Distinct numbers show which index a field is read from: integer 2 gives SecondEndKind 5,
  // integer 9 gives LineCode9 19, and integer 15 gives the line mode 6. A shorter block is cut off
  // at n; a longer one keeps zeros from index 18 on.
  const std::int32_t values[] = {4, 7, 5, 7, 7, 0, 0, 0, 1, 19, 4, 1, 0, endCodes, 0, 6, 0, 0};
  for (int i = 0; i < n && i < 18; ++i) d.ints[static_cast<std::size_t>(i)] = values[i];
  d.reals = ZeroReals(r);
  // Reals 2, 3 and 6 are the ones that come back, as LineReal2, FixedTextAngle and BaseAngle, so
  // seven reals are the least that hold them.
  const double reals[] = {1.5, 2.5, 3.5, 33.0, 0.0, 0.0, 45.0, 0.0};
  for (int i = 0; i < r && i < 8; ++i) d.reals[static_cast<std::size_t>(i)] = reals[i];
  return d;
}

TEST(DimensionDrawingData, DimensionLineGates) {
  for (int n : {16, 17, 18}) {
    DimModel m;
    // The end points and the centre are reals 6 to 11 of this block. They are expected for all
    // three sizes, because the gate of "DimLine" does not concern them.
    SpecModel::Block(m.lines, "DimMath", RealsOf({0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0}));
    CC5SpecDataBlock* line = SpecModel::Block(m.lines, "DimLine", DimLine(n, 7));
    // Tags 1, 3 and 4 are the colours of the first end, the second end and the line, again from
    // the low byte up: 0x00FFEEDD gives 0xDD first.
    AddRawTags(line, {0, 0x00030201, 0, 0x000C0B0A, 0x00FFEEDD});
    auto dim = m.Make();
    DimensionLineInfo info;
    // Below seventeen integers both markers survive, while SecondEndKind is 0 and the colours and
    // end codes are -1.
    info.FirstEndKind = -9;
    info.Anchor = -9;
    ASSERT_EQ(dim->GetDimensionLine(&info), 1) << n;
    EXPECT_DOUBLE_EQ(info.FirstPoint[0], 1.0);
    EXPECT_DOUBLE_EQ(info.SecondPoint[1], 4.0);
    EXPECT_DOUBLE_EQ(info.Centre[0], 5.0);
    EXPECT_DOUBLE_EQ(info.Centre[1], 6.0);
    const bool read = n >= 17;
    EXPECT_EQ(info.FirstEndKind, read ? 4 : -9) << n;
    EXPECT_EQ(info.SecondEndKind, read ? 5 : 0) << n;
    EXPECT_EQ(info.FirstEndColor[0], read ? 1 : -1);
    EXPECT_EQ(info.FirstEndColor[1], read ? 2 : -1);
    EXPECT_EQ(info.FirstEndColor[2], read ? 3 : -1);
    EXPECT_EQ(info.SecondEndColor[0], read ? 0x0A : -1);
    EXPECT_EQ(info.LineColor[0], read ? 0xDD : -1);
    EXPECT_EQ(info.LineColor[2], read ? 0xFF : -1);
    EXPECT_EQ(info.FirstEndCode, read ? 1 : -1);
    EXPECT_EQ(info.SecondEndCode, read ? 2 : -1);
    EXPECT_EQ(info.PlacementMode, read ? 4 : 0);
    EXPECT_EQ(info.OrientationMode, read ? 1 : 0);
    EXPECT_EQ(info.LineCode9, read ? 19 : 0);
    EXPECT_DOUBLE_EQ(info.FixedTextAngle, read ? 33.0 : 0.0);
    EXPECT_DOUBLE_EQ(info.BaseAngle, read ? 45.0 : 0.0);
    EXPECT_DOUBLE_EQ(info.LineReal2, read ? 3.5 : 0.0);
    // Placement mode 4 under the default standard: offset 0, angles 0, anchor 6.
    EXPECT_EQ(info.Anchor, read ? 6 : -9);
    // The line mode has its own, lower gate: sixteen integers are enough here, although
    // GetDimensionLine reads no codes from that block.
    std::int32_t lineMode = -1;
    EXPECT_EQ(dim->GetDimensionLineMode(&lineMode), 1);
    EXPECT_EQ(lineMode, 6);
  }
  // Fifteen integers: no line mode; too few reals: the reals stay.
  DimModel m;
  // The reals are taken together or not at all. With five of them real 3 exists and holds 33, yet
  // FixedTextAngle stays 0.
  SpecModel::Block(m.lines, "DimLine", DimLine(17, 5));
  auto dim = m.Make();
  DimensionLineInfo info;
  ASSERT_EQ(dim->GetDimensionLine(&info), 1);
  EXPECT_DOUBLE_EQ(info.FixedTextAngle, 0.0);
  EXPECT_DOUBLE_EQ(info.FirstEndReal, 0.0);
  EXPECT_EQ(info.FirstEndColor[0], -1);
  DimModel few;
  SpecModel::Block(few.lines, "DimLine", DimLine(15, 0));
  std::int32_t lineMode = -1;
  EXPECT_EQ(few.Make()->GetDimensionLineMode(&lineMode), 0);
  EXPECT_EQ(lineMode, 0);
  DimModel none;
  // The line mode has three ways to fail: 0 for a block that is too short, 5 for a missing block
  // and 4 for a missing lines object.
  EXPECT_EQ(none.Make()->GetDimensionLineMode(&lineMode), 5);
  DimModel bare(0, "CATTPSDimension", nullptr, false);
  EXPECT_EQ(bare.Make()->GetDimensionLineMode(&lineMode), 4);
  EXPECT_EQ(bare.Make()->GetDimensionLine(&info), 0);
}

TEST(DimensionDrawingData, EndCodesAndColourCodes) {
  // One number codes both ends: 1 and 2 give the same code to both, 3 gives 1 and 2, and 4 is the
  // reverse of 3. Anything else gives -1 for both, while the status of the whole call stays 1.
  const struct {
    std::int32_t code, first, second;
  } rows[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 1, 2}, {4, 2, 1}, {5, -1, -1}, {7, -1, -1}, {-1, -1, -1}};
  for (const auto& r : rows) {
    DimModel m;
    BlockData line = DimLine(17, 6, r.code);
    // Integer 1 belongs to the colour of the first end only, so the second end still reports -1.
    line.ints[1] = 255;
    SpecModel::Block(m.lines, "DimLine", line);
    DimensionLineInfo info;
    ASSERT_EQ(m.Make()->GetDimensionLine(&info), 1);
    EXPECT_EQ(info.FirstEndCode, r.first) << r.code;
    EXPECT_EQ(info.SecondEndCode, r.second) << r.code;
    // Code 255: no colour, zeros; no raw tag for the others: -1.
    EXPECT_EQ(info.FirstEndColor[0], 0);
    EXPECT_EQ(info.FirstEndColor[1], 0);
    EXPECT_EQ(info.SecondEndColor[0], -1);
  }
}

TEST(DimensionDrawingData, ExtensionLineGates) {
  // One counter drives three gates: the integers need eight, the reals seven and "DimMath"
  // thirteen reals. At n = 7 the reals are therefore read while the codes and the funnel are not.
  for (int n : {6, 7, 8, 9}) {
    DimModel m;
    BlockData ext;
    ext.ints = Zeros(n);
    // The funnel flag is set for all sizes, so its absence at 6 and 7 is due to the integer gate
    // alone.
    ext.ints[5] = 1;
    if (n > 6) ext.ints[6] = 1;
    if (n > 7) ext.ints[7] = 1;
    ext.reals = {0.5, 0, 0, 3.0, 4.0, 5.0, 6.0, 7.0};
    ext.reals.resize(static_cast<std::size_t>(n));
    AddRawTags(SpecModel::Block(m.lines, "ExtensionLine", ext), {0x00332211});
    BlockData funnel;
    funnel.ints = {1, 2};
    funnel.reals = {0.1, 0.2, 10.0};
    SpecModel::Block(m.lines, "Funnel", funnel);
    BlockData math;
    math.ints = {1, 0};
    math.reals = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    // Gives 11, 12, 13 and 14 reals, which puts the gate of thirteen between n = 7 and n = 8.
    math.reals.resize(static_cast<std::size_t>(n + 5));
    SpecModel::Block(m.lines, "DimMath", math);
    auto dim = m.Make();
    ExtensionLineInfo e;
    // FirstCode and Real0 keep the caller's value when their own part is too short, so one may
    // still be -3 while the other is read, as at n = 7.
    e.FirstCode = -3;
    e.Real0 = -3.0;
    ASSERT_EQ(dim->GetExtensionLines(&e), 1);
    const bool ints = n >= 8;
    EXPECT_EQ(e.Color[0], ints ? 0x11 : -1) << n;
    EXPECT_EQ(e.Color[2], ints ? 0x33 : -1) << n;
    EXPECT_EQ(e.FirstCode, ints ? 1 : -3) << n;
    EXPECT_EQ(e.HasFunnel, ints ? 1 : 0) << n;
    EXPECT_EQ(e.FunnelInside, ints ? 1 : 0) << n;
    EXPECT_EQ(e.FunnelMode, ints ? 2 : 0) << n;
    EXPECT_DOUBLE_EQ(e.FunnelLength, ints ? 10.0 : 0.0);
    EXPECT_DOUBLE_EQ(e.FunnelReal1, ints ? 0.2 : 0.0);
    // Reals from seven on; real 7 with eight.
    const bool reals = n >= 7;
    EXPECT_DOUBLE_EQ(e.Real0, reals ? 0.5 : -3.0) << n;
    // The reals are stored crosswise: the first line takes reals 5 and 3, the second reals 6 and
    // 4, in that order.
    EXPECT_DOUBLE_EQ(e.FirstReals[0], reals ? 5.0 : 0.0);
    EXPECT_DOUBLE_EQ(e.FirstReals[1], reals ? 3.0 : 0.0);
    EXPECT_DOUBLE_EQ(e.SecondReals[0], reals ? 6.0 : 0.0);
    EXPECT_DOUBLE_EQ(e.SecondReals[1], reals ? 4.0 : 0.0);
    EXPECT_DOUBLE_EQ(e.Real7, n >= 8 ? 7.0 : 0.0);
    // "DimMath" points from thirteen reals on.
    EXPECT_DOUBLE_EQ(e.FirstMathPoint[0], n + 5 >= 13 ? 1.0 : 0.0) << n;
    EXPECT_DOUBLE_EQ(e.SecondMathPoint[1], n + 5 >= 13 ? 4.0 : 0.0) << n;
    // The two flags come from the integers of "DimMath" and are expected even when its reals are
    // too few for the points.
    EXPECT_EQ(e.FirstPresent, 1);
    EXPECT_EQ(e.SecondPresent, 0);
  }
  DimModel bare(0, "CATTPSDimension", nullptr, false);
  ExtensionLineInfo e;
  EXPECT_EQ(bare.Make()->GetExtensionLines(&e), 0);
  EXPECT_EQ(e.Color[0], -1);
}

TEST(DimensionDrawingData, FunnelGates) {
  // Reals need three, integers two; the funnel is read only with the flag.
  const struct {
    // The first row misses both gates and the second just meets them. The last row has a complete
    // funnel block that must be ignored because the flag is 0.
    int ints, reals;
    std::int32_t flag;
  } rows[] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {2, 3, 0}};
  for (const auto& r : rows) {
    DimModel m;
    BlockData ext;
    ext.ints = Zeros(8);
    ext.ints[5] = r.flag;
    SpecModel::Block(m.lines, "ExtensionLine", ext);
    BlockData funnel;
    funnel.ints = {1, 2, 9};
    funnel.ints.resize(static_cast<std::size_t>(r.ints));
    funnel.reals = {0.1, 0.2, 10.0, 11.0};
    funnel.reals.resize(static_cast<std::size_t>(r.reals));
    SpecModel::Block(m.lines, "Funnel", funnel);
    ExtensionLineInfo e;
    e.FunnelMode = -4;
    e.FunnelLength = -4.0;
    ASSERT_EQ(m.Make()->GetExtensionLines(&e), 1);
    const bool on = r.flag == 1;
    // HasFunnel repeats the flag alone. In the first row it is 1 although the block is too short
    // to fill in anything, and the mode and length keep their -4.
    EXPECT_EQ(e.HasFunnel, on ? 1 : 0);
    EXPECT_EQ(e.FunnelInside, on && r.ints >= 2 ? 1 : 0) << r.ints;
    EXPECT_EQ(e.FunnelMode, on && r.ints >= 2 ? 2 : -4) << r.ints;
    EXPECT_DOUBLE_EQ(e.FunnelLength, on && r.reals >= 3 ? 10.0 : -4.0) << r.reals;
    EXPECT_DOUBLE_EQ(e.FunnelReal0, on && r.reals >= 3 ? 0.1 : 0.0) << r.reals;
  }
}

TEST(DimensionDrawingData, ExtensionLineVisibilityByType) {
  // Type 4, one-sided: sectors 1 and 2 hide the first line, sector 3 the second. Otherwise it
  // needs layout 3 and "ANSI", where sector 2 hides the first line and 6 the second. Types 5, 8
  // and 23 hide the first line without any condition, type 9 only with sub 1, type 11 only when
  // one-sided, and type 0 when one-sided or with layout 3 under "ASME". Type 1 shows both whatever
  // is set.
  const struct {
    std::int32_t t;
    int oneSided, layout3;
    const char* standard;
    std::int32_t sector, sub;
    int first, second;
  } rows[] = {
      {4, 1, 1, "ISO", 1, 0, 0, 1},  {4, 1, 0, "ISO", 2, 0, 0, 1},  {4, 1, 0, "ISO", 3, 0, 1, 0},
      {4, 0, 1, "ANSI", 2, 0, 0, 1}, {4, 0, 1, "ANSI", 6, 0, 1, 0}, {4, 0, 1, "ISO", 2, 0, 1, 1},
      {4, 0, 0, "ANSI", 2, 0, 1, 1}, {5, 0, 0, "ISO", 0, 0, 0, 1},  {23, 0, 0, "ISO", 0, 0, 0, 1},
      {8, 0, 0, "ISO", 0, 0, 0, 1},  {9, 0, 0, "ISO", 0, 1, 0, 1},  {9, 0, 0, "ISO", 0, 0, 1, 1},
      {0, 0, 1, "ASME", 0, 0, 0, 1}, {0, 0, 1, "ISO", 0, 0, 1, 1},  {0, 1, 0, "ISO", 0, 0, 0, 1},
      {11, 1, 0, "ISO", 0, 0, 0, 1}, {11, 0, 0, "ISO", 0, 0, 1, 1}, {1, 1, 1, "ANSI", 0, 0, 1, 1},
  };
  for (const auto& r : rows) {
    DimModel m(r.t, "CATTPSDimension", nullptr, true, r.sub);
    m.Standard(r.standard);
    SpecModel::Ints(m.drawing, "AngleSector", {r.sector});
    SpecModel::Reals(m.drawing, "AnnAngle", {0.0});
    BlockData style;
    style.ints = Zeros(12);
    style.ints[5] = r.layout3 ? 3 : 0;
    SpecModel::Block(m.value, "DimValStyle", style);
    // Integer 5 is the one-sided flag. Eight integers are given because with seven it would be
    // read as 0.
    SpecModel::Block(m.dimension, "DimStyle", IntsOf({0, 0, 0, 0, 0, r.oneSided, 1, 1}));
    // The block is the same in all rows, so a hidden line can only come from the type, the layout,
    // the standard or the sector.
    SpecModel::Block(m.lines, "ExtensionLine", IntsOf({0, 0, 0, 0, 0, 0, 1, 1}));
    auto dim = m.Make();
    ExtensionLineInfo e;
    ASSERT_EQ(dim->GetExtensionLines(&e), 1);
    EXPECT_EQ(e.FirstShown, r.first) << r.t << " " << r.oneSided << r.layout3 << r.standard << r.sector << r.sub;
    EXPECT_EQ(e.SecondShown, r.second) << r.t << " " << r.oneSided << r.layout3 << r.standard << r.sector << r.sub;
  }
}

TEST(DimensionDrawingData, ShortLine) {
  // Status 1 with flag 0 means that there is no short line: integer 14 of "DimLine" is absent or
  // 0. Once that integer is set, a missing block gives 5 and leaves the flag 0, while a block that
  // is too short gives status 0 but flag 1.
  const struct {
    int lineInts;
    std::int32_t flag14;
    bool block;
    int ints, reals;
    int status, flag;
  } rows[] = {
      {14, 1, true, 3, 5, 1, 0}, {15, 0, true, 3, 5, 1, 0}, {15, 1, false, 3, 5, 5, 0},
      {15, 1, true, 2, 5, 0, 1}, {15, 1, true, 3, 4, 0, 1}, {15, 1, true, 3, 5, 1, 1},
  };
  for (const auto& r : rows) {
    DimModel m;
    BlockData line;
    line.ints = Zeros(r.lineInts);
    // With fourteen integers there is no index 14 to set.
    if (r.lineInts > 14) line.ints[14] = r.flag14;
    SpecModel::Block(m.lines, "DimLine", line);
    if (r.block) {
      BlockData s;
      s.ints = {0, 1, 1};
      s.ints.resize(static_cast<std::size_t>(r.ints));
      s.reals = {0.5, 1.5, 2.5, 3.5, 4.5};
      s.reals.resize(static_cast<std::size_t>(r.reals));
      SpecModel::Block(m.lines, "FShortLine", s);
    }
    std::uint8_t flag = 9;
    DimensionShortLineInfo info;
    EXPECT_EQ(m.Make()->GetShortLine(&flag, &info), r.status) << r.lineInts << r.ints << r.reals;
    EXPECT_EQ(flag, r.flag);
    // The codes are filled in before the reals are checked. The row with three integers and four
    // reals therefore returns codes 0, 1, 1 together with status 0, and its reals stay 0.
    const bool codes = r.block && r.status != 5 && r.flag == 1 && r.ints >= 3;
    EXPECT_EQ(info.Code0, codes ? 0 : -1);
    EXPECT_EQ(info.Code1, codes ? 1 : -1);
    EXPECT_EQ(info.Code2, codes ? 1 : -1);
    const bool reals = codes && r.reals >= 5;
    EXPECT_DOUBLE_EQ(info.Real0, reals ? 0.5 : 0.0);
    EXPECT_DOUBLE_EQ(info.Real1, reals ? 1.5 : 0.0);
    EXPECT_DOUBLE_EQ(info.Real2, reals ? 2.5 : 0.0);
    EXPECT_DOUBLE_EQ(info.Real4, reals ? 4.5 : 0.0);
  }
  DimModel none;
  std::uint8_t flag = 0;
  DimensionShortLineInfo info;
  // A missing "DimLine" gives the same 5 as a missing "FShortLine", so the status does not tell
  // which block is absent.
  EXPECT_EQ(none.Make()->GetShortLine(&flag, &info), 5);
}

}  // namespace
