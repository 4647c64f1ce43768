/*
 * Reads one face of a part: its support surface, loops, parameter box, colour and transparency. In
 * the face record the first child is the support surface and the loops come after it, and the loop
 * and surface methods rely on that order. Colour and transparency go through a chain of sources
 * (CGR data, B-rep block, feature specifications), and the types of the skin and group above the
 * face decide which are asked. The surface bounds share one surface, cached in the feature context
 * under the support record, and the destructor clears that entry. Loops are new objects that the
 * caller deletes.
 */
#include <cmath>
#include <new>
#include <string_view>

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5EntColor.h"
#include "reader/geometry/CC5EntSpecColor.h"
#include "reader/geometry/CC5ObjectLookups.h"
#include "catv5/reader/CC5Surface.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

constexpr int kSurfaceGroup = 3;
constexpr int kOffsetSurface = 214;
constexpr int kInvalid = static_cast<int>(0x80000001u);
// CGR lookups of solid faces start with V5R6 (release code 8).
constexpr int kFirstCgrFaceRelease = 8;

// Null for an entity without a document, so callers need one test of the result before they read
// records.
const V5FileContext* ContextOf(const CC5Entity* e) {
  return e->GetDocument() != nullptr ? e->GetDocument()->GetFileContext() : nullptr;
}

// Both switches must be on. With either one off, the colour and transparency readers return before
// they look at the owners of the face.
bool ReadsGraphicProperties(const V5FileContext* c) {
  return c != nullptr && V5FileGetReadSpecifications(c) != 0 && V5FileGetReadGraphicProperties(c) != 0;
}

void Set(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

// -1 marks a channel without a value. The first test wants all three at -1 and the second just
// one, so (-1, 0, 0) still counts as a colour for NoChannel but as incomplete for
// AnyChannelMissing.
bool NoChannel(const int rgb[3]) { return rgb[0] == -1 && rgb[1] == -1 && rgb[2] == -1; }
bool AnyChannelMissing(const int rgb[3]) { return rgb[0] == -1 || rgb[1] == -1 || rgb[2] == -1; }

// The part's CGR when it opened, else null.
CC5Cgr* CgrOf(const CC5PartInside* part) {
  CC5Cgr* cgr = nullptr;
  return part != nullptr && part->GetCgr(&cgr) == 1 ? cgr : nullptr;
}

// The CGR lookups of a face, in order: the visual record by the face's tag
// under its top owner, then the scanned colour of the face and of the top
// owner. 1 with the colour when one answers.
bool CgrFaceColor(const CC5Face* face, const CC5Entity* top, int rgb[3]) {
  // The document and the top owner are used without a test, so the caller must have both.
  CC5PartInside* part = face->GetDocument();
  // By the face's own record first, then by the feature of its top owner.
  CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  if (part->FindCgrGraphicAttribute(&set, face, face->GetRecordTag(), top->GetRecordTag()) ||
      part->FindCgrFeatureAttribute(&set, CC5GetObjectFeatureIndex(top->GetRecordTag(), part->GetBrepHolder()))) {
    // Red is in bits 24 to 31, green in 16 to 23 and blue in 8 to 15: 0xF3FEB100 gives 243, 254,
    // 177. The low byte plays no part here; GetTransparency reads it.
    const unsigned word = set.GetColorWord();
    Set(rgb, static_cast<int>((word >> 24) & 0xFFu), static_cast<int>((word >> 16) & 0xFFu),
        static_cast<int>((word >> 8) & 0xFFu));
    return true;
  }
  CC5Cgr* cgr = CgrOf(part);
  // The scan writes to a local array, so an incomplete answer such as (10, -1, 30) is refused and
  // rgb keeps what the caller put there.
  int scanned[3] = {-1, -1, -1};
  if (cgr != nullptr &&
      (cgr->GetFaceColor(face->GetRecordTag(), scanned, 0, top->GetRecordTag()) ||
       cgr->GetFaceColor(top->GetRecordTag(), scanned, 0, -1)) &&
      !AnyChannelMissing(scanned)) {
    Set(rgb, scanned[0], scanned[1], scanned[2]);
    return true;
  }
  return false;
}

}  // namespace

CC5Face::CC5Face(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
CC5Face::CC5Face() = default;

// CachedSurface stores the surface under the support record and makes it with this face as its
// owner. The entry is cleared here under the same key, so that the context does not keep a surface
// whose face is gone.
CC5Face::~CC5Face() {
  const V5FileContext* c = ContextOf(this);
  FeatureInterpretationContext* context = GetDocument() != nullptr ? GetDocument()->GetFeatureContext() : nullptr;
  if (c != nullptr && context != nullptr) {
    const int support = CgmGetFirstChild(GetRecordIndex(), c);
    if (support >= 0) context->SetCachedObject(support, nullptr);
  }
}

// The surface is built on the first child of the face record and has this face as its owner. Null
// when there is no file context or no support record.
CC5Surface* CC5Face::MakeSurface(int surfaceType) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return nullptr;
  const int support = CgmGetFirstChild(GetRecordIndex(), c);
  if (support < 0) return nullptr;
  return static_cast<CC5Surface*>(GetDocument()->CreateSurface(surfaceType, support, this));
}

// One child is the support surface, so a record with 3 children has 2 loops. Without a context, or
// with no children at all, the result is -1, which GetLoops takes as a failure.
int CC5Face::GetLoopCount() const {
  const V5FileContext* c = ContextOf(this);
  return (c != nullptr ? CgmGetChildCount(GetRecordIndex(), c) : 0) - 1;
}

// Each call makes a new loop that the caller deletes. Null for an index outside 0 to
// GetLoopCount() - 1, for a missing record or when memory runs out.
CC5Loop* CC5Face::GetLoop(int i) {
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || i < 0 || i >= GetLoopCount()) return nullptr;
  // Skips the support surface at child 0: loop 0 is child 1, loop 1 is child 2.
  const int record = CgmGetChildIndex(c, GetRecordIndex(), i + 1);
  if (record < 0) return nullptr;
  CC5Loop* loop = new (std::nothrow) CC5Loop(record, this);
  if (loop == nullptr) return nullptr;
  // The loop takes over the see-body flag and mode of the face as they are now; a later change to
  // the face does not reach it.
  loop->SetSeeBodyFlag(GetSeeBodyFlag());
  loop->SetMode(GetMode());
  return loop;
}

// The first GetLoopCount() entries are filled, and an entry is null where GetLoop made nothing.
// The caller deletes each loop and releases the array with delete[]. The array is never of size
// zero, so a face without loops still gets a non-null result.
CC5Loop** CC5Face::GetLoops() {
  const int n = GetLoopCount();
  if (n < 0) return nullptr;
  CC5Loop** out = new (std::nothrow) CC5Loop*[static_cast<std::size_t>(n) + 1];
  if (out == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) out[i] = GetLoop(i);
  return out;
}

int CC5Face::GetParameterBox(double* umin, double* umax, double* vmin, double* vmax) {
  // The stored box is used unless its lower u bound exceeds the upper one by more than 1e6. Bounds
  // of 0 and 10 pass, while an inverted pair such as 1e38 and -1e38 sends the call on to the loop.
  if (m_uMin <= m_uMax + 1e6) {
    *umin = m_uMin;
    *umax = m_uMax;
    *vmin = m_vMin;
    *vmax = m_vMax;
    return 1;
  }
  // Loop 0 alone supplies the box; the other loops are not asked.
  CC5Loop* loop = GetLoop(0);
  if (loop == nullptr) return 0;
  const int result = loop->GetParameterBox(umin, umax, vmin, vmax);
  delete loop;
  // Only a result of 1 is stored, so after a failure the next call asks the loop again.
  if (result == 1) {
    m_uMin = *umin;
    m_uMax = *umax;
    m_vMin = *vmin;
    m_vMax = *vmax;
  }
  return result;
}

// The surface that the bound queries share. It is looked up by support record and face record, and
// made and stored on the first miss. Callers must not delete it, because the context still refers
// to it. Null without a file context, a feature context or a support record.
CC5Surface* CC5Face::CachedSurface() {
  const V5FileContext* c = ContextOf(this);
  FeatureInterpretationContext* context = GetDocument() != nullptr ? GetDocument()->GetFeatureContext() : nullptr;
  if (c == nullptr || context == nullptr) return nullptr;
  const int support = CgmGetFirstChild(GetRecordIndex(), c);
  if (support < 0) return nullptr;
  // The cache holds general objects, so an entry that is no surface comes back as null and the
  // bound queries then make a surface of their own.
  if (CC5Object* held = context->FindCachedObject(support, GetRecordIndex())) return dynamic_cast<CC5Surface*>(held);
  CC5Surface* made = GetSurface();
  if (made != nullptr) context->SetCachedObject(support, made);
  return made;
}

// Without a feature context the surface is made for the one question.
#define CC5_FACE_BOUND(Name)                                 \
  double CC5Face::Name() {                                   \
    if (CC5Surface* held = CachedSurface()) return held->Name(); \
    CC5Surface* s = GetSurface();                            \
    if (s == nullptr) return -1e38;                          \
    const double value = s->Name();                          \
    delete s;                                                \
    return value;                                            \
  }
// Each of these four asks the cached surface first. Failing that, it makes a surface, reads the
// one value and deletes it; -1e38 means that no surface could be made.
CC5_FACE_BOUND(GetUStartParameter)
CC5_FACE_BOUND(GetUEndParameter)
CC5_FACE_BOUND(GetVStartParameter)
CC5_FACE_BOUND(GetVEndParameter)
#undef CC5_FACE_BOUND

int CC5Face::IsBounded() {
  // A record whose flag test gives 0 counts as unbounded, and its loops are not read.
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr || CgmTestRecordFlags(GetRecordIndex(), c) == 0) return 0;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  if (GetParameterBox(&umin, &umax, &vmin, &vmax) != 1) return 0;
  // One short direction is enough. A box of 0 to 10 in u and -1e6 to 1e6 in v is bounded, because
  // 10 is below 1999999; with -1e6 to 1e6 in both, each extent is 2000000 and the face is
  // unbounded.
  return std::fabs(umax - umin) < 1999999 || std::fabs(vmax - vmin) < 1999999 ? 1 : 0;
}

// The orientation is kept by the skin and looked up by face record; -1 when the owner is not a
// skin.
int CC5Face::GetSkinOrientation() {
  CC5Entity* owner = GetOwner();
  if (owner == nullptr || owner->GetType() != kCC5SkinType) return -1;
  return static_cast<CC5Skin*>(owner)->GetFaceOrientation(GetRecordIndex());
}

// Visits the surface, then the loops, between BeginVisit and EndVisit of the handler. Once
// BeginVisit has been called, every way out also calls EndVisit, so a handler can pair its setup
// and cleanup.
int CC5Face::Traverse() {
  CC5ExportEntity* handler = GetCallbackObject();
  if (handler != nullptr) {
    const int begin = handler->BeginVisit();
    if (begin != 1) {
      handler->EndVisit();
      return begin;
    }
  }
  int result = 1;
  if (CC5Surface* surface = GetSurface()) {
    // A surface without a callback object is skipped, and result stays 1 so that the loops still
    // follow.
    if (surface->GetCallbackObject() != nullptr) result = surface->Traverse();
    delete surface;
    if (result != 1) {
      if (handler != nullptr) handler->EndVisit();
      return result;
    }
  }
  // The loops of an unbounded face are not visited.
  if (IsBounded() != 0) {
    for (int i = 0; i < GetLoopCount(); ++i) {
      CC5Loop* loop = GetLoop(i);
      if (loop == nullptr) continue;
      result = loop->Traverse();
      delete loop;
    }
  }
  // With a handler, its EndVisit gives the return value in place of result.
  return handler != nullptr ? handler->EndVisit() : result;
}

int CC5Face::GetLayer() { return CC5Entity::GetLayer(); }

// The face's colour from the feature that produced it; found 1 unless every
// channel is -1.
void CC5Face::GetSpecColor(int rgb[3], int* found) {
  Set(rgb, 243, 254, 177);
  const V5FileContext* c = ContextOf(this);
  if (!ReadsGraphicProperties(c)) {
    *found = 0;
    return;
  }
  CC5Entity* skin = GetOwner();
  if (skin == nullptr) return;
  CC5PartInside* part = GetDocument();
  const CC5Entity* group = skin->GetOwner();
  // A face under a surface group: the colour is asked for the tag of the group, and the skin is
  // tried only if no channel came back.
  if (group != nullptr && group->GetType() == kSurfaceGroup) {
    CC5EntColor colour(group->GetRecordTag(), part, GetRecordTag());
    colour.GetColor(rgb);
    if (NoChannel(rgb)) {
      CC5EntColor visual(skin->GetRecordTag(), part, 0);
      visual.GetVisualColor(rgb, 2);
    }
  } else if (group != nullptr) {
    // For another kind of group the colour is asked for the entity two levels above it, or for tag
    // 0 if the chain ends earlier.
    const CC5Entity* above = group->GetOwner() != nullptr ? group->GetOwner()->GetOwner() : nullptr;
    CC5EntColor colour(above != nullptr ? above->GetRecordTag() : 0, part, GetRecordTag());
    colour.GetColor(rgb);
  } else {
    Set(rgb, 243, 254, 177);
    if (skin->GetType() != kSurfaceGroup) {
      CC5EntColor visual(skin->GetRecordTag(), part, 0);
      // The second argument depends on the face: 2 when it is bounded and 1 when not.
      visual.GetVisualColor(rgb, IsBounded() != 0 ? 2 : 1);
    } else {
      CC5EntColor colour(skin->GetRecordTag(), part, GetRecordTag());
      colour.GetColor(rgb);
    }
  }
  *found = NoChannel(rgb) ? 0 : 1;
}

// Follows the same owner cases as GetSpecColor, so a change to the choice of tag in one belongs in
// the other too. Here a single -1 stands for no value.
void CC5Face::GetSpecTransparency(int* value, int* found) {
  *value = 0;
  const V5FileContext* c = ContextOf(this);
  if (!ReadsGraphicProperties(c)) {
    *found = 0;
    return;
  }
  CC5Entity* skin = GetOwner();
  if (skin == nullptr) return;
  CC5PartInside* part = GetDocument();
  const CC5Entity* group = skin->GetOwner();
  if (group != nullptr && group->GetType() == kSurfaceGroup) {
    CC5EntColor colour(group->GetRecordTag(), part, GetRecordTag());
    colour.GetTransparency(value);
    if (*value == -1) {
      CC5EntColor visual(skin->GetRecordTag(), part, 0);
      visual.GetVisualTransparency(value, 2);
    }
  } else if (group != nullptr) {
    const CC5Entity* above = group->GetOwner() != nullptr ? group->GetOwner()->GetOwner() : nullptr;
    CC5EntColor colour(above != nullptr ? above->GetRecordTag() : 0, part, GetRecordTag());
    colour.GetTransparency(value);
  } else if (skin->GetType() != kSurfaceGroup) {
    CC5EntColor visual(skin->GetRecordTag(), part, 0);
    visual.GetVisualTransparency(value, IsBounded() != 0 ? 2 : 1);
  } else {
    CC5EntColor colour(skin->GetRecordTag(), part, GetRecordTag());
    colour.GetTransparency(value);
  }
  *found = *value != -1 ? 1 : 0;
}

// The return value says whether the lookup applied to this face, and *found whether a colour was
// read. A result of 1 with *found 0 leaves a default colour in rgb, for example (210, 210, 255)
// for a face of a body.
int CC5Face::GetColor(int rgb[3], int* found) {
  *found = 0;
  Set(rgb, 243, 254, 255);
  const V5FileContext* c = ContextOf(this);
  if (!ReadsGraphicProperties(c)) return 0;
  CC5PartInside* part = GetDocument();
  // With this setting on, the feature specifications are the sole source and neither the CGR nor
  // the B-rep block is asked.
  if (part->UseSpecVisuals()) {
    GetSpecColor(rgb, found);
    return 1;
  }
  CC5Entity* skin = GetOwner();
  if (skin == nullptr) return 0;
  CC5Entity* group = skin->GetOwner();
  const CC5Entity* top = GetTopOwner();
  CC5Cgr* cgr = CgrOf(part);
  if (group != nullptr && group->GetType() == kCC5BodyType) {
    // For a face of a body the order is CGR, B-rep block, specifications, default colour, and the
    // first one that answers ends the search. The release test applies to this branch; faces of
    // surface groups go to the CGR whatever the release.
    if (c->CgmLevel >= kFirstCgrFaceRelease && cgr != nullptr && CgrFaceColor(this, top, rgb)) {
      *found = 1;
      return 1;
    }
    const auto body = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(group->GetRecordIndex(), c));
    CC5MfBrpBlock::GetFaceColor(part->GetBrepBlock(), GetRecordTag(), body, rgb, found);
    if (*found == 1) return 1;
    GetSpecColor(rgb, found);
    if (*found == 1) return 1;
    *found = 0;
    // Sets the default again because the lookups before it may have written to rgb without finding
    // a colour.
    Set(rgb, 210, 210, 255);
    return 1;
  }
  // The tag comes from whichever of skin and group is the surface group, the skin first. With
  // neither, the face has no answer here.
  std::int32_t groupTag = 0;
  if (skin->GetType() == kSurfaceGroup)
    groupTag = skin->GetRecordTag();
  else if (group != nullptr && group->GetType() == kSurfaceGroup)
    groupTag = group->GetRecordTag();
  else
    return 0;
  Set(rgb, 243, 254, 177);
  // A CGR with this error text ends the lookup, and the feature colour below is not tried either.
  if (cgr != nullptr && cgr->GetErrorText() != nullptr && std::string_view(cgr->GetErrorText()) == kCgrHeaderError)
    return 0;
  if (cgr != nullptr && CgrFaceColor(this, top, rgb)) {
    *found = 1;
    return 1;
  }
  const int feature = CC5GetObjectFeatureIndex(groupTag, part->GetBrepHolder());
  // No feature owns the group: the call still succeeds, with the default colour and *found at 0.
  if (feature < 1) return 1;
  *found = part->GetFeatureColor(feature, rgb);
  return 1;
}

// Takes the sources in the order GetColor does, except that a face of a surface group has no
// feature lookup after the CGR. True with *value 0 is also the answer when no source holds a
// transparency.
bool CC5Face::GetTransparency(int* value) {
  *value = 0;
  const V5FileContext* c = ContextOf(this);
  if (!ReadsGraphicProperties(c)) return false;
  CC5PartInside* part = GetDocument();
  int found = -1;
  if (part->UseSpecVisuals()) {
    GetSpecTransparency(value, &found);
    return true;
  }
  CC5Entity* skin = GetOwner();
  if (skin == nullptr) return false;
  CC5Entity* group = skin->GetOwner();
  const CC5Entity* top = GetTopOwner();
  CC5Cgr* cgr = CgrOf(part);
  // Uses cgr without a test, so each call must come after a check that it is not null. The value
  // is 255 minus the low byte of the colour word: a byte of 255 gives 0 and a byte of 64 gives
  // 191.
  auto cgrTransparency = [&]() {
    CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    if (part->FindCgrGraphicAttribute(&set, this, GetRecordTag(), top->GetRecordTag()) ||
        part->FindCgrFeatureAttribute(&set, CC5GetObjectFeatureIndex(top->GetRecordTag(), part->GetBrepHolder()))) {
      *value = 255 - static_cast<int>(set.GetColorWord() & 0xFFu);
      return true;
    }
    return cgr->GetFaceTransparency(GetRecordTag(), value, 0, top->GetRecordTag()) ||
           cgr->GetFaceTransparency(top->GetRecordTag(), value, 0, -1);
  };
  if (group != nullptr && group->GetType() == kCC5BodyType) {
    if (c->CgmLevel >= kFirstCgrFaceRelease && cgr != nullptr && cgrTransparency()) return true;
    const auto body = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(group->GetRecordIndex(), c));
    found = 0;
    CC5MfBrpBlock::GetFaceTransparency(part->GetBrepBlock(), GetRecordTag(), body, value, &found);
    if (found == 1) return true;
    GetSpecTransparency(value, &found);
    if (found == 1) return true;
    *value = 0;
    return true;
  }
  if (skin->GetType() != kSurfaceGroup && (group == nullptr || group->GetType() != kSurfaceGroup)) return false;
  if (cgr != nullptr && cgr->GetErrorText() != nullptr && std::string_view(cgr->GetErrorText()) == kCgrHeaderError)
    return false;
  // Without a CGR the answer is 0, and returning here also keeps the lambda from being called with
  // a null cgr.
  if (cgr == nullptr) return true;
  if (cgrTransparency()) return true;
  *value = 0;
  return true;
}

// Returns -1 when graphic properties are not read, -2 when the face has no owner and 1 otherwise.
// In the first two cases rgb stays at -1 in all channels.
int CC5Face::GetVisualColor(int rgb[3], int* found) {
  Set(rgb, -1, -1, -1);
  *found = 0;
  if (!ReadsGraphicProperties(ContextOf(this))) return -1;
  CC5Entity* skin = GetOwner();
  if (skin == nullptr) return -2;
  CC5PartInside* part = GetDocument();
  const CC5Entity* group = skin->GetOwner();
  // A face of a body: the attribution of the face's node to its features,
  // located under the group above the solid.
  if (group != nullptr && group->GetType() != kSurfaceGroup) {
    const CC5Entity* solid = group->GetOwner();
    const CC5Entity* top = solid != nullptr && solid->GetOwner() != nullptr ? solid->GetOwner() : group;
    CC5MfBrpScope* scope = nullptr;
    CC5MfBrpNode* node = nullptr;
    CC5FindEntityNode(top, this, &scope, &node);
    CC5EntSpecColor colour(&scope, &node, this);
    colour.SetPart(part);
    // The first three entries receive the colour and the fourth its source, which the test on
    // *found below reads.
    int out[4] = {0, 0, 0, 0};
    colour.GetFaceColor(out, &node);
    Set(rgb, out[0], out[1], out[2]);
    // A colour the file holds counts as found; the body defaults (sources 0
    // and 5) do not.
    *found = out[3] != 0 && out[3] != 5 ? 1 : 0;
    return 1;
  }
  Set(rgb, 243, 254, 177);
  // A group that gets this far is a surface group, since the branch above returned for the others.
  if (group != nullptr) {
    if (skin->GetType() == kSurfaceGroup) {
      CC5EntColor colour(0, part, GetRecordTag());
      colour.GetColor(rgb);
    } else if (IsBounded() == 0) {
      // The bounded face's node colour also comes from that attribution.
      CC5EntColor visual(group->GetRecordTag(), part, 0);
      Set(rgb, 255, 255, 255);
      visual.GetVisualColor(rgb, 1);
    }
  } else if (skin->GetType() != kSurfaceGroup) {
    CC5EntColor visual(skin->GetRecordTag(), part, 0);
    visual.GetVisualColor(rgb, IsBounded() != 0 ? 2 : 1);
  } else {
    CC5EntColor colour(skin->GetRecordTag(), part, GetRecordTag());
    colour.GetColor(rgb);
  }
  *found = NoChannel(rgb) ? 0 : 1;
  return 1;
}

// Finds the node of the face under its top owner and asks it for the ids. Both outputs are cleared
// first, so a failed search leaves 0 and null. The result depends on the id array alone, so a
// caller that passes no ids gets false.
bool CC5Face::GetCellIds(int* count, int** ids) {
  if (count != nullptr) *count = 0;
  if (ids != nullptr) *ids = nullptr;
  CC5MfBrpScope* scope = nullptr;
  CC5MfBrpNode* node = nullptr;
  CC5FindEntityNode(CC5TopOwner(this), this, &scope, &node);
  CC5EntSpecColor colour(&scope, &node, this);
  colour.SetPart(GetDocument());
  colour.GetCellIds(node, count, ids);
  return ids != nullptr && *ids != nullptr;
}

// The same node search as in GetCellIds, with one object as the result; true only when the caller
// passed id and an object came back.
bool CC5Face::GetPersistentID(CC5Object** id) {
  if (id != nullptr) *id = nullptr;
  CC5MfBrpScope* scope = nullptr;
  CC5MfBrpNode* node = nullptr;
  CC5FindEntityNode(CC5TopOwner(this), this, &scope, &node);
  CC5EntSpecColor colour(&scope, &node, this);
  colour.SetPart(GetDocument());
  colour.GetPersistentID(node, id);
  return id != nullptr && *id != nullptr;
}

// Follows a chain of offset surfaces down to the first surface of another type and sums the
// distances on the way. Offsets of 2 and 1.5 stacked on a plane give the plane and 3.5. The caller
// deletes the surface. When the result is null, *offset may hold the sum of the steps made so far.
CC5Surface* CC5OffsetFace::GetBaseSurface(double* offset) {
  *offset = 0;
  const V5FileContext* c = ContextOf(this);
  if (c == nullptr) return nullptr;
  int record = CgmGetFirstChild(GetRecordIndex(), c);
  CC5Surface* surface = nullptr;
  // Each step adds the offset of the record and makes the surface of its
  // second child; a chain that comes back to a record ends after the table's
  // size of steps.
  for (int step = 0; step <= c->RecordCount; ++step) {
    double distance = 0;
    if (record < 0 || CgmGetOffsetSurfaceDistance(record, &distance, c) != 0) {
      delete surface;
      return nullptr;
    }
    *offset += distance;
    const int base = CgmGetSecondChild(record, c);
    const int type = CgmGetSecondChildSurfaceType(record, c);
    // The surface of the previous step was needed only for its type, so it goes before the next
    // one is made and at most one exists at a time.
    delete surface;
    surface = base >= 0 && type != kInvalid
                  ? static_cast<CC5Surface*>(GetDocument()->CreateSurface(type, base, this))
                  : nullptr;
    // Ends the walk at the first surface that is not an offset, and also with null when none could
    // be made.
    if (surface == nullptr || surface->GetType() != kOffsetSurface) return surface;
    record = base;
  }
  delete surface;
  return nullptr;
}
