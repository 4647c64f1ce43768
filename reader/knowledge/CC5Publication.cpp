/*
 * Turns the publications listed under "_PubConnectors" of a part or product into tags, type codes
 * and geometry entities. A manager holds the list and makes a publication object per index; the
 * object searches on the first Resolve or GetType and keeps the outcome in m_kind, m_targetTag,
 * m_nameText and m_status. In a product the search walks down to a component, opens its part
 * through the manager and goes on there as for a part. The entity and id calls do not resolve by
 * themselves and return 0 unless m_status is 0, so Resolve or GetType must come first.
 */
#include "reader/knowledge/CC5Publication.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileSeeBody.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecAttributeList.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The keys of the names every resolution looks up, computed once.
constexpr std::uint32_t kPointageKey = CC5SpecNameKey("_Pointage");
constexpr std::uint32_t kTechnoKey = CC5SpecNameKey("_TechnoLinkAttr");

// Decides between the body and the feature kind wherever a tag has been turned into an object, so
// that ClassifyReference, ResolveInPart and GetTypeCode agree.
bool IsBody(const CC5SpecObject* o) {
  if (CC5SpecObject::GetTypeFamily(o) != 8) return false;
  const int code = CC5SpecObject::GetTypeCode(o);
  return code == 62 || code == 77 || code == 106;
}

// Reads four bytes, low byte first: 2A 10 00 00 gives 0x102A, 4138. Too few bytes give 0, so
// callers that must tell a short text from a real tag test the size themselves.
std::int32_t TagAt(const std::string& bytes, std::size_t at) {
  if (bytes.size() < at + 4) return 0;
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}

// The text of an attribute: its first string value, else its link text.
const char* AttributeText(const CC5SpecAttribute* a) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) == kCC5SpecValString && CC5SpecVal::GetCount(v) >= 1)
    return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
  return CC5SpecAttribute::GetLinkText(a);
}
const char* AttributeText(const CC5SpecObject* o, const char* name) {
  return AttributeText(CC5SpecObject::FindAttribute(o, name));
}

// The 32-bit word of 8 letters "A".."P" in pairs, low byte first; false when
// a letter is out of that range.
bool LetterPairTag(const char* letters, std::int32_t* tag) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) {
    // The difference is unsigned, so a character below "A" wraps to a huge value and the single
    // test against 15 refuses both sides of the range.
    const unsigned high = static_cast<unsigned char>(letters[2 * k]) - 'A';
    const unsigned low = static_cast<unsigned char>(letters[2 * k + 1]) - 'A';
    if (high > 15 || low > 15) return false;
    // Runs from the last pair to the first, so the first pair ends as the low byte: "CKBAAAAA" is
    // 2A 10 00 00 and gives 4138.
    v = v << 8 | high << 4 | low;
  }
  *tag = static_cast<std::int32_t>(v);
  return true;
}

// The steps of fetching ahead a publication of a part asked in order, along
// what its resolution reads: the connector, its "_Pointage" attribute, value
// and object, that object's "_TechnoLinkAttr" attribute and text, then the
// tag-map slot, the object-list entry and the object of the "Geometry:"
// reference. Attributes are taken by their name's key alone: a wrong guess
// only fetches a useless line.
template <int Step>
bool FetchPublicationStep(const CC5SpecValSpecObject* connectors, const CC5SpecBlock* block, int j,
                          CC5KnowFetchRing<kCC5PublicationFetchSteps>::Cursor& c) {
  // The cursor's pointer changes its type from step to step: object, attribute, value, text, then
  // slot address. Both casts are made here, but a branch may use only the one that fits what the
  // step before it stored.
  const auto* object = static_cast<const CC5SpecObject*>(c.at);
  const auto* attribute = static_cast<const CC5SpecAttribute*>(c.at);
  if constexpr (Step == 0) {
    c.at = CC5SpecValSpecObject::GetAt(connectors, j);
    CC5KnowPrefetch(c.at);
  } else if constexpr (Step == 1 || Step == 5) {
    // Leaves the cursor on the object, because the next step still needs it to look up the
    // attribute by key.
    CC5KnowPrefetchOne(CC5SpecObject::GetAttributeKeyPlace(object));
  } else if constexpr (Step == 2 || Step == 6) {
    // The name is read first, then the value (and the link text).
    c.at = attribute = CC5SpecObject::GetAttributeByKey(object, Step == 2 ? kPointageKey : kTechnoKey);
    CC5KnowPrefetchOne(attribute);
    CC5KnowPrefetchOne(CC5SpecAttribute::GetValuePlace(attribute));
    if constexpr (Step == 6) CC5KnowPrefetchOne(CC5SpecAttribute::GetLinkTextPlace(attribute));
  } else if constexpr (Step == 3 || Step == 7) {
    CC5KnowPrefetch(CC5SpecAttribute::GetValue(attribute));
    // Step 3 moves on to the value, which step 4 reads. Step 7 stays on the attribute, since step
    // 8 takes the text from the attribute and not from the value alone.
    if constexpr (Step == 3) c.at = CC5SpecAttribute::GetValue(attribute);
  } else if constexpr (Step == 4) {
    const auto* value = static_cast<const CC5SpecVal*>(c.at);
    c.at = CC5SpecVal::GetKind(value) == kCC5SpecValSpecObject
               ? CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(value), 0)
               : nullptr;
    CC5KnowPrefetch(c.at);
  } else if constexpr (Step == 8) {
    c.at = AttributeText(attribute);
    CC5KnowPrefetch(c.at);
  } else if constexpr (Step == 9) {
    // The usual text ends with the reference: "Geometry:" and 11 letters.
    const char* text = static_cast<const char*>(c.at);
    // The text is not null here, because step 8 reports false for a null pointer.
    const std::size_t n = std::strlen(text);
    // The 20 characters are the 9 of "Geometry:" and the 11 of the reference. Starting at n - 9
    // skips the reference's first pair and reads the next 8 letters, the same tag that
    // TagAt(bytes, 1) gives after decoding; the eleventh letter is not used.
    if (n < 20 || std::memcmp(text + n - 20, "Geometry:", 9) != 0 || !LetterPairTag(text + n - 9, &c.tag))
      return false;
    CC5KnowPrefetchOne(CC5SpecBlock::GetObjectSlot(block, c.tag));
  } else if constexpr (Step == 10) {
    // The place is the address of the list entry and not the object, so the last step has one more
    // pointer to follow.
    c.at = CC5SpecBlock::GetObjectPlace(block, c.tag);
    CC5KnowPrefetchOne(c.at);
  } else {
    // This branch takes every step not named above. A change of the step count without a matching
    // branch therefore stops the build here.
    static_assert(Step == kCC5PublicationFetchSteps - 1);
    CC5KnowPrefetch(*static_cast<CC5SpecObject* const*>(c.at));
    return false;
  }
  return c.at != nullptr;
}

}  // namespace

// Counts the good pairs first, then decodes them, so the result ends before the first pair that
// holds "!" or a character below "A". "CKBA" gives the bytes 2A 10, and "CKB" gives 2A alone
// because an odd last letter is dropped. Letters above "P" are not refused but cut to four bits,
// unlike in LetterPairTag.
std::string CC5DecodeLetterPairs(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2, ++n) {
    const char a = text[i], b = text[i + 1];
    if (a == '!' || b == '!' || a < 'A' || b < 'A') break;
  }
  std::string out(n, '\0');
  for (std::size_t k = 0; k < n; ++k)
    out[k] = static_cast<char>(((text[2 * k] - 'A') & 15) * 16 + ((text[2 * k + 1] - 'A') & 15));
  return out;
}

// Walks the texts stored from byte 22 on, each after a two-byte length with the low byte first.
// Without catiaMark the first text longer than 4 characters decides: it is returned if it matches,
// otherwise the result is empty. With catiaMark the last matching text is kept and returned once
// the byte 5 and "CATIA" follow a text; if the walk ends before that, the result is empty.
std::string CC5ScanShapeConnector(const unsigned char* record, int length, bool catiaMark) {
  std::string retained;
  int offset = 22;
  while (record != nullptr && offset + 2 <= length) {
    const int l = record[offset] | record[offset + 1] << 8;
    // A length that points past the record ends the walk before anything is copied.
    if (offset + 2 + l > length) break;
    const std::string text(reinterpret_cast<const char*>(record + offset + 2), static_cast<std::size_t>(l));
    // Moved on before the tests, so that offset already stands behind the text, where the "CATIA"
    // mark is looked for. Even an empty text advances by 2, so the loop ends.
    offset += 2 + l;
    if (text.size() > 4) {
      // The patterns are searched from the fifth character on, but the whole text is what gets
      // retained.
      const std::string tail = text.substr(4);
      if (tail.find("EFGCHCFAA") != std::string::npos || tail.find("2(E,") != std::string::npos ||
          tail.find("2(S") != std::string::npos)
        retained = text;
      if (!catiaMark) return retained;
    }
    if (!retained.empty() && offset + 6 <= length && record[offset] == 5 &&
        std::memcmp(record + offset + 1, "CATIA", 5) == 0)
      return retained;
  }
  return std::string();
}

// In product mode the object's own name stands in only when the "_PubName" attribute is missing
// altogether. An attribute that is present but yields no text gives null, which ResolveProduct
// reports as 13.
const char* CC5PublicationName(const CC5SpecObject* connector, bool productMode) {
  if (const char* name = CC5KnowFirstString(connector, "_PubName")) return name;
  if (productMode && CC5SpecObject::FindAttribute(connector, "_PubName") == nullptr)
    return CC5SpecObject::GetName(connector);
  return nullptr;
}

// Compares whole names with case and returns the first match, so of two connectors with the same
// name the later one is not found here. Connectors without a name are passed over.
const CC5SpecObject* CC5FindPublicationConnector(const CC5SpecObject* owner, const char* name, bool productMode) {
  if (name == nullptr) return nullptr;
  const int n = CC5SpecVal::GetCount(CC5KnowValue(owner, "_PubConnectors", kCC5SpecValSpecObject));
  for (int i = 0; i < n; ++i) {
    const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(owner, "_PubConnectors", i);
    const char* own = CC5PublicationName(c, productMode);
    if (own != nullptr && std::strcmp(own, name) == 0) return c;
  }
  return nullptr;
}

// Takes the list from the root product object in block 0 of the part, the same object
// ResolveInPart uses for instance paths. The list is asked for as kCC5SpecValSpecObject because
// GetPublication casts it to that type.
CC5PublicationManagerInside::CC5PublicationManagerInside(CC5PartInside* part) : m_part(part) {
  m_root = CC5SpecBlock::GetRootProductObject(CC5GetBlock(part != nullptr ? part->GetBlockHolder() : nullptr, 0));
  const CC5SpecVal* list = CC5KnowValue(m_root, "_PubConnectors", kCC5SpecValSpecObject);
  m_count = CC5SpecVal::GetCount(list);
  m_connectors = list;
}

// Leaves m_part unset. GetPublication therefore builds publications that know the node and this
// manager, and skips the fetching ahead, which needs a part's block.
CC5PublicationManagerInside::CC5PublicationManagerInside(const CC5SpecObject* reference, CC5ProdAsm* node,
                                                         CC5ProductInside* /*product*/)
    : m_node(node), m_productMode(true), m_root(reference) {
  m_connectors = CC5KnowValue(reference, "_PubConnectors", kCC5SpecValSpecObject);
  m_count = CC5SpecVal::GetCount(m_connectors);
}

// Gives back the documents that OpenPart itself opened, not those it found open. Publications of a
// product keep pointers to these parts and use them in their own destructor, so they must be
// destroyed before the manager.
CC5PublicationManagerInside::~CC5PublicationManagerInside() {
  for (auto& [document, path] : m_opened) {
    CC5Object* d = document;
    if (CC5Manager* manager = CC5Manager::GetManager()) manager->DeleteObject(&d);
    else CC5ReleaseObject(&d);
  }
}

// Returns the part at the path with its specifications read, or null when the path is empty, the
// document is no part or a needed block is missing. A part refused for a missing block stays in
// m_opened, so the destructor still disposes of it.
CC5PartInside* CC5PublicationManagerInside::OpenPart(const char* path) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  const int specifications = CC5GetReadSpecifications();
  if (specifications == 0) CC5EnableReadSpecifications();
  CC5PartInside* part = nullptr;
  // A document that is already open is used again and not entered in m_opened, since it is not
  // this manager's to delete. If it is no part the result is null; no second opening is tried.
  if (CC5Object* open = CC5FindDocumentByPath(path)) {
    part = dynamic_cast<CC5PartInside*>(open);
    // ResolveInComponentPart takes the current handle right after this method returns, so the
    // reused document has to be activated as well.
    if (part != nullptr) CC5ActivateDocument(open);
  } else if (CC5Manager* manager = CC5Manager::GetManager()) {
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    CC5Part* opened = nullptr;
    if (manager->OpenPart(path, nullptr, &opened, -3, &options) == 1) {
      part = dynamic_cast<CC5PartInside*>(opened);
      // Recorded even when the document is not a CC5PartInside, so that it is still deleted with
      // the manager.
      if (opened != nullptr) m_opened.emplace(opened, path);
    }
  } else {
    CC5Object* opened = CC5OpenPartDocument(path, nullptr, -3);
    part = dynamic_cast<CC5PartInside*>(opened);
    if (part == nullptr) CC5ReleaseObject(&opened);
    else m_opened.emplace(opened, path);
  }
  // Switched off again only if this call switched it on. No return may be placed between the two,
  // or the global setting would stay changed.
  if (specifications == 0) CC5DisableReadSpecifications();
  // The part must hold its first two feature blocks and its B-rep block.
  if (part != nullptr && (CC5GetBlock(part->GetBlockHolder(), 0) == nullptr || part->GetSpecBlock() == nullptr ||
                          part->GetBrepBlock() == nullptr))
    return nullptr;
  return part;
}

// The count is written even when it is 0; the return value is 1 only when there is something to
// ask for.
int CC5PublicationManagerInside::GetPublicationCount(int* count) const {
  if (count != nullptr) *count = m_count;
  return m_count > 0 ? 1 : 0;
}

CC5PublicationManager::~CC5PublicationManager() = default;
CC5Publication::~CC5Publication() = default;

int CC5PublicationManagerInside::GetPublication(int index, CC5Publication** out) {
  if (out == nullptr) return GetPublication(index, static_cast<CC5PublicationInside**>(nullptr));
  // A separate local is needed because a CC5PublicationInside** does not convert to a
  // CC5Publication**, although the single pointers do.
  CC5PublicationInside* made = nullptr;
  const int status = GetPublication(index, &made);
  *out = made;
  return status;
}

// A result of 1 does not promise an object: *out stays null when the connector is null or the
// allocation fails. The manager keeps no pointer to what it makes.
int CC5PublicationManagerInside::GetPublication(int index, CC5PublicationInside** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (m_count == 0 || index < 0 || index > m_count) return 0;
  const auto* connectors = static_cast<const CC5SpecValSpecObject*>(m_connectors);
  const CC5SpecObject* connector = CC5SpecValSpecObject::GetAt(connectors, index);
  if (connector == nullptr) return 1;
  // Hosts ask the publications in order.
  CC5KnowPrefetch(CC5SpecValSpecObject::GetAt(connectors, index + kCC5KnowFetchAhead));
  if (!m_productMode && m_part != nullptr) {
    const CC5SpecBlock* block = m_part->GetSpecBlock();
    // The step arrives as a type that carries its number, so each step picks its own instance of
    // FetchPublicationStep at compile time.
    m_fetch.Advance(index, m_count, [&](int j, auto step, auto& cursor) {
      return FetchPublicationStep<decltype(step)::value>(connectors, block, j, cursor);
    });
  }
  if (m_productMode) *out = new (std::nothrow) CC5PublicationInside(connector, m_node, this);
  else *out = new (std::nothrow) CC5PublicationInside(connector, m_part);
  return 1;
}

// In a part the connector asked for is also the one to resolve. The handle current at creation is
// kept, because later entity calls switch back to it.
CC5PublicationInside::CC5PublicationInside(const CC5SpecObject* connector, CC5PartInside* part)
    : m_connector(connector), m_partConnector(connector), m_part(part), m_handle(CC5GetCurrentHandle()) {}

// m_partConnector and m_part stay null until ResolveInComponentPart has found the publication in
// an opened part. Until then the entity calls return 0.
CC5PublicationInside::CC5PublicationInside(const CC5SpecObject* connector, CC5ProdAsm* node,
                                           CC5PublicationManagerInside* manager)
    : m_connector(connector),
      m_partConnector(nullptr),
      m_part(nullptr),
      m_node(node),
      m_manager(manager),
      m_productMode(true),
      m_handle(CC5GetCurrentHandle()) {}

CC5PublicationInside::~CC5PublicationInside() { ReleaseEntities(); }

// Built on first use from m_nameText and then kept. The result is null for a kind other than
// cells, an empty name or a missing part. A failed allocation leaves m_resolver empty, so the next
// call tries again.
CC5TopoNameResolver* CC5PublicationInside::CellResolver() {
  if (m_kind != kCC5PublicationCells || m_nameText.empty() || m_part == nullptr) return nullptr;
  if (m_resolver == nullptr)
    m_resolver.reset(new (std::nothrow) CC5TopoNameResolver(
        reinterpret_cast<const unsigned char*>(m_nameText.data()), m_nameText.size(), m_part, true, 1));
  return m_resolver.get();
}

// The entities go back to the feature context one by one, while the array that holds them is
// released with free and so must come from malloc. Pointers and count are cleared, which makes a
// second call harmless and lets GetEntityCount collect anew.
void CC5PublicationInside::ReleaseEntities() {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (context != nullptr) {
    context->ReleaseFoundEntity(m_entity);
    for (int i = 0; i < m_count; ++i) context->ReleaseFoundEntity(m_entities[i]);
  }
  m_entity = nullptr;
  std::free(m_entities);
  m_entities = nullptr;
  m_count = 0;
}

// A publication without a connector gives 1 and a null name; a connector without a name gives 0.
int CC5PublicationInside::GetName(char** name) const {
  if (name == nullptr) return 0;
  *name = nullptr;
  if (m_connector == nullptr) return 1;
  const char* text = CC5PublicationName(m_connector, m_productMode);
  if (text == nullptr) return 0;
  *name = CC5KnowNewText(text);
  return 1;
}

// True when the tag names an existing object that is not switched off and has at least one scope
// in the B-rep block. For type family 8 the activity is asked of the owner; an object of that
// family without an owner is not refused for it.
bool CC5PublicationInside::HasActiveScope(std::int32_t tag) const {
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), tag);
  if (o == nullptr) return false;
  const CC5SpecObject* active = CC5SpecObject::GetTypeFamily(o) == 8 ? CC5SpecObject::GetOwner(o) : o;
  if (active != nullptr && CC5SpecObject::GetActivity(active) == 0) return false;
  return CC5MfBrpBlock::CountScopesByFeatureTag(m_part->GetBrepBlock(), tag) > 0;
}

// Tells two forms apart by length. Exactly 11 letters decode to five bytes, with the tag in the
// last four, and the object only has to exist. Any other length has the tag in its first four
// bytes and counts as a cell name only with an active scope. When neither fits, the members stay
// as they were, m_status included.
void CC5PublicationInside::ClassifyReference(const std::string& text) {
  const std::string bytes = CC5DecodeLetterPairs(text);
  if (text.size() != 11) {
    const std::int32_t tag = TagAt(bytes, 0);
    if (bytes.size() >= 4 && HasActiveScope(tag)) {
      m_nameText = text;
      m_kind = kCC5PublicationCells;
      m_targetTag = tag;
      m_status = 0;
    }
    return;
  }
  const std::int32_t tag = TagAt(bytes, 1);
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), tag);
  if (o == nullptr) return;
  m_nameText = text;
  m_kind = IsBody(o) ? kCC5PublicationBody : kCC5PublicationFeature;
  m_targetTag = tag;
  m_status = 0;
}

// Tries the sources in order: the connector under "_Pointage", by object or by path, then the text
// "_PointageTechno". The search runs once, and the return value does not tell whether a target was
// found; m_status is set to 0 for that.
int CC5PublicationInside::ResolveInPart() {
  if (m_resolved) return 1;
  m_resolved = true;
  if (m_part == nullptr || m_partConnector == nullptr) return 1;
  // The designated connector: the first object of "_Pointage", or an
  // instance path into the root product object's "_Connectors".
  const CC5SpecVal* pointage =
      CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_partConnector, "_Pointage", kPointageKey));
  const CC5SpecObject* c =
      CC5SpecVal::GetKind(pointage) == kCC5SpecValSpecObject
          ? CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(pointage), 0)
          : nullptr;
  if (c == nullptr) {
    const CC5SpecVal* path = CC5SpecVal::GetKind(pointage) == kCC5SpecValInt ? pointage : nullptr;
    const int n = CC5SpecVal::GetCount(path);
    if (n >= 1) {
      // With two or more numbers the second is used, with one the first, and both count from 1:
      // {3, 5} takes entry 4 and {2} takes entry 1.
      const int entry = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(path), n >= 2 ? 1 : 0) - 1;
      const CC5SpecObject* root = CC5SpecBlock::GetRootProductObject(CC5GetBlock(m_part->GetBlockHolder(), 0));
      c = CC5SpecObject::GetAttributeObject(root, "_Connectors", entry);
    }
  }
  if (c != nullptr) {
    // A link text settles the matter even without "Geometry:" in it; "_ShapeConnector" is read
    // only when there is no such text.
    if (const char* techno = AttributeText(CC5SpecObject::FindAttribute(c, "_TechnoLinkAttr", kTechnoKey))) {
      const char* geometry = std::strstr(techno, "Geometry:");
      if (geometry != nullptr) ClassifyReference(geometry + 9);
      return 1;
    }
    const CC5SpecAttribute* shape = CC5SpecObject::FindAttribute(c, "_ShapeConnector");
    if (shape != nullptr) {
      const CUtByteBlock* link = CC5SpecAttribute::GetLink(shape, 0);
      const CUtByteArray* record = CUtByteBlock::GetArray(link);
      // The smaller of the two lengths bounds the scan, so it stays inside both the link's part
      // and the array; a missing link or array gives 0.
      const int length = link != nullptr && record != nullptr ? std::min(link->length, record->length) : 0;
      const std::string text = CC5ScanShapeConnector(CUtByteArray::GetData(record), length);
      if (!text.empty()) {
        m_nameText = text;
        // Tells GetType not to decode this text as letter pairs. No target tag is set on this
        // path.
        m_nameFromShape = true;
        m_kind = kCC5PublicationCells;
        m_status = 0;
        return 1;
      }
      // Without a usable text the link's tag names the object directly, and the type of that
      // object gives the kind.
      const std::int32_t tag = CUtByteBlock::GetLinkTag(link);
      const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), tag);
      if (o != nullptr) {
        m_kind = IsBody(o) ? kCC5PublicationBody : kCC5PublicationFeature;
        m_targetTag = tag;
        m_status = 0;
      }
    }
    return 1;
  }
  const char* techno = AttributeText(m_partConnector, "_PointageTechno");
  if (techno == nullptr) return 1;
  if (const char* part = std::strstr(techno, "CATPrtCont|")) {
    // Skips the 11 characters of "CATPrtCont|". For "CATPrtCont|1234!x" the digits give 1234.
    // Without a later "!" the number stays 0, and then the kind is set but m_status is not.
    const char* digits = part + 11;
    const char* end = std::strrchr(digits, '!');
    std::int32_t number = 0;
    // The limit is tested before each digit, so at most nine digits are taken and the largest
    // number, 999999999, still fits in 32 bits.
    for (const char* d = digits; end != nullptr && d < end && *d >= '0' && *d <= '9' && number < 100000000; ++d)
      number = number * 10 + (*d - '0');
    m_kind = kCC5PublicationParameter;
    m_targetTag = number;
    if (number != 0) m_status = 0;
    return 1;
  }
  // Known to be a parameter, but the text gives no tag, so m_targetTag keeps its value.
  if (std::strstr(techno, "Parameters:") != nullptr) {
    m_kind = kCC5PublicationParameter;
    m_status = 0;
    return 1;
  }
  return 0;
}

// The return value has two meanings: in product mode it is the code of ResolveProduct, in a part
// that of ResolveInPart. The status is the common measure of success.
int CC5PublicationInside::Resolve(int* status) {
  const int r = m_productMode ? ResolveProduct() : ResolveInPart();
  if (status != nullptr) *status = m_status;
  return r;
}

namespace {

// A component the resolution may go through: active, document found.
bool Usable(const CC5ProdAsm* node) {
  return node != nullptr && node->IsActive() != 0 && node->IsDocumentLoaded() != 0 && node->GetLoadStatus() != -1;
}

// The object of the node's own product block that lists its publications:
// the embedded component's definition, else the node's own object.
const CC5SpecObject* ReferenceObject(const CC5ProdAsm* node) {
  const CC5ProdApp* owner = node != nullptr ? node->GetOwningReader() : nullptr;
  const CC5SpecBlock* block = owner != nullptr ? owner->GetProductBlock() : nullptr;
  if (block == nullptr) return nullptr;
  const int tag = node->GetEmbeddedComponentTag() >= 1 ? node->GetEmbeddedComponentTag() : node->GetOwnId();
  return CC5SpecBlock::GetObjectById(block, tag);
}

}  // namespace

const CC5SpecObject* CC5PublicationManagerReference(const CC5ProdAsm* node) { return ReferenceObject(node); }

// Runs once; a negative m_productResult means not yet done. The codes are 4 without a connector, 5
// when it has neither a "_PubName" attribute nor an own name, 13 when the name cannot be read, and
// otherwise 1 or 0 for found or not.
int CC5PublicationInside::ResolveProduct() {
  if (m_productResult >= 0) return m_productResult;
  if (m_connector == nullptr) return m_productResult = 4;
  if (CC5SpecObject::FindAttribute(m_connector, "_PubName") == nullptr && CC5SpecObject::GetName(m_connector) == nullptr)
    return m_productResult = 5;
  const char* name = CC5PublicationName(m_connector, true);
  if (name == nullptr) return m_productResult = 13;
  // The search may open or activate part documents, so the caller's current handle is kept and put
  // back.
  const int previous = CC5GetCurrentHandle();
  const bool ok = ResolveInProduct(m_node, name, 0);
  CC5SetCurrentHandle(previous);
  return m_productResult = ok ? 1 : 0;
}

// Continues the search inside the component's own part, and from then on this publication answers
// as one of that part. True means that the name was found there; whether it leads to a target is
// told by m_status.
bool CC5PublicationInside::ResolveInComponentPart(CC5ProdAsm* component, const char* name) {
  // Only the file the product structure found for the component is opened.
  if (m_manager == nullptr || !Usable(component) || component->GetKind() != 3 || component->GetLoadStatus() != 0)
    return false;
  CC5PartInside* part = m_manager->OpenPart(component->GetFilePath());
  if (part == nullptr) return false;
  // Read right after the opening, because the entity calls must later run under this part's handle
  // and not under the product's.
  m_handle = CC5GetCurrentHandle();
  const CC5SpecObject* root = CC5SpecBlock::GetRootProductObject(CC5GetBlock(part->GetBlockHolder(), 0));
  const CC5SpecObject* nested = CC5FindPublicationConnector(root, name, false);
  if (nested == nullptr) return false;
  m_part = part;
  m_partConnector = nested;
  // Cleared so that ResolveInPart does its search with the connector just set.
  m_resolved = false;
  ResolveInPart();
  return true;
}

// Looks the name up among the node's publications and follows the label if there is one, else
// "_Pointage". The depth limit of 64 ends a chain of labels that would otherwise go on too long.
bool CC5PublicationInside::ResolveInProduct(CC5ProdAsm* node, const char* name, int depth) {
  if (node == nullptr || depth > 64) return false;
  const CC5SpecObject* entry = CC5FindPublicationConnector(ReferenceObject(node), name, true);
  if (entry == nullptr) return false;
  // A label: instance names separated by "!", then the publication's name.
  if (const char* label = AttributeText(entry, "_Etiquette"); label != nullptr && label[0] != '\0') {
    std::string rest = label;
    CC5ProdAsm* child = node;
    std::size_t bang = rest.find('!');
    if (bang == std::string::npos) return false;
    // For "A.1!B.2!Face" the loop goes to child "A.1", then to its child "B.2", and leaves "Face"
    // as the name to look for there. Each component on the way must be usable, or the whole label
    // fails.
    while (bang != std::string::npos) {
      child = child->FindChildByInstanceName(rest.substr(0, bang).c_str());
      if (!Usable(child)) return false;
      rest.erase(0, bang + 1);
      bang = rest.find('!');
    }
    // Kinds 1 and 2 have a publication list of their own, so the remaining name is searched there
    // again; kind 3 is looked up in its part file.
    if (child->GetKind() == 1 || child->GetKind() == 2) return ResolveInProduct(child, rest.c_str(), depth + 1);
    if (child->GetKind() == 3) return ResolveInComponentPart(child, rest.c_str());
    return false;
  }
  // "_Pointage": the connector itself, or an instance path through the
  // "_Component" lists to the last object's "_Connectors".
  const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(entry, "_Pointage", 0);
  if (c == nullptr) {
    const CC5SpecValInt* path = static_cast<const CC5SpecValInt*>(CC5KnowValue(entry, "_Pointage", kCC5SpecValInt));
    const int n = CC5SpecVal::GetCount(path);
    const CC5SpecObject* at = ReferenceObject(node);
    // All numbers but the last choose a component, the last chooses a connector, and all count
    // from 1. {2, 1, 3} takes "_Component" entry 1, under it entry 0, and there "_Connectors"
    // entry 2.
    for (int k = 0; k + 1 < n && at != nullptr; ++k)
      at = CC5SpecObject::GetAttributeObject(at, "_Component", CC5SpecValInt::GetAt(path, k) - 1);
    if (n >= 1 && at != nullptr) c = CC5SpecObject::GetAttributeObject(at, "_Connectors", CC5SpecValInt::GetAt(path, n - 1) - 1);
  }
  if (c == nullptr) {
    // Products saved by V5-6R2018 keep only the name on a part component's
    // publication: it is the publication of that name in the part.
    if (CC5SpecObject::FindAttribute(entry, "_Pointage") == nullptr && node->GetKind() == 3)
      return ResolveInComponentPart(node, name);
    return false;
  }
  // The connector's owner tells which component is meant, so its tag is what the node is searched
  // for.
  const int owner = CC5SpecObject::GetTag(CC5SpecObject::GetOwner(c));
  CC5ProdAsm* component = node->FindComponentByTag(owner);
  if (component == nullptr) {
    // No child has this tag, but the node itself may be the embedded component meant. Status 2
    // then says that the target is a component: its tag can be asked for, but it has no entities.
    if (owner < 1 || owner != node->GetEmbeddedComponentTag()) return false;
    m_targetTag = owner;
    m_status = 2;
    return true;
  }
  if (Usable(component) && component->GetKind() == 3) return ResolveInComponentPart(component, name);
  if (Usable(component) && component->GetKind() == 2) {
    m_targetTag = owner;
    m_status = 2;
  }
  return true;
}

// Finds the type code from the name text and sets m_kind on the way. 12 stands for every case that
// cannot be told, from a missing object to an unknown letter.
int CC5PublicationInside::GetTypeCode(const std::string& text) {
  if (text.size() == 11) {
    const std::int32_t tag = TagAt(CC5DecodeLetterPairs(text), 1);
    const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), tag);
    if (o == nullptr) return 12;
    m_kind = IsBody(o) ? kCC5PublicationBody : kCC5PublicationFeature;
    return IsBody(o) ? 8 : 9;
  }
  // A text shorter than 5 characters is taken as it stands; longer ones are decoded from letter
  // pairs.
  const std::string bytes = text.size() < 5 ? text : CC5DecodeLetterPairs(text);
  if (bytes.size() < 4 || !HasActiveScope(TagAt(bytes, 0))) return 12;
  m_kind = kCC5PublicationCells;
  // The search starts behind the four tag bytes, since one of them could have the value of a dot.
  const std::size_t dot = bytes.find('.', 4);
  if (dot == std::string::npos || dot + 1 >= bytes.size()) return 12;
  // An "A" two or three places before the dot changes the meaning of "S": "FA1.S" behind the tag
  // gives 7, "FF1.S" gives 0.
  const bool mark = (dot >= 2 && bytes[dot - 2] == 'A') || (dot >= 3 && bytes[dot - 3] == 'A');
  // The test above ensures that a character follows the dot, so this start is at most the size and
  // substr gives an empty text at worst.
  const std::string after = bytes.substr(dot + 2);
  const auto pairs = [&](const char* pair) {
    int n = 0;
    for (std::size_t at = after.find(pair); at != std::string::npos; at = after.find(pair, at + 2)) ++n;
    return n;
  };
  switch (bytes[dot + 1]) {
    case 'S': return mark ? 7 : 0;
    case 'I': return 1;
    case 'W': return 5;
    case 'V': {
      // The counts decide: "S." twice gives 6; "S." three times, or once with "B." twice, gives 2.
      const int s = pairs("S."), b = pairs("B.");
      if (s == 2) return 6;
      if (s == 3 || (s == 1 && b == 2)) return 2;
      return 12;
    }
    case 'B': {
      // An edge or a point: told by the first entity the name resolves to.
      if (m_status != 0) return 12;
      const int previous = CC5GetCurrentHandle();
      CC5SetCurrentHandle(m_handle);
      int code = 12, count = 0;
      // Works only because m_kind was set to cells above; CellResolver gives null for other kinds.
      CC5TopoNameResolver* resolver = CellResolver();
      std::int32_t cell = 0;
      CC5Entity* e = nullptr;
      if (resolver != nullptr && resolver->GetResolvedCount(&count) == 1 && count > 0 &&
          resolver->GetResolvedEntity(0, &cell, &e) == 1 && e != nullptr) {
        const int t = e->GetType();
        if (t >= 10 && t <= 12) {
          code = 4;
          // A vertex is a new object made for this call, so it is deleted here; an edge belongs to
          // the feature context and is left alone.
          delete e;
        } else if (t >= 1100 && t <= 1170) {
          code = 3;
        }
      }
      CC5SetCurrentHandle(previous);
      return code;
    }
    default: return 12;
  }
}

// Resolves first, so it may be called alone. Without a part, as for a product publication that
// ended at a component, the type is returned unchanged.
int CC5PublicationInside::GetType(int* code) {
  if (code == nullptr) return 0;
  const int r = m_productMode ? ResolveProduct() : ResolveInPart();
  if (m_part == nullptr) {
    *code = m_type;
    return r;
  }
  if (!m_nameText.empty() && !m_nameFromShape) m_type = GetTypeCode(m_nameText);
  else if (m_kind == kCC5PublicationBody) m_type = 8;
  else if (m_kind == kCC5PublicationFeature) m_type = 9;
  else if (m_kind == kCC5PublicationParameter) m_type = 10;
  *code = m_type;
  return r;
}

// Also prepares what GetEntity reads: for a body it fills m_entities, for cells it builds the
// resolver. GetEntity does neither, so the count should be asked first. A parameter succeeds with
// a count of 0.
int CC5PublicationInside::GetEntityCount(int* count) {
  if (count == nullptr) return 0;
  *count = 0;
  if (m_status != 0 || m_part == nullptr) return 0;
  FeatureInterpretationContext* context = m_part->GetFeatureContext();
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(m_handle);
  int r = 0;
  if (m_kind == kCC5PublicationFeature) {
    *count = 1;
    r = 1;
  } else if (m_kind == kCC5PublicationBody && context != nullptr) {
    // Entities collected by an earlier call are given back first, so pointers obtained from that
    // call must not be used after asking for the count again.
    ReleaseEntities();
    context->CollectEntities(m_targetTag, &m_count, &m_entities);
    *count = m_count;
    r = 1;
  } else if (m_kind == kCC5PublicationCells) {
    if (CC5TopoNameResolver* resolver = CellResolver()) resolver->GetResolvedCount(count);
    r = 1;
  } else if (m_kind == kCC5PublicationParameter) {
    r = 1;
  }
  CC5SetCurrentHandle(previous);
  return r;
}

int CC5PublicationInside::GetEntity(int index, CC5Entity** entity) {
  if (entity == nullptr) return 0;
  *entity = nullptr;
  if (m_status != 0 || m_part == nullptr || index < 0) return 0;
  FeatureInterpretationContext* context = m_part->GetFeatureContext();
  if (context == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(m_handle);
  if (m_kind == kCC5PublicationBody) {
    *entity = index < m_count ? m_entities[index] : nullptr;
  } else if (m_kind == kCC5PublicationCells) {
    // Faces and edges stay the feature context's; a vertex is a new point.
    std::int32_t cell = 0;
    if (m_resolver != nullptr && m_resolver->GetResolvedEntity(index, &cell, entity) == 1 && *entity != nullptr &&
        (*entity)->GetType() >= 10 && (*entity)->GetType() <= 12)
      m_points.emplace_back(*entity);
  } else if (m_kind == kCC5PublicationFeature) {
    // Made once and kept, so repeated calls return the same entity and ReleaseEntities has one to
    // give back.
    if (m_entity == nullptr) m_entity = FeatureEntity();
    *entity = m_entity;
  }
  CC5SetCurrentHandle(previous);
  return *entity != nullptr ? 1 : 0;
}

int CC5PublicationInside::GetDocumentHandle(int* handle) const {
  if (handle != nullptr) *handle = m_handle;
  return 1;
}

// Gives the tag for status 0 and also for status 2, where the target is a component without
// entities; status 1 is refused.
int CC5PublicationInside::GetPublishedTag(std::int32_t* tag) const {
  if (tag == nullptr || m_status == 1) return 0;
  *tag = m_targetTag;
  return 1;
}

// Tries the published object itself, then the first object of its "ResultOUT". The context is used
// without a test, so callers must have checked that it is not null.
CC5Entity* CC5PublicationInside::FeatureEntity() {
  FeatureInterpretationContext* context = m_part->GetFeatureContext();
  CC5Entity* found = context->CreateEntityForObject(m_targetTag);
  if (found == nullptr) {
    const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), m_targetTag);
    const std::int32_t result = CC5SpecObject::GetTag(CC5SpecObject::GetAttributeObject(o, "ResultOUT", 0));
    if (result > 0) found = context->CreateEntityForObject(result);
  }
  if (found == nullptr || found->GetType() != kCC5PointGroupType) return found;
  // A point group stands for its point: four first children down from the
  // group's record; a missing child gives none.
  const V5FileContext* file = m_part->GetFileContext();
  // The record index is read before the group is released below, as only the index is needed from
  // then on.
  int at = found->GetRecordIndex();
  for (int level = 0; level < 4 && at >= 0; ++level) at = CgmGetChildIndex(file, at, 0);
  context->ReleaseFoundEntity(found);
  if (at < 0) return nullptr;
  switch (CgmGetRecordType(at, file)) {
    case 10: return new (std::nothrow) CC5Point(at, m_part, nullptr);
    case 12: return new (std::nothrow) CC5PointOnSurface(at, m_part, nullptr);
    case 14: return new (std::nothrow) CC5PointOnCurve(at, m_part, nullptr);
    default: return nullptr;
  }
}

// Gives either the body's own id or 0, never another id. A see-body element is accepted at once;
// otherwise the kind of the group's record decides which further test the body must pass.
std::int32_t CC5PublicationInside::SolidIdOf(std::int32_t body) {
  FeatureInterpretationContext* context = m_part->GetFeatureContext();
  const V5FileContext* file = m_part->GetFileContext();
  if (body <= 0) return 0;
  if (V5FileFindSeeBodyElement(body, file, m_part) != 0) return body;
  const int record = context->GetRecordIndexByTag(body);
  switch (CgmGetGroupKind(record, file)) {
    case 1: case 2: case 3: case 5:
      return context->IsResultObject(body, 0) != 0 ? body : 0;
    case 4: {
      // A solid: its own id when its group is a result solid of the context.
      CC5SolidGroup solid(record, m_part, nullptr);
      int feature = 0;
      // Only the success of the call counts; the index itself is not used.
      if (solid.GetFeatureIndex(&feature) != 1) return 0;
      const CC5Entity* group = context->FindSolidGroupByTag(body);
      return group != nullptr && group->GetType() == kCC5SolidGroupType ? body : 0;
    }
    default: return 0;
  }
}

// The outputs are set to -1 and 0 before any test, so they are defined on failure too. Unlike
// GetEntity it builds the cell resolver itself, but for a body it still reads the entities that
// GetEntityCount collected.
int CC5PublicationInside::GetEntityIds(int index, int* recordIndex, std::int32_t* bodyId, std::int32_t* solidId) {
  if (recordIndex == nullptr || bodyId == nullptr || solidId == nullptr) return 0;
  *recordIndex = -1;
  *bodyId = *solidId = 0;
  if (m_status != 0 || m_part == nullptr || index < 0) return 0;
  FeatureInterpretationContext* context = m_part->GetFeatureContext();
  if (context == nullptr) return 0;
  const int previous = CC5GetCurrentHandle();
  CC5SetCurrentHandle(m_handle);
  int r = 0;
  if (m_kind == kCC5PublicationCells) {
    int count = 0;
    CC5TopoNameResolver* resolver = CellResolver();
    if (resolver != nullptr && resolver->GetResolvedCount(&count) == 1 && index < count) {
      *bodyId = context->FindTopLevelBody(m_targetTag);
      *recordIndex = context->GetRecordIndexByTag(resolver->GetResolvedId(index));
      *solidId = SolidIdOf(*bodyId);
      // The ids may already be filled in when this is 0; a cell whose tag has no record makes the
      // call fail.
      r = *recordIndex >= 0 ? 1 : 0;
    }
  } else if (m_kind == kCC5PublicationBody) {
    if (index < m_count && m_entities[index] != nullptr) {
      *recordIndex = m_entities[index]->GetRecordIndex();
      *bodyId = context->FindTopLevelBody(m_targetTag);
      *solidId = SolidIdOf(*bodyId);
      r = 1;
    }
  } else if (m_kind == kCC5PublicationFeature && index == 0) {
    // Made only to see whether the object is a point group, and released on both branches.
    // FeatureEntity would replace such a group by its point, and the group's own record and tag
    // are needed here.
    CC5Entity* found = context->CreateEntityForObject(m_targetTag);
    if (found != nullptr && found->GetType() == kCC5PointGroupType) {
      // The point group: the record two first children down, the group's
      // record tag as body and solid.
      const V5FileContext* file = m_part->GetFileContext();
      const int down = CgmGetChildIndex(file, CgmGetChildIndex(file, found->GetRecordIndex(), 0), 0);
      if (down >= 0) {
        *recordIndex = down;
        *bodyId = *solidId = found->GetRecordTag();
        r = 1;
      }
      context->ReleaseFoundEntity(found);
    } else {
      context->ReleaseFoundEntity(found);
      // Shares m_entity with GetEntity, so both calls speak of the same entity, whichever comes
      // first.
      if (m_entity == nullptr) m_entity = FeatureEntity();
      if (m_entity != nullptr) {
        *recordIndex = context->GetRecordIndexByTag(m_entity->GetRecordTag());
        *bodyId = *solidId = context->FindTopLevelBody(m_targetTag);
        r = 1;
      }
    }
  }
  CC5SetCurrentHandle(previous);
  return r;
}
