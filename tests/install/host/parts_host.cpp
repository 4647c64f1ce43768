// parts_host: a host that knows the reader only by the names of its public
// classes and operations. It opens a part, walks every group down to points,
// curves and surfaces (solids, bodies, skins, faces, loops, edges, composite
// curves, points, clouds), the axis systems and the cloud bodies, and counts
// what it met; it opens a product and lists its component tree with instance
// names, part numbers and placements. A part is opened once by the entry
// function and once through the manager, with read options of its own.
//
//   parts_host FILE.CATPart | FILE.CATProduct
//
// Exit status: 0 read, 1 the file did not open, 2 bad arguments.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "catv5/catv5.h"

namespace {

// Reads one part or product twice, first through the entry function and then through the manager,
// and prints what it finds. For a part, the Walk functions go down the tree and add to one Counts
// passed by reference. Whoever fetches a child deletes it, after its own children are done and
// before the parent goes. A null child is skipped without being counted, so missing objects show
// only as lower numbers. For a product, WalkComponents prints the tree directly and uses no
// Counts.
struct Counts {
  int groups = 0, solids = 0, bodies = 0, skins = 0, faces = 0, surfaces = 0, evaluated = 0;
  int loops = 0, edges = 0, curves = 0, ends = 0, composites = 0, points = 0, clouds = 0, axes = 0;
  int unknown = 0;
};

// A single NaN or infinite coordinate is enough to keep an evaluation out of the evaluated count,
// even if the call reported success.
bool Finite(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A curve segment: its curve, evaluated at the middle of its parameters, and
// its two end points.
void WalkSegment(CC5CurveSegment* segment, Counts& counts) {
  // Counted before the curve is asked for, so edges can exceed curves when a segment yields none.
  ++counts.edges;
  CC5Curve* curve = segment->CreateCurve();
  if (curve != nullptr) {
    ++counts.curves;
    // For parameters 2 to 6 the curve is evaluated at 4, away from both ends.
    const double t = 0.5 * (curve->GetStartParameter() + curve->GetEndParameter());
    double P[3] = {0, 0, 0};
    if (curve->Eval(t, P, nullptr, nullptr) == 1 && Finite(P)) ++counts.evaluated;
    delete curve;
  }
  double start[3], end[3];
  // The arrays are never read, only the two results, so leaving them without initial values does
  // no harm.
  if (segment->GetStartPoint(start) == 1 && segment->GetEndPoint(end) == 1) ++counts.ends;
}

void WalkFace(CC5Face* face, Counts& counts) {
  ++counts.faces;
  CC5Surface* surface = face->GetSurface();
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  if (surface != nullptr) {
    ++counts.surfaces;
    // The box belongs to the face, not to the surface, and supplies the evaluation point: u from 0
    // to 10 and v from 2 to 4 give (5, 3). Without a box the surface still counts, but is not
    // evaluated.
    if (face->GetParameterBox(&umin, &umax, &vmin, &vmax) == 1) {
      double P[3] = {0, 0, 0};
      if (surface->Eval(0.5 * (umin + umax), 0.5 * (vmin + vmax), P, nullptr, nullptr, nullptr, nullptr, nullptr, 0) ==
              1 &&
          Finite(P))
        ++counts.evaluated;
    }
    delete surface;
  }
  // The loops are walked even when the face gave no surface.
  for (int i = 0; i < face->GetLoopCount(); ++i) {
    CC5Loop* loop = face->GetLoop(i);
    if (loop == nullptr) continue;
    ++counts.loops;
    for (int j = 0; j < loop->GetEdgeCount(); ++j) {
      CC5CurveSegment* edge = loop->GetEdge(j);
      if (edge == nullptr) continue;
      WalkSegment(edge, counts);
      delete edge;
    }
    delete loop;
  }
}

// Reached from the bodies of a solid and directly from a group, so the skin and face counts cover
// both.
void WalkSkin(CC5Skin* skin, Counts& counts) {
  ++counts.skins;
  for (int i = 0; i < skin->GetFaceCount(); ++i) {
    CC5Face* face = skin->GetFace(i);
    if (face == nullptr) continue;
    WalkFace(face, counts);
    delete face;
  }
}

void WalkSolid(CC5Solid* solid, Counts& counts) {
  ++counts.solids;
  for (int i = 0; i < solid->GetBodyCount(); ++i) {
    CC5Body* body = solid->GetBody(i);
    if (body == nullptr) continue;
    ++counts.bodies;
    for (int j = 0; j < body->GetSkinCount(); ++j) {
      CC5Skin* skin = body->GetSkin(j);
      if (skin == nullptr) continue;
      WalkSkin(skin, counts);
      delete skin;
    }
    delete body;
  }
}

// Segments go through WalkSegment like the edges of a loop, so the edge, curve and end-point
// totals include them.
void WalkComposite(CC5CompositeCurve* composite, Counts& counts) {
  ++counts.composites;
  for (int i = 0; i < composite->GetSegmentCount(); ++i) {
    CC5CurveSegment* segment = composite->GetSegment(i);
    if (segment == nullptr) continue;
    WalkSegment(segment, counts);
    delete segment;
  }
}

// Tries the three point classes in turn. An entity that is none of them, or whose queries fail,
// adds nothing, not even to the unknown count.
void WalkPoint(CC5Entity* entity, Counts& counts) {
  double P[3] = {0, 0, 0};
  if (auto* point = dynamic_cast<CC5Point*>(entity)) {
    double x = 0, y = 0, z = 0;
    if (point->GetCoordinates(&x, &y, &z) == 1) ++counts.points;
  } else if (auto* onCurve = dynamic_cast<CC5PointOnCurve*>(entity)) {
    CC5Curve* curve = onCurve->GetCurve();
    // A point on a curve counts only if it gives both its position and its carrying curve. The
    // delete below needs no check, as deleting null does nothing.
    if (onCurve->GetPosition(P) == 1 && curve != nullptr) ++counts.points;
    delete curve;
  } else if (auto* onSurface = dynamic_cast<CC5PointOnSurface*>(entity)) {
    CC5Surface* surface = onSurface->GetSurface();
    double u = 0, v = 0;
    // The parameters are requested but neither checked nor used; the count depends on the position
    // and the surface.
    onSurface->GetUV(&u, &v);
    if (onSurface->GetPosition(P) == 1 && surface != nullptr) ++counts.points;
    delete surface;
  }
}

// One child of a group, by its type id.
void WalkChild(CC5Entity* child, Counts& counts) {
  if (auto* solid = dynamic_cast<CC5Solid*>(child)) {
    WalkSolid(solid, counts);
  } else if (auto* skin = dynamic_cast<CC5Skin*>(child)) {
    WalkSkin(skin, counts);
  } else if (auto* composite = dynamic_cast<CC5CompositeCurve*>(child)) {
    WalkComposite(composite, counts);
  } else if (auto* cloud = dynamic_cast<CC5Cloud*>(child)) {
    ++counts.clouds;
    (void)cloud->GetType();
  } else if (child->GetType() >= 10 && child->GetType() <= 12) {
    // Types 10 to 12 are the points; they are told by number here, and WalkPoint then finds the
    // actual class.
    WalkPoint(child, counts);
  } else {
    ++counts.unknown;
  }
}

void WalkPart(CC5Part* part, Counts& counts) {
  for (int i = 0; i < part->GetGroupCount(); ++i) {
    CC5Group* group = part->GetGroup(i);
    if (group == nullptr) continue;
    ++counts.groups;
    // Group kinds 1 points, 2 curves, 3 surfaces, 4 solids, 5 mixed.
    const int kind = group->GetType();
    // A group of a kind outside 1 to 5 adds to the unknown count as well as to the groups, and its
    // children are still walked.
    if (kind < 1 || kind > 5) ++counts.unknown;
    for (int j = 0; j < group->GetChildCount(); ++j) {
      CC5Entity* child = group->GetChild(j);
      if (child == nullptr) continue;
      WalkChild(child, counts);
      delete child;
    }
    delete group;
  }
  for (int i = 0; i < part->GetAxisCount(); ++i) {
    CC5Entity* entity = part->GetAxis(i);
    auto* axis = dynamic_cast<CC5Axis*>(entity);
    double origin[3], x[3], y[3], z[3];
    // An axis system counts only when all four vectors are delivered; the chain stops at the first
    // that is not.
    if (axis != nullptr && axis->GetOrigin(origin) == 1 && axis->GetXDirection(x) == 1 &&
        axis->GetYDirection(y) == 1 && axis->GetZDirection(z) == 1)
      ++counts.axes;
    // Deleted through the entity pointer, because the cast pointer is null when the object is not
    // an axis system and would leave it behind.
    delete entity;
  }
  for (int i = 0; i < part->GetCloudBodyCount(); ++i) {
    CC5Entity* body = part->GetCloudBody(i);
    // Cloud bodies share one counter with the clouds found inside groups.
    if (body != nullptr) ++counts.clouds;
    delete body;
  }
}

// The arguments follow the format text, not the order of the struct: ends and evaluated come after
// curves. A new counter needs its place in both lists.
void PrintCounts(const char* how, const Counts& c) {
  std::printf(
      "%s: %d groups, %d solids, %d bodies, %d skins, %d faces, %d surfaces, %d loops, %d edges, %d curves, "
      "%d edges with end points, %d evaluated, %d composite curves, %d points, %d clouds, %d axis systems, "
      "%d unknown\n",
      how, c.groups, c.solids, c.bodies, c.skins, c.faces, c.surfaces, c.loops, c.edges, c.curves, c.ends,
      c.evaluated, c.composites, c.points, c.clouds, c.axes, c.unknown);
}

int ReadPart(const char* path) {
  // Cleared first, so that the code printed after a failed open belongs to this open.
  CC5SetLastError(0);
  CC5Object* document = CC5OpenPartDocument(path, nullptr, -3);
  CC5Part* part = dynamic_cast<CC5Part*>(document);
  if (part == nullptr) {
    std::printf("part %s did not open (last error %d)\n", path, CC5GetLastError());
    // The document may exist and yet not be a part, so it is the document that is released here,
    // not the null cast result.
    CC5ReleaseObject(&document);
    return 1;
  }
  std::printf("part %s: type %d, %s\n", path, part->GetType(), part->GetVersionText());
  CC5PartProductInfo* info = part->GetPartProductInfo();
  if (info != nullptr) {
    char* number = info->GetPartNumber();
    std::printf("part number %s\n", number != nullptr ? number : "");
    // The part number arrives in a buffer of its own, which goes back through the library's own
    // function once printed.
    CC5FreeBuffer(&number);
    CC5Object* object = info;
    CC5ReleaseObject(&object);
  }
  Counts counts;
  WalkPart(part, counts);
  PrintCounts("entry function", counts);
  // Mass properties and the visualisation object.
  for (int i = 0; i < part->GetMassPropertyCount(); ++i) {
    // Set to null on each turn, so the check below cannot see a pointer from the turn before.
    CC5MassProperty* property = nullptr;
    if (part->GetMassProperty(i, &property) != 1 || property == nullptr) continue;
    int kind = 0;
    property->GetMeasureType(&kind);
    std::printf("mass property %d kind %d\n", i, kind);
    delete property;
  }
  CC5Tesselation* cgr = nullptr;
  std::printf("visualisation %s\n", part->GetCgr(&cgr) == 1 && cgr != nullptr ? "yes" : "no");
  CC5ReleaseObject(&part);
  // Releasing must also set the caller's pointer to null; if it does not, the program ends with
  // status 1 and no message. The document pointer still holds the old address and is not used
  // again.
  if (part != nullptr) return 1;

  // The same part through the manager, with geometry and specifications read.
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  CC5Part* opened = nullptr;
  int status = manager->OpenPart(path, nullptr, &opened, -3, &options);
  if (status != 1 || opened == nullptr) {
    std::printf("the manager did not open %s (status %d)\n", path, status);
    // Each way out after CreateManager, failed or not, passes through DeleteManager.
    CC5Manager::DeleteManager();
    return 1;
  }
  // A fresh set of counts, so the two printed lines can be compared directly instead of the second
  // adding to the first.
  Counts again;
  WalkPart(opened, again);
  PrintCounts("manager", again);
  // The part is handed back to the manager that opened it, before that manager is deleted.
  manager->DeleteObject(&opened);
  CC5Manager::DeleteManager();
  return 0;
}

// The first nine values are printed as three rotation triples, the last three as the translation.
// An unrotated component moved by 10 along x prints (1 0 0) (0 1 0) (0 0 1) and (10 0 0). The
// caller adds the indentation and the line end.
void PrintPlacement(const double m[12]) {
  std::printf("rotation (%g %g %g) (%g %g %g) (%g %g %g)  translation (%g %g %g)", m[0], m[1], m[2], m[3], m[4], m[5],
              m[6], m[7], m[8], m[9], m[10], m[11]);
}

void WalkComponents(CC5Product* product, int depth) {
  for (int i = 0; i < product->GetComponentCount(); ++i) {
    CC5Product* component = product->GetComponent(i);
    if (component == nullptr) continue;
    int status = 0;
    const char* file = component->GetFilePath(&status);
    const char* name = component->GetInstanceName();
    const char* number = component->GetPartNumber();
    std::printf("%*scomponent %d \"%s\" part number \"%s\" kind %d file %s\n", 2 * depth, "", i, name ? name : "",
                number ? number : "", component->GetComponentType(), file ? file : "(none)");
    double current[12], first[12];
    int differ = 0;
    if (component->GetPositions(current, &differ, first) == 1) {
      std::printf("%*s", 2 * depth + 2, "");
      PrintPlacement(current);
      std::printf("\n");
    }
    double placement[12];
    // The parent is asked for the child's placement too, but the answer is not printed.
    product->GetComponentTransformation(component, placement);
    // The subtree is listed before the component is released, as the recursion still works on it.
    WalkComponents(component, depth + 1);
    CC5ReleaseObject(&component);
  }
}

int ReadProduct(const char* path) {
  CC5SetLastError(0);
  CC5Object* document = CC5OpenProductDocument(path, -3);
  CC5Product* product = dynamic_cast<CC5Product*>(document);
  if (product == nullptr) {
    std::printf("product %s did not open (last error %d)\n", path, CC5GetLastError());
    CC5ReleaseObject(&document);
    return 1;
  }
  const char* number = product->GetPartNumber();
  std::printf("product %s: part number %s, %d components\n", path, number ? number : "",
              product->GetComponentCount());
  double own[12];
  product->GetTransformation(own);
  WalkComponents(product, 1);
  // The product pointer names the same object as the document, so neither may be used from here
  // on.
  CC5ReleaseObject(&document);

  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  CC5ReadOptions options;
  CC5Product* again = nullptr;
  int status = manager->OpenProduct(path, &again, -3, &options);
  if (status != 1 || again == nullptr) {
    std::printf("the manager did not open %s (status %d)\n", path, status);
    CC5Manager::DeleteManager();
    return 1;
  }
  // Only the number of top-level components is printed for the second read; the tree is not walked
  // again.
  std::printf("manager: %d components\n", again->GetComponentCount());
  manager->DeleteObject(&again);
  CC5Manager::DeleteManager();
  return 0;
}

bool EndsWith(const char* text, const char* suffix) {
  const std::size_t n = std::strlen(text), m = std::strlen(suffix);
  // The length test comes first so that the start of the comparison never lies before the text.
  // For "a.catproduct" the lengths are 12 and 11, the comparison starts at offset 1, and case is
  // ignored.
  return n >= m && strcasecmp(text + n - m, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parts_host FILE.CATPart | FILE.CATProduct\n");
    return 2;
  }
  // Any name without the product suffix is tried as a part, whatever its extension.
  return EndsWith(argv[1], ".CATProduct") ? ReadProduct(argv[1]) : ReadPart(argv[1]);
}
