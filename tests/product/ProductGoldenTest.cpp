// One product per release band written with a still clock and a fixed random
// source, compared byte for byte with the file kept in tests/product/golden:
// any renumbering of objects, names or attributes shows as a difference.
// CATV5_UPDATE_GOLDEN=1 rewrites the kept files (review the change first).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "TestSupport.h"
#include "catv5/catv5.h"
#include "core/platform/Clock.h"

namespace {

// Digits that repeat from run to run.
class CountingRandom : public catv5::platform::RandomSource {
public:
  void Seed(std::uint32_t seed) override { next_ = seed % 32768; }
  int Next() override {
    next_ = (next_ * 1103515245u + 12345u) % 32768u;
    return static_cast<int>(next_);
  }

private:
  std::uint32_t next_ = 1;
};

std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three parts placed side by side, a CGR, and a fourth part under the CGR,
// written in the current folder with relative paths so no folder name enters
// the file.
int WriteMixedAssembly(int release) {
  std::filesystem::create_directories("parts");
  for (int i = 1; i <= 4; ++i) {
    if (!test::WriteEmptyPart(release, "parts/Part" + std::to_string(i) + ".CATPart")) return -1;
  }
  if (std::FILE* f = std::fopen("parts/mesh.cgr", "wb")) {
    std::fputs("not a V5 file", f);
    std::fclose(f);
  }
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int failed = module->InitializeCATProduct(static_cast<K7RV5Rx>(release));
  std::string name = "asm.CATProduct";
  const int id = failed == 0 ? module->CreateV5File(name.data(), false) : -1;
  struct Component {
    const char* path;
    int parent;
  };
  const Component components[] = {{"parts/Part1.CATPart", 0}, {"parts/Part2.CATPart", 0}, {"parts/Part3.CATPart", 0},
                                  {"parts/mesh.cgr", 0},      {"parts/Part4.CATPart", 4}};
  int number = 0;
  for (const Component& c : components) {
    if (id <= 0) break;
    K7RTransform placement{};
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    placement.m[12] = 100.0 * number;
    std::string path = c.path;
    if (module->AddExistingComponent(path.data(), &placement, c.parent) != ++number) failed = -2;
  }
  const int result = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  return failed < 0 ? failed : result;
}

}  // namespace

TEST(ProductGolden, OneProductPerReleaseBand) {
  const bool update = std::getenv("CATV5_UPDATE_GOLDEN") != nullptr;
  const std::filesystem::path golden = std::filesystem::path(CATV5_TEST_SOURCE_DIR) / "product" / "golden";
  const std::filesystem::path before = std::filesystem::current_path();
  test::StillClock clock;
  CountingRandom random;
  catv5::platform::SetClock(&clock);
  for (int r : {5, 7, 8, 11, 13}) {
    SCOPED_TRACE(r);
    test::TempDir dir;
    std::filesystem::current_path(dir.path());
    catv5::platform::SetRandom(&random);
    random.Seed(7);
    const int closed = WriteMixedAssembly(r);
    std::filesystem::current_path(before);
    ASSERT_EQ(closed, 1);
    const std::vector<char> ours = ReadAll(dir.path() / "asm.CATProduct");
    const std::filesystem::path kept = golden / ("mixed-assembly-r" + std::to_string(r) + ".CATProduct");
    if (update) {
      std::ofstream(kept, std::ios::binary).write(ours.data(), static_cast<std::streamsize>(ours.size()));
      continue;
    }
    const std::vector<char> theirs = ReadAll(kept);
    ASSERT_FALSE(theirs.empty()) << kept << " is missing";
    EXPECT_EQ(ours.size(), theirs.size());
    std::size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
    EXPECT_EQ(at, std::max(ours.size(), theirs.size())) << "first difference at byte " << at;
  }
  catv5::platform::SetRandom(nullptr);
  catv5::platform::SetClock(nullptr);
}
