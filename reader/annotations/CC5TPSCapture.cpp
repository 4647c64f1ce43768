/*
 * Reads a capture from the named data blocks of its feature: its states, its camera, its bodies,
 * and the views and annotations it shows. Text, frame and leader queries are passed to an inner
 * text reader. GetViewCount and GetAnnotationCount list the contents once, as entries of an object
 * tag and a document literal; GetView and GetAnnotation only look into those lists, so the count
 * has to be asked first. An entry is then built from the own document, from a component of the
 * product or from a referenced part. Referenced parts are cached per capture, and those opened by
 * captures are counted in a shared map guarded by the reader mutex.
 */
#include "reader/annotations/CC5TPSCaptureInside.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/features/CC5NamedView.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/PathHelpers.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecProperty.h"

namespace {

constexpr const char* kCaptureClassId = "c0074552099b11d6be990003479ec69d";
// GetCamera and ListViews accept a linked object as a camera only when it has this type family.
constexpr int kCameraFamily = 23;
// Slot of a part's block holder that the constructor saves as the camera container.
constexpr int kCameraSlot = 9;
// The length tells the record kinds apart: RecordTag gives 0 for an array of any other size, so a
// body record is not read as a link to a view or annotation, or the reverse.
constexpr int kBodyRecordLength = 51;
constexpr int kLinkRecordLength = 46;

CC5SpecObject* ResolveDrawing(const CC5SpecObject* feature, const CC5SpecBlock* drawing) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  // The tag is taken only when the block holds exactly one link; with none or several the lookup
  // runs with tag 0.
  const std::int32_t tag =
      CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawing, tag);
}

// The tag of a link record held as byte array i when it is n bytes long; 0 otherwise.
std::int32_t RecordTag(const CC5SpecDataBlock* block, int i, int n) {
  const CUtByteArray* bytes = CC5SpecDataBlock::GetByteArray(block, i);
  if (bytes == nullptr || bytes->length != n) return 0;
  CUtByteBlock copy(*bytes);
  return CUtByteBlock::GetLinkTag(&copy);
}

// Integer i of the block when it holds it; literal id 0 (the own document) otherwise.
std::int32_t LiteralAt(const CC5SpecDataBlock* block, int i) {
  return i >= 0 && i < CC5SpecDataBlock::GetIntCount(block) ? CC5SpecDataBlock::GetInt(block, i) : 0;
}

// True when reference i comes with a reference id. In a product such a reference does not stand
// for a local object, and the listing methods take the next link tag for it instead.
bool ExternalReference(const CC5SpecDataBlock* block, int i) {
  return i < CC5SpecDataBlock::GetReferenceIdCount(block) && CC5SpecDataBlock::GetReferenceId(block, i) != nullptr;
}

bool IsCaptureObject(const CC5SpecObject* o) { return tps::SameText(CC5SpecObject::GetEarlyType(o), "CATTPSCapture"); }

// Numbers the entries 0, 1, 2 and so on, which are the indexes GetView and GetAnnotation look up.
// The counter is passed by reference so that references, links and byte records continue one
// numbering.
void Add(std::multimap<std::int32_t, CC5TPSCaptureInside::Entry>& map, std::int32_t& index,
         const CC5TPSCaptureInside::Entry& entry) {
  map.emplace(index++, entry);
}

// A leading slash of either kind or a drive letter with a colon counts as absolute, whatever
// platform the reader runs on.
bool AbsoluteName(const std::string& name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// The literal's file name read from the folder of the referring document.
std::string ResolveName(const char* name, const std::string& documentPath) {
  const std::string n = name;
  if (AbsoluteName(n)) return CC5PathPolicy::Normalise(n);
  const std::size_t cut = documentPath.find_last_of("/\\");
  // The separator is kept: "/a/b.CATProduct" gives the folder "/a/", and the name "c.CATPart"
  // becomes "/a/c.CATPart". A document path without a separator gives an empty folder, so the name
  // stays as it is.
  const std::string folder = cut == std::string::npos ? std::string() : documentPath.substr(0, cut + 1);
  return CC5PathPolicy::Normalise(folder + n);
}

// Registered parts that captures opened, with the number of captures using
// each: a second capture shares such a part instead of borrowing it, so the
// first one going does not take it away.
std::map<CC5Object*, int>& CaptureOpenedParts() {
  // One map for all captures, made on first use; read or change it only while holding
  // CC5ReaderMutex.
  static std::map<CC5Object*, int> parts;
  return parts;
}

// Accepts a null part, so the result of a failed ReferencedPart can be passed straight in.
CC5SpecBlock* Slot(CC5PartInside* part, int slot) {
  return part != nullptr ? CC5GetBlock(&part->GetBrepHolder()->blocks, slot) : nullptr;
}

}  // namespace

CC5TPSCaptureInside::CC5TPSCaptureInside(CC5SpecObject* feature, const CC5TPSContext& context)
    : m_feature(feature), m_context(context) {
  m_excluded.reserve(100);
  CC5PartInside* part = CC5TPSAsPart(context.document);
  CC5ProductInside* product = CC5TPSAsProduct(context.document);
  // The mode follows the document's real kind; a container flag that says
  // otherwise leaves the capture without listed contents.
  m_productMode = part == nullptr && product != nullptr ? 1 : 0;
  const bool loaded = CC5SpecBlock::IsLoaded(context.annotationContainer) != 0;
  // A part must come with a loaded annotation container and a product with one that is not loaded.
  // When this is false, ListViews and ListAnnotations leave their lists empty.
  m_consistent = (part != nullptr && loaded) || (product != nullptr && !loaded);
  if (part != nullptr) m_savedTable9 = CC5GetBlock(&part->GetBrepHolder()->blocks, kCameraSlot);
  if (product != nullptr) m_application = product->GetApplication();
  m_app = new (std::nothrow) CC5TPSAppInside(feature, context.document, context.annotationContainer,
                                             context.drawingContainer, context.docProp, context.productContainer,
                                             context.productNode, context.setFeature);
  // May be null. IsShown then falls back to the feature, while GetText, GetTextFrame and
  // GetLeaderCount answer kTPSMissingObject.
  m_drawing = ResolveDrawing(feature, context.drawingContainer);
  // Without a feature, or when the allocation fails, m_text stays null; each method that uses it
  // tests for that.
  if (feature != nullptr) {
    m_text.reset(new (std::nothrow) CC5TPSTextInside(feature, context.annotationContainer, context.drawingContainer,
                                                     context.docProp, context.document, context.productContainer,
                                                     context.productNode, context.setFeature));
  }
}

CC5TPSCaptureInside::~CC5TPSCaptureInside() {
  m_text.reset();
  delete m_app;
  m_app = nullptr;
  // Only the parts this capture opened; borrowed ones stay with the host.
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  for (auto& [path, document] : m_documents) {
    if (!document.owned || document.part == nullptr) continue;
    CC5Object* object = document.part;
    const auto shared = CaptureOpenedParts().find(object);
    if (shared != CaptureOpenedParts().end()) {
      // With two captures on one part the count is 2: the first to go lowers it to 1 and leaves
      // the part open, the second reaches 0 and goes on to the release.
      if (--shared->second > 0) continue;
      // The entry must go together with the part; otherwise a later document at the same address
      // would be taken for one that a capture opened.
      CaptureOpenedParts().erase(shared);
    }
    CC5ReleaseObject(&object);
  }
}

int CC5TPSCaptureInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  *out = CC5TPSDisplayName(name, kCaptureClassId, "Capture");
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSCaptureInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSCaptureInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

// Neither this query nor GetApplicationMode writes its out argument, so the caller must go by the
// status.
int CC5TPSCaptureInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSCaptureInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

// The drawing annotation decides the visibility when there is one; the feature is only the
// fallback.
int CC5TPSCaptureInside::IsShown(std::int32_t* out) {
  *out = CC5SpecObject::IsShown(m_drawing != nullptr ? m_drawing : m_feature);
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

int CC5TPSCaptureInside::GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) {
  *style = nullptr;
  info->Release();
  // These values are set before the checks, so they are defined even when the call ends with
  // kTPSMissingObject.
  info->ParallelToScreen = 1;
  info->PositionX = info->PositionY = info->BlocReal = info->Angle = info->WrappingWidth = 0.0;
  if (m_drawing == nullptr || m_feature == nullptr || m_text == nullptr) return kTPSMissingObject;
  const int status = m_text->GetText(info, style);
  // Repeated because the text reader fills the same structure: for a capture, ParallelToScreen
  // ends as 1 and BlocReal as 0 whatever it wrote.
  info->ParallelToScreen = 1;
  info->BlocReal = 0.0;
  // The symbol flags are not kept.
  std::free(info->Attributes);
  // Cleared after the free so that a later Release of the structure does not meet a freed pointer.
  info->Attributes = nullptr;
  return status;
}

int CC5TPSCaptureInside::GetTextFrame(CC5TPSTextFrame* out) {
  // This anchor is what the caller gets when the drawing or the text reader is missing.
  out->AnchorUnits = 1;
  out->AnchorTens = 0;
  if (m_drawing == nullptr || m_text == nullptr) return kTPSMissingObject;
  return m_text->GetTextFrame(out);
}

int CC5TPSCaptureInside::GetLeaderCount(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr || m_text == nullptr) return kTPSMissingObject;
  return m_text->GetLeaderCount(out);
}

int CC5TPSCaptureInside::GetLeader(int index, CC5TPSLeader** out) {
  *out = nullptr;
  // Without a text reader a negative index is still told apart from a missing object; otherwise
  // the range check is left to m_text.
  if (m_text == nullptr) return index < 0 ? kTPSOutOfRange : kTPSMissingObject;
  // The inner reader takes the same two arguments in the opposite order.
  return m_text->GetLeader(out, index);
}

int CC5TPSCaptureInside::GetThreeDState(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "3DView");
  // Only the value 1 switches the state on. A block without integers or with another value answers
  // 0, and the status is still kTPSAnswered; the other state queries below follow the same
  // pattern.
  if (CC5SpecDataBlock::GetIntCount(b) > 0 && CC5SpecDataBlock::GetInt(b, 0) == 1) *out = 1;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetClippingPlaneState(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc");
  // The count test has to cover the index being read: integer 2 needs at least three integers, and
  // integer 1 in GetActiveViewState at least two. From integer 3 on the block holds the document
  // literals that ListViews reads.
  if (CC5SpecDataBlock::GetIntCount(b) >= 3 && CC5SpecDataBlock::GetInt(b, 2) == 1) *out = 1;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetActiveViewState(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc");
  if (CC5SpecDataBlock::GetIntCount(b) >= 2 && CC5SpecDataBlock::GetInt(b, 1) == 1) *out = 1;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetCurrentState(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureBloc");
  // Integer 0 is the state, which is why the document literals of this block start at integer 1 in
  // ListAnnotations.
  if (CC5SpecDataBlock::GetIntCount(b) > 0 && CC5SpecDataBlock::GetInt(b, 0) == 1) *out = 1;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetCaptureView(CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc");
  if (b == nullptr) return kTPSMissingAttribute;
  // The flag says that reference 0 is the capture's own view. ListViews reads the same flag and
  // leaves that reference out of its list, so the two must stay in step.
  if (CC5SpecDataBlock::GetFlag(b) == 0 || CC5SpecDataBlock::GetReferenceCount(b) == 0) return kTPSNoValue;
  // For a feature with exactly two data blocks the view counts only while the active view state is
  // 1; with any other number of blocks that state is not asked.
  if (CC5SpecObject::GetDataBlockCount(m_feature) == 2) {
    std::uint8_t active = 0;
    GetActiveViewState(&active);
    if (active != 1) return kTPSMissingObject;
  }
  const std::int32_t tag = CC5SpecDataBlock::GetReferenceTag(b, 0);
  CC5SpecObject* view = tag != 0 ? CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, tag) : nullptr;
  if (view == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(view, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSCaptureInside::GetHiddenText(char** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "TextBloc");
  // A block without a string is no failure: the status is kTPSAnswered and *out stays null, so a
  // caller has to test the pointer as well.
  if (CC5SpecDataBlock::GetStringCount(b) > 0) {
    const char* text = CC5SpecDataBlock::GetString(b, 0);
    if (text == nullptr) text = "";
    *out = CC5TPSCopyText(text);
    if (*out == nullptr) return kTPSMissingObject;
  }
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetCamera(std::int32_t* kind, CaptureCamera* camera, CC5NamedView** named) {
  *kind = kCaptureNoCamera;
  for (double& v : camera->Values) v = 0.0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* views = CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc");
  // A link tag settles the matter: when it leads to no camera the answer is kCaptureNoCamera, and
  // the cached values are not tried. *named is written only in this branch, so a caller must look
  // at *kind before using it.
  if (CC5SpecDataBlock::GetLinkTagCount(views) > 0) {
    *named = nullptr;
    // Products keep their cameras in a block of the application, parts in the slot saved by the
    // constructor.
    CC5SpecBlock* cameras =
        m_productMode != 0 ? (m_application != nullptr ? m_application->GetBlock(kCC5ProdCamera) : nullptr)
                           : m_savedTable9;
    if (cameras == nullptr) return kTPSAnswered;
    CC5SpecObject* object = CC5SpecBlock::GetObjectById(cameras, CC5SpecDataBlock::GetLinkTag(views, 0));
    if (object != nullptr && CC5SpecObject::GetTypeFamily(object) == kCameraFamily) {
      *kind = kCaptureNamedView;
      *named = new (std::nothrow) CC5NamedView(object);
    }
    return kTPSAnswered;
  }
  CC5SpecDataBlock* cache = CC5SpecObject::FindDataBlock(m_feature, "CacheCam");
  std::int32_t m = -1;
  if (CC5SpecDataBlock::GetIntCount(cache) >= 2) {
    m = CC5SpecDataBlock::GetInt(cache, 1);
    camera->Flag = CC5SpecDataBlock::GetInt(cache, 0) == 1 ? 1 : 0;
  }
  // The values are copied only when there are exactly 14 reals and integer 1 of the block is 1.
  // Otherwise they stay zero and the kind stays kCaptureNoCamera, although Flag may already have
  // been set above.
  if (CC5SpecDataBlock::GetRealCount(cache) == 14 && m == 1) {
    *kind = kCaptureCachedCamera;
    for (int i = 0; i < 14; ++i) camera->Values[i] = CC5SpecDataBlock::GetReal(cache, i);
  }
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetManageHideShowBody(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = Managed() ? 1 : 0;
  return kTPSAnswered;
}

// Only the body counts depend on this property; GetPartBody and GetProductBody read the block
// without asking for it.
bool CC5TPSCaptureInside::Managed() const {
  CC5SpecProperty* p = CC5SpecObject::FindProperty(m_feature, "TPSManageHideShowBody");
  return p != nullptr && p->GetIntValue() == 1;
}

int CC5TPSCaptureInside::GetPartBodyCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "PartBodyBloc");
  // The count is taken from the block only for a managed part capture; in other cases the stored
  // member is returned as it stands.
  if (Managed() && b != nullptr && m_productMode == 0) {
    const int arrays = CC5SpecDataBlock::GetByteArrayCount(b);
    // Byte records win over references, as in GetPartBody, so that indexes below the count address
    // the same list there. For example, 3 records and 5 references give 3 bodies.
    m_partBodyCount = arrays > 0 ? arrays : CC5SpecDataBlock::GetReferenceCount(b);
  }
  *out = m_partBodyCount;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetPartBody(int index, std::int32_t* count, CC5Entity*** array) {
  *count = 0;
  *array = nullptr;
  // A product capture answers with an empty list and no error; GetProductBody does the same for a
  // part.
  if (m_productMode != 0) return kTPSAnswered;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "PartBodyBloc");
  if (b == nullptr) return kTPSAnswered;
  std::int32_t tag = 0;
  if (CC5SpecDataBlock::GetByteArrayCount(b) > 0) {
    // The presence of records alone selects this form. A record of the wrong length gives tag 0,
    // and the list then stays empty with kTPSAnswered.
    tag = RecordTag(b, index, kBodyRecordLength);
  } else if (index >= 0 && index < CC5SpecDataBlock::GetReferenceCount(b)) {
    tag = CC5SpecDataBlock::GetReferenceTag(b, index);
  }
  if (tag == 0) return kTPSAnswered;
  CC5PartInside* part = CC5TPSAsPart(m_context.document);
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  if (context == nullptr) return kTPSAnswered;
  int n = 0;
  context->CollectEntities(tag, &n, array);
  *count = n;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetProductBodyCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "PartBodyBloc");
  if (Managed() && b != nullptr && m_productMode != 0) {
    const int links = CC5SpecDataBlock::GetLinkTagCount(b);
    // Products prefer link tags and count byte records only when there is no link; GetProductBody
    // chooses in the same order.
    m_productBodyCount = links > 0 ? links : CC5SpecDataBlock::GetByteArrayCount(b);
  }
  *out = m_productBodyCount;
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetProductBody(int index, std::int32_t* tag) {
  *tag = 0;
  if (m_productMode == 0) return kTPSAnswered;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "PartBodyBloc");
  if (b == nullptr) return kTPSAnswered;
  if (CC5SpecDataBlock::GetLinkTagCount(b) > 0) {
    // An index beyond the links gives tag 0 and does not fall through to the byte records.
    if (index >= 0 && index < CC5SpecDataBlock::GetLinkTagCount(b)) *tag = CC5SpecDataBlock::GetLinkTag(b, index);
  } else {
    *tag = RecordTag(b, index, kBodyRecordLength);
  }
  return kTPSAnswered;
}

void CC5TPSCaptureInside::ListViews() {
  // Set before the early return, so a capture without a usable block is not examined again on each
  // count.
  m_viewsListed = true;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc");
  if (b == nullptr || !m_consistent) return;
  std::int32_t index = 0;
  // With the flag set, reference 0 is the view GetCaptureView returns, and the list starts at
  // reference 1.
  const int first = CC5SpecDataBlock::GetFlag(b) != 0 ? 1 : 0;
  const int links = CC5SpecDataBlock::GetLinkTagCount(b);
  int c = 0;
  if (m_productMode != 0 && m_application != nullptr && links > 0) {
    CC5SpecObject* camera =
        CC5SpecBlock::GetObjectById(m_application->GetBlock(kCC5ProdCamera), CC5SpecDataBlock::GetLinkTag(b, 0));
    // Link 0 of a product capture may be its camera. Counting then starts at link 1, otherwise
    // each external view would be paired with the link before its own.
    if (camera != nullptr && CC5SpecObject::GetTypeFamily(camera) == kCameraFamily) c = 1;
  }
  for (int i = first; i < CC5SpecDataBlock::GetReferenceCount(b); ++i) {
    Entry entry{CC5SpecDataBlock::GetReferenceTag(b, i), 0};
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, entry.Tag);
    const char* name = CC5SpecObject::GetEarlyType(o);
    // A part lists only objects found in its own container, with exactly this type name.
    if (m_productMode == 0) {
      // In a product a reference without an id whose object is a view is local. Any other
      // reference uses up the next link: the link becomes the object tag and the reference tag the
      // document literal. Reference tag 7 with link tag 42 gives the entry {42, 7}, meaning object
      // 42 in the document that literal 7 names.
      if (o != nullptr && tps::SameText(name, "CATTPSView")) Add(m_views, index, entry);
    } else if (!ExternalReference(b, i) && o != nullptr && name != nullptr && std::strstr(name, "CATTPSView")) {
      Add(m_views, index, entry);
    } else if (links > 0) {
      // Link tags past the end name no object.
      entry = {c < links ? CC5SpecDataBlock::GetLinkTag(b, c) : 0, entry.Tag};
      ++c;
      Add(m_views, index, entry);
    }
  }
  // Further views are held as byte records, and record j has its document literal in integer j +
  // 3: record 0 uses integer 3, record 1 integer 4. When the integers run out, LiteralAt gives 0
  // and the entry refers to the own document.
  if (CC5SpecDataBlock::GetIntCount(b) > 3) {
    for (int j = 0; j < CC5SpecDataBlock::GetByteArrayCount(b); ++j) {
      Add(m_views, index, {RecordTag(b, j, kLinkRecordLength), LiteralAt(b, j + 3)});
    }
  }
}

// Notes the tag that a geometric tolerance or datum refers to in its dimension display block, so
// that ListAnnotations does not list that object as an annotation of its own. A null object is
// first looked up in the document that the entry's literal names.
void CC5TPSCaptureInside::ExcludeDimensionView(CC5SpecObject* object, const Entry& entry) {
  if (object == nullptr) {
    // An entry of a referenced part (looked up in the part, which stays
    // cached for the entries built later) or of a sub-product.
    unsigned char flag1 = 0, flag2 = 0;
    const char* name =
        m_context.docProp != nullptr ? m_context.docProp->GetLiteral(entry.DocumentLiteral, &flag1, &flag2) : nullptr;
    const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
    if (dot == nullptr) return;
    CC5SpecBlock* container = nullptr;
    if (CC5CompareNoCase(dot, ".CATPart") == 0) {
      container = Slot(ReferencedPart(name), 1);
    } else if (CC5CompareNoCase(dot, ".CATProduct") == 0) {
      CC5TPSContext sub;
      if (SubProductContext(name, &sub)) container = sub.annotationContainer;
    }
    object = CC5SpecBlock::GetDataObjectById(container, entry.Tag);
    if (object == nullptr) return;
  }
  const int type = CC5GetTPSTypeCode(object);
  // Objects of other types exclude nothing.
  if (type != kTPSGeometricTolerance && type != kTPSDatum) return;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(object, "DimsVisuBloc");
  // The block occurs under two names; the second is tried only when the first is not there.
  if (b == nullptr) b = CC5SpecObject::FindDataBlock(object, "DimVisuBloc");
  // Only a single, positive reference is taken; a block with none or several adds nothing.
  if (CC5SpecDataBlock::GetReferenceCount(b) == 1 && CC5SpecDataBlock::GetReferenceTag(b, 0) > 0) {
    // A tag may be entered twice. That does no harm, since the vector is only searched.
    m_excluded.push_back(CC5SpecDataBlock::GetReferenceTag(b, 0));
  }
}

// Walks the references, links and byte records of the block and passes what they name to
// ExcludeDimensionView. It fills m_excluded only; no list entry is made here.
void CC5TPSCaptureInside::CollectExcludedTags(CC5SpecDataBlock* block) {
  const int links = CC5SpecDataBlock::GetLinkTagCount(block);
  int c = 0;
  for (int i = 0; i < CC5SpecDataBlock::GetReferenceCount(block); ++i) {
    Entry entry{CC5SpecDataBlock::GetReferenceTag(block, i), 0};
    CC5SpecObject* o = nullptr;
    if (entry.Tag != 0) {
      o = CC5SpecBlock::GetObjectById(m_context.annotationContainer, entry.Tag);
      if (o == nullptr) continue;
    }
    if (o != nullptr && !IsCaptureObject(o)) ExcludeDimensionView(o, entry);
    // In a product a link tag is used only for a reference that has an id.
    if (m_productMode != 0 && !ExternalReference(block, i)) continue;
    if (links > 0) {
      entry = {c < links ? CC5SpecDataBlock::GetLinkTag(block, c) : 0, entry.Tag};
      ++c;
      ExcludeDimensionView(o, entry);
    }
  }
  if (CC5SpecDataBlock::GetIntCount(block) > 1) {
    for (int j = 0; j < CC5SpecDataBlock::GetByteArrayCount(block); ++j) {
      // The null object makes ExcludeDimensionView look the record up by its literal and tag.
      // Integer 0 of this block is the current state, so record j is paired with integer j + 1.
      ExcludeDimensionView(nullptr, {RecordTag(block, j, kLinkRecordLength), LiteralAt(block, j + 1)});
    }
  }
}

void CC5TPSCaptureInside::ListAnnotations() {
  m_annotationsListed = true;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "CaptureBloc");
  if (b == nullptr || !m_consistent) {
    m_excluded.clear();
    return;
  }
  // This pass has to be complete before the first entry is added: a tolerance late in the block
  // may exclude an object that is referenced earlier in it.
  CollectExcludedTags(b);
  const auto excluded = [&](const Entry& e) {
    return std::find(m_excluded.begin(), m_excluded.end(), e.Tag) != m_excluded.end();
  };
  std::int32_t index = 0;
  const int links = CC5SpecDataBlock::GetLinkTagCount(b);
  int c = 0;
  for (int i = 0; i < CC5SpecDataBlock::GetReferenceCount(b); ++i) {
    Entry entry{CC5SpecDataBlock::GetReferenceTag(b, i), 0};
    CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, entry.Tag);
    if (m_productMode == 0) {
      if (o == nullptr) continue;
      // A capture that refers to another capture does not list it as an annotation.
      if (!IsCaptureObject(o) && !excluded(entry)) Add(m_annotations, index, entry);
      // In a part one reference can give two entries: the object itself and, when the block has
      // links, the next link with the reference tag as its document literal. The link counter
      // moves only for references whose object was found.
      if (links > 0) {
        entry = {c < links ? CC5SpecDataBlock::GetLinkTag(b, c) : 0, entry.Tag};
        ++c;
        Add(m_annotations, index, entry);
      }
    } else if (!ExternalReference(b, i) && o != nullptr) {
      if (!IsCaptureObject(o) && !excluded(entry)) Add(m_annotations, index, entry);
    } else if (links > 0) {
      entry = {c < links ? CC5SpecDataBlock::GetLinkTag(b, c) : 0, entry.Tag};
      ++c;
      Add(m_annotations, index, entry);
    }
  }
  if (CC5SpecDataBlock::GetIntCount(b) > 1) {
    for (int j = 0; j < CC5SpecDataBlock::GetByteArrayCount(b); ++j) {
      const Entry entry{RecordTag(b, j, kLinkRecordLength), LiteralAt(b, j + 1)};
      // Record entries are checked against the excluded tags like local objects, whereas entries
      // made from links are added without that check.
      if (!excluded(entry)) Add(m_annotations, index, entry);
    }
  }
  // The excluded tags serve this one listing and are not kept.
  m_excluded.clear();
}

int CC5TPSCaptureInside::GetViewCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindDataBlock(m_feature, "CaptureViewBloc") == nullptr) return kTPSAnswered;
  // The only place where the views are listed; until it has run, GetView finds an empty map and
  // answers kTPSAbsent for every index.
  if (!m_viewsListed) ListViews();
  *out = static_cast<std::int32_t>(m_views.size());
  return kTPSAnswered;
}

int CC5TPSCaptureInside::GetAnnotationCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindDataBlock(m_feature, "CaptureBloc") == nullptr) {
    m_excluded.clear();
    return kTPSAnswered;
  }
  // The listing runs once. The size can be below the number of references, since captures and
  // excluded objects are left out, or above it through links and byte records.
  if (!m_annotationsListed) ListAnnotations();
  *out = static_cast<std::int32_t>(m_annotations.size());
  return kTPSAnswered;
}

// Gives the difference of the first unequal bytes in lower case, and 0 for equal texts. A null
// first text also gives 0, so callers must rule it out before they read 0 as a match; a null
// second text gives 1.
int CC5CompareNoCase(const char* a, const char* b) {
  if (a == nullptr) return 0;
  if (b == nullptr) return 1;
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const int x = std::tolower(static_cast<unsigned char>(*a));
    const int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y) return x - y;
  }
  // At least one text has ended here. "ab" against "abc" gives 0 - 99 = -99, so a shorter text
  // does not match a longer one that begins with it.
  return std::tolower(static_cast<unsigned char>(*a)) - std::tolower(static_cast<unsigned char>(*b));
}

CC5PartInside* CC5TPSCaptureInside::ReferencedPart(const char* name) {
  const std::string documentPath = m_context.docProp != nullptr ? m_context.docProp->GetDocumentPath() : std::string();
  const std::string path = ResolveName(name, documentPath);
  std::string key = path;
  // The key is in lower case so that spellings differing only in case share one cached part; the
  // path used for opening keeps its case.
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const auto known = m_documents.find(key);
  if (known != m_documents.end()) return known->second.part;
  // The entry is made before the path is checked and opened, so a document that could not be had
  // is remembered too and not tried again for each further entry.
  ReferencedDocument& document = m_documents[key];
  // ".." names that climb out normalise to "", which the policy refuses.
  if (path.empty() || path == "." || !CC5PathPolicy::AllowsForDocument(path, documentPath)) return nullptr;
  // Held from the search to the registration, so that another capture cannot open, share or
  // release the same part in between. The destructor takes the same mutex.
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  if (CC5Object* open = CC5FindDocumentByPath(path.c_str())) {
    document.part = CC5TPSAsPart(open);
    const auto shared = CaptureOpenedParts().find(open);
    // A part that is already open is either the host's, and then only borrowed with owned left
    // false, or one that another capture opened. In the second case the count goes up and this
    // capture must give its share back in the destructor.
    if (document.part != nullptr && shared != CaptureOpenedParts().end()) {
      ++shared->second;
      document.owned = true;
    }
    return document.part;
  }
  CC5Object* opened = nullptr;
  if (CC5Manager* manager = CC5Manager::GetManager()) {
    CC5ReadOptions options;
    options.ReadAnnotations = 1;
    options.ReadSpecifications = 1;
    CC5Part* part = nullptr;
    if (manager->OpenPart(path.c_str(), nullptr, &part, -3, &options) == kTPSAnswered) opened = part;
  } else {
    // Specifications are read for this open only; the host's option and
    // current document are put back.
    const int specifications = CC5GetReadSpecifications();
    CC5EnableReadSpecifications();
    const int handle = CC5GetCurrentHandle();
    opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
    CC5SetCurrentHandle(handle);
    // Switched off only when it was off before, so a host that had it on keeps it on.
    if (specifications == 0) CC5DisableReadSpecifications();
  }
  if (opened == nullptr) return nullptr;
  document.part = CC5TPSAsPart(opened);
  // A document that opened but is no part is of no use here and is released at once; it never
  // enters the shared map.
  if (document.part == nullptr) {
    CC5ReleaseObject(&opened);
    return nullptr;
  }
  // The flag and the map entry belong together: the destructor looks only at owned documents and
  // uses the count to decide about the release.
  document.owned = true;
  ++m_openedCount;
  CaptureOpenedParts()[opened] = 1;
  return document.part;
}

// Builds an entry whose object lies in another document; the extension of the literal's file name
// chooses between a component of the product and a part. The status depends on the use: a missing
// name or a part that cannot be had is kTPSAbsent for an annotation, but kTPSMissingObject or
// kTPSNotMade for a view.
int CC5TPSCaptureInside::BuildExternal(const Entry* entry, bool annotation, CC5TPSShape** out) {
  unsigned char flag1 = 0, flag2 = 0;
  const char* name = m_context.docProp != nullptr ? m_context.docProp->GetLiteral(entry->DocumentLiteral, &flag1, &flag2)
                                                  : nullptr;
  if (name == nullptr) return annotation ? kTPSAbsent : kTPSMissingObject;
  // The last dot counts, so "a.b.CATPart" is compared as ".CATPart".
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return kTPSMissingObject;
  if (CC5CompareNoCase(dot, ".CATProduct") == 0) {
    // A component of the product: its own containers, document properties
    // and structure node, for this entry only.
    CC5TPSContext context;
    if (!SubProductContext(name, &context)) return kTPSMissingObject;
    CC5SpecObject* o =
        entry->Tag != 0 ? CC5SpecBlock::GetDataObjectById(context.annotationContainer, entry->Tag) : nullptr;
    if (o == nullptr) return kTPSMissingObject;
    // Only an annotation gets the finer structure node; a view keeps the node of the component.
    if (annotation) context.productNode = RefineComponent(o, context);
    *out = CC5TPSCreateAnnotation(o, context);
    return *out != nullptr ? kTPSAnswered : kTPSNotMade;
  }
  if (CC5CompareNoCase(dot, ".CATPart") != 0) return kTPSMissingObject;
  CC5PartInside* part = ReferencedPart(name);
  if (part == nullptr) return annotation ? kTPSAbsent : kTPSNotMade;
  // Starts as a copy of the capture's context, and only what belongs to the part is replaced. The
  // product container and the structure node remain those of the capture, so the part is still
  // seen at its place in the product.
  CC5TPSContext context = m_context;
  context.annotationContainer = Slot(part, 1);
  context.drawingContainer = Slot(part, 2);
  context.docProp = part->GetDocProp();
  context.document = part;
  if (!annotation) {
    // A part without its product or part container cannot show a view; the
    // part stays cached for the other entries and goes with the capture.
    if (Slot(part, 0) == nullptr || Slot(part, 1) == nullptr) return kTPSNotMade;
    if (context.drawingContainer == nullptr || context.docProp == nullptr) return kTPSNotMade;
  }
  CC5SpecObject* o = entry->Tag != 0 ? CC5SpecBlock::GetDataObjectById(context.annotationContainer, entry->Tag) : nullptr;
  if (o == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(o, context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSCaptureInside::Build(const Entry* entry, bool annotation, CC5TPSShape** out) {
  if (entry->Tag == 0) return kTPSMissingObject;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, entry->Tag);
  if (o == nullptr) return kTPSMissingObject;
  // A copy, because the refined node holds for this one object and must not carry over to the next
  // entry.
  CC5TPSContext context = m_context;
  if (annotation) context.productNode = RefineComponent(o, context);
  *out = CC5TPSCreateAnnotation(o, context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

// Finds the component by its document name, first as a number and then as a node, and points the
// context at that component's containers. *context is written only when the node was found, so on
// false the caller's value is unchanged.
bool CC5TPSCaptureInside::SubProductContext(const char* name, CC5TPSContext* context) const {
  if (m_application == nullptr || name == nullptr) return false;
  int number = -1;
  CC5ProdAsm* node = nullptr;
  if (!m_application->FindComponentNumberByName(name, &number)) return false;
  if (!m_application->FindComponentByNumber(number, &node) || node == nullptr) return false;
  CC5ProdApp* reader = node->GetOwningReader();
  *context = m_context;
  // Without an owning reader the containers become null and do not stay those of the capture,
  // where an equal tag could name an unrelated object.
  context->annotationContainer = reader != nullptr ? reader->GetBlock(kCC5ProdTolerancing) : nullptr;
  context->drawingContainer = reader != nullptr ? reader->GetBlock(kCC5ProdDrawing) : nullptr;
  context->productContainer = reader != nullptr ? reader->GetProductBlock() : nullptr;
  context->docProp = node->GetOwnerDocProp();
  context->productNode = node;
  return true;
}

// Finds the component an annotation is attached to. The path runs from the first reference of
// "TTRSBloc" to an object of the annotation container, from the first link of its "Components" to
// a feature of the product container, and on to the owner of that feature's owner. The tag of that
// last object is searched below the current node. Wherever the path breaks off the current node is
// returned, so refining never loses it.
CC5ProdAsm* CC5TPSCaptureInside::RefineComponent(CC5SpecObject* o, const CC5TPSContext& context) {
  CC5ProdAsm* node = context.productNode;
  if (node == nullptr) return node;
  CC5SpecDataBlock* ttrs = CC5SpecObject::FindDataBlock(o, "TTRSBloc");
  if (CC5SpecDataBlock::GetReferenceCount(ttrs) < 1) return node;
  CC5SpecObject* d =
      CC5SpecBlock::GetDataObjectById(context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(ttrs, 0));
  CC5SpecDataBlock* components = CC5SpecObject::FindDataBlock(d, "Components");
  if (CC5SpecDataBlock::GetLinkTagCount(components) < 1) return node;
  CC5SpecObject* f = CC5SpecBlock::GetFeatureById(context.productContainer, CC5SpecDataBlock::GetLinkTag(components, 0));
  CC5SpecObject* owner = CC5SpecObject::GetOwner(CC5SpecObject::GetOwner(f));
  if (owner == nullptr) return node;
  const std::int32_t t = CC5SpecObject::GetTag(owner);
  // The annotation already belongs to the current node itself, which FindSubComponent would not
  // find because it tests only nodes below its start.
  if (node->GetInstanceObject() != nullptr && CC5SpecObject::GetTag(node->GetInstanceObject()) == t) return node;
  CC5ProdAsm* found = FindSubComponent(node, t);
  return found != nullptr ? found : node;
}

CC5ProdAsm* CC5TPSCaptureInside::FindSubComponent(CC5ProdAsm* n, std::int32_t t) {
  if (CC5ProdAsm::GetChildCount(n) < 1) return nullptr;
  // Depth first, children in order, a child's own children before its next
  // sibling; an explicit stack, bounded so a cyclic tree ends.
  constexpr std::size_t kMaxDepth = 256;
  std::vector<std::pair<CC5ProdAsm*, int>> stack;
  // Each pair is a node and the index of its next child. For a root with the children A and B,
  // where A holds A1, the nodes are tested in the order A, A1, B.
  stack.emplace_back(n, 0);
  while (!stack.empty()) {
    CC5ProdAsm* node = stack.back().first;
    // Node and index are copied out and the index is advanced before going deeper, because
    // emplace_back may move the stack's elements.
    const int next = stack.back().second++;
    if (next >= CC5ProdAsm::GetChildCount(node)) {
      stack.pop_back();
      continue;
    }
    CC5ProdAsm* child = CC5ProdAsm::GetChild(node, next);
    // A missing child is passed over, and the search goes on with its next sibling.
    if (child == nullptr) continue;
    if (child->GetEmbeddedComponentTag() == t) return child;
    // At the depth limit a child has already been tested itself; only its own children are left
    // out.
    if (child->GetChildCount() > 0 && stack.size() < kMaxDepth) stack.emplace_back(child, 0);
  }
  return nullptr;
}

int CC5TPSCaptureInside::GetView(int index, CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  // The keys run from 0 to the count less one, so a negative or too large index is simply not
  // found.
  const auto it = m_views.find(index);
  if (it == m_views.end()) return kTPSAbsent;
  // Literal 0 stands for the own document; any other literal names the document to look in.
  if (it->second.DocumentLiteral != 0) return BuildExternal(&it->second, false, out);
  return Build(&it->second, false, out);
}

int CC5TPSCaptureInside::GetAnnotation(int index, CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  const auto it = m_annotations.find(index);
  if (it == m_annotations.end()) return kTPSAbsent;
  // The true flag marks the entry as an annotation, which brings in RefineComponent and the
  // annotation statuses of BuildExternal.
  if (it->second.DocumentLiteral != 0) return BuildExternal(&it->second, true, out);
  return Build(&it->second, true, out);
}

// Gives null when the memory cannot be had; otherwise the caller holds the new object.
CC5TPSShape* CC5TPSMakeCapture(CC5SpecObject* feature, const CC5TPSContext& context) {
  return new (std::nothrow) CC5TPSCaptureInside(feature, context);
}
