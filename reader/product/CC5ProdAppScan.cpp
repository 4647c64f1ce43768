// The product reader's container scan: each known stream of the open file is
// read into its spec block (or the document properties, preview and
// standards reader) by the table of names, conditions, container kinds and
// the last error a failed parse stores.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5StdBlock.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5CatalogueLookup.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// Each condition is tested in ScanContainers against the read options of the file context;
// kOption7Top needs both option 7 and a top-level document. A stream whose condition fails is
// skipped unread and gets no log entry.
enum Condition { kAlways, kTop, kAnnotations, kMaterials, kOption2, kOption7Top, kOption12 };
// Negative values keep these targets apart from the CC5ProdContainer values, which index m_blocks.
// A target listed here needs its own case in the scan's switch; the rest fall to the default
// branch.
enum Target { kProperties = -1, kPreview = -2, kProduct = -3, kStandards = -4 };

struct ScanRow {
  std::string_view name;  // compared by length first: most streams match no row
  Condition condition;
  int target;  // a CC5ProdContainer, or one of Target
  int kind;
  // Also written to the scan log entry when the load fails. Some rows share a code, 1009 for one,
  // so the kind is what tells such entries apart.
  int error;
};

// No name occurs twice, so at most one row can match a stream. LoadReplaceableContainer repeats
// the name, kind and error of the CATTTRSCont and CATWorkSceneContainer rows; a change to either
// row has to be made there too.
constexpr ScanRow kScanTable[] = {
    {"_CATDocumentProperty", kAlways, kProperties, 0, 0},
    {"_CATPreview", kAlways, kPreview, 0, 0},
    {"CATProdCont", kAlways, kProduct, 1, 1002},
    {"contsectionplane", kTop, kCC5ProdSection, 9, 1009},
    {"CATSimListCont", kTop, kCC5ProdSimList, 10, 1010},
    {"CATDrwCont", kAnnotations, kCC5ProdDrawing, 3, 1004},
    {"CATTTRSCont", kAnnotations, kCC5ProdTolerancing, 4, 1005},
    {"CATMaterialCont", kMaterials, kCC5ProdMaterial, 6, 1006},
    {"CATCameraContainer", kTop, kCC5ProdCamera, 8, 1007},
    {"CATAsdWeldCont", kOption2, kCC5ProdWeld, 12, 1008},
    {"CATNewSceneContainer", kOption7Top, kCC5ProdNewScene, 13, 1011},
    {"CATWorkSceneContainer", kOption7Top, kCC5ProdWorkScene, 14, 1012},
    {"CATWorkSceneProdContainer", kOption7Top, kCC5ProdWorkSceneProduct, 15, 1013},
    {"CATKweProxyCont", kTop, kCC5ProdKweProxy, 16, 1014},
    {"CATPipingExtCont", kAlways, kCC5ProdPiping, 19, 1009},
    {"CATHangerExtCont", kAlways, kCC5ProdHanger, 20, 1009},
    {"CATMultiDisciplineExtCont", kAlways, kCC5ProdMultiDiscipline, 21, 1009},
    {"CATEquipmentExtCont", kAlways, kCC5ProdEquipment, 22, 1009},
    {"CATElectricalExtCont", kAlways, kCC5ProdElectrical, 23, 1009},
    {"CATHVACExtCont", kAlways, kCC5ProdHVAC, 24, 1009},
    {"CameraStartupContainer", kAlways, kCC5ProdCameraStartup, 25, 1015},
    {"CATStdCont", kAlways, kStandards, 0, 0},
    {"CATMechProdCont", kOption12, kCC5ProdMechProduct, 18, 1015},
};

// Item 247 of an index record with at least 16 bytes, or null.
const unsigned char* Identifier16(int record, const V5FileContext* context) {
  if (context == nullptr || context->DataData == nullptr || record < 0 || record >= context->PropertyEntryCount)
    return nullptr;
  const V5FileDataEntry& e = context->DataData[record];
  // The first item tagged 247 decides: if it is shorter than 16 bytes or has no data the result is
  // null, and later items are not tried. The result points into the record, so callers copy the
  // bytes they want to keep.
  for (int i = 0; e.Items != nullptr && i < e.Shorts[1]; ++i)
    if (e.Items[i].Tag == 247) return e.Items[i].Length >= 16 && e.Items[i].Data != nullptr ? e.Items[i].Data : nullptr;
  return nullptr;
}

// Parses a block over the stream: 1 read (or stream version below 12), -1 failed.
int ParseBlock(CC5SpecBlock* block, const unsigned char* data, int size, int kind) {
  // AttachStream gets the address of a local copy, so the caller's own pointer still marks the
  // start of the bytes for free or m_keptBytes. Whatever the result, block and bytes remain the
  // caller's to release.
  const unsigned char* p = data;
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(size), kind);
  try {
    return CC5SpecBlock::Parse(block) == -1 ? -1 : 1;
  } catch (CC5Exception* x) {
    // The exception is thrown as a pointer, so the handler has to delete it. A thrown failure and
    // a returned one both reach the caller as -1.
    delete x;
    return -1;
  }
}

// Whether a 16-byte identifier is that of the stream's container (item 247).
bool SameIdentifier(const unsigned char* bytes, int length, int stream, const V5FileContext* context) {
  // Two leading bytes and 16 identifier bytes make 18, the shortest length that the comparison
  // from bytes + 2 can read.
  if (bytes == nullptr || length < 18) return false;
  const unsigned char* id = Identifier16(V5FileFindStreamRecord(stream, context), context);
  return id != nullptr && std::memcmp(bytes + 2, id, 16) == 0;
}

// The catalogue identifier the reading product's document properties
// record under a type reference number.
const unsigned char* ProductCatalogueLookup(void* reader, int referenceNumber) {
  // The untyped pointer must be the CC5ProdApp that ScanContainers registers along with this
  // function.
  return static_cast<CC5ProdApp*>(reader)->LookupCatalogue(referenceNumber);
}

}  // namespace

const unsigned char* CC5ProdApp::LookupCatalogue(int referenceNumber) {
  // Once m_docProp is set, here or by the scan's own kProperties case, nothing more is read. If it
  // is set here first, the scan frees the properties stream when it comes to it.
  if (m_docProp == nullptr && !m_docPropTried) {
    // The properties stream may come after the container being parsed: it
    // is read now, once; one that fails is read again (and fails) in turn.
    m_docPropTried = true;
    for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &m_context);
      if (std::strcmp(name, "_CATDocumentProperty") != 0) continue;
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(k, nullptr, &data, &m_context);
      // The first stream of this name settles the matter: if it is unreadable the search ends, and
      // lookups give null unless the scan's own read sets m_docProp later.
      if (size < 1 || data == nullptr) {
        std::free(data);
        break;
      }
      CC5Buffer buffer(data, size);
      CC5DocProp* docProp = nullptr;
      try {
        // The lookup callback carries no mode, so it is taken from m_scanMode, which
        // ScanContainers stores before it installs the lookup.
        docProp = new CC5DocProp(&buffer, m_scanMode != 0 ? 1 : 0);
      } catch (CC5Exception* x) {
        delete x;
        break;
      }
      if (CC5DocProp::GetStatus(docProp) == -1) {
        delete docProp;
        break;
      }
      docProp->SetFileContext(&m_context);
      docProp->SetDocumentPath(m_path.c_str());
      m_docProp = docProp;
      break;
    }
  }
  // An entry without an identifier gives null, just as a number with no entry does.
  const DocumPropStruct* entry = m_docProp != nullptr ? m_docProp->FindEntry(referenceNumber) : nullptr;
  return entry != nullptr && entry->hasIdentifier != 0 ? entry->identifier : nullptr;
}

// Tells whether the deciding block points at the container of this stream, by comparing
// identifiers. Any value other than kCC5ProdDrawing is handled as the work-scene product, so
// callers must pass one of those two.
bool CC5ProdApp::IsNamedContainer(CC5ProdContainer which, int stream) const {
  if (which == kCC5ProdDrawing) {
    // The drawing container of the tolerancing annotation set: its "SetBloc"
    // data block holds the container's identifier at bytes 2..17.
    const CC5SpecBlock* tolerancing = m_blocks[kCC5ProdTolerancing];
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(tolerancing); ++i) {
      const CC5SpecObject* feature = CC5SpecBlock::GetFeature(tolerancing, i);
      if (!CC5SpecObject::IsOfType(feature, 20, 2)) continue;
      const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(feature, "ListOfExtensions", 0);
      const char* name = CC5SpecObject::GetName(extension);
      const CC5SpecAttribute* sets = CC5SpecObject::FindAttribute(extension, "TPSSets");
      // Features lacking a CATTPSExtension with TPSSets are passed over. The first one that has it
      // gives the final answer through its first link, and an empty list there means no.
      if (name == nullptr || std::strcmp(name, "CATTPSExtension") != 0 || sets == nullptr) continue;
      if (CC5SpecAttribute::GetLinkCount(sets) < 1) return false;
      const int tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(sets, 0));
      const CC5SpecObject* set = CC5SpecBlock::GetObjectById(tolerancing, tag);
      const CUtByteArray* bytes = CC5SpecDataBlock::GetSetRecord(CC5SpecObject::FindDataBlock(set, "SetBloc"));
      const int length = CUtByteArray::GetLength(bytes);
      return length > 18 && SameIdentifier(CUtByteArray::GetData(bytes), length, stream, &m_context);
    }
    return false;
  }
  // The work-scene product container the scene root links to.
  const CC5SpecBlock* scenes = m_blocks[kCC5ProdWorkScene];
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(scenes); ++i) {
    const CC5SpecObject* feature = CC5SpecBlock::GetFeature(scenes, i);
    if (!CC5SpecObject::IsOfType(feature, 30, 1)) continue;
    const CC5SpecAttribute* root = CC5SpecObject::FindAttribute(feature, "SceneRoot");
    // The first matching feature with a SceneRoot decides. Its link bytes carry the identifier
    // themselves, so no further object is looked up as it is for drawings.
    if (root == nullptr) continue;
    const CUtByteArray* link = CUtByteBlock::GetArray(CC5SpecAttribute::GetLink(root, 0));
    return SameIdentifier(CUtByteArray::GetData(link), CUtByteArray::GetLength(link), stream, &m_context);
  }
  return false;
}

// The first container that parses is taken provisionally; a later one replaces it only if
// IsNamedContainer picks it. With drawing streams A, B and C and an annotation set naming B, A
// fills the slot, B replaces A, and C is freed. When the only drawing parses, the deciding
// container is not consulted. The method takes ownership of data on every path.
bool CC5ProdApp::LoadReplaceableContainer(CC5ProdContainer which, int kind, int code, int stream, unsigned char* data,
                                          int size, int mode) {
  // The container that decides is read first when the scan has not come to it.
  const CC5ProdContainer source = which == kCC5ProdDrawing ? kCC5ProdTolerancing : kCC5ProdWorkScene;
  const char* sourceName = which == kCC5ProdDrawing ? "CATTTRSCont" : "CATWorkSceneContainer";
  const int sourceKind = which == kCC5ProdDrawing ? 4 : 14;
  const int sourceCode = which == kCC5ProdDrawing ? 1005 : 1012;
  // Looks only beyond the current stream, since the scan has already dealt with the earlier ones.
  // No option test is needed, because the source row has the same condition as the row being
  // loaded. When the scan reaches the source stream itself, LoadContainer finds the slot filled
  // and frees the bytes.
  auto readSource = [&]() {
    if (m_blocks[source] != nullptr) return;
    for (int k = stream + 1; k < V5FileStreamCount(&m_context); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &m_context);
      if (std::strcmp(name, sourceName) != 0) continue;
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, nullptr, &bytes, &m_context);
      if (n < 1 || bytes == nullptr) {
        std::free(bytes);
        return;
      }
      LoadContainer(source, sourceKind, sourceCode, bytes, n, mode);
      return;
    }
  };
  if (m_blocks[which] != nullptr) {
    readSource();
    if (!IsNamedContainer(which, stream)) {
      std::free(data);
      return true;
    }
    // The slot must be emptied first, because LoadContainer drops its bytes when the slot is
    // filled. The old block's bytes stay in m_keptBytes, and if the new parse fails the slot is
    // left empty.
    delete m_blocks[which];
    m_blocks[which] = nullptr;
    return LoadContainer(which, kind, code, data, size, mode);
  }
  auto* block = new CC5SpecBlock(&m_context, this, 0);
  if (ParseBlock(block, data, size, kind) == -1) {
    delete block;
    std::free(data);
    // A failed parse is an error only for the container that is named; another one is dropped and
    // the scan goes on. The code is set after readSource, so a failing source's 1005 or 1012
    // cannot overwrite it.
    readSource();
    if (!IsNamedContainer(which, stream)) return true;
    CC5SetLastError(code);
    return false;
  }
  CC5SpecBlock::SetDocumentOwned(block, 1);
  m_blocks[which] = block;
  m_keptBytes.push_back(data);
  return true;
}

// Takes over data in every case: it is freed when the slot is filled or the parse fails, and kept
// otherwise. The first container that parses wins, and a failed one leaves the slot empty for a
// later stream of the same name.
bool CC5ProdApp::LoadContainer(CC5ProdContainer which, int kind, int code, unsigned char* data, int size, int mode) {
  (void)mode;
  if (m_blocks[which] != nullptr) {
    std::free(data);
    return true;
  }
  auto* block = new CC5SpecBlock(&m_context, this, 0);
  if (ParseBlock(block, data, size, kind) == -1) {
    delete block;
    std::free(data);
    CC5SetLastError(code);
    return false;
  }
  CC5SpecBlock::SetDocumentOwned(block, 1);
  m_blocks[which] = block;
  m_keptBytes.push_back(data);  // the block reads its texts from the stream bytes
  // The annotation extensions of the tolerancing container, by link index.
  if (which == kCC5ProdTolerancing) CC5SpecBlock::RegisterExtensions(block);
  return true;
}

// A link to a CATCompoundCont record decides precedence: a plain container counts only while there
// is no product block, a compound one replaces the block that is there. A false result stops the
// whole scan.
bool CC5ProdApp::LoadProductContainer(int stream, unsigned char* data, int size, int mode) {
  int linkedCount = 0;
  int* linked = nullptr;
  V5FileGetLinkedRecords(stream, &linkedCount, &linked, &m_context);
  bool compound = false;
  for (int i = 0; i < linkedCount && !compound; ++i) {
    const char* name = nullptr;
    V5FileGetEntryIds(linked[i], nullptr, &name, &m_context);
    compound = name != nullptr && strcasecmp(name, "CATCompoundCont") == 0;
  }
  std::free(linked);
  const bool replacing = m_productBlock != nullptr;
  if (replacing && !compound) {
    std::free(data);
    return true;
  }
  m_release = static_cast<signed char>(ReleaseOfProductStream(data, size));
  auto* block = new CC5SpecBlock(&m_context, this, mode);
  if (ParseBlock(block, data, size, kCC5ProductContainer) == -1) {
    delete block;
    std::free(data);
    // A plain container has already been turned away if a block exists, so replacing implies
    // compound here. A compound container that cannot be parsed is therefore fatal, while a plain
    // one is not.
    if (replacing || compound) {
      CC5SetLastError(kCC5ProductContainerUnreadable);
      return false;
    }
    return true;  // a first, plain product container that fails leaves no block
  }
  CC5SpecBlock::SetDocumentOwned(block, 1);
  // The old block is deleted only now that its successor has parsed.
  delete m_productBlock;  // a compound container replaces the block read first
  m_productBlock = block;
  m_keptBytes.push_back(data);
  if (const unsigned char* id = Identifier16(V5FileFindStreamRecord(stream, &m_context), &m_context)) {
    std::memcpy(m_containerId, id, 16);
    m_containerId[16] = 0;
    m_hasContainerId = true;
  }
  return true;
}

// The identifier must point at 16 readable bytes. If two records share one, the earlier record in
// the directory wins. The text belongs to m_containerNames, so it does not outlive the next
// ScanContainers, which clears that list.
const char* CC5ProdApp::GetContainerName(const unsigned char* identifier) const {
  if (identifier == nullptr) return nullptr;
  for (const auto& [id, name] : m_containerNames)
    if (std::memcmp(id.data(), identifier, 16) == 0) return name.c_str();
  return nullptr;
}

// False comes from three places: a stream read that gives -1, properties whose status is -1, and a
// product container that fails. Failures of the containers kept in m_blocks are only recorded in
// m_scanLog.
bool CC5ProdApp::ScanContainers(int mode) {
  const bool top = m_topLevel != 0;
  // The directory names the containers that link records point into by
  // their identifiers.
  m_containerNames.clear();
  for (int r = 0; r < m_context.PropertyEntryCount; ++r) {
    const char* recordName = nullptr;
    V5FileGetEntryIds(r, nullptr, &recordName, &m_context);
    const unsigned char* id = Identifier16(r, &m_context);
    if (recordName == nullptr || id == nullptr) continue;
    std::array<unsigned char, 16> key;
    std::memcpy(key.data(), id, 16);
    m_containerNames.emplace_back(key, recordName);
  }
  // Descriptors without a catalogue identifier name it through this
  // document's properties.
  m_scanMode = mode;
  m_docPropTried = false;
  // The lookup is tied to this local object, which therefore has to live across the loop below,
  // where the blocks are parsed.
  const CC5CatalogueLookupScope catalogue(&ProductCatalogueLookup, this);
  for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &m_context);
    const ScanRow* row = nullptr;
    const std::string_view streamName(name);
    for (const ScanRow& r : kScanTable) {
      if (r.name != streamName) continue;
      bool holds = true;
      switch (r.condition) {
        case kAlways: break;
        case kTop: holds = top; break;
        case kAnnotations: holds = V5FileGetReadAnnotations(&m_context) != 0; break;
        case kMaterials: holds = V5FileGetReadMaterials(&m_context) != 0; break;
        case kOption2: holds = V5FileGetReadOption2(&m_context) != 0; break;
        case kOption7Top: holds = V5FileGetReadOption7(&m_context) != 0 && top; break;
        case kOption12: holds = V5FileGetReadOption12(&m_context) != 0; break;
      }
      if (holds) {
        row = &r;
        break;
      }
    }
    if (row == nullptr) continue;
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(k, nullptr, &data, &m_context);
    // A read result of -1 ends the scan, while an empty stream is passed over without a log entry.
    if (size == -1) {
      std::free(data);
      return false;
    }
    if (size < 1 || data == nullptr) {
      std::free(data);
      continue;
    }
    CC5ProdScanEntry entry{name, row->kind, 0};
    switch (row->target) {
      case kProperties: {
        if (m_docProp != nullptr) {
          std::free(data);
          break;
        }
        // The buffer takes the bytes over; a reader exception goes to the
        // product document (last error 2100).
        CC5Buffer buffer(data, size);
        auto* docProp = new CC5DocProp(&buffer, mode != 0 ? 1 : 0);
        if (CC5DocProp::GetStatus(docProp) == -1) {
          delete docProp;
          return false;
        }
        docProp->SetFileContext(&m_context);
        docProp->SetDocumentPath(m_path.c_str());
        m_docProp = docProp;
        break;
      }
      case kPreview:
        // The first 4 bytes are skipped, so a stream of 1004 bytes gives a preview of 1000. One of
        // exactly 4 gives size 0; the extra byte keeps the malloc request above zero.
        if (size >= 4 && m_preview == nullptr) {
          m_previewSize = size - 4;
          m_preview = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(m_previewSize) + 1));
          if (m_preview == nullptr) m_previewSize = 0;
          else std::memcpy(m_preview, data + 4, static_cast<std::size_t>(m_previewSize));
        }
        std::free(data);
        break;
      case kProduct:
        if (!LoadProductContainer(k, data, size, mode)) {
          entry.error = row->error;
          // This return bypasses the push after the switch, so the failed entry is logged here.
          m_scanLog.push_back(entry);
          return false;
        }
        break;
      case kStandards:
        if (m_standards == nullptr) {
          m_standards = new CC5StdBlock(&m_context, 0);
          m_standards->SetKept();
          // Without annotations the standards reader exists but is given no stream, and the bytes
          // are freed below. Later streams of this name find m_standards set and are freed too.
          if (V5FileGetReadAnnotations(&m_context) != 0) {
            m_standards->LoadStandards(data, size);
            m_keptBytes.push_back(data);  // the standards stream reads from these bytes
            break;
          }
        }
        std::free(data);
        break;
      default: {
        const auto which = static_cast<CC5ProdContainer>(row->target);
        const bool replaceable = which == kCC5ProdDrawing || which == kCC5ProdWorkSceneProduct;
        if (!(replaceable ? LoadReplaceableContainer(which, row->kind, row->error, k, data, size, mode)
                          : LoadContainer(which, row->kind, row->error, data, size, mode)))
          entry.error = row->error;
        // Needs a block in the slot. Once an identifier is stored, later material streams leave it
        // alone.
        if (which == kCC5ProdMaterial && m_blocks[which] != nullptr && !m_hasMaterialId)
          if (const unsigned char* id = Identifier16(V5FileFindStreamRecord(k, &m_context), &m_context)) {
            std::memcpy(m_materialId, id, 16);
            m_hasMaterialId = true;
          }
        if (which == kCC5ProdSimList && m_blocks[which] != nullptr && m_simListIdSize == 0) {
          // The identifier of the simulation list: item 247 of the first
          // record named "CATSimListCont", kept as its 16 bytes.
          for (int r = 0; r < m_context.PropertyEntryCount; ++r) {
            const char* recordName = nullptr;
            V5FileGetEntryIds(r, nullptr, &recordName, &m_context);
            if (recordName == nullptr || std::strcmp(recordName, "CATSimListCont") != 0) continue;
            // The search ends at the first record of this name even when it has no identifier;
            // m_simListIdSize then stays 0.
            if (const unsigned char* id = Identifier16(r, &m_context)) {
              std::memcpy(m_simListId, id, 16);
              m_simListIdSize = 16;
            }
            break;
          }
        }
        break;
      }
    }
    m_scanLog.push_back(entry);
  }
  return true;
}
