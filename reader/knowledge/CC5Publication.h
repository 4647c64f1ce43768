// Publications of a part: the connectors of the "_PubConnectors" list of the
// root product object, each naming a face or edge (by persistent name), a
// feature, a body or a parameter. The manager counts and hands them out; a
// publication resolves once and then answers from its state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Publication.h"
#include "reader/knowledge/CC5KnowledgeValues.h"

class CC5Entity;
class CC5PartInside;
class CC5ProdAsm;
class CC5ProductInside;
class CC5SpecObject;
class CC5SpecVal;
class CC5TopoNameResolver;

class CC5PublicationInside;

// Steps a publication of a part asked in order is fetched ahead in.
inline constexpr int kCC5PublicationFetchSteps = 12;

class CC5PublicationManagerInside : public CC5PublicationManager {
public:
  explicit CC5PublicationManagerInside(CC5PartInside* part);
  // Product mode: the publications of a product node's reference object.
  CC5PublicationManagerInside(const CC5SpecObject* reference, CC5ProdAsm* node, CC5ProductInside* product);
  // Releases, once each, the parts its publications opened (delete the
  // publications first).
  ~CC5PublicationManagerInside() override;
  CC5PublicationManagerInside(const CC5PublicationManagerInside&) = delete;
  CC5PublicationManagerInside& operator=(const CC5PublicationManagerInside&) = delete;
  // 1 with the count when there is a publication, else 0.
  int GetPublicationCount(int* count) const override;
  // A new publication for entry i: 1 (null for an entry that is missing,
  // e.g. i equal to the count); 0 without publications or for i above the count.
  int GetPublication(int index, CC5Publication** out) override;
  int GetPublication(int index, CC5PublicationInside** out);

  bool IsProductMode() const { return m_productMode; }
  // A part for a component path with ReadSpecifications on for the open: a
  // document already open for the path is activated and borrowed; any other
  // is opened once and kept until the manager goes. Null when it cannot be
  // opened or is no part.
  CC5PartInside* OpenPart(const char* path);
  int GetOpenedCount() const { return static_cast<int>(m_opened.size()); }

private:
  CC5PartInside* m_part = nullptr;
  CC5ProdAsm* m_node = nullptr;
  bool m_productMode = false;
  const CC5SpecObject* m_root = nullptr;
  // The root's "_PubConnectors" list (null without one) and its count.
  const CC5SpecVal* m_connectors = nullptr;
  int m_count = 0;
  // The parts opened by nested opens, with their paths.
  std::map<CC5Object*, std::string> m_opened;
  // The publications asked next, fetched ahead along their resolution.
  CC5KnowFetchRing<kCC5PublicationFetchSteps> m_fetch;
};

// Target kinds and states of a publication.
inline constexpr int kCC5PublicationCells = 1;
inline constexpr int kCC5PublicationFeature = 2;
inline constexpr int kCC5PublicationBody = 3;
inline constexpr int kCC5PublicationParameter = 4;
inline constexpr int kCC5PublicationUnknown = 5;

class CC5PublicationInside : public CC5Publication {
public:
  CC5PublicationInside(const CC5SpecObject* connector, CC5PartInside* part);
  // Product mode: a publication of the node, resolved into the part of a
  // component opened through the manager.
  CC5PublicationInside(const CC5SpecObject* connector, CC5ProdAsm* node, CC5PublicationManagerInside* manager);
  ~CC5PublicationInside() override;
  CC5PublicationInside(const CC5PublicationInside&) = delete;
  CC5PublicationInside& operator=(const CC5PublicationInside&) = delete;

  // A new copy of "_PubName" (in a product without that attribute, as
  // CATIA V5-6R2018 saves them, the connector's own name): 1; 0 without it;
  // 1 with null without connector.
  int GetName(char** name) const override;
  // Resolves once: 1 with the status (0 resolved, 1 not, 2 resolved to a
  // component of the product); 0 when the "_PointageTechno" text names
  // nothing known. In a product: 4 without connector, 5 without name, or
  // whether the product resolution succeeded (1) or not (0).
  int Resolve(int* status) override;
  int GetEntityCount(int* count) override;
  // 1 with the entity (kept by the publication) when one was found, else 0.
  int GetEntity(int index, CC5Entity** entity) override;
  int GetDocumentHandle(int* handle) const override;
  // 0 while unresolved; else 1 with the tag the resolution ended on.
  int GetPublishedTag(std::int32_t* tag) const override;
  // The type code: 0 face, 7 face with the "A" mark, 1, 5, 6, 2 by the
  // sub-element letter, 3 and 4 for edges and points, 8 body, 9 feature,
  // 10 parameter, 12 not determined.
  int GetType(int* code) override;
  // The record index of entity index, the top-level body of the target and
  // the solid it makes (0 when the body is none): 1 when found, else 0. A
  // feature that is a point group answers for index 0 the record two first
  // children down, with the group's record tag as body and solid.
  int GetEntityIds(int index, int* recordIndex, std::int32_t* bodyId, std::int32_t* solidId) override;

  int GetKind() const { return m_kind; }
  int GetStatus() const { return m_status; }
  const char* GetNameText() const { return m_nameText.empty() ? nullptr : m_nameText.c_str(); }
  // The part the publication resolved in (the nested part in a product).
  CC5PartInside* GetTargetDocument() const { return m_part; }

  // The type code of a letter-coded reference in the part (kind set to 1 for
  // a cell name, 2 or 3 for a feature or body).
  int GetTypeCode(const std::string& text);
  // Classifies a "Geometry:" reference: kind and status as found.
  void ClassifyReference(const std::string& text);

private:
  int ResolveInPart();
  int ResolveProduct();
  bool ResolveInProduct(CC5ProdAsm* node, const char* name, int depth);
  bool ResolveInComponentPart(CC5ProdAsm* component, const char* name);
  bool HasActiveScope(std::int32_t tag) const;
  // The entity a feature target shows: its own, or its result's; a point
  // group gives the point four first children down. Null when none.
  CC5Entity* FeatureEntity();
  std::int32_t SolidIdOf(std::int32_t body);
  void ReleaseEntities();
  // The resolver of a cell name, made once on the target part; null for
  // other kinds or without memory.
  CC5TopoNameResolver* CellResolver();

  const CC5SpecObject* m_connector;
  // The connector resolved in the target part (the nested part's in a product).
  const CC5SpecObject* m_partConnector;
  CC5PartInside* m_part;
  CC5ProdAsm* m_node = nullptr;
  CC5PublicationManagerInside* m_manager = nullptr;
  bool m_productMode = false;
  int m_productResult = -1;
  std::string m_nameText;
  int m_kind = kCC5PublicationUnknown;
  std::int32_t m_targetTag = -1;
  bool m_nameFromShape = false;
  int m_status = 1;
  int m_type = 12;
  bool m_resolved = false;
  int m_handle = 0;
  CC5Entity* m_entity = nullptr;
  int m_count = 0;
  CC5Entity** m_entities = nullptr;
  std::unique_ptr<CC5TopoNameResolver> m_resolver;
  // Points made for resolved vertices, kept until the publication goes.
  std::vector<std::unique_ptr<CC5Entity>> m_points;
};

// The bytes a letter-coded text gives: pairs of "A".."P", high nibble first,
// up to "!", a character below "A" or the end.
std::string CC5DecodeLetterPairs(const std::string& text);
// The text a "_ShapeConnector" link record retains: from byte 22 on, texts of
// a 16-bit length each; one holding "EFGCHCFAA", "2(E," or "2(S" from its fifth
// character is taken when the byte after it is 5 and "CATIA" follows. The scan
// stops where a length would pass the record. Empty when none is taken.
// With catiaMark false the first retained text is taken without the mark.
std::string CC5ScanShapeConnector(const unsigned char* record, int length, bool catiaMark = true);
// The name a publication connector gives: its "_PubName" string, or, without
// that attribute, the connector's own name (products saved by V5-6R2018).
const char* CC5PublicationName(const CC5SpecObject* connector, bool productMode);
// The object of a product node's own block whose "_PubConnectors" lists the
// node's publications: its embedded component's definition, else its own
// object; null without product block.
const CC5SpecObject* CC5PublicationManagerReference(const CC5ProdAsm* node);
// The entry of a "_PubConnectors" list whose name equals the name exactly.
const CC5SpecObject* CC5FindPublicationConnector(const CC5SpecObject* owner, const char* name, bool productMode);
