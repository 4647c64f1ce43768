// A weld of an assembly: a joint element of the product block whose
// definition, a "CATAsdWeld" (27/2) object of the weld block, carries the
// "Awm..." attributes: type, preparation, values, dash, annotation and
// activity. Statuses as for joints: 1 done; 0 refused (no block, node or
// definition, or a weld type outside the table); 4 object missing; 5
// attribute missing; 13 value missing or of the wrong kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catv5/reader/CC5Weld.h"
#include "reader/product/features/CC5AssemblyJoint.h"

class CC5BodyTess;
class CC5Entity;
class CC5Material;
class CC5MaterialFeature;
class CC5PartInside;
class CC5SpecBlock;
class CC5ProdAsm;
class FeatureInterpretationContext;
class CC5TopoNameResolver;

// The weld definitions of a weld block: the link index of every "CATSpecXMan"
// (20/2) feature whose "ListOfExtensions" first object is a "CATAsdWeld"
// mapped to that object's tag. Built once; empty when the reader's last
// error is 1002 or 1008.
std::unordered_map<std::int32_t, std::int32_t> CC5IndexWeldDefinitions(const CC5SpecBlock* welds);

// The geometry tag of a connector's "_TechnoLinkAttr" text: the letter pairs
// from two characters after "Geometry:" ('A'..'P', high nibble first), the
// first four decoded bytes little-endian. 1; 13 without "Geometry:", with
// fewer than four bytes or a letter beyond 'P' (tag 0).
int CC5DecodeWeldGeometryTag(std::string_view text, std::int32_t& tag);

// The documents opened for the welds of one joint manager, found again by
// path (letter case aside) and released once, when the register goes.
class CC5WeldDocuments {
 public:
  CC5WeldDocuments() = default;
  ~CC5WeldDocuments();
  CC5WeldDocuments(const CC5WeldDocuments&) = delete;
  CC5WeldDocuments& operator=(const CC5WeldDocuments&) = delete;
  CC5PartInside* Find(const std::string& path) const;
  // Takes the document; throughManager: it came from the reader manager.
  void Add(const std::string& path, CC5PartInside* part, bool throughManager);
  int GetCount() const { return static_cast<int>(m_entries.size()); }

 private:
  struct Entry {
    std::string key;
    CC5PartInside* part;
    bool throughManager;
  };
  std::vector<Entry> m_entries;
};

// One part a weld refers to: its document, the reader's handle of it, the
// names resolver over it and the number of faces the weld touches in it.
class PartDocWithEtiquetteString {
 public:
  PartDocWithEtiquetteString() = default;
  // Deletes the resolver; releases the document unless it is borrowed.
  virtual ~PartDocWithEtiquetteString();
  PartDocWithEtiquetteString(const PartDocWithEtiquetteString&) = delete;
  PartDocWithEtiquetteString& operator=(const PartDocWithEtiquetteString&) = delete;
  CC5PartInside* document = nullptr;
  int handle = 0;
  CC5TopoNameResolver* resolver = nullptr;
  std::int32_t geometryCount = 0;
  unsigned char borrowed = 0;
};

class CC5WeldInside : public CC5Weld, private CC5AssemblyJointNode {
 public:
  // definitions: the weld block's index (borrowed; null gives no definition).
  // documents: the joint manager's register of opened documents (borrowed,
  // outliving the weld); null: the geometry queries open nothing (0).
  CC5WeldInside(CC5SpecBlock* product, std::int32_t elementTag, CC5SpecBlock* welds, CC5ProdAsm* node,
                std::int32_t firstLink, std::int32_t secondLink,
                const std::unordered_map<std::int32_t, std::int32_t>* definitions,
                CC5WeldDocuments* documents = nullptr);
  ~CC5WeldInside() override;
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
  int GetPartCount() override;
  int GetPartHandle(int i, int& handle) override;
  int GetPartGeometryCount(int i, int& count) override;
  int GetPartGeometry(int j, CC5Entity*& face, int i = -1) override;
  int GetResultHandle(int& handle) const override;
  int GetLinkCount() override;
  int GetLinkGeometryCount(int i, int& count) override;
  int GetLinkGeometry(int j, CC5Entity*& entity, int i = -1) override;
  int GetLinkHandle(int i, int& handle) override;
  int GetResultBody(CC5Entity*& body, CC5Material*& material) override;
  int GetResultTessellation(CC5BodyTess*& body) override;
  std::int32_t GetDefinitionTag() const { return m_definitionTag; }

 private:
  bool TypeCheck() const;
  // Opens (or finds) the part at path for the slot: 1 with the slot's
  // handle set; 13 when the path is refused or is not a part's; 0 when
  // nothing opened. The current handle and read options are put back.
  // kind: the document kind the open is given (-3: detected).
  int OpenReferenced(PartDocWithEtiquetteString& slot, const char* path, bool allOptions, int kind = -3);
  int FillPartGeometry(int i, PartDocWithEtiquetteString& slot, std::int32_t& count);
  // Link i opened: its slot's handle, 0 when nothing could be opened.
  int OpenLink(int i);
  // The file path of an instance path ("A.1!B.1!") from the node; null when
  // a step is missing, not loaded or unretrieved.
  const char* WalkInstancePath(const std::string& path) const;
  // The own part's file path and the result shape tag: 1, or 4, 5, 13.
  int OwnPartPath(const char*& path);
  int ResultImport(FeatureInterpretationContext*& context, std::int32_t& imported);
  const class CC5SpecObject* Definition() const;
  CC5SpecBlock* m_welds;
  CC5ProdAsm* m_node;
  std::int32_t m_firstLink;
  std::int32_t m_secondLink;
  std::int32_t m_definitionTag = 0;
  CC5WeldDocuments* m_documents;
  std::unique_ptr<PartDocWithEtiquetteString[]> m_partSlots;
  int m_partSlotCount = 0;
  int m_currentPart = 0;
  const class CC5SpecAttribute* m_links = nullptr;
  std::unique_ptr<PartDocWithEtiquetteString[]> m_linkSlots;
  int m_linkSlotCount = 0;
  int m_currentLink = 0;
  PartDocWithEtiquetteString m_ownPart;
  std::int32_t m_resultShapeTag = 0;
  std::unique_ptr<CC5MaterialFeature> m_material;
};
