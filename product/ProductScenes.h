// Scenes and section planes of a product: the writers that turn a host's scene
// into spec objects of the scene lists at once, and a host's section plane into
// a stored copy that the close writes into the section list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RViews.h"
#include "part/SpecObjectRecords.h"

class CCatiaV5File;
class CCatV5Product;

namespace catv5::product {

// The name, type-name and attribute-name tables of one object list.
struct ListTables {
  int (CCatiaV5File::*findName)(const char*) const;
  bool (CCatiaV5File::*addName)(const char*);
  int (CCatiaV5File::*findType)(const char*) const;
  bool (CCatiaV5File::*addType)(const char*);
  int (CCatiaV5File::*findAttribute)(const char*) const;
  bool (CCatiaV5File::*addAttribute)(const char*);
};
extern const ListTables kSectionTables;
extern const ListTables kSceneTables;
extern const ListTables kWorkSceneTables;
extern const ListTables kNewSceneTables;

// Builders of list objects: a name by its id when the list's name table holds
// it, else as text and entered.
class ListObjectBuilder {
public:
  ListObjectBuilder(CCatiaV5File& document, const ListTables& tables) : m_document(document), m_tables(tables) {}

  // The object's name (header name field).
  void Name(SpecObjectRecord& header, const std::string& name) const;
  // Type: true for the first of the document, which carries the descriptor and
  // enters the type name; later ones carry the compact type id (0xFD).
  bool Type(SpecObjectRecord& header, const char* typeName, const std::string& descriptor) const;
  // A header attribute (names in the list's name table).
  SpecAttributeRecord Attribute(const char* name, std::string code, std::string value) const;
  // A data link (its name entered by the header pass; as text when it is not).
  SpecAttributeRecord Link(const char* name, std::string code, std::string value) const;
  // A property (names in the attribute-name table).
  SpecPropertyRecord Property(const char* name, std::string value) const;
  // "CreationDate", "Identifier" and "OwnerName" with "81".
  void StandardProperties(SpecObjectEntry& entry) const;
  // Both stamps: the compact integer of the time.
  void Stamps(SpecObjectRecord& header, std::int64_t time) const;
  // The header's link fields to a container.
  void ContainerLink(SpecObjectRecord& header, int container, std::uint32_t code, const char* id,
                     std::int64_t time) const;

  CCatiaV5File& Document() const { return m_document; }

private:
  CCatiaV5File& m_document;
  const ListTables& m_tables;
};

// The checks of a host's section plane, in their order: 0, or -6211, -6213 to
// -6219 (the component ids are the product's to check).
int CheckSectionArguments(const K7RSectionPlane* section);
// The checks of a host's scene, in their order: 0, or -6260, -6266, -6261,
// -6201, -6202, -6262, -6263, -6212, -5008, -8000, -6265 (sub-component numbers
// and component ids beyond the count are the writer's to check).
int CheckSceneArguments(const K7RScene* scene, const CCatV5Product& product);

// A host's section, checked (arguments, then the product's components) and
// written: 0 or the refusal code.
int CreateCheckedSection(CCatV5Product& product, K7RSectionPlane* section);
// A host's scene, checked and written: the writer's result or the refusal code.
int CreateCheckedScene(CCatV5Product& product, const K7RScene* scene);

// The current time in seconds, as the object stamps carry it.
std::int64_t ObjectTime();

}  // namespace catv5::product

// The section writer: stores a cleaned copy of a host's section plane, and at
// close writes a stored copy into the product's section list.
class CProductSectionView {
public:
  explicit CProductSectionView(CCatV5Product& product);
  virtual ~CProductSectionView();
  CProductSectionView(const CProductSectionView&) = delete;
  CProductSectionView& operator=(const CProductSectionView&) = delete;

  // Always 0; a null section stores nothing.
  int CreateSection(const K7RSectionPlane* section);
  // Always 0: the plane, its group, its result and its interferences.
  int WriteSection(const K7RSectionPlane& section);

private:
  int WritePlane(const K7RSectionPlane& section);
  int WriteGroup(const K7RSectionPlane& section);
  int WriteResult(const K7RSectionPlane& section);
  int WriteInterference(const K7RSectionPlane& section, int position);

  int m_resultNumber = 0;
  int m_sectionNumber = 0;
  CCatV5Product& m_product;
};

// One node of a scene's product tree: a component or a sub-component.
struct SceneProductNode {
  int objectNumber = -1;
  int componentIndex = -1;
  int subComponentNumber = -1;
  std::optional<std::array<double, 16>> placement;
  int red = -1, green = -1, blue = -1;
  int visibility = 1;
  int transparency = -1;
  std::string name;
  std::vector<int> componentChildren;
  bool selected = false;
  int parentComponent = -1;
  int parentSubComponent = -1;
  std::vector<int> subComponentChildren;
};

// One product node of a work scene (up to V5R12).
struct WorkSceneProductRecord {
  int number = -1;
  int parentNumber = -1;
  int bagNumber = -1;
  int objectNumber = -1;
  int transparency = -1;
  std::string name;
  std::vector<int> children;
  int red = -1, green = -1, blue = -1;
  int visibility = 1;
};

// The scene writer: one call writes one scene's objects into the product's
// scene lists.
class CProductScene {
public:
  explicit CProductScene(CCatV5Product& product);
  virtual ~CProductScene();
  CProductScene(const CProductScene&) = delete;
  CProductScene& operator=(const CProductScene&) = delete;

  // 0, -6212 or -6264 (nothing written), or -1 for a name too long for its
  // length byte (nothing written).
  int CreateScene(const K7RScene* scene);

  // The node tree as built (for inspection).
  const std::vector<SceneProductNode>& Nodes() const { return m_nodes; }

private:
  struct SceneCopy {
    std::optional<std::string> name;
    std::vector<std::uint8_t> image;
    int visibility = 1;
    K7RSceneCamera camera;
    double axis[3] = {0.0, 0.0, 0.0};
    struct Component {
      int id = 0;
      int subId = -1;
      bool target = false;
      int red = -1, green = -1, blue = -1;
      int visibility = 1;
      int transparency = -1;
      std::optional<std::array<double, 16>> transform;
    };
    std::vector<Component> components;
  };

  int CheckComponents(const K7RScene& scene) const;
  void CopyScene(const K7RScene& scene);
  std::string FinalName(bool enterFinal);

  void BuildSceneNodes();
  void AddSubComponentNode(int component, int number);
  void ApplySceneComponent(const SceneCopy::Component& component);
  void SelectAncestors(int node);
  void SelectDescendants(int node);
  std::string NodeName(int componentIndex) const;
  int FindNode(int componentIndex, int subComponentNumber) const;

  // From V5R13.
  int WriteNewSceneFeature(const std::optional<std::string>& finalName);
  int WriteSceneProduct(int node, int father);
  int OpenSceneProduct(int node, int father, std::vector<int>& children, SpecObjectEntry*& written);
  // Up to V5R12.
  int WriteSceneFeature(const std::string& finalName);
  void WriteWorkScene();
  int AddWorkSceneProduct(int component, int parent);
  std::size_t NewWorkSceneRecord(int component, int parent);
  int AddWorkSceneSubProduct(int component, int parent, std::size_t copy, int depth);
  void WriteWorkSceneComponent(const WorkSceneProductRecord& record, bool root);
  void WriteWorkSceneBag(int reference, int root, bool notProduct);
  void WriteWorkSceneShape(int reference);
  std::string VPAsm(int red, int green, int blue, int transparency) const;

  SceneCopy m_scene;
  int m_workSceneProductCounter = 0;
  std::vector<WorkSceneProductRecord> m_workSceneProducts;
  std::vector<SceneProductNode> m_nodes;
  // Node lookups: by component index (the component node) and by (component,
  // sub-component number).
  std::vector<int> m_componentNode;
  std::vector<std::vector<int>> m_subComponentNodes;
  CCatV5Product& m_product;
};
