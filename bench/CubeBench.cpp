// A solid written from surfaces up through the public classes: a box whose
// sides are cut into n x n square faces (about 1k, 10k and 100k faces), each
// face on its own plane, its edges shared with its neighbours, then the shell
// builder, volume, lump and solid body at V5R20, and the part closed; about 1M
// faces in one iteration. Reports the time and the peak heap growth per face
// (both should stay flat as the face count grows: every lookup of the build is
// indexed) and the peak resident growth against the size of the written file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/ScratchFiles.h"
#include "catv5/catv5.h"
#include "tools/v5demo/SolidModels.h"

namespace {

// Heap bytes held through operator new, and their peak since the last reset.
std::atomic<long long> g_heapBytes{0};
std::atomic<long long> g_heapPeak{0};

void CountAllocation(long long bytes) {
  const long long now = g_heapBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  long long peak = g_heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

// Each block carries its size in front, so that delete can count it back.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + kPrefix);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  CountAllocation(static_cast<long long>(size));
  return static_cast<char*>(block) + kPrefix;
}

void Release(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kPrefix;
  g_heapBytes.fetch_sub(static_cast<long long>(*static_cast<std::size_t*>(block)), std::memory_order_relaxed);
  std::free(block);
}

// Resident bytes now, and the peak so far.
long ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}
long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// The whole part, from the session to the closed file; the solid body id.
int WriteBox(const v5demo::Model& model, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  int solid = -1;
  if (module->CreateV5File(file.data(), false) > 0) {
    solid = v5demo::WriteSolid(v5demo::Handles(), model, "Box").body;
    if (module->CloseV5File(0) != 1) solid = -1;
  }
  CCatiaV5Session::TerminateV5Session();
  return solid;
}

void BM_SubdividedBoxSolid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The host's description of the box is made once, outside the timing.
  const v5demo::Model model = v5demo::SubdividedBox(n);
  const auto faces = static_cast<double>(model.faces.size());
  const std::string path = (std::filesystem::temp_directory_path() / "catv5-bench-cube.CATPart").string();
  long long peakGrowth = 0;
  long residentGrowth = 0;
  for (auto _ : state) {
    const long long before = g_heapBytes.load();
    const long resident = ResidentBytes();
    g_heapPeak.store(before);
    if (WriteBox(model, path) <= 0) {
      state.SkipWithError("the box was not written");
      break;
    }
    peakGrowth = std::max(peakGrowth, g_heapPeak.load() - before);
    residentGrowth = std::max(residentGrowth, PeakResidentBytes() - resident);
  }
  const auto fileBytes = static_cast<double>(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0);
  bench::RemoveScratch(path);
  state.counters["file_bytes"] = fileBytes;
  // The growth of the peak resident size over the resident size before the write.
  state.counters["peak_rss_per_file_byte"] = fileBytes > 0 ? static_cast<double>(residentGrowth) / fileBytes : 0.0;
  state.counters["faces"] = faces;
  state.counters["per_face"] =
      benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_bytes_per_face"] = static_cast<double>(peakGrowth) / faces;
  state.SetComplexityN(static_cast<std::int64_t>(faces));
}
// n = 13, 41, 129: 1014, 10086 and 99846 faces.
BENCHMARK(BM_SubdividedBoxSolid)->Arg(13)->Arg(41)->Arg(129)->Complexity()->Unit(benchmark::kMillisecond);
// n = 408: 998,784 faces, once.
BENCHMARK(BM_SubdividedBoxSolid)->Arg(408)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Counting replacements of the global allocation functions of this program.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }
// The nothrow forms too, so that every block the library allocates comes back
// through the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
