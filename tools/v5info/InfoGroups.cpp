/*
 * Renders a part's groups, axis systems, clouds, named views, material and mass properties as
 * indented text through the part's public interface. Each formatter builds a local string with Add
 * and returns it, so nothing is printed here and no state is kept between calls. Objects the part
 * hands out are owned by the formatter, in a unique_ptr or with a delete at the end, and filled-in
 * texts and arrays go to std::free. Loops run over the count the part reports, and entries without
 * a usable object are noted or passed over.
 */
#include "tools/v5info/InfoGroups.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "catv5/catv5.h"

namespace catv5::tools {

namespace {

// Formats into a fixed buffer of 512 bytes, so one call appends at most 511 characters and cuts
// the rest, the newline included. Callers pass the line end themselves, which lets several calls
// build one line.
void Add(std::string* text, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *text += line;
}

const char* KindName(int kind) {
  switch (kind) {
    case kCC5PointGroupType: return "point group";
    case kCC5CurveGroupType: return "curve group";
    case kCC5SurfaceGroupType: return "surface group";
    case kCC5SolidGroupType: return "solid group";
    case kCC5CompoundGroupType: return "compound group";
    default: return "group";
  }
}

// "material "label", inheritance N" under a group that has one applied.
void AddMaterial(std::string* text, const CC5Group* group) {
  // GetMaterial reports success with 0, unlike GetPosition, GetItemCount and GetMassProperty in
  // this file, where 1 is success.
  CC5MaterialFeature* held = nullptr;
  if (group->GetMaterial(&held) != 0 || held == nullptr) return;
  const std::unique_ptr<CC5MaterialFeature> material(held);
  char* label = nullptr;
  int inheritance = 0;
  material->GetLabel(&label);
  material->GetInheritance(&inheritance);
  Add(text, "      material \"%s\", inheritance %d\n", label != nullptr ? label : "", inheritance);
  // The label is malloc memory, so it takes std::free and not delete; a null label is fine here.
  std::free(label);
}

}  // namespace

std::string InfoFormatGroups(CC5Part* part) {
  std::string text;
  const int n = part->GetGroupCount();
  Add(&text, "  groups: %d\n", n);
  for (int i = 0; i < n; ++i) {
    // The unique_ptr owns the entity and the cast pointer only looks at it, so group must not be
    // used after this turn of the loop.
    std::unique_ptr<CC5Entity> made(part->GetGroup(i));
    auto* group = dynamic_cast<CC5Group*>(made.get());
    if (group == nullptr) {
      // Tells an entity of another class ("no group kind") from no entity at all ("none"); the
      // index i keeps its place in both cases.
      Add(&text, "    %d: %s\n", i, made != nullptr ? "no group kind" : "none");
      continue;
    }
    const int children = group->GetChildCount();
    int index = 0;
    group->GetFeatureIndex(&index);
    Add(&text, "    %d: %s, record %d, %d children, activity %d, feature %d\n", i, KindName(group->GetType()),
        group->GetRecordIndex(), children, group->GetActivity(), index);
    AddMaterial(&text, group);
    for (int k = 0; k < children; ++k) {
      std::unique_ptr<CC5Entity> child(group->GetChild(k));
      if (child == nullptr) {
        Add(&text, "      child %d: none\n", k);
        continue;
      }
      // The line stays open here: coordinates or a segment count may follow, and the newline is
      // added after both tests.
      Add(&text, "      child %d: type %d, record %d", k, child->GetType(), child->GetRecordIndex());
      double p[3] = {0, 0, 0};
      // The coordinates are added only when GetPosition returns 1, so a point without a position
      // shows no misleading (0, 0, 0).
      if (auto* point = dynamic_cast<CC5Point*>(child.get()); point != nullptr && point->GetPosition(p) == 1)
        Add(&text, " at (%.9g, %.9g, %.9g)", p[0], p[1], p[2]);
      if (auto* composite = dynamic_cast<CC5CompositeCurve*>(child.get()))
        Add(&text, ", %d segments", composite->GetSegmentCount());
      text += "\n";
    }
  }
  return text;
}

std::string InfoFormatAxesAndClouds(CC5Part* part) {
  std::string text;
  const int axes = part->GetAxisCount();
  Add(&text, "  axis systems: %d\n", axes);
  for (int i = 0; i < axes; ++i) {
    std::unique_ptr<CC5Entity> made(part->GetAxis(i));
    auto* axis = dynamic_cast<CC5Axis*>(made.get());
    double o[3] = {0, 0, 0}, x[3] = {0, 0, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    // A null axis is caught before GetOrigin is called on it; a result of 0 from GetOrigin means
    // the axis was not read.
    if (axis == nullptr || axis->GetOrigin(o) == 0) {
      // Prints the record index when an entity exists but could not be read as an axis, and -1
      // when there is none.
      Add(&text, "    %d: record %d, not read\n", i, made != nullptr ? made->GetRecordIndex() : -1);
      continue;
    }
    axis->GetXDirection(x);
    axis->GetYDirection(y);
    axis->GetZDirection(z);
    Add(&text, "    %d: origin (%.9g, %.9g, %.9g) x (%.9g, %.9g, %.9g) y (%.9g, %.9g, %.9g) z (%.9g, %.9g, %.9g)\n", i,
        o[0], o[1], o[2], x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]);
  }
  const int bodies = part->GetCloudBodyCount();
  Add(&text, "  cloud bodies: %d\n", bodies);
  for (int i = 0; i < bodies; ++i) {
    std::unique_ptr<CC5Entity> made(part->GetCloudBody(i));
    auto* body = dynamic_cast<CC5CloudBody*>(made.get());
    if (body == nullptr) {
      Add(&text, "    %d: not a cloud body\n", i);
      continue;
    }
    int points = 0;
    double* xyz = nullptr;
    // Only the count is wanted, but GetPoints hands over the coordinates as well, so the array is
    // freed at once without being read.
    body->GetPoints(&points, &xyz);
    std::free(xyz);
    const int clouds = body->GetCloudCount();
    Add(&text, "    %d: record %d, %d points, %d clouds\n", i, body->GetRecordIndex(), points, clouds);
    for (int k = 0; k < clouds; ++k) {
      std::unique_ptr<CC5Entity> cloud(body->GetCloud(k));
      if (cloud == nullptr) {
        Add(&text, "      cloud %d: none\n", k);
        continue;
      }
      Add(&text, "      cloud %d: type %d", k, cloud->GetType());
      int items = 0;
      // A cloud may be an item list, a mesh or neither; each test adds its own part to the open
      // line.
      if (auto* list = dynamic_cast<CC5CloudItems*>(cloud.get()); list != nullptr && list->GetItemCount(&items) == 1)
        Add(&text, ", %d items", items);
      if (auto* mesh = dynamic_cast<CC5CloudMesh*>(cloud.get()))
        Add(&text, ", %d vertices, %d triangles", mesh->GetVertexCount(), mesh->GetTriangleCount());
      text += "\n";
    }
  }
  return text;
}

std::string InfoFormatViewsMaterialMeasures(CC5Part* part) {
  std::string text;
  const int views = part->GetNamedViewCount();
  Add(&text, "  named views: %d\n", views);
  for (int i = 0; i < views; ++i) {
    std::unique_ptr<CC5NamedView> view(part->GetNamedView(i));
    // A view that is not given is passed over without a line, so fewer lines than the printed
    // count can follow.
    if (view == nullptr) continue;
    char* name = nullptr;
    view->GetName(&name);
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    view->GetOrigin(origin);
    view->GetDirection(direction);
    Add(&text, "    \"%s\" origin (%.9g, %.9g, %.9g) direction (%.9g, %.9g, %.9g)\n", name != nullptr ? name : "",
        origin[0], origin[1], origin[2], direction[0], direction[1], direction[2]);
    std::free(name);
  }
  CC5MaterialFeature* material = nullptr;
  if (part->GetMaterial(&material) == 0 && material != nullptr) {
    char* label = nullptr;
    int inheritance = 0;
    material->GetLabel(&label);
    material->GetInheritance(&inheritance);
    Add(&text, "  material: \"%s\", inheritance %d\n", label != nullptr ? label : "", inheritance);
    std::free(label);
    delete material;
  } else {
    Add(&text, "  material: none\n");
  }
  const int measures = part->GetMassPropertyCount();
  Add(&text, "  mass properties: %d\n", measures);
  for (int i = 0; i < measures; ++i) {
    CC5MassProperty* property = nullptr;
    // Here 1 is success. The index is still printed for a missing property, so the numbering
    // matches the part's own.
    if (part->GetMassProperty(i, &property) != 1 || property == nullptr) {
      Add(&text, "    %d: none\n", i);
      continue;
    }
    int kind = 0, current = 0;
    char* name = nullptr;
    property->GetMeasureType(&kind);
    property->GetName(&name);
    property->IsUpToDate(&current);
    Add(&text, "    %d: kind %d, \"%s\", up to date %d\n", i, kind, name != nullptr ? name : "", current);
    std::free(name);
    delete property;
  }
  return text;
}

}  // namespace catv5::tools
