// One parsed feature container: its stream, every spec object in stream order,
// the per-record-kind lists with their tag lookups, and what the post-parse
// pass finds (root, main tool, root product object). The block owns what it
// holds. Getters take the block as a pointer and answer a fixed empty value
// for null.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecArray.h"

class CC5SpecAttribute;
class CC5SpecFtrList;
class CC5SpecMechanicalTool;
class CC5SpecObject;
struct CC5SpecToolTree;
class CC5SpecStream;
class CUtByteArray;
class CUtByteBlock;
struct V5FileContext;

// What one type descriptor read from the stream names: an object of the block,
// a type-info number, the descriptor record (owned) and, in the descriptor
// table, the 1-based position of the first object that used it (0 unset).
struct CC5SpecDescriptor {
  CC5SpecObject* object = nullptr;
  bool hasNumber = false;
  std::int32_t number = 0;
  CUtByteBlock* record = nullptr;
  std::int32_t position = 0;
  // The value of a back-reference descriptor (0 for the other forms).
  std::int32_t reference = 0;
  // Whether the record lives in the block's arena (then it is never freed).
  bool arenaRecord = false;
  void Reset();
  // The record as it is, handed over with where it lives: *arena true for
  // a record of the block's arena (never to be freed).
  CUtByteBlock* HandOver(bool* arena);
  ~CC5SpecDescriptor();
};

// A tag index: tag -> position in a list; a tag set again keeps its last
// position. Open addressing over one flat array of (tag, position) pairs, so
// a lookup reads one or two neighbouring pairs rather than a bucket and a node.
// Tags are placed by their low bits, so that the mostly consecutive tags of a
// container sit side by side in the order they are read; tags that pile up on
// the same places switch the table to a scrambling hash.
class CC5SpecTagMap {
public:
  void Set(std::int32_t tag, int position);
  // -1 when unknown.
  // The slot a search for tag starts at; null for an empty map.
  const void* HomeSlot(std::int32_t tag) const { return m_slots.empty() ? nullptr : &m_slots[Home(tag)]; }
  int Find(std::int32_t tag) const {
    if (m_slots.empty()) return -1;
    for (std::size_t i = Home(tag);; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.position < 0) return -1;
      if (s.tag == tag) return s.position;
    }
  }
  void Reserve(std::size_t n);
  void Clear() {
    m_slots.clear();
    m_mask = 0;
    m_scramble = false;
    m_count = 0;
  }

private:
  struct Slot {
    std::int32_t tag;
    std::int32_t position;  // -1 for an empty slot
  };
  std::size_t Home(std::int32_t tag) const {
    const auto t = static_cast<std::uint32_t>(tag);
    return (m_scramble ? (t * 2654435769u) >> m_shift : t ^ (t >> 16)) & m_mask;
  }
  // Rebuilds at a capacity of at least twice n (a power of two).
  void Rehash(std::size_t n);

  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_count = 0;
  unsigned m_shift = 0;
  bool m_scramble = false;
};

// An object of a container that did not read and was left out (its header or
// its body): the container's kind, the object's place among the headers, the
// offset of its section, its tag and name as far as they were read, and why.
struct CC5SpecDamage {
  int containerKind = 0;
  int position = 0;
  std::uint32_t offset = 0;
  std::int32_t tag = 0;
  std::string name;
  std::string message;
  // 0: the object header (the object is left out), 1: its body (the object
  // stays, with what its body gave before the damage).
  int section = 0;
};

class CC5SpecBlock : public CC5Object {
public:
  CC5SpecBlock(V5FileContext* fileContext, void* owningDocument, int keepOffsets);
  ~CC5SpecBlock() override;
  CC5SpecBlock(const CC5SpecBlock&) = delete;
  CC5SpecBlock& operator=(const CC5SpecBlock&) = delete;

  // Creates the block's stream over the bytes (not owned); 1, or 0 for a null block.
  static int AttachStream(CC5SpecBlock* block, const unsigned char** data, std::uint32_t size, int containerKind);
  // 1 read; -2 stream version below 12; -1 an object's parse-error flag or a
  // null block. Format errors throw CC5Exception* (code 0).
  static int Parse(CC5SpecBlock* block);

  static int GetObjectCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_objects.Count() : 0; }
  static CC5SpecObject* GetObject(const CC5SpecBlock* b, int i) { return b != nullptr ? b->m_objects.GetAt(i, nullptr) : nullptr; }
  static CC5SpecObject* GetObjectById(const CC5SpecBlock* b, std::int32_t tag);
  // Where GetObjectById starts looking for tag, and where the object list
  // keeps the object of tag (null when unknown), for fetching ahead.
  static const void* GetObjectSlot(const CC5SpecBlock* b, std::int32_t tag);
  static const void* GetObjectPlace(const CC5SpecBlock* b, std::int32_t tag);
  static int GetObjectIndex(const CC5SpecBlock* b, std::int32_t tag);
  static int GetFeatureCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_features.Count() : 0; }
  static CC5SpecObject* GetFeature(const CC5SpecBlock* b, int i) { return b != nullptr ? b->m_features.GetAt(i, nullptr) : nullptr; }
  static CC5SpecObject* GetFeatureById(const CC5SpecBlock* b, std::int32_t tag);
  static int GetLiteralCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_literals.Count() : 0; }
  static CC5SpecObject* GetLiteral(const CC5SpecBlock* b, int i) { return b != nullptr ? b->m_literals.GetAt(i, nullptr) : nullptr; }
  static CC5SpecObject* GetLiteralById(const CC5SpecBlock* b, std::int32_t tag);
  static int GetDataObjectCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_dataObjects.Count() : 0; }
  static CC5SpecObject* GetDataObject(const CC5SpecBlock* b, int i) { return b != nullptr ? b->m_dataObjects.GetAt(i, nullptr) : nullptr; }
  static CC5SpecObject* GetDataObjectById(const CC5SpecBlock* b, std::int32_t tag);
  static int GetTypedObjectCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_typedObjects.Count() : 0; }
  static CC5SpecObject* GetTypedObject(const CC5SpecBlock* b, int i) { return b != nullptr ? b->m_typedObjects.GetAt(i, nullptr) : nullptr; }
  static CC5SpecObject* GetTypedObjectById(const CC5SpecBlock* b, std::int32_t tag);
  static CC5SpecObject* GetRoot(const CC5SpecBlock* b) { return b != nullptr ? b->m_root : nullptr; }
  static CC5SpecObject* GetMainTool(const CC5SpecBlock* b) { return b != nullptr ? b->m_mainTool : nullptr; }
  static CC5SpecObject* GetRootProductObject(const CC5SpecBlock* b) { return b != nullptr ? b->m_rootProduct : nullptr; }
  static int GetTypeObjectCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_typeObjects.Count() : 0; }
  static CC5SpecStream* GetStream(const CC5SpecBlock* b) { return b != nullptr ? b->m_stream : nullptr; }
  static const char* GetMagic(const CC5SpecBlock* b) { return b != nullptr ? b->m_magic : ""; }
  static const char* GetReleaseText(const CC5SpecBlock* b) { return b != nullptr ? b->m_releaseText : nullptr; }
  static int GetStreamVersion(const CC5SpecBlock* b);
  static int GetReleaseNumber(const CC5SpecBlock* b);
  static bool HasStandardPlaneFlag(const CC5SpecBlock* b) { return b != nullptr && b->m_standardPlanes; }
  // The tag of the first family-3 object, kept in the block until the document
  // has a feature-interpretation context; -1 when none.
  static std::int32_t GetFamily3Tag(const CC5SpecBlock* b) { return b != nullptr ? b->m_family3Tag : -1; }
  static std::int32_t GetDeclaredObjectCount(const CC5SpecBlock* b) { return b != nullptr ? b->m_declaredObjects : 0; }
  // From stream version 27 every object header and body sits in a section of
  // known length: an object that throws or ends elsewhere is recorded here and
  // the parse goes on at the section's end. The last entry is the last error.
  static int GetDamageCount(const CC5SpecBlock* b) { return b != nullptr ? static_cast<int>(b->m_damage.size()) : 0; }
  // Null outside 0..count-1.
  static const CC5SpecDamage* GetDamage(const CC5SpecBlock* b, int i) {
    return b != nullptr && i >= 0 && static_cast<std::size_t>(i) < b->m_damage.size() ? &b->m_damage[i] : nullptr;
  }
  // The sixteen section positions, or null without offset keeping.
  static const std::int32_t* GetOffsets(const CC5SpecBlock* b) { return b != nullptr ? b->m_offsets : nullptr; }
  // The extension map: link index -> tag of the (20,2) feature whose first
  // "ListOfExtensions" object is a "CATTPSExtension" linked to a data object.
  static void RegisterExtensions(CC5SpecBlock* b);
  static std::int32_t GetExtensionTag(const CC5SpecBlock* b, std::int32_t linkIndex);
  // Tag of the (16,1) feature of that body identifier (map built on the first call); 0 when none.
  static std::int32_t GetTechnoResultTag(CC5SpecBlock* b, std::int32_t bodyId);
  // Set by a container loader for the blocks it puts into a document's table.
  static void SetDocumentOwned(CC5SpecBlock* b, int flag) { if (b) b->m_documentOwned = static_cast<std::uint8_t>(flag); }
  static int GetDocumentOwned(const CC5SpecBlock* b) { return b != nullptr ? b->m_documentOwned : 0; }
  // Set once the document that holds the block has completed its load.
  static void SetPostLoad(CC5SpecBlock* b, int flag) { if (b) b->m_postLoad = static_cast<std::uint8_t>(flag); }
  static int GetPostLoad(const CC5SpecBlock* b) { return b != nullptr ? b->m_postLoad : 0; }
  // The tool tree of a part container (built by the post-parse pass).
  static int GetToolTagCount(const CC5SpecBlock* b);
  // -1 outside 0..count-1.
  static std::int32_t GetToolTag(const CC5SpecBlock* b, int i);
  // Number of tools above the body or set / its i-th (0 outermost); -1 without an entry.
  static int GetToolPathLength(const CC5SpecBlock* b, std::int32_t tag);
  static std::int32_t GetToolPathTag(const CC5SpecBlock* b, std::int32_t tag, int i);
  // The first tool of the path (outermost first) that counts as visible; -1 when none.
  static std::int32_t FindVisibleToolInPath(CC5SpecBlock* b, std::int32_t tag);
  static int GetFeatureListCount(const CC5SpecBlock* b);
  static CC5SpecFtrList* FindFeatureList(const CC5SpecBlock* b, std::int32_t tag);
  static CC5SpecFtrList* GetFeatureList(const CC5SpecBlock* b, int i);
  // Takes the list over and registers it under its given object's tag.
  static void AddFeatureList(CC5SpecBlock* b, CC5SpecFtrList* list);
  static int GetToolCount(const CC5SpecBlock* b);
  static CC5SpecMechanicalTool* GetTool(const CC5SpecBlock* b, int i);
  static CC5SpecMechanicalTool* FindTool(const CC5SpecBlock* b, std::int32_t tag);
  static CC5SpecMechanicalTool* FindToolOfFeature(const CC5SpecBlock* b, std::int32_t tag);
  // The object of the first tool whose operand tools hold the object's tag; the object itself when none.
  static CC5SpecObject* GetToolObjectForOperand(const CC5SpecBlock* b, CC5SpecObject* o);
  // Feature tag -> consumed body tag, and operand tag -> consuming feature tag.
  static bool FindOperand(const CC5SpecBlock* b, std::int32_t featureTag, std::int32_t* operandTag);
  static bool FindConsumer(const CC5SpecBlock* b, std::int32_t operandTag, std::int32_t* featureTag);
  // Marks the operand index stale after a tool gained an operand tool.
  static void InvalidateOperandIndex(CC5SpecBlock* b);
  // Fixtures built without a stream: the block takes a feature over (record
  // kind 0, block and tag map set), and the post-parse pass runs on demand.
  static void AdoptFeature(CC5SpecBlock* b, CC5SpecObject* o);
  static void RunPostParse(CC5SpecBlock* b);
  // The object that carries the display name of `feature` when the name climb
  // of the feature context stands at `owner`; null when none. The first
  // argument is not used.
  static CC5SpecObject* SelectBodyNameObject(const CC5SpecBlock* b, const CC5SpecObject* object,
                                             CC5SpecObject* owner, CC5SpecObject* feature);
  // As AdoptFeature, keeping the object's record kind (literals, data objects).
  static void AdoptObject(CC5SpecBlock* b, CC5SpecObject* o);
  // The loaded flag: set by the part document's container loaders when they
  // read the container from the file; clear on a new block.
  static void SetLoaded(CC5SpecBlock* b, int flag) { if (b) b->m_loaded = static_cast<std::uint8_t>(flag); }
  static int IsLoaded(const CC5SpecBlock* b) { return b != nullptr ? b->m_loaded : 0; }
  V5FileContext* GetFileContext() const { return m_context; }
  // Reads one object identifier at the stream's cursor into a new 16-byte array
  // (caller owns), extending the stream's identifier tables.
  // The same identifier into 16 bytes at out (none for null), nothing allocated.
  void ReadObjectIdInto(unsigned char* out);
  void* GetOwningDocument() const { return m_document; }

private:
  // Stores a stream position into an offsets record when offsets are kept.
  static void Keep(std::int32_t* record, int index, std::int64_t value) {
    if (record != nullptr) record[index] = static_cast<std::int32_t>(value);
  }
  int ParseAll();
  void ReadHeader();
  CC5SpecObject* ReadObjectHeader(int position);
  // The object record after its section prefix: kind byte to trailing identifier.
  CC5SpecObject* ReadObjectRecord();
  // Records the header at position as damaged and keeps its object (made
  // empty when the header threw before one existed) out of the lists.
  void LeaveOut(int position, int objectsBefore, int kind, std::uint32_t start, const char* message);
  void RecordDamage(int section, int position, std::uint32_t start, const CC5SpecObject* object, const char* message);
  // Takes the left-out objects out of the object list and renumbers the tag map.
  void DropLeftOut();
  CC5SpecObject* ReadFeatureHeader();
  void ResolveFeatureType(CC5SpecObject* object);
  CC5SpecObject* ReadDataObjectHeader();
  void ReadNamedBlockObject(CC5SpecObject* object);
  CC5SpecObject* ReadTypedObjectHeader();
  CC5SpecDescriptor& ReadTypeDescriptor();
  void ReadListTypeDescriptor(CC5SpecDescriptor& d);
  void ReadDescriptorSection();
  void ReadDescriptors();
  void ReadStringTable();
  int ReadAttributeDeclarations(CC5SpecObject* object);
  // Adds the declarations read since from to the object, in one list sized
  // for them in the arena.
  void AddPendingAttributes(CC5SpecObject* object, std::size_t from);
  CC5SpecAttribute* ReadAttributeDeclaration();
  void ReadFacets(char scheme, CC5SpecAttribute* attribute, bool keep);
  void ReadLiteralValue(CC5SpecObject* object);
  void ReadProperties(CC5SpecObject* object);
  void ReadDataObjectProperties(CC5SpecObject* object);
  void ReadFeatureBody(CC5SpecObject* object, int previous);
  void ReadFeatureBodyNew(CC5SpecObject* object);
  void ReadFeatureBodyOld(CC5SpecObject* object);
  void ReadAttributeValues(CC5SpecObject* object);
  void ReadListValue(int type, CC5SpecAttribute* attribute);
  void ReadReferenceValue(int type, CC5SpecAttribute* attribute);
  // A link record of length bytes (more than 0) with its array and a copy of
  // the bytes, all in the arena; null without arena memory.
  CUtByteBlock* NewArenaRecord(const unsigned char* bytes, std::int32_t length);
  void ReadDataObjectBody(CC5SpecObject* object);
  void ReadLocationBody(CC5SpecObject* object);
  void ReadNamedBlockReferences(CC5SpecObject* object);
  void ReadBlockReferences(void* dataBlock);
  CC5SpecObject* TypeObjectByNumber(std::int32_t r) const;
  void AddTypeObject(CC5SpecObject* object);
  void Append(CC5SpecObject* object, int position);
  void PostParse();
  // Moves the objects' attribute lists into one array in object order.
  void PackAttributeLists();
  void SectionPrefix();
  int Version() const;

  CC5SpecArray<CC5SpecObject*> m_objects;
  CC5SpecArray<CC5SpecObject*> m_features;
  CC5SpecArray<CC5SpecObject*> m_literals;
  CC5SpecArray<CC5SpecObject*> m_dataObjects;
  CC5SpecArray<CC5SpecObject*> m_typedObjects;
  CC5SpecArray<CC5SpecObject*> m_typeObjects;
  CC5SpecTagMap m_allMap, m_featureMap, m_literalMap, m_dataMap, m_typedMap;
  CC5SpecObject* m_root = nullptr;
  CC5SpecObject* m_mainTool = nullptr;
  CC5SpecObject* m_rootProduct = nullptr;
  CC5SpecDescriptor m_scratch;
  std::vector<CC5SpecDescriptor*> m_descriptors;
  CC5SpecArray<std::int32_t> m_descriptorNumbers;
  int m_keepOffsets = 0;
  CC5SpecStream* m_stream = nullptr;
  V5FileContext* m_context = nullptr;
  void* m_document = nullptr;
  std::int32_t* m_offsets = nullptr;
  char m_magic[5] = {0, 0, 0, 0, 0};
  // A copy: the stream's string table is cleared after the release string.
  char m_releaseCopy[64] = {0};
  const char* m_releaseText = nullptr;
  bool m_skipRelease = false;
  std::uint8_t m_documentOwned = 0;
  std::uint8_t m_postLoad = 0;
  std::uint8_t m_loaded = 0;
  std::map<std::int32_t, std::int32_t> m_extensions;
  std::map<std::int32_t, std::int32_t> m_technoResults;
  bool m_technoResultsBuilt = false;
  bool m_standardPlanes = false;
  std::int32_t m_bodyMode = 0;
  std::int32_t m_family3Tag = -1;
  std::int32_t m_declaredObjects = 0;
  std::vector<CC5SpecDamage> m_damage;
  // Header positions of the left-out objects, ascending; the objects
  // themselves, destroyed with the block once out of the list.
  std::vector<int> m_leftOutPositions;
  std::vector<CC5SpecObject*> m_leftOut;
  CC5SpecToolTree* m_tree = nullptr;
  // The packed attribute lists; freed after the objects.
  unsigned char* m_attributeLists = nullptr;
  // The objects, attributes and values the parse creates, in parse order;
  // freed with the members, after the destructor's body deleted the objects.
  CC5SpecArena m_arena;
  // Declarations read for the object being parsed, added to it at once.
  std::vector<CC5SpecAttribute*> m_pendingAttributes;
};
