/*
 * Loads a part, shape or CGR file into one document object and answers queries about its colours,
 * layers, line styles, names and product data. The path constructor identifies the file, binds it
 * to m_context and lets V5FileLoadDocument fill m_loaded and m_brep, calling back into this file
 * for embedded CGR, B-rep map and standards data. CompleteLoad is a separate step after that: it
 * links the B-rep block and collects the CGR face colours. The feature getters then look up an
 * object by tag in the specification block. They share the global last error, and an error pending
 * there makes most of them return its negated code instead of a value.
 */
#include "reader/documents/C5PartInside.h"
#include "reader/geometry/CC5ObjectLookups.h"
#include "reader/features/FeatureInterpretationContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "core/text/TextCopy.h"
#include "core/text/Utf.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5CatalogueLookup.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// The catalogue identifier the loading part's property stream records under
// a type reference number.
const unsigned char* PartCatalogueLookup(void* document, int referenceNumber) {
  // The pointer is the one given to CC5CatalogueLookupScope, so it must be a CC5PartInside. The
  // first lookup makes GetDocProp parse the property stream in the middle of the load.
  CC5DocProp* properties = static_cast<CC5PartInside*>(document)->GetDocProp();
  const DocumPropStruct* entry = properties != nullptr ? properties->FindEntry(referenceNumber) : nullptr;
  return entry != nullptr && entry->hasIdentifier != 0 ? entry->identifier : nullptr;
}

// The CGR data of a load goes to the part document that is loading.
void OpenLoadedCgr(unsigned char** data, std::uint32_t size, int release, int platform, void* owner) {
  // A negative platform means it is not known and is passed on as 1; 0 and above go through
  // unchanged.
  CC5OpenEmbeddedCgr(data, size, CC5CgrReleaseOfPart(release), platform >= 0 ? platform : 1,
                     static_cast<CC5PartInside*>(owner));
}

// The "CATMFBRP" bytes go to the part's B-rep holder, which keeps them for
// its stream while the map is not read yet.
void ReadLoadedBrepMap(unsigned char** data, int size, V5FileContext* context, void* owner) {
  auto* part = static_cast<CC5PartInside*>(owner);
  CC5BrepHolder* holder = part->GetBrepHolder();
  // Bytes are accepted only while the block is still in read state 0. On this and the next return
  // *data is untouched and stays with the caller.
  if (holder->brepBlock == nullptr || CC5MfBrpBlock::GetReadState(holder->brepBlock) != 0) return;
  if (CC5GetLastError() == 2002) return;
  // Ownership moves here: older bytes are freed, the new ones are kept in the holder, and the
  // caller's pointer is cleared so that they have one owner. The part's destructor frees them.
  std::free(holder->brepBytes);
  holder->brepBytes = *data;
  *data = nullptr;
  CC5LoadMfBrpBlock(holder->brepBytes, size, 0, context, part);
}

void ReadLoadedStandards(unsigned char** data, int size, V5FileContext* context, void* owner) {
  // Unlike the B-rep callback, this passes the pointer by value, so the caller's pointer still
  // refers to the bytes afterwards.
  CC5LoadStdBlock(*data, size, context, static_cast<CC5PartInside*>(owner));
}

// Shared by all parts in the process. While it is null, CompleteLoad uses the CGR's own scan
// stream.
CC5CgrFaceColorCollector g_faceColorCollector = nullptr;

// The negated last error when one is set that the getters pass on, else 0.
int PendingError() {
  // An error 4001 comes back as -4001. Error 2009, which CompleteLoad sets when collecting face
  // colours fails, counts as none, so the getters go on answering after it.
  const int e = CC5GetLastError();
  return (e != 0 && e != 2009) ? -e : 0;
}

void SetRgb(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

}  // namespace

// Three-way comparison in the form qsort takes, on the 32-bit tag at byte 12 of each record.
// memcpy reads it whatever the alignment. The tags are compared unsigned rather than subtracted: 1
// against 0xFFFFFFFF gives -1, where a difference cast to int would give 2.
int CompareGeometryRecordTags(const void* first, const void* second) {
  std::uint32_t a = 0, b = 0;
  std::memcpy(&a, static_cast<const unsigned char*>(first) + 12, 4);
  std::memcpy(&b, static_cast<const unsigned char*>(second) + 12, 4);
  return a < b ? -1 : (a == b ? 0 : 1);
}

// Limits the release to 0 through 19: -1 gives 0, 12 stays 12 and 25 gives 19.
int CC5CgrReleaseOfPart(int partRelease) {
  if (partRelease < 0) return 0;
  return partRelease < 19 ? partRelease : 19;
}

// Hands back the collector that was set before, so a caller can put it back when done. Null
// returns to the built-in scan.
CC5CgrFaceColorCollector CC5SetCgrFaceColorCollector(CC5CgrFaceColorCollector collector) {
  const CC5CgrFaceColorCollector before = g_faceColorCollector;
  g_faceColorCollector = collector;
  return before;
}

// A part without a file: an initialised context, a block table and a feature context, so the
// queries have something to work on.
CC5PartInside::CC5PartInside() {
  m_document = this;
  V5FileInitContext(&m_context, 0);
  CC5CreateBlockTable(&m_brep.blocks);
  CreateFeatureContext();
}

// Construction reports trouble through the last error, m_loadFailed and *type rather than by a
// return value. A caller that knows the kind passes it in *type; with -3 or a null type the file
// is identified here and the kind is written back where there is a place for it.
CC5PartInside::CC5PartInside(const char* path, const char* companionName, int* type, const CC5ReadOptions* options,
                             int mode, V5FileContext* bound) {
  m_document = this;
  // The context and the table exist whatever the mode, so that every later
  // query and the destructor find them.
  V5FileInitContext(&m_context, 0);
  bool bindingHeld = false;
  if (bound != nullptr) {
    // Taken over as it is; the caller's context is left empty.
    m_context = *bound;
    // The assignment copied the pointers held in the struct. Without this reset both contexts
    // would hold the same ones and release them twice.
    V5FileInitContext(bound, 0);
    bindingHeld = true;
  }
  if (mode < 0 || mode > 2) return;
  CC5SetLastError(0);
  int kind = type != nullptr ? *type : -3;
  if (kind == -3) {
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    // A part's identifying open is handed to the load instead of being made again.
    kind = V5FileIdentifyForLoad(path, &release, &servicePack, &extension, &platform, &m_context,
                                 kV5IdentifyKeepPart | (bindingHeld ? kV5IdentifyBound : 0));
    // The identification has dealt with the caller's binding; from here OpenedForLoad tells
    // whether the context is still open.
    bindingHeld = false;
    if (m_context.OpenedForLoad == 0) {
      // Nothing handed over: the context starts afresh, as before the identification.
      V5FileFreeContext(&m_context);
      V5FileInitContext(&m_context, 0);
    }
    // Set only when the file is identified here. When the caller supplies the kind, the release is
    // not learned on this path.
    m_fileRelease = release;
    if (type != nullptr) *type = kind;
  } else if (bindingHeld && kind != kV5TypePart && kind != kV5TypeShape) {
    // Only a part or shape loads from the binding: no file stays held for another kind.
    V5FileFreeContext(&m_context);
    V5FileInitContext(&m_context, 0);
    bindingHeld = false;
  }
  CC5CreateBlockTable(&m_brep.blocks);
  m_context.DocumentType = kind;
  // Applied after the resets above, since initialising the context again would wipe the options.
  // Without options from the caller the process-wide ones count.
  V5FileApplyReadOptions(options != nullptr ? *options : V5FileProcessReadOptions(), &m_context);
  m_readOption11 = m_context.ReadOption11;
  if (kind == kCC5CgrFileDocument) {
    try {
      // A CGR file has no specification containers to load, so it goes its own way and leaves
      // before the B-rep block and the feature context are made.
      ReadCgrFile(path);
    } catch (CC5Exception* x) {
      // Kept as an empty part: nothing of the file is held.
      delete x;
      SetCgrDocument(nullptr);
      CC5SetLastError(2107);
    }
    return;
  }
  // Any other kind ends here with an open block table, but with neither a B-rep block nor a
  // feature context.
  if (kind != kV5TypePart && kind != kV5TypeShape) return;
  CC5CreateMfBrpBlock(&m_brep.brepBlock);
  if (m_context.OpenedForLoad != 0 || bindingHeld) {
    // Bound by the identifying open or the caller; the companion name as the binding takes it.
    if (companionName != nullptr) {
      // The context owns its companion name as malloc memory, so the old one is freed and the new
      // text is copied instead of keeping the caller's pointer.
      std::free(m_context.CompanionName);
      m_context.CompanionName = catv5::text::MallocTextCopy(companionName);
    }
  } else if (V5FileBindPath(path, companionName, &m_context) != 0) {
    CC5SetLastError(2107);
    return;
  }
  // Holds when graphic properties are wanted and geometry, specifications and annotations are all
  // off; one of those three being on leaves the flag as it was.
  if (m_context.ReadGeometry == 0 && m_context.ReadSpecifications == 0 && m_context.ReadAnnotations == 0 &&
      m_context.ReadGraphicProperties != 0)
    m_context.GraphicsOnly = 1;
  // The table pointer is copied, so CC5CreateBlockTable has to run before this. The callbacks
  // receive Owner back as their void pointer and must all be set before the load starts.
  m_loaded.BlockTable = m_brep.blocks.blockTable;
  m_loaded.Owner = this;
  m_loaded.OpenCgr = &OpenLoadedCgr;
  m_loaded.ReadBrepMap = &ReadLoadedBrepMap;
  m_loaded.ReadStandards = &ReadLoadedStandards;
  {
    // Descriptors without a catalogue identifier name it through this
    // document's properties, read before the containers.
    const CC5CatalogueLookupScope catalogue(&PartCatalogueLookup, this);
    // The scope covers the load alone; once the block ends, lookups no longer go to this document.
    if (V5FileLoadDocument(&m_context, &m_loaded, mode) == -1) m_loadFailed = 1;
  }
  // After a failed load there is no feature context, and the name queries that need one answer
  // null or 0.
  if (m_loadFailed == 0) CreateFeatureContext();
}

void CC5PartInside::CreateFeatureContext() {
  // Destroying first lets this run again on a part that already has a context without leaking it.
  FeatureInterpretationContext::Destroy(&m_featureContext);
  FeatureInterpretationContext::Create(&m_featureContext);
  if (m_featureContext != nullptr) m_featureContext->SetOwner(this);
}

// What was built on the loaded data goes before the data: feature context, annotations, blocks,
// CGR and properties first, then the loaded document, then the file context. The B-rep bytes are
// freed after the block whose stream may still refer to them.
CC5PartInside::~CC5PartInside() {
  FeatureInterpretationContext::Destroy(&m_featureContext);
  delete m_annotationSet;
  m_annotationSet = nullptr;
  CC5DeleteBlockTable(&m_brep.blocks);
  CC5DeleteMfBrpBlock(&m_brep.brepBlock);
  CC5DeleteStdBlock(&m_brep.standards);
  delete m_cgr;
  m_cgr = nullptr;
  delete m_docProp;
  m_docProp = nullptr;
  V5FileFreeDocument(&m_loaded);
  V5FileClose(&m_context);
  std::free(m_brep.brepBytes);
  m_brep.brepBytes = nullptr;
}

// Joins the B-rep block's scopes, tools and results to the loaded bodies, at most once per part.
void CC5PartInside::LinkBrepBlock() {
  CC5MfBrpBlock* block = m_brep.brepBlock;
  if (block == nullptr || m_linked) return;
  // A CGR that carries its own representations at V5R10 and later needs no
  // links; the CGR reader reports none yet.
  if (HasCgrVisualData() && m_cgr->GetBlockCount() > 0 && m_context.CgmLevel >= 12) return;
  // Set only when the links are really going to be made. The returns above leave it false, so a
  // later call can still try.
  m_linked = true;
  // The first step brings in the solid bodies from the loaded document; the steps after it take
  // nothing but the block and build on what is already in it, so the order matters.
  CC5MfBrpBlock::CollectSolidBodies(block, &m_context, &m_loaded);
  CC5MfBrpBlock::AddScopeFeatures(block);
  CC5MfBrpBlock::LinkScopeTools(block);
  CC5MfBrpBlock::ResolveNodeResults(block);
  CC5MfBrpBlock::BuildFeatureMaps(block);
  CC5MfBrpBlock::CollectOperandTools(block);
}

// Called after construction. Returns 0, or 2009 when the face colours could not be collected; the
// part stays usable in that case.
int CC5PartInside::CompleteLoad() {
  if (m_context.ReadSpecifications != 0) LinkBrepBlock();
  // Marked after the linking, and also when specifications were not asked for, provided the block
  // exists.
  if (CC5SpecBlock* block = GetSpecBlock()) CC5SpecBlock::SetPostLoad(block, 1);
  if (m_cgr != nullptr) {
    try {
      if (g_faceColorCollector != nullptr) {
        g_faceColorCollector(this);
      } else {
        m_cgr->GetScanStream()->CollectFaceColors(this);
      }
    } catch (CC5Exception* x) {
      delete x;
      // 2009 is the code that PendingError lets through, so losing the face colours does not shut
      // the feature getters.
      CC5SetLastError(2009);
      return 2009;
    }
  }
  return 0;
}

// Parsed on first use and kept until the part is destroyed; callers must not delete it. Null means
// there is no readable property stream.
CC5DocProp* CC5PartInside::GetDocProp() {
  if (m_docProp != nullptr) return m_docProp;
  CC5Buffer* buffer = m_loaded.DocumentProperty;
  if (buffer == nullptr || buffer->status != 0) return nullptr;
  try {
    // The stream is parsed from its start, wherever an earlier reader left the position.
    buffer->Rewind();
    m_docProp = new CC5DocProp(buffer, 0);
    m_docProp->SetFileContext(&m_context);
    // The part's own path, bound as code-page or as UTF-16 text.
    char* own = V5FileCopyPath(&m_context);
    m_docProp->SetDocumentPath(own);
    std::free(own);
    // A part's reader holds status 0: its links are looked up from the part's
    // own folder, and its annotations read their components.
    m_docProp->SetStatus(0);
  } catch (CC5Exception* x) {
    delete x;
    // Null if the constructor itself threw, which delete accepts; otherwise this drops an object
    // whose setup stopped halfway.
    delete m_docProp;
    m_docProp = nullptr;
    buffer->status = -1;  // not read again
    CC5SetLastError(4001);
  }
  return m_docProp;
}

// Makes a new object on each call and does not keep it, so the caller has to delete it. Errors
// 2001 and 2002 give null; other errors do not prevent the answer.
CC5PartProductInfo* CC5PartInside::GetPartProductInfo() const {
  const int e = CC5GetLastError();
  if (e == 2001 || e == 2002) return nullptr;
  CC5SpecBlock* block = CC5GetBlock(&m_brep.blocks, 0);
  // Block 1, the one GetSpecBlock uses, steps in when block 0 is absent.
  if (block == nullptr) block = CC5GetBlock(&m_brep.blocks, 1);
  return new CC5PartProductInfo(block, 0);
}

CC5SpecBlock* CC5PartInside::GetSpecBlock() const { return CC5GetBlock(&m_brep.blocks, 1); }

// A factory set on the part takes precedence over the process default.
CC5ExportFactory* CC5PartInside::GetExportFactory() const {
  if (m_exportFactory != nullptr) return m_exportFactory;
  return CC5GetDefaultCallback();
}

// Returns the part's own previous factory, which is null if the default was in use. Passing null
// goes back to the default; the part never deletes a factory.
CC5ExportFactory* CC5PartInside::SetExportFactory(CC5ExportFactory* factory) {
  CC5ExportFactory* before = m_exportFactory;
  m_exportFactory = factory;
  return before;
}

// A CGR whose status is -1 counts as absent, because GetCgr refuses it.
bool CC5PartInside::HasCgrVisualData() const {
  CC5Cgr* cgr = nullptr;
  return GetCgr(&cgr) == 1;
}

// True when the visuals must come from the specifications: no usable CGR, graphic properties read,
// and a level from 12 to 30 inclusive. GetSurfaceColor and GetSurfaceTransparency choose their
// default values by it.
bool CC5PartInside::UseSpecVisuals() const {
  return !HasCgrVisualData() && V5FileGetReadGraphicProperties(&m_context) != 0 && m_context.CgmLevel >= 12 &&
         m_context.CgmLevel <= 30;
}

// The CGR's face attribute table for the object; a composite curve without a
// record of its own asks again with its first child's tag.
bool CC5PartInside::FindCgrGraphicAttribute(CC5GraphicAttributeSet* set, const CC5Entity* entity, int keyA,
                                            int keyB) const {
  if (m_cgr == nullptr || set == nullptr) return false;
  if (m_cgr->FindObjectAttribute(set, keyA, keyB)) return true;
  constexpr int kCompositeCurve = 1181;
  // Only a composite curve may borrow from a child; for another type a miss is final.
  if (entity == nullptr || entity->GetType() != kCompositeCurve) return false;
  const int child = CgmGetFirstChild(entity->GetRecordIndex(), &m_context);
  if (child < 0) return false;
  // The child's tag replaces keyA while keyB stays the same. There is one such retry, with no
  // descent to grandchildren or siblings.
  return m_cgr->FindObjectAttribute(set, CgmGetRecordTag(child, &m_context), keyB);
}

bool CC5PartInside::FindCgrFeatureAttribute(CC5GraphicAttributeSet* set, int featureIndex) const {
  return m_cgr != nullptr && m_cgr->FindFeatureAttribute(set, featureIndex);
}

// The colour the face-colour scan or the id records of the CGR give the tag.
bool CC5PartInside::FindCgrObjectColor(int ownTag, int rgb[3], int flag, int keyB) const {
  return m_cgr != nullptr && m_cgr->GetFaceColor(ownTag, rgb, flag, keyB);
}

int CC5PartInside::GetObjectFeatureIndex(std::int32_t recordTag) const {
  return CC5GetObjectFeatureIndex(recordTag, &m_brep);
}

char* CC5PartInside::GetBodyFeatureName(int featureTag, int isSolid, int sketchFlag, int aliasMode) const {
  if (m_featureContext == nullptr) return nullptr;
  // Only the low 8 bits of sketchFlag get through: 1 stays 1, but 256 arrives as 0.
  return m_featureContext->GetBodyFeatureName(featureTag, isSolid, static_cast<std::uint8_t>(sketchFlag), aliasMode);
}

char* CC5PartInside::GetToolName(int featureTag) const {
  return m_featureContext != nullptr ? m_featureContext->GetToolName(featureTag) : nullptr;
}

int CC5PartInside::GetScopeChain(int featureTag, char*** names, int** tags) const {
  // Each output that was given is cleared before the checks, so a caller that gets 0 back does not
  // read stale pointers.
  if (names != nullptr) *names = nullptr;
  if (tags != nullptr) *tags = nullptr;
  if (m_featureContext == nullptr || names == nullptr || tags == nullptr) return 0;
  return m_featureContext->GetOwnerPathNames(featureTag, names, tags);
}

// Returns 1 with a colour, 0 when the feature has none, -1 when there is no such feature, or the
// negated pending error. rgb is filled with -1 first, so it is defined on every path.
int CC5PartInside::GetFeatureColor(int featureTag, int rgb[3]) const {
  SetRgb(rgb, -1, -1, -1);
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return -1;
  // An axis system keeps its colour in its own line record.
  const char* type = CC5SpecObject::GetTypeName(o);
  if (type != nullptr && std::strcmp(type, "AxisSystem") == 0)
    return CC5SpecObject::GetLineRecordColor(o, rgb) ? 1 : 0;
  return CC5SpecObject::GetColor(o, rgb) ? 1 : 0;
}

// A missing feature and a feature without a layer both give -1, so the caller cannot tell them
// apart.
int CC5PartInside::GetFeatureLayer(int featureTag) const {
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  int layer = -1;
  if (o == nullptr || !CC5SpecObject::GetLayer(o, &layer)) return -1;
  return layer;
}

// Chooses the layer source by the kind of object. A part without a specification block gives 0
// here, while GetFeatureLayer gives -1 for it.
int CC5PartInside::GetElementLayer(int featureTag) const {
  if (const int e = PendingError()) return e;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, featureTag);
  if (o == nullptr) return -1;
  constexpr int kAxisSystemFamily = 3;
  constexpr int kCloudFamily = 14;
  int layer = -1;
  const int family = CC5SpecObject::GetTypeFamily(o);
  const char* type = CC5SpecObject::GetCatalogueTypeName(o);
  // Axis systems use their own layer, clouds and GSMAxisToAxis features the checked one, and the
  // rest take the body's. If the chosen call sets nothing, layer stays -1.
  if (family == kAxisSystemFamily) {
    CC5SpecObject::GetLayer(o, &layer);
  } else if (family == kCloudFamily || (type != nullptr && std::strcmp(type, "GSMAxisToAxis") == 0)) {
    CC5SpecObject::GetLayerChecked(o, &layer);
  } else {
    CC5SpecObject::GetBodyLayer(o, &layer);
  }
  return layer;
}

// A body's colour and transparency come from the same mesh records, climbing
// the same bodies, as a solid's.
int CC5PartInside::GetBodyColor(int featureTag, int rgb[3]) const { return GetSolidColor(featureTag, rgb); }

int CC5PartInside::GetBodyTransparency(int featureTag, int* value) const {
  return GetSolidTransparency(featureTag, value);
}

// An unknown feature gives 0 here, not -1 as in the colour getters, and *value is then -1.
// elementKind selects which line style of the feature is asked for.
int CC5PartInside::GetFeatureLineThickness(int edge, int elementKind, int featureTag, int* value) const {
  *value = -1;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return 0;
  return CC5SpecObject::GetLineThicknessForKind(o, edge != 0, elementKind, value) ? 1 : 0;
}

int CC5PartInside::GetFeatureLineType(int edge, int elementKind, int featureTag, int* value) const {
  *value = -1;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return 0;
  return CC5SpecObject::GetLineTypeForKind(o, edge != 0, elementKind, value) ? 1 : 0;
}

// *value starts at 0 and keeps that on an error or an unknown feature, so the return value must be
// checked to tell a stored 0 from a default.
int CC5PartInside::GetFeatureTransparency(int featureTag, int* value) const {
  *value = 0;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return -1;
  return CC5SpecObject::GetTransparency(o, value) ? 1 : 0;
}

// The result 1 says that the feature exists, not that a colour was stored: without a mesh colour,
// rgb can still hold the default 210, 210, 255. No specification block gives 0 with that same
// default.
int CC5PartInside::GetSolidColor(int featureTag, int rgb[3]) const {
  SetRgb(rgb, 210, 210, 255);
  if (const int e = PendingError()) return e;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, featureTag);
  if (o == nullptr) return -1;
  int found = 0;
  CC5SpecObject::GetBodyMeshColor(o, rgb, &found);
  return 1;
}

// Follows the body's layer for every feature, without the case split of GetElementLayer.
int CC5PartInside::GetSolidLayer(int featureTag) const {
  if (const int e = PendingError()) return e;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, featureTag);
  if (o == nullptr) return -1;
  int layer = -1;
  CC5SpecObject::GetBodyLayer(o, &layer);
  return layer;
}

// Asks for the effective thickness, with no element kind, where GetFeatureLineThickness asks by
// kind. An unknown feature gives 0 and leaves *value at -1.
int CC5PartInside::GetSolidLineThickness(int edge, int featureTag, int* value) const {
  *value = -1;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return 0;
  return CC5SpecObject::GetEffectiveLineThickness(o, edge != 0, value) ? 1 : 0;
}

int CC5PartInside::GetSolidLineType(int edge, int featureTag, int* value) const {
  *value = -1;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return 0;
  return CC5SpecObject::GetEffectiveLineType(o, edge != 0, value) ? 1 : 0;
}

int CC5PartInside::GetSolidTransparency(int featureTag, int* value) const {
  *value = 0;
  if (const int e = PendingError()) return e;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, featureTag);
  if (o == nullptr) return -1;
  int t = 0;
  // The result goes through a local, so *value keeps its 0 unless a transparency is reported. The
  // return is 1 either way.
  if (CC5SpecObject::GetMeshOrGlobalTransparency(o, &t)) *value = t;
  return 1;
}

// With visuals from the specifications, an uncoloured surface shows as -1, -1, -1; otherwise it
// gets the default 243, 254, 177. The return codes are those of GetFeatureColor.
int CC5PartInside::GetSurfaceColor(int featureTag, int rgb[3]) const {
  if (UseSpecVisuals())
    SetRgb(rgb, -1, -1, -1);
  else
    SetRgb(rgb, 243, 254, 177);
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return -1;
  // An axis system keeps its colour in its own line record.
  const char* type = CC5SpecObject::GetTypeName(o);
  if (type != nullptr && std::strcmp(type, "AxisSystem") == 0)
    return CC5SpecObject::GetLineRecordColor(o, rgb) ? 1 : 0;
  return CC5SpecObject::GetColor(o, rgb) ? 1 : 0;
}

// The default follows the same test as the surface colour: -1 marks a value not set when the
// specifications provide the visuals, else 0.
int CC5PartInside::GetSurfaceTransparency(int featureTag, int* value) const {
  *value = UseSpecVisuals() ? -1 : 0;
  if (const int e = PendingError()) return e;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(GetSpecBlock(), featureTag);
  if (o == nullptr) return -1;
  return CC5SpecObject::GetTransparency(o, value) ? 1 : 0;
}

// The part takes ownership and deletes the document it held. Setting the same pointer again must
// not delete it, hence the test; null just drops the current one.
void CC5PartInside::SetCgrDocument(CC5Cgr* cgr) {
  if (m_cgr != cgr) delete m_cgr;
  m_cgr = cgr;
}

// Gives out a borrowed pointer with 1, or null with -1 when there is no CGR or its parse failed.
// The part remains the owner.
int CC5PartInside::GetCgr(CC5Cgr** out) const {
  if (out == nullptr) return -1;
  *out = nullptr;
  if (m_cgr == nullptr || m_cgr->GetStatus() == -1) return -1;
  *out = m_cgr;
  return 1;
}

// Returns the kind it found; for anything but a CGR file, the part is left unchanged. A file that
// opens but yields no data throws, which the path constructor turns into error 2107.
int CC5PartInside::ReadCgrFile(const char* path) {
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  const int kind = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  if (kind != kCC5CgrFileDocument) return kind;
  m_fileRelease = release;
  m_context.DocumentType = kCC5CgrFileDocument;
  // Opened just to see whether it can be: a file that cannot be opened ends quietly with no CGR,
  // apart from the throwing case below.
  std::FILE* probeFile = catv5::text::OpenFileUtf8(path, "rb");
  if (probeFile == nullptr) {
    SetCgrDocument(nullptr);
    return kCC5CgrFileDocument;
  }
  std::fclose(probeFile);
  CC5Buffer file(path);
  if (file.data == nullptr) throw new CC5Exception("Error while reading CGR data");
  // An error present before the read is put aside and set again afterwards,
  // so that it survives whatever the read reports.
  const int saved = CC5GetLastError();
  // With 4001 pending, the read starts from 0 and 4001 is put back at the end. A pending 2009 is
  // not kept, so whatever the read sets stands.
  const bool remembered = saved != 0 && saved != 2009;
  if (remembered) CC5SetLastError(0);
  SetCgrDocument(new CC5Cgr(file.data, file.length, release, platform, this));
  // Done after the CGR has been constructed on these bytes, so that the buffer's destructor does
  // not free them under it.
  file.Release();
  int parsed = -1;
  try {
    m_cgr->OpenDocument();
    // The parse's result is the document's status (-1: the part does not hand it out).
    parsed = m_cgr->ParseStream(1);
    // Has its own handler so that a failure here leaves the parse result as it is; the document
    // stays available without these representations.
    try {
      m_cgr->ReadSurfacicReps();
    } catch (CC5Exception* y) {
      delete y;
    }
  } catch (CC5Exception* x) {
    delete x;
    // Stored as the status below, this makes GetCgr and HasCgrVisualData treat the document as
    // absent, though the part still owns it.
    parsed = -1;
  }
  m_cgr->SetStatus(parsed);
  if (remembered) CC5SetLastError(saved);
  return kCC5CgrFileDocument;
}

// Opens a part for stream access and reads its embedded CGR, without loading the specification
// containers. Returns -1 if the file cannot be opened, else 0, even when it holds no CGR.
int CC5PartInside::OpenPartFile(const char* path) {
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  // Run for the release alone, which the CGR reader needs further down; the kind it returns is not
  // used.
  V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  m_fileRelease = release;
  if (V5FileOpen(path, &m_context, 1) < 0) return -1;
  m_context.DocumentType = kCC5PartDocument;
  // The first "CATCGRCont" container only, once per open.
  for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &m_context);
    if (std::strcmp(name, "CATCGRCont") != 0) continue;
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(k, nullptr, &data, &m_context);
    // Passed where OpenLoadedCgr passes the platform: 0 when the context swaps bytes, 1 when it
    // does not.
    const int order = m_context.SwapBytes != 0 ? 0 : 1;
    if (size > 0 && data != nullptr)
      CC5OpenEmbeddedCgr(&data, static_cast<std::uint32_t>(size), CC5CgrReleaseOfPart(release), order, this);
    // The pointer went in by address, so it may come back null if the bytes were taken over; free
    // does nothing then.
    std::free(data);
    break;
  }
  return 0;
}
