// The shell builder when an allocation fails: at every allocation of a build
// (the cube's plain build and the seamed cylinder's isolation into sheet
// bodies, in both styles) the failure leaves the part whole. The build either
// reports a refusal or lets std::bad_alloc reach the host; nothing leaks (the
// sanitizer watches), and the part still closes with 1 into a file our reader
// opens with every stream whole and its geometry stream parsed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/FailingAllocator.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

// Empty when the file opens, every stream reads whole and the geometry stream parses.
std::string ReadWhole(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) != 0) {
    V5FileClose(&c);
    return "not opened";
  }
  std::string failure;
  for (int s = 0; s < V5FileStreamCount(&c) && failure.empty(); ++s) {
    char name[kV5NameBufferSize] = {0};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(s, name, &data, &c);
    if (n < 0 || n != V5FileStreamSize(s, &c)) {
      failure = "stream " + std::to_string(s) + " not whole";
    } else if (std::string(name) == "CGMGeom" &&
               (V5FileParseCgmStream(data, static_cast<std::size_t>(n), &c) != 0 || V5FileLinkCgmRecords(&c) != 0)) {
      failure = "geometry stream does not parse";
    }
    std::free(data);
  }
  V5FileClose(&c);
  return failure;
}

struct Row {
  const char* name;
  v5demo::Model (*model)();
  bool handleStyle;
};

v5demo::Model Cube() { return v5demo::Cube(); }
v5demo::Model Seamed() { return v5demo::SeamedCylinder(); }
// 150 faces: 152 vertices, 300 edges and 150 loops, so that the top build
// writes ahead while it makes its vertices, edges and loops.
v5demo::Model Box5() { return v5demo::SubdividedBox(5); }

const Row kRows[] = {
    {"cube, handle style", Cube, true},
    {"cube, work-part style", Cube, false},
    {"seamed cylinder (isolation), handle style", Seamed, true},
    {"seamed cylinder (isolation), work-part style", Seamed, false},
};

// One build of the row's faces, the n-th allocation of the shell builder
// failing (0: none); the allocations the builder made, or with a failure the
// failure's outcome in `outcome`.
class ShellBuild {
public:
  ShellBuild(const Row& row, const std::string& path) : path_(path) {
    test::CountersOfAFreshProcess();
    CK7RSetTemporaryDir(temp_.path().string().c_str());
    CCatiaV5Session::InitializeV5Session();
    module_ = CCatiaV5Session::GetSessionObject();
    if (row.handleStyle) {
      K7RPartOpt options;
      options.outputPath = path_.data();
      options.release = K7R_V5R20;
      EXPECT_EQ(module_->CreateV5CATPart(&options, part_), 0);
    } else {
      EXPECT_GT(module_->CreateV5File(path_.data(), false), 0);
    }
    faces_ = v5demo::WriteFaces(v5demo::Handles(part_, 1), row.model());
  }
  ~ShellBuild() {
    CCatiaV5Session::TerminateV5Session();
    CK7RSetTemporaryDir(nullptr);
  }

  // Builds the shell with the n-th allocation failing (0: none): the builder's
  // result, or 1 when std::bad_alloc reached the caller.
  int Build(std::size_t n, bool& escaped) {
    escaped = false;
    std::unique_ptr<bool[]> orientations(new bool[faces_.size()]);
    for (std::size_t i = 0; i < faces_.size(); ++i) orientations[i] = true;
    CK7RShell plain;
    CK7REntity* made = nullptr;
    CK7RShell* shell = &plain;
    if (part_ != nullptr) {
      EXPECT_EQ(part_->CreateK7REntity(v5demo::kShell, made, -1), 0);
      shell = dynamic_cast<CK7RShell*>(made);
    }
    int result = 0;
    const std::size_t before = test::allocation::Count();
    if (n > 0) test::allocation::FailNth(n);
    try {
      result = shell->CreateEntity(static_cast<int>(faces_.size()), faces_.data(), orientations.get(), true);
    } catch (const std::bad_alloc&) {
      escaped = true;
    }
    if (n > 0) failed_ = test::allocation::Disarm();
    allocations_ = test::allocation::Count() - before;
    if (made != nullptr) part_->RemoveEntity(made);
    return result;
  }
  bool Failed() const { return failed_; }
  std::size_t Allocations() const { return allocations_; }

  // Closes the part: the close's result.
  int Close() {
    if (part_ != nullptr) return module_->CloseV5CATPart(part_);
    return module_->CloseV5File(0);
  }

private:
  std::string path_;
  test::TempDir temp_;
  CCatV5Module* module_ = nullptr;
  CK7RCATPart* part_ = nullptr;
  std::vector<int> faces_;
  bool failed_ = false;
  std::size_t allocations_ = 0;
};

// Counts the allocations of a whole build of the row, then fails `spread` of
// them one at a time: each failed build is refused or throws, and its part
// still closes and reads back whole. A whole build may end isolated (-5043)
// where `mayIsolate` says so.
void ExpectFailuresLeaveWholeParts(const Row& row, std::size_t spread, bool mayIsolate) {
  SCOPED_TRACE(row.name);
  test::TempDir out;
  std::size_t total = 0;
  {
    ShellBuild build(row, out.File("count.CATPart"));
    bool escaped = false;
    const int result = build.Build(0, escaped);
    total = build.Allocations();
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(result > 0 || (mayIsolate && result == -5043)) << result;
    EXPECT_EQ(build.Close(), 1);
    EXPECT_EQ(ReadWhole(out.File("count.CATPart")), "");
  }
  ASSERT_GT(total, 0u);
  int failures = 0;
  int refusedForMemory = 0;
  for (std::size_t n : test::allocation::Spread(total, spread)) {
    const std::string path = out.File("f" + std::to_string(n) + ".CATPart");
    ShellBuild build(row, path);
    bool escaped = false;
    const int result = build.Build(n, escaped);
    if (!build.Failed()) continue;
    ++failures;
    // A refusal or a result of a build that went on; never the exception.
    EXPECT_FALSE(escaped) << "allocation " << n << " of " << total;
    EXPECT_NE(result, 0) << "allocation " << n << " of " << total;
    if (result == -5603) ++refusedForMemory;
    EXPECT_EQ(build.Close(), 1) << "allocation " << n << " of " << total;
    EXPECT_EQ(ReadWhole(path), "") << "allocation " << n << " of " << total;
  }
  EXPECT_GT(failures, 0);
  EXPECT_GT(refusedForMemory, 0);
}

TEST(ShellBuilderAllocationFailureTest, EveryFailedAllocationLeavesAPartThatClosesWhole) {
  for (const Row& row : kRows) ExpectFailuresLeaveWholeParts(row, 60, true);
}

// A failure after the build has written part of its vertices, edges or loops
// ahead (every 128 of them) takes back what went ahead: the part closes whole.
TEST(ShellBuilderAllocationFailureTest, FailureAfterAWriteAheadInTheMiddleOfABuildLeavesAWholePart) {
  const Row rows[] = {{"box of 150 faces, handle style", Box5, true}, {"box of 150 faces, work-part style", Box5, false}};
  for (const Row& row : rows) ExpectFailuresLeaveWholeParts(row, 250, false);
}

}  // namespace
