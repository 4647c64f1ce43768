// The reader's part document: it binds and loads a file (its own file
// context, feature block table, document property and data block), holds the
// CGR document slot, and answers the graphic queries of its entities by
// feature tag from the feature model. It is itself an entity whose document
// is itself.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Part.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/documents/CC5BrepHolder.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"

class CC5Callback;
class CC5Cgr;
class CC5GraphicAttributeSet;
class CC5ReadOptions;
class CC5SpecBlock;
class CC5PartProductInfo;
class CC5DocProp;
class CC5MfBrpBlock;
class FeatureInterpretationContext;
class CC5TPSSetInside;
class CC5DataBlock;
class CC5NamedView;
class CC5SpecObject;
class CC5UserParameter;
class CC5DesignTableInside;
class CC5PublicationManagerInside;
class CC5SelectionSetFactoryInside;
class CC5ConstraintElementInside;
class CC5MaterialFeature;
class CC5MassProperty;
class CC5Layer;
class CC5Filter;

// Document kinds a file context records for CGR data.
inline constexpr int kCC5PartDocument = 0;
inline constexpr int kCC5CgrFileDocument = 2;
// The entity type id of a part document.
inline constexpr int kCC5PartTypeId = 5000;

// Makes an entity of one reader class for its record (for a curve segment the
// edge record, with its curve record) under the parent, whose document it
// takes; the caller deletes it.
using CC5EntityMaker = CC5Entity* (*)(std::int32_t recordIndex, std::int32_t curveRecordIndex, CC5Entity* parent);

// The four entity factories of a part.
enum class CC5FactoryKind { kCurve, kCurveSegment, kFace, kSurface };

class CC5PartInside : public CC5Part {
public:
  // An empty document on a fresh file context.
  CC5PartInside();
  // Binds the path (with the companion name) and loads it in the mode (0 full,
  // 1 structure only, 2 up to the document properties) under the record's
  // options or the process-wide ones; a type of -3 is identified and written
  // back. 2107 is the last error when the file cannot be opened. A context
  // bound to the path already (V5FileBindPath) is taken over (left empty) and
  // its open serves the document instead of another.
  CC5PartInside(const char* path, const char* companionName, int* type, const CC5ReadOptions* options, int mode,
                V5FileContext* bound = nullptr);
  ~CC5PartInside() override;
  CC5PartInside(const CC5PartInside&) = delete;
  CC5PartInside& operator=(const CC5PartInside&) = delete;

  V5FileContext* GetFileContext() { return &m_context; }
  const V5FileContext* GetFileContext() const { return &m_context; }
  // The CGR document slot; the part owns what it holds.
  CC5Cgr* GetCgrDocument() const { return m_cgr; }
  // Takes over the document; one held before is deleted.
  void SetCgrDocument(CC5Cgr* cgr);
  // 1 with the CGR document when there is one whose status is not -1; else
  // null and -1.
  int GetCgr(CC5Cgr** out) const;

  // Reads a .cgr file whole into the part's CGR document, parsed, its status
  // the parse's result. 2, or the file's type code when it is not a CGR (nothing
  // read). A file that does not open leaves no CGR document; one that cannot be
  // read throws CC5Exception* "Error while reading CGR data". A last error set
  // before the read survives it.
  int ReadCgrFile(const char* path);
  // Opens a CATPart's file context and the CGR data of its first "CATCGRCont"
  // container, once: 0 when the part opened (with or without CGR data), -1
  // when the file is no readable V5 document.
  int OpenPartFile(const char* path);
  // The release the part's file gives (-1 before a file is opened).
  int GetFileRelease() const { return m_fileRelease; }

  int GetType() const override { return kCC5PartTypeId; }
  bool LoadFailed() const { return m_loadFailed != 0; }
  int GetReadOption11() const { return m_readOption11; }
  const CC5BlockHolder* GetBlockHolder() const { return &m_brep.blocks; }
  CC5BrepHolder* GetBrepHolder() { return &m_brep; }
  const CC5BrepHolder* GetBrepHolder() const { return &m_brep; }
  CC5MfBrpBlock* GetBrepBlock() const { return m_brep.brepBlock; }
  // Document type 5000 of a part document.
  int GetDocumentTypeId() const { return kCC5PartTypeId; }
  const V5FileDocument* GetLoadedDocument() const { return &m_loaded; }
  // The main feature block (slot 1), or null.
  CC5SpecBlock* GetSpecBlock() const;
  // The part's own factory, else the process-wide one (CC5SetDefaultCallback).
  CC5ExportFactory* GetExportFactory() const;
  // Stores the factory (not owned) and returns the one before.
  CC5ExportFactory* SetExportFactory(CC5ExportFactory* factory);
  // The number the entry functions or the manager gave the document (0 before).
  int GetHandle() const { return m_handle; }
  void SetHandle(int handle) { m_handle = handle; }
  // After the load: with ReadSpecifications the B-rep map block runs its five
  // link passes (unless the CGR carries its data at release code 12 or more),
  // the main feature block is marked loaded; the CGR face colours are
  // collected. 0, or 2009 when the colour collector throws. Links once.
  int CompleteLoad();
  // A new properties reader over block slot 0, or slot 1 when slot 0 is empty;
  // null while the last error is 2001 or 2002. The caller deletes it.
  CC5PartProductInfo* GetPartProductInfo() const;
  // The document properties, read on first use from the kept property stream;
  // null without one. A reader error becomes last error 4001 (null).
  CC5DocProp* GetDocProp();
  // Takes the document properties or the data block over (documents put
  // together from their containers), deleting the one held before.
  void SetDocProp(CC5DocProp* docProp);
  void SetDataBlock(CC5DataBlock* dataBlock);
  // The part's 3D annotation set, made on the first call and kept by the part
  // (released with it); null while the part has no annotations.
  CC5TPSSetInside* CreateAnnotationSet();
  // A new annotation set over the drawing and annotation containers, which
  // the caller deletes (before the part); null while the last error is 2002,
  // 2003, 2004 or 1101, without drawing container, or when the set finds no
  // set feature.
  CC5TPSSetInside* GetAnnotationSet();

  // Entity factories: a new entity of the class the type names (curves and
  // segments 100-170, faces and surfaces 200-251), deleted by the caller; null
  // for another type and for a class not built. Without owner the entity
  // stands directly under the part: the part is its document, it has no owner.
  CC5Entity* CreateCurve(int type, std::int32_t recordIndex, CC5Entity* owner);
  CC5Entity* CreateCurveSegment(int curveType, std::int32_t edgeRecordIndex, std::int32_t curveRecordIndex,
                                CC5Entity* owner);
  CC5Entity* CreateFace(int type, std::int32_t recordIndex, CC5Entity* owner);
  CC5Entity* CreateSurface(int type, std::int32_t recordIndex, CC5Entity* owner);
  // The process-wide progress callback; the setter returns the one before.
  static CC5Callback* GetCallback();
  static CC5Callback* SetCallback(CC5Callback* callback);
  // Visits the part: its handler's begin, the axis systems, feature-tree
  // nodes, groups and cloud bodies that read option 10 passes, its handler's
  // end. The progress callback is the process-wide one (reset), or a local
  // one installed for the visit; none is left installed afterwards. 0 when
  // the callback asked to stop, a begin other than 1 as it is, else the end
  // (1 without handler).
  int Traverse() override;

  // The maker's entity under the owner, or made under the part and then
  // cleared of its owner link when there is none; null without maker.
  CC5Entity* MakeEntity(CC5EntityMaker maker, std::int32_t recordIndex, std::int32_t curveRecordIndex,
                        CC5Entity* owner);

  // The document's own CGR data (a CGR document that opened).
  virtual bool HasCgrVisualData() const;
  // True when graphic properties come from the feature model: no CGR data,
  // graphic properties read and a document level of 12 to 30.
  virtual bool UseSpecVisuals() const;
  // The CGR graphic attribute of key A (key B among several); a composite
  // curve without one asks with its first child's tag; false without CGR data.
  virtual bool FindCgrGraphicAttribute(CC5GraphicAttributeSet* set, const CC5Entity* entity, int keyA, int keyB) const;
  // The CGR's graphic attribute of the feature index; false without CGR data.
  bool FindCgrFeatureAttribute(CC5GraphicAttributeSet* set, int featureIndex) const;
  // The CGR object colour lookup; false until the CGR visual lookup is read.
  virtual bool FindCgrObjectColor(int ownTag, int rgb[3], int flag, int keyB) const;
  // The feature whose B-rep scope produced the record of that tag: 0 without
  // feature block, -1 without B-rep scope block (not read yet) or feature.
  virtual int GetObjectFeatureIndex(std::int32_t recordTag) const;
  // Names through the feature-interpretation context: null (or 0) while the
  // document has none.
  virtual char* GetBodyFeatureName(int featureTag, int isSolid, int sketchFlag, int aliasMode) const;
  virtual char* GetToolName(int featureTag) const;
  virtual int GetScopeChain(int featureTag, char*** names, int** tags) const;
  // The document's feature-interpretation context, made with the document
  // and destroyed with it (at once when the load fails); null then.
  FeatureInterpretationContext* GetFeatureContext() const { return m_featureContext; }

  // Graphic values by feature tag; each writes its preset first and answers
  // the negated last error when one other than 0 or 2009 is set.
  virtual int GetFeatureColor(int featureTag, int rgb[3]) const;
  virtual int GetFeatureLayer(int featureTag) const;
  // The layer of an element by its feature's kind: an axis system's own
  // "VPGlobal" layer; a cloud's, only from a record of at least 4 bytes; the
  // holding body's for a feature without catalogue type name; "GSMAxisToAxis"
  // as a cloud; any other the holding body's. -1 when none or without
  // feature, 0 without block slot 1.
  int GetElementLayer(int featureTag) const;
  // The body colour (preset 210, 210, 255) and transparency (preset 0) of the
  // feature, from the mesh records of the feature and its bodies: 1; 0
  // without block slot 1, -1 without feature.
  int GetBodyColor(int featureTag, int rgb[3]) const;
  int GetBodyTransparency(int featureTag, int* value) const;
  virtual int GetFeatureLineThickness(int edge, int elementKind, int featureTag, int* value) const;
  virtual int GetFeatureLineType(int edge, int elementKind, int featureTag, int* value) const;
  virtual int GetFeatureTransparency(int featureTag, int* value) const;
  virtual int GetSolidColor(int featureTag, int rgb[3]) const;
  virtual int GetSolidLayer(int featureTag) const;
  virtual int GetSolidLineThickness(int edge, int featureTag, int* value) const;
  virtual int GetSolidLineType(int edge, int featureTag, int* value) const;
  virtual int GetSolidTransparency(int featureTag, int* value) const;
  virtual int GetSurfaceColor(int featureTag, int rgb[3]) const;
  virtual int GetSurfaceTransparency(int featureTag, int* value) const;

  // Named views: the cameras (family 23, type 2) of block slot 9, collected
  // again by every count; each view handed out is a new one the caller
  // deletes. The current view comes from block slot 12: 1 when one was made.
  int GetNamedViewCount();
  CC5NamedView* GetNamedView(int index) const;
  int GetCurrentView(CC5NamedView** out) const;

  // Knowledge and document queries (reader/knowledge/). Texts and arrays are
  // new (malloc) and belong to the caller.
  // Registers the user parameters of the root's "_FtrList" and
  // "UserParameters" (sets and lists walked) anew: 1 with the count; 4
  // without block slot 1, 5 without "_FtrList", 13 without its value.
  int GetParameterCount(int* count);
  // The index-th registered parameter: full name, type, value count, values
  // (texts, ints or doubles) and tolerance (two doubles): 1; 0 for an index
  // not registered or a parameter without type name or value; 4.
  int GetParameter(int index, char** name, int* type, int* count, void** values, double* tolerance);
  // A new user parameter for the index-th registered parameter: 1; 0; 4.
  int GetParameterObject(int index, CC5UserParameter** out);
  // The design tables of the relation sets, listed anew by every count.
  int GetDesignTableCount();
  // A new design table for the index-th one counted; null when absent.
  CC5DesignTableInside* GetDesignTable(int index);
  // Always 2 with a null measure.
  int GetMeasure(CC5Object** out) const;
  // The 16-byte identifier of the "CATProdCont" entry (a part's
  // "CATPrtCont" entry without one) as a new 17-byte text: 1; else 0.
  int GetContainerIdentifier(char** text) const;
  const char* GetVersionText() const;
  const char* GetPlatformText() const;
  // Copies the companion name (at most 255 bytes and a zero) into the
  // 256-byte buffer; true when the buffer's first byte is not zero.
  bool GetOpenName(char* buffer) const;
  // Five values of the decoded "GesToler" header: the 8 bytes at stream offset
  // 60 as stored; the file context's two model values, second then first; the
  // CGR header value rounded to six decimals, or, when that is 0 or not a
  // number (0 without CGR), the double at stream offset 52; the 8 bytes at
  // offset 84 as stored. These are the header's only two untyped 8-byte
  // fields and its lone leading double. 1; 0 when the header was not read.
  int GetHeaderValues(std::uint64_t* a, double* b, double* c, double* d, std::uint64_t* e) const;
  // True when the root's "ShePart" list holds an object of family 25, code 2.
  bool IsSheetMetalPart() const;
  int GetGroupCount() const;
  CC5Group* GetGroup(int index) const;
  int GetNodeCount() const;
  // A new node of the index-th root child of the feature tree, without
  // owner; null when there is none.
  CC5Entity* GetNode(int index);
  // Axis systems: the trailing top-level records; a new axis named after the
  // feature that produced it, null out of range.
  int GetAxisCount() const;
  CC5Axis* GetAxis(int index);
  int GetCloudBodyCount() const;
  // True when the part root's material application (block slot 8) carries a
  // positioned material link.
  bool HasMaterial() const;
  // The part-level applied material (a new object): 0; -1 without one; 0 with
  // the out value untouched without block slot 1.
  int GetMaterial(CC5MaterialFeature** out) const;
  // The mass properties measured on the part root (block slot 6): the count,
  // 0 without; a new one by index: 1, 0 for none at the index, 4 when block
  // slot 6, the context or the root is missing.
  int GetMassPropertyCount() const;
  int GetMassProperty(int index, CC5MassProperty** out) const;
  // A new cloud body of the index-th cloud record with the part's mode; null
  // out of range.
  CC5CloudBody* GetCloudBody(int index);
  // A new publication manager over block slot 0: true when it reports
  // publications (else it is released); false without block slot 0 or B-rep block.
  bool GetPublicationManager(CC5PublicationManagerInside** out);
  // A new selection-set factory over block slot 10 and the B-rep block: true;
  // false when either is missing or memory runs out.
  bool GetSelectionSetFactory(CC5SelectionSetFactoryInside** out);
  // The geometric entity a constraint element names (a new entity the caller
  // deletes) and its kind 0-13: 1; 0 for none; 19 without tag and name.
  int ResolveConstraintElement(const CC5ConstraintElementInside* element, CC5Entity** entity, int* kind);
  // Every group (GetGroup by index) or every axis system (GetAxis by index)
  // in a new array (malloc) of GetGroupCount / GetAxisCount entries; the
  // caller deletes the entities and frees the array. Null when there are none.
  CC5Group** GetGroups();
  CC5Axis** GetAxes();
  // A new layer or filter object over the standards block (the caller
  // deletes it); null when the part has no loaded standards block.
  CC5Layer* GetLayers();
  CC5Filter* GetFilters();

private:
  std::vector<CC5SpecObject*> m_cameras;
  V5FileContext m_context;
  CC5Cgr* m_cgr = nullptr;
  int m_fileRelease = -1;
  void LinkBrepBlock();
  CC5BrepHolder m_brep;
  bool m_linked = false;
  CC5DocProp* m_docProp = nullptr;
  V5FileDocument m_loaded;
  CC5ExportFactory* m_exportFactory = nullptr;
  int m_readOption11 = 0;
  unsigned char m_loadFailed = 0;
  int m_handle = 0;
  FeatureInterpretationContext* m_featureContext = nullptr;
  void CreateFeatureContext();
  CC5Object* m_annotationSet = nullptr;
  std::vector<std::int32_t> m_parameterTags;
  std::vector<std::int32_t> m_designTableTags;
};

// Collects the CGR face colours of a part's solids and skins in CompleteLoad;
// the CGR reader brings none yet, so by default nothing runs. A collector
// that throws CC5Exception* makes CompleteLoad answer 2009.
using CC5CgrFaceColorCollector = void (*)(CC5PartInside* part);
// Installs a collector (null: none) and returns the one before.
CC5CgrFaceColorCollector CC5SetCgrFaceColorCollector(CC5CgrFaceColorCollector collector);

// The reader class a factory makes for a record type, or null for a type
// without one. Type 105 is a spiral when CgmCheckSpiralLimits answers 1 for
// the record (for a segment, for its edge's curve), else a helix.
const char* CC5FactoryClassName(CC5FactoryKind kind, int type, std::int32_t recordIndex,
                                const V5FileContext* context);
// The maker of a reader entity class; null while the class is not built.
CC5EntityMaker CC5FindEntityMaker(const char* className);

// Which entities a part traversal visits by read option 10: 0 those whose
// see-body flag is 0, 2 all, any other value (the default -1 too) those whose
// flag is not 0.
bool CC5TraverseVisitsEntity(int option10, int seeBodyFlag);
// Groups, by their see-body flag and result-object answer: option 0 flag 0
// and a result object, 2 flag or result set, any other value flag not 0.
bool CC5TraverseVisitsGroup(int option10, int seeBodyFlag, int isResultObject);

// Orders geometry records by their tags (the fourth 32-bit word) as unsigned
// numbers: -1, 0 or 1.
int CompareGeometryRecordTags(const void* first, const void* second);

// The CGR release of the data a part of that V5 release holds: the release
// itself up to 18, 19 from V5R19 on (the level every later CGR carries).
int CC5CgrReleaseOfPart(int partRelease);

// A factory's entity as the family its kind promises (a curve, a segment, a
// face, a surface); an entity of another class is deleted and null returned.
template <class T>
T* CC5EntityAs(CC5Entity* made) {
  T* typed = dynamic_cast<T*>(made);
  if (typed == nullptr) delete made;
  return typed;
}
