// Assembly joints of a product: a manager over the connection groups
// ("PRDCONNECTION", 10/31) of the product's disciplines ("ASMDISCIPLINE",
// 10/4), a group's joints and links ("PRDLINK", 10/28, named "Link#..."), a
// joint's elements. Views keep tags and borrowed blocks and look their
// object up at every query; the caller releases each view it is given.
// Statuses: 1 done, 0 index out of range / no block / nothing found, 4 the
// object is missing, 5 a required attribute is missing, 13 its value is
// missing or of the wrong kind. Texts are new blocks freed with CC5FreeBuffer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5AssemblyJoint.h"

class CC5SpecBlock;
class CC5SpecObject;
class CC5ProdAsm;
class CC5ProdApp;
class CC5WeldDocuments;

// The name of the container that an object stands for an object of: the
// name the reader's container directory gives the identifier at bytes 2..17
// of the object's external link record; null without a record of at least
// 18 bytes or a directory entry for it.
const char* CC5ContainerNameOf(const CC5ProdApp* reader, const CC5SpecObject* o);

// What the views of one joint manager share with the welds they hand out:
// the product node, the register of the documents the welds open and the
// weld definitions, indexed on first demand. Owned by the manager.
class CC5AssemblyJointScope {
 public:
  CC5AssemblyJointScope(CC5SpecBlock* welds, CC5ProdAsm* node, CC5WeldDocuments* documents)
      : m_welds(welds), m_node(node), m_documents(documents) {}
  CC5ProdAsm* GetNode() const { return m_node; }
  // The reader of the node, null without a node.
  const CC5ProdApp* GetReader() const;
  CC5WeldDocuments* GetDocuments() const { return m_documents; }
  const std::unordered_map<std::int32_t, std::int32_t>* GetDefinitions();

 private:
  CC5SpecBlock* m_welds;
  CC5ProdAsm* m_node;
  CC5WeldDocuments* m_documents;
  bool m_indexed = false;
  std::unordered_map<std::int32_t, std::int32_t> m_definitions;
};

// What a group and a joint answer alike.
class CC5AssemblyJointNode {
 public:
  CC5AssemblyJointNode(CC5SpecBlock* product, std::int32_t tag) : m_product(product), m_tag(tag) {}
  int UserAlias(char*& alias) const;
  int DisplayProperties(CC5AssemblyDisplay& d) const;
  int Color(int rgb[3], int& found) const;
  int Shown(int& shown) const;

 protected:
  CC5SpecBlock* m_product;
  std::int32_t m_tag;
  // The "PRDCONNECTION" entries of the object's "_Connections" list.
  std::vector<std::int32_t> Connections() const;
};

class CC5AssemblyJointElementInside : public CC5AssemblyJointElement {
 public:
  // reader: the product's reader, whose directory names the containers.
  CC5AssemblyJointElementInside(CC5SpecBlock* product, std::int32_t tag, const CC5ProdApp* reader)
      : m_product(product), m_tag(tag), m_reader(reader) {}
  int GetElementKind(int& kind) const override;
  int GetTag(int& tag) const override;

 private:
  CC5SpecBlock* m_product;
  std::int32_t m_tag;
  const CC5ProdApp* m_reader;
};

class CC5AssemblyJointInside : public CC5AssemblyJoint, private CC5AssemblyJointNode {
 public:
  // scope: the manager's (null: no element is a weld).
  CC5AssemblyJointInside(CC5SpecBlock* product, CC5SpecBlock* welds, std::int32_t tag,
                         const std::vector<std::int32_t>* links, CC5AssemblyJointScope* scope = nullptr);
  int GetElementCount() const override { return static_cast<int>(m_elements.size()); }
  int GetElement(int index, CC5AssemblyJointElement*& element) const override;
  int GetUserAlias(char*& alias) const override { return UserAlias(alias); }
  int GetDisplayProperties(CC5AssemblyDisplay& d) const override { return DisplayProperties(d); }
  int GetColor(int rgb[3], int& found) const override { return Color(rgb, found); }
  int IsShown(int& shown) const override { return Shown(shown); }

 private:
  CC5SpecBlock* m_welds;
  std::vector<std::int32_t> m_elements;
  const std::vector<std::int32_t>* m_links;  // the group's, borrowed
  CC5AssemblyJointScope* m_scope;
};

class CC5AssemblyJointGroupInside : public CC5AssemblyJointGroup, private CC5AssemblyJointNode {
 public:
  CC5AssemblyJointGroupInside(CC5SpecBlock* product, CC5SpecBlock* welds, std::int32_t tag,
                              CC5AssemblyJointScope* scope = nullptr);
  int GetJointCount() const override { return static_cast<int>(m_joints.size()); }
  int GetJoint(int index, CC5AssemblyJoint*& joint) override;
  int GetUserAlias(char*& alias) const override { return UserAlias(alias); }
  int CollectLinks() override;
  int GetLinkPath(int index, char*& path) const override;
  int GetDisplayProperties(CC5AssemblyDisplay& d) const override { return DisplayProperties(d); }
  int GetColor(int rgb[3], int& found) const override { return Color(rgb, found); }
  int IsShown(int& shown) const override { return Shown(shown); }

 private:
  CC5SpecBlock* m_welds;
  std::vector<std::int32_t> m_joints;
  std::vector<std::int32_t> m_links;
  CC5AssemblyJointScope* m_scope;
};

class CC5AssemblyJointManagerInside : public CC5AssemblyJointManager {
 public:
  CC5AssemblyJointManagerInside(CC5SpecBlock* product, CC5SpecBlock* welds, std::vector<std::int32_t> groups,
                                CC5ProdAsm* node);
  // Releases the documents its welds opened: its welds go first.
  ~CC5AssemblyJointManagerInside() override;
  int GetGroupCount() const override { return static_cast<int>(m_groups.size()); }
  int GetGroup(int index, CC5AssemblyJointGroup*& group) const override;
  // The register of the documents opened for its welds.
  CC5WeldDocuments* GetWeldDocuments() const { return m_weldDocuments.get(); }

 private:
  CC5SpecBlock* m_product;
  CC5SpecBlock* m_welds;
  std::vector<std::int32_t> m_groups;
  std::unique_ptr<CC5WeldDocuments> m_weldDocuments;
  std::unique_ptr<CC5AssemblyJointScope> m_scope;
};

// The joint manager of a product node (kind 1 by its reference tag, kind 2
// by its embedded component tag): false with null when the product was not
// opened with read option 2, or no discipline lists a connection group.
bool CC5CreateAssemblyJointManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5AssemblyJointManager*& manager);
