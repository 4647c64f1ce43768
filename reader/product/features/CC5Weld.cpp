// Welds: the definition index of the weld block, the type table, the values
// and their defaults by the weld stream's version, the dash and the
// annotation name.
#include "reader/product/features/CC5Weld.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/PathHelpers.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Welds are read in two stages: attributes of a definition object in the weld block give type,
// values, dash and state, and geometry comes from part documents opened on demand.
// CC5IndexWeldDefinitions maps element tags to definition tags, the constructor picks its own, and
// TypeCheck then gates most queries. Parts, links and the weld's own result part use slots that
// OpenReferenced fills with borrowed documents, which a register shared between welds keeps open.
// GetPartCount and GetLinkCount create the slots, so they must run before the queries that take a
// part or link index. Queries on an open document make its handle current and put the previous one
// back.
const CC5SpecVal* ValueOf(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

// out is written only when a first integer exists. Callers rely on this to keep a default they
// have set beforehand.
bool FirstInt(const CC5SpecObject* o, const char* name, int& out) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return false;
  out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

bool FirstDouble(const CC5SpecObject* o, const char* name, double& out) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() < 1) return false;
  out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  return true;
}

// The codes 1, 11 to 17, 101 and 112 to 117 become 0 to 14, so code 13 gives 3 and code 112 gives
// 9. Any other code, 111 included, gives 16, which the rest of the class treats as no usable type.
// GetWeldValues uses the result as a row number, so the two must change together.
int TypeOfCode(int code) {
  switch (code) {
    case 1: return 0;
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 16: return 6;
    case 17: return 7;
    case 101: return 8;
    case 112: return 9;
    case 113: return 10;
    case 114: return 11;
    case 115: return 12;
    case 116: return 13;
    case 117: return 14;
    default: return 16;
  }
}

// GetAnnotationName compares this with the start of an annotation name. The 32 written there is
// the length of this text.
constexpr const char kWeldSymbolClass[] = "3dccd85dccb211d394740004ac96129f";

const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = ValueOf(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// Null covers a missing attribute, a value that is not text and an empty list, so callers cannot
// tell these apart.
const char* FirstString(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || v->GetCount() < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}

// The tag of the first object of an object list: 5 without the attribute, 13
// when it is not a list, 4 when it is empty.
int FirstListTag(const CC5SpecObject* o, const char* name, std::int32_t& tag) {
  tag = 0;
  if (CC5SpecObject::FindAttribute(o, name) == nullptr) return 5;
  const CC5SpecValSpecObject* list = ObjectList(o, name);
  if (list == nullptr) return 13;
  if (list->GetCount() < 1) return 4;
  tag = CC5SpecObject::GetTag(CC5SpecValSpecObject::GetAt(list, 0));
  return 1;
}

std::string PathKey(const char* path) {
  std::string key = CC5PathPolicy::Normalise(path != nullptr ? path : "");
  // Lower-casing makes paths that differ only in case share one register entry. The cast to
  // unsigned char is needed because tolower is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The current handle and the read options of a nested open, put back when it ends.
class NestedOpenState {
 public:
  // The initialisers run before the body, so the members hold the caller's settings and not the
  // ones switched on here. Graphics and materials are only touched when allOptions is set.
  explicit NestedOpenState(bool allOptions)
      : m_handle(CC5GetCurrentHandle()),
        m_specifications(CC5GetReadSpecifications()),
        m_graphics(CC5GetReadGraphicProperties()),
        m_materials(CC5GetReadMaterials()),
        m_allOptions(allOptions) {
    CC5EnableReadSpecifications();
    if (allOptions) {
      CC5SetReadGraphicProperties(1);
      CC5SetReadMaterials(1);
    }
  }
  // This runs on every way out of OpenReferenced, so a handle made current there is undone at
  // return. Callers that need the opened document to be current must set its handle again
  // themselves.
  ~NestedOpenState() {
    CC5SetCurrentHandle(m_handle);
    // Reading specifications is switched off again only if it was off before, so an outer open
    // that had it on is not disturbed.
    if (m_specifications == 0) CC5DisableReadSpecifications();
    if (m_allOptions) {
      CC5SetReadGraphicProperties(m_graphics);
      CC5SetReadMaterials(m_materials);
    }
  }
  // A copy would restore the saved state a second time, possibly after something else had changed
  // it.
  NestedOpenState(const NestedOpenState&) = delete;
  NestedOpenState& operator=(const NestedOpenState&) = delete;

 private:
  int m_handle, m_specifications, m_graphics, m_materials;
  bool m_allOptions;
};

}  // namespace

// Reads a tag from the letters after "Geometry:". It answers 13 when the keyword is missing, a
// letter lies beyond P, or fewer than four bytes decode; tag is then 0.
int CC5DecodeWeldGeometryTag(std::string_view text, std::int32_t& tag) {
  tag = 0;
  const std::size_t at = text.find("Geometry:");
  if (at == std::string_view::npos) return 13;
  // Nine characters for the keyword, then two more that are skipped before the encoded letters
  // begin.
  const std::size_t from = at + 9 + 2;
  // substr throws when it starts past the end, so a text that stops right after the keyword gives
  // an empty view instead and fails the length test below.
  const std::string_view letters = from <= text.size() ? text.substr(from) : std::string_view();
  const std::string bytes = CC5TopoNameResolver::DecodeLetters(letters);
  // The pairs decoded must all be letters of A..P: a byte holds two nibbles.
  for (std::size_t i = 0; i < 2 * bytes.size(); ++i)
    if (letters[i] > 'P') return 13;
  if (bytes.size() < 4) return 13;
  std::uint32_t v = 0;
  // The first byte is the least significant. Bytes 2A 01 00 00 give 0x12A, which is tag 298. Bytes
  // after the fourth are ignored.
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
  tag = static_cast<std::int32_t>(v);
  return 1;
}

// Each document is closed the way it was opened. The manager is asked for again per entry, because
// it may be gone by now, and CC5DeleteObject then takes its place. Slots only borrow these
// documents, so the register has to outlive the welds that use it.
CC5WeldDocuments::~CC5WeldDocuments() {
  for (Entry& e : m_entries) {
    CC5Object* document = e.part;
    CC5Manager* manager = e.throughManager ? CC5Manager::GetManager() : nullptr;
    if (manager != nullptr) manager->DeleteObject(&document);
    else if (e.throughManager) CC5DeleteObject(&document);
    else CC5ReleaseObject(&document);
  }
}

CC5PartInside* CC5WeldDocuments::Find(const std::string& path) const {
  const std::string key = PathKey(path.c_str());
  for (const Entry& e : m_entries)
    if (e.key == key) return e.part;
  return nullptr;
}

// A null part is dropped silently. A failed open is therefore not remembered, and a later query
// tries the file again.
void CC5WeldDocuments::Add(const std::string& path, CC5PartInside* part, bool throughManager) {
  if (part != nullptr) m_entries.push_back({PathKey(path.c_str()), part, throughManager});
}

// The resolver goes first because it was built on the document. A borrowed document is left open,
// since the register or the host still owns it.
PartDocWithEtiquetteString::~PartDocWithEtiquetteString() {
  delete resolver;
  resolver = nullptr;
  if (document != nullptr && borrowed == 0) {
    CC5Object* d = document;
    CC5ReleaseObject(&d);
  }
  document = nullptr;
  handle = 0;
  borrowed = 0;
  geometryCount = 0;
}

// The key is the link index of a 20/2 feature and the value is the tag of its first extension,
// provided that is a 27/2 object. Features without such an extension get no entry, and when two
// share a link index the later one wins.
std::unordered_map<std::int32_t, std::int32_t> CC5IndexWeldDefinitions(const CC5SpecBlock* welds) {
  std::unordered_map<std::int32_t, std::int32_t> index;
  const int last = CC5GetLastError();
  // After either of these errors the index stays empty. The welds built from it find no definition
  // and so report no type.
  if (welds == nullptr || last == 1002 || last == 1008) return index;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(welds); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(welds, i);
    if (!CC5SpecObject::IsOfType(f, 20, 2)) continue;
    const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(f, "ListOfExtensions", 0);
    if (CC5SpecObject::IsOfType(extension, 27, 2)) index[f->GetLinkIndex()] = CC5SpecObject::GetTag(extension);
  }
  return index;
}

CC5WeldInside::CC5WeldInside(CC5SpecBlock* product, std::int32_t elementTag, CC5SpecBlock* welds, CC5ProdAsm* node,
                             std::int32_t firstLink, std::int32_t secondLink,
                             const std::unordered_map<std::int32_t, std::int32_t>* definitions,
                             CC5WeldDocuments* documents)
    : CC5AssemblyJointNode(product, elementTag),
      m_welds(welds),
      m_node(node),
      m_firstLink(firstLink),
      m_secondLink(secondLink),
      m_documents(documents) {
  // The index is used only during construction and need not outlive it, unlike the blocks, the
  // node and the register, whose pointers are kept.
  if (definitions != nullptr) {
    const auto it = definitions->find(elementTag);
    if (it != definitions->end()) m_definitionTag = it->second;
  }
}

CC5WeldInside::~CC5WeldInside() = default;

const CC5SpecObject* CC5WeldInside::Definition() const {
  return m_welds != nullptr && m_definitionTag != 0 ? CC5SpecBlock::GetObjectById(m_welds, m_definitionTag) : nullptr;
}

// An unknown code makes GetWeldType answer 1 with type 16, so the status alone is not enough and
// the type is tested as well.
bool CC5WeldInside::TypeCheck() const {
  int type = 16;
  return GetWeldType(type) == 1 && type != 16;
}

int CC5WeldInside::GetElementKind(int& kind) const {
  kind = 1;
  if (!TypeCheck()) return 0;
  return CC5AssemblyJointElementInside(m_product, m_tag, m_node != nullptr ? m_node->GetOwningReader() : nullptr)
      .GetElementKind(kind);
}

int CC5WeldInside::GetTag(int& tag) const {
  return CC5AssemblyJointElementInside(m_product, m_tag, nullptr).GetTag(tag);
}

int CC5WeldInside::GetUserAlias(char*& alias) const {
  alias = nullptr;
  if (m_product == nullptr || !TypeCheck()) return 0;
  return UserAlias(alias);
}

// The failures are told apart: 0 without a weld block, a definition tag or the AwmType attribute,
// 4 when the tag leads to no object, 13 when the attribute holds no integer. The type is 16 in all
// of these cases.
int CC5WeldInside::GetWeldType(int& type) const {
  type = 16;
  if (m_welds == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* d = Definition();
  if (d == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(d, "AwmType");
  if (a == nullptr) return 0;
  int code = 0;
  if (!FirstInt(d, "AwmType", code)) return 13;
  type = TypeOfCode(code);
  return 1;
}

// Answers -1 when there is no weld block or definition, 0 for types 0 and 8 whatever is stored,
// and otherwise the stored flag reduced to 0 or 1.
int CC5WeldInside::GetPreparationMode() const {
  if (m_welds == nullptr) return -1;
  int type = 16;
  GetWeldType(type);
  if (type == 0 || type == 8) return 0;
  const CC5SpecObject* d = Definition();
  if (d == nullptr) return -1;
  int mode = 0;
  // A missing flag counts as prepared, so GetWeldValues then uses the defaults of its table.
  if (!FirstInt(d, "PreparationMode", mode)) return 1;
  return mode != 0 ? 1 : 0;
}

// Values are built in layers: defaults chosen by stream version and type come first, then whatever
// the definition stores overwrites them. A stored value that is missing or of another kind leaves
// the default in place.
int CC5WeldInside::GetWeldValues(CC5WeldValues& v) const {
  v = CC5WeldValues();
  int type = 16;
  const int status = GetWeldType(type);
  // The type is tested before the status so that a weld without a usable type gets the marker
  // values of -1, and not the defaults of the structure.
  if (type == 16) {
    v.width = v.angle = v.length = v.firstLimit = v.secondLimit = -1.0;
    v.surfaceState = 3;
    return 0;
  }
  if (status != 1) return 0;
  const int version = CC5SpecBlock::GetStreamVersion(m_welds);
  if (version >= 20) {
    v.surfaceState = 3;
    if (type == 0 || type == 8) {
      v.length = 5.0;
    } else if (GetPreparationMode() > 0) {
      // One row per type from 0 to 14, holding width, angle and length. Type 2 gives 2.0, 50.0 and
      // 1.0. Rows 0 and 8 only keep the numbering, since those types take the branch above. Type
      // 16 has already returned, so the index stays inside the table.
      static constexpr double kByType[15][3] = {
          {-1, -1, -1}, {4.0, -1, -1}, {2.0, 50.0, 1.0}, {2.0, 45.0, 1.0}, {2.0, 10.0, 1.0},
          {2.0, 15.0, 1.0}, {2.0, 50.0, 3.0}, {2.0, 45.0, 3.0}, {-1, -1, -1}, {2.0, 50.0, 1.0},
          {2.0, 45.0, 1.0}, {2.0, 10.0, 1.0}, {2.0, 15.0, 1.0}, {2.0, 50.0, 3.0}, {2.0, 45.0, 3.0}};
      v.width = kByType[type][0];
      v.angle = kByType[type][1];
      v.length = kByType[type][2];
    }
  } else if (version >= 17) {
    // Versions 17 to 19 have their own defaults. Type 6 gets length 3.0 and angle 45.0, while type
    // 1 keeps its length in olderLength1 and leaves length alone.
    v.surfaceState = 0;
    if (type == 0 || type == 6 || type == 7) v.length = 3.0;
    if (type == 2 || type == 3 || type == 6 || type == 7) v.angle = 45.0;
    if (type == 1) v.olderLength1 = 3.0;
  } else {
    // Streams below version 17 have no defaults here, and their stored values are not read either.
    return 0;
  }
  const CC5SpecObject* d = Definition();
  if (m_node == nullptr || d == nullptr) return 0;
  FirstDouble(d, "AwmWidthValue", v.width);
  FirstDouble(d, "AwmAngleValue", v.angle);
  double length = 0.0;
  if (FirstDouble(d, "AwmLengthValue", length)) {
    // The one stored length goes to a different field depending on version and type. In version
    // 18, type 4 puts it in olderLength45 and type 6 in length, while types 2 and 3 ignore it.
    if (version >= 20) v.length = length;
    else if (type == 0 || type == 6 || type == 7) v.length = length;
    else if (type == 1) v.olderLength1 = length;
    else if (type == 4 || type == 5) v.olderLength45 = length;
  }
  int state = 0;
  // Stored states 20 to 24 become 0 to 4, so 22 gives 2. A number outside that range keeps the
  // default of the version.
  if (FirstInt(d, "AwmSurfState", state) && state >= 20 && state <= 24) v.surfaceState = state - 20;
  // Only surface states 1 and 2 carry a value. A missing attribute sets it to 0.0, whereas one
  // that holds no number leaves it as it was.
  if (v.surfaceState == 1 || v.surfaceState == 2) {
    if (CC5SpecObject::FindAttribute(d, "AwmSurfStateVal") == nullptr) v.surfaceStateValue = 0.0;
    else FirstDouble(d, "AwmSurfStateVal", v.surfaceStateValue);
  }
  FirstDouble(d, "AwmFirstLim", v.firstLimit);
  FirstDouble(d, "AwmSecondLim", v.secondLimit);
  return 1;
}

int CC5WeldInside::GetDash(CC5WeldDash& d) const {
  d = CC5WeldDash();
  int type = 16;
  GetWeldType(type);
  // The markers are set before the check below returns 0, so a caller that looks only at the
  // values can still see that there is no dash.
  if (type == 16) {
    d.dashNumber = -1;
    d.dashLength = -1.0;
  }
  if (!TypeCheck() || m_welds == nullptr || m_node == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* def = Definition();
  if (def == nullptr) return 0;
  if (ValueOf(def, "AwmDashNumber") != nullptr) {
    FirstInt(def, "AwmDashNumber", d.dashNumber);
    // A dash number of 1 means one continuous weld, so dashed is 0. Any other number sets it to 1,
    // and without a value the default of the structure stays.
    d.dashed = d.dashNumber == 1 ? 0 : 1;
  }
  FirstDouble(def, "AwmDashLength", d.dashLength);
  return 1;
}

// The weld stores only a link, whose tag is looked up in the tolerancing block of the owning
// reader. The answer is 5 without the attribute, 13 without a tag or that block, and 4 when the
// annotation has no name.
int CC5WeldInside::GetAnnotationName(char*& name) const {
  name = nullptr;
  if (!TypeCheck() || m_node == nullptr || m_welds == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* def = Definition();
  if (def == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(def, "AwmAnnotation");
  if (a == nullptr) return 5;
  const int tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(a, 0));
  if (tag == 0) return 13;
  const CC5ProdApp* reader = m_node->GetOwningReader();
  const CC5SpecBlock* annotations = reader != nullptr ? reader->GetBlock(kCC5ProdTolerancing) : nullptr;
  if (annotations == nullptr) return 13;
  const char* own = CC5SpecObject::GetName(CC5SpecBlock::GetObjectById(annotations, tag));
  if (own == nullptr) return 4;
  std::string text = own;
  // The class prefix is replaced by a readable word and only the part from the last dot is kept,
  // so a name made of the prefix and ".3" becomes "WeldSymbol.3". Without a dot the result is just
  // "WeldSymbol".
  if (text.size() >= 32 && text.compare(0, 32, kWeldSymbolClass) == 0) {
    const std::size_t dot = text.rfind('.');
    text = std::string("WeldSymbol") + (dot != std::string::npos ? text.substr(dot) : "");
  }
  // The copy comes from malloc and passes to the caller. If the allocation fails, name stays null
  // and the status is 0.
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return 0;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  name = copy;
  return 1;
}

int CC5WeldInside::GetDisplayProperties(CC5AssemblyDisplay& d) const {
  d = CC5AssemblyDisplay();
  if (m_product == nullptr || !TypeCheck()) return 0;
  return DisplayProperties(d);
}

int CC5WeldInside::GetColor(int rgb[3], int& found) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  found = -1;
  if (m_product == nullptr || !TypeCheck()) return 0;
  return Color(rgb, found);
}

int CC5WeldInside::IsShown(int& shown) const {
  shown = -1;
  if (!TypeCheck() || m_product == nullptr) return 0;
  return Shown(shown);
}

// The stored flag counts the other way round: 0 means active. A weld without a definition or
// without the flag is reported as inactive.
bool CC5WeldInside::IsActive() const {
  if (!TypeCheck()) return false;
  const CC5SpecObject* d = Definition();
  int activity = 0;
  if (d == nullptr || !FirstInt(d, "AwmActivity", activity)) return false;
  return activity == 0;
}

// ---- geometry ----

int CC5WeldInside::GetPartCount() {
  if (!TypeCheck() || m_firstLink == 0) return 0;
  const int n = m_secondLink != 0 ? 2 : 1;
  // The slots are created once and kept, because they hold the opened documents and resolvers. The
  // count is returned even if the allocation failed, which is why other methods also check
  // m_partSlots and m_partSlotCount.
  if (m_partSlots == nullptr) {
    m_partSlots.reset(new (std::nothrow) PartDocWithEtiquetteString[static_cast<std::size_t>(n)]);
    m_partSlotCount = m_partSlots != nullptr ? n : 0;
  }
  return n;
}

// Reports a handle but opens nothing. It answers 0 until GetPartGeometryCount or GetPartGeometry
// has opened the part.
int CC5WeldInside::GetPartHandle(int i, int& handle) {
  handle = 0;
  if (m_partSlots == nullptr || i < 0 || i >= GetPartCount() || i >= m_partSlotCount) return 0;
  handle = m_partSlots[static_cast<std::size_t>(i)].handle;
  return handle != 0 ? 1 : 0;
}

// The own part is opened by GetResultBody or GetResultTessellation, so one of them has to run
// first.
int CC5WeldInside::GetResultHandle(int& handle) const {
  handle = 0;
  if (m_ownPart.document == nullptr) return 0;
  handle = m_ownPart.handle;
  return 1;
}

// Fills a slot with the document at path. It answers 13 for an empty path, one the policy refuses
// or a file that is not a part, and 0 when nothing could be opened. A slot that already has its
// document only gets its handle read again.
int CC5WeldInside::OpenReferenced(PartDocWithEtiquetteString& slot, const char* path, bool allOptions, int kind) {
  // Without the joint manager's register nothing is opened: a document
  // could not outlive the weld that opened it for the others.
  if (m_documents == nullptr) return 0;
  if (path == nullptr || *path == 0) return 13;
  const char* product = m_node != nullptr ? m_node->GetFilePath() : nullptr;
  // The policy is applied before any lookup, so a path it refuses is not served from the register
  // or from the documents the host has open.
  if (!CC5PathPolicy::AllowsForDocument(path, product != nullptr ? product : "")) return 13;
  CC5Manager* manager = CC5Manager::GetManager();
  // The reader mutex is recursive: a nested open under it takes it again.
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  const NestedOpenState state(allOptions);
  if (slot.document == nullptr) {
    // A document another weld of the manager opened, then one the host has
    // open: both borrowed. Only a file about to be opened is identified (a
    // document at hand was, when it was opened): anything opened here goes
    // to the register.
    CC5PartInside* part = m_documents->Find(path);
    if (part == nullptr) part = dynamic_cast<CC5PartInside*>(CC5FindDocumentByPath(path));
    if (part == nullptr) {
      int release = 0, servicePack = 0, extension = 0, type = -1;
      if (manager != nullptr) {
        // Any answer but 1 is turned into type -1, so that a failed identification cannot pass as
        // type 0 below.
        if (manager->IdentifyDocument(path, &release, &servicePack, &extension, &type) != 1) type = -1;
      } else {
        type = CC5IdentifyDocument(path, &release, &servicePack, &extension);
      }
      if (type != 0) return 13;
      CC5Object* opened = nullptr;
      if (manager != nullptr) {
        CC5ReadOptions options;
        options.ReadSpecifications = 1;
        if (allOptions) options.ReadGraphicProperties = options.ReadMaterials = 1;
        CC5Part* p = nullptr;
        if (manager->OpenPart(path, nullptr, &p, kind, &options) == 1) opened = p;
      } else {
        opened = CC5OpenPartDocument(path, nullptr, kind);
      }
      part = dynamic_cast<CC5PartInside*>(opened);
      // The file opened but is not the expected kind of part. It has to be closed here, the same
      // way it was opened, because the register takes only parts.
      if (part == nullptr && opened != nullptr) {
        if (manager != nullptr) manager->DeleteObject(&opened);
        else CC5ReleaseObject(&opened);
      }
      m_documents->Add(path, part, manager != nullptr);
    }
    if (part == nullptr) return 0;
    slot.document = part;
    // The slot never owns its document: the register or the host does. Without this mark the
    // slot's destructor would release a document that other welds may still use.
    slot.borrowed = 1;
  }
  slot.handle = slot.document->GetHandle();
  CC5SetCurrentHandle(slot.handle);
  return slot.handle != 0 ? 1 : 0;
}

int CC5WeldInside::GetPartGeometryCount(int i, int& count) {
  count = 0;
  if (m_node == nullptr || m_product == nullptr) return 0;
  if (i < 0 || i >= GetPartCount() || m_partSlots == nullptr || i >= m_partSlotCount) return 0;
  PartDocWithEtiquetteString& slot = m_partSlots[static_cast<std::size_t>(i)];
  // A handle means the part was opened by an earlier call, so the stored count is returned without
  // any new work. If that call failed afterwards there is no resolver, and the answer stays 0.
  if (slot.handle != 0) {
    if (slot.resolver == nullptr) return 0;
    count = slot.geometryCount;
    m_currentPart = i;
    return 1;
  }
  std::int32_t found = 0;
  const int status = FillPartGeometry(i, slot, found);
  if (status != 1) return status;
  slot.geometryCount = found;
  count = found;
  // Remembered so that GetPartGeometry can be called with a part index of -1.
  m_currentPart = i;
  return 1;
}

// Works in three steps: collect geometry tags from the connectors, open the part of the component
// that owns them, and let the resolver fill face slots for up to two pairs of features. A missing
// object gives 4, a missing attribute 5 and unreadable data 13.
int CC5WeldInside::FillPartGeometry(int i, PartDocWithEtiquetteString& slot, std::int32_t& count) {
  const CC5SpecObject* element = CC5SpecBlock::GetObjectById(m_product, m_tag);
  if (element == nullptr) return 4;
  if (CC5SpecObject::FindAttribute(element, "_Connections") == nullptr) return 5;
  const CC5SpecValSpecObject* connections = ObjectList(element, "_Connections");
  if (connections == nullptr) return 13;
  // Set by an import family and then used to choose the connector of a feature family. The import
  // family must therefore come first, and after the loops owner names the component whose part is
  // opened.
  std::int32_t owner = 0;
  // Equal keys keep their insertion order, which the pairing below depends on.
  std::multimap<std::int32_t, std::int32_t> geometry;
  for (int e = 0; e < connections->GetCount(); ++e) {
    const CC5SpecObject* c =
        CC5SpecValSpecObject::GetAt(ObjectList(CC5SpecValSpecObject::GetAt(connections, e), "_Connection"), 0);
    const CC5SpecValSpecObject* families = ObjectList(c, "_ToConnectorsFamily");
    for (int f = 0; families != nullptr && f < families->GetCount(); ++f) {
      const CC5SpecObject* family = CC5SpecValSpecObject::GetAt(families, f);
      const char* name = CC5SpecObject::GetName(family);
      if (name == nullptr) continue;
      const bool imported = std::strcmp(name, "Gen_Import_Ctor_Family") == 0;
      if (!imported && std::strcmp(name, "Gen_Feat_Ctor_Family") != 0) continue;
      const CC5SpecValSpecObject* connectors = ObjectList(family, "_ToConnectors");
      if (connectors == nullptr) continue;
      const CC5SpecObject* connector = nullptr;
      if (imported) {
        // In an import family the connector's position is the part index: part 0 takes the first
        // connector and part 1 the second.
        if (i >= connectors->GetCount()) continue;
        connector = CC5SpecValSpecObject::GetAt(connectors, i);
        if (connector == nullptr) continue;
        const CC5SpecObject* o = CC5SpecObject::GetOwner(connector);
        if (o == nullptr) return 4;
        owner = CC5SpecObject::GetTag(o);
      } else {
        // In a feature family position means nothing. The first connector with the same owner as
        // the import connector is taken.
        for (int k = 0; k < connectors->GetCount() && connector == nullptr; ++k) {
          const CC5SpecObject* candidate = CC5SpecValSpecObject::GetAt(connectors, k);
          const CC5SpecObject* o = CC5SpecObject::GetOwner(candidate);
          if (o == nullptr) return 4;
          if (CC5SpecObject::GetTag(o) == owner) connector = candidate;
        }
        if (connector == nullptr) continue;
      }
      const char* link = FirstString(connector, "_TechnoLinkAttr");
      std::int32_t tag = 0;
      if (link == nullptr || CC5DecodeWeldGeometryTag(link, tag) != 1) return 13;
      geometry.emplace(owner, tag);
    }
  }
  CC5ProdAsm* component = m_node->FindComponentByTag(owner);
  if (component == nullptr) return 4;
  const int opened = OpenReferenced(slot, component->GetFilePath(), false);
  if (opened != 1) return opened;
  FeatureInterpretationContext* context = slot.document->GetFeatureContext();
  CC5SpecBlock* features = context != nullptr ? context->GetFeatureBlock() : nullptr;
  if (features == nullptr) return 0;
  delete slot.resolver;
  slot.resolver = new CC5TopoNameResolver(slot.document);
  struct Pair {
    std::int32_t removal = 0, feature = 0;
  } pairs[2];
  int p = 0;
  const auto range = geometry.equal_range(owner);
  for (auto it = range.first; it != range.second && p < 2; ++it) {
    const CC5SpecObject* o = CC5SpecBlock::GetObjectById(features, it->second);
    if (o == nullptr) return 4;
    const char* name = CC5SpecObject::GetName(o);
    const bool removal = name != nullptr && std::strcmp(name, "AssyPrtREMOVE") == 0;
    std::int32_t tag = 0;
    // A removal object keeps its tag in ResultOUT, any other object in _FtrList.
    const int status = FirstListTag(o, removal ? "ResultOUT" : "_FtrList", tag);
    if (status != 1) return status;
    // A pair is closed once it has its removal, so the next tag starts the second pair. The order
    // feature F1, removal R1, feature F2, removal R2 gives the pairs F1/R1 and F2/R2. A third pair
    // is cut off here.
    if (pairs[p].removal != 0 && ++p >= 2) break;
    (removal ? pairs[p].removal : pairs[p].feature) = tag;
  }
  // Each pair's faces: the names of the last scope of the feature's result
  // holding '*' and the feature tag in upper-case hexadecimal.
  CC5MfBrpBlock* brep = context->GetBrepBlock();
  // OpenReferenced has already restored the caller's handle, so the part must be made current
  // again for the resolver's work.
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(slot.handle);
  int status = 1;
  for (const Pair& pair : pairs) {
    std::int32_t result = slot.resolver->MapNameTag(pair.feature);
    // Getting the same tag back means the resolver has no mapping for the feature, and the pair's
    // removal is used as the result instead.
    if (result == pair.feature) result = pair.removal;
    // Without a positive tag there is no scope to look for, so the pair adds no faces.
    if (result < 1) continue;
    const int n = CC5MfBrpBlock::CountScopesByFeatureTag(brep, result);
    if (n < 1) {
      status = 8;
      break;
    }
    // The last scope is the one at n - 1. With three scopes for the result, index 2 is used.
    slot.resolver->BuildNodeTexts(CC5MfBrpBlock::GetScopeByFeatureTag(brep, result, n - 1, true), false);
    char hex[16];
    // Tag 298 becomes "12A". The buffer easily holds the eight digits of a 32-bit value and the
    // closing zero.
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(pair.feature));
    slot.resolver->FillFaceSlots(&count, hex);
  }
  CC5SetCurrentHandle(previous);
  if (status != 1) {
    // Nothing half-built is kept: a later query answers 0.
    delete slot.resolver;
    slot.resolver = nullptr;
    count = 0;
  }
  return status;
}

int CC5WeldInside::GetPartGeometry(int j, CC5Entity*& face, int i) {
  face = nullptr;
  // -1 stands for the part whose geometry was counted last.
  if (i == -1) i = m_currentPart;
  if (m_node == nullptr || m_product == nullptr || m_partSlots == nullptr) return 0;
  if (i < 0 || i >= GetPartCount() || i >= m_partSlotCount) return 0;
  int count = 0;
  // Opens the part if this has not happened yet. On failure count stays 0, so the range test on j
  // below rejects the call.
  GetPartGeometryCount(i, count);
  PartDocWithEtiquetteString& slot = m_partSlots[static_cast<std::size_t>(i)];
  if (slot.handle == 0 || j < 0 || j >= count || slot.resolver == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(slot.handle);
  slot.resolver->GetFaceInSlot(j, &face);
  CC5SetCurrentHandle(previous);
  return 1;
}

// ---- links ----

const char* CC5WeldInside::WalkInstancePath(const std::string& path) const {
  CC5ProdAsm* node = m_node;
  std::size_t from = 0;
  while (node != nullptr) {
    // Each name in the path must end with '!', the last one included. "A!B!" goes from the weld's
    // node to child A and on to its child B, while "A!B" or an empty name gives null.
    const std::size_t bang = path.find('!', from);
    if (bang == std::string::npos || bang == from) return nullptr;
    CC5ProdAsm* child = node->FindChildByInstanceName(path.substr(from, bang - from).c_str());
    // Every component on the way must have its document loaded, not just the last one.
    if (child == nullptr || child->IsDocumentLoaded() == 0 || child->GetLoadStatus() == -1) return nullptr;
    if (bang + 1 == path.size()) return child->GetFilePath();
    node = child;
    from = bang + 1;
  }
  return nullptr;
}

// The first call finds the _Links attribute and creates one slot per entry; later calls only count
// again. The other link queries answer 0 while m_links is null, so this method must be called
// first.
int CC5WeldInside::GetLinkCount() {
  if (m_product == nullptr || m_tag < 1) return 0;
  if (m_linkSlots != nullptr && m_links != nullptr) {
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(m_links);
    return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? v->GetCount() : 0;
  }
  if (!TypeCheck()) return 0;
  const CC5SpecObject* element = CC5SpecBlock::GetObjectById(m_product, m_tag);
  const CC5SpecAttribute* links = CC5SpecObject::FindAttribute(element, "_Links");
  if (links == nullptr) return 0;
  m_links = links;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(links);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return 0;
  const int n = v->GetCount();
  if (n < 1) return 0;
  m_linkSlots.reset(new (std::nothrow) PartDocWithEtiquetteString[static_cast<std::size_t>(n)]);
  if (m_linkSlots == nullptr) return 0;
  m_linkSlotCount = n;
  return n;
}

// Opens the part a link points to and builds a resolver from the geometry name in its path text.
// It returns the handle, or 0 on failure. The handle then stays 0, so a later call tries again.
int CC5WeldInside::OpenLink(int i) {
  if (m_links == nullptr || i < 0 || i >= GetLinkCount() || m_linkSlots == nullptr || i >= m_linkSlotCount) return 0;
  PartDocWithEtiquetteString& slot = m_linkSlots[static_cast<std::size_t>(i)];
  if (slot.handle != 0) return slot.handle;
  const CC5SpecObject* entry =
      CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(CC5SpecAttribute::GetValue(m_links)), i);
  if (!CC5SpecObject::IsOfType(entry, 10, 28) || m_node == nullptr) return 0;
  const char* techno = FirstString(entry, "_TechnoPath");
  if (techno == nullptr) return 0;
  const std::string text = techno;
  const std::size_t components = text.find("Components:");
  // The 11 is the length of "Components:". In "Components:A!B!ProdToRep:" the text between the two
  // keywords is "A!B!", which is the form WalkInstancePath expects.
  const std::size_t toRep = components != std::string::npos ? text.find("ProdToRep:", components + 11) : std::string::npos;
  if (toRep == std::string::npos || toRep <= components + 11) return 0;
  const char* path = WalkInstancePath(text.substr(components + 11, toRep - components - 11));
  if (path == nullptr) return 0;
  const std::size_t geometry = text.find("Geometry:");
  if (geometry == std::string::npos) return 0;
  // Everything after the nine characters of the keyword is the name to resolve.
  const std::string name = text.substr(geometry + 9);
  if (OpenReferenced(slot, path, true) != 1) return 0;
  delete slot.resolver;
  slot.resolver = new CC5TopoNameResolver(reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                                          slot.document, false, 0);
  return slot.handle;
}

// Unlike GetPartHandle, this opens the document when needed.
int CC5WeldInside::GetLinkHandle(int i, int& handle) {
  handle = 0;
  if (m_links == nullptr || i < 0 || i >= GetLinkCount() || m_linkSlots == nullptr) return 0;
  handle = OpenLink(i);
  return handle != 0 ? 1 : 0;
}

int CC5WeldInside::GetLinkGeometryCount(int i, int& count) {
  count = 0;
  if (m_links == nullptr || i < 0 || i >= GetLinkCount() || m_linkSlots == nullptr) return 0;
  const int handle = OpenLink(i);
  if (handle == 0) return 0;
  PartDocWithEtiquetteString& slot = m_linkSlots[static_cast<std::size_t>(i)];
  if (slot.resolver == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(handle);
  int resolved = 0;
  // If the resolver cannot give a count, the answer is 1 with a count of 0.
  if (slot.resolver->GetResolvedCount(&resolved) == 1) count = resolved;
  m_currentLink = i;
  CC5SetCurrentHandle(previous);
  return 1;
}

int CC5WeldInside::GetLinkGeometry(int j, CC5Entity*& entity, int i) {
  entity = nullptr;
  // -1 stands for the link whose geometry was counted last.
  if (i == -1) i = m_currentLink;
  if (m_links == nullptr || m_node == nullptr || i < 0 || i >= GetLinkCount() || m_linkSlots == nullptr) return 0;
  const int handle = OpenLink(i);
  if (handle == 0) return 0;
  PartDocWithEtiquetteString& slot = m_linkSlots[static_cast<std::size_t>(i)];
  if (slot.resolver == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(handle);
  std::int32_t record = 0;
  // The record number is needed only for the call and is not handed out. entity stays null unless
  // the resolver sets it.
  slot.resolver->GetResolvedEntity(j, &record, &entity);
  CC5SetCurrentHandle(previous);
  return 1;
}

// ---- own part ----

int CC5WeldInside::OwnPartPath(const char*& path) {
  path = nullptr;
  const CC5SpecObject* element = CC5SpecBlock::GetObjectById(m_product, m_tag);
  // The links to the own part hang two levels above the weld element, at its owner's owner.
  const CC5SpecObject* group = CC5SpecObject::GetOwner(CC5SpecObject::GetOwner(element));
  if (group == nullptr) return 4;
  if (CC5SpecObject::FindAttribute(group, "_Links") == nullptr) return 5;
  const CC5SpecValSpecObject* links = ObjectList(group, "_Links");
  if (links == nullptr) return 13;
  std::string instancePath;
  for (int k = 0; k < links->GetCount(); ++k) {
    const CC5SpecObject* link = CC5SpecValSpecObject::GetAt(links, k);
    const char* name = CC5SpecObject::GetName(link);
    // Only 10/28 links whose name contains "PrtR#" count. If several do, the last one decides the
    // path.
    if (!CC5SpecObject::IsOfType(link, 10, 28) || name == nullptr || std::strstr(name, "PrtR#") == nullptr) continue;
    if (CC5SpecObject::FindAttribute(link, "_TechnoPath") == nullptr) return 5;
    const char* techno = FirstString(link, "_TechnoPath");
    const char* colon = techno != nullptr ? std::strrchr(techno, ':') : nullptr;
    if (colon == nullptr) return 13;
    // What follows the last colon is taken as the instance path, so a text ending in ":A!B!" gives
    // "A!B!".
    instancePath = colon + 1;
  }
  if (m_definitionTag == 0) return 13;
  const CC5SpecObject* definition = Definition();
  if (definition == nullptr) return 4;
  const CC5SpecAttribute* shape = CC5SpecObject::FindAttribute(definition, "AwmResultShape");
  if (shape == nullptr) return 5;
  const CUtByteBlock* record = CC5SpecAttribute::GetLink(shape, 0);
  if (record == nullptr) return 13;
  // Kept in the weld because ResultImport looks the shape up by this tag. OwnPartPath must
  // therefore have succeeded before ResultImport is called.
  m_resultShapeTag = CUtByteBlock::GetLinkTag(record);
  if (m_resultShapeTag == 0 || instancePath.empty()) return 13;
  path = WalkInstancePath(instancePath);
  return path != nullptr ? 1 : 13;
}

int CC5WeldInside::GetResultBody(CC5Entity*& body, CC5Material*& material) {
  body = nullptr;
  material = nullptr;
  if (!TypeCheck() || m_product == nullptr || m_node == nullptr || m_welds == nullptr) return 0;
  if (m_ownPart.document == nullptr) {
    const char* path = nullptr;
    const int status = OwnPartPath(path);
    if (status != 1) return status;
    const int opened = OpenReferenced(m_ownPart, path, true);
    // Only a refused path or file is returned as 13. Other failures leave the document null and
    // end in the 0 below.
    if (opened == 13) return 13;
  }
  if (m_ownPart.document == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(m_ownPart.handle);
  int status = 1;
  if (m_material == nullptr && m_ownPart.document->HasMaterial()) {
    CC5MaterialFeature* kept = nullptr;
    // This call reports success as 0, unlike the methods of this class. The material is read once
    // and stays owned by m_material, so callers only borrow it.
    if (m_ownPart.document->GetMaterial(&kept) == 0) m_material.reset(kept);
  }
  material = m_material.get();
  FeatureInterpretationContext* context = nullptr;
  std::int32_t imported = 0;
  status = ResultImport(context, imported);
  // The import tag is first traced to its top-level body and then to the group handed out. The
  // material is already set by now, even if the body cannot be found.
  if (status == 1) body = context->FindGroup(context->FindTopLevelBody(imported));
  CC5SetCurrentHandle(previous);
  return status;
}

// The tag of the first "ListOfImports" object of the result shape in the own
// part: 1, or 0 without feature data, 4 without the shape or its import, 13
// for an import tag of 0.
int CC5WeldInside::ResultImport(FeatureInterpretationContext*& context, std::int32_t& imported) {
  context = m_ownPart.document->GetFeatureContext();
  CC5SpecBlock* features = context != nullptr ? context->GetFeatureBlock() : nullptr;
  const CC5SpecObject* shape = features != nullptr ? CC5SpecBlock::GetObjectById(features, m_resultShapeTag) : nullptr;
  const CC5SpecObject* import = CC5SpecObject::GetAttributeObject(shape, "ListOfImports", 0);
  // Without a feature block the answer is 0. This is tested before the missing shape, which would
  // otherwise be reported as 4.
  if (features == nullptr) return 0;
  if (shape == nullptr || import == nullptr) return 4;
  imported = CC5SpecObject::GetTag(import);
  return imported == 0 ? 13 : 1;
}

// Finds the result in the part's tessellation by comparing element identifiers with the top-level
// body of the import. Status 1 does not promise a body: it is also the answer when the part was
// not opened, has no tessellation or holds no match.
int CC5WeldInside::GetResultTessellation(CC5BodyTess*& body) {
  body = nullptr;
  if (m_product == nullptr || m_node == nullptr || m_welds == nullptr) return 0;
  if (m_ownPart.document == nullptr) {
    const char* path = nullptr;
    const int status = OwnPartPath(path);
    if (status != 1) return status;
    // Opened as the part it was identified as (only parts go on).
    if (OpenReferenced(m_ownPart, path, true, 0) == 13) return 13;
  }
  // Nothing opened: done, without a body.
  if (m_ownPart.document == nullptr) return 1;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(m_ownPart.handle);
  CC5Cgr* cgr = nullptr;
  // The pointer is cleared on failure, so the test below skips the search.
  if (m_ownPart.document->GetCgr(&cgr) != 1) cgr = nullptr;
  int status = 1;
  FeatureInterpretationContext* context = nullptr;
  std::int32_t imported = 0;
  status = ResultImport(context, imported);
  if (status == 1 && cgr != nullptr) {
    // No top-level body: no match (a body tessellation without rep answers 0).
    const std::int32_t id = context->FindTopLevelBody(imported);
    const int n = id != 0 ? cgr->GetBodyCount() : 0;
    // The search stops at the first body with the wanted identifier.
    for (int k = 0; k < n && body == nullptr; ++k) {
      CC5BodyTess* candidate = cgr->GetBody(k);
      if (candidate != nullptr && candidate->GetElementId() == id) body = candidate;
    }
  }
  CC5SetCurrentHandle(previous);
  return status;
}
