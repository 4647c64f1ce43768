// The product reader on arbitrary bytes: the file opened as a CATProduct with
// every document it refers to refused (its components unretrieved), its tree
// walked with each node's details, visual records and overrides, and the
// product stream's release read from the bytes themselves.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/CC5NamedView.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/file/PathHelpers.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/product/CC5OverrideManager.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5SceneProduct.h"
#include "fuzz/ReaderFuzzWelds.h"

namespace catv5::fuzz {

// Every query of every section plane of the product.
inline void SectionPlaneQueries(const CC5ProductInside& product) {
  // The factory and the planes it hands out are deleted by this function, each plane before the
  // factory that gave it. The early return happens while there is nothing to release.
  CC5SectionPlaneFactory* factory = nullptr;
  if (product.GetSectionPlaneFactory(factory) != 1 || factory == nullptr) return;
  int count = 0;
  factory->GetSectionPlaneCount(count);
  // The count comes out of the file, so damaged bytes could make it huge; the cap of 1000 bounds
  // the time spent.
  for (int i = 0; i < count && i < 1000; ++i) {
    CC5SectionPlane* plane = nullptr;
    if (factory->GetSectionPlane(i, plane) != 1 || plane == nullptr) continue;
    const char* name = nullptr;
    plane->GetName(name);
    CC5SectionPlaneDisplay display;
    plane->GetDisplayProperties(display);
    // The text and the tags become the caller's and are freed with free, while the name above is a
    // const pointer and is left alone. Both start null, and free accepts null.
    char* text = nullptr;
    int n = 0;
    int* tags = nullptr;
    plane->GetSelection(text, n, tags);
    std::free(text);
    std::free(tags);
    double origin[3], axes[9], value = 0;
    plane->GetPosition(origin, axes);
    plane->GetHeight(value);
    int a = 0, b = 0, c = 0;
    double h = 0, w = 0;
    plane->GetPlaneMode2(a);
    plane->GetGrid(a, b, c, h, w);
    plane->GetClashDetection(a);
    plane->GetResultCount(n);
    // The bound is inclusive so that one index past the results is asked for as well: with n = 3,
    // k takes 0, 1, 2 and 3. The null start of values in each pass keeps the free valid when
    // nothing is handed out.
    for (int k = 0; k <= n && k < 1000; ++k) {
      plane->GetResultProductTag(k, a);
      double* values = nullptr;
      plane->GetResultCoordinates(k, b, values);
      std::free(values);
      CC5SectionResultDisplay result;
      plane->GetResultDisplayProperties(k, result);
    }
    delete plane;
  }
  delete factory;
}

// Every query of a scene product and of its children, a few levels deep.
inline void SceneProductQueries(const CC5SceneProduct& product, int depth) {
  double m[12] = {};
  product.GetPlacement(m);
  int rgb[3] = {};
  product.GetColor(rgb);
  int value = 0;
  unsigned char flag = 0;
  product.GetTransparency(value, flag);
  product.GetLineType(value);
  product.GetLineThickness(value);
  product.GetOverrideMask(flag);
  product.IsShown(flag);
  product.IsPickable(flag);
  product.IsActive(flag);
  CC5Product* facade = nullptr;
  product.GetProduct(facade);
  delete facade;
  int n = 0;
  // The scene's root comes in at depth 0 and children are opened from depths 0 to 3, so a product
  // at depth 4 still answers the queries above but its children are not visited. This bounds the
  // recursion whatever the file's nesting.
  if (product.GetChildCount(n) != 1 || depth >= 4) return;
  for (int i = 0; i <= n && i < 64; ++i) {
    CC5SceneProduct* child = nullptr;
    // The child is walked while it is still alive and deleted on the next line; the recursive call
    // only borrows it.
    if (product.GetChild(i, child) == 1 && child != nullptr) SceneProductQueries(*child, depth + 1);
    delete child;
  }
}

// Every query of every scene of the product.
inline void SceneQueries(const CC5ProductInside& product) {
  CC5ScenesManager* manager = nullptr;
  if (!product.GetScenesManager(manager) || manager == nullptr) return;
  int count = 0;
  manager->GetSceneCount(count);
  // One index past the scene count is asked for too. A scene that is refused or null is skipped
  // before anything has been allocated for it, so the continue leaks nothing.
  for (int i = 0; i <= count && i < 1000; ++i) {
    CC5Scene* scene = nullptr;
    if (manager->GetScene(i, scene) != 1 || scene == nullptr) continue;
    char* name = nullptr;
    scene->GetName(name);
    std::free(name);
    int mode = 0;
    scene->GetMode(mode);
    unsigned char shown = 0;
    scene->IsShown(shown);
    unsigned char* image = nullptr;
    int size = 0;
    scene->GetImage(image, size);
    std::free(image);
    CC5NamedView* camera = nullptr;
    scene->GetCamera(camera);
    delete camera;
    CC5SceneProduct* root = nullptr;
    // The root product is walked and deleted before its scene, and the scene before the manager,
    // so no object is used after the one it was obtained from is gone.
    if (scene->GetRootProduct(root) == 1 && root != nullptr) SceneProductQueries(*root, 0);
    delete root;
    delete scene;
  }
  delete manager;
}

// Every query of every joint group, joint, element and link of the product.
inline void JointQueries(const CC5ProductInside& product) {
  CC5AssemblyJointManager* manager = nullptr;
  if (!product.GetAssemblyJointManager(manager) || manager == nullptr) return;
  // The count is asked again before each pass, and the inclusive bound tries one group past the
  // end. The joint and element loops below work the same way.
  for (int g = 0; g <= manager->GetGroupCount() && g < 1000; ++g) {
    CC5AssemblyJointGroup* group = nullptr;
    if (manager->GetGroup(g, group) != 1 || group == nullptr) continue;
    char* text = nullptr;
    group->GetUserAlias(text);
    std::free(text);
    // CollectLinks is called once and its result kept as the bound, so the links are not collected
    // again for each path.
    const int links = group->CollectLinks();
    for (int l = 0; l <= links && l < 1000; ++l) {
      char* path = nullptr;
      group->GetLinkPath(l, path);
      std::free(path);
    }
    CC5AssemblyDisplay display;
    group->GetDisplayProperties(display);
    for (int k = 0; k <= group->GetJointCount() && k < 1000; ++k) {
      CC5AssemblyJoint* joint = nullptr;
      if (group->GetJoint(k, joint) != 1 || joint == nullptr) continue;
      for (int e = 0; e <= joint->GetElementCount() && e < 1000; ++e) {
        CC5AssemblyJointElement* element = nullptr;
        joint->GetElement(e, element);
        // The status of GetElement is not looked at: dynamic_cast yields null for a null element
        // and for one that is not a weld, and deleting null does nothing.
        if (auto* weld = dynamic_cast<CC5Weld*>(element)) ExerciseWeldGeometry(*weld);
        delete element;
      }
      int shown = 0;
      joint->IsShown(shown);
      delete joint;
    }
    delete group;
  }
  delete manager;
}

// The product's named views, startup view and the materials of its first
// components, with the knowledge its reader registered for each node.
inline void ContextQueries(const CC5ProductInside& product) {
  const int views = product.GetNamedViewCount();
  // Starts one below the first index and ends at the count: with two views, i takes -1, 0, 1 and
  // 2. The cap of 64 applies to the index.
  for (int i = -1; i <= views && i < 64; ++i) {
    CC5NamedView* view = product.GetNamedView(i);
    if (view == nullptr) continue;
    char* name = nullptr;
    if (view->GetName(&name) == 1) std::free(name);
    double p[3];
    view->GetOrigin(p);
    view->GetTarget(p);
    delete view;
  }
  CC5NamedView* current = nullptr;
  product.GetCurrentView(&current);
  delete current;
  // Shared by the product itself and its components. The label is freed only when GetLabel reports
  // 1, and the material is always the caller's to delete.
  const auto material = [](const CC5ProductInside& component) {
    CC5MaterialFeature* m = component.GetMaterial();
    if (m == nullptr) return;
    char* label = nullptr;
    if (m->GetLabel(&label) == 1) std::free(label);
    int value = 0;
    m->GetInheritance(&value);
    delete m;
  };
  material(product);
  for (int i = 0; i < product.GetComponentCount() && i < 64; ++i) {
    CC5ProductInside* component = product.GetComponent(i);
    if (component == nullptr) continue;
    material(*component);
    // The node is reached through its component and is not deleted here, so it must be used before
    // the component is deleted below.
    if (CC5ProdAsm* n = component->GetNode()) {
      int tag = 0;
      n->LiteralMap().Lookup(0, tag);
      // Reads a field through each entry's pointer so that the entry itself is touched; the cast
      // only discards the value.
      for (const auto& entry : n->Properties()) (void)entry.second->valueType;
    }
    delete component;
  }
  if (CC5ProdApp* app = product.GetApplication())
    if (FeatureInterpretationContext* context = app->GetFeatureContext())
      for (const std::int32_t tag : context->GetRelations()) context->GetExtensionEntryCount(tag);
}

// Every query of every constraint and set of the product (sets walked a few
// levels deep).
inline void ConstraintEntryQueries(CC5ConstraintObject* object, int depth) {
  char* text = nullptr;
  // The type code alone decides the static_cast: 1 is a set, anything else is handled as a
  // constraint further down. The object stays the caller's in both cases.
  if (object->GetObjectType() == 1) {
    auto* set = static_cast<CC5ConstraintSet*>(object);
    set->GetName(text);
    std::free(text);
    int n = 0;
    set->GetCount(n);
    // The depth test sits in the loop condition, so a set at depth 4 still gives its name and
    // count but opens no entry. Sets nested in sets therefore cannot recurse without end.
    for (int i = 0; i <= n && i < 1000 && depth < 4; ++i) {
      CC5ConstraintObject* entry = nullptr;
      if (set->GetEntry(i, entry) != 1 || entry == nullptr) continue;
      ConstraintEntryQueries(entry, depth + 1);
      delete entry;
    }
    return;
  }
  auto* c = static_cast<CC5Constraint*>(object);
  c->GetName(text);
  std::free(text);
  unsigned char shown = 0;
  int value = 0, count = 0, rgb[3] = {0, 0, 0}, lineType = 0, thickness = 0;
  c->IsShown(shown);
  c->IsActive(value);
  c->GetOrientation(value);
  c->GetSide(value);
  double* values = nullptr;
  c->GetValues(count, values);
  std::free(values);
  c->GetLineAttributes(rgb, lineType, thickness);
  // Kept for the element loop below, which goes one past it.
  const int elements = c->GetElementCount();
  int* ids = nullptr;
  c->GetFixedComponents(ids);
  std::free(ids);
  // The elements by family, one past the list too; their parts are not opened here.
  for (int k = 0; k <= elements && k < 64; ++k) {
    CC5ConstraintElement* element = nullptr;
    c->GetElement(k, element);
    if (element == nullptr) continue;
    const char* path = nullptr;
    element->GetFilePath(&path);
    element->GetComponentTag();
    delete element;
  }
}

// Hands each top-level object to ConstraintEntryQueries at depth 0 and deletes it afterwards;
// nested entries are deleted inside that recursion.
inline void ConstraintQueries(const CC5ProductInside& product) {
  CC5ConstraintManager* manager = nullptr;
  if (product.GetConstraintManager(manager) != 1 || manager == nullptr) return;
  int n = 0;
  manager->GetConstraintCount(n);
  for (int i = 0; i <= n && i < 1000; ++i) {
    CC5ConstraintObject* object = nullptr;
    if (manager->GetConstraint(i, object) != 1 || object == nullptr) continue;
    ConstraintEntryQueries(object, 0);
    delete object;
  }
  delete manager;
}

// Takes the same input twice: the bytes in memory for the release, and the file at path for the
// product. The file is opened in two passes, and every object taken from a product is finished
// with before that product is destroyed at the end of its pass.
inline void ProductReaderRound(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // The length parameter is an int, so the size is clamped before the cast: 0x80000000 bytes are
  // passed as 0x7FFFFFFF instead of turning negative.
  CC5ProdApp::ReleaseOfProductStream(data, static_cast<int>(size < 0x7FFFFFFF ? size : 0x7FFFFFFF));
  // The policy outlives this call, so it is set before the first product is opened and cleared
  // after the last. The loop below leaves a pass with continue, never with return, so that the
  // clearing line is reached.
  CC5PathPolicy::Current().SetRefuseAll(true);
  // The first pass reads the structure with annotations, materials and the numbered options off,
  // the second with all of them on.
  for (const int annotations : {0, 1}) {
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadGeometry = 0;
    options.ReadAnnotations = annotations;
    options.ReadMaterials = annotations;
    options.ReadOption7 = annotations;
    options.ReadOption2 = annotations;
    options.ReadOption12 = annotations;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    CC5ProdAsm* root = product.GetNode();
    // Without a root node there is nothing to walk; the product is destroyed here and the next
    // pass still runs.
    if (root == nullptr) continue;
    SectionPlaneQueries(product);
    SceneQueries(product);
    JointQueries(product);
    WeldsOverProduct(product.GetApplication(), root);
    ContextQueries(product);
    ConstraintQueries(product);
    CC5OverrideManagerInside manager(root);
    int kind = 0;
    CC5ObjectCollection* collection = nullptr;
    if (manager.GetOverrides(kind, collection) == 1 && collection != nullptr) {
      int n = 0;
      collection->GetCount(n);
      for (int i = 0; i < n; ++i) {
        CC5Object* o = nullptr;
        collection->GetObject(i, o);
        auto* p = dynamic_cast<CC5OverrideProp*>(o);
        int count = 0;
        int* ids = nullptr;
        if (p != nullptr && p->GetInstancePath(count, ids) == 1) std::free(ids);
        // Tested on the object rather than on p, so a colour override is queried whether or not
        // its instance path could be read.
        if (auto* c = dynamic_cast<CC5OverrideColor*>(o)) {
          int r = 0, g = 0, b = 0;
          c->GetValue(r, g, b);
        }
      }
      // CC5ReleaseObject takes the address of a CC5Object pointer, and a pointer to a derived
      // pointer does not convert to that, hence the separate variable.
      CC5Object* owned = collection;
      CC5ReleaseObject(&owned);
    }
    // An explicit stack replaces recursion, so a very deep tree cannot exhaust the call stack. The
    // last child pushed is taken first: for children A and B, B and all below it come before A.
    // The walk stops after 200000 nodes.
    std::vector<CC5ProdAsm*> pending = {root};
    for (std::size_t walked = 0; !pending.empty() && walked < 200000; ++walked) {
      CC5ProdAsm* n = pending.back();
      pending.pop_back();
      n->GetFilePath();
      for (int i = 0; i < n->GetChildCount(); ++i) pending.push_back(n->GetChild(i));
    }
    if (CC5ProdApp* app = product.GetApplication()) {
      char* text = app->GetVersionText();
      std::free(text);
    }
  }
  CC5PathPolicy::Current().SetRefuseAll(false);
  // Leaves no error code from this input behind for whatever runs next.
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
