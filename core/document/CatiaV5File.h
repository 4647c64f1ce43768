// The document object: one V5 document being written, and the implementation of
// the module interface. The document kinds (CATPart, CATProduct, CGR) derive from
// it; a plain CCatiaV5File is the session document, which writes no file. The
// operations that create, dispatch to or close the kinds are defined above them,
// in document/; the kinds' own steps in their folders.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <string_view>

#include "catv5/CatV5Module.h"
#include "catv5/K7RTessellation.h"
#include "catv5/MerolinExtension.h"
#include "core/document/ContainerObject.h"
#include "core/document/DocumentLife.h"
#include "core/document/EntityMap.h"
#include "core/document/EntityWriteQueue.h"
#include "core/document/NamePool.h"
#include "core/document/RepTree.h"
#include "core/entity/CatV5Entity.h"

class CBodyCGR;
struct BodyTessRecord;
class CCatV5Entity;
class CRepCollectionInside;
class K7RWireTessInside;
class K7RLeader;
class K7RText;
class K7RTextProperties;

// Deletes a visual record. Defined beside the record (cgr/BodyCGR.cpp), so the
// document base owns the records without knowing their layout; a record made
// with std::make_unique converts.
struct BodyTessRecordDelete {
  BodyTessRecordDelete() = default;
  BodyTessRecordDelete(std::default_delete<BodyTessRecord>) {}
  void operator()(BodyTessRecord* record) const;
};

// A body of a part: body type, a second word, the spec object id of the body's
// feature, and its show flag.
struct BodyRecord {
  int type = 0;
  int second = 0;
  int specObjectId = 0;
  std::uint8_t show = 1;
};

// One text of a journal text array.
struct JournalText {
  std::uint8_t symbol = 0;
  const char* text = nullptr;
};

// Document kinds. The session document carries none of them, so operations that
// forward by kind refuse it.
enum : int {
  kDocumentKindCgr = -1,
  kDocumentKindPart = 0,
  kDocumentKindProduct = 1,
  kDocumentKindNone = -2,
};

class CCatiaV5File : public CCatV5Module {
public:
  CCatiaV5File();
  ~CCatiaV5File() override;
  CCatiaV5File(const CCatiaV5File&) = delete;
  CCatiaV5File& operator=(const CCatiaV5File&) = delete;

  // Internal operations, continuing the module's table.
  virtual int PrepareDocument();
  virtual int BuildDocument();
  virtual int SaveDocument();
  virtual int SaveStreams();
  virtual int WriteTableOfContents();
  virtual int ReservedOperation66();
  virtual int ReservedOperation67();
  virtual int ReservedOperation68();
  virtual int ReservedOperation69();
  virtual int OpenJournal(CCatiaV5File* document, const char* journalPath, const char* fileName);

  // Entity map: an id already present keeps its first entity; always true.
  // Inline: every entity of a big part is registered.
  bool RegisterEntity(int entityId, CCatV5Entity* entity) {
    const bool taken = m_entities.emplace(entityId, entity, entity != nullptr ? entity->m_typeCode : 0,
                                          entity == nullptr || entity->m_namesGeometryId != 0);
    if (taken && entity != nullptr) {
      if (bool* owns = entity->HandleOwns()) {
        *owns = false;
        entity->SetHandleOwns(nullptr);
      }
    }
    return true;
  }
  CCatV5Entity* FindEntity(int entityId) const;
  // The type code of the registered entity of the id (as it was registered), 0 when there is none.
  int EntityTypeOf(int entityId) const;

  // Name pools: AddX and FindX for every pool of the registry table.
#define CATV5_NAME_POOL(Name, Kind, Start, Shared, List)                  \
  bool Add##Name(const char* name) { return m_pool##Name.Add(name); } \
  int Find##Name(const char* name) const { return m_pool##Name.Find(name); }
#include "core/document/Registries.def"

  // String tables: the i-th listed name and the count.
  const char* GetProductStructureName(int i) const { return m_poolProductStructureName.Get(i); }
  int GetProductStructureNameCount() const { return m_poolProductStructureName.MapCount(); }
  std::string FindProductStructureNameById(int id) const { return m_poolProductStructureName.FindById(id); }
  void RenameProductStructureName(const char* oldName, const char* newName);
  const char* GetProductSpecString(int i) const { return m_poolProductSpecString.Get(i); }
  int GetProductSpecStringCount() const { return m_poolProductSpecString.ListCount(); }
  const char* GetAnnotationString(int i) const { return m_poolAnnotationString.Get(i); }
  int GetAnnotationStringCount() const { return m_poolAnnotationString.ListCount(); }
  const char* GetDrawingString(int i) const { return m_poolDrawingString.Get(i); }
  int GetDrawingStringCount() const { return m_poolDrawingString.ListCount(); }
  const char* GetCatalogString(int i) const { return m_poolCatalogString.Get(i); }
  int GetCatalogStringCount() const { return m_poolCatalogString.ListCount(); }
  const char* GetAnnotationCatalogName(int i) const { return m_poolAnnotationCatalogName.Get(i); }
  int GetAnnotationCatalogNameCount() const { return m_poolAnnotationCatalogName.MapCount(); }
  const char* GetMaterialString(int i) const { return m_poolMaterialString.Get(i); }
  int GetMaterialStringCount() const { return m_poolMaterialString.ListCount(); }
  const char* GetProductMaterialString(int i) const { return m_poolProductMaterialString.Get(i); }
  int GetProductMaterialStringCount() const { return m_poolProductMaterialString.ListCount(); }
  // Counts of names in these pools, -1 when empty.
  int GetPartSpecObjectNameCount() const;
  int GetProductSpecObjectNameCount() const;
  int GetAnnotationExtensionNameCount() const;

  // Pool-addressed forms: pool 1 or 2 (see the registry table); false, -1 or null
  // for any other pool.
  bool AddSelectionSetName(int pool, const char* name);
  int FindSelectionSetName(int pool, const char* name) const;
  const char* GetSelectionSetPoolString(int pool, int i) const;
  int GetSelectionSetPoolCount(int pool) const;
  bool AddSpecAttributeNameToPool(int pool, const char* name);
  int FindPartSpecAttributeName(int pool, const char* name) const;
  bool AddSpecObjectNameToPool(int pool, const char* name);
  int FindSpecObjectNameInPool(int pool, const char* name) const;

  // Product material tags: a new key receives base + the counter, which grows by
  // 16 first; -1 for an unknown key.
  void AddProductMaterialTag(int key, int base);
  int FindProductMaterialTag(int key) const;

  // Body lookups of a part.
  int FindBody(int bodyId);
  int GetCurrentBody();
  int GetCurrentBodyIndex();
  int FindBodyIdByIndex(int specObjectId) const;

  // Drafting type numbering of the product annotation stream (i = 0 to 7), -1 otherwise.
  int GetDrawingTypeIndex(int i) const;
  bool IsVisualizationEnabled() const { return m_visualisationEnabled != 0; }
  bool AlwaysTrue(int) const { return true; }

  // Container registries (see ContainerRegistry); always true.
  bool RegisterContainer(int number, CContainerObject* container);
  bool RegisterFixedContainer(int number, CContainerObject* container);
  bool RegisterFileContainer(int number, CContainerObject* container);
  bool RegisterCgrStream(int number, CContainerObject* container);
  bool RegisterCgrFileContainer(int number, CContainerObject* container);
  CContainerObject* FindContainer(ContainerRegistry registry, int number) const;
  void UnregisterContainer(CContainerObject* container);
  // Visual (tessellation) entities, the CGR directory text and the copied CGR
  // annotations and view planes, kept by number; the first registration wins.
  // The document owns the annotation and view-plane copies. One entity may
  // stand under several visual ids; a CGR document deletes each once
  // (ReleaseVisualEntities).
  bool RegisterVisualData(int visualId, CCatV5Entity* entity);
  bool RegisterCgrStreamText(int number, std::string text);
  bool RegisterCgrAnnotation(int number, std::unique_ptr<K7RCGRAnnotation> annotation);
  bool RegisterCgrViewPlane(int number, std::unique_ptr<K7RCGRViewPlane> viewPlane);
  // Built contents kept by container number.
  bool RegisterContainerText(int number, std::string content);
  const std::string* FindContainerText(int number) const;

  // Writes a registered container's content to the output (hex text converted,
  // bytes unchanged) and adds it to the running length; -1 when nothing is
  // registered under the number.
  int WriteRegisteredContent(ContainerRegistry registry, int number);
  // The storage-property stream's two texts; up to release index 9 the name and
  // extension of the document's file stand between them.
  int WriteStorageProperty2Texts(std::string_view first, std::string_view second, int releaseIndex);
  int WritePreviewContainer();
  int WritePadByte();
  int WriteBufferedHex();
  // The CGR write sequence, little-endian: a CGR document's header, streams and
  // directory, or a part's nested CGR store (defined in cgr/CgrSave.cpp). The
  // store's byte count, 0 when a write or a length check failed.
  std::uint32_t SaveAsCgr();
  // CGR write-outs (cgr/CgrContainerWriteOut.cpp): each builds its stream's
  // container for the store's release index, writes what it registered and adds
  // it to the running length. The bytes written, 0 for a release index without
  // the stream, -1 when nothing could be built or registered.
  int WriteCgrHeaderContainer();
  int WriteCgrDescribeContainer();
  int WriteCgrMainContainer();
  int WriteCgrSceneGraph1Container();
  int WriteCgrSceneGraph2Container();
  int WriteCgrDescribe2Container();
  int WriteCgrMainDataStream1Container();
  int WriteCgrMainDataStream2Container();
  int WriteCgrHeader2Container();
  int WriteCgrGuidFileContainer();
  // The annotation streams (release index 4 on, with annotations): the
  // storages give 0 when written, the XML and the two blocks their bytes; all
  // give 0 without the stream and -1 when it could not be built.
  int WriteCgrAnnotationContainer();
  int WriteCgrAnnotStream3Container();
  int WriteCgrAnnotStream4Container();
  int WriteCgrAnnotStream5Container();

  // Entity write queue and parking (the face-to-shell classification).
  void AppendToWriteQueue(int entityId) { m_writeQueue.Append(entityId); }
  void RemoveFromWriteQueue(int entityId) { m_writeQueue.RemoveFirst(entityId); }
  void UnregisterEntity(int entityId);
  void ParkEntity(int entityId);
  void UnparkEntity(int entityId);

  // Spec-value encoders (see SpecValueEncoders.h for the value forms).
  std::string EncodeIntHex(int value) const;
  std::string EncodeRealHex(double value) const;
  std::string EncodeLengthHex(int n) const;
  std::optional<std::string> EncodeTextHex(const char* text) const;
  // Link numbers per link key, from 1.
  int NextLinkNumber(int key);
  // One reference to an object of another container: the short form (reference
  // text and link byte 0..7) for an id in one of the key's first eight id buckets
  // of 3600, else "FE", link byte 0xF6 and the 32-digit full reference.
  int BuildContainerLinkHex(std::string& reference, std::uint8_t& linkByte,
                            std::optional<std::string>& fullReference, int key, std::uint64_t objectId,
                            std::uint32_t tag, const char* containerId);

  // Writes count bytes to the output in their order; the bytes written.
  int WriteBlock(const void* data, std::size_t count) { return WriteRaw(m_output, data, count); }

  // UTF-16 text to a new UTF-8 text (freed with K7RMemoryFree): the byte count or
  // -6250; and the UTF-8 check: 0 or -6251.
  int ConvertUnicodeToUTF8String(const unsigned short* text, unsigned char*& result) override;
  int ValidateUTF8String(const unsigned char* text) override;

  // Creating and initialising documents (dispatch by kind, document/DocumentCreation.cpp;
  // AddExistingComponent in document/ExistingComponent.cpp).
  int CreateV5File(char* fileName, char* journalPath, int& journalStatus, bool keepId) override;
  int CreateV5File(char* fileName, bool keepId) override;
  int InitializeCATPart(K7RBodyProp* defaultBodyProp, K7RV5Rx release) override;
  int InitializeCATProduct(K7RV5Rx release) override;
  int InitializeCATCGR(K7RV5Rx release, bool option) override;
  int CreateV5CATPart(K7RPartOpt* options, CK7RCATPart*& handle) override;
  int CreateV5CATProduct(K7RProdOpt* options, CK7RCATProduct*& handle) override;
  int CreateV5Cgr(K7RCgrOpt* options, CK7RCATCgr*& handle) override;
  int AddExistingComponent(char* fileName, K7RTransform* placement, int parentComponentId) override;

  // --- container directory, fixed containers and property streams ---
  // Write-outs of the fixed containers, the container directory and the property
  // streams. Each builds its container, writes it, adds what it wrote to the
  // running length and returns the byte count; -1 when nothing was built (a
  // document kind without the stream, or input the stream cannot hold).
  int WriteFormatContainer();
  int WriteGesTolerContainer();
  int WriteIndexeContainer();
  // Layout A (or the product head record) through the fixed registry; a part
  // with annotations gets layout B written directly. -1 for an annotation flag
  // other than 0 or 1.
  int WriteContainerDirectory();
  int WriteProjectContainer();
  int WriteProjectHeaderContainer();
  int WriteTimeStampContainer();
  int WriteStorageProperty1Container();
  int WritePropertySetsContainer();
  // Head, then up to release index 9 the file's name and extension, then tail;
  // 0 when nothing was built, -1 when the name does not fit its length byte.
  int WriteStorageProperty2Container();
  int WriteGuidFileContainer();
  int WriteCATIA1Container();
  // The product's directory (layout C); -1 for another kind.
  int WriteProductDataContainer();
  // The document property stream for the output path; its count is also kept
  // in m_documentPropertyLength. -1 when the path does not fit its length field.
  int WriteDocPropertyContainer();

  // Annotation views as the container directory and object index see them: the
  // annotation object counter (3 for a new document, one more per view), one
  // 80-byte view directory record per view (its count is k) and the further
  // directory records (hex text, each beginning with its entry size word).
  // A part's 80-byte records are its V4 font descriptors, one per annotation
  // font, added by CCatV5Part::RegisterAnnotationFont.
  int m_annotationObjectCounter = 3;
  std::vector<std::string> m_viewDirectoryRecords;
  std::vector<std::string> m_furtherDirectoryRecords;

  // Fields of a CATProduct read by these streams: its CATProdCont identifier
  // (32 hex digits), its literal flag, and the link numbers of its camera,
  // material, simulation set-up, scene and annotation catalogs.
  std::string m_productIdentifier;
  std::uint8_t m_hasLiterals = 0;
  std::array<int, 5> m_productLinkNumbers{};
  // --- end of container directory, fixed containers and property streams ---

  // --- annotation intake and rich text (annotations/) ---
  // Checks a host's annotation and makes the writer's deep copy of it into
  // destination (a new object when destination is null): 0, or the kind's
  // negative code with nothing copied and nothing changed. annotations/Annotations.h
  // lists the checks, their order and codes.
  int CheckAndCopyDatumElement(K7RDrwDatumElement*& source, K7RDrwDatumElement*& destination, int skipLabelCheck);
  int CheckAndCopyProductDatumElement(K7RDrwDatumElement*& source, K7RDrwDatumElement*& destination);
  int CheckAndCopyDatumTarget(K7RDrwDatumTarget*& source, K7RDrwDatumTarget*& destination);
  int CheckAndCopyFlagNote(K7RDrwFlagNote*& source, K7RDrwFlagNote*& destination);
  int CheckAndCopyGeometricalTolerance(K7RDrwGeometricalTolerance*& source, K7RDrwGeometricalTolerance*& destination);
  int CheckAndCopyRoughness(K7RDrwRoughness*& source, K7RDrwRoughness*& destination);
  int CheckAndCopyText(K7RDrwText*& source, K7RDrwText*& destination);
  // count leaders into a new array in destination (null for a count below 1):
  // 0, or -5087 with destination unchanged for a leader tree the copy cannot
  // follow (a positive count with a null array, nesting deeper than 32).
  int CopyLeaders(K7RLeader*& destination, const K7RLeader* source, int count);
  // Rich texts of annotation texts (RTF), each an owned string.
  std::string BuildRtfText(const K7RTextProperties& properties, const K7RText* lines, int symbol) const;
  std::string BuildRtfTextWithSymbols(const K7RTextProperties& properties, const std::vector<K7RText>& entries) const;
  std::string BuildRtfTextLines(const K7RTextProperties& properties, int count, const K7RText* entries) const;
  // Datum label -> datum number, filled by the datum-element writers; the intake reads it.
  std::map<std::string, int, std::less<>> m_datumLabelMap;
  // Datum-element lookup by label: the module form on the work part, the
  // handle form on its own document. -1 when the document is not a CATPart,
  // -5100 for a null label or one not in m_datumLabelMap; the entry found is
  // remembered in m_foundDatumLabel and m_foundDatumNumber.
  int GetDatumElementID(char* label) override;
  static int GetDatumElementIDIn(CCatiaV5File* document, const char* label);
  std::string m_foundDatumLabel;
  int m_foundDatumNumber = 0;
  // The module's annotation operations: handed on to the work part when it is
  // a part or a product, its result returned; -14000 for any other work part.
  int SetAnnotation(K7RDrwDatumTarget* annotation) override;
  int SetAnnotation(K7RDrwDatumElement* annotation) override;
  int SetAnnotation(K7RDrwRoughness* annotation) override;
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation) override;
  int SetAnnotation(K7RDrwFlagNote* annotation) override;
  int SetAnnotation(K7RDrwText* annotation) override;
  // --- end of annotation intake and rich text ---

  // --- parameter details and magnitudes ---
  // The document's parameters as the writers see them: a copy shares the array
  // and frees nothing.
  struct ParameterSetRecord {
    const class K7RParameter* parameters = nullptr;
    int count = 0;
  };
  // Copies the host's parameters into the work part (this document when there is
  // no session): 0; -14000 for a CGR; -13000 for a second call, a parameter
  // without a name, a magnitude outside 0..406 or a negative value count; -5603
  // when the copy fails.
  int SetParameterDetails(const K7RParameterSet& parameters) override;
  // The same copy into this document (the handle forms): 0, -14000 or -13000.
  int StoreParameterDetails(const K7RParameterSet& parameters);
  const ParameterSetRecord& GetParameterRecord() const { return m_parameterRecord; }
  // Magnitude 0..406 (407 and above: no name): new C strings the caller frees;
  // the type reference has 4 hex digits below release index 13, else 32. A
  // negative magnitude gives -1 with all three outputs null; otherwise 0.
  static int GetMagnitudeInfo(int magnitude, char** enumeratorText, char** magnitudeName, char** typeReference,
                              int releaseIndex);
  // The copy made by SetParameterDetails and the record that views it.
  std::shared_ptr<class K7RParameter[]> m_parameterStorage;
  ParameterSetRecord m_parameterRecord;
  // --- end of parameter details and magnitudes ---

  // Component and sub-component operations: checked here, carried out by the
  // CATProduct work part (dispatch, document/Components.cpp).
  int SetComponentColor(int componentId, const K7RColor& color) override;
  int SetComponentVisibility(int componentId, K7RVisibility visibility) override;
  int SetComponentTransparency(int componentId, const int& transparency) override;
  int SetComponentLineType(int componentId, const int& lineType) override;
  int SetComponentLineThickness(int componentId, const int& lineThickness) override;
  int SetComponentMaterial(int componentId, K7RMaterial* material) override;
  int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) override;
  int FreeSubCompData(int count, char*** names, int** ids, int** levels) override;
  int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) override;
  int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) override;
  int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) override;
  int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) override;
  int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) override;
  int SetComponentProductProp(int componentId, const K7RFileProperties* properties) override;
  int SetComponentInstanceName(int componentId, const char* name) override;
  int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) override;

  // Bodies of a CATPart work part (dispatch, document/Bodies.cpp).
  int CreateCurrentBody(K7RBodyProp* bodyProp, int parentBodyId) override;
  int SetCurrentBody(int bodyId) override;
  int PublishBody(int bodyId, const char* name) override;
  int SetDefaultPlanesOff() override;
  // The same operations on a given document, for the part handle: -6203 when
  // it is no CATPart. The module form of a body traces every result; the
  // handle form traces only a nesting refusal -6051 and refuses a body type
  // outside 0..3 with -6006.
  enum class BodyCallForm { Module, Handle };
  static int CreateBodyIn(CCatiaV5File* document, K7RBodyProp* bodyProp, int parentBodyId, BodyCallForm form);
  static int PublishBodyIn(CCatiaV5File* document, int bodyId, const char* name);
  // Sets the flag and journals it; nothing without a document.
  static void TurnDefaultPlanesOff(CCatiaV5File* document);

  // Layers and layer filters of a CATPart work part (dispatch, document/LayersAndFilters.cpp).
  int CreateLayers(int count, int* numbers, char** names) override;
  int CreateFilter(int count, int* layerNumbers, char* filterName, K7RVisibility visibility) override;
  // The same on a given document (-6203 when it is no CATPart).
  static int CreateLayersIn(CCatiaV5File* document, int count, int* numbers, char** names);
  static int CreateFilterIn(CCatiaV5File* document, int count, int* layerNumbers, char* filterName,
                            K7RVisibility visibility);

  // A named selection set of a CATPart work part: its number (1-based), -6203
  // for another work part, -8101 for a null or repeated name (dispatch,
  // document/SelectionSets.cpp).
  int CreateSelectionSet(const char* name) override;
  // The same on a given document.
  static int CreateSelectionSetIn(CCatiaV5File* document, const char* name);

  // Saving and closing (dispatch by kind, document/DocumentClose.cpp).
  int CloseV5File(int id) override;
  int CloseV5CATPart(CK7RCATPart*& handle) override;
  int CloseV5CATProduct(CK7RCATProduct*& handle) override;
  int CloseV5CATCgr(CK7RCATCgr*& handle) override;
  int K7RMemoryFree(void** block) override;
  // Writes the document (kind's write steps, length at offset 8), closes the
  // output and the journal: 1, the negative result of a write step, or -1 when a
  // write failed (the incomplete output is then removed).
  int SaveAndClose();
  // Empties the container registries and the id-keyed maps; 0.
  int ReleaseMembers();

  // Journal.
  int CreateV5LogFile(char* journalPath) override;
  int WriteJournalRecord(const char* type, int id, const char* extra, const char* body);
  static std::string BuildJournalTextRecord(int count, const JournalText* items);
  // Writes the closing tags and closes the journal and the cloud side file: 1, or
  // -1 when a write to the journal or one of its side files failed; then the
  // journal and its side files are removed (devices and folders stay).
  int CloseJournal();
  // Writes to the journal or a side file of it, and closes one: a short write, a
  // stream error or a failed close sets m_journalWriteFailed; the journalled
  // calls keep their results. A null stream is left alone.
  void WriteJournalFile(std::FILE* stream, std::string_view bytes);
  void CloseJournalFile(std::FILE*& stream);

  // Instance spec attributes of a CATProduct work part (dispatch to the product,
  // defined in document/InstanceAttributeDispatch.cpp).
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);

  // Byte writers on the output file. Each returns the bytes written; multi-byte
  // values go most significant byte first while swapping is in effect.
  int WriteBytes(const void* data, int count);
  int WriteU8(std::uint8_t value);
  int WriteU16(std::uint16_t value);
  int WriteU32(std::uint32_t value);
  int WriteF64(double value);
  int WriteHexAsBytes(std::string_view hex);
  int WriteWideString(const char* text);
  // Writes n with WriteU32 into the field that stands n - d bytes before the
  // current position, then returns to it.
  void PatchU32(int d, std::uint32_t n);
  int WriteCompactLength(int n);
  int WriteCompactLengthForRelease(int n, int releaseIndex);
  int WriteCompactIndex(int value);

  // The same writers on a stream of the caller's.
  int WriteStreamBytes(const void* data, int count, std::FILE* stream);
  int WriteStreamU8(std::uint8_t value, std::FILE* stream);
  int WriteStreamU16(std::uint16_t value, std::FILE* stream);
  int WriteStreamU32(std::uint32_t value, std::FILE* stream);
  int WriteStreamF64(double value, std::FILE* stream);
  int WriteStreamCompactLength(int n, std::FILE* stream);
  int WriteStreamCompactIndex(int value, std::FILE* stream);
  // Hex text in text order; needs no document.
  static int WriteStreamHex(std::string_view hex, std::FILE* stream);

  // The same writers on the geometry stream "cgm".
  int WriteGeometryBytes(const void* data, int count);
  int WriteGeometryU8(std::uint8_t value);
  int WriteGeometryU16(std::uint16_t value);
  int WriteGeometryU32(std::uint32_t value);
  int WriteGeometryI32(std::int32_t value);
  int WriteGeometryF64(double value);
  int WriteGeometryHex(std::string_view hex);
  // count bytes as they are (no swapping), in one write.
  int WriteGeometryRaw(const void* data, std::size_t count) { return WriteRaw(m_geometryStream, data, count); }
  // A record tag: above 10 as 0x10 and the difference to the last tag written
  // (which then becomes this tag), else as a plain 32-bit value.
  int WriteGeometryTag(std::uint32_t tag);

  // True once any write, seek or patch on one of the document's streams failed.
  bool WriteFailed() const { return m_writeFailed; }

  // Initialisation-failed flags (set by a refused initialisation of the kind).
  std::uint8_t m_partInitFailed = 0;
  std::uint8_t m_productInitFailed = 0;
  std::uint8_t m_cgrInitFailed = 0;

  EntityMap m_entities;
  EntityMap m_parkedEntities;
  EntityWriteQueue m_writeQueue;

#define CATV5_POOL_COUNTER_Own nullptr
#define CATV5_POOL_COUNTER_MaterialString m_poolMaterialString.CounterPtr()
#define CATV5_POOL_COUNTER_MaterialObjectName m_poolMaterialObjectName.CounterPtr()
#define CATV5_POOL_COUNTER_MaterialAttributeName m_poolMaterialAttributeName.CounterPtr()
#define CATV5_POOL_COUNTER_MaterialTypeName m_poolMaterialTypeName.CounterPtr()
#define CATV5_POOL_LIST_List true
#define CATV5_POOL_LIST_NoList false
#define CATV5_NAME_POOL(Name, Kind, Start, Shared, List) \
  NamePool m_pool##Name{Start, NameAddKind::Kind, CATV5_POOL_LIST_##List, CATV5_POOL_COUNTER_##Shared};
#include "core/document/Registries.def"
#undef CATV5_POOL_COUNTER_Own
#undef CATV5_POOL_COUNTER_MaterialString
#undef CATV5_POOL_COUNTER_MaterialObjectName
#undef CATV5_POOL_COUNTER_MaterialAttributeName
#undef CATV5_POOL_COUNTER_MaterialTypeName
#undef CATV5_POOL_LIST_List
#undef CATV5_POOL_LIST_NoList

  // Link registry: per link key, id bucket -> link number, and the key's counter.
  std::map<int, std::unordered_map<std::uint32_t, int>> m_linkBuckets;
  std::map<int, int> m_linkCounters;

  int m_productMaterialTagCounter = 52;
  std::map<int, int> m_productMaterialTags;
  std::map<int, CContainerObject*> m_containerRegistries[kContainerRegistryCount];
  std::map<int, std::string> m_containerTexts;
  std::map<int, CCatV5Entity*> m_visualData;
  std::map<int, std::string> m_cgrStreamTexts;
  std::map<int, std::unique_ptr<K7RCGRAnnotation>> m_cgrAnnotations;
  std::map<int, std::unique_ptr<K7RCGRViewPlane>> m_cgrViewPlanes;
  // The next visual id.
  int m_visualCounter = 1;
  // The tessellations given to bodies and curves, in call order; owned.
  std::vector<std::unique_ptr<BodyTessRecord, BodyTessRecordDelete>> m_visualRecords;
  // Set by a body's visual data from CGR release index 4 (the surfacic streams).
  std::uint8_t m_visualDataFlag = 0;
  int m_cgrAnnotationCounter = 0;
  int m_cgrViewPlaneCounter = 0;
  std::uint8_t m_hasCgrAnnotations = 0;

  // Bodies of a part, the current body and the spec object id last looked up.
  std::map<int, BodyRecord> m_bodies;
  int m_currentBodyId = 0;
  int m_currentBodyObjectId = 0;

  // Presence flags and entry counts that the product annotation stream numbers by.
  std::uint8_t m_hasNamedViews = 0;
  std::uint8_t m_hasCameras = 0;
  std::uint8_t m_hasMaterials = 0;
  std::uint8_t m_hasSections = 0;
  std::uint8_t m_hasSimulationSetup = 0;
  std::uint8_t m_hasScenes = 0;
  std::uint8_t m_hasParameters = 0;
  std::uint8_t m_hasAnnotations = 0;
  std::uint8_t m_hasComponentAnnotations = 0;
  int m_baseEntryCount = 0;
  int m_productAnnotationEntryCount = 0;

  // Optional containers of a part: set by the first annotation or capture, the
  // first material, the first named view and the first selection set.
  std::uint8_t m_annotationContainerFlag = 0;
  std::uint8_t m_materialContainerFlag = 0;
  std::uint8_t m_cameraContainerFlag = 0;
  std::uint8_t m_selectionSetContainerFlag = 0;
  // The camera start-up group of a part or product, set at save by the release.
  std::uint8_t m_cameraStartupFlag = 0;

  // The preview image given to SetPreview.
  std::string m_previewImage;
  bool m_hasPreview = false;

  std::FILE* m_output = nullptr;
  std::FILE* m_geometryStream = nullptr;
  std::uint32_t m_runningLength = 0;
  std::uint8_t m_isCgrDocument = 0;
  std::uint8_t m_visualisationEnabled = 0;
  std::uint8_t m_defaultPlanesOff = 0;
  std::string m_fileName;
  bool m_hasFileName = false;
  int m_geometryTag = 114;
  int m_releaseIndex = 0;
  int m_cgrReleaseIndex = 0;
  std::uint8_t m_cgrOptionFlag = 0;
  std::uint8_t m_swap = 1;
  std::uint8_t m_swapSuspended = 0;
  int m_errorState = 0;
  std::FILE* m_objectStream1 = nullptr;
  std::FILE* m_objectStream2 = nullptr;
  std::FILE* m_journalStream = nullptr;
  std::FILE* m_cloudSideStream = nullptr;
  int m_documentKind = kDocumentKindNone;
  std::string m_hexText;
  std::uint8_t m_journalOn = 0;
  std::string m_journalRootName;
  std::uint8_t m_cloudSideOpen = 0;
  std::string m_journalPath;
  int m_journalRecordCounter = 0;
  // Set once a write to the journal or one of its side files failed (a full
  // disk, say), so the host can tell that the journal is incomplete; never cleared.
  bool m_journalWriteFailed = false;
  // The side files opened for the journal (cloud file, preview copy, pixel
  // files), removed with the journal when a write to any of them failed.
  std::vector<std::string> m_journalSidePaths;
  // Lives exactly as long as the document: entity handles keep a weak reference
  // to tell whether their document was closed.
  std::shared_ptr<const int> m_lifeToken = std::make_shared<const int>(0);
  // The same life as a number, which entity handles keep without a count.
  catv5::document::DocumentLife m_life;
  std::uint8_t m_keepEdgeData = 0;

  // Extra link entries (hex texts) and their kinds, written by the document
  // property stream; the link index of each link kind, -1 in a part until the
  // kind's entries are added.
  std::vector<std::string> m_linkEntries;
  std::vector<int> m_linkKinds;
  std::array<int, 8> m_linkIndexByKind{};

  // Document identifiers: A, B and C (32 hex digits each), the same with "3B01"
  // before every byte, the "%x_%x_%x_%x" texts of B and C and those texts as
  // UTF-16LE hex text.
  std::string m_idA, m_idB, m_idC;
  std::string m_prefixedIdA, m_prefixedIdB, m_prefixedIdC;
  std::string m_idTextB, m_idTextC;
  std::string m_idTextUtf16B, m_idTextUtf16C;
  std::uint32_t m_documentPropertyLength = 0;

  // --- visualisation and representation tree ---
  // Module forms act on the work part and trace; both journal. Visualisation
  // always answers 0; the sphere 0, -5004 (visualisation off, negative radius,
  // null sphere) or -5305 (rep-collection document).
  int EnableVisualization() override;
  int SetBoundingSphere(const K7RBoundingSphere& sphere) override;
  enum class CgrCallForm { Module, Handle };
  static int EnableVisualizationIn(CCatiaV5File* document, CgrCallForm form);
  static int SetBoundingSphereIn(CCatiaV5File* document, const K7RBoundingSphere* sphere, CgrCallForm form);
  // The document's bounding sphere (radius -1: none given).
  K7RBoundingSphere m_boundingSphere;
  // The nodes, ids and counters of the representation tree; deleted with the document.
  CRepTree m_repTree;
  // The scene record of a collection's material at the output position, with
  // its shared indexes from the tree's counter; the bytes written.
  int WriteMaterialRecord(const K7RCGRMaterial* material);
  // Material and texture indexes of the flat visual list's bodies.
  int m_visualMaterialCounter = 0;
  // Where the next body's detail block starts in the surfacic buffer (m_hexText).
  std::uint32_t m_surfacicOffset = 0;
  // One body record of the tree, or of the visual record at the index, at the
  // output position (a CGR document only): the bytes written, or -1.
  int WriteBodyNode(CBodyCGR* body);
  int WriteVisualBody(int index);
  // Scene graph nodes at the output position (a CGR document only): a nested
  // collection with its subtree, a wire node; the bytes written, or -1.
  int WriteCollectionNode(CRepCollectionInside* collection);
  int WriteWireNode(K7RWireTessInside* wire);
  // The point or polyline node of the visual record at the index: bytes, or -1.
  int WriteVisualPoint(int index);
  int WriteVisualLine(int index);
  // The 20-byte sphere record (radius, 11.0, centre; zeros when absent) and the
  // transform record ("01" and 16 floats; "00" when absent), appended to text.
  static std::string& SphereRecordText(std::string& text, const K7RBoundingSphere* sphere);
  static std::string& TransformRecordText(std::string& text, const std::array<float, 16>* matrix);
  // A count record ("8100" for 0); the second argument is ignored. The bytes written.
  int WriteCountRecord(int n, int unused);
  // --- end of visualisation and representation tree ---

  // --- document data: file properties, preview, named views, scenes, sections ---
  // Module forms act on the work part; the handle forms call the ...In forms on
  // their own document, so both share the checks and the writer call. File
  // properties and preview dispatch by kind (document/FileProperties.cpp).
  int SetFileProperties(const K7RFileProperties& properties) override;
  int SetPreview(char* imageBytes, int size) override;
  int CreateNamedView(K7RPartNamedView* view) override;
  int CreateNamedView(K7RProductNamedView* view) override;
  int ProcessScenes() override;
  int CreateScene(const K7RScene* scene) override;
  int CreateSection(K7RSectionPlane* section) override;
  // 0, or -5018 (set before, an added property without a name); journals id 1
  // on success. The module form traces the call and its result.
  static int SetFilePropertiesIn(CCatiaV5File* document, const K7RFileProperties& properties, bool traced = false);
  // 0, -5501 (no bytes, size below 1) or -5502 (set before); the side copy beside the journal.
  static int SetPreviewIn(CCatiaV5File* document, const char* bytes, int size);
  // The 0-based number of the new named view, -6201, -6202, -6203 or -5603.
  static int CreatePartNamedViewIn(CCatiaV5File* document, const K7RPartNamedView* view);
  // Captures of a part (module forms on the work part, handle forms on their
  // own document; module/CaptureOps.cpp). CreateCapture: the new
  // capture's id (1-based), -6203 (not a part), -8111 (named view beyond the
  // part's), -5603 (no capture, or the work failed). The updates: 0, -1 (no id
  // array), -8113 (bodies below release index 6), -6203, -8112 (no such capture).
  int CreateCapture(const K7RCapture* capture) override;
  int UpdateCaptureWithBodies(int captureNumber, int count, const int* bodyIds) override;
  int UpdateCaptureWithAnnotations(int captureNumber, int count, const int* annotationNumbers) override;
  static int CreateCaptureIn(CCatiaV5File* document, const K7RCapture* capture);
  static int UpdateCaptureWithBodiesIn(CCatiaV5File* document, int captureNumber, int count, const int* bodyIds);
  static int UpdateCaptureWithAnnotationsIn(CCatiaV5File* document, int captureNumber, int count,
                                            const int* annotationNumbers);
  // Deep copy of the properties into this document; a part's material enters
  // m_bodyMaterials under the part root's key, a product's goes to its root
  // display override. Throws on a failed allocation, the document unchanged.
  void CopyFileProperties(const K7RFileProperties& properties);
  // Set once the file properties were copied.
  bool m_filePropertiesSet = false;
  // --- end of document data ---

protected:
  // Writes count bytes to stream, reversed while swapping is in effect.
  int WriteOrdered(std::FILE* stream, const void* data, int count);
  // Writes count bytes to stream in their order and records a failure.
  int WriteRaw(std::FILE* stream, const void* data, std::size_t count);
  int WriteCompactLengthTo(std::FILE* stream, int n);
  int WriteCompactIndexTo(std::FILE* stream, int value);
  bool EnterContainer(ContainerRegistry kind, int number, CContainerObject* container, bool replace);
  // Writes the running length at offset 8 and closes the output; false when a
  // write, seek or the close failed.
  bool FinishOutput();
  // Closes the output and removes the file: a failed save leaves no partial file.
  // FinishOutput and DiscardOutput are defined with the closing (document/DocumentClose.cpp).
  void DiscardOutput();

  bool m_writeFailed = false;
};

// The value with its four bytes in reverse order; the pointed value is unchanged.
std::uint32_t SwapBytes32(const std::uint32_t* value);

// The work part as a document object, or null without a session.
CCatiaV5File* WorkPartDocument();
