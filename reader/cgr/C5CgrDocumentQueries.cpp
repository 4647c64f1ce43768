// The CGR document's parse by release and its tessellation queries: body
// tessellations made once from the rep tree (placements composed, colour,
// transparency and material inherited), release-7 bodies, curved pipes and
// the bounding sphere.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrBodyTess.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Instances can name the same subtree many times over: the walk makes at
// most this many visits per byte of the main stream (and a floor for tiny
// streams), so its work stays bounded by the input.
constexpr std::uint64_t kVisitsPerByte = 64;
constexpr std::uint64_t kMinVisits = 1u << 16;
// An instance and the rep it refers to each take one level of the walk, so a path that alternates
// collections and instances uses two levels per collection.
constexpr int kMaxCollectDepth = 2 * kCgrMaxRepDepth + 8;

// The material that applies at a rep with its mode. A null material with kind 0 means none; a
// collection hands both values to its children as their inherited pair.
struct MaterialChoice {
  CC5MaterialInheritance* material = nullptr;
  int kind = 0;
};

// A rep's own material and mode against the inherited ones.
MaterialChoice Combine(CC5MaterialInheritance* own, int ownKind, CC5MaterialInheritance* inherited, int inheritedKind) {
  // An inherited material of mode 0 is dropped here, so it does not reach a rep that has no
  // material of its own.
  if (own == nullptr) {
    if (inherited != nullptr && inheritedKind != 0) return {inherited, inheritedKind};
    return {};
  }
  if (inherited == nullptr) return {own, ownKind};
  // An own mode other than 0 and 1 wins over what is inherited; own modes 0 and 1 give way to an
  // inherited mode that is not 0. With own 1 and inherited 2 the inherited material is taken, with
  // own 2 and inherited 2 the own one.
  if (ownKind != 0 && ownKind != 1) return {own, ownKind};
  if (inheritedKind != 0) return {inherited, inheritedKind};
  if (ownKind == 1) return {own, ownKind};
  // Both modes are 0: neither material applies.
  return {};
}

}  // namespace

void CC5Cgr::ReleaseParseResults() {
  // Slots emptied by DeleteBody hold null, which delete accepts.
  for (CC5CgrBodyInside* body : m_release7Bodies) delete body;
  m_release7Bodies.clear();
  for (CC5CgrRepInside* rep : m_release7Reps) delete rep;
  m_release7Reps.clear();
  // The pipes belong to the rep tree.
  m_curvedPipes.clear();
  for (CC5BodyTess* body : m_bodyTessellations) delete body;
  m_bodyTessellations.clear();
}

// Returns 1 when the parse ran or the release needs none here, -1 when there is no stream or the
// parse threw. Release 7 is parsed only for a flag other than 0.
int CC5Cgr::ParseStream(int flag) {
  if (m_release == 7) {
    if (flag == 0) return 1;
  } else if (m_release < 9) {
    return 1;
  }
  // Nothing to read: the open failed or found no main stream.
  if (m_mainStream == nullptr) return -1;
  SetDetailSkipFlag(flag);
  int result = -1;
  try {
    result = ParseByRelease();
  } catch (CC5Exception* x) {
    // The exception is thrown by pointer, so the handler owns it and must delete it. Callers see
    // the failure as -1 and the last error.
    delete x;
    CC5SetLastError(2009);
    return -1;
  }
  // Below release 14 the document counts as consumed only if the parse stopped exactly at the end
  // of the stream.
  if (m_release < 14 && m_mainStream->GetOffset() == m_mainStream->GetLength()) SetConsumed(true);
  return result;
}

int CC5Cgr::ParseByRelease() {
  m_mainStream->SetOffset(m_dataStart);
  if (m_release == 7) {
    ParseRelease7Stream();
  } else {
    ParseRepTree();
  }
  SetErrorText(m_mainStream->GetStatusText());
  return 1;
}

void CC5Cgr::CollectBodies() {
  // The flag is set before the root is tested, so a call without a root would block later ones.
  // The callers therefore test m_rootRep first.
  if (m_bodiesCollected) return;
  m_bodiesCollected = true;
  if (m_rootRep == nullptr) return;
  const std::uint64_t length = m_mainStream != nullptr ? m_mainStream->GetLength() : 0;
  // A stream of 1000 bytes gives 64000, so the floor of 65536 applies; one of 10000 bytes gets
  // 640000 visits.
  m_collectBudget = std::max(kMinVisits, kVisitsPerByte * length);
  m_collectDepth = 0;
  // Byte 0 tells whether a colour has been set, bytes 1 to 3 are red, green and blue. While byte 0
  // stays 0 the bodies get no colour.
  const std::uint8_t start[4] = {0, 210, 210, 255};
  CollectBodyTessellations(m_rootRep, kIdentity, start, nullptr, 0, false, 0);
}

int CC5Cgr::GetBodyCount() {
  // Slots emptied by DeleteBody still count, so indices stay valid.
  if (m_release < 9) return static_cast<int>(m_release7Bodies.size());
  if (m_rootRep == nullptr) return 0;
  CollectBodies();
  return static_cast<int>(m_bodyTessellations.size());
}

CC5BodyTess* CC5Cgr::GetBody(int i) {
  if (m_release < 9)
    return i >= 0 && static_cast<std::size_t>(i) < m_release7Bodies.size() ? m_release7Bodies[static_cast<std::size_t>(i)]
                                                                           : nullptr;
  if (m_rootRep == nullptr) return nullptr;
  CollectBodies();
  return i >= 0 && static_cast<std::size_t>(i) < m_bodyTessellations.size()
             ? m_bodyTessellations[static_cast<std::size_t>(i)]
             : nullptr;
}

int CC5Cgr::GetCurvedPipeCount() {
  if (m_release >= 9) {
    if (m_rootRep == nullptr) return 0;
    CollectBodies();
  }
  return static_cast<int>(m_curvedPipes.size());
}

// Reads the list as it stands and does not start the walk; GetCurvedPipeCount does that from
// release 9 on. A null out only tests the index.
bool CC5Cgr::GetCurvedPipe(CC53DCurvedPipeRep** out, int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_curvedPipes.size()) return false;
  if (out != nullptr) *out = m_curvedPipes[static_cast<std::size_t>(index)];
  return true;
}

void CC5Cgr::DeleteBody(int i) {
  if (m_release >= 9 || i < 0 || static_cast<std::size_t>(i) >= m_release7Bodies.size()) return;
  delete m_release7Bodies[static_cast<std::size_t>(i)];
  // The slot is kept and set to null: the other bodies keep their indices, and ReleaseParseResults
  // does not delete this one twice.
  m_release7Bodies[static_cast<std::size_t>(i)] = nullptr;
}

CC5BoundingSphere* CC5Cgr::GetBoundingSphere() const {
  if (m_release >= 9) {
    if (m_rootRep == nullptr) return nullptr;
    auto* rep3d = dynamic_cast<CC5Rep3D*>(m_rootRep);
    CC5BoundingSphere* sphere = nullptr;
    if (rep3d == nullptr || rep3d->GetBoundingSphere(&sphere) != 1) return nullptr;
    return sphere;
  }
  // For the older releases the sphere of the first rep stands for the document.
  if (m_release7Reps.empty() || m_release7Reps.front() == nullptr) return nullptr;
  return m_release7Reps.front()->GetBoundingSphere();
}

void CC5Cgr::CollectBodyTessellations(CC5Rep* rep, const float placement[16], const std::uint8_t color[4],
                                      CC5MaterialInheritance* material, int kind, bool transparencySet,
                                      int transparency) {
  // When the budget or the depth runs out the branch is left without an error, and the lists keep
  // what was found so far.
  if (rep == nullptr || m_collectBudget == 0 || m_collectDepth >= kMaxCollectDepth) return;
  --m_collectBudget;
  // Gives the level back on each way out of the call, including an exception.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(m_collectDepth);
  // Working copies: what a collection changes reaches its children but not its siblings.
  float local[16];
  std::uint8_t colour[4];
  CopyPlacementAndColor(local, colour, placement, color);
  // Makes one body per visit, so a rep reached through three instances gives three bodies over the
  // same data, each with its own placement.
  auto makeBody = [&](CC5CGRBodyData* data, CC5MaterialInheritance* chosen) {
    data->IncrementUseCount();
    auto body = std::make_unique<CC5BodyTessInside>(data);
    body->SetPlacement(local);
    body->SetTransparency(transparency, transparencySet ? 1 : 0);
    if (colour[0] != 0) {
      body->SetColor(colour + 1);
      body->SetColorFlag(1);
    }
    if (chosen != nullptr) body->SetMaterial(chosen);
    m_bodyTessellations.push_back(body.release());
  };
  switch (rep->GetRepType()) {
    case kCgrCurvedPipeRep:
      // The pipe is listed as it is, without the placement, colour or material of the path that
      // led to it.
      if (auto* pipe = dynamic_cast<CC53DCurvedPipeRep*>(rep)) m_curvedPipes.push_back(pipe);
      return;
    case kCgrCollectionRep: {
      auto* bag = static_cast<CC5RepCollectionInside*>(rep);
      float own[16];
      bag->GetMatrix(own);
      MultiplyMatrix4x4(local, own);
      CC5GraphicAttributeSet* set = nullptr;
      bag->GetGraphicAttributes(&set, nullptr, nullptr);
      const std::uint32_t flags = bag->GetFlags();
      // The outermost collection that sets a transparency decides; deeper ones find
      // transparencySet true. The low byte of the colour word is inverted: 55 gives 200.
      if (!transparencySet && (flags & 0x3000u) != 0 && set != nullptr) {
        transparency = 255 - static_cast<int>(set->GetColorWord() & 0xFFu);
        transparencySet = true;
      }
      // Colour also comes from the outermost collection that has one. Without an attribute set the
      // start colour stays but is now marked as set, so the bodies below receive it.
      if ((flags & 0xFFu) != 0 && colour[0] == 0) {
        colour[0] = 1;
        if (set != nullptr) {
          int rgb[3] = {0, 0, 0};
          set->GetColor(rgb, nullptr);
          for (int c = 0; c < 3; ++c) colour[c + 1] = static_cast<std::uint8_t>(rgb[c]);
        }
      }
      CC5MaterialInheritance* own_material = nullptr;
      int mode = 0;
      if (bag->GetMaterial(&own_material, &mode) != 1) own_material = nullptr;
      const MaterialChoice chosen = Combine(own_material, mode, material, kind);
      for (int i = 0; i < bag->GetChildCount(); ++i) {
        CC5Rep* child = nullptr;
        if (bag->GetChild(&i, &child) == 1)
          CollectBodyTessellations(child, local, colour, chosen.material, chosen.kind, transparencySet, transparency);
      }
      return;
    }
    case kCgrSurfacicRep: {
      auto* body = static_cast<CC5SurfacicRepInside*>(rep);
      CC5MaterialInheritance* own_material = nullptr;
      int mode = 0;
      if (body->GetMaterial(&own_material, &mode) != 1) own_material = nullptr;
      makeBody(body, Combine(own_material, mode, material, kind).material);
      return;
    }
    // Custom and wire reps take placement, colour and transparency from the path but no material.
    case kCgrCustomRep: makeBody(static_cast<CC5CustomRepInside*>(rep), nullptr); return;
    case kCgrWireRep: makeBody(static_cast<CC5WireRepInside*>(rep), nullptr); return;
    case kCgrInstanceRep:
      // An instance adds nothing of its own: the referenced rep is walked with the values that
      // came in.
      CollectBodyTessellations(static_cast<CC5RepInstance*>(rep)->GetReferencedRep(), placement, color, material, kind,
                               transparencySet, transparency);
      return;
    default: return;
  }
}
