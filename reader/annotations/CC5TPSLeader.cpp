/*
 * Answers queries about one leader by reading the attributes of its feature, and those of the
 * feature's owner for anchor deltas, wrapping width and the head symbol's exception. Results go
 * out through pointers while the return value carries a status, so a zero result and a missing
 * object stay apart. The counting queries also supply the bound for the indexed ones. A branch
 * comes back as a further leader, made through CC5TPSReference with the same m_app. Apart from the
 * owner, which is looked up at construction, nothing read from the feature is kept.
 */
#include "reader/annotations/CC5TPSLeaderInside.h"

#include <cstdlib>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"

namespace {

constexpr int kDrawingFamily = 15;
constexpr int kDrawingDatumTargetCode = 65;

// The double list of the named attribute whatever its count; null for
// another kind or a missing attribute or value.
const CC5SpecValDouble* DoubleList(const CC5SpecObject* o, const char* name) {
  // The kind is tested before the cast because static_cast checks nothing at run time.
  CC5SpecVal* v = tps::Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValDouble ? static_cast<const CC5SpecValDouble*>(v) : nullptr;
}

}  // namespace

// The owner is looked up once here, and later queries use the stored pointer without asking the
// feature again.
CC5TPSLeaderInside::CC5TPSLeaderInside(CC5SpecObject* leaderFeature, CC5TPSAppInside* app)
    : m_feature(leaderFeature), m_owner(CC5SpecObject::GetOwner(leaderFeature)), m_app(app) {}

int CC5TPSLeaderInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetName(char** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSLeaderInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  if (m_app == nullptr) return kTPSAbsent;
  return m_app->GetAssociatedAnnotation("PointAssoc", out, m_feature);
}

int CC5TPSLeaderInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  if (m_app == nullptr || m_feature == nullptr) return kTPSAbsent;
  return m_app->GetAssociatedAnnotation("OrientAssoc", out, m_feature);
}

int CC5TPSLeaderInside::GetId(std::int32_t* out) {
  *out = -1;
  return kTPSNotApplicable;
}

// Leaves *out untouched, as GetApplicationMode does, so the status must be tested before the value
// is read.
int CC5TPSLeaderInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSLeaderInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSLeaderInside::GetHeadSymbol(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSMissingObject;
  tps::FirstInt(m_feature, "SymbolType", out);
  // Under a drawing datum target these five codes are reported as -1. A code of 30 becomes -1
  // there but stays 30 under another owner, and a code of 21 passes through in both cases.
  if (tps::IsOf(m_owner, kDrawingFamily, kDrawingDatumTargetCode)) {
    const std::int32_t s = *out;
    if (s == 22 || s == 23 || s == 30 || s == 31 || s == 32) *out = -1;
  }
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetGeometry(double out[6]) {
  // The defaults are written before the feature test, so a null feature still leaves six defined
  // values.
  out[0] = 0.0;
  out[1] = 0.0;
  out[2] = -10000.0;
  out[3] = -10000.0;
  out[4] = 0.0;
  out[5] = 0.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  tps::FirstReal(m_feature, "XList", &out[0]);
  tps::FirstReal(m_feature, "YList", &out[1]);
  if (CC5SpecObject::FindAttribute(m_owner, "AnchorLeaderDelta") != nullptr) {
    const CC5SpecValDouble* d = DoubleList(m_owner, "AnchorLeaderDelta");
    const int n = d != nullptr ? d->GetCount() : 0;
    // One to three values are accepted. {5} gives out[2] = 5 and out[4] = -1, {5, 2} gives 5 and
    // 2, and {5, 2, 1} also sets out[5] = 1. With no values, or four and more, out[2] stays at
    // -10000.
    if (n > 0 && n < 4) {
      out[2] = CC5SpecValDouble::GetAt(d, 0);
      out[4] = n == 1 ? -1.0 : CC5SpecValDouble::GetAt(d, 1);
      if (n == 3) out[5] = CC5SpecValDouble::GetAt(d, 2);
    }
  } else {
    out[2] = 0.0;
    std::int32_t anchor = 0;
    // Without AnchorLeaderDelta the delta comes from two parallel lists on the owner, matched by
    // this leader's anchor point. Positions {1, 3} and deltas {2.5, 4.0} with anchor 3 give out[2]
    // = 4.0. The first match ends the search, and 0.0 remains when nothing matches or the delta
    // list is too short.
    const CC5SpecValInt* positions = tps::Ints(m_owner, "LeaderDeltaPos");
    const CC5SpecValDouble* deltas = tps::Reals(m_owner, "LeaderDelta");
    if (tps::FirstInt(m_feature, "AnchorPoint", &anchor) && positions != nullptr && deltas != nullptr) {
      const int n = positions->GetCount();
      for (int i = 0; i < n; ++i) {
        if (CC5SpecValInt::GetAt(positions, i) == anchor) {
          if (i < deltas->GetCount()) out[2] = CC5SpecValDouble::GetAt(deltas, i);
          break;
        }
      }
    }
  }
  // The wrapping width belongs to the owner and is read whichever way the delta was found.
  tps::FirstReal(m_owner, "WrappingWidth", &out[3]);
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetAnchorPoint(std::int32_t* out) {
  *out = -100;
  if (m_feature == nullptr) return kTPSMissingObject;
  // A missing attribute has its own status, and *out then holds the preset -100.
  if (CC5SpecObject::FindAttribute(m_feature, "AnchorPoint") == nullptr) return kTPSMissingAttribute;
  tps::FirstInt(m_feature, "AnchorPoint", out);
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetPointCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  // The first entry of XList is not counted, because GetGeometry hands it out. A list of four
  // values therefore gives a count of 3.
  CC5SpecVal* x = tps::Value(m_feature, "XList");
  if (x == nullptr) return kTPSAnswered;
  *out = x->GetCount() - 1;
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetPoint(double out[2], int index) {
  if (m_feature == nullptr) return kTPSMissingObject;
  std::int32_t count = 0;
  GetPointCount(&count);
  if (index < 0 || index > count) return kTPSOutOfRange;
  // Both lists must exist before either coordinate is written, so this status leaves out
  // unchanged.
  if (CC5SpecObject::FindAttribute(m_feature, "XList") == nullptr ||
      CC5SpecObject::FindAttribute(m_feature, "YList") == nullptr) {
    return kTPSMissingAttribute;
  }
  // GetAt answers -1.0 past the end.
  if (const CC5SpecValDouble* x = tps::Reals(m_feature, "XList")) out[0] = CC5SpecValDouble::GetAt(x, index + 1);
  // Each coordinate is read by itself. Where Reals yields null, that element of out keeps what the
  // caller had in it.
  if (const CC5SpecValDouble* y = tps::Reals(m_feature, "YList")) out[1] = CC5SpecValDouble::GetAt(y, index + 1);
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetGapCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_feature, "GapList") == nullptr) return kTPSAnswered;
  // A gap takes two consecutive values, and the division drops an unpaired last one: five values
  // give two gaps.
  const CC5SpecValDouble* g = DoubleList(m_feature, "GapList");
  *out = g != nullptr ? g->GetCount() / 2 : 0;
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetGap(double out[2], int index) {
  // Preset so that the early returns below, and the answered case without a list, leave -1.0 in
  // both values.
  out[0] = -1.0;
  out[1] = -1.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  std::int32_t count = 0;
  GetGapCount(&count);
  if (index < 0 || index > count) return kTPSOutOfRange;
  if (CC5SpecObject::FindAttribute(m_feature, "GapList") == nullptr) return kTPSMissingAttribute;
  const CC5SpecValDouble* g = tps::Reals(m_feature, "GapList");
  if (g == nullptr) return kTPSAnswered;
  // Gap 1 is made of entries 2 and 3 of the list.
  out[0] = CC5SpecValDouble::GetAt(g, 2 * index);
  out[1] = CC5SpecValDouble::GetAt(g, 2 * index + 1);
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetBranchCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  if (const CC5SpecValSpecObject* list = tps::Objects(m_feature, "LeaderList")) *out = list->GetCount();
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetBranch(CC5TPSLeader** out, double start[2], int index) {
  *out = nullptr;
  start[0] = 0.0;
  start[1] = 0.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  std::int32_t count = 0;
  GetBranchCount(&count);
  if (index < 0 || index > count) return kTPSOutOfRange;
  if (CC5SpecObject::FindAttribute(m_feature, "LeaderList") == nullptr) return kTPSMissingAttribute;
  const CC5SpecValSpecObject* list = tps::Objects(m_feature, "LeaderList");
  CC5SpecObject* branch = list != nullptr ? CC5SpecValSpecObject::GetAt(list, index) : nullptr;
  if (branch == nullptr) return kTPSAnswered;
  // The branch stores where it leaves this leader, so its anchor must be known before the start
  // point can be worked out.
  if (CC5SpecObject::FindAttribute(branch, "AnchorPoint") == nullptr) return kTPSMissingAttribute;
  std::int32_t a = 0;
  tps::FirstInt(branch, "AnchorPoint", &a);
  // XList is required even when the anchor is 0, while YList is required only for another anchor.
  if (CC5SpecObject::FindAttribute(m_feature, "XList") == nullptr) return kTPSMissingAttribute;
  // The anchor counts list entries from 1, including the entry that GetPoint skips. Anchor 3 reads
  // entry 2, which is GetPoint's index 1. Anchor 0 leaves the start at (0, 0).
  if (a != 0) {
    // Point a - 1 of the lists; any a below 1 is out of them (-1.0).
    const int at = a > 0 ? a - 1 : -1;
    if (const CC5SpecValDouble* x = DoubleList(m_feature, "XList")) start[0] = CC5SpecValDouble::GetAt(x, at);
    if (CC5SpecObject::FindAttribute(m_feature, "YList") == nullptr) return kTPSMissingAttribute;
    if (const CC5SpecValDouble* y = DoubleList(m_feature, "YList")) start[1] = CC5SpecValDouble::GetAt(y, at);
  }
  // The branch is given this leader's m_app, so the common attribute reader must outlive the
  // branch as well.
  CC5TPSReference reference(branch);
  *out = reference.CreateLeader(1, m_app);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSLeaderInside::HasTailSymbol(std::uint8_t* out) {
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = 0;
  std::int32_t s = 0;
  // This range is wider than the codes GetTailSymbol passes on. Code 25 answers 1 here but 0
  // there.
  if (tps::FirstInt(m_feature, "SymbolTypeTail", &s) && s >= 1 && s <= 79) *out = 1;
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetOrientation(CC5TPSShape** out, double values[4]) {
  *out = nullptr;
  values[0] = values[1] = values[2] = values[3] = 0.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  // The status comes from this lookup alone. The four values below are filled independently of it,
  // so they can be set even when no shape was found.
  const int r = m_app != nullptr ? m_app->GetAssociatedAnnotation("OrientAssoc", out, m_feature) : 0;
  CC5SpecObject* first = CC5SpecObject::GetAttributeObject(m_feature, "OrientAssoc", 0);
  const CC5SpecValDouble* point = DoubleList(first, "Point");
  // Exactly eight values are expected, and entries 4 to 7 are copied. With another count the zeros
  // stay.
  if (point != nullptr && point->GetCount() == 8) {
    for (int i = 0; i < 4; ++i) values[i] = CC5SpecValDouble::GetAt(point, 4 + i);
  }
  return r;
}

int CC5TPSLeaderInside::GetTailSymbol(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = 0;
  std::int32_t s = 0;
  // Codes 1 to 10 pass unchanged and 18 is reported as 1. Other codes leave 0.
  if (tps::FirstInt(m_feature, "SymbolTypeTail", &s)) {
    if (s >= 1 && s <= 10) *out = s;
    if (s == 18) *out = 1;
  }
  return kTPSAnswered;
}

int CC5TPSLeaderInside::GetAnchorDelta(int index, double* out) {
  *out = 0.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  // The sign of the index is dropped, so -2 and 2 ask for the same delta. Widening comes first
  // because negating the smallest 32-bit value would overflow.
  const std::int64_t k = index < 0 ? -static_cast<std::int64_t>(index) : index;
  if (k == 0) return kTPSAbsent;
  const CC5SpecValDouble* anchor = tps::Reals(m_owner, "AnchorLeaderDelta");
  // k counts from 1, so k = 2 reads entry 1. When the list has fewer than k values, the search
  // goes on in the position lists.
  if (anchor != nullptr && k <= anchor->GetCount()) {
    *out = CC5SpecValDouble::GetAt(anchor, static_cast<int>(k - 1));
    return kTPSAnswered;
  }
  const CC5SpecValInt* positions = tps::Ints(m_owner, "LeaderDeltaPos");
  const CC5SpecValDouble* deltas = tps::Reals(m_owner, "LeaderDelta");
  if (positions != nullptr && deltas != nullptr) {
    const int n = positions->GetCount();
    for (int i = 0; i < n; ++i) {
      // The loop runs to the end, so the last match wins: positions {2, 2} with deltas {1.0, 3.0}
      // give 3.0 for k = 2. Without a match the answer is 0.0, still with kTPSAnswered.
      if (CC5SpecValInt::GetAt(positions, i) == k && i < deltas->GetCount()) *out = CC5SpecValDouble::GetAt(deltas, i);
    }
  }
  return kTPSAnswered;
}
