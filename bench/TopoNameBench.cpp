// Persistent names on a part of about 10k faces (our writer's subdivided box
// at release index 10, 6 x 41 x 41 faces): N stored names (1k to 100k), each
// the readable name of one face's node text, resolved by a resolver of its
// own; and a GetVisualColor sweep over every face with the feature tree's visuals read (the
// attribution of each face to its features). Time per name and per face
// should stay flat. The plain baselines: a lookup of each name's text in a
// sorted table of the texts, and a walk over the faces asking nothing.
// Also the persistent-id pass on boxes of about 1k, 10k and 100k faces: time
// per face flat; plain: the walk over the solids' faces that the pass makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tools/v5demo/SolidModels.h"

namespace {

constexpr int kSubdivisions = 41;  // 6 * 41 * 41 = 10086 faces

struct NamedPart {
  std::string path;
  CC5PartInside* part = nullptr;
  std::vector<std::string> names;  // one stored name per face whose text is its own
  std::vector<std::string> texts;
  int faces = 0;
};

NamedPart& Shared() {
  static NamedPart named = [] {
    NamedPart n;
    n.path = bench::BenchPath("catv5_names_10k.CATPart");
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    K7RBodyProp body;
    body.bodyType = 2;
    module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
    std::string file = n.path;
    if (module->CreateV5File(file.data(), false) > 0) {
      v5demo::WriteSolid(v5demo::Handles(), v5demo::SubdividedBox(kSubdivisions), "Box");
      module->CloseV5File(0);
    }
    CCatiaV5Session::TerminateV5Session();
    static CC5ReadOptions options;
    options.ReadGeometry = 1;
    options.ReadSpecifications = 1;
    options.ReadGraphicProperties = 1;
    int type = -3;
    n.part = new CC5PartInside(n.path.c_str(), nullptr, &type, &options, 0);
    FeatureInterpretationContext* c = n.part->GetFeatureContext();
    if (type != 0 || c == nullptr) return n;
    // The scope each feature's names resolve in, and its faces' texts.
    std::map<std::string, int> uses;
    std::vector<std::pair<std::int32_t, std::string>> faceTexts;
    for (int s = 0; s < CC5MfBrpBlock::GetScopeCount(c->GetBrepBlock()); ++s) {
      const std::int32_t f = CC5MfBrpScope::GetFeatureTag(CC5MfBrpBlock::GetScope(c->GetBrepBlock(), s));
      const std::int32_t bodyCell = c->FindTopLevelBody(f);
      if (bodyCell == 0) continue;
      CC5MfBrpScope* scope = nullptr;
      for (int i = 0; i < CC5MfBrpBlock::CountScopesByCellTag(c->GetBrepBlock(), bodyCell); ++i) {
        scope = CC5MfBrpBlock::GetScopeByCellTag(c->GetBrepBlock(), bodyCell, i);
        if (CC5SpecBlock::GetObjectById(c->GetFeatureBlock(), CC5MfBrpScope::GetFeatureTag(scope)) != nullptr) break;
      }
      if (scope == nullptr || CC5MfBrpScope::GetNodeIdCount(scope) < 1000) continue;
      CC5TopoNameResolver texts(n.part);
      for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope); ++i) {
        const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, i));
        if (c->FindFace(cell) == nullptr) continue;
        std::string t;
        texts.GetCellText(scope, cell, &t);
        ++uses[t];
        faceTexts.emplace_back(f, t);
      }
      break;
    }
    for (const auto& [f, t] : faceTexts) {
      ++n.faces;
      if (uses[t] != 1) continue;
      std::string stored(4, '\0');
      for (int i = 0; i < 4; ++i) stored[static_cast<std::size_t>(i)] = static_cast<char>((f >> (8 * i)) & 0xFF);
      stored += "Z10G47896B11.S." + std::to_string(t.size()) + "." + t + "0.";
      n.names.push_back(stored);
      n.texts.push_back(t);
    }
    return n;
  }();
  return named;
}

void BM_ResolveNames(benchmark::State& state) {
  NamedPart& n = Shared();
  if (n.names.empty()) {
    state.SkipWithError("no named faces");
    return;
  }
  const auto count = static_cast<std::size_t>(state.range(0));
  long resolved = 0;
  double best = 0.0;
  for (auto _ : state) {
    resolved = 0;
    const double seconds = bench::WallSeconds([&] {
      for (std::size_t i = 0; i < count; ++i) {
        // Names spread over all faces for every N.
        const std::string& stored = n.names[(i * 7919) % n.names.size()];
        CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), n.part, true, 1);
        int k = 0;
        r.GetResolvedCount(&k);
        resolved += k;
      }
    });
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  // Plain: each name's text looked up in a sorted table of the texts.
  std::vector<std::string> sorted = n.texts;
  std::sort(sorted.begin(), sorted.end());
  long found = 0;
  const double plain = bench::WallSeconds([&] {
    for (std::size_t i = 0; i < count; ++i)
      found += std::binary_search(sorted.begin(), sorted.end(), n.texts[(i * 7919) % n.texts.size()]) ? 1 : 0;
  });
  benchmark::DoNotOptimize(found);
  state.counters["faces"] = n.faces;
  state.counters["resolved_per_name"] = static_cast<double>(resolved) / static_cast<double>(count);
  state.counters["us_per_name"] = best * 1e6 / static_cast<double>(count);
  state.counters["plain_ratio"] = plain > 0.0 ? best / plain : 0.0;
}
BENCHMARK(BM_ResolveNames)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VisualColourSweep(benchmark::State& state) {
  NamedPart& n = Shared();
  FeatureInterpretationContext* c = n.part != nullptr ? n.part->GetFeatureContext() : nullptr;
  if (c == nullptr) {
    state.SkipWithError("part not read");
    return;
  }
  const V5FileContext* file = n.part->GetFileContext();
  const auto sweep = [&](bool ask) {
    long sum = 0, faces = 0;
    for (int i = 0; i < c->GetTopLevelRecordCount(); ++i) {
      auto* g = dynamic_cast<CC5Group*>(c->FindGroup(CgmGetRecordTag(file->Type500Records[i], file)));
      if (g == nullptr || g->GetType() != kCC5SolidGroupType) continue;
      for (int k = 0; k < g->GetChildCount(); ++k) {
        CC5Entity* child = g->GetChild(k);
        auto* solid = dynamic_cast<CC5Solid*>(child);
        for (int b = 0; solid != nullptr && b < solid->GetBodyCount(); ++b) {
          CC5Body* body = solid->GetBody(b);
          for (int s = 0; body != nullptr && s < body->GetSkinCount(); ++s) {
            CC5Skin* skin = body->GetSkin(s);
            for (int f = 0; skin != nullptr && f < skin->GetFaceCount(); ++f) {
              CC5Face* face = skin->GetFace(f);
              if (face == nullptr) continue;
              ++faces;
              int rgb[3] = {0, 0, 0}, found = 0;
              if (ask) face->GetVisualColor(rgb, &found);
              sum += rgb[0] + found;
              delete face;
            }
            delete skin;
          }
          delete body;
        }
        delete child;
      }
    }
    benchmark::DoNotOptimize(sum);
    return faces;
  };
  long faces = 0;
  double best = 0.0;
  for (auto _ : state) {
    const double seconds = bench::WallSeconds([&] { faces = sweep(true); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  const double plain = bench::WallSeconds([&] { sweep(false); });
  state.counters["faces"] = static_cast<double>(faces);
  state.counters["ns_per_face"] = faces > 0 ? best * 1e9 / static_cast<double>(faces) : 0.0;
  state.counters["plain_ratio"] = plain > 0.0 ? best / plain : 0.0;
}
BENCHMARK(BM_VisualColourSweep)->Iterations(3)->Unit(benchmark::kMillisecond);

// Our subdivided box at release index 10, written once per size.
std::string BoxPath(int subdivisions) {
  static std::map<int, std::string> paths;
  auto [at, fresh] = paths.try_emplace(subdivisions);
  if (!fresh) return at->second;
  at->second = bench::BenchPath("catv5_attribution_" + std::to_string(subdivisions) + ".CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
  std::string file = at->second;
  if (module->CreateV5File(file.data(), false) > 0) {
    v5demo::WriteSolid(v5demo::Handles(), v5demo::SubdividedBox(subdivisions), "Box");
    module->CloseV5File(0);
  }
  CCatiaV5Session::TerminateV5Session();
  return at->second;
}

void BM_AttributionPass(benchmark::State& state) {
  const std::string path = BoxPath(static_cast<int>(state.range(0)));
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  double best = 0.0, plain = 0.0;
  long faces = 0, ids = 0;
  for (auto _ : state) {
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    FeatureInterpretationContext* c = part.GetFeatureContext();
    if (type != 0 || c == nullptr) {
      state.SkipWithError("part not read");
      return;
    }
    const V5FileContext* file = part.GetFileContext();
    std::vector<int> solids;
    for (int i = 0; i < file->RecordCount; ++i)
      if (CgmGetRecordType(i, file) == kCgmTypeSolid) solids.push_back(i);
    // Plain: the three-level walk to every face of the solids.
    std::vector<std::int32_t> tags;
    plain = bench::WallSeconds([&] { faces = c->CollectGrandchildTags(solids, &tags, nullptr, 0, false); });
    const double seconds = bench::WallSeconds([&] {
      c->AttributeBrepCells();
      ids = 0;
      for (int s : solids) {
        CC5Object* id = nullptr;
        if (c->GetPersistentId(CgmGetRecordTag(s, file), &id)) {
          ++ids;
          delete id;
        }
      }
    });
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.counters["solids_with_id"] = static_cast<double>(ids);
  state.counters["ns_per_face"] = faces > 0 ? best * 1e9 / static_cast<double>(faces) : 0.0;
  state.counters["plain_ratio"] = plain > 0.0 ? best / plain : 0.0;
}
BENCHMARK(BM_AttributionPass)->Arg(13)->Arg(41)->Arg(129)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
