/*
 * Implements the nodes of an annotation scene graph and their ownership: a rep owns its matrices,
 * its bounding volume, its children and, for a custom rep, its primitives, so deleting the root
 * deletes the tree. Setters take the pointer they are given and release the one held before.
 * Arrays and their counts are set by separate calls, so the order of these calls matters when an
 * array is replaced. The parent pointer is a plain back reference and is not deleted. The free
 * functions at the end reach parent, matrix and child from a bare rep pointer by way of its type
 * tag.
 */
#include "reader/cgr/annotations/C5CgrAnnotReps.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Returns null both for a null source and when malloc fails, so a copy can lack an array its
// source has. It must use malloc because the owners release the result with std::free.
float* CopyFloats(const float* values, std::size_t n) {
  if (values == nullptr) return nullptr;
  auto* copy = static_cast<float*>(std::malloc(n * sizeof(float)));
  if (copy != nullptr) std::memcpy(copy, values, n * sizeof(float));
  return copy;
}

}  // namespace

CC5CGR3DBoundingSphereInside::CC5CGR3DBoundingSphereInside(float radius, float second, float* centre)
    : m_centre(centre), m_radius(radius), m_second(second) {}

// The centre is duplicated since both spheres will free their own. If that allocation fails,
// GetCenter on the copy returns false.
CC5CGR3DBoundingSphereInside::CC5CGR3DBoundingSphereInside(const CC5CGR3DBoundingSphereInside& other)
    : CC5CGR3DBoundingSphere(other), m_centre(CopyFloats(other.m_centre, 3)), m_radius(other.m_radius),
      m_second(other.m_second) {}

CC5CGR3DBoundingSphereInside::~CC5CGR3DBoundingSphereInside() { std::free(m_centre); }

bool CC5CGR3DBoundingSphereInside::GetCenter(const float** centre) const {
  // Clearing the output first means a false return leaves null behind; GiveMatrix and GetPoint
  // leave the output untouched instead.
  if (centre != nullptr) *centre = nullptr;
  if (m_centre == nullptr) return false;
  if (centre != nullptr) *centre = m_centre;
  return true;
}

// The values are paired by axis, not by corner: {-2, 4, 1, 3, 0} means x from -2 to 4 and y from 1
// to 3, for which GetHalfSize gives 3 and 1.
CC5CGR2DBoundingBoxInside::CC5CGR2DBoundingBoxInside(const float values[5])
    : m_xMin(values[0]), m_xMax(values[1]), m_yMin(values[2]), m_yMax(values[3]), m_fifth(values[4]) {}

bool CC5CGR2DBoundingBoxInside::GetHalfSize(float* halfWidth, float* halfHeight) const {
  if (halfWidth != nullptr) *halfWidth = (m_xMax - m_xMin) * 0.5f;
  if (halfHeight != nullptr) *halfHeight = (m_yMax - m_yMin) * 0.5f;
  return true;
}

bool CC5CGR2DBoundingBoxInside::GetBounds(float* xMin, float* xMax, float* yMin, float* yMax) const {
  if (xMin != nullptr) *xMin = m_xMin;
  if (xMax != nullptr) *xMax = m_xMax;
  if (yMin != nullptr) *yMin = m_yMin;
  if (yMax != nullptr) *yMax = m_yMax;
  return true;
}

// Runs after the derived destructor has released the sphere, box or primitives. Deleting a child
// runs its own destructor in turn, so the recursion is as deep as the tree. m_childCount must
// match the length of m_children here; null entries are harmless.
template <class Interface>
CC5CGRRepFields<Interface>::~CC5CGRRepFields() {
  m_repType = -1;
  delete m_local;
  delete m_accumulated;
  if (m_children != nullptr) {
    for (std::int32_t i = 0; i < m_childCount; ++i) delete m_children[i];
    delete[] m_children;
  }
}

template <class Interface>
void CC5CGRRepFields<Interface>::SetLocalMatrix(CC5CGRMatrix* matrix) {
  // The comparison lets a caller pass the matrix already held; without it the rep would delete
  // that matrix and then keep a dangling pointer. The other setters test for the same reason.
  if (matrix != m_local) delete m_local;
  m_local = matrix;
}

template <class Interface>
void CC5CGRRepFields<Interface>::SetAccumulatedMatrix(CC5CGRMatrix* matrix) {
  if (matrix != m_accumulated) delete m_accumulated;
  m_accumulated = matrix;
}

template <class Interface>
void CC5CGRRepFields<Interface>::SetChildren(CC5CGRReps** children) {
  // The old array is walked with the current m_childCount, so when replacing children call this
  // before SetChildCount. Going from 2 children to 5 with the count set first would read entries 2
  // to 4 past the old array. For the first array either order works.
  if (children != m_children && m_children != nullptr) {
    for (std::int32_t i = 0; i < m_childCount; ++i) delete m_children[i];
    delete[] m_children;
  }
  m_children = children;
}

// The template's destructor and setters are defined in this source file, so each interface used
// with it needs an explicit instantiation here, or other sources fail to link.
template class CC5CGRRepFields<CC5CGR3DBagRep>;
template class CC5CGRRepFields<CC5CGR2DTo3DRep>;
template class CC5CGRRepFields<CC5CGR2DBagRep>;
template class CC5CGRRepFields<CC5CGR2DCustomRep>;

namespace {

// On false the output is left as it was. On true it receives the held pointer itself, which still
// belongs to the rep.
bool GiveMatrix(CC5CGRMatrix* held, CC5CGRMatrix** out) {
  if (held == nullptr) return false;
  if (out != nullptr) *out = held;
  return true;
}

// Sphere is the concrete class, and assigning to *out converts it to the interface pointer.
template <class Sphere>
bool GiveSphere(Sphere* held, CC5CGR3DBoundingSphere** out) {
  if (held == nullptr) return false;
  if (out != nullptr) *out = held;
  return true;
}

template <class Box>
bool GiveBox(Box* held, CC5CGR2DBoundingBox** out) {
  if (held == nullptr) return false;
  if (out != nullptr) *out = held;
  return true;
}

}  // namespace

// 3D bag.
CC5CGR3DBagRepInside::CC5CGR3DBagRepInside(const CC5CGR3DBagRepInside& other) : CC5CGRRepFields(other) {
  // The base copy brought over the child count but no child array, so GetChild returns false on
  // the copy until SetChildren supplies one of that length.
  if (other.m_sphere != nullptr) m_sphere = new CC5CGR3DBoundingSphereInside(*other.m_sphere);
  if (other.m_local != nullptr) m_local = new CC5CGRMatrix(*other.m_local);
}
CC5CGR3DBagRepInside::~CC5CGR3DBagRepInside() { delete m_sphere; }
bool CC5CGR3DBagRepInside::GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const {
  return GiveSphere(m_sphere, sphere);
}
bool CC5CGR3DBagRepInside::GetLocalMatrix(CC5CGRMatrix** matrix) const { return GiveMatrix(m_local, matrix); }
bool CC5CGR3DBagRepInside::GetAccumulatedMatrix(CC5CGRMatrix** matrix) const {
  return GiveMatrix(m_accumulated, matrix);
}
void CC5CGR3DBagRepInside::SetBoundingSphere(CC5CGR3DBoundingSphereInside* sphere) {
  if (sphere != m_sphere) delete m_sphere;
  m_sphere = sphere;
}

// 2D-to-3D rep.
CC5CGR2DTo3DRepInside::CC5CGR2DTo3DRepInside(const CC5CGR2DTo3DRepInside& other) : CC5CGRRepFields(other) {
  if (other.m_sphere != nullptr) m_sphere = new CC5CGR3DBoundingSphereInside(*other.m_sphere);
}
CC5CGR2DTo3DRepInside::~CC5CGR2DTo3DRepInside() { delete m_sphere; }
bool CC5CGR2DTo3DRepInside::GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const {
  return GiveSphere(m_sphere, sphere);
}
bool CC5CGR2DTo3DRepInside::GetLocalMatrix(CC5CGRMatrix** matrix) const { return GiveMatrix(m_local, matrix); }
bool CC5CGR2DTo3DRepInside::GetAccumulatedMatrix(CC5CGRMatrix** matrix) const {
  // The result is dropped, so true does not prove there is a matrix. Callers must set their
  // pointer to null first and test it afterwards, as GetPlaneMatrices does.
  GiveMatrix(m_accumulated, matrix);
  return true;
}
void CC5CGR2DTo3DRepInside::SetBoundingSphere(CC5CGR3DBoundingSphereInside* sphere) {
  if (sphere != m_sphere) delete m_sphere;
  m_sphere = sphere;
}

// 2D bag.
CC5CGR2DBagRepInside::CC5CGR2DBagRepInside(const CC5CGR2DBagRepInside& other)
    : CC5CGRRepFields(other), m_flag(other.m_flag), m_point(CopyFloats(other.m_point, 3)) {
  if (other.m_box != nullptr) m_box = new CC5CGR2DBoundingBoxInside(*other.m_box);
}
CC5CGR2DBagRepInside::~CC5CGR2DBagRepInside() {
  delete m_box;
  std::free(m_point);
}
bool CC5CGR2DBagRepInside::GetBoundingBox(CC5CGR2DBoundingBox** box) const { return GiveBox(m_box, box); }
bool CC5CGR2DBagRepInside::GetLocalMatrix(CC5CGRMatrix** matrix) const { return GiveMatrix(m_local, matrix); }
bool CC5CGR2DBagRepInside::GetAccumulatedMatrix(CC5CGRMatrix** matrix) const {
  return GiveMatrix(m_accumulated, matrix);
}
void CC5CGR2DBagRepInside::SetBoundingBox(CC5CGR2DBoundingBoxInside* box) {
  if (box != m_box) delete m_box;
  m_box = box;
}
bool CC5CGR2DBagRepInside::GetPoint(const float** point) const {
  if (m_point == nullptr) return false;
  if (point != nullptr) *point = m_point;
  return true;
}
void CC5CGR2DBagRepInside::SetPoint(float* point) {
  // Null cannot be used to clear the point, unlike in the matrix and box setters.
  if (point == nullptr) return;
  if (point != m_point) std::free(m_point);
  m_point = point;
}

// 2D custom rep.
CC5CGR2DCustomRepInside::CC5CGR2DCustomRepInside(const CC5CGR2DCustomRepInside& other)
    : CC5CGRRepFields(other), CC5CGRFrame(), CC5CGRLeader(), m_primitiveCount(other.m_primitiveCount) {
  // The frame and leader bases start fresh. With the count copied but m_primitives null,
  // GetPrimitive returns false for every index.
  if (other.m_box != nullptr) m_box = new CC5CGR2DBoundingBoxInside(*other.m_box);
}
CC5CGR2DCustomRepInside::~CC5CGR2DCustomRepInside() {
  delete m_box;
  if (m_primitives != nullptr) {
    for (std::int32_t i = 0; i < m_primitiveCount; ++i) delete m_primitives[i];
    delete[] m_primitives;
  }
}
bool CC5CGR2DCustomRepInside::GetBoundingBox(CC5CGR2DBoundingBox** box) const { return GiveBox(m_box, box); }
bool CC5CGR2DCustomRepInside::GetLocalMatrix(CC5CGRMatrix** matrix) const { return GiveMatrix(m_local, matrix); }
bool CC5CGR2DCustomRepInside::GetAccumulatedMatrix(CC5CGRMatrix** matrix) const {
  GiveMatrix(m_accumulated, matrix);
  return true;
}
bool CC5CGR2DCustomRepInside::GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const {
  // A null slot counts as a failure, so true guarantees a primitive that can be dereferenced; the
  // view plane queries rely on this. GetChild gives no such guarantee.
  if (m_primitives == nullptr || index < 0 || index >= m_primitiveCount || m_primitives[index] == nullptr)
    return false;
  if (primitive != nullptr) *primitive = m_primitives[index];
  return true;
}
void CC5CGR2DCustomRepInside::SetBoundingBox(CC5CGR2DBoundingBoxInside* box) {
  if (box != m_box) delete m_box;
  m_box = box;
}
void CC5CGR2DCustomRepInside::SetPrimitives(CC5CGRGraphicPrimitive** primitives) {
  // As with SetChildren, the old array is released using the current count, so a new count must be
  // set after this call when replacing.
  if (primitives != m_primitives && m_primitives != nullptr) {
    for (std::int32_t i = 0; i < m_primitiveCount; ++i) delete m_primitives[i];
    delete[] m_primitives;
  }
  m_primitives = primitives;
}

// The casts trust the type tag, so SetRepType must have been given the tag that matches the
// object's real class. A rep whose tag was not set has -1 and yields null.
CC5CGRReps* CgrAnnotRepParent(const CC5CGRReps* rep) {
  if (rep == nullptr) return nullptr;
  switch (rep->GetRepType()) {
    case kCgrRep3DBag: return static_cast<const CC5CGR3DBagRepInside*>(rep)->GetParentRep();
    case kCgrRep2DBag: return static_cast<const CC5CGR2DBagRepInside*>(rep)->GetParentRep();
    case kCgrRep2DCustom: return static_cast<const CC5CGR2DCustomRepInside*>(rep)->GetParentRep();
    case kCgrRep2DTo3D: return static_cast<const CC5CGR2DTo3DRepInside*>(rep)->GetParentRep();
    default: return nullptr;
  }
}

CC5CGRMatrix* CgrAnnotRepLocalMatrix(const CC5CGRReps* rep) {
  if (rep == nullptr) return nullptr;
  switch (rep->GetRepType()) {
    case kCgrRep3DBag: return static_cast<const CC5CGR3DBagRepInside*>(rep)->GetOwnMatrix();
    case kCgrRep2DBag: return static_cast<const CC5CGR2DBagRepInside*>(rep)->GetOwnMatrix();
    case kCgrRep2DCustom: return static_cast<const CC5CGR2DCustomRepInside*>(rep)->GetOwnMatrix();
    case kCgrRep2DTo3D: return static_cast<const CC5CGR2DTo3DRepInside*>(rep)->GetOwnMatrix();
    default: return nullptr;
  }
}

CC5CGRReps* CgrAnnotRepChild(const CC5CGRReps* rep, int index) {
  CC5CGRReps* child = nullptr;
  // GetChild can succeed with a null entry, so null here means a bad index, no array or an empty
  // slot alike.
  if (rep == nullptr || !rep->GetChild(&child, index)) return nullptr;
  return child;
}
