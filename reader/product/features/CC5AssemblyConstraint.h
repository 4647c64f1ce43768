// Assembly constraints of a product: a manager over the top-level entries
// (the root set "Cst_Set_Root" of the mechanical container, or the connectors
// of the geometry discipline "ASMGEOMETRY", 10/5), constraint sets
// ("ASMCSTSET", 33/21) with their own entries, and one view per constraint.
// Views borrow the reader's blocks and objects; the caller releases each view
// it is given (CC5ReleaseObject), texts and arrays with CC5FreeBuffer.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5AssemblyConstraint.h"

class CC5ConstraintElementInside;
class CC5SpecObject;
class CC5ProdAsm;
class CC5ProdApp;

class CC5ConstraintInside : public CC5Constraint {
 public:
  CC5ConstraintInside(const CC5SpecObject* constraint, const CC5SpecObject* connector, const CC5ProdApp* reader,
                      CC5ProdAsm* node, std::int32_t tag);
  int GetObjectType() const override { return 2; }
  int GetName(char*& name) const override;
  int GetType() const override { return m_kind; }
  int IsShown(unsigned char& shown) const override;
  int IsActive(int& active) const override;
  int GetOrientation(int& orientation) const override;
  int GetSide(int& side) const override;
  int GetValues(int& count, double*& values) const override;
  int GetLineAttributes(int rgb[3], int& lineType, int& thickness) const override;
  int GetElementCount() const override;
  int GetFixedComponents(int*& ids) const override;
  int GetElement(int index, CC5ConstraintElement*& element) const override;
  int GetElement(int index, CC5ConstraintElementInside*& element) const;

  // The kind of a constraint object read from a container of that release.
  static int RecogniseKind(const CC5SpecObject* constraint, int release);
  const CC5SpecObject* GetConnector() const { return m_connector; }
  std::int32_t GetTag() const { return m_tag; }

 private:
  const CC5SpecObject* m_constraint;
  const CC5SpecObject* m_connector;
  int m_kind = 1001;
  int m_release = 0;
  CC5ProdAsm* m_node;
  const CC5ProdApp* m_reader;
  std::int32_t m_tag;
};

class CC5ConstraintSetInside : public CC5ConstraintSet {
 public:
  CC5ConstraintSetInside(const CC5SpecObject* set, const CC5SpecObject* connector, CC5ProdAsm* node,
                         const CC5ProdApp* reader, std::int32_t tag)
      : m_set(set), m_connector(connector), m_node(node), m_reader(reader), m_tag(tag) {}
  int GetObjectType() const override { return 1; }
  int GetCount(int& n) const override;
  int GetEntry(int index, CC5ConstraintObject*& object) const override;
  int GetName(char*& name) const override;
  std::int32_t GetTag() const { return m_tag; }

 private:
  const CC5SpecObject* m_set;
  const CC5SpecObject* m_connector;
  CC5ProdAsm* m_node;
  const CC5ProdApp* m_reader;
  std::int32_t m_tag;
};

class CC5ConstraintManagerInside : public CC5ConstraintManager {
 public:
  CC5ConstraintManagerInside(const CC5ProdApp* reader, CC5ProdAsm* node) : m_reader(reader), m_node(node) {}
  int GetConstraintCount(int& n) override;
  int GetConstraint(int index, CC5ConstraintObject*& object) override;
  const CC5SpecObject* GetRootSet() const { return m_rootSet; }

 private:
  const CC5SpecObject* FindReference();
  // The connectors of the reference's geometry disciplines that have a
  // "_ShapeConnector" link, in order, and the first of them by target tag;
  // built once so enumerating n entries is linear.
  void IndexConnectors(const CC5SpecObject* reference);
  const CC5ProdApp* m_reader;
  CC5ProdAsm* m_node;
  const CC5SpecObject* m_rootSet = nullptr;
  const CC5SpecObject* m_reference = nullptr;
  bool m_indexed = false;
  std::vector<const CC5SpecObject*> m_linked;
  std::unordered_map<std::int32_t, const CC5SpecObject*> m_byTarget;
};

// The constraint manager of a product node: 1 with a new manager when the
// reader has its product and mechanical blocks, the node's reference object
// lists representations and the manager counts at least one entry; else 0
// with null.
int CC5CreateConstraintManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5ConstraintManager*& manager);
