// The named views of a part: the cameras of its "CATCameraContainer" block,
// and its current view from the "CameraStartupContainer" block.
#include <cstring>
#include <new>

#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/features/CC5NamedView.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

constexpr int kCameraSlot = 9;
constexpr int kStartupCameraSlot = 12;

// The family and the code must both match: an object of family 23 with another code is no camera
// here. Both block walks below use this test.
bool IsCamera(const CC5SpecObject* o) {
  return CC5SpecObject::GetTypeFamily(o) == 23 && CC5SpecObject::GetTypeCode(o) == 2;
}

}  // namespace

int CC5PartInside::GetNamedViewCount() {
  // The list is emptied before the checks, so a count that returns 0 early also leaves
  // GetNamedView with nothing to hand out.
  m_cameras.clear();
  CC5SpecBlock* block = CC5GetBlock(GetBlockHolder(), kCameraSlot);
  if (block == nullptr || GetFeatureContext() == nullptr) return 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    // Indexes follow the cameras, not the block's objects: with cameras at objects 0 and 2,
    // GetNamedView(1) wraps object 2 and GetNamedView(2) gives null. The pointers stay the block's
    // property.
    if (IsCamera(o)) m_cameras.push_back(o);
  }
  return static_cast<int>(m_cameras.size());
}

CC5NamedView* CC5PartInside::GetNamedView(int index) const {
  if (index < 0 || index >= static_cast<int>(m_cameras.size())) return nullptr;
  return new (std::nothrow) CC5NamedView(m_cameras[static_cast<std::size_t>(index)]);
}

int CC5PartInside::GetCurrentView(CC5NamedView** out) const {
  *out = nullptr;
  CC5SpecBlock* block = CC5GetBlock(GetBlockHolder(), kStartupCameraSlot);
  if (block == nullptr || GetFeatureContext() == nullptr) return 0;
  CC5SpecObject* found = nullptr;
  // The first object of camera type wins. The walk by type name below starts only when this one
  // found nothing, so a "CATCameraFeat" standing earlier in the block does not take precedence
  // over a typed camera.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block) && found == nullptr; ++i)
    if (IsCamera(CC5SpecBlock::GetObject(block, i))) found = CC5SpecBlock::GetObject(block, i);
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block) && found == nullptr; ++i) {
    const char* type = CC5SpecObject::GetTypeName(CC5SpecBlock::GetObject(block, i));
    if (type != nullptr && std::strcmp(type, "CATCameraFeat") == 0) found = CC5SpecBlock::GetObject(block, i);
  }
  if (found == nullptr) return 0;
  *out = new (std::nothrow) CC5NamedView(found);
  // 0 covers a failed allocation too, with the out value null.
  return *out != nullptr ? 1 : 0;
}
