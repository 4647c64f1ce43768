// A linked entity naming K faces of a part of F faces (our writer's
// subdivided box at release index 10) by their CGM object ids, as a product
// component's geometry does: K = 10, 100 and 1000 on about 50k faces, and
// 100 faces on about 10k. Each link walks the part's solid faces once
// (linear in F); beyond that the time and heap per linked face should stay
// flat in K. The plain baseline makes the same K faces directly (a new face
// on each face's record under its skin), with no matching.
//
// BM_LinkedEntityAccess: K texts written on faces of the same boxes; each
// text's access feature is followed as a part-mode link (its scope, its own
// group, the face matched in the shown solid): one face per link. Each link
// walks the solid's faces once at most, so the time per link is linear in F
// and flat in K; the same plain baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "catv5/catv5.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace {

struct BoxPart {
  CC5PartInside* part = nullptr;
  std::vector<std::int32_t> faceIds;  // the CGM object ids of the box's faces
};

// Our subdivided box written at release index 10 (the hooks called on its
// topology), then read with its geometry and specifications; the type.
CC5PartInside* WriteAndReadBox(const std::string& path, int subdivisions, const v5demo::TopologyHooks& hooks,
                               int* type) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
  std::string file = path;
  if (module->CreateV5File(file.data(), false) > 0) {
    v5demo::WriteSolid(v5demo::Handles(), v5demo::SubdividedBox(subdivisions), "Box", hooks);
    module->CloseV5File(0);
  }
  CCatiaV5Session::TerminateV5Session();
  static CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  *type = -3;
  return new CC5PartInside(path.c_str(), nullptr, type, &options, 0);
}

BoxPart MakeBox(int subdivisions) {
  BoxPart b;
  const std::string path = bench::BenchPath("catv5_linked_" + std::to_string(subdivisions) + ".CATPart");
  int type = -3;
  b.part = WriteAndReadBox(path, subdivisions, {}, &type);
  const V5FileContext* c = b.part->GetFileContext();
  FeatureInterpretationContext* context = b.part->GetFeatureContext();
  if (type != 0 || c == nullptr || context == nullptr) return b;
  for (int i = 0; i < c->RecordCount; ++i) {
    const std::int32_t tag = CgmGetRecordTag(i, c);
    if (context->FindFace(tag) != nullptr) b.faceIds.push_back(tag);
  }
  return b;
}

BoxPart& Box(int subdivisions) {
  static std::map<int, BoxPart> boxes;
  auto it = boxes.find(subdivisions);
  if (it == boxes.end()) it = boxes.emplace(subdivisions, MakeBox(subdivisions)).first;
  return it->second;
}

// Plain: the faces of the ids made directly under their skins; the seconds.
double PlainFaces(CC5PartInside* part, const std::vector<std::int32_t>& ids) {
  FeatureInterpretationContext* context = part->GetFeatureContext();
  const V5FileContext* file = part->GetFileContext();
  std::vector<std::unique_ptr<CC5Entity>> made;
  made.reserve(ids.size());
  return bench::WallSeconds([&] {
    for (std::int32_t id : ids) {
      CC5Entity* face = context->FindFace(id);
      const int r = context->GetRecordIndexByTag(id);
      made.emplace_back(part->CreateFace(CgmGetFaceSurfaceType(r, file), r, face->GetOwner()));
    }
  });
}

void BM_LinkedEntityFaces(benchmark::State& state) {
  const int subdivisions = static_cast<int>(state.range(0));
  const auto k = static_cast<std::size_t>(state.range(1));
  BoxPart& b = Box(subdivisions);
  if (b.part == nullptr || b.faceIds.size() < k) {
    state.SkipWithError("box not read");
    return;
  }
  // K faces spread over the box.
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < k; ++i) ids.push_back(b.faceIds[(i * b.faceIds.size()) / k]);
  annot_test::SpecModel model(false);
  CC5SpecObject* rge = model.DataObject(70, "CATMmrRGE");
  annot_test::BlockData cgmIds;
  cgmIds.ints = ids;
  annot_test::SpecModel::Block(rge, "TTRSCGMId", cgmIds);
  annot_test::SpecModel::Block(rge, "TTRSClass", annot_test::IntsOf({1, 0}));

  int found = 0;
  double best = 0.0;
  std::size_t heap = 0;
  for (auto _ : state) {
    // A new link each round: the part's groups are loaded once per link.
    CC5LinkedEntityInside link(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rge);
    CC5ObjectCollection* collection = nullptr;
    const std::size_t before = bench::HeapInUse();
    const double seconds = bench::WallSeconds([&] { link.GetEntities(b.part, &collection); });
    heap = bench::HeapInUse() - before;
    best = best == 0.0 ? seconds : std::min(best, seconds);
    found = 0;
    if (collection != nullptr) collection->GetCount(found);
    delete collection;
  }
  const double plain = PlainFaces(b.part, ids);
  state.counters["part_faces"] = static_cast<double>(b.faceIds.size());
  state.counters["linked_faces"] = found;
  state.counters["ms_per_link"] = best * 1e3;
  state.counters["us_per_face"] = best * 1e6 / static_cast<double>(k);
  state.counters["heap_bytes_per_face"] = static_cast<double>(heap) / static_cast<double>(k);
  state.counters["plain_ratio"] = plain > 0.0 ? best / plain : 0.0;
}
// 6 x 91 x 91 = 49686 faces; 6 x 41 x 41 = 10086.
BENCHMARK(BM_LinkedEntityFaces)
    ->Args({41, 100})
    ->Args({91, 10})
    ->Args({91, 100})
    ->Args({91, 1000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A box with a text on every (F / K)-th face, and the access features of the
// texts with the faces they stand for.
struct AnnotatedBox {
  CC5PartInside* part = nullptr;
  CC5SpecBlock* features = nullptr;
  std::vector<CC5SpecObject*> access;
  std::vector<std::int32_t> faceIds;
};

AnnotatedBox MakeAnnotatedBox(int subdivisions, std::size_t k) {
  AnnotatedBox b;
  const std::string path =
      bench::BenchPath("catv5_access_" + std::to_string(subdivisions) + "_" + std::to_string(k) + ".CATPart");
  const std::size_t faces = 6u * static_cast<std::size_t>(subdivisions) * static_cast<std::size_t>(subdivisions);
  const std::size_t step = std::max<std::size_t>(1, faces / k);
  v5demo::TopologyHooks hooks;
  std::size_t written = 0;
  hooks.face = [&](CK7RFace& face, std::size_t f) {
    if (f % step != 0 || written == k) return;
    ++written;
    K7RDrwText text;
    text.lineCount = 1;
    text.lines = new K7RText[1];
    static const char kLine[] = "Face";
    text.lines[0].text = static_cast<char*>(std::malloc(sizeof kLine));
    std::memcpy(text.lines[0].text, kLine, sizeof kLine);
    face.SetAnnotation(&text);
  };
  int type = -3;
  b.part = WriteAndReadBox(path, subdivisions, hooks, &type);
  CC5MfBrpBlock* brep = b.part->GetBrepBlock();
  FeatureInterpretationContext* context = b.part->GetFeatureContext();
  if (type != 0 || brep == nullptr || context == nullptr) return b;
  b.features = b.part->GetBrepHolder()->blocks.blockTable[1];
  // The feature container stands for the loaded annotation container.
  CC5SpecBlock::SetLoaded(b.features, 1);
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(b.features); ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(b.features, i);
    if (!CC5SpecObject::IsOfType(f, 8, 19)) continue;
    CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, CC5SpecObject::GetTag(f), 0, false);
    if (scope == nullptr) continue;
    b.access.push_back(f);
    b.faceIds.push_back(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, 0)));
  }
  return b;
}

void BM_LinkedEntityAccess(benchmark::State& state) {
  const int subdivisions = static_cast<int>(state.range(0));
  const auto k = static_cast<std::size_t>(state.range(1));
  static std::map<std::pair<int, std::size_t>, AnnotatedBox> boxes;
  auto it = boxes.find({subdivisions, k});
  if (it == boxes.end()) it = boxes.emplace(std::make_pair(subdivisions, k), MakeAnnotatedBox(subdivisions, k)).first;
  AnnotatedBox& b = it->second;
  if (b.part == nullptr || b.access.size() != k) {
    state.SkipWithError("annotated box not read");
    return;
  }
  int found = 0;
  double best = 0.0;
  std::size_t heap = 0;
  for (auto _ : state) {
    found = 0;
    const std::size_t before = bench::HeapInUse();
    std::size_t peak = 0;
    const double seconds = bench::WallSeconds([&] {
      for (CC5SpecObject* f : b.access) {
        CC5LinkedEntityInside link(f, b.part, b.features, nullptr, nullptr, nullptr, nullptr);
        CC5ObjectCollection* collection = nullptr;
        link.GetEntities(b.part, &collection);
        int n = 0;
        if (collection != nullptr) collection->GetCount(n);
        found += n;
        peak = std::max(peak, bench::HeapInUse() - before);
        delete collection;
      }
    });
    heap = peak;
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  const double plain = PlainFaces(b.part, b.faceIds);
  state.counters["part_faces"] = 6.0 * subdivisions * subdivisions;
  state.counters["linked_faces"] = found;
  state.counters["ms_per_link"] = best * 1e3 / static_cast<double>(k);
  state.counters["us_per_part_face"] = best * 1e6 / static_cast<double>(k) / (6.0 * subdivisions * subdivisions);
  state.counters["peak_heap_bytes"] = static_cast<double>(heap);
  state.counters["plain_ratio"] = plain > 0.0 ? best / plain : 0.0;
}
BENCHMARK(BM_LinkedEntityAccess)
    ->Args({41, 10})
    ->Args({41, 100})
    ->Args({91, 10})
    ->Args({91, 100})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
