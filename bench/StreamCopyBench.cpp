// Cost of appending a 100 MB temporary stream to the output in 5 MiB pieces,
// against the kernel's copy_file_range and a plain fread/fwrite loop.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "part/StreamCopy.h"

namespace {

// Each of the three benchmarks builds its own temporary stream before the timed loop and goes back
// to its start in each iteration, so the building isn't timed. The piecewise copy and the
// fread/fwrite loop write to /dev/null, while the kernel copy goes file to file between
// descriptors. Rates are worked out from this one size.
constexpr std::int64_t kStreamSize = 100 * 1000 * 1000;

std::FILE* MakeStream() {
  std::FILE* stream = std::tmpfile();
  std::vector<std::uint8_t> chunk(1 << 20, 0x5A);
  for (std::int64_t left = kStreamSize; left > 0;) {
    // The last piece is cut short: 95 full chunks of 1,048,576 bytes leave 385,280.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
    std::fwrite(chunk.data(), 1, n, stream);
    left -= static_cast<std::int64_t>(n);
  }
  // BM_CopyFileRange reads through the descriptor, which doesn't see bytes still held in the stdio
  // buffer.
  std::fflush(stream);
  return stream;
}

void BM_CopyStreamInPieces(benchmark::State& state) {
  std::FILE* stream = MakeStream();
  CCatiaV5File doc;
  doc.m_output = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::rewind(stream);
    benchmark::DoNotOptimize(CopyStream(doc, stream, kStreamSize));
  }
  std::fclose(doc.m_output);
  doc.m_output = nullptr;
  std::fclose(stream);
  state.SetBytesProcessed(state.iterations() * kStreamSize);
}
BENCHMARK(BM_CopyStreamInPieces)->Unit(benchmark::kMillisecond);

void BM_CopyFileRange(benchmark::State& state) {
  std::FILE* stream = MakeStream();
  std::FILE* out = std::tmpfile();
  for (auto _ : state) {
    // With explicit offsets the call leaves both descriptors' own positions alone, so no rewind is
    // needed and each iteration overwrites the same output range.
    off_t in = 0;
    off_t to = 0;
    std::int64_t left = kStreamSize;
    while (left > 0) {
      const ssize_t n = ::copy_file_range(fileno(stream), &in, fileno(out), &to, static_cast<std::size_t>(left), 0);
      // A call may copy less than asked, so the loop carries on with the rest.
      if (n <= 0) break;
      left -= n;
    }
    benchmark::DoNotOptimize(left);
  }
  std::fclose(out);
  std::fclose(stream);
  state.SetBytesProcessed(state.iterations() * kStreamSize);
}
BENCHMARK(BM_CopyFileRange)->Unit(benchmark::kMillisecond);

void BM_FreadFwrite(benchmark::State& state) {
  std::FILE* stream = MakeStream();
  std::FILE* out = std::fopen("/dev/null", "wb");
  std::vector<std::uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    std::rewind(stream);
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0) std::fwrite(buffer.data(), 1, n, out);
  }
  std::fclose(out);
  std::fclose(stream);
  state.SetBytesProcessed(state.iterations() * kStreamSize);
}
BENCHMARK(BM_FreadFwrite)->Unit(benchmark::kMillisecond);

}  // namespace
