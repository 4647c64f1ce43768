// v5info --product-features FILE...: the product features of a CATProduct
// as the reader hands them out: the section planes (name, size, position,
// modes, grid, selection and cut results), the scenes (name, mode, show
// state, image size), the joint groups (alias, joints, link paths), the
// number of cameras and the assembly constraints, all through the public
// interface (the weld, scene and camera containers the product reader scanned
// are listed by v5info --specs). A CATPart has none.
// Exit status 0, 1 when a file does not open.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "catv5/reader/CC5AssemblyConstraint.h"
#include "catv5/reader/CC5AssemblyJoint.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Product.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CC5Scene.h"
#include "catv5/reader/CC5SectionPlane.h"

namespace {

// Copies the text without freeing it, so a caller that owns the string still has to free it after
// the call.
std::string Raw(const char* text) { return text != nullptr ? text : "(none)"; }

void PrintSectionPlane(const CC5SectionPlane& plane, int index) {
  // Received as a pointer to constant text and not freed here, unlike the names of scenes and
  // constraints further down.
  const char* name = nullptr;
  plane.GetName(name);
  std::printf("  section plane %d: %s\n", index, Raw(name).c_str());
  double h = 0, w = 0, t = 0;
  plane.GetHeight(h);
  plane.GetWidth(w);
  plane.GetThickness(t);
  std::printf("    size: height %g, width %g, thickness %g\n", h, w, t);
  double origin[3], axes[9];
  plane.GetPosition(origin, axes);
  std::printf("    origin: %g %g %g; axes: %g %g %g / %g %g %g / %g %g %g\n", origin[0], origin[1], origin[2], axes[0],
              axes[1], axes[2], axes[3], axes[4], axes[5], axes[6], axes[7], axes[8]);
  // Preset to -1, so a getter that writes nothing shows up as -1 in the line below.
  int m1 = -1, m2 = -1, m3 = -1, grid = -1, result = -1, window = -1, clash = -1;
  plane.GetPlaneMode1(m1);
  plane.GetPlaneMode2(m2);
  plane.GetPlaneMode3(m3);
  plane.GetGridMode(grid);
  plane.GetResultMode(result);
  plane.GetResultWindow(window);
  plane.GetClashDetection(clash);
  std::printf("    modes: %d %d %d, grid mode %d, result mode %d, result window %d, clash detection %d\n", m1, m2, m3,
              grid, result, window, clash);
  int gridMode = 0, style = 0, autoFilter = 0;
  double gh = 0, gw = 0;
  plane.GetGrid(gridMode, style, autoFilter, gh, gw);
  // Value 1 selects "relative" and "crosses"; any other value prints as "absolute" or "lines", so
  // an unexpected number is not visible here.
  std::printf("    grid: %s, %s, auto filter %d, %g x %g\n", gridMode == 1 ? "relative" : "absolute",
              style == 1 ? "crosses" : "lines", autoFilter, gh, gw);
  char* text = nullptr;
  int count = 0;
  int* tags = nullptr;
  // Fills in two buffers that are freed here. The tags themselves are not printed, just their
  // count.
  plane.GetSelection(text, count, tags);
  std::printf("    selection: %s (%d)\n", Raw(text).c_str(), count);
  std::free(text);
  std::free(tags);
  // If the count getter leaves -1, the loop below does not run.
  int results = -1;
  plane.GetResultCount(results);
  std::printf("    results: %d\n", results);
  // At most 100 results are listed, while the line above gives the full count: 250 results print
  // "results: 250" and then entries 0 to 99.
  for (int i = 0; i < results && i < 100; ++i) {
    int tag = -1, n = -1;
    double* values = nullptr;
    plane.GetResultProductTag(i, tag);
    // The coordinates are fetched for their number n alone, so the buffer can go before the line
    // is printed.
    plane.GetResultCoordinates(i, n, values);
    std::free(values);
    std::printf("      result %d: product tag %d, %d coordinates\n", i, tag, n);
  }
}

// One constraint or set and, for a set, its entries (nesting kept to a few
// levels so a set listed inside itself ends).
void PrintConstraintEntry(CC5ConstraintObject* object, int index, int depth) {
  // Two more blanks per nesting level: 4 at depth 0, 6 at depth 1, up to 12 at depth 4.
  const std::string indent(static_cast<std::size_t>(4 + 2 * depth), ' ');
  char* name = nullptr;
  // The object type decides the static_cast, which checks nothing at run time: type 1 is a set,
  // and any other type is treated as a single constraint.
  if (object->GetObjectType() == 1) {
    auto* set = static_cast<CC5ConstraintSet*>(object);
    set->GetName(name);
    int n = 0;
    set->GetCount(n);
    std::printf("%sset %d: %s, %d entries\n", indent.c_str(), index, Raw(name).c_str(), n);
    std::free(name);
    // Sets at depths 0 to 3 list their entries. A set at depth 4 still prints its heading and
    // entry count but is not opened, which ends the recursion.
    for (int i = 0; i < n && depth < 4; ++i) {
      CC5ConstraintObject* entry = nullptr;
      if (set->GetEntry(i, entry) != 1 || entry == nullptr) continue;
      PrintConstraintEntry(entry, i, depth + 1);
      // The entry belongs to this loop and is deleted once its whole subtree has been printed; the
      // object passed in stays with the caller.
      delete entry;
    }
    return;
  }
  auto* c = static_cast<CC5Constraint*>(object);
  c->GetName(name);
  int active = -1, orientation = -1, count = 0;
  c->IsActive(active);
  c->GetOrientation(orientation);
  double* values = nullptr;
  std::string shown;
  // The values are read only when the getter reports 1; otherwise the brackets in the output stay
  // empty.
  if (c->GetValues(count, values) == 1) {
    for (int i = 0; i < count; ++i) {
      // Large enough for the separator and one %g number, which has six significant digits:
      // "-1.79769e+308" takes 13 characters. The blank goes before every value but the first, so
      // 10 and 0.5 become "10 0.5".
      char number[32];
      std::snprintf(number, sizeof number, "%s%g", i > 0 ? " " : "", values[i]);
      shown += number;
    }
  }
  std::free(values);
  std::printf("%sconstraint %d: %s, kind %d, active %d, orientation %d, values [%s], %d elements\n", indent.c_str(),
              index, Raw(name).c_str(), c->GetType(), active, orientation, shown.c_str(), c->GetElementCount());
  std::free(name);
}

void PrintConstraints(const CC5Product& product) {
  CC5ConstraintManager* manager = nullptr;
  if (product.GetConstraintManager(&manager) != 1 || manager == nullptr) {
    std::printf("  constraints: none\n");
    return;
  }
  int n = 0;
  manager->GetConstraintCount(n);
  std::printf("  constraints: %d\n", n);
  for (int i = 0; i < n; ++i) {
    CC5ConstraintObject* object = nullptr;
    // An entry that cannot be fetched is skipped without renumbering, so the printed indices
    // remain those of the manager and may have gaps.
    if (manager->GetConstraint(i, object) != 1 || object == nullptr) continue;
    PrintConstraintEntry(object, i, 0);
    delete object;
  }
  delete manager;
}

int ProductFeatures(const char* path) {
  int release = -1, servicePack = -1, extension = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extension);
  // Types 0 and 4 both count as parts. Having no product features is a valid answer, so the status
  // is 0 and nothing is loaded.
  if (type == 0 || type == 4) {
    std::printf("%s:\n  a part: no product features\n", path);
    return 0;
  }
  if (type != 1) {
    std::cerr << path << ": neither a CATPart nor a CATProduct (type " << type << ")\n";
    return 1;
  }
  // The options have to be complete before OpenProduct, which takes them by address. Geometry is
  // off because nothing printed below needs it.
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  options.ReadOption2 = 1;
  options.ReadOption7 = 1;
  options.ReadOption12 = 1;
  // Cleared so that an error number printed after a failed open comes from this file and not from
  // an earlier one in the list.
  CC5SetLastError(0);
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  CC5Object* document = nullptr;
  const int opened = manager->OpenProduct(path, &document, 1, &options);
  const CC5Product* product = dynamic_cast<const CC5Product*>(document);
  // A return of 1 is not enough: the document must also be a product, be loaded and have a
  // component type other than -1. The cast gives null for a null document, and the tests after it
  // rely on that order.
  if (opened != 1 || product == nullptr || product->IsLoaded() == 0 || product->GetComponentType() == -1) {
    std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
    // The document may be set although one of the checks failed, so it is handed back here too.
    manager->DeleteObject(&document);
    return 1;
  }
  std::printf("%s:\n", path);
  CC5SectionPlaneFactory* factory = nullptr;
  if (product->GetSectionPlaneFactory(&factory) != 1 || factory == nullptr) {
    std::printf("  section planes: none (no section or simulation-list container)\n");
  } else {
    int count = 0;
    factory->GetSectionPlaneCount(count);
    std::printf("  section planes: %d\n", count);
    for (int i = 0; i < count; ++i) {
      CC5SectionPlane* plane = nullptr;
      if (factory->GetSectionPlane(i, plane) == 1 && plane != nullptr) PrintSectionPlane(*plane, i);
      // Outside the condition, so a plane is released whether or not it was printed.
      delete plane;
    }
    // The factory goes while its product is still open, as do the scene, joint and constraint
    // managers below; the document itself is deleted last.
    delete factory;
  }
  CC5ScenesManager* scenes = nullptr;
  if (!product->GetScenesManager(&scenes) || scenes == nullptr) {
    std::printf("  scenes: none (no scene container)\n");
  } else {
    int count = 0;
    scenes->GetSceneCount(count);
    std::printf("  scenes: %d\n", count);
    for (int i = 0; i < count; ++i) {
      CC5Scene* scene = nullptr;
      if (scenes->GetScene(i, scene) != 1 || scene == nullptr) continue;
      char* name = nullptr;
      scene->GetName(name);
      int mode = 0;
      scene->GetMode(mode);
      // Preset to 1, so a scene whose show state is not written counts as shown.
      unsigned char shown = 1;
      scene->IsShown(shown);
      unsigned char* image = nullptr;
      int size = 0;
      // The image is fetched for its size, which the line below prints, and its buffer is then
      // freed.
      scene->GetImage(image, size);
      std::printf("    scene %d: %s, mode %d, %s, image %d bytes\n", i, Raw(name).c_str(), mode,
                  shown != 0 ? "shown" : "hidden", size);
      std::free(name);
      std::free(image);
      delete scene;
    }
    delete scenes;
  }
  CC5AssemblyJointManager* joints = nullptr;
  if (!product->GetAssemblyJointManager(&joints) || joints == nullptr) {
    std::printf("  joint groups: none\n");
  } else {
    std::printf("  joint groups: %d\n", joints->GetGroupCount());
    for (int g = 0; g < joints->GetGroupCount(); ++g) {
      CC5AssemblyJointGroup* group = nullptr;
      if (joints->GetGroup(g, group) != 1 || group == nullptr) continue;
      char* alias = nullptr;
      group->GetUserAlias(alias);
      // The links are collected first, and the number returned bounds the index given to
      // GetLinkPath below.
      const int links = group->CollectLinks();
      std::printf("    group %d: %s, %d joints, %d links\n", g, Raw(alias).c_str(), group->GetJointCount(), links);
      std::free(alias);
      for (int l = 0; l < links; ++l) {
        // Hides the function's path parameter inside this loop. This one is an allocated string
        // and is freed; the parameter belongs to the caller.
        char* path = nullptr;
        group->GetLinkPath(l, path);
        std::printf("      link %d: %s\n", l, Raw(path).c_str());
        std::free(path);
      }
      delete group;
    }
    delete joints;
  }
  std::printf("  cameras numbered: %d\n", product->GetNamedViewCount());
  PrintConstraints(*product);
  // The product pointer refers to this same document, so it must not be used from here on.
  manager->DeleteObject(&document);
  return 0;
}

}  // namespace

int InfoProductFeaturesMain(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: v5info --product-features FILE...\n";
    return 1;
  }
  int status = 0;
  // The results are combined with a bitwise or, so a failure stays in the exit status while the
  // remaining files are still listed.
  for (int i = 2; i < argc; ++i) status |= ProductFeatures(argv[i]);
  return status;
}
