/*
 * Opens a product file into an application and a tree of nodes, then answers queries by reading
 * the node behind each object. The file-opening constructor makes the one object that owns the
 * application, root, path copy, block table and context; GetComponent makes light objects that
 * borrow them, so the owner must outlive its components. Most queries test the node first and fall
 * back to a default. Part numbers missing from the tree are fetched from the part file under the
 * reader's mutex and kept on the node. Text and array results differ in ownership: some are new
 * copies for the caller, others belong to the node.
 */
#include "reader/documents/C5ProductInside.h"
#include "core/text/TextCopy.h"

#include <strings.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "catv5/reader/CC5TPSSet.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5EntryHelpers.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/Latin1Fold.h"

// The last dot decides and case is ignored: "a.cgr.MODEL" gives 2, "wing.CGR" gives 1, and "wing"
// without a dot gives 0.
int CC5RepresentationKind(const char* path) {
  if (path == nullptr) return 0;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return 0;
  if (strcasecmp(dot, ".cgr") == 0) return 1;
  if (strcasecmp(dot, ".model") == 0) return 2;
  if (strcasecmp(dot, ".igs") == 0) return 3;
  if (strcasecmp(dot, ".iges") == 0) return 4;
  return 5;
}

// The test is negated so that a NaN element counts as a difference, which a plain >= comparison
// would miss. Values 5.0 and 5.000000001 count as equal, 5.0 and 5.001 do not.
bool CC5PlacementsDiffer(const double a[12], const double b[12]) {
  for (int i = 0; i < 12; ++i)
    if (!(std::fabs(a[i] - b[i]) < 1e-8)) return true;
  return false;
}

CC5ProductInside::CC5ProductInside(const char* path, int* type, const CC5ReadOptions* options, int mode) {
  m_context = new V5FileContext;
  V5FileInitContext(m_context, 0);
  const CC5ReadOptions applied = options != nullptr ? *options : V5FileProcessReadOptions();
  V5FileApplyReadOptions(applied, m_context);
  m_context->ReadOption11 = applied.ReadOption11;
  m_option11 = applied.ReadOption11;
  // Set before the first early return, so that an object left empty by a null path or another type
  // still frees its context in the destructor.
  m_ownsDocument = true;
  if (path == nullptr) return;
  // A null type is treated like -3: the file is identified, but the result is not handed back.
  int kind = type != nullptr ? *type : -3;
  // A product's identifying open is handed to the load instead of being made
  // again; closed here when the load did not take it.
  V5FileContext opened;
  const CC5BindingGuard guard{&opened};
  if (kind == -3) {
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileInitContext(&opened, 0);
    kind = V5FileIdentifyForLoad(path, &release, &servicePack, &extension, &platform, &opened,
                                 kV5IdentifyKeepProduct);
    if (type != nullptr) *type = kind;
  }
  if (kind != 1) return;
  CC5CreateBlockTable(&m_holder);
  // Set to 1 ahead of the load and replaced by the result of Open. If a reader error is thrown
  // first, the 1 stays, so a failed load has to be recognised by ReadFailed, not by IsLoaded
  // alone.
  m_loaded = 1;
  try {
    m_application = new CC5ProdApp(path, applied);
    if (opened.OpenedForLoad != 0) m_application->TakeOpenedContext(&opened);
    m_loaded = m_application->Open(mode & 0xFF) ? 1 : 0;
    m_node = m_application->GetRoot();
    // The top-level root's path holds its own id only.
    if (m_node != nullptr) m_node->AppendPathId(m_node->GetOwnId());
    // Copied only after the load went through, so m_path stays null after a reader error;
    // GetPartProductInfo relies on that to choose its source.
    m_path = catv5::text::MallocTextCopy(path);
  } catch (CC5Exception* x) {
    // Reader errors are thrown as pointers, so the handler must delete them.
    delete x;
    CC5SetLastError(2100);
    m_readFailed = 1;
    // When the error came from Open, the application already exists and its root is kept for the
    // queries. When its constructor threw, the pointer is still null and the object has no node.
    if (m_application != nullptr) m_node = m_application->GetRoot();
  }
}

// m_ownsDocument keeps its default of false, so the destructor leaves the application and node
// alone. The context is null until GetComponent fills it in.
CC5ProductInside::CC5ProductInside(CC5ProdAsm* node, CC5ProdApp* application)
    : m_application(application), m_node(node), m_loaded(1) {}

CC5ProductInside::~CC5ProductInside() {
  // Goes first, while the node tree and blocks still exist.
  delete m_annotationSet;
  m_annotationSet = nullptr;
  if (m_ownsDocument) {
    if (m_application != nullptr) m_application->ClearComponentNumbers();
    // The root has to be fetched before the application is deleted, since it can only be reached
    // through it; it is then deleted separately, after the application.
    CC5ProdAsm* root = m_application != nullptr ? m_application->GetRoot() : nullptr;
    delete m_application;
    delete root;
    std::free(m_path);
    CC5DeleteBlockTable(&m_holder);
    V5FileFreeContext(m_context);
    delete m_context;
  }
}

int CC5ProductInside::GetComponentCount() const { return CC5ProdAsm::GetChildCount(m_node); }

CC5ProductInside* CC5ProductInside::GetComponent(int index) const {
  if (m_node == nullptr || index < 0 || index >= m_node->GetChildCount()) return nullptr;
  CC5ProdAsm* child = m_node->GetChild(index);
  if (child == nullptr) return nullptr;
  // The child's owning reader is passed, not this object's application, because a node may belong
  // to the application of another document in the structure.
  auto* component = new (std::nothrow) CC5ProductInside(child, child->GetOwningReader());
  if (component == nullptr) return nullptr;
  // The context is shared, not copied, and stays the property of the object that opened the file.
  component->m_context = m_context;
  component->m_option11 = m_option11;
  child->SetUtf8Flag(static_cast<unsigned int>(m_option11));
  return component;
}

int CC5ProductInside::GetComponentType() const { return m_node != nullptr ? m_node->GetKind() : -1; }

int CC5ProductInside::GetComponentNumber() const { return m_node != nullptr ? m_node->GetComponentNumber() : -1; }

const char* CC5ProductInside::GetFilePath(int* status) const {
  if (status != nullptr) *status = 0;
  if (m_node == nullptr) return nullptr;
  // A status of -1 does not suppress the path: the caller still gets the stored text and can
  // report which file was not found.
  if (status != nullptr && (m_node->GetLoadStatus() == -1 || m_node->IsDocumentLoaded() == 0)) *status = -1;
  return m_node->GetFilePath();
}

namespace {

// The part number a part file holds (a new malloc text, or null), read with
// geometry, annotations, materials, selection sets and graphics off. The last
// error is left as it was: the host asked a product node, not for an open.
// The caller holds the reader's mutex.
char* ReadPartFileNumber(const char* path, int option11) {
  const int lastError = CC5GetLastError();
  char* number = nullptr;
  char converted[kCC5PathBufferSize];
  V5FileContext bound;
  // Closed at every end; empty once the part has taken it over.
  const CC5BindingGuard guard{&bound};
  // If either the conversion or the binding fails, the block is skipped and null is returned, with
  // the last error still restored below.
  if (CC5ConvertPath(path, converted) && CC5BindForReading(converted, &bound)) {
    CC5ReadOptions options;
    options.ReadAnnotations = 0;
    options.ReadMaterials = 0;
    options.ReadSelectionSets = 0;
    options.ReadGraphicProperties = 0;
    options.ReadCgrSceneGraph = 0;
    options.ReadGeometry = 0;
    // Texts come folded or not as the product's own.
    options.ReadOption11 = option11;
    // Declared outside the try so that the deletes below reach them after a normal end and after
    // an exception alike.
    CC5PartInside* part = nullptr;
    CC5PartProductInfo* info = nullptr;
    try {
      int type = -3;
      part = new CC5PartInside(converted, nullptr, &type, &options, 0, &bound);
      // A file that loads but turns out not to be a part gives no number.
      if (!part->LoadFailed() && type == kV5TypePart) {
        info = part->GetPartProductInfo();
        if (info != nullptr) number = info->GetPartNumber();
      }
    } catch (CC5Exception* x) {
      delete x;
      std::free(number);
      number = nullptr;
    } catch (const std::bad_alloc&) {
      std::free(number);
      number = nullptr;
    }
    // The info was obtained from the part, so it is released before it.
    delete info;
    delete part;
  }
  CC5SetLastError(lastError);
  return number;
}

}  // namespace

const char* CC5ProductInside::GetPartNumber() const {
  if (m_node == nullptr) return nullptr;
  // A number held by the node itself wins, and no file is touched.
  if (const char* own = m_node->GetPartNumber()) return own;
  // A part component's instance holds no part number: the part's own file
  // does. It is read on the first call only, and only from a file found when
  // the product loaded.
  if (m_node->GetKind() != 3) return nullptr;
  // The tried flag is tested under the lock, so a second thread waits and then finds the first
  // one's result instead of reading the file again. The mutex is recursive, so a thread already
  // holding it can enter.
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  if (m_node->IsFilePartNumberTried()) return m_node->GetFilePartNumber();
  int status = 0;
  GetFilePath(&status);
  const char* path = m_node->GetStoredFilePath();
  // A document not found at load, or one without a stored path, records null without an open. The
  // text is then returned from the node, so the caller must not free it.
  m_node->SetFilePartNumber(status == 0 && path != nullptr ? ReadPartFileNumber(path, m_option11) : nullptr);
  return m_node->GetFilePartNumber();
}

const char* CC5ProductInside::GetInstanceName() const {
  return m_node != nullptr ? m_node->GetInstanceName() : nullptr;
}

const char* CC5ProductInside::GetInstanceDescription() const {
  return m_node != nullptr ? m_node->GetDescription() : nullptr;
}

CC5PartProductInfo* CC5ProductInside::GetPartProductInfo() const {
  if (m_node == nullptr || CC5GetLastError() == 1002) return nullptr;
  // The opened product itself is described from its product block, with 0 as second argument.
  // Components, and a product whose load threw and so has no path copy, use the node's info object
  // with 1.
  if (m_ownsDocument && m_application != nullptr && m_application->GetProductBlock() != nullptr && m_path != nullptr)
    return new (std::nothrow) CC5PartProductInfo(m_application->GetProductBlock(), 0);
  if (m_node->GetProductInfoObject() == nullptr) return nullptr;
  return new (std::nothrow) CC5PartProductInfo(m_node->GetProductInfoObject(), 1);
}

char* CC5ProductInside::GetVersionText() const {
  // Copied rather than returned as a literal, so that the caller can free the result in either
  // case.
  if (m_node == nullptr) return catv5::text::MallocTextCopy("Unknown Version");
  return m_node->GetVersionText();
}

int CC5ProductInside::GetLayer() const { return m_node != nullptr ? m_node->GetLayer() : -1; }

int CC5ProductInside::IsActive() const { return m_node != nullptr ? m_node->IsActive() : 0; }

int CC5ProductInside::IsShown() const { return m_node != nullptr ? m_node->IsShown() : 0; }

// Both arrays are filled before the comparison and must have room for 12 values; only differ may
// be null. If one element is 10 in first and 10.5 in second, differ becomes 1.
int CC5ProductInside::GetPositions(double second[12], int* differ, double first[12]) const {
  if (m_node == nullptr || m_application == nullptr) return 0;
  m_node->GetPlacement(second);
  m_node->GetInitialPlacement(first);
  if (differ != nullptr) *differ = CC5PlacementsDiffer(first, second) ? 1 : 0;
  return 1;
}

bool CC5ProductInside::GetInstancePath(int* count, int** ids) const {
  *count = 0;
  *ids = nullptr;
  if (m_node == nullptr) return false;
  m_node->GetPathIds(*count, *ids);
  return *count > 0;
}

int CC5ProductInside::GetLastInstanceId() const { return m_node != nullptr ? m_node->GetLastPathId() : 0; }

int CC5ProductInside::GetNodeFlag() const { return m_node != nullptr ? m_node->GetStateFlag() : 0; }

int CC5ProductInside::GetReferenceInfo(int* word) const {
  // Only a product node (kind 1) answers; for others the result is 0 and word is left unwritten.
  if (m_node == nullptr || m_node->GetKind() != 1) return 0;
  if (word != nullptr) *word = m_node->GetReferenceTag();
  return m_node->GetOwnId();
}

int CC5ProductInside::GetDocumentIdentifier(char** text) const {
  *text = nullptr;
  if (m_node == nullptr) return 0;
  *text = reinterpret_cast<char*>(m_node->GetDocumentId());
  return *text != nullptr ? 1 : 0;
}

int CC5ProductInside::GetProperties(int* count, CC5BomRecord** records) const {
  *count = 0;
  if (m_node == nullptr) return 1;
  auto& map = m_node->Properties();
  if (map.empty()) return 1;
  auto* out = new (std::nothrow) CC5BomRecord[map.size()];
  if (out == nullptr) return 0;
  int n = 0;
  for (const auto& [key, property] : map) {
    // The slot is taken before the null test, so a null property still uses up a record. A map of
    // 3 entries with one null gives a count of 3, with one record left as constructed.
    CC5BomRecord& r = out[n++];
    if (property == nullptr) continue;
    r.name = property->name != nullptr ? property->name : key.data();
    r.valueKind = property->valueType;
    r.word = property->category;
    if (property->valueType == 1) r.value.i = property->value.i;
    if (property->valueType == 2) r.value.d = property->value.d;
    // Texts are duplicated so that the records do not depend on the node's map; a null text
    // becomes an empty one. Value types other than 1, 2 and 3 leave the value unset.
    if (property->valueType == 3) r.value.s = catv5::text::MallocTextCopy(property->value.s != nullptr ? property->value.s : "");
  }
  *count = n;
  *records = out;
  return 1;
}

int CC5ProductInside::GetRepresentationCount() const { return CC5ProdAsm::GetRepCount(m_node); }

const char* CC5ProductInside::GetRepresentationAt(int index, int* isDefault, int* word) const {
  if (m_node == nullptr || index < 0 || index >= m_node->GetRepCount()) return nullptr;
  if (isDefault != nullptr) *isDefault = index == m_node->GetDefaultRepIndex() ? 1 : 0;
  const int id = m_node->GetRepresentationDocPropId(index);
  if (word != nullptr && id > 0) *word = id;
  return m_node->GetRepPath(index);
}

// The status reflects the disk at the time of the call, whereas GetFilePath reports what the load
// found. For a default "wing.CGR" that is missing, the path is still returned, with kind 1 and
// status -1.
const char* CC5ProductInside::GetRepresentation(int* kind, int* status) const {
  *kind = 0;
  *status = -1;
  if (m_node == nullptr) return nullptr;
  const int index = m_node->GetDefaultRepIndex();
  if (index < 0 || index >= m_node->GetRepCount()) return nullptr;
  const char* path = m_node->GetRepPath(index);
  if (path == nullptr) return nullptr;
  *status = std::filesystem::exists(path) ? 0 : -1;
  *kind = CC5RepresentationKind(path);
  return path;
}

int CC5ProductInside::GetRepresentationTexts(char** title, int* count, char*** names) const {
  *title = nullptr;
  *count = 0;
  *names = nullptr;
  if (m_node == nullptr) return 0;
  // Two property tables are involved: the parent reader's supplies the title, the owning reader's
  // the representation names. One of them is enough to go on.
  const CC5ProdApp* parent = m_node->GetParentReader();
  const CC5DocProp* referenced = parent != nullptr ? parent->GetDocProp() : nullptr;
  const CC5ProdApp* owner = m_node->GetOwningReader();
  const CC5DocProp* owning = owner != nullptr ? owner->GetDocProp() : nullptr;
  if (referenced == nullptr && owning == nullptr) return 0;
  // Folding writes into the copy, which is only as long as the source, so it depends on the folded
  // text being no longer than n. The terminator is set again at the new length k.
  auto copy = [this](const char* text) {
    char* out = catv5::text::MallocTextCopy(text);
    if (out != nullptr && m_option11 != 0) {
      const std::size_t n = std::strlen(out);
      const std::size_t k = catv5::reader::FoldLatin1(reinterpret_cast<const unsigned char*>(text), n,
                                                      reinterpret_cast<unsigned char*>(out));
      out[k] = '\0';
    }
    return out;
  };
  if (referenced != nullptr && m_node->GetDocPropIndex() > 0)
    if (const char* text = referenced->GetEntryText(m_node->GetDocPropIndex())) *title = copy(text);
  const int n = m_node->GetRepCount();
  // No representations is still a success, and the title may already be set.
  if (n == 0) return 1;
  auto** list = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
  // The title made above stays with the caller on this path as well, and must be freed.
  if (list == nullptr) return 11;
  int made = 0;
  for (int i = 0; i < n; ++i) {
    const char* text = nullptr;
    if (m_node->GetKind() == 3)
      text = m_node->GetRepName(i);
    else if (owning != nullptr && m_node->GetRepresentationDocPropId(i) >= 0)
      text = owning->GetEntryText(m_node->GetRepresentationDocPropId(i));
    // Blank names are dropped and the rest closed up, so positions in names need not match
    // representation indexes. "A", "", "B" give a count of 2 with "A" and "B"; the third slot
    // stays null from calloc.
    if (text == nullptr || *text == '\0') continue;
    list[made++] = copy(text);
  }
  *count = made;
  *names = list;
  return 1;
}

int CC5ProductInside::HasPositionedRepresentations(int* flag) const {
  *flag = m_node != nullptr && m_node->HasFirstComponentPosition() ? 1 : 0;
  return 1;
}

CC5TPSSetInside* CC5ProductInside::GetAnnotationSet() const {
  const int e = CC5GetLastError();
  // Any last error but 2009 blocks the set, even one left by an earlier operation.
  if (e != 0 && e != 2009) return nullptr;
  CC5SpecBlock* products = m_application != nullptr ? m_application->GetProductBlock() : nullptr;
  if (m_node == nullptr || products == nullptr) return nullptr;
  CC5SpecBlock* drawing = m_node->GetDrawingBlock();
  CC5SpecBlock* annotations = m_node->GetTolerancingBlock();
  CC5DocProp* docProp = m_node->GetOwnerDocProp();
  if (drawing == nullptr || annotations == nullptr || docProp == nullptr) return nullptr;
  // A product names its extension by the tag of its own object, a component
  // stored in it by the tag of its reference object.
  const std::int32_t link = m_node->GetKind() == 1 ? m_node->GetOwnId() : m_node->GetEmbeddedComponentTag();
  // The set is handed this object, the node and the blocks as plain pointers. The const_cast is
  // needed because its constructor takes a non-const product while this query is const.
  return new (std::nothrow) CC5TPSSetInside(const_cast<CC5ProductInside*>(this), nullptr, drawing, annotations,
                                            docProp, link, products, m_node);
}
