/*
 * Answers queries on view planes, annotations and the set that owns both by walking their rep
 * trees. The usual path runs from a 3D bag through a 2D-to-3D rep and a 2D bag to custom reps,
 * which hold the primitives. Each step checks the type tag before casting, and a failed step gives
 * null, which the next step accepts. Views refer to annotations by index, not by pointer, so
 * Compact must renumber those lists when it drops annotations. Pointers handed out stay owned by
 * the tree or object they came from.
 */
#include "reader/cgr/annotations/C5CgrAnnotSet.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "catv5/reader/CC5Exception.h"

namespace {

constexpr char kCompactError[] = "Error while parsing CGR Container-18";

// The child at index when it exists and has the type; else null.
const CC5CGRReps* ChildOfType(const CC5CGRReps* rep, int index, int type) {
  // A null rep is accepted and gives null, so calls can be chained and only the last result
  // tested.
  const CC5CGRReps* child = CgrAnnotRepChild(rep, index);
  return child != nullptr && child->GetRepType() == type ? child : nullptr;
}

bool IsType(const CC5CGRReps* rep, int type) { return rep != nullptr && rep->GetRepType() == type; }

const CC5CGR2DCustomRepInside* AsCustom(const CC5CGRReps* rep) {
  return IsType(rep, kCgrRep2DCustom) ? static_cast<const CC5CGR2DCustomRepInside*>(rep) : nullptr;
}

// The annotation's content rep for child i of its 3D bag, as GetMatrix takes
// it: a 2D-to-3D rep, the 2D-to-3D child 0 of a 3D bag, or a rep of another
// kind itself; null when the child is passed over.
const CC5CGRReps* UsedRep(const CC5CGRReps* child) {
  if (child == nullptr) return nullptr;
  if (child->GetRepType() != kCgrRep3DBag) return child;
  return ChildOfType(child, 0, kCgrRep2DTo3D);
}

}  // namespace

// View plane.
CC5CGRViewPlaneInside::~CC5CGRViewPlaneInside() {
  delete m_rep;
  std::free(m_name);
  std::free(m_indices);
}

// Takes over the whole tree; the destructor deletes it through its root.
void CC5CGRViewPlaneInside::SetRep(CC5CGRReps* rep) {
  if (rep != m_rep) delete m_rep;
  m_rep = rep;
}
void CC5CGRViewPlaneInside::SetName(char* name) {
  if (name != m_name) std::free(m_name);
  m_name = name;
}
void CC5CGRViewPlaneInside::SetAnnotationList(int count, std::int32_t* indices) {
  // The held array may be passed again with a new count without being freed. Otherwise the view
  // takes indices, which must come from malloc.
  if (indices != m_indices) std::free(m_indices);
  m_indices = indices;
  m_count = count;
}

bool CC5CGRViewPlaneInside::GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const {
  // Cleared here because the bag's own getter leaves the output alone when it has no sphere.
  if (sphere != nullptr) *sphere = nullptr;
  if (!IsType(m_rep, kCgrRep3DBag)) return false;
  return static_cast<const CC5CGR3DBagRepInside*>(m_rep)->GetBoundingSphere(sphere);
}

bool CC5CGRViewPlaneInside::GetPlaneMatrices(CC5CGRMatrix** first, CC5CGRMatrix** second) const {
  if (first != nullptr) *first = nullptr;
  if (second != nullptr) *second = nullptr;
  // Exactly two children are required. One that is not a 2D-to-3D rep just leaves its matrix null,
  // while a missing child fails the whole query.
  if (!IsType(m_rep, kCgrRep3DBag) || m_rep->GetChildCount() != 2) return false;
  CC5CGRMatrix* found[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    const CC5CGRReps* child = CgrAnnotRepChild(m_rep, i);
    if (child == nullptr) return false;
    if (child->GetRepType() == kCgrRep2DTo3D)
      static_cast<const CC5CGR2DTo3DRepInside*>(child)->GetAccumulatedMatrix(&found[i]);
  }
  if (first != nullptr) *first = found[0];
  if (second != nullptr) *second = found[1];
  // One matrix is enough for success, so a caller must test both outputs even after true.
  return found[0] != nullptr || found[1] != nullptr;
}

bool CC5CGRViewPlaneInside::GetFramePolygon(CC5CGRGraphicPrimitive** primitive) const {
  if (primitive != nullptr) *primitive = nullptr;
  if (!IsType(m_rep, kCgrRep3DBag)) return false;
  const CC5CGRReps* to3d = ChildOfType(m_rep, 0, kCgrRep2DTo3D);
  const CC5CGRReps* bag = ChildOfType(to3d, 0, kCgrRep2DBag);
  const CC5CGR2DCustomRepInside* custom = AsCustom(CgrAnnotRepChild(bag, 0));
  // The frame is the first custom rep under the first child, and it must hold a single primitive,
  // a polygon. Every other layout returns false with a null output.
  if (custom == nullptr || custom->GetPrimitiveCount() != 1) return false;
  CC5CGRGraphicPrimitive* p = nullptr;
  if (!custom->GetPrimitive(0, &p) || p->GetPrimitiveType() != kCgrPrimPolygon) return false;
  if (primitive != nullptr) *primitive = p;
  return true;
}

// Maps an axis to its custom rep. Axes 0 and 1 are custom reps 1 and 2 under child 0, after the
// frame polygon at position 0; axis 2 is custom rep 0 under child 1. The rep must hold exactly two
// primitives, the line and then the arrow.
const CC5CGR2DCustomRepInside* CC5CGRViewPlaneInside::AxisRep(int axis) const {
  if (axis < 0 || axis > 2 || !IsType(m_rep, kCgrRep3DBag)) return nullptr;
  const CC5CGRReps* to3d = ChildOfType(m_rep, axis == 2 ? 1 : 0, kCgrRep2DTo3D);
  const CC5CGRReps* bag = ChildOfType(to3d, 0, kCgrRep2DBag);
  const CC5CGR2DCustomRepInside* custom = AsCustom(CgrAnnotRepChild(bag, axis == 0 ? 1 : axis == 1 ? 2 : 0));
  return custom != nullptr && custom->GetPrimitiveCount() == 2 ? custom : nullptr;
}

bool CC5CGRViewPlaneInside::GetAxisLine(CC5CGRGraphicPrimitive** primitive, int& axis) const {
  if (primitive != nullptr) *primitive = nullptr;
  const CC5CGR2DCustomRepInside* custom = AxisRep(axis);
  CC5CGRGraphicPrimitive* p = nullptr;
  // The line is primitive 0 of the axis rep; p can be dereferenced because GetPrimitive fails on a
  // null slot.
  if (custom == nullptr || !custom->GetPrimitive(0, &p) || p->GetPrimitiveType() != kCgrPrimPolyLine) return false;
  if (primitive != nullptr) *primitive = p;
  return true;
}

bool CC5CGRViewPlaneInside::GetAxisArrow(CC5CGRGraphicPrimitive** primitive, int& axis) const {
  if (primitive != nullptr) *primitive = nullptr;
  const CC5CGR2DCustomRepInside* custom = AxisRep(axis);
  CC5CGRGraphicPrimitive* p = nullptr;
  // The arrow is primitive 1, next to the line that GetAxisLine reads.
  if (custom == nullptr || !custom->GetPrimitive(1, &p) || p->GetPrimitiveType() != kCgrPrimArrow) return false;
  if (primitive != nullptr) *primitive = p;
  return true;
}

bool CC5CGRViewPlaneInside::GetName(const char** name) const {
  if (m_name == nullptr) return false;
  if (name != nullptr) *name = m_name;
  return true;
}

bool CC5CGRViewPlaneInside::GetAnnotationList(int* count, const std::int32_t** indices) const {
  // An empty list counts as no list, and the outputs are then left unchanged, so callers need
  // their own starting values.
  if (m_count == 0 || m_indices == nullptr) return false;
  if (count != nullptr) *count = m_count;
  if (indices != nullptr) *indices = m_indices;
  return true;
}

// Annotation.
CC5CGRAnnotationInside::~CC5CGRAnnotationInside() {
  delete m_rep;
  std::free(m_name);
  m_type = 0;
}

void CC5CGRAnnotationInside::SetName(char* name) {
  if (name != m_name) std::free(m_name);
  m_name = name;
}
void CC5CGRAnnotationInside::SetRep(CC5CGRReps* rep) {
  if (rep != m_rep) delete m_rep;
  m_rep = rep;
}

bool CC5CGRAnnotationInside::GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const {
  if (sphere != nullptr) *sphere = nullptr;
  if (!IsType(m_rep, kCgrRep3DBag)) return false;
  return static_cast<const CC5CGR3DBagRepInside*>(m_rep)->GetBoundingSphere(sphere);
}

bool CC5CGRAnnotationInside::GetMatrix(CC5CGRMatrix** matrix) const {
  if (matrix != nullptr) *matrix = nullptr;
  if (!IsType(m_rep, kCgrRep3DBag)) return false;
  const int n = m_rep->GetChildCount();
  // The first child whose 2D bag has an accumulated matrix decides the result; children that do
  // not fit are skipped. The 2D bag's getter returns false without a matrix, so m is set whenever
  // true is returned.
  for (int i = 0; i < n; ++i) {
    const CC5CGRReps* used = UsedRep(CgrAnnotRepChild(m_rep, i));
    if (used == nullptr || used->GetChildCount() <= 0) continue;
    const CC5CGRReps* bag = ChildOfType(used, 0, kCgrRep2DBag);
    CC5CGRMatrix* m = nullptr;
    if (bag != nullptr && static_cast<const CC5CGR2DBagRepInside*>(bag)->GetAccumulatedMatrix(&m)) {
      if (matrix != nullptr) *matrix = m;
      return true;
    }
  }
  return false;
}

int CC5CGRAnnotationInside::GetPrimitiveCount() const {
  if (!IsType(m_rep, kCgrRep3DBag)) return 0;
  const int n = m_rep->GetChildCount();
  // Summed in 64 bits so that large counts cannot overflow, then capped at the largest int on
  // return.
  std::int64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const CC5CGRReps* used = UsedRep(CgrAnnotRepChild(m_rep, i));
    if (used == nullptr || used->GetChildCount() <= 0) continue;
    const CC5CGRReps* bag = ChildOfType(used, 0, kCgrRep2DBag);
    if (bag == nullptr) continue;
    const int k = bag->GetChildCount();
    for (int j = 0; j < k; ++j)
      if (const CC5CGR2DCustomRepInside* custom = AsCustom(CgrAnnotRepChild(bag, j)))
        total += custom->GetPrimitiveCount();
  }
  return total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
}

// Treats the primitives of all custom reps as one sequence. With counts 2, 0 and 3, index 4
// becomes 2 after the first rep, stays 2 after the second and selects primitive 2 of the third.
// Unlike GetPrimitiveCount, it ends with false at the first child that does not fit instead of
// skipping it, so an index below the count can still fail.
bool CC5CGRAnnotationInside::GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const {
  if (primitive != nullptr) *primitive = nullptr;
  if (index < 0 || !IsType(m_rep, kCgrRep3DBag)) return false;
  const int n = m_rep->GetChildCount();
  std::int64_t left = index;
  for (int i = 0; i < n; ++i) {
    CC5CGRReps* child = nullptr;
    // GetChild takes its index by non-const reference, so it gets a copy and the loop counter
    // stays out of its reach.
    int at = i;
    if (!m_rep->GetChild(&child, at) || child == nullptr) return false;
    const CC5CGRReps* used = child;
    if (child->GetRepType() == kCgrRep3DBag) {
      used = ChildOfType(child, 0, kCgrRep2DTo3D);
      if (used == nullptr) return false;
    }
    if (used->GetChildCount() <= 0) return false;
    const CC5CGRReps* bag = ChildOfType(used, 0, kCgrRep2DBag);
    if (bag == nullptr || bag->GetChildCount() <= 0) return false;
    const int k = bag->GetChildCount();
    for (int j = 0; j < k; ++j) {
      const CC5CGR2DCustomRepInside* custom = AsCustom(CgrAnnotRepChild(bag, j));
      if (custom == nullptr) return false;
      const int count = custom->GetPrimitiveCount();
      if (left < count) return custom->GetPrimitive(static_cast<int>(left), primitive);
      // A negative count is taken as zero; subtracting it would move the index forward.
      left -= count > 0 ? count : 0;
    }
  }
  return false;
}

bool CC5CGRAnnotationInside::GetFrame(CC5CGRFrame** frame) const {
  if (frame != nullptr) *frame = nullptr;
  return false;
}

// Leaders sit under the second child, which must itself be a 2D-to-3D rep: one nested in a 3D bag
// is not unwrapped here as UsedRep does. Each custom rep in the resulting 2D bag is one leader.
const CC5CGRReps* CC5CGRAnnotationInside::LeaderBag() const {
  if (!IsType(m_rep, kCgrRep3DBag) || m_rep->GetChildCount() < 2) return nullptr;
  const CC5CGRReps* to3d = ChildOfType(m_rep, 1, kCgrRep2DTo3D);
  if (to3d == nullptr || to3d->GetChildCount() <= 0) return nullptr;
  return ChildOfType(to3d, 0, kCgrRep2DBag);
}

int CC5CGRAnnotationInside::GetLeaderCount() const {
  const CC5CGRReps* bag = LeaderBag();
  return bag != nullptr ? bag->GetChildCount() : 0;
}

bool CC5CGRAnnotationInside::GetLeader(CC5CGRLeader** leader, int& index) const {
  if (leader != nullptr) *leader = nullptr;
  const CC5CGRReps* bag = LeaderBag();
  if (bag == nullptr || bag->GetChildCount() <= 0) return false;
  // An index out of range gives a null child and so a null custom rep, which makes a separate
  // range check unnecessary.
  const CC5CGR2DCustomRepInside* custom = AsCustom(CgrAnnotRepChild(bag, index));
  if (custom == nullptr) return false;
  // The leader is a base part of the custom rep, not an object of its own, so the caller must not
  // delete it. The const_cast is needed because AsLeader is not const.
  if (leader != nullptr) *leader = const_cast<CC5CGR2DCustomRepInside*>(custom)->AsLeader();
  return true;
}

bool CC5CGRAnnotationInside::GetName(const char** name) const {
  if (name != nullptr) *name = m_name;
  return false;
}

bool CC5CGRAnnotationInside::GetFlag(std::uint8_t* flag) const {
  // On false the flag is left as it was. On true it comes from the 2D bag under child 0, the
  // neighbour of the leader branch.
  if (!IsType(m_rep, kCgrRep3DBag) || m_rep->GetChildCount() <= 0) return false;
  const CC5CGRReps* to3d = ChildOfType(m_rep, 0, kCgrRep2DTo3D);
  if (to3d == nullptr || to3d->GetChildCount() <= 0) return false;
  const CC5CGRReps* bag = ChildOfType(to3d, 0, kCgrRep2DBag);
  if (bag == nullptr) return false;
  if (flag != nullptr) *flag = static_cast<const CC5CGR2DBagRepInside*>(bag)->GetFlag();
  return true;
}

// Annotation set.
CC5CGRAnnotationSetInside::~CC5CGRAnnotationSetInside() {
  // The set owns both arrays and their elements. Views hold only indices, so deleting the
  // annotations first leaves no dangling pointers in them.
  if (m_annotations != nullptr) {
    for (int i = 0; i < m_annotationCount; ++i) delete m_annotations[i];
    delete[] m_annotations;
  }
  if (m_views != nullptr) {
    for (int i = 0; i < m_viewCount; ++i) delete m_views[i];
    delete[] m_views;
  }
  std::free(m_name);
}

bool CC5CGRAnnotationSetInside::GetAnnotation(CC5CGRAnnotation** annotation, int& index) const {
  // A null entry is reported as absent, so true always comes with an object.
  if (m_annotations == nullptr || index < 0 || index >= m_annotationCount || m_annotations[index] == nullptr)
    return false;
  if (annotation != nullptr) *annotation = m_annotations[index];
  return true;
}

bool CC5CGRAnnotationSetInside::GetView(CC5CGRViewPlane** view, int& index) const {
  if (m_views == nullptr || index < 0 || index >= m_viewCount || m_views[index] == nullptr) return false;
  if (view != nullptr) *view = m_views[index];
  return true;
}

void CC5CGRAnnotationSetInside::SetName(const char* name) {
  // This setter copies the string, unlike SetName of views and annotations, which take theirs
  // over. The old name is freed before the new one is read, so name must not point into the set's
  // own string. If malloc fails the set has no name.
  std::free(m_name);
  m_name = nullptr;
  if (name == nullptr) return;
  const std::size_t n = std::strlen(name) + 1;
  m_name = static_cast<char*>(std::malloc(n));
  if (m_name != nullptr) std::memcpy(m_name, name, n);
}

void CC5CGRAnnotationSetInside::SetAnnotations(CC5CGRAnnotationInside** annotations, int count) {
  if (annotations != m_annotations && m_annotations != nullptr) {
    // Uses the old count, which is why m_annotationCount is overwritten only afterwards.
    for (int i = 0; i < m_annotationCount; ++i) delete m_annotations[i];
    delete[] m_annotations;
  }
  m_annotations = annotations;
  // A null array forces the count to 0, whatever count was passed.
  m_annotationCount = annotations != nullptr ? count : 0;
}

void CC5CGRAnnotationSetInside::SetViews(CC5CGRViewPlaneInside** views, int count) {
  if (views != m_views && m_views != nullptr) {
    for (int i = 0; i < m_viewCount; ++i) delete m_views[i];
    delete[] m_views;
  }
  m_views = views;
  m_viewCount = views != nullptr ? count : 0;
}

// Drops null and type 0 annotations and renumbers the view lists to match. For types 1, 0, 2,
// null, 3 the removed table is 0, 1, 1, 2, 2, so a view list of 0, 1, 4 becomes 0, 2: entry 1 is
// gone and old index 4 moves down by two.
void CC5CGRAnnotationSetInside::Compact() {
  const int n = m_annotations != nullptr ? m_annotationCount : 0;
  auto kept = [this, n](std::int32_t i) {
    // The range test comes first because view lists are passed through here too: a negative or too
    // large index is dropped and is not used to read m_annotations or removed.
    return i >= 0 && i < n && m_annotations[i] != nullptr && m_annotations[i]->GetType() != 0;
  };
  // removed[i]: entries at positions 0 to i that are null or of type 0.
  std::vector<std::int32_t> removed(static_cast<std::size_t>(n));
  std::int32_t gone = 0;
  for (int i = 0; i < n; ++i) {
    if (!kept(i)) ++gone;
    removed[static_cast<std::size_t>(i)] = gone;
  }
  // The views must be rewritten while the old annotations still exist, as kept reads their types.
  for (int v = 0; v < m_viewCount && m_views != nullptr; ++v) {
    CC5CGRViewPlaneInside* view = m_views[v];
    if (view == nullptr) continue;
    int count = 0;
    const std::int32_t* list = nullptr;
    if (!view->GetAnnotationList(&count, &list)) count = 0;
    int k = 0;
    for (int j = 0; j < count; ++j)
      if (kept(list[j])) ++k;
    // At least one element is requested, because malloc(0) may return null and would then look
    // like a failure.
    auto* fresh = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(k > 0 ? k : 1) * sizeof(std::int32_t)));
    // The exception is thrown as a pointer, so a handler must catch a pointer to CC5Exception.
    if (fresh == nullptr) throw new CC5Exception(kCompactError);
    int at = 0;
    for (int j = 0; j < count; ++j)
      if (kept(list[j])) fresh[at++] = list[j] - removed[static_cast<std::size_t>(list[j])];
    // This frees the array that list points to, so it has to follow the copy loop. With k = 0 the
    // view then reports no list.
    view->SetAnnotationList(k, fresh);
  }
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (kept(i)) ++m;
  // The nothrow form makes the null test below meaningful. Allocating before the first delete
  // leaves the annotation array untouched if this fails.
  auto** survivors = new (std::nothrow) CC5CGRAnnotationInside*[static_cast<std::size_t>(m > 0 ? m : 1)];
  if (survivors == nullptr) throw new CC5Exception(kCompactError);
  int at = 0;
  for (int i = 0; i < n; ++i) {
    // Survivors move over as pointers in their old order, which the new indices depend on; the
    // rest are deleted, null entries without effect.
    if (kept(i))
      survivors[at++] = m_annotations[i];
    else
      delete m_annotations[i];
  }
  // Only the old array is released. SetAnnotations would not do here, as it deletes the elements
  // too, including the survivors.
  delete[] m_annotations;
  m_annotations = survivors;
  m_annotationCount = m;
}
