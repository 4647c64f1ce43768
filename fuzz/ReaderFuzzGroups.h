// The groups, points, axis systems and cloud bodies of an opened part on
// arbitrary bytes: every top-level record made as its group with all its
// children and their queries, the feature context's id maps, every axis
// system with its graphic queries, every cloud body with its point set,
// clouds, items and meshes, and a traversal of each.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace catv5::fuzz {

// Asks the items for their fields one by one, then asks for the extra vectors of the grid and scan
// kinds when the cast finds them.
inline void CloudItemsRound(CC5CloudItems* items) {
  int n = 0;
  items->GetItemCount(&n);
  double box[6], p[3];
  items->GetBoundingBox(box);
  // The range takes in one index below zero and the count itself: with n = 3, i runs from -1 to 3.
  // A large count stops at 63.
  for (int i = -1; i <= n && i < 64; ++i) {
    std::int32_t number = 0;
    unsigned char b = 0, rgba[4];
    char* label = nullptr;
    items->GetItemPointNumber(i, &number);
    items->GetItemPoint(i, p);
    items->GetItemFlag0(i, &b);
    items->GetItemFlag1(i, &b);
    items->GetItemFlag3(i, &b);
    items->GetItemColor(i, rgba);
    items->GetItemSymbol(i, &b);
    items->GetItemLabel(i, &label);
    std::free(label);
  }
  int rgb[3], found = 0;
  items->GetVisualColor(rgb, &found);
  if (auto* g = dynamic_cast<CC5CloudGrid*>(items)) {
    double v[12];
    int a = 0, r = 0;
    g->GetVectors(v);
    g->GetGridSize(&a, &r);
  }
  if (auto* s = dynamic_cast<CC5CloudScan*>(items)) {
    double v[9];
    unsigned char b = 0;
    s->GetVectors(v);
    s->HasVectors(&b);
    s->IsStatus0Set(&b);
    s->IsStatus2Set(&b);
  }
}

// Sorts a cloud member by its dynamic type and follows sets down into their members. Depth starts
// at 0 in GroupsRound, so levels 0 to 8 are queried; a set at level 8 has its members made but not
// queried, which bounds the recursion on nested or cyclic sets. The entity stays the caller's to
// free.
inline void CloudMemberRound(CC5Entity* e, int depth) {
  if (e == nullptr || depth > 8) return;
  if (auto* items = dynamic_cast<CC5CloudItems*>(e)) CloudItemsRound(items);
  if (auto* mesh = dynamic_cast<CC5CloudMesh*>(e)) {
    std::int32_t* v = nullptr;
    mesh->GetVertices(&v);
    std::free(v);
    std::int32_t t[3];
    float f[3];
    const int n = mesh->GetTriangleCount();
    for (int i = -1; i <= n && i < 64; ++i) mesh->GetTriangle(i, t);
    mesh->GetPointF(1, f);
    int rgb[3], found = 0, value = 0;
    mesh->GetColor(rgb, &found);
    mesh->GetTransparency(&value);
    mesh->GetLayer();
  }
  if (auto* set = dynamic_cast<CC5CloudSet*>(e)) {
    int n = 0;
    double box[6];
    set->GetMemberCount(&n);
    set->GetBoundingBox(box);
    for (int i = 0; i < n && i < 16; ++i) {
      // GetMember hands its object over to the caller; it is freed after its own members, once the
      // recursion returns.
      std::unique_ptr<CC5Entity> member(set->GetMember(i));
      CloudMemberRound(member.get(), depth + 1);
    }
  }
}

inline void GroupsRound(const std::string& path) {
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  int type = -3;
  CC5SetLastError(0);
  // The groups, axes and cloud bodies below are made with a pointer to this part. They are
  // destroyed inside their loops, before the part goes out of scope.
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  const V5FileContext* c = part.GetFileContext();
  // The table pointer is tested as well as the count, so a null table ends the loop before it is
  // indexed.
  for (int i = 0; i < c->Type500Count && c->Type500Records != nullptr; ++i) {
    // made owns whatever the factory returns and g is only a view of it, so an entity that is not
    // a group is still freed on continue.
    std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(c->Type500Records[i], &part));
    auto* g = dynamic_cast<CC5Group*>(made.get());
    if (g == nullptr) continue;
    int index = 0, *indexes = nullptr, *types = nullptr;
    float* entries = nullptr;
    g->GetFeatureIndex(&index);
    std::free(g->GetFeatureName());
    g->GetActivity();
    g->GetSeeBodyFlag();
    g->GetRecordEntries(&entries);
    std::free(entries);
    g->GetUnsupportedChildren(&indexes, &types);
    std::free(indexes);
    std::free(types);
    g->IsSketch();
    g->IsConsumedSketch();
    // The caller owns both the array and the entities in it: each child is deleted at the end of
    // its turn and the array is freed after the loop, which a null array skips.
    CC5Entity** children = g->GetChildren();
    for (int k = 0; children != nullptr && k < g->GetChildCount(); ++k) {
      CC5Entity* child = children[k];
      if (auto* p = dynamic_cast<CC5Point*>(child)) {
        double x, y, z;
        int rgb[3], found = 0;
        p->GetCoordinates(&x, &y, &z);
        p->GetColor(rgb, &found);
        p->GetVisualColor(rgb, &found);
      }
      if (auto* p = dynamic_cast<CC5PointOnSurface*>(child)) {
        double P[3], u, v;
        p->GetPosition(P);
        p->GetUV(&u, &v);
        std::free(p->GetFeatureName());
      }
      if (auto* k2 = dynamic_cast<CC5CompositeCurve*>(child)) {
        k2->GetUnsupportedSegments(&indexes, &types);
        std::free(indexes);
        std::free(types);
        // Each segment handed out belongs to the caller, so it is deleted at once; 64 bounds the
        // work on a damaged count.
        for (int s = 0; s < k2->GetSegmentCount() && s < 64; ++s) delete k2->GetSegment(s);
      }
      delete child;
    }
    std::free(children);
    g->Traverse();
  }
  if (FeatureInterpretationContext* context = part.GetFeatureContext()) {
    context->FindGroup(0);
    context->FindPointOnCurve(0);
  }
  for (int i = 0; i < V5FileGetTailRecordCount(c); ++i) {
    // An axis is built directly on the stack from its tail record, without a factory, so there is
    // no null case to test.
    CC5Axis axis(CgmGetTailRecordIndex(i, c), &part, nullptr);
    double v[3];
    int rgb[3], found = 0, value = 0, tag = 0;
    axis.GetOrigin(v);
    axis.GetZDirection(v);
    axis.GetColor(rgb, &found);
    axis.GetLineType(&value);
    axis.GetEdgeLineThickness(&value);
    axis.GetLayer();
    axis.GetSeeBodyFlag();
    axis.GetFeatureTag(&tag);
  }
  for (int i = 0; i < CgmGetCloudBodyCount(c); ++i) {
    std::unique_ptr<CC5CloudBody> body(CC5CreateCloudBody(CgmGetCloudBodyRecord(i, c), &part));
    if (body == nullptr) continue;
    int n = 0;
    double* xyz = nullptr, p[3], box[6];
    body->GetPoints(&n, &xyz);
    std::free(xyz);
    body->GetPoint(1, p);
    body->GetBoundingBox(box);
    CC5CloudPointSet* set = nullptr;
    body->GetPointSet(&set);
    // The point set comes back through the pointer and is the caller's to delete; a body that
    // gives none skips this block.
    if (set != nullptr) {
      std::int32_t* numbers = nullptr;
      set->GetActivePointNumbers(&numbers);
      std::free(numbers);
      set->GetCloudItems(&numbers);
      std::free(numbers);
      set->GetFlagCount();
      set->HasMeshes();
      int rgb[3], found = 0;
      set->GetColor(rgb, &found);
      set->GetVisualColor(rgb, &found);
      delete set;
    }
    for (int k = 0; k < body->GetCloudCount() && k < 64; ++k) {
      std::unique_ptr<CC5Entity> cloud(body->GetCloud(k));
      CloudMemberRound(cloud.get(), 0);
    }
    body->Traverse();
  }
  // Clears any error the damaged input raised, so that it does not carry over into the next round.
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
