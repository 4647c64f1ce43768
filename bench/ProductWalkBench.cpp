// Reading back what the product writer makes: a product of 1k to 100k CATPart
// components (three small parts) opened by the product document and every
// component walked (type, instance name, file path); the time per component
// should stay flat and the heap held per component bounded. And a
// document-property stream of 1k to 100k records read whole, each text then
// fetched once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"

namespace {

// Measures two readers on data made here. For the first, WriteParts and WriteProduct each run a
// writer session of their own to put three parts, then a product referring to them, on disk;
// CC5ProductInside opens that product and every component is visited. For the second,
// PropertyStream builds the bytes in memory, CC5DocProp parses them and each id is looked up once.
// Both count what they found and mark the run as failed when the count is wrong.
bool WriteParts(std::vector<std::string>& parts) {
  CCatiaV5Session::InitializeV5Session();
  bool ok = true;
  for (int i = 1; i <= 3 && ok; ++i) {
    parts.push_back(bench::BenchPath("catv5-bench-walk-part" + std::to_string(i) + ".CATPart"));
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    K7RBodyProp body;
    body.bodyType = 2;
    std::string file = parts.back();
    ok = module->InitializeCATPart(&body, K7R_V5R28) == 0 && module->CreateV5File(file.data(), false) > 0 &&
         module->CloseV5File(0) == 1;
  }
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

// Components take the parts in turn, so with three parts i = 4 uses parts[1]. parts must not be
// empty, since its size is the divisor.
bool WriteProduct(const std::vector<std::string>& parts, int count, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  bool ok = module->InitializeCATProduct(K7R_V5R28) == 0;
  std::string file = path;
  // A failed initialisation gives id -1, so the test id > 0 below covers both steps.
  const int id = ok ? module->CreateV5File(file.data(), false) : -1;
  ok = id > 0;
  for (int i = 0; ok && i < count; ++i) {
    std::string component = parts[static_cast<std::size_t>(i) % parts.size()];
    ok = module->AddExistingComponent(component.data(), nullptr, 0) > 0;
  }
  ok = ok && module->CloseV5File(id) == 1;
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

void BM_OpenAndWalkProduct(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> parts;
  const std::string path = bench::BenchPath("catv5-bench-walk.CATProduct");
  if (!WriteParts(parts) || !WriteProduct(parts, count, path)) {
    state.SkipWithError("the product was not written");
    return;
  }
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  int walked = 0;
  double heldPerComponent = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    int type = 1;
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    // Taken after the open and before the walk, so it covers the opened document alone. Both
    // readings become double before the subtraction, because an unsigned difference would wrap if
    // the heap had shrunk.
    heldPerComponent = (static_cast<double>(bench::HeapInUse()) - static_cast<double>(before)) / count;
    walked = 0;
    for (int i = 0; i < product.GetComponentCount(); ++i) {
      // Each component object is deleted at the end of its pass, so the walk does not pile them
      // up.
      std::unique_ptr<CC5ProductInside> c(product.GetComponent(i));
      int status = 0;
      benchmark::DoNotOptimize(c->GetFilePath(&status));
      benchmark::DoNotOptimize(c->GetInstanceName());
      // GetFilePath must run before this, as status is its result. A component counts only when
      // its type is 3 and status is still 0.
      walked += c->GetComponentType() == 3 && status == 0 ? 1 : 0;
    }
  }
  if (walked != count) state.SkipWithError("not every component was walked and found");
  state.counters["heap_held_per_component"] = heldPerComponent;
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(count);
  bench::RemoveScratch(path);
  for (const std::string& part : parts) std::filesystem::remove(part);
}
// One open per size, so the reported heap figure comes from that single open.
BENCHMARK(BM_OpenAndWalkProduct)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// A document-property stream: header, n records in the short form, n - 1 ids.
std::vector<unsigned char> PropertyStream(int n) {
  std::vector<unsigned char> b;
  auto u8 = [&](unsigned v) { b.push_back(static_cast<unsigned char>(v)); };
  // Little-endian whatever the host: 258 becomes the bytes 2, 1, 0, 0.
  auto i32 = [&](std::int32_t v) {
    for (int k = 0; k < 4; ++k) u8((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
  };
  auto text = [&](const std::string& s) {
    for (char c : s) u8(static_cast<unsigned char>(c));
  };
  u8('M');
  for (const char* t : {"DASSAULT-SYSTEMES", "CATIA", "041803"}) {
    i32(static_cast<std::int32_t>(std::strlen(t)));
    text(t);
  }
  i32(0);
  text(std::string(2, '\0'));
  u8(0);
  text(std::string(18, '\0'));
  u8(0);
  text(std::string(13, '\0'));
  u8(0);
  const std::size_t header = b.size();
  for (int r = 0; r < n; ++r) {
    const std::string value = "C:\\parts\\Part" + std::to_string(r) + ".CATPart";
    // size counts the bytes from 'o' to the end of value: 22 fixed ones plus the text. Part0 gives
    // a 22-byte path, so size is 44; the inner lengths count what follows them, 44 - 10 = 34 and
    // 44 - 13 = 31.
    const int size = 22 + static_cast<int>(value.size());
    u8(0xE0);
    u8(3);
    i32(0);
    u8(0x22);
    i32(size);
    u8('o');
    i32(r);
    u8(0);
    i32(size - 10);
    u8(0);
    u8((size - 13) & 0xFF);
    u8(((size - 13) >> 8) & 0xFF);
    u8(1);
    u8(4);
    text("File");
    u8(0);
    u8(value.size() & 0xFF);
    u8((value.size() >> 8) & 0xFF);
    text(value);
    u8(0x9F);
    u8(0x9F);
    // The trailer's tail: 0xE0 2, a value, a byte, a value.
    u8(0xE0);
    u8(2);
    i32(0);
    u8(0x22);
    i32(2);
  }
  // Record 0 gets no id and record r gets r + 1, so n = 3 writes ids 2 and 3.
  for (int r = 1; r < n; ++r) {
    u8('$');
    i32(r + 1);
  }
  u8(159);
  // Every byte after the header led by ';' 0x01, as CATIA writes it, so that
  // no value's bytes read as the pair.
  std::vector<unsigned char> escaped(b.begin(), b.begin() + static_cast<long>(header));
  // Each byte after the header becomes three, so this is the exact final size.
  escaped.reserve(header + 3 * (b.size() - header));
  for (std::size_t i = header; i < b.size(); ++i) {
    escaped.push_back(';');
    escaped.push_back(1);
    escaped.push_back(b[i]);
  }
  return escaped;
}

void BM_ReadDocumentProperties(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<unsigned char> stream = PropertyStream(n);
  int found = 0;
  for (auto _ : state) {
    // Each iteration parses its own copy, made within the timed part, and leaves stream unchanged.
    auto* copy = static_cast<unsigned char*>(std::malloc(stream.size()));
    std::memcpy(copy, stream.data(), stream.size());
    CC5Buffer buffer(copy, static_cast<int>(stream.size()));
    CC5DocProp properties(&buffer, 0);
    found = 0;
    // Ids run from 2 to n, matching those PropertyStream writes, hence the n - 1 hits expected
    // below.
    for (int id = 2; id <= n; ++id) found += properties.GetEntryText(id) != nullptr ? 1 : 0;
  }
  if (found != n - 1) state.SkipWithError("not every record was found");
  state.counters["per_record"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadDocumentProperties)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
