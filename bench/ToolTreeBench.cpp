// The tool tree of a part of n bodies, each consumed by a boolean of the main
// body, and every graphic query on every feature of a part of n features
// spread over bodies and geometrical sets: time per item should stay near flat.
// The parts are built object by object over an empty stream.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

// Builds a feature block in memory. Each object gets the next tag, a type descriptor shared with
// others of its kind and an owner, and is then handed to the block. Lists and records are attached
// afterwards, and the post-parse step is left to the code that uses the part, once everything is
// in place.
class Part {
public:
  Part() : m_block(&m_context, nullptr, 0) {
    const unsigned char* none = m_empty;
    CC5SpecBlock::AttachStream(&m_block, &none, 0, kCC5PartContainer);
    CC5SpecBlock::GetStream(&m_block)->SetStreamVersion(27);
    // Takes tag 1, so the first object a builder adds gets tag 2.
    Add(0, 0, nullptr);
  }
  // Setting the owner writes no list attribute, so builders call List separately for what an
  // object should hold. The new object goes to the block and is not deleted here.
  CC5SpecObject* Add(int family, int code, CC5SpecObject* owner) {
    auto* o = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(o, ++m_tag);
    CC5SpecObject::SetTypeObject(o, Type(family, code));
    CC5SpecObject::SetOwner(o, owner);
    CC5SpecBlock::AdoptFeature(&m_block, o);
    return o;
  }
  // One object may stand in several lists: a body in BuildBodies is in the part's _FtrList and in
  // a boolean's ToolList. An empty vector still adds the attribute, with nothing appended to its
  // value.
  static void List(CC5SpecObject* o, const char* name, const std::vector<CC5SpecObject*>& objects) {
    auto* value = new CC5SpecValSpecObject;
    for (CC5SpecObject* e : objects) CC5SpecValSpecObject::Append(value, e);
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, name);
    a->SetValue(value);
    CC5SpecObject::AddAttribute(o, a);
  }
  static void Record(CC5SpecObject* o, const char* name, const std::vector<std::uint8_t>& bytes) {
    auto* p = new CC5SpecProperty(0);
    CC5SpecProperty::SetName(p, name);
    // The kind grows with the record's length: 4 bytes give 234, 6 give 236 and 7 give 237.
    p->SetKind(230 + static_cast<int>(bytes.size()));
    auto* record = new CUtByteArray(static_cast<int>(bytes.size()));
    std::memcpy(record->data, bytes.data(), bytes.size());
    p->SetData(record);
    CC5SpecObject::AddProperty(o, p);
  }
  CC5SpecBlock* Block() { return &m_block; }

private:
  // Returns one descriptor per family and code, made on first use. The search is linear but does
  // not slow down with n, since BuildBodies needs nine pairs and BuildFeatures seven. The family
  // is an index into the catalogue identifiers and must lie within that table.
  CC5SpecObject* Type(int family, int code) {
    for (auto& t : m_types) {
      if (CC5SpecObject::GetTypeFamily(t.get()) == family && CC5SpecObject::GetTypeCode(t.get()) == code) return t.get();
    }
    auto type = std::make_unique<CC5SpecObject>(nullptr, 0, 0);
    // Byte 0 stays zero, the catalogue identifier starts at byte 1, and the code fills bytes 25 to
    // 28 in the machine's byte order: code 62 is 3E 00 00 00 on a little-endian one.
    CUtByteArray bytes(29);
    std::memset(bytes.data, 0, 29);
    std::memcpy(bytes.data + 1, kCC5CatalogueIdentifiers[family], kCC5CatalogueIdLength);
    const auto c = static_cast<std::uint32_t>(code);
    std::memcpy(bytes.data + 25, &c, sizeof c);
    CC5SpecObject::SetTypeDescriptorRecord(type.get(), new CUtByteBlock(bytes), true);
    // Family and code reach the descriptor only through the record, so this must follow setting
    // it; the search above relies on the values found here.
    CC5SpecObject::IdentifyType(type.get(), 0, 0, false);
    CC5SpecObject::SetTypeObject(type.get(), type.get());
    m_types.push_back(std::move(type));
    return m_types.back().get();
  }

  static constexpr unsigned char m_empty[1] = {0};
  // Declared before the block and so destroyed after it, because the block's objects point to
  // these descriptors. Holding them by unique_ptr keeps their addresses fixed when the vector
  // grows.
  std::vector<std::unique_ptr<CC5SpecObject>> m_types;
  V5FileContext m_context;
  // Constructed with the address of m_context, so it has to stay declared after it.
  CC5SpecBlock m_block;
  std::int32_t m_tag = 0;
};

// A part of n bodies: the main body holds n booleans, boolean k consumes body
// k, which holds a pad and its solid.
void BuildBodies(Part& p, int n) {
  CC5SpecObject* part = p.Add(8, 4, nullptr);
  CC5SpecObject* main = p.Add(8, 62, part);
  std::vector<CC5SpecObject*> top{main};
  std::vector<CC5SpecObject*> booleans;
  for (int k = 0; k < n; ++k) {
    // The codes cycle through 47 to 50. Each round uses four tags, 4 + 4k for the boolean and 5 +
    // 4k for the body, so body 0 has tag 5.
    CC5SpecObject* boolean = p.Add(9, 47 + k % 4, main);
    CC5SpecObject* body = p.Add(8, 62, part);
    CC5SpecObject* pad = p.Add(9, 30, body);
    CC5SpecObject* solid = p.Add(8, 10, pad);
    Part::List(boolean, "ToolList", {body});
    Part::List(body, "_FtrList", {pad});
    Part::List(pad, "ResultOUT", {solid});
    booleans.push_back(boolean);
    top.push_back(body);
  }
  Part::List(part, "MainTool", {main});
  Part::List(part, "_FtrList", top);
  Part::List(main, "_FtrList", booleans);
}

void BM_ToolTreeOfBodies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Part p;
  BuildBodies(p, n);
  for (auto _ : state) {
    // Runs again on the same part in each iteration, so the check below also catches tools piling
    // up: n = 1250 must give 1251 every time, the bodies and the main body.
    CC5SpecBlock::RunPostParse(p.Block());
    if (CC5SpecBlock::GetToolCount(p.Block()) != n + 1 || CC5SpecBlock::GetToolPathLength(p.Block(), 5) != 1) {
      state.SkipWithError("the tree does not hold every body");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// A part of about n features: bodies of 100 features each, half of them
// consumed by booleans of the main body, and geometrical sets of lines, with
// records on the bodies, the sets and every tenth feature.
void BuildFeatures(Part& p, int n, std::vector<CC5SpecObject*>* features) {
  CC5SpecObject* part = p.Add(8, 4, nullptr);
  CC5SpecObject* main = p.Add(8, 62, part);
  Part::Record(main, "VPMesh", {0x00, 0x03, 0xFF, 0x00, 0x00, 0x80});
  Part::Record(main, "VPGlobal", {0x00, 0x04, 0x07, 0x00});
  std::vector<CC5SpecObject*> top{main};
  std::vector<CC5SpecObject*> mainList;
  for (int made = 0, group = 0; made < n; ++group) {
    // Odd groups are sets and even ones bodies, every second body being consumed. For n = 12500
    // that is 125 groups: 62 sets and 63 bodies, 32 of them consumed.
    const bool set = group % 2 == 1;
    CC5SpecObject* owner = p.Add(8, set ? 77 : 62, part);
    // The modulo keeps the group number within one byte; group 200 writes 0 again.
    Part::Record(owner, "VPGlobal", {0x00, 0x04, static_cast<std::uint8_t>(group % 200), 0x00});
    if (!set && group % 4 == 0) {
      CC5SpecObject* boolean = p.Add(9, 47, main);
      Part::List(boolean, "ToolList", {owner});
      mainList.push_back(boolean);
    } else {
      // Only unconsumed owners go into the part's list, whereas BuildBodies lists every body
      // there.
      top.push_back(owner);
    }
    std::vector<CC5SpecObject*> members;
    // The count runs across groups, so exactly n features are collected and the last group may be
    // short.
    for (int k = 0; k < 100 && made < n; ++k, ++made) {
      CC5SpecObject* f = set ? p.Add(0, 40, owner) : p.Add(9, 30, owner);
      // Ten features of a full group carry a record; the other 90 have none of their own.
      if (k % 10 == 0) Part::Record(f, set ? "VPLine" : "VPMesh", {0x00, 0x19, 0x10, 0x20, 0x30, 0x02, 0x03});
      members.push_back(f);
      features->push_back(f);
    }
    Part::List(owner, "_FtrList", members);
  }
  Part::List(part, "MainTool", {main});
  Part::List(part, "_FtrList", top);
  Part::List(main, "_FtrList", mainList);
  // Must come after the last list is attached. The benchmark calls this builder before its timed
  // loop, so only queries are measured.
  CC5SpecBlock::RunPostParse(p.Block());
}

void BM_GraphicQueriesOfFeatures(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Part p;
  std::vector<CC5SpecObject*> features;
  BuildFeatures(p, n, &features);
  // Collects the results so that the compiler cannot drop the queries; their values are not
  // checked.
  long long sum = 0;
  for (auto _ : state) {
    for (const CC5SpecObject* o : features) {
      int rgb[3] = {0, 0, 0};
      int v = 0, layer = -1, found = 0;
      sum += CC5SpecObject::GetColor(o, rgb);
      sum += CC5SpecObject::GetTransparency(o, &v);
      sum += CC5SpecObject::GetBodyMeshColor(o, rgb, &found);
      // Cleared so that the owner query does not start from the body query's answer.
      found = 0;
      sum += CC5SpecObject::GetOwnerMeshColor(o, rgb, &found);
      sum += CC5SpecObject::GetOwnerMeshTransparency(o, &v);
      sum += CC5SpecObject::GetInheritedMeshColor(o, rgb);
      sum += CC5SpecObject::GetInheritedMeshTransparency(o, &v);
      sum += CC5SpecObject::GetInheritedColor(o, CC5SpecObject::GetTag(o), "VPMesh", rgb, "VPLine");
      CC5SpecObject::GetBodyLayer(o, &layer);
      sum += CC5SpecObject::GetEntityLayer(o, &layer, &found) + layer;
      sum += CC5SpecObject::GetAssemblyTransparencyUp(o, &v);
      sum += CC5SpecObject::GetEffectiveLineThickness(o, true, &v) + v;
      sum += CC5SpecObject::GetEffectiveLineType(o, false, &v) + v;
      sum += CC5SpecObject::GetLineThicknessForKind(o, false, 2, &v);
      sum += CC5SpecObject::GetLineTypeForKind(o, true, 1, &v);
      sum += CC5SpecObject::GetShowState(o) + CC5SpecObject::IsShown(o) + CC5SpecObject::IsElementShown(o);
      sum += CC5SpecObject::GetLayer(o, &layer) + CC5SpecObject::GetLineThickness(o, &v);
      sum += CC5SpecObject::GetInheritedAssemblyColor(o, rgb, &found);
      sum += CC5SpecObject::IsShownInAssembly(o) + CC5SpecObject::IsPickableInAssembly(o);
    }
    benchmark::DoNotOptimize(sum);
  }
  // One item is one feature with its whole set of queries, not a single query.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(features.size()));
}

}  // namespace

BENCHMARK(BM_ToolTreeOfBodies)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicQueriesOfFeatures)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
