// Cost of the output path: hex text to bytes and the fixed-width writers, against
// a plain memcpy/fwrite of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

// Two digits are reserved per byte. Because 31 is odd, i * 31 cut to eight bits runs through all
// 256 values in every 256 bytes; i = 9 gives 279, kept as 23.
std::string MakeHex(std::size_t bytes) {
  std::string hex;
  hex.reserve(2 * bytes);
  for (std::size_t i = 0; i < bytes; ++i) AppendHexByte(static_cast<std::uint8_t>(i * 31), hex);
  return hex;
}

// The text is built and the output sized before the loop, so an iteration is the conversion alone.
void BM_HexToBytes(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::string hex = MakeHex(size);
  std::vector<std::uint8_t> out(size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(HexToBytes(hex, out.data(), out.size()));
    // Makes the compiler treat the output bytes as read, so the writes cannot be dropped.
    benchmark::ClobberMemory();
  }
  // Counts bytes produced, not hex digits read (half as many), which keeps the rate comparable
  // with the memcpy baseline.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_HexToBytes)->Arg(4096)->Arg(1 << 20);

void BM_MemcpyBaseline(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> in(size, 0x5A), out(size);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_MemcpyBaseline)->Arg(4096)->Arg(1 << 20);

void BM_WriteHexAsBytes(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::string hex = MakeHex(size);
  CCatiaV5File doc;
  // The null device discards the data, so the time is that of conversion and stdio, not of a disk.
  doc.m_output = std::fopen("/dev/null", "wb");
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteHexAsBytes(hex));
  std::fclose(doc.m_output);
  // Cleared once the stream is closed, so that doc does not go out of scope holding a dead
  // pointer.
  doc.m_output = nullptr;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteHexAsBytes)->Arg(4096)->Arg(1 << 20);

void BM_WriteU32Swapped(benchmark::State& state) {
  CCatiaV5File doc;
  doc.m_output = std::fopen("/dev/null", "wb");
  // Unsigned, so wrapping past the largest value is well defined however many iterations run.
  std::uint32_t v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteU32(v++));
  std::fclose(doc.m_output);
  doc.m_output = nullptr;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 4));
}
BENCHMARK(BM_WriteU32Swapped);

void BM_FwriteU32Baseline(benchmark::State& state) {
  std::FILE* out = std::fopen("/dev/null", "wb");
  std::uint32_t v = 0;
  for (auto _ : state) {
    ++v;
    benchmark::DoNotOptimize(std::fwrite(&v, 4, 1, out));
  }
  std::fclose(out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 4));
}
BENCHMARK(BM_FwriteU32Baseline);

}  // namespace
