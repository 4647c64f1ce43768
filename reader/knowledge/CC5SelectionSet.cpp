/*
 * Lets a host walk the selection sets of a part, from the factory to a set, from a set to its
 * elements and from an element to entities. The factory and the sets collect tags when they are
 * constructed and look the spec objects up again on later calls, so the container and the part
 * have to outlive them. An element is made from a path of byte arrays or from a link tag. It is
 * resolved when its entities are counted, and GetEntity answers from what that count left behind,
 * so GetEntityCount has to run first.
 */
#include "reader/knowledge/CC5SelectionSet.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Family and code must both match: code 62 in a family other than 8 is no body. GetEntityCount
// uses this to choose between collecting many entities and creating a single one.
bool IsBody(const CC5SpecObject* o) {
  if (CC5SpecObject::GetTypeFamily(o) != 8) return false;
  const int code = CC5SpecObject::GetTypeCode(o);
  return code == 62 || code == 77 || code == 106;
}

}  // namespace

// True with neither tag nor text is a normal outcome for an empty, short or unmatched path; false
// is kept for a failed allocation. The outputs are cleared first, so early returns leave them
// defined.
bool CC5ReadSetPath(const unsigned char* const* arrays, const int* lengths, int count, std::int32_t* tag,
                    char** text, int* textLength) {
  *tag = 0;
  *text = nullptr;
  if (textLength != nullptr) *textLength = 0;
  if (count < 1) return true;
  // Of several arrays the last alone decides; the ones before it are not read.
  const unsigned char* a = arrays[count - 1];
  const int length = lengths[count - 1];
  if (a == nullptr || length < 1) return true;
  int offset = 0;
  if (count == 1) {
    // Byte 0 shifts the start of the text. With a[0] = 5 and a length of 20 the offset is 12,
    // which leaves 8 bytes of text.
    offset = a[0] + 7;
  } else if (length == 51) {
    // A link record: the tag at bytes 25..28 when byte 0 is 17.
    if (a[0] == 17) {
      *tag = static_cast<std::int32_t>(static_cast<std::uint32_t>(a[25]) | static_cast<std::uint32_t>(a[26]) << 8 |
                                       static_cast<std::uint32_t>(a[27]) << 16 | static_cast<std::uint32_t>(a[28]) << 24);
    }
    return true;
  } else if (length < 51) {
    return true;
  } else {
    offset = a[0] + 14;
  }
  // This check keeps n at 1 or more, so the copy below neither underflows nor makes an empty text.
  if (offset >= length) return true;
  const int n = length - offset;
  char* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, a + offset, static_cast<std::size_t>(n));
  // The zero is added for readers of C strings, but the text may hold zeros itself, so the byte
  // count goes out separately and leaves the added zero out.
  copy[n] = '\0';
  *text = copy;
  if (textLength != nullptr) *textLength = n;
  return true;
}

CC5SelectionSetFactoryInside::CC5SelectionSetFactoryInside(const CC5SpecBlock* sets, CC5MfBrpBlock* brep,
                                                           CC5PartInside* part)
    : m_sets(sets), m_brep(brep), m_part(part) {
  // Set indexes follow the order of the data objects in the container. Objects of another early
  // type, or without a "Set" block, are skipped and take up no index.
  for (int i = 0; i < CC5SpecBlock::GetDataObjectCount(sets); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetDataObject(sets, i);
    const char* early = CC5SpecObject::GetEarlyType(o);
    if (early == nullptr || std::strcmp(early, "CATEarlySelSetSpec") != 0) continue;
    if (CC5SpecObject::FindDataBlock(o, "Set") == nullptr) continue;
    m_tags.push_back(CC5SpecObject::GetTag(o));
  }
}

int CC5SelectionSetFactoryInside::GetSelectionSetCount(int* count) const {
  const int n = static_cast<int>(m_tags.size());
  if (count != nullptr) *count = n;
  return n > 0 ? 1 : 0;
}

// The interface classes declare these destructors without a body, so they are defined once here.
CC5SelectionSetFactory::~CC5SelectionSetFactory() = default;
CC5SelectionSet::~CC5SelectionSet() = default;
CC5SelectionSetElement::~CC5SelectionSetElement() = default;

int CC5SelectionSetFactoryInside::GetSelectionSet(int index, CC5SelectionSet** out) const {
  // The cast picks the other overload, which answers 0 for null; passing out itself would call
  // this same method again.
  if (out == nullptr) return GetSelectionSet(index, static_cast<CC5SelectionSetInside**>(nullptr));
  // A pointer to a derived-class pointer does not convert to a pointer to a base-class pointer, so
  // the set is received in a local and converted by the assignment.
  CC5SelectionSetInside* made = nullptr;
  const int status = GetSelectionSet(index, &made);
  *out = made;
  return status;
}

int CC5SelectionSetFactoryInside::GetSelectionSet(int index, CC5SelectionSetInside** out) const {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (index < 0 || static_cast<std::size_t>(index) >= m_tags.size()) return 0;
  *out = new (std::nothrow) CC5SelectionSetInside(m_tags[static_cast<std::size_t>(index)], m_sets, m_brep, m_part);
  return *out != nullptr ? 1 : 0;
}

CC5SelectionSetInside::CC5SelectionSetInside(std::int32_t tag, const CC5SpecBlock* sets, CC5MfBrpBlock* brep,
                                             CC5PartInside* part)
    : m_tag(tag), m_sets(sets), m_brep(brep), m_part(part) {
  // A set with a tag below 1 stays usable but empty: it counts no elements and GetName answers 0.
  if (tag < 1) return;
  const CC5SpecDataBlock* set = CC5SpecObject::FindDataBlock(CC5SpecBlock::GetObjectById(sets, tag), "Set");
  for (int i = 0; i < CC5SpecDataBlock::GetReferenceCount(set); ++i)
    m_elements.push_back(CC5SpecDataBlock::GetReferenceTag(set, i));
}

int CC5SelectionSetInside::GetName(char** name) const {
  if (name == nullptr) return 0;
  *name = nullptr;
  if (m_tag < 1) return 0;
  *name = CC5KnowNewText(CC5SpecObject::GetName(CC5SpecBlock::GetObjectById(m_sets, m_tag)));
  return 1;
}

int CC5SelectionSetInside::GetElementCount(int* count) const {
  const int n = static_cast<int>(m_elements.size());
  if (count != nullptr) *count = n;
  return n > 0 ? 1 : 0;
}

// Each step reads through what the earlier steps brought into the cache, so the steps of one
// element have to run in ascending order. An index past the end is ignored, because the look-ahead
// may reach beyond the list.
void CC5SelectionSetInside::FetchElementStep(int index, int step) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size()) return;
  const std::int32_t tag = m_elements[static_cast<std::size_t>(index)];
  if (step == 0) return CC5KnowPrefetchOne(CC5SpecBlock::GetObjectSlot(m_sets, tag));
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_sets, tag);
  if (step == 1) {
    CC5KnowPrefetch(o);
    return CC5KnowPrefetchOne(CC5SpecObject::GetDataBlockListPlace(o));
  }
  if (step == 2) return CC5KnowPrefetchOne(CC5SpecObject::GetDataBlockSlots(o));
  const int blocks = CC5SpecObject::GetDataBlockCount(o);
  for (int i = 0; i < blocks && i < kFetchedBlocks; ++i) {
    const CC5SpecDataBlock* b = CC5SpecObject::GetDataBlock(o, i);
    if (step == 3) {
      CC5KnowPrefetch(b);
      CC5KnowPrefetchOne(CC5SpecDataBlock::GetByteArrayListPlace(b));
    } else if (step == 4) {
      CC5KnowPrefetchOne(CC5SpecDataBlock::GetName(b));
      CC5KnowPrefetchOne(CC5SpecDataBlock::GetByteArraySlots(b));
    }
  }
  // Steps 5 and 6 look the "SetPath" block up by name, which touches the block names fetched in
  // step 4. Step 5 then fetches the array objects and step 6 their bytes.
  if (step < 5) return;
  const CC5SpecDataBlock* path = CC5SpecObject::FindDataBlock(o, "SetPath");
  for (int i = 0; i < CC5SpecDataBlock::GetByteArrayCount(path) && i < kFetchedBlocks; ++i) {
    const CUtByteArray* a = CC5SpecDataBlock::GetByteArray(path, i);
    CC5KnowPrefetchOne(step == 5 ? static_cast<const void*>(a) : CUtByteArray::GetData(a));
  }
}

int CC5SelectionSetInside::GetElement(int index, CC5SelectionSetElement** out) const {
  if (out == nullptr) return GetElement(index, static_cast<CC5SelectionSetElementInside**>(nullptr));
  CC5SelectionSetElementInside* made = nullptr;
  const int status = GetElement(index, &made);
  *out = made;
  return status;
}

int CC5SelectionSetInside::GetElement(int index, CC5SelectionSetElementInside** out) const {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size()) return 0;
  // Hosts ask the elements in order: fetch a few on along the path lookup.
  m_fetch.Advance(index, static_cast<int>(m_elements.size()), kElementFetchSteps, [this](int j, int step) { FetchElementStep(j, step); });
  // The object is looked up by tag at every call, and a tag without an object gives 0 with *out
  // already null.
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_sets, m_elements[static_cast<std::size_t>(index)]);
  if (o == nullptr) return 0;
  std::int32_t tag = 0;
  char* text = nullptr;
  int textLength = -1;
  // "SetPath" comes first; "SetObject" is consulted just when the path holds no arrays. If neither
  // designates anything, an element is still made, with tag 0 and no text, and it resolves to no
  // entities.
  const CC5SpecDataBlock* path = CC5SpecObject::FindDataBlock(o, "SetPath");
  const int arrays = CC5SpecDataBlock::GetByteArrayCount(path);
  if (arrays > 0) {
    // A path holds a few arrays: their views sit on the stack unless there are more.
    constexpr int kOnStack = 8;
    const unsigned char* dataOnStack[kOnStack];
    int lengthsOnStack[kOnStack];
    std::vector<const unsigned char*> moreData;
    std::vector<int> moreLengths;
    const unsigned char** data = dataOnStack;
    int* lengths = lengthsOnStack;
    if (arrays > kOnStack) {
      moreData.resize(static_cast<std::size_t>(arrays));
      moreLengths.resize(static_cast<std::size_t>(arrays));
      data = moreData.data();
      lengths = moreLengths.data();
    }
    for (int i = 0; i < arrays; ++i) {
      const CUtByteArray* a = CC5SpecDataBlock::GetByteArray(path, i);
      data[i] = CUtByteArray::GetData(a);
      lengths[i] = CUtByteArray::GetLength(a);
    }
    if (!CC5ReadSetPath(data, lengths, arrays, &tag, &text, &textLength)) return 0;
  } else if (const CC5SpecDataBlock* object = CC5SpecObject::FindDataBlock(o, "SetObject")) {
    tag = CC5SpecDataBlock::GetLinkTagCount(object) > 0 ? CC5SpecDataBlock::GetLinkTag(object, 0) : 0;
  }
  *out = new (std::nothrow) CC5SelectionSetElementInside(tag, text, m_part, textLength);
  // The text passes to the element in its constructor, so it must be freed here when no element
  // was made.
  if (*out == nullptr) {
    std::free(text);
    return 0;
  }
  return 1;
}

CC5SelectionSetElementInside::CC5SelectionSetElementInside(std::int32_t tag, char* nameText, CC5PartInside* part,
                                                           int nameLength)
    : m_part(part) {
  // A name text wins over a tag: when both are given, m_tag stays 0 and the element resolves by
  // name.
  if (nameText != nullptr) {
    m_nameText = nameText;
    m_nameLength = nameLength >= 0 ? static_cast<std::size_t>(nameLength) : std::strlen(nameText);
  } else if (tag > 0) {
    m_tag = tag;
  }
}

CC5SelectionSetElementInside::~CC5SelectionSetElementInside() {
  ReleaseEntities();
  std::free(m_nameText);
  delete m_resolver;
}

void CC5SelectionSetElementInside::ReleaseEntities() {
  // Entities go back to the feature context they came from instead of being deleted here. The
  // array that held them came from CollectEntities and is freed separately.
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  const auto release = [&](CC5Entity* e) {
    if (e == nullptr) return;
    if (context != nullptr) context->ReleaseFoundEntity(e);
  };
  release(m_entity);
  m_entity = nullptr;
  for (int i = 0; i < m_count; ++i) release(m_entities[i]);
  std::free(m_entities);
  m_entities = nullptr;
  m_count = 0;
}

int CC5SelectionSetElementInside::GetEntityCount(int* count) {
  // Without a count pointer nothing is resolved, so such a call does not prepare GetEntity.
  if (count == nullptr) return 1;
  *count = 0;
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (m_nameText != nullptr) {
    // The resolver is made once and kept for later counts and for GetEntity. It gets the
    // terminating zero as part of the name, so a text of 8 bytes is passed with length 9.
    if (m_resolver == nullptr)
      m_resolver = new (std::nothrow) CC5TopoNameResolver(reinterpret_cast<const unsigned char*>(m_nameText),
                                                          m_nameLength + 1, m_part, true, 0);
    if (m_resolver != nullptr) m_resolver->GetResolvedCount(count);
    return 1;
  }
  if (m_tag <= 0 || context == nullptr) return 1;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_part->GetSpecBlock(), m_tag);
  // Counting a tag element again resolves it anew and first gives back the earlier entities, so
  // pointers obtained from GetEntity must not be used after another count.
  ReleaseEntities();
  if (IsBody(o)) {
    context->CollectEntities(m_tag, &m_count, &m_entities);
    *count = m_count;
    return 1;
  }
  // The object's own entity is preferred; its "ResultOUT" object is tried when the object itself
  // yields none.
  m_entity = context->CreateEntityForObject(m_tag);
  if (m_entity == nullptr) {
    const std::int32_t result = CC5SpecObject::GetTag(CC5SpecObject::GetAttributeObject(o, "ResultOUT", 0));
    if (result > 0) m_entity = context->CreateEntityForObject(result);
  }
  *count = m_entity != nullptr ? 1 : 0;
  return 1;
}

int CC5SelectionSetElementInside::GetEntity(int index, std::int32_t* recordTag, CC5Entity** entity) {
  if (index < 0) return 0;
  CC5Entity* e = nullptr;
  if (m_nameText == nullptr) {
    // A body's entities are picked by index. A feature has one entity, which answers for any index
    // from 0 up.
    e = m_entities != nullptr && index < m_count ? m_entities[index] : m_entity;
  } else if (m_resolver != nullptr) {
    std::int32_t cell = 0;
    // Types 10 to 12 are the ones whose ownership passes to this element; other resolved entities
    // are handed out without being kept in m_points.
    if (m_resolver->GetResolvedEntity(index, &cell, &e) == 1 && e != nullptr && e->GetType() >= 10 &&
        e->GetType() <= 12) {
      // A vertex comes as a new point: the element keeps it until it is deleted.
      m_points.emplace_back(e);
    }
  }
  if (recordTag != nullptr) *recordTag = e != nullptr ? e->GetRecordTag() : 0;
  if (entity != nullptr) *entity = e;
  return 1;
}
