// Solid and sheet bodies: creating one lays out its feature object in the body
// that holds it, its geometry record and its B-rep map records, then writes the
// geometry of every entity created since the previous body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"
#include "part/BRepMap.h"

class K7RMaterial;
class K7RBodyTess;
class K7RCGRViewPlane;
class K7RCGRAnnotation;

// What CreateEntity received: the member ids, the box and the name.
struct BodyData {
  std::vector<int> ids;
  float boxMin[3] = {0.0f, 0.0f, 0.0f};
  float boxMax[3] = {0.0f, 0.0f, 0.0f};
  std::uint8_t boxGiven = 0;
  std::optional<std::string> name;
};

// What the two body classes share: their data, their records and the steps of
// CreateEntity.
class CBodyEntity : public CBRepEntity {
public:
  ~CBodyEntity() override;

  // Writes the scope record to "mfb1" and the node records to "mfb2", once.
  int WriteObjectRecord() override;
  char* GetGeometryIdText() override;
  char* GetSpecIdText() override;
  bool HasData() const override { return m_bodyData != nullptr; }

  // Binds the entity to a document and the body that holds it (handle style).
  void BindToBody(CCatiaV5File* document, int holdingBody);

  // The builders of the chains that reference one face or edge of the body.
  // Each appends one spec object to the part and returns its id (AddBrpRsur and
  // AddBrpLocation return 0).
  int AddFeatureRSUR(int support);
  int AddFeatureREDGE(int support);
  int AddBrpRsur();
  int AddBrpLocation(int label, int support);
  int AddFeatureForColor(const K7RColor* colour, int owner, int transparency);

  // The face and edge items recorded since the previous body become selection-set
  // members, publications and colour features of the body result object; then
  // every pending map is empty.
  void HandlePendingFaceEdgeItems(int resultObject);
  // The data part's "_FtrList" of the object, naming the drained features: 0.
  int AddFeatureList(const char* listText, int objectId);
  // Gives the access feature a group of its own over the body's face or edge:
  // the face's number among the body's faces (from 1) and its id, or 0 and the
  // edge's id.
  void AddAccessGroup(int feature, int faceNumber, int cellId);

  // Attributes of the body. Each can be given once: a second call returns the
  // attribute's own code, also after a first call that failed past the point
  // where its flag is set. 0 or a negative code; -1 before CreateEntity.
  int SetColor(const K7RColor& colour);
  int SetVisibility(K7RVisibility visibility);
  int SetTransparency(const int& transparency);
  int SetLayer(int layer, const char* name);
  int SetPublication(const char* name);
  int AddToSelectionSet(const int& setId);

  // Id of the body of the part that holds the entity; 0 until known.
  int m_holdingBody = 0;
  // 1: the holding body is the document's current body (module style).
  std::uint8_t m_useCurrentBody = 1;
  // Set by a handle-style CreateEntity, which refuses a second call.
  std::uint8_t m_created = 0;
  std::uint8_t m_published = 0;
  std::uint8_t m_transparencySet = 0;
  std::uint8_t m_materialSet = 0;
  // The features the body's own drain listed (the sheet's material links count them).
  int m_featureListItems = 0;

protected:
  CBodyEntity(int typeCode, bool sheet);

  // Steps 1 to 3 of CreateEntity: the member check and the stored data; 0 or the code.
  int StoreMembers(int count, const int* ids, int memberType, int noMembers, int badMember, const double* boxMin,
                   const double* boxMax, const char* name);
  // Whether the faces (and for a sheet the edges) since the previous body fit
  // the scope's node count at the release.
  bool MembersFitNodeCount() const;
  // Steps 6 and 8 to 11: register, flush the geometry, write the map records,
  // empty the per-body maps; the id.
  int Finish(int id);

  // The geometry object of the body (type word 500 / 91); the entity id.
  int LayOutGeometryRecord();
  // The scope and its nodes: the faces, and for a sheet then the edges, created
  // since the previous body; empties both lists.
  int LayOutObjectRecord();

  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override {
    m_bodyData.reset();
    m_accessGroups.clear();
  }

  // The objects after the body's own: per access feature a skin holding its
  // face or a wire holding its edge, then the group over it.
  void LayOutAccessGroups();
  void EmitAccessGroupObject(std::size_t object, RecordSink& sink) const;
  // Per access feature a scope naming its group, after the body's scope.
  void LayOutAccessScopes(std::uint32_t bodyScopeId);

  bool m_sheet = false;

  struct AccessGroup {
    int feature = 0;
    int faceNumber = 0;  // 0: an edge
    int cell = 0;
    int childTag = 0;
    int groupTag = 0;
    std::uint8_t orientation = 1;
  };
  std::vector<AccessGroup> m_accessGroups;
  std::vector<BRepScopeRecord> m_accessScopes;

public:
  // What CreateEntity stored (null once the geometry record is written), and
  // the B-rep map scope laid out for the body (empty once written).
  std::unique_ptr<BodyData> m_bodyData = std::make_unique<BodyData>();
  std::optional<BRepScopeRecord> m_scope;
  // The scope's members (the faces, then for a sheet the edges), numbered from 1.
  std::vector<int> m_memberTags;
};

class CSolidBody : public CBodyEntity {
public:
  CSolidBody();
  ~CSolidBody() override;

  // The volume flag writes the solid as a generative-shape volume in a geometrical set.
  int CreateEntity(int lumpCount, const int* lumpIds, const double* boxMin, const double* boxMax, const char* name,
                   bool volume);
  // Not virtual: the base's slot 1 stays, CreateEntity calls this directly.
  int Build(bool volume);
  // The body result object of the solid or the volume; its object id.
  int BuildFeature(bool volume);

  int AddBrpIRedge();
  int AddBrpRsur(int owner);
  using CBodyEntity::AddBrpRsur;

  // The material of the body feature that holds the solid, written at close.
  int SetMaterial(K7RMaterial* material);

  // Spec object id of the body feature that holds the solid.
  int m_holdingBodyObject = 0;
  // 1: module style placed the solid in the document's current body.
  std::uint8_t m_inCurrentBody = 0;

  // --- visual data ---
  // A null body acts on the current document, and its map entry names no entity.
  // Visual data of a CGR document: 0, -5006 or -7001 (-1 outside a CGR document).
  static int SetVisualData(CSolidBody* body, K7RBodyTess* tess);
  int SetVisualData(K7RBodyTess* tess) { return SetVisualData(this, tess); }
  // The new view plane's id, or -6220 (no CGR document of release index 4 or
  // later) or -5302.
  static int CreateCGRAnnotViewPlane(CSolidBody* body, K7RCGRViewPlane* viewPlane);
  // 0, -6220, -5303 or -5304.
  static int SetCGRAnnotation(CSolidBody* body, K7RCGRAnnotation* annotation);
  // --- end of visual data ---
};

class CSheetBody : public CBodyEntity {
public:
  CSheetBody();
  ~CSheetBody() override;

  int CreateEntity(int shellCount, const int* shellIds, const double* boxMin, const double* boxMax, const char* name);
  int Build() override;
  // The body result object of the sheet; its object id.
  int BuildFeature();

  int AddFeatureBORDERREDGE(int support);
  int AddBrpBRedge();

  // The sheet's material, written at once; its edge line type (1..7) and thickness (1..55).
  int SetMaterial(K7RMaterial* material);
  int SetEdgeLineType(const int& lineType);
  int SetEdgeLineThickness(const int& thickness);

  // The sheet's journal record, while the journal is open and the part is not
  // building entities of its own.
  void WriteJournalForSheet(int id);

  std::uint8_t m_edgeLineTypeSet = 0;
  std::uint8_t m_edgeLineThicknessSet = 0;

  // --- visual data ---
  // Visual data of a CGR document: 0, -5006 or -7001 (-1 outside a CGR document).
  int SetVisualData(K7RBodyTess* tess);
  // --- end of visual data ---
};

// The alias of a feature's "MMAlias": the given name (registered when new), for a
// name already used and `numberRepeats` the name, "_" and its use count (then
// registered), and without a name `prefix` and the advanced counter (registered).
std::string FeatureAlias(CCatV5Part& part, const std::string* name, const char* prefix, int& counter,
                         bool numberRepeats);
// Appends the object to a body's feature list; a body without a list is left alone.
void AppendToBody(CCatV5Part& part, int bodyId, int objectId);
// The long "VPGlobal" value of `value` with the layer: the short form first
// becomes the long form of its show state when `widenShortForm` is set.
std::string GlobalValueWithLayer(const std::string& value, int layer, bool widenShortForm);
