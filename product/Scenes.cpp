// Scenes of a product: the checks and copy of a host's scene, the tree of the
// product's components as the scene sees it, and the scene's objects written at
// once into the new-scene list (from V5R13) or the scene and work-scene lists
// (V5R10 to V5R12).
#include <cstdint>
#include <cstring>
#include <string>

#include "core/session/TraceLog.h"
#include "product/Cameras.h"
#include "product/CatV5Product.h"
#include "product/NameNumbering.h"
#include "part/ProductStructure.h"
#include "product/ProductScenes.h"
#include "product/ProductStructureContainer.h"

namespace {

using catv5::product::HexByte;
using catv5::product::HexChars;
using catv5::product::HexU32;
using catv5::product::ListObjectBuilder;

// Compared with the product's release index: from 3 on, CreateScene writes to the new-scene list;
// below 3 it writes to the scene and work-scene lists.
constexpr int kNewSceneRelease = 3;
// "PersistentName" carries its length + 1 in one byte.
constexpr std::size_t kMaxPersistentName = 254;

constexpr const char* kNewSceneFeatureDescriptor =
    "2E000000110347C7F87E000013C43EE0A875000000010700000005000902000000000C000000000000000000000483204A3F";
constexpr const char* kSceneProductDescriptor =
    "2E000000110347C7F87E000013C43EE0A875000000010700000005000903000000000C000000000000000000000475A8E03E";
constexpr const char* kSceneFeatureDescriptor =
    "2E000000110380A2BE370000312D37D91AF400050A8E0700000005000901000000000C000000000000000000000400000000";
constexpr const char* kComponentDescriptor =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000902000000000C00000000000000000000040000000086";
constexpr const char* kBagDescriptor =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000916000000000C00000000000000000000040000000086";
constexpr const char* kShapeDescriptor =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000917000000000C00000000000000000000040000000086FE";

// Container number and link code go together in ContainerLink. Both scene features use the same
// container id, so the number and code are what differ between the two formats.
constexpr int kNewSceneContainer = 15;
constexpr std::uint32_t kNewSceneLinkCode = 0x55030000u;
constexpr int kWorkSceneContainer = 14;
constexpr std::uint32_t kWorkSceneLinkCode = 0x5D030000u;
constexpr const char* kSceneContainerId = "7274EC3A0000046C";

// Follows the object number in a SceneProduct's AssociatedProduct link. The work-scene tail below
// has the same place in the paths of the work-scene objects.
constexpr const char* kNewSceneTail = "0543415449410C00000000000000000000042EEF4D4A81";
constexpr const char* kWorkSceneTail = "0543415449410C0000000000000000000004E972404A";
// Position written for a node without a placement. It has the same 8D81 start and FE end as an
// encoded placement.
constexpr const char* kIdentityPosition = "8D81E7E8E8E8E7E8E8E8E7E8E8E8FE";

// Reads the bytes through a view without copying them first. An empty vector gives a view of
// length 0, which is valid even when data() is null.
std::string BytesHex(const std::vector<std::uint8_t>& bytes) {
  return HexChars(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The root and the CGR, IGES, model and STEP components are named after their
// file: its base name and a suffix of the kind.
const char* KindSuffix(int kind) {
  switch (kind) {
    case 1: return "_cgr";
    case 2: return "_igs";
    case 3: return "_mdl";
    case 4: return "_stp";
    // Kinds -1 and 0 end here too, so a root of kind 0 is named by its base name alone.
    default: return "";
  }
}

}  // namespace

CProductScene::CProductScene(CCatV5Product& product) : m_product(product) {}

CProductScene::~CProductScene() = default;

// Checks every scene entry against the product's component records and changes nothing, so a
// failure leaves the product as it was. The later code indexes the records by these ids without
// checking again.
int CProductScene::CheckComponents(const K7RScene& scene) const {
  const auto& records = m_product.m_sceneComponents;
  for (int i = 0; i < scene.componentCount; ++i) {
    const K7RSceneComp& c = scene.components[i];
    // The cast covers both ends of the range in one test: a componentId of -1 becomes 4294967295
    // and is refused like any index past the end.
    if (static_cast<unsigned>(c.componentId) >= records.size()) return -6212;
    // Sub-component ids count from 1, and -1 means the component itself. With 3 sub-components the
    // accepted values are therefore -1, 1, 2 and 3.
    if (c.subComponentId == 0 || c.subComponentId < -1) return -6264;
    const auto& record = *records[static_cast<std::size_t>(c.componentId)];
    if (c.subComponentId > 0 && static_cast<std::size_t>(c.subComponentId) > record.subComponents.size()) return -6264;
  }
  return 0;
}

// Component 0 is the root and takes a file base name whatever its kind. Other components of kind
// -1 or 0 keep their path text unchanged as the name. The index must be valid, as it is not
// checked here.
std::string CProductScene::NodeName(int componentIndex) const {
  const ComponentRecord& d = m_product.m_sceneComponents[static_cast<std::size_t>(componentIndex)]->description;
  if ((d.kind == -1 || d.kind == 0) && componentIndex != 0) return d.path;
  return catv5::product::ComponentBaseName(d.path) + KindSuffix(d.kind);
}

// Fills m_scene, from which the writing methods take their values instead of the host's structure.
// The camera and component pointers are dereferenced unchecked, so CreateScene must have tested
// them before.
void CProductScene::CopyScene(const K7RScene& scene) {
  m_scene.name = catv5::product::CleanHostName(scene.name);
  const K7RSceneCamera& camera = *scene.camera;
  m_scene.camera = camera;
  // The stored sight points opposite to the host's. The axis below is computed from this reversed
  // sight, so the negation has to come first; swapping the two steps would flip the axis.
  for (int i = 0; i < 3; ++i) m_scene.camera.sight[i] = -camera.sight[i];
  const double* z = m_scene.camera.zenith;
  const double* s = m_scene.camera.sight;
  // Cross product of zenith and reversed sight. A host sight of (0, 0, -1) with zenith (0, 1, 0)
  // is stored as (0, 0, 1) and gives the axis (1, 0, 0). The result is not normalised, so its
  // length follows the two inputs.
  m_scene.axis[0] = z[1] * s[2] - z[2] * s[1];
  m_scene.axis[1] = z[2] * s[0] - z[0] * s[2];
  m_scene.axis[2] = z[0] * s[1] - z[1] * s[0];
  m_scene.components.resize(static_cast<std::size_t>(scene.componentCount));
  for (int i = 0; i < scene.componentCount; ++i) {
    const K7RSceneComp& from = scene.components[i];
    SceneCopy::Component& to = m_scene.components[static_cast<std::size_t>(i)];
    // A colour is taken whole or not at all: one channel of -1 drops all three. The later code
    // relies on this and tests red alone.
    if (from.red != -1 && from.green != -1 && from.blue != -1) {
      to.red = from.red;
      to.green = from.green;
      to.blue = from.blue;
    }
    to.id = from.componentId;
    to.target = from.targetComponent != 0;
    // Without a transformation the optional stays empty. A new-scene node then keeps the product's
    // placement, and a work-scene bag gets no _Position.
    if (from.transformation != nullptr) {
      to.transform.emplace();
      // The size comes from the source matrix, so the array in the copy must be at least that
      // large.
      std::memcpy(to.transform->data(), from.transformation->m, sizeof from.transformation->m);
    }
    to.subId = from.subComponentId;
    to.transparency = from.transparency;
    to.visibility = from.visibility;
  }
  // Without image data the image stays empty and SceneImage is written with a length of 0.
  if (scene.data != nullptr && scene.dataLength > 0) {
    m_scene.image.assign(scene.data, scene.data + scene.dataLength);
  }
  m_scene.visibility = scene.visibility;
}

// Chooses the scene's name and enters it in the product's user names. A host name already in use
// gets a suffix; an unnamed scene becomes "Scene" and the counter, which CreateScene must have
// raised before.
std::string CProductScene::FinalName(bool enterFinal) {
  CCatV5Product& doc = m_product;
  std::string name = m_scene.name.value_or("Scene" + std::to_string(doc.m_sceneCounter));
  // Only host names are looked up for duplicates; a name made from the counter goes straight to
  // the registration at the end.
  if (m_scene.name) {
    const int number = doc.FindSceneUserName(name.c_str());
    if (number >= 0) {
      int next = 0;
      // The lambda lets SuffixedName test a candidate against the names already entered, so a
      // suffix that collides with another scene's name can be passed over.
      name = catv5::product::SuffixedName(
          name, doc.GetSceneNameUseCount(number),
          [&doc](const std::string& candidate) { return doc.FindSceneUserName(candidate.c_str()) >= 0; }, next);
      // The use count belongs to the name as the host gave it, not to the suffixed one, so the
      // next duplicate starts from the stored value.
      doc.SetSceneNameUseCount(number, next);
      // The suffixed name joins the user names only on request, which the older format makes. The
      // first use of a name is entered in both formats, by the last lines of the method.
      if (enterFinal) doc.AddSceneUserName(name.c_str());
      return name;
    }
  }
  doc.AddSceneUserName(name.c_str());
  return name;
}

// Runs the whole sequence: check, copy, catalog, then the objects of the format the release needs.
// The argument checks and the name length check come before the first change, so their error codes
// mean that no object was added.
int CProductScene::CreateScene(const K7RScene* scene) {
  if (scene == nullptr) return -6260;
  if (scene->camera == nullptr) return -6261;
  if (scene->componentCount < 1 || scene->components == nullptr) return -6262;
  const int checked = CheckComponents(*scene);
  if (checked != 0) return checked;
  CCatV5Product& doc = m_product;
  const bool newScenes = doc.m_productReleaseIndex >= kNewSceneRelease;

  // The persistent name is measured before anything is stored: its length
  // byte holds at most 254 characters.
  if (newScenes) {
    // Works out the same name as FinalName but stores neither the name nor the use count, so
    // FinalName arrives at it again later. The two computations must stay in step, or the length
    // checked here is not the length written.
    const auto cleaned = catv5::product::CleanHostName(scene->name);
    if (cleaned) {
      std::string final = *cleaned;
      const int number = doc.FindSceneUserName(cleaned->c_str());
      if (number >= 0) {
        int next = 0;
        final = catv5::product::SuffixedName(
            *cleaned, doc.GetSceneNameUseCount(number),
            [&doc](const std::string& candidate) { return doc.FindSceneUserName(candidate.c_str()) >= 0; }, next);
      }
      // The limit applies after the suffix. A host name of 254 characters passes on first use, as
      // 254 + 1 = 255 still fits a byte, but a suffix added to it as a duplicate takes it over the
      // limit.
      if (final.size() > kMaxPersistentName) {
        TraceLine("CProductScene::CreateScene: scene name longer than %d characters\n",
                  static_cast<int>(kMaxPersistentName));
        return -1;
      }
    }
  }

  // The nodes start from the product's own values. They must exist before ApplySceneComponent lays
  // the scene's overrides on them; the older format uses its own records instead.
  if (newScenes) BuildSceneNodes();
  CopyScene(*scene);

  // The flag belongs to the product, so the catalog objects are added with its first scene alone.
  // They go in before that scene's objects, whose numbers are taken from the list sizes
  // afterwards.
  if (doc.m_hasScenes == 0) {
    doc.m_hasScenes = 1;
    if (newScenes) {
      catv5::product::AppendCatalogObject(doc, doc.m_newSceneObjects, catv5::product::CameraList::NewScenes);
    } else {
      catv5::product::AppendCatalogObject(doc, doc.m_sceneObjects, catv5::product::CameraList::Scenes);
      catv5::product::AppendCatalogObject(doc, doc.m_workSceneObjects, catv5::product::CameraList::WorkScenes);
    }
  }
  // Raised before any name is built, because "Scene" + n, "Camera Scene" + n and the new feature's
  // instance number all read it.
  ++doc.m_sceneCounter;

  // Taken from the copy and not from the host's camera, so the sight is the reversed one and
  // matches the axis.
  const catv5::product::CameraValues values = [this] {
    catv5::product::CameraValues v;
    const K7RSceneCamera& c = m_scene.camera;
    v.focus = c.focus;
    v.param = c.param;
    v.type = c.type;
    for (int i = 0; i < 3; ++i) {
      v.origin[i] = c.origin[i];
      v.sight[i] = c.sight[i];
      v.zenith[i] = c.zenith[i];
      v.axis[i] = m_scene.axis[i];
    }
    return v;
  }();
  catv5::product::CameraObjectInput camera;
  camera.name = "Camera Scene" + std::to_string(doc.m_sceneCounter);

  if (newScenes) {
    // An unnamed scene stays without a name here: no PersistentName is written, and the counter
    // name is not used.
    const std::optional<std::string> final =
        m_scene.name ? std::optional<std::string>(FinalName(false)) : std::nullopt;
    // The feature links to f + 1 as its camera and f + 2 as its root product before either exists.
    // With f = 2 the camera must become object 3 and the root product 4, so nothing else may be
    // appended in between.
    const int f = WriteNewSceneFeature(final);
    camera.list = catv5::product::CameraList::NewScenes;
    camera.sceneFeatureNumber = f;
    catv5::product::AppendCameraObject(doc, doc.m_newSceneObjects, camera, values);
    // All overrides and selections are applied before the first product is written, since
    // OpenSceneProduct reads colours, placement and the selected flags from the nodes.
    for (const SceneCopy::Component& c : m_scene.components) ApplySceneComponent(c);
    // Node 0 is the node of component 0, the first one BuildSceneNodes adds.
    if (!m_nodes.empty()) WriteSceneProduct(0, f);
    return 0;
  }
  // The feature stores the number that the first work-scene object will get, so WriteWorkScene has
  // to follow without anything else being appended to the work-scene list.
  const int p = WriteSceneFeature(FinalName(true));
  camera.list = catv5::product::CameraList::Scenes;
  camera.sceneFeatureNumber = p;
  catv5::product::AppendCameraObject(doc, doc.m_sceneObjects, camera, values);
  WriteWorkScene();
  return 0;
}

// ---- the scene's product tree ----

void CProductScene::BuildSceneNodes() {
  const auto& records = m_product.m_sceneComponents;
  m_nodes.clear();
  // Two lookup tables for FindNode: component index to node, and component index with
  // sub-component number less 1 to node. A value of -1 means that no node was built.
  m_componentNode.assign(records.size(), -1);
  m_subComponentNodes.assign(records.size(), {});
  for (std::size_t c = 0; c < records.size(); ++c) {
    const SceneComponentRecord& r = *records[c];
    SceneProductNode node;
    node.objectNumber = r.firstObjectNumber;
    node.componentIndex = r.componentIndex;
    node.placement = r.description.placement;
    node.red = r.red;
    node.green = r.green;
    node.blue = r.blue;
    node.visibility = r.visibility;
    node.transparency = r.transparency;
    node.name = NodeName(static_cast<int>(c));
    node.componentChildren = r.children;
    node.parentComponent = r.description.parent;
    node.subComponentChildren = r.firstLevelNumbers;
    // The index is the node count before the push, so it must be taken first.
    m_componentNode[c] = static_cast<int>(m_nodes.size());
    // The slots must be sized before AddSubComponentNode runs, because it writes into them by
    // number.
    m_subComponentNodes[c].assign(r.subComponents.size(), -1);
    m_nodes.push_back(std::move(node));
    // Adds the sub-components right after their component, so the nodes run as component 0, its
    // sub-components, component 1 and so on.
    for (int s : r.firstLevelNumbers) AddSubComponentNode(static_cast<int>(c), s);
  }
}

// Adds the node of one sub-component and then those below it, by recursion. Numbers outside 1 to
// the count are ignored, so a bad entry in a children list costs just that branch.
void CProductScene::AddSubComponentNode(int component, int number) {
  const SceneComponentRecord& r = *m_product.m_sceneComponents[static_cast<std::size_t>(component)];
  if (number < 1 || static_cast<std::size_t>(number) > r.subComponents.size()) return;
  auto& slot = m_subComponentNodes[static_cast<std::size_t>(component)][static_cast<std::size_t>(number) - 1];
  // Each copy is one node, however the children lists name it.
  if (slot >= 0) return;
  const SubComponentRecord& sub = r.subComponents[static_cast<std::size_t>(number) - 1];
  SceneProductNode node;
  node.objectNumber = sub.objectNumber;
  node.componentIndex = r.componentIndex;
  node.subComponentNumber = sub.number;
  // Values not read from the file (-2) are no override.
  node.red = sub.red < -1 ? -1 : sub.red;
  node.green = sub.green < -1 ? -1 : sub.green;
  node.blue = sub.blue < -1 ? -1 : sub.blue;
  // Any shown value other than 1 counts as hidden.
  node.visibility = sub.shown == 1 ? 1 : 0;
  node.transparency = sub.transparency < -1 ? -1 : sub.transparency;
  node.name = sub.name;
  node.parentComponent = r.componentIndex;
  node.parentSubComponent = sub.parentNumber;
  node.subComponentChildren = sub.children;
  // The slot is filled before the children are visited, so a children list that leads back here
  // stops at the slot test instead of recursing forever. The reference stays valid because the
  // recursion grows m_nodes, not the slot tables.
  slot = static_cast<int>(m_nodes.size());
  m_nodes.push_back(std::move(node));
  for (int child : sub.children) AddSubComponentNode(component, child);
}

// Sub-component number -1 asks for the component's own node. Out-of-range numbers, including 0,
// and sub-components without a node give -1, so callers must test the result before indexing.
int CProductScene::FindNode(int componentIndex, int subComponentNumber) const {
  if (componentIndex < 0 || static_cast<std::size_t>(componentIndex) >= m_componentNode.size()) return -1;
  if (subComponentNumber == -1) return m_componentNode[static_cast<std::size_t>(componentIndex)];
  const auto& subs = m_subComponentNodes[static_cast<std::size_t>(componentIndex)];
  if (subComponentNumber < 1 || static_cast<std::size_t>(subComponentNumber) > subs.size()) return -1;
  return subs[static_cast<std::size_t>(subComponentNumber) - 1];
}

// Lays one scene entry over its node. Entries are applied in the host's order, so for two entries
// on the same node the later values win.
void CProductScene::ApplySceneComponent(const SceneCopy::Component& c) {
  const int index = FindNode(c.id, c.subId);
  if (index < 0) return;
  SceneProductNode& node = m_nodes[static_cast<std::size_t>(index)];
  // Selection is only ever switched on: an entry that is not a target leaves a selection made by
  // an earlier entry in place.
  if (c.target) node.selected = true;
  if (c.red != -1) {
    node.red = c.red;
    node.green = c.green;
    node.blue = c.blue;
  }
  if (c.transform) node.placement = c.transform;
  if (c.transparency != -1) node.transparency = c.transparency;
  // Unlike colour, transparency and placement, visibility has no "not given" value here, so the
  // entry's value replaces the product's outright.
  node.visibility = c.visibility;
  if (c.target) {
    // The writer goes down from the root through selected children, so the nodes above a target
    // must be selected for it to be reached, and those below it for its content to be written.
    SelectAncestors(index);
    SelectDescendants(index);
  }
}

// Climbs in two stages: through the parent sub-components, then from component to component up to
// the root. For sub-component 3 under sub-component 1 of component 2, itself a child of component
// 0, it selects sub-component 1, then component 2, then component 0.
void CProductScene::SelectAncestors(int index) {
  // Each step selects a different node, so the climb ends within the node count.
  std::size_t steps = 0;
  int current = index;
  while (current >= 0 && m_nodes[static_cast<std::size_t>(current)].parentSubComponent != -1 &&
         steps++ < m_nodes.size()) {
    const SceneProductNode& n = m_nodes[static_cast<std::size_t>(current)];
    current = FindNode(n.parentComponent, n.parentSubComponent);
    if (current < 0) return;
    m_nodes[static_cast<std::size_t>(current)].selected = true;
  }
  while (current >= 0 && steps++ <= m_nodes.size()) {
    const int parent = m_nodes[static_cast<std::size_t>(current)].parentComponent;
    // Only a component without a parent ends the climb here. A first-level sub-component goes on,
    // as its parentComponent is the component that owns it.
    if (m_nodes[static_cast<std::size_t>(current)].subComponentNumber == -1 && parent == -1) return;
    current = FindNode(parent, -1);
    if (current < 0) return;
    m_nodes[static_cast<std::size_t>(current)].selected = true;
  }
}

// Walks down from a node with a list of pending nodes instead of recursion. The start node itself
// is not marked here; ApplySceneComponent has done that already.
void CProductScene::SelectDescendants(int index) {
  // Every node below is selected once; a node whose descendants were selected
  // before is not walked again, which keeps many targets linear.
  std::vector<char> walked(m_nodes.size(), 0);
  std::vector<int> pending{index};
  while (!pending.empty()) {
    const int current = pending.back();
    pending.pop_back();
    // A node can be pending more than once, and this test also ends the walk if the children lists
    // form a loop.
    if (walked[static_cast<std::size_t>(current)]) continue;
    walked[static_cast<std::size_t>(current)] = 1;
    const SceneProductNode& n = m_nodes[static_cast<std::size_t>(current)];
    const auto select = [this, &pending](int node) {
      if (node < 0) return;
      m_nodes[static_cast<std::size_t>(node)].selected = true;
      pending.push_back(node);
    };
    for (int k : n.componentChildren) {
      select(FindNode(k, -1));
      // For a child component every sub-component that has a node is selected at once, whatever
      // its depth, not just the first level.
      if (k >= 0 && static_cast<std::size_t>(k) < m_subComponentNodes.size()) {
        for (int sub : m_subComponentNodes[static_cast<std::size_t>(k)]) select(sub);
      }
    }
    // For a component these are its first-level numbers, for a sub-component its own children;
    // both are looked up within the same component.
    for (int s : n.subComponentChildren) select(FindNode(n.componentIndex, s));
  }
}

// ---- objects from V5R13 ----

int CProductScene::WriteNewSceneFeature(const std::optional<std::string>& finalName) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kNewSceneTables);
  // Object numbers are list positions counted from 1. The number is taken before the entry is
  // pushed, so nothing may be added to the list until then.
  const int f = static_cast<int>(doc.m_newSceneObjects.size()) + 1;
  const std::int64_t now = catv5::product::ObjectTime();
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  b.Name(h, "CATNewSceneFeat");
  b.Type(h, "CATNewSceneFeat", kNewSceneFeatureDescriptor);
  // The object's kind goes in the option byte (bit 0: its sequence number
  // follows); the record kind stays 0, a feature.
  h.HeaderFlags = 5;
  h.InstanceNumber = static_cast<std::uint32_t>(doc.m_sceneCounter);
  b.Stamps(h, now);
  b.ContainerLink(h, kNewSceneContainer, kNewSceneLinkCode, kSceneContainerId, now);
  h.ObjectId = static_cast<std::uint32_t>(f);

  h.Attributes.push_back(b.Attribute("SceneRoot", "E24EE8C01801",
                                     "81E5330000001103" + doc.m_productIdentifier +
                                         "07000000050009020000000543415449410C00000000000000000000042EEF4D4AFE"));
  h.Attributes.push_back(b.Attribute("SceneCamera", "E265E8C01A01", "FEFE"));
  // The image is written as its length in bytes, 81 and the bytes in hex. An empty image leaves
  // length 0 and no bytes.
  h.Attributes.push_back(b.Attribute(
      "SceneImage", "E2A8E8E00A01",
      doc.EncodeIntHex(static_cast<int>(m_scene.image.size())) + "81" + BytesHex(m_scene.image) + "FE"));
  h.Attributes.push_back(b.Attribute("SceneMode", "E29BE8C00A01", "82FE"));
  // The last attribute of a header carries one FE more to close the list. Without a name this
  // attribute is the last one; with a name, PersistentName follows and takes the extra FE.
  h.Attributes.push_back(b.Attribute("ScenePrdData", "E29EE8C41A01", finalName ? "FEFE" : "FEFEFE"));
  if (finalName) {
    // The length byte is the name's length plus 1: 5 characters give 6. CreateScene has already
    // refused names whose value would not fit.
    h.Attributes.push_back(b.Attribute("PersistentName", "E15CE8C01201",
                                       HexByte(static_cast<int>(finalName->size()) + 1) + HexChars(*finalName) + "FEFE"));
    doc.AddNewSceneName(finalName->c_str());
  }

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 16;
  d.Path = "E5330000001103" + doc.m_productIdentifier +
           "07000000050009020000000543415449410C00000000000000000000042EEF4D4A81";
  // These numbers are promised in advance: the camera must be the next object appended and the
  // root SceneProduct the one after it.
  d.Attributes.push_back(b.Link("SceneCamera", doc.EncodeIntHex(f + 1), ""));
  d.Attributes.push_back(b.Link("ScenePrdData", doc.EncodeIntHex(f + 2) + "FE", ""));
  b.StandardProperties(*entry);
  // Written for a hidden scene alone; a visible scene has no VPGlobal property, whereas the
  // products below state it in both cases.
  if (m_scene.visibility == 0) entry->Properties.push_back(b.Property("VPGlobal", "8EE9842B00"));
  doc.m_newSceneObjects.push_back(std::move(entry));
  return f;
}

// Packs colour, opacity and a flag byte, where 1 means that the colour is set and 2 that the
// transparency is. Red 255, green 0, blue 0 with transparency 55 gives FF 00 00, then 200 (C8) for
// the opacity and the flag value 3.
std::string CProductScene::VPAsm(int red, int green, int blue, int transparency) const {
  std::string value = "8EEF843B";
  int flags = 0;
  if (red != -1) {
    value += HexByte(red) + HexByte(green) + HexByte(blue);
    flags += 1;
  } else {
    value += "FFFFFF";
  }
  if (transparency != -1) {
    // Stored as opacity, so transparency 0 gives 255. That is the same byte as for no
    // transparency, and only the flag tells the two apart.
    value += HexByte(255 - transparency);
    flags += 2;
  } else {
    value += "FF";
  }
  return value + "0102" + HexByte(flags);
}

// Appends one SceneProduct and hands back what its children need: their node indices and a pointer
// to the entry. The link to the children is left to WriteSceneProduct, since their object numbers
// are not known yet.
int CProductScene::OpenSceneProduct(int nodeIndex, int father, std::vector<int>& children, SpecObjectEntry*& written) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kNewSceneTables);
  const int n = static_cast<int>(doc.m_newSceneObjects.size()) + 1;
  const SceneProductNode& node = m_nodes[static_cast<std::size_t>(nodeIndex)];

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  b.Name(h, node.name);
  b.Type(h, "SceneProduct", kSceneProductDescriptor);
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(n);
  h.Attributes.push_back(b.Attribute("AssociatedProduct", "E2A0E8C01701", "FEFE"));
  h.Attributes.push_back(b.Attribute("ChildPrdData", "E29CE8E41A01", "FEFE"));
  h.Attributes.push_back(
      b.Attribute("Position", "E2A1E8E40701",
                  node.placement ? "8D81" + CProductSPEC::EncodePlacementHex(node.placement->data()) + "FE"
                                 : std::string(kIdentityPosition)));
  h.Attributes.push_back(b.Attribute("NodeActivation", "E2A2E8C41C01", "82FE"));
  h.Attributes.push_back(b.Attribute("OverloadedVisProp", "E2A6E8C40A01", "D1FFFE"));
  h.Attributes.push_back(b.Attribute("RootNode", "E29FE8C00A01", "82FEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 52;
  // The father is the scene feature's number for the root and the parent product's number below
  // it.
  d.Path = doc.EncodeIntHex(father) + "FE";
  // Must stay the first link of the entry: WriteSceneProduct extends the front one when the node
  // has no children.
  d.Attributes.push_back(b.Link("AssociatedProduct", "",
                                "E5330000001103" + doc.m_productIdentifier + "07000000050009" +
                                    HexU32(static_cast<std::uint32_t>(node.objectNumber)) + kNewSceneTail));
  b.StandardProperties(*entry);
  entry->Properties.push_back(b.Property("VPGlobal", node.visibility != 0 ? "8EE9842300" : "8EE9842B00"));
  entry->Properties.push_back(b.Property("VPAsm", VPAsm(node.red, node.green, node.blue, node.transparency)));
  // The entry lives on the heap, so this pointer stays valid when the list grows and moves its
  // owning pointers.
  written = entry.get();
  doc.m_newSceneObjects.push_back(std::move(entry));

  // The children that are written: the first selected node of each child
  // component, or of each sub-component.
  children.clear();
  // A component with component children is followed through those alone; its sub-components are
  // considered only when it has none.
  if (!node.componentChildren.empty()) {
    for (int k : node.componentChildren) {
      int found = FindNode(k, -1);
      // When the component's own node is not selected, the selected sub-component node with the
      // lowest index stands in for it. Indexing by k is in range, because FindNode has just
      // returned a node for it.
      if (found >= 0 && !m_nodes[static_cast<std::size_t>(found)].selected) {
        found = -1;
        for (int sub : m_subComponentNodes[static_cast<std::size_t>(k)]) {
          if (sub >= 0 && m_nodes[static_cast<std::size_t>(sub)].selected && (found < 0 || sub < found)) found = sub;
        }
      }
      if (found >= 0) children.push_back(found);
    }
  } else {
    for (int s : node.subComponentChildren) {
      const int found = FindNode(node.componentIndex, s);
      if (found >= 0 && m_nodes[static_cast<std::size_t>(found)].selected) children.push_back(found);
    }
  }
  return n;
}

// Returns the object number of the first product. A parent's child numbers are gathered while the
// children are opened, and its link is added once the last child's subtree is finished.
int CProductScene::WriteSceneProduct(int nodeIndex, int father) {
  // Depth first, each node before its children, with an explicit stack so
  // that deep component chains cannot exhaust the call stack.
  struct Frame {
    int number = 0;
    SpecObjectEntry* entry = nullptr;
    std::vector<int> children;
    std::size_t next = 0;
    std::string numbers;
  };
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kNewSceneTables);
  std::vector<Frame> stack(1);
  stack.back().number = OpenSceneProduct(nodeIndex, father, stack.back().children, stack.back().entry);
  const int first = stack.back().number;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.children.size()) {
      const int child = top.children[top.next++];
      Frame frame;
      frame.number = OpenSceneProduct(child, top.number, frame.children, frame.entry);
      // Must come before the push: growing the stack may move the frames and leave top dangling.
      // The next turn of the loop fetches it again.
      top.numbers += doc.EncodeIntHex(frame.number);
      stack.push_back(std::move(frame));
      continue;
    }
    if (!top.children.empty()) {
      // The link holds the count, 81 and the numbers of the direct children. If product 4 has a
      // child 5 with children 6 and 7, its second child is 8, and the link of 4 lists 2 children:
      // 5 and 8.
      top.entry->Data->Attributes.push_back(b.Link(
          "ChildPrdData", "", doc.EncodeIntHex(static_cast<int>(top.children.size())) + "81" + top.numbers + "FE"));
    } else {
      // A leaf has no ChildPrdData link, so the FE that would have closed that link goes on the
      // AssociatedProduct link instead.
      top.entry->Data->Attributes.front().Value += "FE";
    }
    stack.pop_back();
  }
  // In a new scene this is the feature's number plus 2, as its ScenePrdData link expects.
  return first;
}

// ---- objects up to V5R12 ----

int CProductScene::WriteSceneFeature(const std::string& finalName) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kSceneTables);
  const int p = static_cast<int>(doc.m_sceneObjects.size()) + 1;
  const std::int64_t now = catv5::product::ObjectTime();
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  // In this format the name stands directly in the header, without the one-byte length of
  // PersistentName, so no length limit is checked.
  h.TypeName = finalName;
  doc.AddSceneName(finalName.c_str());
  b.Type(h, "CATIProdScene", kSceneFeatureDescriptor);
  h.HeaderFlags = 4;
  b.Stamps(h, now);
  b.ContainerLink(h, kWorkSceneContainer, kWorkSceneLinkCode, kSceneContainerId, now);
  h.ObjectId = static_cast<std::uint32_t>(p);

  // The number that the first object of the work scene will get. WriteWorkScene computes its root
  // number from the same list size, so the list must not change in between.
  const int root = static_cast<int>(doc.m_workSceneObjects.size()) + 1;
  h.Attributes.push_back(b.Attribute("SceneRoot", "DDB5E8C01801",
                                     "81E53300000011037274EC3A0000046C4A40767A0000035B07000000050009" +
                                         HexU32(static_cast<std::uint32_t>(root)) +
                                         "0543415449410C000000000000000000000400000000FE"));
  h.Attributes.push_back(b.Attribute("SceneCamera", "DDB7E8C01A01", "FEFE"));
  h.Attributes.push_back(b.Attribute(
      "SceneImage", "DE21E8E00A01",
      doc.EncodeIntHex(static_cast<int>(m_scene.image.size())) + "81" + BytesHex(m_scene.image) + "FEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 16;
  d.Path = "FE";
  // The camera has to be the next object in the scene list.
  d.Attributes.push_back(b.Link("SceneCamera", doc.EncodeIntHex(p + 1) + "FE", ""));
  b.StandardProperties(*entry);
  if (m_scene.visibility == 0) entry->Properties.push_back(b.Property("VPGlobal", "8EE9842B00"));
  doc.m_sceneObjects.push_back(std::move(entry));
  return p;
}

// Collects the records of the whole tree first and writes them afterwards, because a component's
// entry needs the numbers of its children and the root needs the number of the bag that follows
// them all.
void CProductScene::WriteWorkScene() {
  CCatV5Product& doc = m_product;
  // Starting from the list size makes each record number equal to the object number it gets when
  // written. With 4 objects in the list the first record is 5, and so is its ObjectId.
  m_workSceneProductCounter = static_cast<int>(doc.m_workSceneObjects.size());
  m_workSceneProducts.clear();
  // The tree starts at the component of the first scene entry; this format reads no values from
  // the entries after it.
  const int c = m_scene.components.front().id;
  const int root = AddWorkSceneProduct(c, -1);
  for (std::size_t i = 0; i < m_workSceneProducts.size(); ++i) {
    WriteWorkSceneComponent(m_workSceneProducts[i], i == 0);
  }
  const SceneComponentRecord& record = *doc.m_sceneComponents[static_cast<std::size_t>(c)];
  // A root of any kind other than 0 gets a shape object after the bag.
  const bool notProduct = record.description.kind != 0;
  WriteWorkSceneBag(record.secondObjectNumber, root, notProduct);
  if (notProduct) WriteWorkSceneShape(record.thirdObjectNumber);
}

// Numbers and stores the record of one component and returns its position, not a reference, since
// later records may move the vector's elements.
std::size_t CProductScene::NewWorkSceneRecord(int component, int parent) {
  const SceneComponentRecord& r = *m_product.m_sceneComponents[static_cast<std::size_t>(component)];
  WorkSceneProductRecord record;
  record.number = ++m_workSceneProductCounter;
  record.parentNumber = parent;
  record.objectNumber = r.firstObjectNumber;
  record.name = NodeName(component);
  // The root alone takes the scene entry's values: colour and transparency fall back to the
  // component's when the entry has none, while visibility is the entry's own. Records below the
  // root use the component's values.
  if (parent == -1) {
    const SceneCopy::Component& c = m_scene.components.front();
    if (c.red != -1) {
      record.red = c.red;
      record.green = c.green;
      record.blue = c.blue;
    } else if (r.red != -1) {
      record.red = r.red;
      record.green = r.green;
      record.blue = r.blue;
    }
    record.transparency = c.transparency != -1 ? c.transparency : r.transparency;
    record.visibility = c.visibility;
  } else {
    if (r.red != -1) {
      record.red = r.red;
      record.green = r.green;
      record.blue = r.blue;
    }
    record.transparency = r.transparency;
    record.visibility = r.visibility;
  }
  m_workSceneProducts.push_back(std::move(record));
  const std::size_t position = m_workSceneProducts.size() - 1;
  // A CATProduct without component children lists its direct sub-components.
  if (r.children.empty() && r.description.kind == 0) {
    const int number = m_workSceneProducts[position].number;
    for (std::size_t j = 0; j < r.subComponents.size(); ++j) {
      // Deeper sub-components are not taken here, because AddWorkSceneSubProduct adds them under
      // their parents.
      if (r.subComponents[j].depth != 1) continue;
      const int child = AddWorkSceneSubProduct(component, number, j, 1);
      // The record is indexed again after the call, as adding the child may have moved the vector.
      m_workSceneProducts[position].children.push_back(child);
    }
  }
  return position;
}

// Returns the root's record number. Sub-component records are made inside NewWorkSceneRecord,
// right after their component, so record order and numbering stay the same.
int CProductScene::AddWorkSceneProduct(int component, int parent) {
  // Each record before its children, numbered in that order; an explicit
  // stack keeps deep component chains off the call stack.
  struct Frame {
    int component;
    std::size_t position;
    std::size_t next;
  };
  const auto& records = m_product.m_sceneComponents;
  const std::size_t root = NewWorkSceneRecord(component, parent);
  std::vector<Frame> stack{{component, root, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::vector<int>& children = records[static_cast<std::size_t>(top.component)]->children;
    if (top.next >= children.size()) {
      stack.pop_back();
      continue;
    }
    const int k = children[top.next++];
    if (k < 0 || static_cast<std::size_t>(k) >= records.size()) continue;
    // Copied out of the frame because pushing the child's frame may move the stack.
    const std::size_t owner = top.position;
    const std::size_t child = NewWorkSceneRecord(k, m_workSceneProducts[owner].number);
    m_workSceneProducts[owner].children.push_back(m_workSceneProducts[child].number);
    stack.push_back({k, child, 0});
  }
  // Set once every record has a number, because the bag is written straight after the components.
  // With records 5 to 7 the bag becomes 8 and a shape 9.
  if (parent == -1) m_workSceneProducts[root].bagNumber = m_workSceneProductCounter + 1;
  return m_workSceneProducts[root].number;
}

// The sub-components form a flat list in which descendants follow their parent with a greater
// depth. For depths 1, 2, 3, 2, 1 the first entry's children are the second and fourth; the third
// belongs to the second, and the fifth ends the search.
int CProductScene::AddWorkSceneSubProduct(int component, int parent, std::size_t copy, int depth) {
  const SceneComponentRecord& r = *m_product.m_sceneComponents[static_cast<std::size_t>(component)];
  const SubComponentRecord& sub = r.subComponents[copy];
  WorkSceneProductRecord record;
  record.number = ++m_workSceneProductCounter;
  record.parentNumber = parent;
  record.objectNumber = sub.objectNumber;
  record.name = sub.name;
  // Negative values, both -1 and the -2 of values not read, leave the record's colour unset;
  // transparency below is treated the same way.
  if (sub.red >= 0) {
    record.red = sub.red;
    record.green = sub.green;
    record.blue = sub.blue;
  }
  if (sub.transparency >= 0) record.transparency = sub.transparency;
  record.visibility = sub.shown == 1 ? 1 : 0;
  // Position and number are kept before the record is moved away. The recursion adds records
  // behind it, so the children are stored by position at the end.
  const std::size_t position = m_workSceneProducts.size();
  const int number = record.number;
  m_workSceneProducts.push_back(std::move(record));
  std::vector<int> children;
  for (std::size_t i = copy + 1; i < r.subComponents.size(); ++i) {
    const int d = r.subComponents[i].depth;
    if (d <= depth) break;
    if (d == depth + 1) children.push_back(AddWorkSceneSubProduct(component, number, i, depth + 1));
  }
  m_workSceneProducts[position].children = std::move(children);
  return number;
}

// Writes one record as a COMPONENT. It must be called in record order, because the object number
// comes from the list size while the links use the record numbers.
void CProductScene::WriteWorkSceneComponent(const WorkSceneProductRecord& record, bool root) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kWorkSceneTables);
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  b.Name(h, record.name);
  b.Type(h, "COMPONENT", kComponentDescriptor);
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(doc.m_workSceneObjects.size() + 1);
  h.Attributes.push_back(b.Attribute("_ViewsList", "DDACE8E01A01", "FEFE"));
  h.Attributes.push_back(b.Attribute("_Connectors", "DDADE8E41A01", "FEFE"));
  h.Attributes.push_back(b.Attribute("_RepresentedBy", "DDAEE8E41A01", "FEFE"));
  h.Attributes.push_back(b.Attribute("_Component", "DDAFE8E41A01", "FEFE"));
  if (root) h.Attributes.push_back(b.Attribute("_BagRepsList", "DDB0E8E01A01", "FEFE"));
  h.Attributes.push_back(b.Attribute("_PubConnectors", "DDB2E8E01A01", "FEFE"));
  h.Attributes.push_back(b.Attribute("_AttrForLiterals", "DDB3E8E01A01", "FEFEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = root ? 17 : 21;
  d.Path = "E5330000001103" + doc.m_productIdentifier + "07000000050009" +
           HexU32(static_cast<std::uint32_t>(record.objectNumber)) + kWorkSceneTail + "81";
  // Only a component below the root names its parent, and that parent was written earlier under
  // the same number.
  if (!root) d.Path += doc.EncodeIntHex(record.parentNumber);
  d.Path += "FE";
  if (!record.children.empty()) {
    std::string numbers;
    for (int child : record.children) numbers += doc.EncodeIntHex(child);
    // The closing FE goes after the last link. In the root _BagRepsList still follows, so the FE
    // is added there; a leaf below the root has no links and gets it on its path.
    if (!root) numbers += "FE";
    d.Attributes.push_back(
        b.Link("_Component", doc.EncodeIntHex(static_cast<int>(record.children.size())) + "81", std::move(numbers)));
  } else if (!root) {
    d.Path += "FE";
  }
  if (root) d.Attributes.push_back(b.Link("_BagRepsList", "8281" + doc.EncodeIntHex(record.bagNumber) + "FE", ""));

  b.StandardProperties(*entry);
  entry->Properties.push_back(b.Property("VPGlobal", record.visibility != 0 ? "8EE9842300" : "8EE9842B00"));
  // Left out when neither a colour nor a transparency is set, unlike in a SceneProduct, which
  // writes it in any case.
  if (record.red != -1 || record.transparency != -1) {
    entry->Properties.push_back(b.Property("VPAsm", VPAsm(record.red, record.green, record.blue, record.transparency)));
  }
  doc.m_workSceneObjects.push_back(std::move(entry));
}

// Writes the bag that the root's _BagRepsList link names, so it must directly follow the last
// component. The path refers to the product's object by reference and to the work-scene root by
// its number.
void CProductScene::WriteWorkSceneBag(int reference, int root, bool notProduct) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kWorkSceneTables);
  const int bag = static_cast<int>(doc.m_workSceneObjects.size()) + 1;
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  b.Name(h, "3DIC");
  b.Type(h, "3DIC", kBagDescriptor);
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(bag);
  const SceneCopy::Component& first = m_scene.components.front();
  // The scene's placement of the root goes here and not on the component; without one the
  // attribute is left out.
  if (first.transform) {
    h.Attributes.push_back(b.Attribute("_Position", "DD0CE8340701",
                                       "8D81" + CProductSPEC::EncodePlacementHex(first.transform->data()) + "FE"));
  }
  h.Attributes.push_back(b.Attribute("_Reps", "DDB1E8E01A01", "FEFEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 37;
  d.Path = "E5330000001103" + doc.m_productIdentifier + "07000000050009" +
           HexU32(static_cast<std::uint32_t>(reference)) + kWorkSceneTail + "81" + doc.EncodeIntHex(root);
  if (notProduct) {
    d.Path += "FE";
    // Names the shape before it exists, so WriteWorkSceneShape has to run next. Without a shape
    // there is no link, and the path takes the extra FE.
    d.Attributes.push_back(b.Link("_Reps", "8281" + doc.EncodeIntHex(bag + 1) + "FE", ""));
  } else {
    d.Path += "FEFE";
  }
  b.StandardProperties(*entry);
  entry->Properties.push_back(b.Property("InSceneActivated", "8C0844656661756C74"));
  doc.AddWorkSceneAttributeName("Default");
  doc.m_workSceneObjects.push_back(std::move(entry));
}

void CProductScene::WriteWorkSceneShape(int reference) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kWorkSceneTables);
  const int number = static_cast<int>(doc.m_workSceneObjects.size()) + 1;
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  const int typeId = doc.FindWorkSceneTypeName("Shape 1");
  // The first shape writes the descriptor in full and enters the type name; later ones find the
  // name and refer to it by its id, marked by the descriptor mode.
  if (typeId > 0) {
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(typeId) + "FE";
  } else {
    h.TypeDescriptor = kShapeDescriptor;
    doc.AddWorkSceneTypeName("Shape 1");
  }
  b.Name(h, "Shape 1");
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(number);

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 53;
  // The number before this one is taken as the bag, which holds only when the shape is appended
  // directly after it.
  d.Path = "E5330000001103" + doc.m_productIdentifier + "07000000050009" +
           HexU32(static_cast<std::uint32_t>(reference)) + kWorkSceneTail + "81" + doc.EncodeIntHex(number - 1) +
           "FEFE";
  b.StandardProperties(*entry);
  doc.m_workSceneObjects.push_back(std::move(entry));
}

// Entry point for one scene: a nonzero code from the argument check is returned unchanged and
// nothing is written. Each call uses a new CProductScene, so no nodes, records or copied values
// carry over from an earlier scene; names and counters live on in the product.
int catv5::product::CreateCheckedScene(CCatV5Product& product, const K7RScene* scene) {
  const int code = CheckSceneArguments(scene, product);
  if (code != 0) return code;
  CProductScene writer(product);
  return writer.CreateScene(scene);
}
