// A weld of an assembly: a joint element of the product block whose
// definition, a "CATAsdWeld" (27/2) object of the weld block, carries the
// "Awm..." attributes: type, preparation, values, dash, annotation and
// activity. Statuses as for joints: 1 done; 0 refused (no block, node or
// definition, or a weld type outside the table); 4 object missing; 5
// attribute missing; 13 value missing or of the wrong kind.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "reader/product/features/CC5AssemblyJoint.h"

class CC5SpecBlock;
class CC5ProdAsm;

struct CC5WeldValues {
  double width = -1.0;
  double angle = -1.0;
  double length = -1.0;
  int surfaceState = 3;
  double surfaceStateValue = -1.0;
  double firstLimit = 0.0;
  double secondLimit = 0.0;
  double olderLength45 = -1.0;  // types 4 and 5 in containers before version 20
  double olderLength1 = -1.0;   // type 1 in containers before version 20
};

struct CC5WeldDash {
  int dashed = 0;
  int dashNumber = 1;
  double dashLength = 0.0;
};

// The weld definitions of a weld block: the link index of every "CATSpecXMan"
// (20/2) feature whose "ListOfExtensions" first object is a "CATAsdWeld"
// mapped to that object's tag. Built once; empty when the reader's last
// error is 1002 or 1008.
std::unordered_map<std::int32_t, std::int32_t> CC5IndexWeldDefinitions(const CC5SpecBlock* welds);

class CC5Weld : public CC5AssemblyJointElement {
 public:
  ~CC5Weld() override = default;
  virtual int GetUserAlias(char*& alias) const = 0;
  // 0..14, or 16 for an "AwmType" outside the table.
  virtual int GetWeldType(int& type) const = 0;
  virtual int GetPreparationMode() const = 0;
  virtual int GetWeldValues(CC5WeldValues& v) const = 0;
  virtual int GetDash(CC5WeldDash& d) const = 0;
  virtual int GetAnnotationName(char*& name) const = 0;
  virtual int GetDisplayProperties(CC5AssemblyDisplay& d) const = 0;
  virtual int GetColor(int rgb[3], int& found) const = 0;
  virtual int IsShown(int& shown) const = 0;
  virtual bool IsActive() const = 0;

 protected:
  CC5Weld() = default;
};

class CC5WeldInside : public CC5Weld, private CC5AssemblyJointNode {
 public:
  // definitions: the weld block's index (borrowed; null gives no definition).
  CC5WeldInside(CC5SpecBlock* product, std::int32_t elementTag, CC5SpecBlock* welds, CC5ProdAsm* node,
                std::int32_t firstLink, std::int32_t secondLink,
                const std::unordered_map<std::int32_t, std::int32_t>* definitions);
  int GetElementKind(int& kind) const override;
  int GetTag(int& tag) const override;
  int GetUserAlias(char*& alias) const override;
  int GetWeldType(int& type) const override;
  int GetPreparationMode() const override;
  int GetWeldValues(CC5WeldValues& v) const override;
  int GetDash(CC5WeldDash& d) const override;
  int GetAnnotationName(char*& name) const override;
  int GetDisplayProperties(CC5AssemblyDisplay& d) const override;
  int GetColor(int rgb[3], int& found) const override;
  int IsShown(int& shown) const override;
  bool IsActive() const override;
  std::int32_t GetDefinitionTag() const { return m_definitionTag; }

 private:
  bool TypeCheck() const;
  const class CC5SpecObject* Definition() const;
  CC5SpecBlock* m_welds;
  CC5ProdAsm* m_node;
  std::int32_t m_firstLink;
  std::int32_t m_secondLink;
  std::int32_t m_definitionTag = 0;
};
