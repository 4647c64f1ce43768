// Truncated and bit-flipped copies of the CATIA-saved parts and assembly (cut
// at a spread of offsets, made at run time in a scratch folder) run through
// every knowledge query: they answer with codes and empty results, never a
// crash or an overrun (the sanitizers watch).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ReaderFuzzKnowledge.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"

namespace {

std::vector<unsigned char> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KnowledgeMalformed, CutAndFlippedSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  for (const char* file : {"r28-cube-assembly/01_CATParts/Parameters.CATPart", "r28-cube/Cube.CATPart",
                           "r28-cube-assembly/Cube_Assembly.CATProduct"}) {
    const std::vector<unsigned char> bytes = Read(root + "/" + file);
    ASSERT_FALSE(bytes.empty()) << file;
    std::vector<std::vector<unsigned char>> copies;
    for (int k = 1; k < 10; ++k) copies.emplace_back(bytes.begin(), bytes.begin() + bytes.size() * k / 10);
    for (int k = 0; k < 3; ++k) {
      std::vector<unsigned char> flipped = bytes;
      for (std::size_t at = 97 + 31 * k; at < flipped.size(); at += 1009 + 13 * k) flipped[at] ^= 0x10;
      copies.push_back(std::move(flipped));
    }
    const std::string ext = std::string(file).find("CATProduct") != std::string::npos ? ".CATProduct" : ".CATPart";
    const std::string path = dir.File("cut" + ext);
    for (const auto& copy : copies) {
      {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
      }
      catv5::fuzz::KnowledgeRound(path, copy.data(), copy.size());
    }
  }
}

}  // namespace
