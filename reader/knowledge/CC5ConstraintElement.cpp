/*
 * Turns the connector of an assembly constraint into geometry of the part it points at. The
 * constructor extracts either a name text or a tag; the connector's owner then leads through the
 * product node to the component and its file path. GetEntity uses that path to find or open the
 * part, keeps it in m_document for later calls, and hands itself to the part for resolving. The
 * destructor closes the part only if this object opened it. A free function beside the class maps
 * type ids to constraint kinds.
 */
#include "reader/knowledge/CC5ConstraintElement.h"

#include <cstring>
#include <new>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"

int CC5ConstraintKind(int typeId, const char* name, int loopSurface, int kindBefore) {
  const std::size_t n = name != nullptr ? std::strlen(name) : 0;
  // A position past the end of the name, or a null name, never matches. Type 201 with a
  // 20-character name therefore gives 5, not 11.
  const auto at = [&](std::size_t i, char c) { return i < n && name[i] == c; };
  switch (typeId) {
    case 10: case 11: case 12: return 0;
    case 100: return 1;
    case 120: case 160: return 7;
    // A negative loopSurface gives 13; a value such as 201 makes the segment a plain curve, 7.
    case 150: return loopSurface < 0 ? 13 : loopSurface == 200 ? 1 : 7;
    case 151: return 2;
    case 200: return 3;
    case 201: return at(29, 'B') ? 11 : 5;
    case 202: return at(31, 'B') ? 11 : 6;
    case 203:
      if (at(28, 'E') && at(29, 'C')) return 4;
      if (at(28, 'F') && at(29, 'I')) return 12;
      return kindBefore;
    case 210: return 8;
    case 212: case 231: return 9;
    case 703: return 10;
    default: return 13;
  }
}

CC5ConstraintElementInside::CC5ConstraintElementInside(const CC5SpecObject* element, CC5ProdAsm* node, void* context)
    : m_element(element), m_node(node), m_context(context) {
  const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(element, "_ToConnectors", 0);
  // Without a connector the name stays empty and the tag stays -1.
  if (c == nullptr) return;
  const CC5SpecAttribute* techno = CC5SpecObject::FindAttribute(c, "_TechnoLinkAttr");
  const char* text = CC5KnowFirstString(c, "_TechnoLinkAttr");
  if (text == nullptr) text = CC5SpecAttribute::GetLinkText(techno);
  if (text != nullptr && text[0] != '\0') {
    // The marker is nine characters long, so "Geometry:abc" leaves "abc". A non-empty text without
    // the marker leaves the name empty, and the shape connector is not tried.
    if (const char* geometry = std::strstr(text, "Geometry:")) m_nameText = geometry + 9;
  } else if (const CC5SpecAttribute* shape = CC5SpecObject::FindAttribute(c, "_ShapeConnector")) {
    const CUtByteBlock* link = CC5SpecAttribute::GetLink(shape, 0);
    const CUtByteArray* record = CUtByteBlock::GetArray(link);
    // The smaller of the two lengths keeps the scan inside both the link and its record.
    const int length = link != nullptr && record != nullptr ? std::min(link->length, record->length) : 0;
    m_nameText = CC5ScanShapeConnector(CUtByteArray::GetData(record), length, false);
  }
  // An eleven-character text carries a tag, not a name. Byte 0 of the decoded text is skipped and
  // bytes 1 to 4 are read lowest first: 2C 01 00 00 gives 300. The text is cleared even when fewer
  // than five bytes come out.
  if (m_nameText.size() == 11) {
    const std::string bytes = CC5DecodeLetterPairs(m_nameText);
    if (bytes.size() >= 5) {
      std::uint32_t v = 0;
      for (int k = 4; k >= 1; --k) v = v << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
      m_tag = static_cast<std::int32_t>(v);
    }
    m_nameText.clear();
  }
}

CC5ConstraintElementInside::~CC5ConstraintElementInside() {
  if (m_document == nullptr || !m_ownsDocument) return;
  CC5Object* document = m_document;
  if (CC5Manager* manager = CC5Manager::GetManager()) manager->DeleteObject(&document);
  else CC5ReleaseObject(&document);
}

CC5ProdAsm* CC5ConstraintElementInside::Component() const {
  if (m_node == nullptr) return nullptr;
  const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(m_element, "_ToConnectors", 0);
  return m_node->FindComponentByTag(CC5SpecObject::GetTag(CC5SpecObject::GetOwner(c)));
}

int CC5ConstraintElementInside::GetFilePath(const char** path) const {
  CC5ProdAsm* component = Component();
  if (component == nullptr || component->GetKind() != 3 || component->GetLoadStatus() != 0) return -1;
  const char* p = component->GetFilePath();
  if (p == nullptr) return -1;
  if (path != nullptr) *path = p;
  return 0;
}

// Load status is not tested here, so a component whose part was not found still gives its tag,
// while GetFilePath returns -1.
int CC5ConstraintElementInside::GetComponentTag() const {
  CC5ProdAsm* component = Component();
  if (component == nullptr || component->GetKind() != 3) return -1;
  const CC5SpecObject* c = CC5SpecObject::GetAttributeObject(m_element, "_ToConnectors", 0);
  return CC5SpecObject::GetTag(CC5SpecObject::GetOwner(c));
}

CC5ConstraintElement::~CC5ConstraintElement() = default;

int CC5ConstraintElementInside::GetEntity(CC5Entity** entity, int* kind) {
  if (entity != nullptr) *entity = nullptr;
  if (kind != nullptr) *kind = 13;
  const int handle = CC5GetCurrentHandle();
  const char* path = nullptr;
  if (GetFilePath(&path) != 0) return 23;
  // A failed open leaves m_document null, so the next call tries again.
  if (m_document == nullptr) {
    // The process-wide options are switched on for the nested open only.
    const int specifications = CC5GetReadSpecifications();
    const int geometry = CC5GetReadGeometry();
    CC5EnableReadSpecifications();
    CC5EnableReadGeometry();
    if (CC5Object* open = CC5FindDocumentByPath(path)) {
      m_document = dynamic_cast<CC5PartInside*>(open);
      if (m_document != nullptr) {
        CC5ActivateDocument(open);
        // The document was open before, so the destructor must leave it open.
        m_ownsDocument = false;
      }
    } else if (CC5Manager* manager = CC5Manager::GetManager()) {
      CC5ReadOptions options;
      options.ReadSpecifications = 1;
      options.ReadGeometry = 1;
      CC5Part* part = nullptr;
      if (manager->OpenPart(path, nullptr, &part, -3, &options) == 1) m_document = dynamic_cast<CC5PartInside*>(part);
    } else {
      CC5Object* opened = CC5OpenPartDocument(path, nullptr, -3);
      m_document = dynamic_cast<CC5PartInside*>(opened);
      // A document of another class is released at once, since nothing else would hold it.
      if (m_document == nullptr) CC5ReleaseObject(&opened);
    }
    // Each option is switched off only if it was off before, which keeps a caller's own setting.
    if (specifications == 0) CC5DisableReadSpecifications();
    if (geometry == 0) CC5DisableReadGeometry();
  }
  int found = 0;
  if (m_document != nullptr) {
    CC5Entity* e = nullptr;
    int k = 13;
    found = m_document->ResolveConstraintElement(this, &e, &k) == 1 && e != nullptr ? 1 : 0;
    // Without an output pointer nobody could take over the entity, so it is deleted here.
    if (entity != nullptr) *entity = e;
    else delete e;
    if (kind != nullptr) *kind = k;
  }
  CC5SetCurrentHandle(handle);
  return found;
}
