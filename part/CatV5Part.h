// The CATPart document object: everything a CATPart accumulates while the host
// builds its model, its three temporary streams and its registries.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DenseIdTable.h"
#include "core/document/RisingIdTable.h"
#include "core/document/IdTable.h"
#include "core/util/ShortIdList.h"
#include "core/util/SmallBlockPool.h"
#include "part/FilterRecord.h"
#include "part/GeometryRun.h"

class K7RDrwDatumElement;
class K7RViewSet;
struct SpecObjectEntry;
struct SpecLinkRecord;
struct SpecAttributeRecord;
using SpecObjectList = std::vector<std::unique_ptr<SpecObjectEntry>>;

// A copy of a host's annotation kept for the face or edge being built; the
// annotation writer derives its copies from it.
struct AnnotationCopy {
  virtual ~AnnotationCopy() = default;
};

// The part's own copy of a host annotation of one class.
template <typename T>
struct KeptAnnotation : AnnotationCopy {
  explicit KeptAnnotation(std::unique_ptr<T> copy) : annotation(std::move(copy)) {}
  std::unique_ptr<T> annotation;
};

// A short list of plain values from the writer's pool: the block, the count
// and the room in 16 bytes where a vector takes 24. It offers what the loop
// records use of a vector.
template <typename T, typename Pool = catv5::memory::InWriterPool>
class PooledList {
  static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
  using value_type = T;
  PooledList() = default;
  PooledList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  PooledList(const PooledList& other) { assign(other.begin(), other.end()); }
  PooledList& operator=(const PooledList& other) {
    if (this != &other) {
      PooledList copy(other);
      Swap(copy);
    }
    return *this;
  }
  PooledList(PooledList&& other) noexcept { Swap(other); }
  PooledList& operator=(PooledList&& other) noexcept {
    if (this != &other) {
      Release();
      Swap(other);
    }
    return *this;
  }
  ~PooledList() { Release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  void reserve(std::size_t count) {
    if (count > capacity_) Reallocate(count);
  }
  void push_back(const T& value) {
    const T copy = value;  // the value may stand in the list itself
    if (size_ == capacity_) Reallocate(capacity_ == 0 ? 1 : 2 * std::size_t{capacity_});
    data_[size_++] = copy;
  }
  template <std::forward_iterator It>
  void assign(It first, It last) {
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    size_ = 0;
    reserve(count);
    for (; first != last; ++first) data_[size_++] = static_cast<T>(*first);
  }
  void assign(std::size_t count, const T& value) {
    size_ = 0;
    reserve(count);
    for (; size_ < count; ++size_) data_[size_] = value;
  }

private:
  void Reallocate(std::size_t capacity) {
    T* block = static_cast<T*>(Pool::Allocate(capacity * sizeof(T)));
    if (size_ != 0) std::memcpy(block, data_, size_ * sizeof(T));
    if (data_ != nullptr) Pool::Free(data_, capacity_ * sizeof(T));
    data_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }
  void Release() {
    if (data_ != nullptr) Pool::Free(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }
  void Swap(PooledList& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

// Loop of the body being built (new topology method): its p-curve ids, the loop
// flag and each p-curve's orientation. The edge curve of each p-curve is the
// one that first named it, which the part's owner registry keeps for good (a
// loop is made only of p-curves that have one); the shell builder keeps the
// edges and loops it builds in its own lists.
// The record and its short lists come from the writer's pool: a part keeps one
// per loop until its body is built.
struct LoopRecord {
  CATV5_POOLED_BLOCK
  PooledList<int> pcurveIds;
  int loopFlag = 0;
  PooledList<std::uint8_t> orientations = {};
  int Count() const { return static_cast<int>(pcurveIds.size()); }
};

// Face of the body being built (new topology method): its orientation and its
// loop records (owned by the part's loop registry). The face's attributes
// (colour, transparency, selection sets, annotations) stay in the part's tables
// by face id, and the shell builder keeps what it builds in its own lists: the
// record keeps only what the builder walks. Record and list come from the
// transient pool: the builder consumes the record before its loops are made.
struct K7RGEOMFace {
  CATV5_TRANSIENT_BLOCK
  K7RGEOMFace() = default;
  explicit K7RGEOMFace(bool faceOrientation) : orientation(faceOrientation) {}
  virtual ~K7RGEOMFace() = default;

  bool orientation = false;
  PooledList<LoopRecord*, catv5::memory::InTransientPool> loops;
};
using FaceRecord = K7RGEOMFace;

// One entity of a selection set: sixteen ints, beginning 1, entity id, entity kind.
struct SelectionSetMemberRecord {
  std::array<int, 16> words{};
};

// A publication of a body, face or edge: kind, published object id, the
// sub-element numbers and the name.
struct PublicationRecord {
  int kind = 0;
  int objectId = 0;
  int bodyId = 0;
  std::vector<int> subElements;
  std::string name;
};

// Sub-element references name a face or an edge of a body by its number: a
// digit count and five digit slots, least significant digit first (0 has no
// digit). Member records hold each digit as its character code ('0' is 48),
// publication records as its value.
enum class SubElementDigitForm : std::uint8_t { CharacterCode, Value };
inline constexpr int kMaxSubElementNumber = 99999;
using SubElementReference = std::array<int, 6>;
// The reference of a number; nothing for a number outside 0..99999.
std::optional<SubElementReference> FormSubElementReference(int number, SubElementDigitForm form);

// A vertex the shell builder found: the edge curves around it in the order its
// walk met them, and for each whether the vertex lies at its end (1) or start
// (0). Both lists stand in the table's flat lists, from `first` on.
struct ShellVertexRecord {
  int vertexId = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  int Count() const { return static_cast<int>(count); }
};

// The shell builder's vertex records by vertex number, in number order, in one
// list: the numbers of a build are handed out one after another, so a record
// is found at its offset from the first; an erased record leaves a gap. The
// records' members stand one after another in two flat lists of the table.
class ShellVertexTable {
public:
  // The record of the number, a new one (without members) when it had none.
  ShellVertexRecord& operator[](int number);
  // The record of the number, null when it has none.
  ShellVertexRecord* Find(int number);
  void Erase(int number);
  // Gives the record its members: the edge curves and their end flags (as many).
  void SetMembers(ShellVertexRecord& record, const std::vector<int>& edgeCurves,
                  const std::vector<std::uint8_t>& atEnd);
  int EdgeCurve(const ShellVertexRecord& record, std::size_t i) const { return edgeCurves_[record.first + i]; }
  std::uint8_t AtEnd(const ShellVertexRecord& record, std::size_t i) const { return atEnd_[record.first + i]; }
  std::size_t size() const { return live_; }
  // Room for so many more members, taken at once.
  void ReserveMembers(std::size_t members) {
    edgeCurves_.reserve(edgeCurves_.size() + members);
    atEnd_.reserve(atEnd_.size() + members);
  }
  // Gives back the room the lists grew beyond their entries.
  void ShrinkToFit() {
    entries_.shrink_to_fit();
    edgeCurves_.shrink_to_fit();
    atEnd_.shrink_to_fit();
  }
  void clear() {
    std::vector<Entry>().swap(entries_);
    std::vector<int>().swap(edgeCurves_);
    std::vector<std::uint8_t>().swap(atEnd_);
    live_ = 0;
  }
  // Calls visit(record) for every record in number order while it gives true.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (Entry& entry : entries_) {
      if (Alive(entry) && !visit(entry.record)) return;
    }
  }
  // The same with each record's number: visit(number, record).
  template <typename Visit>
  void ForEachNumbered(Visit visit) const {
    for (const Entry& entry : entries_) {
      if (Alive(entry) && !visit(entry.number, entry.record)) return;
    }
  }

private:
  // An erased entry keeps its place, marked by a first member no record has.
  struct Entry {
    int number = 0;
    ShellVertexRecord record;
  };
  static constexpr std::uint32_t kErased = 0xFFFFFFFFu;
  static bool Alive(const Entry& entry) { return entry.record.first != kErased; }
  // The position of the number's entry, or of the first entry above it.
  std::size_t Position(int number) const;

  std::vector<Entry> entries_;
  std::vector<int> edgeCurves_;
  std::vector<std::uint8_t> atEnd_;
  std::size_t live_ = 0;
};

// One table-of-contents entry of the file: 216 bytes as 54 words; the fourth is
// the entry's size.
using TocEntry = std::array<std::uint32_t, 54>;

// Temporary streams of a part, in the order they are opened.
enum class PartTempStream { Cgm = 0, Mfb1 = 1, Mfb2 = 2 };

class CCatV5Part : public CCatiaV5File {
public:
  // Opens the output ("wb") and the temporary streams "cgm", "mfb1", "mfb2" in
  // the temporary directory. The error state tells: 0, -1 output, -2 to -4 the
  // temporary stream that did not open (then nothing stays open or on disk).
  CCatV5Part(const char* fileName, bool keepId, const char* idText);
  // Frees everything the part owns; a part that was never closed also releases
  // its entities, closes its streams and removes its temporary and output files.
  ~CCatV5Part() override;

  // Set-up: release, default body properties, journal take-over, identifiers,
  // then slots 61/62 build the part's initial spec objects; always 0.
  int InitializePartDocument(const K7RPartOpt* options, bool moduleApi);
  int PrepareDocument() override;
  int BuildDocument() override;
  // The file at close: the first block and every stream up to the annotation
  // containers (1, or -5604), then the property streams (1, or -5605).
  int SaveDocument() override;
  int SaveStreams() override;
  int WriteFirstBlock();
  // The containers from the product container to the CGR container and the
  // optional ones; a negative result stops the save.
  int WritePartStreams();
  // The product container (stream and blocks), for release indexes 0 to 6 and
  // from 7 on; 0 or the save failure code.
  int WriteProductStream(const char* outputPath);
  int WriteProductStreamR17(const char* outputPath, int releaseIndex);
  int WriteProductContainer(int releaseIndex);
  // The table of contents, written last at close (its start is the running length).
  int WriteTableOfContents() override;
  // 0 to 7 from the annotation, material and camera container flags.
  int LayoutIndex();
  // The table's byte length by the layout formula.
  std::uint32_t TableOfContentsLength(bool withPreview) const;

  // The "K7RMaterial" journal record of a material applied to an entity, with
  // the entity's id; an empty body for a null material. Always 0. The callers
  // write it only while the journal is on.
  int JournalMaterial(const K7RMaterial* material, int entityId);
  // The "K7RPartNamedView" record of a named view: 0.
  int JournalNamedView(const K7RPartNamedView* view, int entityId);
  // The six annotation records ("K7RDrwDatumElement" ... "K7RDrwText") with
  // the entity's id (0 for an annotation on the part itself): 0.
  int JournalDatumElement(const K7RDrwDatumElement* annotation, int entityId);
  int JournalDatumTarget(const K7RDrwDatumTarget* annotation, int entityId);
  int JournalFlagNote(const K7RDrwFlagNote* annotation, int entityId);
  int JournalGeometricalTolerance(const K7RDrwGeometricalTolerance* annotation, int entityId);
  int JournalRoughness(const K7RDrwRoughness* annotation, int entityId);
  int JournalText(const K7RDrwText* annotation, int entityId);
  // Annotations on the part itself: 0, or the intake's code with nothing changed.
  int SetAnnotation(K7RDrwDatumTarget* annotation) override;
  int SetAnnotation(K7RDrwDatumElement* annotation) override;
  int SetAnnotation(K7RDrwRoughness* annotation) override;
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation) override;
  int SetAnnotation(K7RDrwFlagNote* annotation) override;
  int SetAnnotation(K7RDrwText* annotation) override;

  // --- set-up feature writers (objects 1 to 14, bodies, layers and filters) ---
  void BuildPartSpec();
  int BuildLayersAndFilters();
  int AddCatalogManager();
  int AddPartRoot();
  int AddReferencePlaneXY();
  int AddReferencePlaneYZ();
  int AddReferencePlaneZX();
  int AddAlgorithmConfiguration(std::uint32_t ownerObjectId, const char* idA, const char* idB, const char* idC,
                                const char* idD, const char* componentLinkCode, const char* configurationLinkCode);
  int AddPartBody(int firstFeatureObjectId, const K7RBodyProp* properties);
  int AddHybridBody(const K7RBodyProp* properties, int parentObjectId, int parentBodyId);
  int AddDefaultValuesBag();
  int AddMechanicalPartProperties();
  int AddVolumeMeasure();
  int AddAreaMeasure();
  int AddMassMeasure();
  int AddDefaultLayers();
  int AddDefaultFilters();
  // Appends an object to the part root's feature list; 0, or -1 for a bad id or
  // class text or a part without its root.
  int AddToPartFeatureList(int objectId, const char* classHex);
  // --- end of set-up feature writers ---

  // --- product-structure container and bill of material ---
  // Product objects built at close and appended to m_productSpecObjects, in the
  // order catalog manager, root, bag, shape, [BOM manager, BOM properties],
  // connector/publishing pairs. Each returns 0, or a negative result with
  // nothing appended: a release index outside 0..18, a call out of that order
  // (the fixed object numbers would not hold) or a malformed publication record.
  static constexpr int kProductBadState = -1;
  static constexpr int kProductBadPublication = -2;
  int BuildProductStructure();
  int AddProductRootObject(const K7RFileProperties& properties);
  int AddRepresentationBagObject();
  int AddShapeRepresentationObject();
  int AddBomManagerObject(const K7RFileProperties& properties);
  int AddBomPropertyObjects(const K7RFileProperties& properties);
  int AddConnectorObject(const PublicationRecord& publication);
  int AddPublishingObject(const PublicationRecord& publication);
  // Fill the product root's first and last data records from the connector list;
  // 0 (nothing to do without connectors) or kProductBadState.
  int FillConnectorsAttribute();
  int FillPubConnectorsAttribute();
  // Everything after the catalog manager in calling order: root, bag, shape, the
  // BOM objects when the properties have added properties, a connector and a
  // publishing object per well-formed publication, then the two fills.
  int AddProductObjects(const K7RFileProperties& properties);
  // The document's file properties with their texts (and added properties'
  // names and texts) blanked, for the product objects; the document's record is
  // released, so nothing is freed twice. Null when none were set.
  std::unique_ptr<K7RFileProperties> TakeProductFileProperties();
  // Whether an added property makes a BOM property object at the release: a
  // name, and a magnitude from 0 up to the release's limit (exclusive).
  static bool IsBomPropertySupported(const AddedPropertyEntry& entry, int releaseIndex);
  static int BomMagnitudeLimit(int releaseIndex);
  // The connector's techno-link text; empty for a malformed record.
  static std::string TechnoLinkText(const PublicationRecord& publication);
  static bool IsPublicationWellFormed(const PublicationRecord& publication);

  // The document's file properties (set by SetFileProperties; null when unset).
  std::unique_ptr<K7RFileProperties> m_fileProperties;
  // Object numbers of the connectors built, in order, and the publishing count.
  std::vector<int> m_connectorObjects;
  int m_publishingCount = 0;
  // Object number of the BOM manager (0 when none).
  int m_bomManagerObject = 0;
  // --- end of product-structure container and bill of material ---

  // --- geometry, B-rep and part spec streams ---
  // Result of a save step whose input is inconsistent or whose read, write or
  // removal failed; the file is then not reported as written.
  static constexpr int kSaveStepFailed = -5604;

  // Each writer returns 0, or kSaveStepFailed. The geometry container: its
  // size L + 5 is recorded, the running length grows by L + 5 and its blocks.
  int WriteGeometryStream();
  // The B-rep container: two counters recorded, the running length grows by both.
  int WriteBRepStreams();
  // See-body and B-rep-mode data into m_streamBuffer (the container write-outs
  // append the blocks, write and record). The B-rep-mode builder is the last
  // reader of the entities: it deletes them and nulls their registry entries.
  int BuildSeeBodyStream();
  int BuildBRepModeStream();
  // The standard container data (little-endian): recorded as the standard total;
  // the kept blocks are released. The running length grows with the blocks.
  int WriteStdStream();
  // 4096 zero bytes (radius below 1e-12, signed), else the part's nested CGR
  // store (SaveAsCgr); then the CCGRCont blocks.
  int WriteCgrContainer();
  // The annotation group's geometry stream and its B-rep stream (one default
  // plane each): written, their sizes recorded and added to the running length.
  int WriteReleaseTagRecords();
  int WriteAnnotationBRepStream();
  // The part spec stream for release indexes 0..6, and 7..18: completes the
  // objects, writes the stream and records its size; the running length is
  // advanced by WritePartContainer. The parameters are released afterwards.
  int WritePartSpecStream();
  int WritePartSpecStreamR17(int releaseIndex);

  // One axis-system record of the geometry container, filled by the axis-system entity.
  struct AxisSystemRecord {
    std::uint32_t value = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint32_t length = 0;  // d
    std::uint8_t byte = 0;
    std::string hex;
  };
  std::map<int, AxisSystemRecord> m_axisSystemRecords;
  // Object id of the feature of the axis system made last (the current one); 0 before the first.
  int m_currentAxisSystemObjectId = 0;
  // Bounding-sphere radius of the part's tessellation; -1 when not set.
  float m_boundingSphereRadius = -1.0f;
  // --- end of geometry, B-rep and part spec streams ---

  // --- container write-outs of a part ---
  // Places in m_streamSizes of the sizes the stream writers record for the
  // table of contents, in the order the file layout lists them.
  enum StreamSizeSlot : int {
    kIndexStreamSize,
    kDirectorySize,
    kProductContainerSize,
    kPartSpecStreamSize,
    kGeometryContainerSize,
    kBRepCounter1,
    kBRepCounter2,
    kSeeBodyTotal,
    kBRepModeTotal,
    kStandardTotal,
    kCgrContainerSize,
    kSelectionSetStreamSize,
    kMaterialStreamSize,
    kCameraStreamSize,
    kAnnotationStream1Size,
    kAnnotationStream2Size,
    kAnnotationStream3Size,
    kReleaseTagRecordsSize,
    kReleaseBlockSize,
    kDocumentPropertySize,
    kStorageProperty2Size,
    kCatia1Size,
    kStreamSizeSlotCount
  };
  // The recorded size of a slot (0 until recorded).
  int& StreamSize(StreamSizeSlot slot);

  // The part's own feature containers. Each builds its container, writes its
  // bytes and adds to the running length what the stream-size table gives; the bytes
  // written, or -1 (nothing written) when the built container does not have its
  // fixed size.
  // Part spec blocks: adds the recorded part spec stream size as well.
  int WritePartContainer();
  // See-body and B-rep-mode: the prepared stream buffer with the container's
  // bytes appended, in one write; the buffer's size is recorded and it is released.
  int WriteSeeBodyContainer();
  int WriteBRepModeContainer();
  // Standard container blocks (little-endian): the standard total grows by them
  // and the running length by the standard total.
  int WriteStdContainer();
  int WriteDrwContainer();
  // The material container's stream from m_materialSpecObjects and the material
  // string table, for release indexes 0 to 6 and from 7 on (the argument must be
  // the part's release index): 0, its size recorded (the container write-out adds
  // it to the running length) and the list's headers and data parts freed; or
  // kSaveStepFailed (nothing written when the stream could not be built).
  int WriteMaterialStream();
  int WriteMaterialStreamR17(int releaseIndex);
  // Material and camera blocks: add the recorded stream size as well.
  int WriteMaterialContainer();
  int WriteCameraContainer();
  int WriteCameraStartupContainer();
  // The camera container's stream from m_cameraSpecObjects and the camera
  // stream strings, in the same form at every release index: 0, its size
  // recorded and the list's headers and data parts freed; or kSaveStepFailed.
  int WriteCameraStream();

  // The prepared stream buffer: the see-body or B-rep-mode data, begun by its
  // stream writer; the container write-out appends its blocks and writes it.
  std::vector<std::uint8_t> m_streamBuffer;
  // --- end of container write-outs of a part ---

  // --- save-time completion, geometrical sets and parameters ---
  // A step found an object or record it completes missing or malformed.
  static constexpr int kSaveStepIncomplete = -1;

  // The save-time steps in their order: body lists and materials, catalog links,
  // the annotation link, display properties, the annotation set, datum
  // references, captures, the parameter set. Every step runs; the first negative
  // result of a step, else 0.
  int RunSaveTimeSteps();
  // Rebuilds the catalog manager's "catalogLinks" from the document-link kinds.
  int UpdateCatalogLinks();
  // Part-root "VPGlobal", "VPAsm" and "MaterialLiteral" from the display
  // properties and the part material literal.
  int AddPartDisplayProperties();
  // Fills each capture's placeholders from its annotation and body lists, then
  // empties the lists.
  int CompleteCaptureLinks();
  int AddTPSDatumReferences();
  // The object the part root's annotation link names (0 when none).
  int AnnotationLinkObjectId() const;

  // A "Material" literal under the owner object: its object id, or -1 for an
  // owner that is not an object of the list.
  int AddMaterialLink(int ownerObjectId, const char* materialName, std::uint8_t ownerFlag);
  // Applies one pending material to its owner (body id 0 for the part itself):
  // its literal in the part, its group in the material list. 0; -1 (nothing
  // written) for no material, an owner outside the part or a body without
  // feature list; AddMaterial's refusal (the literal stays) as it reports it.
  int ApplyBodyMaterial(int ownerObjectId, const K7RMaterial* material, int bodyId);
  // Applies the pending materials, then gives every body "_FtrList",
  // "ResultOUT" and "MaterialLiteral" data attributes.
  int CompleteBodyFeatureLists();

  // A geometrical set (ordered or not) under the part, the main body (parent
  // object id, no parent body) or a body: 0; -1 (nothing created) for missing
  // properties or a bad parent. A material the release allows is written with
  // the set: its literal, then its group in the material container's list.
  int AddGeometricalSet(const K7RBodyProp* properties, int parentObjectId, int parentBodyId, bool ordered);

  // The "ParameterSet" object under the part root and one literal per parameter
  // the release knows; 0, or -1 without a part root.
  int AddParameterSet(ParameterSetRecord record);
  void AddParameters(ParameterSetRecord record, std::uint32_t setObjectId);
  // Whether the parameter gets a literal at the part's release.
  bool IsParameterWritten(const K7RParameter& parameter) const;
  // New strings of a parameter's list of values, by the literal's object id, for
  // the spec stream to register; null when the object listed none.
  const std::vector<std::string>* ParameterListNames(std::uint32_t objectId) const;

  // Body-writer pieces the geometrical sets share (defined with the body writers).
  static std::string BodyGlobalValue(const K7RBodyProp* properties);
  static std::string BodyMeshValue(const K7RBodyProp* properties);
  static std::optional<std::string> BodyStyleValue(int type, int thickness);
  void RegisterBodyLayer(const K7RBodyProp* properties);
  std::string BodyDisplayName(const K7RBodyProp* properties, int own, int other);
  // The properties' material when the release allows its kind; null otherwise
  // (a refused one is logged and counted).
  const K7RMaterial* AcceptedBodyMaterial(const K7RBodyProp* properties);
  // --- end of save-time completion, geometrical sets and parameters ---

  // --- material writer ---
  // A material applied in the part becomes its group of objects in
  // m_materialSpecObjects (materials/MaterialWriter.h tells the order). The
  // callers prepare the material (their own copy, kind allowed by the release),
  // write the receiving object's material link and set m_materialContainerFlag.
  // AddMaterial: 0; kMaterialRefused, with nothing written, for a null material,
  // a release index outside 0..18, or an analysis record that is not of the
  // given kind (a missing record counts as all zero values of the kind).
  static constexpr int kMaterialRefused = -1;
  int AddMaterial(const K7RMaterial* material, std::uint32_t analysisKind, std::uint32_t entityObjectNumber);
  // The rendering object: 0. The other writers, shared with the product: part/MaterialWriters.def.
  int AddRenderingMaterial(K7RRendering rendering);
#define CATV5_MATERIAL_WRITER(Name, Parameters) int Name Parameters;
#include "part/MaterialWriters.def"
  // The material link base (m_linkIndexByKind of the material links); -1 until
  // AddMaterialDocumentLinks set it.
  int MaterialLinkBase() const;

  // Set by the first material's catalog; never cleared.
  std::uint8_t m_materialCatalogWritten = 0;
  // Lookups of names and keys that the writing order should have registered and
  // found missing (each also traced); 0 in a correct writing order.
  int m_materialLookupMisses = 0;
  // --- end of material writer ---

  // --- annotation writer: set-up, annotation set, views (annotations/) ---
  // The first annotation or capture of the part: AddTPSReleaseData,
  // InitializeAnnotationContainers, AddTPSCatalogManager, then the
  // first-annotation and annotations flags; nothing when the set-up ran. 0.
  int RunAnnotationSetup();
  int AddTPSReleaseData();
  // Creates the annotation set in the part spec list; its number, kept in
  // m_annotationReleaseObjectId.
  int CreateAnnotationSet();
  int InitializeAnnotationContainers();
  int AddAnnotationCatalogManager();
  int AddDrwStandard();
  int AddTPSCatalogManager();
  // One "Activity" object after an annotation's feature: its number.
  int AddActivity();
  // Completes the annotation set at save with the annotation, view and
  // capture lists; 0 (a part without its set is left unchanged).
  int AddTPSAnnotationSet();
  // The annotation link index L (-1 before the set-up).
  int AnnotationLinkIndex() const;
  // An annotation view on the plane (nine doubles): "CATTPSView" V in the part
  // spec list, the drafting objects W..W+6 in the first annotation list; V.
  int AddTPSView(const double* viewPlane, bool textLink);
  int AddDrwView();
  int AddDrwSolveManager();
  int AddDrwAbsoluteAxis(const double* viewPlane);
  int AddDrwSketchSupport(const double* viewPlane);
  int AddDrw2DAxisOrigin();
  int AddDrw2DAxisHDirection();
  int AddDrw2DAxisVDirection();
  int AddDrwDressUp(bool textLink);
  // The three annotation container streams (0-6 and 7+ forms): 0 with the
  // size recorded, or kSaveStepFailed.
  int WriteAnnotationStream1();
  int WriteAnnotationStream2();
  int WriteAnnotationStream3();
  int WriteAnnotationStream1R17(int releaseIndex);
  int WriteAnnotationStream2R17(int releaseIndex);
  int WriteAnnotationStream3R17(int releaseIndex);
  // At save, with the annotation-container flag: the first stream, the
  // container's property blocks, the second and third streams, the
  // release-tag records, the release block and the group's storage block
  // (570 bytes); 0 or kSaveStepFailed.
  static constexpr std::size_t kAnnotationStorageBlockSize = 570;
  int WriteAnnotationContainers();
  // Set once the set-up ran.
  std::uint8_t m_firstAnnotationFlag = 0;
  // Views written (each incremented before use) and their feature numbers.
  int m_annotationViewCounter = 0;
  std::vector<std::uint32_t> m_annotationViews;
  // Text annotations (TextAnnotation.cpp): the "CATTPSText" feature F (which
  // writes the "DrwText" body B and its companions after it), F.
  int AddTPSText(K7RDrwText* copy, bool standalone);
  int AddDrwText(K7RDrwText* copy);
  // The "DrwText" body of lines in the given properties and placement (B);
  // "AssocOri" only when asked (a flag note's body has none). A negative
  // frame colour channel sets all three to 255 in the properties.
  int AddDrwTextBody(K7RTextProperties& properties, const K7RViewSet& viewSet, int lineCount, const K7RText* lines,
                     bool assocOri);
  // Drafting sub-objects (FramePosition.cpp, Leaders.cpp): the spec link to
  // the TPS feature numbered reference + 2; the frame (0); the associative
  // position (its number); the annotation position (0); the orientation (0);
  // the leader (its number).
  std::string SpecLink(std::uint32_t reference) const;
  int AddDrwAnnFrame(int frameKind, std::uint32_t owner);
  int AddDrwAssociativePosition(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwAnnotationPosition(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwAssociativeOrientation(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwLeader(int pointCount, const double* x, const double* y, int attach, std::uint32_t owner, int anchorPoint,
                   int gapCount, const double* gaps, int nestedCount, std::uint8_t pointAssociation,
                   std::uint8_t noPosition);
  // The leaders of an annotation (and, when nested, their nested leaders) as
  // "DrwLeader" objects; the first gets a position when firstPosition is 1;
  // the owner's drafting object gets their "LeaderList" link. 0.
  int AddTPSLeaderList(int count, const K7RLeader* leaders, std::uint32_t annotation, std::uint32_t owner,
                       std::uint32_t attach, bool nested, std::uint8_t firstPosition);
  // Annotation fonts (Fonts.cpp): the font reference number (49 + position in
  // the font list) of the annotation's font, registered on first use; at
  // save, the drawing catalog manager and the font mapping table in the
  // second annotation list and the V4 font descriptors. 0.
  int RegisterAnnotationFont(const K7RTextProperties& properties);
  int AddDrawingResources();
  int AddDrawingCatalogManager();
  int AddDrwMappingTable();
  catv5::annotations::AnnotationFontTable m_annotationFontTable;
  std::vector<catv5::annotations::AnnotationFontUse> m_annotationFonts;
  std::vector<std::string> m_v4FontDescriptors;
  // Text style and sub-texts of a drafting body B (TextStyle.cpp), written in
  // this order right after B's activity: the style (B + 2, returns its
  // number), then per sub-text a "DrwSubText" (0) and its "LittSubText" (0).
  int AddDrwTextStyle(const K7RTextProperties* properties);
  int AddDrwSubText(std::uint32_t owner);
  int AddLittSubText(const char* text);
  // The datum element's drafting body "DrwDatumFeature" F (DatumBodies.cpp):
  // registers the datum's font and appends its V4 element; F.
  int AddDrwDatumFeature(const K7RDrwDatumElement* datum);
  // Datum elements and datum targets (DatumAnnotations.cpp, DatumTarget.cpp):
  // the datum's TPS feature D and its drafting objects (non-semantic on the
  // part, semantic on an entity), D; the target's TPS feature N (datumFound
  // set when a semantic target's datum was found), N; one "FirstDim" or
  // "SecondDim" length parameter, its number; the target's drafting object,
  // which also appends its V4 element, its number.
  int AddTPSDatumElement(const K7RDrwDatumElement* datum, bool nonSemantic);
  int AddTPSDatumTarget(const K7RDrwDatumTarget* target, std::uint8_t& datumFound, bool standalone);
  int AddTPSDimensionParameter(double value, bool first);
  int AddDrwDatumTarget(const K7RDrwDatumTarget* target);
  // A datum element that passed the intake (part or entity): the next datum
  // number, entered with the label in m_datumLabelMap; then, once its feature
  // D is written, the number -> D entry of m_datumObjectIds.
  int RegisterDatumLabel(const char* label);
  void RecordDatumElement(int datumNumber, int feature);
  // At save, right after the second annotation stream: the V4 elements into
  // the V4 annotation container, counted in that stream's bytes; 0 or
  // kSaveStepFailed.
  int WriteV4AnnotationElements();
  // V4 elements of the annotations (hex texts in creation order, each written
  // behind a 32-bit word of its own) and the number of the next one.
  std::vector<std::string> m_v4AnnotationElements;
  std::uint32_t m_v4ElementCounter = 3;
  // Roughness symbols (Roughness.cpp): the "CATTPSRoughness" feature T, which
  // writes the "DrwRough"/"DftRough" body B and its companions; T. The body
  // normalises the copy's contact and type.
  int AddTPSRoughness(K7RDrwRoughness* copy, bool standalone);
  int AddDrwRoughness(K7RDrwRoughness* copy);
  // Captures (Capture.cpp): the "CATTPSCapture" feature N on the view numbered
  // view (0: none), from a checked copy of the host's capture; N. From release
  // index 6 its "DrwText" body (AddDrwCaptureText) and companions follow.
  int AddTPSCapture(const K7RCapture* capture, std::uint32_t view);
  int AddDrwCaptureText(const K7RCapture* copy);
  // The "K7RCAPTURE" journal record (entity id -1) of the host's capture. 0.
  int JournalCapture(const K7RCapture* capture, std::uint32_t view);
  // Captures made so far (the id of the last); each capture's annotation
  // numbers and body values also as sets, so a repeated id is found at once.
  int m_captureCount = 0;
  std::vector<std::set<int>> m_captureAnnotationSets;
  std::vector<std::set<std::uint32_t>> m_captureBodySets;
  // Flag notes (FlagNote.cpp): the "CATTPSFlagNote" feature N, which writes
  // the "DrwText" body D and its companions after it; N. The URL map: URL ->
  // number of its link template (template k of m_linkEntries is k + 10).
  int AddTPSFlagNote(K7RDrwFlagNote* copy, bool standalone);
  int AddDrwFlagNote(K7RDrwFlagNote* copy);
  std::map<std::string, int, std::less<>> m_flagNoteUrlNumbers;
  // Geometrical tolerances (GeometricalTolerance.cpp): the "CATTPSNonSemanticGDT"
  // feature T (standalone 1: not on geometry), which writes the "DftGDT" body
  // B and its companions after it; T.
  int AddTPSGeometricalTolerance(K7RDrwGeometricalTolerance* copy, std::uint8_t standalone);
  int AddDrwGeometricalTolerance(K7RDrwGeometricalTolerance* copy);
  // --- end of annotation writer ---
  // Geometry links (GeometryLinks.cpp): the geometric component "CATMmrRGE" G
  // naming the annotated feature, the user surface "CATMmrTTRS" U (which cites
  // U - 1, the component written just before), the datum label L (owner L - 1
  // when previous, else L - 3). Each returns its object number.
  int AddTPSGeometricComponent(int geometryType, std::uint32_t reference, std::uint32_t feature);
  int AddTPSUserSurface(const double* point, const double* line, const double* plane, int geometryType,
                        const double* viewPlane);
  int AddTPSLabel(const char* label, bool previous);
  int m_geometricComponentCounter = 0;
  int m_userSurfaceCounter = 0;
  // Annotations set on faces and edge curves (EntityAnnotations.cpp): the
  // part's own copy, its kind and running number, under (topology kind, id),
  // in call order; the shell builder hands them to the faces and edges it builds.
  struct TopologyAnnotation {
    int kind;  // AnnotationKind
    int number;
    std::shared_ptr<AnnotationCopy> copy;
  };
  std::multimap<std::pair<int, int>, TopologyAnnotation> m_topologyAnnotationCopies;

  // Registries of the body being built (the first value for a key stays).
  void AddFaceColor(int faceId, const K7RColor* color);
  K7RColor GetFaceColor(int faceId) const;
  void AddFaceTransparency(int faceId, const int* transparency);
  int GetFaceTransparency(int faceId) const;
  void AddFace(int faceId, std::unique_ptr<FaceRecord> face);
  const FaceRecord* GetFace(int faceId) const;
  void RemoveFace(int faceId);
  void AddLoop(int loopId, std::unique_ptr<LoopRecord> loop);
  const LoopRecord* GetLoop(int loopId) const;
  LoopRecord* GetLoop(int loopId) {
    const std::unique_ptr<LoopRecord>* loop = m_loops.Find(loopId);
    return loop != nullptr ? loop->get() : nullptr;
  }
  void AddEdgeCurvePCurves(const std::vector<int>* pcurves, int edgeCurveId);
  void AddEdgeCurvePCurves(const int* pcurves, std::size_t count, int edgeCurveId);
  // A copy of the p-curve list of an edge curve, or nothing.
  std::optional<std::vector<int>> GetEdgeCurvePCurves(int edgeCurveId) const;

  // Class slots of the spec containers: a new key gets the container's counter
  // plus 16 (plus the base for materials); -1 for an unknown key.
  void AddClassSlot(int classKey);
  int GetClassSlot(int classKey) const;
  void AddProductClassSlot(int classKey);
  int GetProductClassSlot(int classKey) const;
  void AddMaterialClassSlot(int classKey, int base);
  int GetMaterialClassSlot(int classKey) const;
  void AddAnnotationClassSlot(int classKey);
  int GetAnnotationClassSlot(int classKey) const;

  // Face pairs of the shell builder's eight edge sets (set 1 to 8).
  void AddShellEdgeFaces(int set, int edgeId, std::pair<double, double> faces);
  const std::map<int, std::pair<double, double>>& ShellEdgeFaces(int set) const;

  // Use counts of feature names and named-view names; -1 when unknown.
  void SetNameUseCount(int nameId, int count);
  int GetNameUseCount(int nameId) const;
  void SetCameraNameUseCount(int number, int count);
  int GetCameraNameUseCount(int number) const;
  bool AddCameraName(const char* name);
  int FindCameraName(const char* name) const;

  // Annotations on faces and edge curves, per kind: the annotation id, and the
  // running annotation number; lookups give the count (or -1) and copies.
#define CATV5_ANNOTATION_KIND(Kind, Plural)                                                          \
  void AddTopology##Kind(int topologyId, int annotationId);                                        \
  int GetTopology##Plural(int topologyId, std::vector<int>& ids, std::vector<int>& numbers) const; \
  bool AddBuiltEdge##Kind(int edgeObjectId, std::shared_ptr<AnnotationCopy> annotation, int number); \
  bool AddBuiltEdge##Kind##ByIndex(int edgeIndex, std::shared_ptr<AnnotationCopy> annotation);      \
  bool AddBuiltFace##Kind(int faceObjectId, std::shared_ptr<AnnotationCopy> annotation, int number);
#include "part/AnnotationKinds.def"

  // The annotation kinds, in the order of their registries.
  enum AnnotationKind : int {
#define CATV5_ANNOTATION_KIND(Kind, Plural) kAnnotation##Kind,
#include "part/AnnotationKinds.def"
    kAnnotationKindCount
  };

  // Attributes of the edge or face being built.
  bool AddBuiltEdgePublication(int edgeIndex, const char* name);
  bool AddBuiltEdgeSelectionSet(int edgeIndex, int setId);
  bool AddBuiltFaceColor(int faceObjectId, const K7RColor& color);
  bool AddBuiltFaceTransparency(int faceObjectId, int transparency);
  bool AddBuiltFaceSelectionSet(int faceObjectId, int setId);
  bool AddBuiltFacePublication(int faceObjectId, const char* name);
  void AddPublishedEdge(int edgeObjectId) { m_publishedEdges.push_back(edgeObjectId); }
  void AddSelectedEdge(int edgeObjectId) { m_selectedEdges.push_back(edgeObjectId); }
  void AddEdgeId(int id) { m_edgeIds.push_back(id); }
  void AddFaceId(int id) { m_faceIds.push_back(id); }
  // What the faces and edges being built carry, for the body writers.
  const std::multimap<int, K7RColor>& BuiltFaceColors() const { return m_builtFaceColors; }
  const std::multimap<int, int>& BuiltFaceTransparencies() const { return m_builtFaceTransparencies; }
  const std::multimap<int, int>& BuiltFaceSelectionSets() const { return m_builtFaceSelectionSets; }
  const std::multimap<int, std::string>& BuiltFacePublications() const { return m_builtFacePublications; }
  const std::multimap<int, std::string>& BuiltEdgePublications() const { return m_builtEdgePublications; }
  const std::multimap<int, int>& BuiltEdgeSelectionSets() const { return m_builtEdgeSelectionSets; }
  const std::multimap<int, std::shared_ptr<AnnotationCopy>>& BuiltFaceAnnotations(AnnotationKind kind) const;
  const std::multimap<int, int>& BuiltFaceAnnotationNumbers(AnnotationKind kind) const;
  const std::multimap<int, std::shared_ptr<AnnotationCopy>>& BuiltEdgeAnnotations(AnnotationKind kind) const;
  const std::multimap<int, int>& BuiltEdgeAnnotationNumbers(AnnotationKind kind) const;
  const std::multimap<int, std::shared_ptr<AnnotationCopy>>& BuiltEdgeAnnotationsByIndex(AnnotationKind kind) const;

  // Publications and selection sets of faces and edge curves.
  void AddTopologyPublication(int topologyId, const char* name);
  // The first name under the id, or nothing.
  std::optional<std::string> GetTopologyPublication(int topologyId) const;
  void AddTopologySelectionSet(int topologyId, int setId);
  // The set ids in insertion order; -1 (and none) when there is none.
  int GetTopologySelectionSets(int topologyId, std::vector<int>& sets) const;
  // The same records kept apart by kind for the face and edge-curve attribute
  // calls: a face id counts on from the last topology id and may equal an edge
  // curve's entity id. Each Add also enters the kindless registry above.
  enum TopologyKind : int { kTopologyFace = 0, kTopologyEdgeCurve = 1 };
  // False, with nothing entered, when the kind already holds the pair.
  bool AddTopologySelectionSet(TopologyKind kind, int topologyId, int setId);
  int GetTopologySelectionSets(TopologyKind kind, int topologyId, std::vector<int>& sets) const;
  // The first name for an id stays.
  void AddTopologyPublication(TopologyKind kind, int topologyId, const std::string& name);
  std::optional<std::string> GetTopologyPublication(TopologyKind kind, int topologyId) const;
  // Whether a face or an edge curve carries the name (bytewise).
  bool HasTopologyPublicationName(const std::string& name) const;
  bool AddSelectionSetMember(int setId, const SelectionSetMemberRecord& member);
  // Enters (spec object id, set id) into the membership map; false when present.
  bool AddSelectionSetMembership(int specObjectId, int setId);
  // Files an object in selection set setId: false for a set id outside
  // 1..m_selectionSetCount or an object already in the set; otherwise its
  // membership and its member record (1, the object, the body object: the
  // holding body's, or bodyObject when not 0) are added and counted.
  bool FileInSelectionSet(int setId, int specObjectId, int holdingBody, int bodyObject = 0);

  // --- selection sets ---
  // Counts a new selection set and appends its set object ("CATEarlySelSetSpec",
  // named "Set" and the new count when the name is null) to
  // m_selectionSetSpecObjects: 0, or -1 (nothing added) for a release index
  // outside 0..18.
  int AddSelectionSet(const char* name);
  // Appends the member object ("CATEarlySelSetPathSpec") of one member record:
  // 0, or -1 with nothing appended for a release index outside 0..18 or a
  // sub-element member whose references are not a count of 0 to 5 and as many
  // decimal digit codes.
  int AddSelectionSetPathObjects(const SelectionSetMemberRecord& member);
  // Links every set object to the member objects appended after the sets, in set
  // and member order. 0; kSaveStepFailed with nothing changed when the list does
  // not begin with one well-formed set object per set followed by nothing else.
  // A malformed member record is left out with a trace line.
  int AddSelectionSetObjects();
  // The selection-set stream from the list with the names of the pool (1 the
  // part spec tables, 2 the selection-set tables), for release indexes 0 to 6
  // and from 7 on (the argument must be the part's release index): 0 with its
  // size recorded and the list's headers and data parts freed, or
  // kSaveStepFailed (nothing written when the stream could not be built).
  int WriteSelectionSetStream(int pool, SpecObjectList& objects);
  int WriteSelectionSetStreamR17(int pool, SpecObjectList& objects, int releaseIndex);
  // The member objects when any member was recorded, then the stream; the
  // running length grows by the stream's size. 0 or kSaveStepFailed.
  int WriteSelectionSetContainer();
  // Records of the selection-set builders; each null text stays unset.
  static SpecLinkRecord NewSpecLinkRecord(const char* name, const char* targetName, std::uint32_t idWord,
                                          std::uint32_t secondIdWord, const char* linkValue, const char* extraValue,
                                          const char* text);
  static SpecAttributeRecord NewSpecAttributeRecord(const char* name, std::uint32_t idWord, const char* typeCode,
                                                    const char* value, const char* secondText, const char* valueName,
                                                    std::uint8_t textFlag);
  // --- end of selection sets ---

  // Bodies.
  int GetBodyType(int bodyId, int* type);
  int GetBodyObjectId(int bodyId);
  int LookupBodyObjectId(int bodyId) const;
  int GetBodyVisibility(int bodyId) const;
  int GetBodyCount() const { return m_bodyCounters[0] + m_bodyCounters[1] + m_bodyCounters[2]; }
  int AddSolidBodyOwner(int bodyId);
  bool HasSolidBodyOwner(int bodyId) const;

  // P-curves, edges, vertices and loops of the shell builder.
  void RecordPCurveOwner(int pcurveId, int edgeCurveId);
  int LookupPCurve(int pcurveId) const;
  void AddPCurveEdge(int pcurveId, int edgeId);
  void AddPCurveVertex(int pcurveId, int vertexId, int endFlag);
  int GetPCurveEdge(int pcurveId) const;
  int GetPCurveStartVertex(int pcurveId) const;
  int GetPCurveEndVertex(int pcurveId) const;
  void AddLoopFace(int loopId, int faceId);
  int GetLoopFace(int loopId) const;
  int FindLoopsOfPCurve(int pcurveId, std::vector<int>& loops) const;
  void SetShellErrorDetails(int count, const int* ids, int append);
  const K7RShellErrDetails* GetShellErrorDetails() const {
    return m_hasShellError ? &m_shellErrorRecord : nullptr;
  }
  int LookupShellEdgeMap(int key) const;
  // The first edge curve met a second time in the loop (its ids in loop order), 0 when none.
  static int RepeatedLoopCurve(std::span<const int> loop);
  void ClearTopologyMaps();

  // A failed shell build: the entities from two above the last point on an edge
  // curve (Discard), or from the build start (Reset, which also turns the
  // running numbers back and empties the working maps), are deleted.
  void DiscardShellEntities();
  // Writes the geometry records of every queued entity not yet written, in
  // queue order, each once; the count written. An axis system or named plane
  // gives its first id: the solid or sheet body being made then goes on past it.
  int FlushWriteQueue(int ownFirstId = 0);
  // The buffer of the geometry records being written in one run (GeometryRun), or null.
  GeometryRecordBytes* m_geometryRun = nullptr;
  // Writes the queued records ahead of the flush, while the queue is in id
  // order and holds writable entities only; the written entities keep their
  // data blocks until the next flush, and the droppable ones leave their
  // objects (their ids stay registered). The count written.
  int WriteQueueAhead(const WriteAheadRules& rules);
  // The geometry objects written ahead from the id on: the current build start
  // or two above the last point on an edge curve; 0 for another id.
  int ObjectsWrittenAheadFrom(int firstId) const;
  // A failed build's roll-back: the records written ahead after the build
  // start surface (refusal), or from two above the last point on an edge curve
  // (discard), leave "cgm" again: the stream is cut back to the mark.
  void TakeBackWrittenAhead(bool discard);
  bool WriteAheadCutHolds(bool discard) const;
  // 1 while records are written ahead (every data block stays), 2 while the
  // blocks they kept are released.
  std::uint8_t m_writeAheadMode = 0;
  WriteAheadMark m_writeAheadMark;
  // Ids written ahead whose data blocks wait for the next flush, in runs
  // (first, last) of rising ids.
  std::vector<std::pair<int, int>> m_keptDataRuns;
  // The record bytes of the entities whose objects went after their write.
  std::int64_t m_droppedRecordLength = 0;
  // Where the body being made began (the last flush), and the "cgm" end now
  // (-1 when unknown).
  BodyStartMark m_bodyStart;
  void MarkBodyStart();
  std::int64_t GeometryStreamEnd() const;
  // Adds [begin, end) of "cgm", just written ahead, to the mark's runs; the
  // runs from `end` on go (a roll-back cut "cgm" back to it).
  void NoteAheadRun(std::int64_t begin, std::int64_t end);
  void TrimAheadRuns(std::int64_t end);
  // Cuts the byte runs (rising, disjoint) out of "cgm", moving what stands
  // between and after them down, in one pass through a buffer. They are walked
  // first: unless they hold whole records of tags firstTag to lastTag (before
  // V5R20 only), nothing changes (`checked` false).
  GeometryRunsCut CutGeometryRuns(const std::vector<std::pair<std::int64_t, std::int64_t>>& runs, int firstTag,
                                  int lastTag);
  // The entities a body refused for its node count gave back (entities/brep/Bodies.cpp):
  // bound to no document, kept so that the host's handles to them stay valid
  // until the part goes.
  std::vector<CCatV5Entity*> m_withdrawnEntities;
  void ResetShellBuilder();
  // The first material's document links: kind 4 and the eight link records of
  // core/containers/ConstantBlocks.h, once; 0, or -1 (nothing added) for a
  // release index outside 0..18.
  int AddMaterialDocumentLinks();
  // One more object of the material container whose type the link of that
  // number defines: the use count of a document-space material link record (its
  // u32 10 bytes before the record's end) counts it. Other numbers are ignored.
  void CountMaterialLinkUse(int linkNumber);
  // The face and edge attribute group of document links: kind 3 and its two link
  // templates, once; the kind-3 link index (the templates counted, plus 10).
  int AddFaceAttributeLinks();
  // The kind-3 link index, the late-type code of the B-rep reference objects; -1
  // until AddFaceAttributeLinks registered the group.
  int BrepAccessLinkNumber() const;

  // Adds layer number (above 1) with a unique name, or renames layer 1; 0 always.
  int AddLayer(int number, const char* name);

  // Start offsets of table-of-contents entries laid out in groups; the final start.
  static int AccumulateTocOffsets(int* offsets, const TocEntry* entries, int groupSize, int back, int groups,
                                  int start);

  // The three document identifiers and their derived texts.
  void GenerateDocumentIds();
  void FormatDocumentIds();

  // Sum of the eight per-kind annotation counters and of the annotations kept
  // for faces and edge curves since the last shell (m_annotationCount).
  int GetAnnotationCount() const;

  const std::string& TempPath(PartTempStream stream) const { return m_tempPaths[static_cast<int>(stream)]; }

  // Members, as the part keeps them while the model is built.
  int m_defaultBodyType = 0;
  std::uint8_t m_partInitialised = 0;
  K7RBodyProp m_defaultBodyProps;
  std::uint8_t m_firstBodyIsHybrid = 0;
  int m_rootBodyObjectId = 0;
  std::map<int, std::unique_ptr<K7RMaterial>> m_bodyMaterials;
  int m_bodyCounters[3] = {0, 0, 0};
  std::uint8_t m_bodyColourUnset = 0;
  std::vector<PublicationRecord> m_publications;
  // What an earlier publication shares with a new one: nothing, its name, or its feature.
  enum class PublicationClash : std::uint8_t { None, Name, Feature };
  // The first earlier publication whose name is name or that names the feature
  // objectId (as a whole-feature publication, or in any form with anyKind) decides.
  PublicationClash FindPublicationClash(const std::string& name, int objectId, bool anyKind);
  bool HasPublicationName(const std::string& name);
  // First places in m_publications by name and by feature; caught up with the
  // list on each lookup, rebuilt when the list shrank.
  struct PublicationIndex {
    std::size_t indexed = 0;
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_map<int, std::size_t> byWholeFeature;
    std::unordered_map<int, std::size_t> byFeature;
  } m_publicationIndex;
  PublicationIndex& IndexedPublications();
  // The five running numbers of the geometry and B-rep map streams, by GeometryNumber.
  enum GeometryNumber : int {
    kNextTag = 0,      // next tag, the next geometry-object number; every geometry object takes one (115 at set-up)
    kBRepMapId = 1,    // B-rep map id counter, the next object-record number (19)
    kObjectCount = 2,  // object count, the geometry-object count (99)
    kNodeTotal = 3,    // node total, the object-record entry count (15)
    kScopeTotal = 4,   // scope total, the written object-record count (0)
  };
  int m_geometryNumbers[5] = {0, 0, 0, 0, 0};
  // The highest id of the B-rep map scopes written (0 before the first).
  std::uint32_t m_highestScopeId = 0;
  // Set while the library builds entities itself: no journal records, and faces
  // and edges stay out of the face and edge lists.
  std::uint8_t m_internalConstruction = 0;
  // Set while the host builds topology by the old method (from its first vertex
  // to the next sheet or solid body).
  std::uint8_t m_oldTopologyMethod = 0;
  std::vector<int> m_edgeIds;
  std::vector<int> m_faceIds;
  std::multimap<int, SelectionSetMemberRecord> m_selectionSetMembers;
  std::vector<int> m_publishedEdges;
  std::vector<int> m_selectedEdges;
  std::multimap<int, std::string> m_topologyPublications;
  SpecObjectList m_partSpecObjects;
  SpecObjectList m_productSpecObjects;
  SpecObjectList m_annotationSpecObjects1;
  SpecObjectList m_annotationSpecObjects2;
  SpecObjectList m_annotationSpecObjects3;
  SpecObjectList m_materialSpecObjects;
  SpecObjectList m_cameraSpecObjects;
  // Named views of the part: the camera catalog number (link entries + 10,
  // set by the first view), the views written and, from release index 6, one
  // frame per view (origin, third axis, zenith).
  int m_cameraCatalogNumber = 0;
  int m_namedViewCounter = 0;
  std::vector<std::array<double, 9>> m_cameraFrames;
  SpecObjectList m_selectionSetSpecObjects;
  // The topology-annotation counter: advanced by the face and edge annotation
  // registrations, reset by every shell.
  int m_annotationCount = 0;
  // Per-kind annotation counters (the eight writers of the annotation subsystem).
  int m_annotationCounters[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<FilterRecord> m_layers;
  std::vector<FilterRecord> m_filters;
  int m_majorShellNumber = 1;
  int m_layoutIndex = 0;
  // A preview was given (set when the preview stream is written) and its bytes.
  int m_previewFlag = 0;
  int m_previewByteCount = 0;
  std::vector<TocEntry> m_tocEntries = std::vector<TocEntry>(59, TocEntry{});
  std::vector<int> m_streamSizes;
  std::vector<int> m_solidBodyOwners;
  std::set<int> m_solidBodyOwnerSet;
  std::string m_fileNameCopy;
  std::array<std::string, 3> m_tempPaths;
  int m_featureNameCounter = 5;
  std::optional<std::string> m_keptIdText;
  std::vector<std::string> m_selectionSetNames;
  // The same names, for the repeated-name check.
  std::set<std::string, std::less<>> m_selectionSetNameIndex;
  int m_selectionSetCount = 0;
  // Members filed in selection sets so far (faces and edges included).
  int m_selectionSetMemberCount = 0;
  // Selection-set membership of whole entities: (spec object id, set id).
  std::set<std::pair<int, int>> m_selectionSetMemberships;
  // --- set-up writer state (members the feature writers add go here) ---
  // Object ids of the features of each body, index body id - 1.
  std::vector<std::vector<int>> m_bodyFeatureLists;
  // Object id of the main body (object 9 at set-up); 0 before it exists.
  int m_mainBodyObjectId = 0;
  // Set when a body carries a material: the file then carries the material container.
  std::uint8_t m_materialsPresent = 0;
  // Set when a body inside a parent was given no valid colour (by the body creations).
  std::uint8_t m_inheritColour = 0;
  // Object id of a body or set -> object id its "MaterialLiteral" points at.
  std::map<int, int> m_bodyMaterialObjects;
  // Materials the body writers left out because the release does not allow their kind.
  int m_droppedMaterialCount = 0;
  // Kept blocks of the standard container: value records, layers and layers-filters records.
  std::string m_stdValueRecords;
  std::string m_stdLayersRecord;
  std::string m_stdLayersFiltersRecord;
  // Set by the first geometrical set.
  std::uint8_t m_geometricalSetPresent = 0;
  // The part's display properties from the host's file properties.
  K7RDisplayProp m_displayProperties;
  // Object id of the "Material" literal of the part's own material; 0 when none.
  int m_partMaterialLiteralId = 0;
  // Object id of the annotation release-data object (0 until the first annotation).
  int m_annotationReleaseObjectId = 0;
  // Annotation number -> object id of that annotation.
  std::map<int, int> m_annotationObjectIds;
  // Captures: object ids in creation order, and per capture its annotation
  // numbers and body values.
  std::vector<int> m_captureObjectIds;
  std::vector<std::vector<int>> m_captureAnnotationLists;
  std::vector<std::vector<std::uint32_t>> m_captureBodyLists;
  // Datum elements: their count, number -> object id, object ids that get no
  // reference list, and number -> values of the objects that refer to it.
  int m_datumElementCount = 0;
  std::map<int, int> m_datumObjectIds;
  std::set<int> m_excludedDatumIds;
  std::multimap<int, int> m_datumReferences;
  // New list-of-values strings of each parameter literal, by its object id.
  std::map<std::uint32_t, std::vector<std::string>> m_parameterListNames;
  // --- end of set-up writer state ---

  // Body-template counters: solid bodies (volumes included) and sheet bodies,
  // the alias counters of solids and volumes and of sheets, and the item count
  // of the last drain of pending face and edge items.
  int m_solidBodyCount = 0;
  int m_sheetBodyCount = 0;
  int m_solidAliasCounter = 0;
  int m_sheetAliasCounter = 0;
  // Named planes created, and the alias counter of the unnamed ones.
  int m_namedPlaneCount = 0;
  int m_unnamedPlaneCounter = 0;
  int m_featureListMemberCount = 0;
  // Instance counters of the wireframe features (the number after a default
  // name), by WireCounter; 0 at creation, each incremented before use.
  enum WireCounter : int {
    kPointCounter,
    kLineCounter,
    kCircleCounter,
    kBSplineCounter,
    kEllipseCounter,
    kAxisSystemCounter,
    kAxisLineCounter,
    kDirectionCounter,
    kCloudCounter,
    kWireCounterCount
  };
  std::array<int, kWireCounterCount> m_wireCounters{};
  // Whether a face colour, face transparency or face or edge annotation waits
  // for the next body.
  bool HasPendingFaceEdgeItems() const;
  // Empties every pending face and edge map and the selected- and published-edge lists.
  void ClearPendingFaceEdgeItems();

  // The build-start record of the shell builder: the first support surface since
  // the last build, whether it is recorded, and the tags and objects laid out
  // since; the last point on an edge curve.
  int m_buildStartId = 0;
  std::uint8_t m_buildStartRecorded = 0;
  int m_buildStartTagCount = 0;
  int m_buildStartObjectCount = 0;
  int m_lastPointOnEdgeCurveId = 0;
  // The last edge curve, and the last edge curve or point on an edge curve, created.
  int m_lastEdgeCurveId = 0;
  int m_lastEdgeCurveOrPointId = 0;

  // The shell builder's two-stage edge lookup.
  RunIdTable<ShortIdList> m_shellEdgeKeys;
  std::map<int, int> m_shellEdgeValues;

  // --- shell builder: vertices and edges per edge curve ---
  // The builder's vertex records by vertex number; m_shellEdgeKeys holds the
  // vertex numbers of each edge curve in insertion order.
  ShellVertexTable m_shellVertices;
  // Vertex numbers: each new record takes the next.
  int m_shellVertexCounter = 0;
  // Faces of the shell being built.
  int m_shellFaceCount = 0;
  // The built vertex at the end (1) or start (0) of an edge curve, and the edge
  // built for it (-1 when none).
  int GetEdgeCurveStartVertex(int edgeCurveId) const { return GetPCurveStartVertex(edgeCurveId); }
  int GetEdgeCurveEndVertex(int edgeCurveId) const { return GetPCurveEndVertex(edgeCurveId); }
  int GetEdgeCurveEdge(int edgeCurveId) const { return GetPCurveEdge(edgeCurveId); }
  // Whether no edge curve has a built vertex or edge recorded above.
  bool EdgeCurveBuildsEmpty() const {
    return m_pcurveEdges.Empty() && m_pcurveStartVertices.Empty() && m_pcurveEndVertices.Empty();
  }
  // Frees the vertex records and empties the builder's lists and maps (the
  // registered face and loop records stay).
  void ClearShellBuildState();
  // Takes a face or loop record out of its registry (the loop also out of the
  // p-curve index); null when the id has none. The builder consumes face
  // records this way and sets the records of isolated faces aside.
  std::unique_ptr<FaceRecord> TakeFace(int faceId);
  std::unique_ptr<LoopRecord> TakeLoop(int loopId);
  // --- end of shell builder: vertices and edges per edge curve ---

private:
  // Opens the three temporary streams; the error state of the first that fails.
  int OpenTempStreams();
  // Closes and removes what construction opened when it fails.
  void DiscardFiles();
  // Closes the streams still open, removes the temporary files and, when the
  // output was never closed, the output file.
  void ReleaseFiles();

  // Registries of the body being built.
  std::map<int, K7RColor> m_faceColors;
  std::map<int, int> m_faceTransparencies;
  // Face, loop and p-curve ids are mostly handed out one after another: these
  // registries stay flat lists while they are.
  DenseIdTable<std::unique_ptr<FaceRecord>> m_faces;
  DenseIdTable<std::unique_ptr<LoopRecord>> m_loops;
  // The p-curves of each edge curve: one or two in the entry, more in a list of
  // their own. Edge curves register as they are made, so by rising id.
  struct EdgeCurvePCurves {
    int ids[2] = {0, 0};
    std::uint32_t count = 0;
  };
  RisingIdTable<EdgeCurvePCurves> m_edgeCurvePCurves;
  RunIdTable<ShortIdList> m_longEdgeCurvePCurves;
  DenseIdTable<int> m_pcurveOwners;
  RunIdTable<int> m_pcurveEdges;
  RunIdTable<int> m_pcurveStartVertices;
  RunIdTable<int> m_pcurveEndVertices;
  DenseIdTable<int> m_loopFaces;
  std::array<std::map<int, std::pair<double, double>>, 8> m_shellEdgeFaces;
  // Loops by p-curve, so a p-curve's loops are found without a scan: the first
  // loop of each p-curve, and the further ones of the few in more than one.
  DenseIdTable<int> m_firstLoopOfPCurve;
  RunIdTable<ShortIdList> m_moreLoopsOfPCurve;
  // The loops of the p-curve in the order they were added; empty for none.
  ShortIdList LoopsOfPCurve(int pcurveId) const;
  // The last shell-building error: the record handed out and the ids it points to.
  std::vector<int> m_shellErrorIds;
  K7RShellErrDetails m_shellErrorRecord;
  bool m_hasShellError = false;

  // Class slots and their counters.
  std::map<int, int> m_classSlots;
  int m_classSlotCounter = 148;
  std::map<int, int> m_productClassSlots;
  int m_productClassSlotCounter = 52;
  std::map<int, int> m_materialClassSlots;
  int m_materialClassSlotCounter = 52;
  std::map<int, int> m_annotationClassSlots;
  int m_annotationClassSlotCounter = 132;

  std::map<int, int> m_nameUseCounts;
  std::map<int, int> m_cameraNameUseCounts;
  std::map<std::string, int, std::less<>> m_cameraNames;
  int m_cameraNameCounter = 0;

  // Annotation registries per kind: topology -> annotation id and running number,
  // and the built edge and face attributes.
  struct AnnotationRegistry {
    std::multimap<int, int> topologyIds;
    std::multimap<int, int> topologyNumbers;
    std::multimap<int, std::shared_ptr<AnnotationCopy>> builtEdges;
    std::multimap<int, int> builtEdgeNumbers;
    std::multimap<int, std::shared_ptr<AnnotationCopy>> builtEdgesByIndex;
    std::multimap<int, std::shared_ptr<AnnotationCopy>> builtFaces;
    std::multimap<int, int> builtFaceNumbers;
  };
  std::array<AnnotationRegistry, 6> m_annotations;
  void AddTopologyAnnotation(int kind, int topologyId, int annotationId);
  int GetTopologyAnnotations(int kind, int topologyId, std::vector<int>& ids, std::vector<int>& numbers) const;

  std::multimap<int, std::string> m_builtEdgePublications;
  std::multimap<int, int> m_builtEdgeSelectionSets;
  std::multimap<int, K7RColor> m_builtFaceColors;
  std::multimap<int, int> m_builtFaceTransparencies;
  std::multimap<int, int> m_builtFaceSelectionSets;
  std::multimap<int, std::string> m_builtFacePublications;
  std::multimap<int, int> m_topologySelectionSets;
  // The face and edge-curve records by kind, and every name they carry.
  std::array<std::multimap<int, int>, 2> m_topologySelectionSetsByKind;
  std::array<std::map<int, std::string>, 2> m_topologyPublicationsByKind;
  std::set<std::string, std::less<>> m_topologyPublicationNames;
};

// A copy of the text with tab, line feed, bell, backspace, form feed, carriage
// return and vertical tab turned into blanks.
std::string CopyNameBlankControls(const char* text);
