// Damaged copies of the CATIA-saved parts and of a part our writer wrote,
// truncated at a spread of offsets and bit-flipped, go through the part load
// and the whole feature-context walk without a fault (the sanitizers watch);
// a copy cut inside its header does not open and has no context.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "catv5/catv5.h"
#include "fuzz/ReaderFuzzFeatures.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
}

// Cuts and flips spread over the file: the cuts fall into every container.
void Damage(const test::Bytes& bytes, const std::string& scratch, int spread) {
  const auto start = std::chrono::steady_clock::now();
  const std::size_t step = bytes.size() / static_cast<std::size_t>(spread) + 1;
  for (std::size_t length = 0; length < bytes.size(); length += step) {
    WriteFile(scratch, bytes.data(), length);
    catv5::fuzz::FeatureContextRound(scratch);
  }
  test::Bytes flipped = bytes;
  for (std::size_t at = step / 2; at < flipped.size(); at += step) {
    flipped[at] ^= 0x5A;
    WriteFile(scratch, flipped.data(), flipped.size());
    catv5::fuzz::FeatureContextRound(scratch);
    flipped[at] ^= 0x5A;
  }
  // Time stays bounded: well under a second per damaged copy.
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0 * spread);
}

}  // namespace

TEST(FeatureContextMalformedTest, TruncatedAndFlippedSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string scratch = dir.File("damaged.CATPart");
  for (const char* file : {"Roger_frontwheelshaftcoupling.CATPart", "r28-cube/Cube.CATPart",
                           "r28-cube-assembly/01_CATParts/Parameters.CATPart"}) {
    SCOPED_TRACE(file);
    Damage(test::ReadBytes(root + "/" + file), scratch, 24);
  }
}

TEST(FeatureContextMalformedTest, TruncatedAndFlippedOwnPart) {
  test::TempDir dir;
  const std::string path = dir.File("own.CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  ASSERT_GT(module->CreateV5File(file.data(), false), 0);
  for (const int type : {2, 0, 3}) {
    body.bodyType = type;
    ASSERT_GT(module->CreateCurrentBody(&body, 0), 0);
  }
  ASSERT_EQ(module->CloseV5File(0), 1);
  CCatiaV5Session::TerminateV5Session();
  const test::Bytes bytes = test::ReadBytes(path);
  ASSERT_GT(bytes.size(), 1000u);
  Damage(bytes, dir.File("damaged.CATPart"), 32);
  // Cut inside the header: the part does not open, so it has no context.
  WriteFile(path, bytes.data(), 100);
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  EXPECT_EQ(part.GetFeatureContext(), nullptr);
  CC5SetLastError(0);
}
