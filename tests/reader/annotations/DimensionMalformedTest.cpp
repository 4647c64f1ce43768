// Malformed dimension models: every block of a fully populated dimension cut
// to every length, each integer set to 0, -1, 0x7FFFFFFF, 0xFFFFFFFF and
// INT32_MIN and each real to values that cannot be converted; every query of
// both dimension classes answers without crash, leak or overrun, and the
// placement never writes a value it could not compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/ReaderFuzzDimensions.h"
#include "tests/reader/annotations/DimensionFixture.h"

using annot_test::AddRawTags;
using annot_test::BlockData;
using annot_test::DimModel;
using annot_test::SpecModel;

namespace {

// Says which object of the DimModel a block hangs on. BuildAndExercise tests the first three in
// turn and sends whatever remains to the value object, so a new owner needs its own case there.
enum Owner { kFeature, kDimension, kLines, kValue };

// One block to be built, held by value: a test copies the whole list, spoils one entry and leaves
// the full list intact for the next model. The name is a bare pointer, so it must outlive the
// plan, as the string literals below do.
struct BlockPlan {
  Owner owner;
  const char* name;
  BlockData data;
};

// A dimension with every block it reads, each long enough for every read.
std::vector<BlockPlan> FullBlocks() {
  // Cycles through 0 to 4 starting at the seed, so neighbouring integers differ: ints(5, 3) gives
  // 3, 4, 0, 1, 2.
  auto ints = [](int n, std::int32_t seed) {
    std::vector<std::int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back((seed + i) % 5);
    return v;
  };
  // Distinct, finite, positive reals (1.0, 8.5, 16.0 and so on), so the uncut model brings no
  // unconvertible value of its own.
  auto reals = [](int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(1.0 + i * 7.5);
    return v;
  };
  std::vector<BlockPlan> b;
  b.push_back({kFeature, "DimensionBloc", {ints(4, 1), {}, {}, {}, {}, {}, 0}});
  b.push_back({kDimension, "DimStyle", {ints(8, 1), {}, {}, {}, {}, {}, 0}});
  // Has no content, so the cut loop builds it only once per type, at length 0.
  b.push_back({kDimension, "DimCumul", {}});
  b.push_back({kLines, "DimMath", {ints(2, 1), reals(13), {}, {}, {}, {}, 0}});
  b.push_back({kLines, "DimLine", {ints(17, 1), reals(8), {}, {}, {}, {}, 0}});
  b.push_back({kLines, "ExtensionLine", {{0, 0, 0, 0, 0, 1, 1, 1}, reals(8), {}, {}, {}, {}, 0}});
  b.push_back({kLines, "Funnel", {{1, 2}, reals(3), {}, {}, {}, {}, 0}});
  b.push_back({kLines, "FShortLine", {{0, 1, 1}, reals(5), {}, {}, {}, {}, 0}});
  b.push_back({kValue, "DimValStyle", {ints(12, 2), {}, {}, {}, {}, {}, 0}});
  b.push_back({kValue, "DimValInst", {{0, 0, 1}, reals(3), {}, {}, {"a", "b"}, {}, 0}});
  b.push_back({kValue, "DimValCompMain", {ints(5, 3), reals(4), {}, {}, {"1", "", "3"}, {}, 0}});
  b.push_back({kValue, "DimValCompDual", {ints(5, 4), reals(4), {}, {}, {"x"}, {}, 0}});
  b.push_back({kValue, "DimTolMain", {{0, 0, 0, 2}, reals(2), {}, {}, {"+1", "-1"}, {}, 0}});
  b.push_back({kValue, "DimTolDual", {{0, 0, 0, 1}, reals(3), {}, {}, {"+2"}, {}, 0}});
  return b;
}

// Builds the model of the blocks on a dimension of the type and runs every
// query through the fuzz entry; the placement record is checked for values
// written from what could not be converted.
void BuildAndExercise(const std::vector<BlockPlan>& blocks, std::int32_t type, const std::string& what) {
  // The type travels in "DimInst", which DimModel adds itself. That block is not among the plans,
  // so it stays whole however the others are cut, and the type under test is the one that was
  // asked for.
  DimModel m(type, "CATTPSDimension", "53ce38e693b911d4907c0004ac96df1d.1", true, 1);
  m.Standard("ANSI");
  m.View(2.0);
  SpecModel::Reals(m.drawing, "AnnAngle", {10.0});
  SpecModel::Ints(m.drawing, "AngleSector", {3});
  for (const BlockPlan& b : blocks) {
    CC5SpecObject* o = b.owner == kFeature ? m.feature : b.owner == kDimension ? m.dimension
                       : b.owner == kLines ? m.lines : m.value;
    CC5SpecDataBlock* block = SpecModel::Block(o, b.name, b.data);
    // Raw tags for the first colours only: the others have none.
    AddRawTags(block, {0x00112233, 0x00445566});
  }
  // The shape owns the object, while dim and linear only borrow it. It is declared after the model
  // and is therefore destroyed first. A failed ASSERT below leaves only this helper; the calling
  // loop goes on to the next model.
  auto shape = m.MakeShape();
  ASSERT_NE(shape, nullptr) << what;
  auto* dim = dynamic_cast<CC5TPSDimension*>(shape.get());
  ASSERT_NE(dim, nullptr) << what;
  catv5::fuzz::ExerciseDimension(dim);
  auto* linear = dynamic_cast<CC5TPSLinearDimension*>(dim);
  DimensionLineInfo line;
  // A marker outside 1 to 9. If it survives, no anchor was written, which is a valid answer for a
  // malformed block, so the return value is not checked either. Any other value must be a real
  // anchor.
  line.Anchor = -77;
  linear->GetDimensionLine(&line);
  if (line.Anchor != -77) {
    EXPECT_TRUE(line.Anchor >= 1 && line.Anchor <= 9) << what << " anchor " << line.Anchor;
  }
}

TEST(DimensionMalformed, EveryBlockCutAtEveryLength) {
  const std::vector<BlockPlan> full = FullBlocks();
  int models = 0;
  for (std::int32_t type : {0, 4, 5, 9}) {
    BuildAndExercise(full, type, "full");
    for (std::size_t k = 0; k < full.size(); ++k) {
      const BlockData& d = full[k].data;
      // The longest list sets the number of cuts. "DimMath" has 2 integers and 13 reals, giving 14
      // models for lengths 0 to 13; the last one is uncut.
      const std::size_t longest = std::max({d.ints.size(), d.reals.size(), d.strings.size(), d.references.size()});
      for (std::size_t n = 0; n <= longest; ++n) {
        std::vector<BlockPlan> cut = full;
        BlockData& c = cut[k].data;
        // The min keeps resize from growing a shorter list with zeros: "DimMath" cut at 5 keeps
        // its 2 integers and has 5 reals.
        c.ints.resize(std::min(c.ints.size(), n));
        c.reals.resize(std::min(c.reals.size(), n));
        c.strings.resize(std::min(c.strings.size(), n));
        BuildAndExercise(cut, type, std::string(full[k].name) + " cut at " + std::to_string(n));
        ++models;
      }
      // The block missing altogether.
      std::vector<BlockPlan> without = full;
      // Differs from the cut at 0, where the block is still present but empty.
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
      BuildAndExercise(without, type, std::string(full[k].name) + " missing");
    }
  }
  // Guards against the loops silently shrinking. The plans above give 105 cuts per type, 420 over
  // four types; the full and missing models are not counted. Shortening or removing plans can
  // bring this below the limit.
  EXPECT_GT(models, 400);
}

TEST(DimensionMalformed, ExtremeIntegersAndReals) {
  const std::int32_t extremeInts[] = {0, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0xFFFFFFFFu),
                                      std::numeric_limits<std::int32_t>::min(), 255};
  // The sizes fail at different conversions: 1e300 is beyond float and int32, -1e38 still fits a
  // float but no int32, and 4294967295.0 is past int32 yet the largest uint32.
  const double extremeReals[] = {0.0, -1.0, -1e38, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 4294967295.0};
  const std::vector<BlockPlan> full = FullBlocks();
  for (std::int32_t type : {-1, 3, 4, 9, 22}) {
    for (std::size_t k = 0; k < full.size(); ++k) {
      for (std::size_t i = 0; i < full[k].data.ints.size(); ++i) {
        for (std::int32_t v : extremeInts) {
          // A fresh copy for each value, so exactly one entry is spoiled and the message names it.
          std::vector<BlockPlan> bad = full;
          bad[k].data.ints[i] = v;
          BuildAndExercise(bad, type, std::string(full[k].name) + " int " + std::to_string(i) + "=" +
                                          std::to_string(v));
        }
      }
      // Reals only on the geometry and placement blocks (the others are copied out).
      const std::string name = full[k].name;
      if (name != "DimMath" && name != "DimLine" && name != "DimValInst" && name != "ExtensionLine" &&
          name != "Funnel" && name != "FShortLine") {
        // Skips only the reals; the integers of this block have already been run above.
        continue;
      }
      for (std::size_t i = 0; i < full[k].data.reals.size(); ++i) {
        for (double v : extremeReals) {
          std::vector<BlockPlan> bad = full;
          bad[k].data.reals[i] = v;
          BuildAndExercise(bad, type, name + " real " + std::to_string(i) + "=" + std::to_string(v));
        }
      }
    }
  }
}

TEST(DimensionMalformed, PlacementOfUnconvertibleValuesKeepsPresets) {
  const double bad[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double v : bad) {
    for (int mode : {0, 1, 2, 3, 4}) {
      for (int t : {0, 2, 4, 5, 9}) {
        // Calls the placement directly, without a document, so the bad values arrive unfiltered by
        // any block reading.
        DimensionPlacementInput in;
        in.P1 = {v, 0};
        in.P2 = {0, v};
        in.C = {v, v};
        in.M = v;
        in.R5 = v;
        in.R7 = v;
        in.B0 = v;
        in.F = v;
        in.mode = mode;
        in.t = t;
        in.side = 1;
        in.Ref = 2;
        DimensionPlacementContext ctx;
        ctx.O = v;
        ctx.scale = v;
        ctx.EL.HasFunnel = 1;
        ctx.EL.FunnelLength = v;
        ctx.EL.FunnelInside = 1;
        DimensionLineInfo out;
        out.Anchor = -5;
        CC5TPSLinearDimensionInside::ComputeValuePlacement(in, ctx, &out);
        // Both outcomes are allowed because not every mode and type need depend on the spoiled
        // values. What must not appear is an anchor that is neither the preset nor 1 to 9.
        EXPECT_TRUE(out.Anchor == -5 || (out.Anchor >= 1 && out.Anchor <= 9)) << v << " " << mode << " " << t;
      }
    }
  }
}

TEST(DimensionMalformed, CoordinateDimensionLists) {
  // Subtext and leader lists of other kinds, empty, and with null entries.
  for (int variant = 0; variant < 4; ++variant) {
    annot_test::PartModel p;
    CC5SpecObject* drawing = p.drawing.Feature(1050, 15, 191);
    CC5SpecObject* feature = p.features.DataObject(50, "CATTPSCoordDim");
    SpecModel::Block(feature, "AnnotBloc", annot_test::LinkTags({1050}));
    if (variant == 0) {
      SpecModel::Ints(drawing, "SubtextList", {1, 2, 3});
      SpecModel::Ints(drawing, "LeaderList", {1});
    } else if (variant == 1) {
      SpecModel::Objects(drawing, "SubtextList", {});
      SpecModel::Objects(drawing, "LeaderList", {});
    } else if (variant == 2) {
      // The drawing annotation itself serves as an entry of the wrong kind, between nulls.
      SpecModel::Objects(drawing, "SubtextList", {nullptr, drawing, nullptr, drawing});
      SpecModel::Objects(drawing, "LeaderList", {nullptr, drawing});
    } else {
      SpecModel::Attribute(drawing, "SubtextList", nullptr);
      SpecModel::Attribute(drawing, "LeaderList", nullptr);
      SpecModel::Attribute(drawing, "AnnAngle", nullptr);
    }
    std::unique_ptr<CC5TPSShape> shape(CC5TPSCreateAnnotation(feature, p.Context()));
    auto* dim = dynamic_cast<CC5TPSCoordDimension*>(shape.get());
    ASSERT_NE(dim, nullptr);
    catv5::fuzz::ExerciseDimension(dim);
    // Preset to -1 so that a count of 0 proves it was written.
    std::int32_t n = -1;
    EXPECT_EQ(dim->GetLeaderCount(&n), 1);
    // Null and wrong entries still count, so variant 2 reports 2. A list of integers, an empty one
    // or one without content reports 0, and the call still returns 1.
    EXPECT_EQ(n, variant == 2 ? 2 : 0) << variant;
    CC5TPSLeader* leader = nullptr;
    if (variant == 2) {
      // The two bad entries are told apart by the return code: the null at index 0 gives 4, the
      // object that is no leader at index 1 gives 7.
      EXPECT_EQ(dim->GetLeader(&leader, 0), 4);
      EXPECT_EQ(dim->GetLeader(&leader, 1), 7);
    }
  }
}

}  // namespace
