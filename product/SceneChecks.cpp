// The checks a host's section plane and scene pass before the writers take
// them, shared by the product handle and the module.
#include <cmath>
#include <cstdint>
#include <limits>

#include "catv5/K7RViews.h"
#include "product/CatV5Product.h"
#include "product/ProductScenes.h"

namespace catv5::product {

namespace {

constexpr int kNewSceneRelease = 3;
// Absolute limit on the raw dot product. The vectors are not normalised, so the angle it allows
// shrinks as they get longer.
constexpr double kPerpendicular = 1e-05;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool Perpendicular(const double* a, const double* b) { return std::fabs(Dot(a, b)) <= kPerpendicular; }

// -1 is let through as the "not set" value beside the 0 to 255 range.
bool InColourRange(int value) { return value >= -1 && value <= 255; }

// An interference whose segments add up to its point count, with the arrays
// its counts promise; the coordinate count must fit the stream's integers.
bool ConsistentInterference(const K7RInterference& in) {
  if (in.segmentCount < 0 || in.pointCount < 0) return false;
  // The largest count accepted is 715827880: three coordinates per point plus 5 is then
  // 2147483645, which still fits an int.
  if (in.pointCount > (std::numeric_limits<int>::max() - 5) / 3) return false;
  if (in.segmentCount > 0 && in.pointsOnEachSegment == nullptr) return false;
  if (in.pointCount > 0 && in.points == nullptr) return false;
  // Summed in 64 bits so that large segment counts cannot overflow before the comparison.
  std::int64_t sum = 0;
  for (int i = 0; i < in.segmentCount; ++i) sum += in.pointsOnEachSegment[i];
  return sum == in.pointCount;
}

}  // namespace

int CheckSectionArguments(const K7RSectionPlane* s) {
  if (s == nullptr) return -6211;
  // Written as a negated comparison so that NaN is refused along with zero and negative heights;
  // the width test does the same.
  if (!(s->height > 0.0)) return -6213;
  if (!(s->width > 0.0)) return -6214;
  if (!Perpendicular(s->uDirection, s->vDirection) || !Perpendicular(s->uDirection, s->wDirection) ||
      !Perpendicular(s->vDirection, s->wDirection)) {
    return -6215;
  }
  const K7RResultsWindow* window = s->resultsWindow;
  // Grid sizes matter only in grid mode 1 with details given; a size of 0 passes.
  if (window != nullptr && window->gridMode == 1 && window->gridDetails != nullptr) {
    if (window->gridDetails->height < 0.0) return -6216;
    if (window->gridDetails->width < 0.0) return -6217;
  }
  if (s->interferenceCount > 0) {
    if (s->interferences == nullptr) return -6218;
    for (int i = 0; i < s->interferenceCount; ++i) {
      if (!ConsistentInterference(s->interferences[i])) return -6219;
    }
  }
  return 0;
}

// The first failed check decides the code, and the pointer tests come before the reads that depend
// on them.
int CheckSceneArguments(const K7RScene* scene, const CCatV5Product& product) {
  if (scene == nullptr) return -6260;
  if (!product.m_sceneSwitch) return -6266;
  if (scene->camera == nullptr) return -6261;
  if (scene->camera->focus < 0.0) return -6201;
  if (!Perpendicular(scene->camera->sight, scene->camera->zenith)) return -6202;
  if (scene->componentCount <= 0 || scene->components == nullptr) return -6262;
  if (scene->dataLength <= 0 || scene->data == nullptr) return -6263;
  const bool newScenes = product.m_productReleaseIndex >= kNewSceneRelease;
  // Below the new scene release a scene has exactly one component; from it on there may be
  // several, and at least one must be marked as target.
  if (!newScenes && scene->componentCount > 1) return -6262;
  bool target = false;
  for (int i = 0; i < scene->componentCount; ++i) {
    const K7RSceneComp& c = scene->components[i];
    if (c.componentId < 0) return -6212;
    if (!InColourRange(c.red) || !InColourRange(c.green) || !InColourRange(c.blue)) return -5008;
    // Transparency shares the colour range but reports its own code.
    if (!InColourRange(c.transparency)) return -8000;
    target = target || c.targetComponent != 0;
  }
  if (newScenes && !target) return -6265;
  return 0;
}

}  // namespace catv5::product
