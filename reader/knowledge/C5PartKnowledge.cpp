// The part document's knowledge and document queries: user parameters,
// design tables, container identifier, version and platform texts, the open
// name, the sheet-metal test and the top-level counts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/features/CC5MassProperty.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/CC5NodeObject.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "catv5/reader/CC5Surface.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/knowledge/CC5ParameterNames.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// Enters the family-5 members of a set's "Components" (sets and lists walked
// in turn) and its "Size" object: before the components when both are there.
void CollectSetParameters(const CC5SpecObject* set, std::vector<std::int32_t>* tags,
                          std::unordered_set<const CC5SpecObject*>* walked) {
  // A set already entered is left at once, which ends the recursion when sets contain each other
  // and keeps the members of a shared set from being entered twice.
  if (!walked->insert(set).second) return;
  const CC5SpecObject* size = CC5SpecObject::GetAttributeObject(set, "Size", 0);
  const auto* components =
      static_cast<const CC5SpecValSpecObject*>(CC5KnowValue(set, "Components", kCC5SpecValSpecObject));
  const bool both = components != nullptr && size != nullptr;
  if (both && CC5SpecObject::GetTypeFamily(size) == 5) tags->push_back(CC5SpecObject::GetTag(size));
  for (int i = 0; i < CC5SpecVal::GetCount(components); ++i) {
    const CC5SpecObject* member = CC5SpecValSpecObject::GetAt(components, i);
    // The family test comes before the group test, so a nested group outside family 5 is skipped
    // together with its contents.
    if (CC5SpecObject::GetTypeFamily(member) != 5) continue;
    if (CC5IsKnowledgeGroup(member)) CollectSetParameters(member, tags, walked);
    else tags->push_back(CC5SpecObject::GetTag(member));
  }
  if (!both && size != nullptr && CC5SpecObject::GetTypeFamily(size) == 5) tags->push_back(CC5SpecObject::GetTag(size));
}

// Looks the tag up among the features first and among the literals second; a tag known to both
// gives the feature.
CC5SpecObject* FeatureOrLiteral(const CC5SpecBlock* block, std::int32_t tag) {
  CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, tag);
  return o != nullptr ? o : CC5SpecBlock::GetLiteralById(block, tag);
}

// The memory comes from malloc and is uninitialised, so it must be released with std::free. A
// count of 0 or less still reserves one element, which makes a null result mean that memory ran
// out.
template <typename T>
T* NewArray(int n) {
  return static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(n > 0 ? n : 1)));
}

}  // namespace

// Rebuilds m_parameterTags, the list that GetParameter and GetParameterObject index, so it has to
// run before them and may change what an index means. Gives 1 on success, 4 without a
// specification block, 5 without the "_FtrList" attribute and 13 when one of the two attributes
// has no value. A failure leaves the list empty.
int CC5PartInside::GetParameterCount(int* count) {
  if (count != nullptr) *count = 0;
  m_parameterTags.clear();
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 4;
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(block);
  const CC5SpecAttribute* features = CC5SpecObject::FindAttribute(root, "_FtrList");
  if (features == nullptr) return 5;
  if (CC5SpecAttribute::GetValue(features) == nullptr) return 13;
  const CC5SpecAttribute* user = CC5SpecObject::FindAttribute(root, "UserParameters");
  // "UserParameters" may be missing altogether, unlike "_FtrList"; it is refused only when present
  // without a value.
  if (user != nullptr && CC5SpecAttribute::GetValue(user) == nullptr) return 13;
  // Shared by both lists, so a set reached from each of them is expanded once. Plain parameters
  // are not recorded here: one that both lists name directly gets two entries.
  std::unordered_set<const CC5SpecObject*> walked;
  for (const CC5SpecAttribute* list : {features, user}) {
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(list);
    // A value of another kind is passed over without an error, and the other list still counts.
    if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) continue;
    const auto* objects = static_cast<const CC5SpecValSpecObject*>(v);
    for (int i = 0; i < objects->GetCount(); ++i) {
      const CC5SpecObject* member = CC5SpecValSpecObject::GetAt(objects, i);
      if (CC5SpecObject::GetTypeFamily(member) != 5) continue;
      if (CC5IsKnowledgeGroup(member)) CollectSetParameters(member, &m_parameterTags, &walked);
      else m_parameterTags.push_back(CC5SpecObject::GetTag(member));
    }
  }
  if (count != nullptr) *count = static_cast<int>(m_parameterTags.size());
  return 1;
}

// Reads one parameter by its position in m_parameterTags. Outputs may be null, but tolerance needs
// room for two doubles. Gives 4 when the block or the object is not found, and 0 for a bad index,
// a type without a catalogue name or a literal without a value. The caller releases the name and
// the values with std::free, for strings each text before the array.
int CC5PartInside::GetParameter(int index, char** name, int* type, int* count, void** values, double* tolerance) {
  if (name != nullptr) *name = nullptr;
  if (type != nullptr) *type = -1;
  if (count != nullptr) *count = 0;
  if (values != nullptr) *values = nullptr;
  if (tolerance != nullptr) tolerance[0] = tolerance[1] = 0.0;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 4;
  if (index < 0 || static_cast<std::size_t>(index) >= m_parameterTags.size()) return 0;
  const CC5SpecObject* p = FeatureOrLiteral(block, m_parameterTags[static_cast<std::size_t>(index)]);
  if (p == nullptr) return 4;
  CC5TypeNameDictionary* dictionary =
      m_featureContext != nullptr ? m_featureContext->GetTypeNameDictionary() : nullptr;
  const int level = CC5SpecBlock::GetStreamVersion(block);
  std::string leaf = CC5ParameterLeafName(p, level, dictionary, kCC5PartParameterNames);
  const char* catalogueName = CC5KnowledgeTypeName(p);
  if (catalogueName == nullptr) return 0;
  // A parameter without a name of its own is shown under the name of its type.
  if (leaf.empty()) leaf = catalogueName;
  const CC5SpecVal* tol = CC5KnowValue(p, "Tolerance", kCC5SpecValDouble);
  // Both bounds are taken or neither: fewer than two stored values leave the preset zeros.
  if (tolerance != nullptr && CC5SpecVal::GetCount(tol) >= 2) {
    tolerance[0] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(tol), 0);
    tolerance[1] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(tol), 1);
  }
  CC5TypeNameDictionary::BuildMagnitudeMap(dictionary);
  // The name is handed over before the literal is examined, so a result of 0 from the next test
  // can still come with a name the caller has to release.
  if (name != nullptr) *name = CC5KnowNewText(CC5ParameterPath(p, leaf, level, kCC5PartParameterNames, nullptr));
  const CC5SpecVal* literal = CC5SpecObject::GetLiteralValue(p);
  if (CC5SpecVal::GetCount(literal) < 1) return 0;
  const int kind = CC5SpecVal::GetKind(literal);
  const int code = CC5KnowledgeTypeCode(p);
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(p, "ListOfValues"));
  const int listKind = CC5SpecVal::GetKind(list);
  const int n = CC5SpecVal::GetCount(list);
  int result = 1;
  int t = -1;
  int made = 0;
  void* array = nullptr;
  // The type code and the kind of the literal must agree, except in the last branch, which takes
  // any double literal. A pair that fits no branch leaves type -1 and no array, still with result
  // 1. Arrays hold the current value in slot 0 and the "ListOfValues" entries after it: a double
  // with three listed values gives count 4.
  if (code == kCC5KnowString && kind == kCC5SpecValString) {
    t = kCC5ParameterString;
    // Listed values of a different kind from the one expected are ignored, which leaves just the
    // current value.
    const int listed = listKind == kCC5SpecValString ? n : 0;
    char** texts = NewArray<char*>(listed + 1);
    if (texts != nullptr) {
      texts[0] = CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(literal), 0));
      for (int i = 0; i < listed; ++i)
        texts[i + 1] = CC5KnowNewText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(list), i));
      array = texts;
      made = listed + 1;
    }
  } else if (code == kCC5KnowBoolean && kind == kCC5SpecValInt) {
    t = kCC5ParameterBoolean;
    int* v = NewArray<int>(1);
    if (v != nullptr) {
      v[0] = CC5MapBooleanValue(CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(literal), 0));
      // A negative mapped value turns the result to 0, yet the type, the count and the value
      // itself are still delivered.
      if (v[0] < 0) result = 0;
      array = v;
      made = 1;
    }
  } else if (code == kCC5KnowInteger && kind == kCC5SpecValInt) {
    t = kCC5ParameterInteger;
    // The choices of an integer parameter are read from a list of doubles, and the cast drops the
    // fraction: 2.9 becomes 2.
    const int listed = listKind == kCC5SpecValDouble ? n : 0;
    int* v = NewArray<int>(listed + 1);
    if (v != nullptr) {
      v[0] = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(literal), 0);
      for (int i = 0; i < listed; ++i)
        v[i + 1] = static_cast<int>(CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(list), i));
      array = v;
      made = listed + 1;
    }
  } else if (kind == kCC5SpecValDouble) {
    t = CC5ParameterMagnitudeType(p, dictionary);
    const int listed = listKind == kCC5SpecValDouble ? n : 0;
    double* v = NewArray<double>(listed + 1);
    if (v != nullptr) {
      v[0] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(literal), 0);
      for (int i = 0; i < listed; ++i) v[i + 1] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(list), i);
      array = v;
      made = listed + 1;
    }
  }
  if (type != nullptr) *type = t;
  // The count is written together with the values. A caller that passes null for values gets count
  // 0 and the array is released here.
  if (values != nullptr) {
    *values = array;
    if (count != nullptr) *count = made;
  } else if (t == kCC5ParameterString && array != nullptr) {
    // Each text is its own allocation and has to go before the array that points to it.
    for (int i = 0; i < made; ++i) std::free(static_cast<char**>(array)[i]);
    std::free(array);
  } else {
    std::free(array);
  }
  return result;
}

// Makes an object for the parameter at this position of m_parameterTags, so GetParameterCount must
// have filled the list. The caller owns the object. Gives 1 on success, 4 when the block or the
// tagged object is not found, and 0 for a null out, a bad index or lack of memory.
int CC5PartInside::GetParameterObject(int index, CC5UserParameter** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr) return 4;
  if (index < 0 || static_cast<std::size_t>(index) >= m_parameterTags.size()) return 0;
  const CC5SpecObject* p = FeatureOrLiteral(block, m_parameterTags[static_cast<std::size_t>(index)]);
  if (p == nullptr) return 4;
  *out = new (std::nothrow) CC5UserParameterInside(p, this);
  return *out != nullptr ? 1 : 0;
}

// Rebuilds m_designTableTags from the relation sets among the objects of the block. Components are
// examined one level deep, and GetDesignTable depends on the order found here.
int CC5PartInside::GetDesignTableCount() {
  m_designTableTags.clear();
  const CC5SpecBlock* block = GetSpecBlock();
  if (block == nullptr || m_featureContext == nullptr) return 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    if (!CC5IsKnowledgeType(o, 5, kCC5KnowRelationSet)) continue;
    const auto* components =
        static_cast<const CC5SpecValSpecObject*>(CC5KnowValue(o, "Components", kCC5SpecValSpecObject));
    for (int k = 0; k < CC5SpecVal::GetCount(components); ++k) {
      const CC5SpecObject* member = CC5SpecValSpecObject::GetAt(components, k);
      if (CC5IsKnowledgeType(member, 5, kCC5KnowDesignTable)) m_designTableTags.push_back(CC5SpecObject::GetTag(member));
    }
  }
  return static_cast<int>(m_designTableTags.size());
}

// The index refers to the list of the last GetDesignTableCount call; before that call each index
// is out of range and gives null. The caller owns the new object.
CC5DesignTableInside* CC5PartInside::GetDesignTable(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_designTableTags.size()) return nullptr;
  const CC5SpecObject* table =
      CC5SpecBlock::GetObjectById(GetSpecBlock(), m_designTableTags[static_cast<std::size_t>(index)]);
  if (table == nullptr) return nullptr;
  return new (std::nothrow) CC5DesignTableInside(table, this);
}

int CC5PartInside::GetMeasure(CC5Object** out) const {
  if (out != nullptr) *out = nullptr;
  return 2;
}

// Copies the 16 identifier bytes of the first matching container record and adds a zero byte. The
// caller releases the copy with std::free. Gives 0 with a null text when no record matches or
// memory runs out.
int CC5PartInside::GetContainerIdentifier(char** text) const {
  if (text == nullptr) return 0;
  *text = nullptr;
  const unsigned char* found = nullptr;
  for (const char* wanted : {"CATProdCont", "CATPrtCont"}) {
    // "CATProdCont" is tried first and wins when both are there. The search for "CATPrtCont" takes
    // place just for document type 0.
    if (std::strcmp(wanted, "CATPrtCont") == 0 && m_context.DocumentType != 0) break;
    for (int k = 0; k < m_context.PropertyEntryCount && found == nullptr; ++k) {
      if (m_context.IndexData == nullptr || m_context.IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
      const unsigned char* identifier = nullptr;
      const char* name = nullptr;
      V5FileGetEntryIds(k, &identifier, &name, &m_context);
      if (name != nullptr && std::strcmp(name, wanted) == 0 && identifier != nullptr) found = identifier;
    }
    if (found != nullptr) break;
  }
  if (found == nullptr) return 0;
  char* copy = static_cast<char*>(std::malloc(17));
  if (copy == nullptr) return 0;
  std::memcpy(copy, found, 16);
  copy[16] = '\0';
  *text = copy;
  return 1;
}

const char* CC5PartInside::GetVersionText() const { return V5FileGetCgmLevelName(&m_context); }

const char* CC5PartInside::GetPlatformText() const { return V5FileGetPlatformName(&m_context); }

// Copies at most 255 bytes and a terminator, so the buffer needs 256. Without a companion name the
// buffer is left as it was and its first character decides the result; it must therefore hold a
// string on entry.
bool CC5PartInside::GetOpenName(char* buffer) const {
  if (buffer == nullptr) return false;
  if (m_context.CompanionName != nullptr) {
    const std::size_t n = strnlen(m_context.CompanionName, 255);
    std::memcpy(buffer, m_context.CompanionName, n);
    buffer[n] = '\0';
  }
  return buffer[0] != '\0';
}

int CC5PartInside::GetHeaderValues(std::uint64_t* a, double* b, double* c, double* d, std::uint64_t* e) const {
  const V5FileHeader* header = m_context.HeaderData;
  if (header == nullptr) return 0;
  // Stream offsets of the fields, which the record keeps from offset 28 on.
  auto field = [header](int offset) { return header->Fields + (offset - 28); };
  // Copying the bytes avoids a misaligned 64-bit read, as the field is addressed by byte offset.
  // Offset 60, for example, is byte 32 of Fields.
  auto bits = [&field](int offset) {
    std::uint64_t v = 0;
    std::memcpy(&v, field(offset), sizeof v);
    return v;
  };
  if (a != nullptr) *a = bits(60);
  if (b != nullptr) *b = m_context.ModelValueB;
  if (c != nullptr) *c = m_context.ModelValueA;
  if (d != nullptr) {
    // Rounding to six decimals removes the noise of widening a float: 0.1f widens to about
    // 0.1000000015 and becomes 0.1. A result of zero, which includes magnitudes under about 5e-7,
    // or a NaN is replaced by the double stored at offset 52.
    double value = m_cgr != nullptr ? std::round(static_cast<double>(m_cgr->GetHeaderValue()) * 1e6) / 1e6 : 0.0;
    if (value == 0.0 || std::isnan(value)) std::memcpy(&value, field(52), sizeof value);
    *d = value;
  }
  if (e != nullptr) *e = bits(84);
  return 1;
}

bool CC5PartInside::IsSheetMetalPart() const {
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(GetSpecBlock());
  return CC5SpecAttribute::FindObjectOfType(CC5SpecObject::FindAttribute(root, "ShePart"), 25, 2) != nullptr;
}

int CC5PartInside::GetGroupCount() const {
  return m_featureContext != nullptr ? m_featureContext->GetTopLevelRecordCount() : 0;
}

CC5Group* CC5PartInside::GetGroup(int index) const {
  return m_featureContext != nullptr ? m_featureContext->CreateGroupEntity(index) : nullptr;
}

int CC5PartInside::GetNodeCount() const {
  if (m_featureContext == nullptr || GetSpecBlock() == nullptr) return 0;
  return m_featureContext->GetChildCount(0);
}

// Hands out a new manager, owned by the caller, after a trial count has succeeded. A manager whose
// publications cannot be counted is deleted here, so true comes with a manager that has answered
// once.
bool CC5PartInside::GetPublicationManager(CC5PublicationManagerInside** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  if (CC5GetBlock(GetBlockHolder(), 0) == nullptr || GetBrepBlock() == nullptr) return false;
  auto* manager = new (std::nothrow) CC5PublicationManagerInside(this);
  if (manager == nullptr) return false;
  int count = 0;
  if (manager->GetPublicationCount(&count) != 1) {
    delete manager;
    return false;
  }
  *out = manager;
  return true;
}

// Needs block 10 for the sets as well as the B-rep block; if either is missing the result is false
// and *out is null. The caller owns the factory.
bool CC5PartInside::GetSelectionSetFactory(CC5SelectionSetFactoryInside** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  const CC5SpecBlock* sets = CC5GetBlock(GetBlockHolder(), 10);
  if (sets == nullptr || GetBrepBlock() == nullptr) return false;
  *out = new (std::nothrow) CC5SelectionSetFactoryInside(sets, GetBrepBlock(), this);
  return *out != nullptr;
}

namespace {

// The surface type of the face whose loop owns the entity; -1 when none.
int LoopSurfaceType(const CC5Entity* e) {
  // Climbs the owners until the first entity of type 1190, whose own owner decides: a type of 1203
  // gives 203, and one outside 1200..1251 gives -1. The limit of 64 steps ends the walk if the
  // chain of owners does not.
  for (int step = 0; e != nullptr && step < 64; ++step, e = e->GetOwner()) {
    if (e->GetType() != 1190) continue;
    const CC5Entity* face = e->GetOwner();
    return face != nullptr && face->GetType() >= 1200 && face->GetType() <= 1251 ? face->GetType() - 1000 : -1;
  }
  return -1;
}

}  // namespace

// Finds the entity a constraint element refers to, by tag or, for tag -1, by its topological name,
// then reduces it to a surface, curve, point or other carrier and classifies that. Gives 1 when a
// carrier was made, 0 when not, and 19 for tag -1 without a name, where kind is not written. The
// caller owns *entity; with a null entity the carrier is deleted after classification.
int CC5PartInside::ResolveConstraintElement(const CC5ConstraintElementInside* element, CC5Entity** entity, int* kind) {
  if (element == nullptr) return 0;
  if (entity != nullptr) *entity = nullptr;
  const std::int32_t tag = element->GetTag();
  const char* name = element->GetNameText();
  CC5Entity* found = nullptr;
  // A resolved face or edge is the feature context's and stays there; a
  // resolved vertex is a new point, deleted with the other entities below.
  bool contextCell = false;
  if (tag == -1) {
    if (name == nullptr) return 19;
    CC5TopoNameResolver resolver(reinterpret_cast<const unsigned char*>(name), element->GetNameLength() + 1, this, true, 1);
    int count = 0;
    std::int32_t cell = 0;
    if (resolver.GetResolvedCount(&count) == 1 && count > 0 && resolver.GetResolvedEntity(0, &cell, &found) == 1 &&
        found != nullptr) {
      const int t = found->GetType();
      contextCell = !(t >= 10 && t <= 12);
    }
  } else if (m_featureContext != nullptr) {
    found = m_featureContext->CreateEntityForObject(tag);
  }
  // Kind 13 is the default, reported when nothing was found or no carrier could be made.
  int k = 13;
  if (found == nullptr) {
    if (kind != nullptr) *kind = k;
    return 0;
  }
  // The geometric carrier of what the feature shows, with the intermediate
  // entities kept until it is classified.
  std::vector<CC5Entity*> made;
  CC5Entity* out = nullptr;
  const int t = found->GetType();
  // Faces give their surface and curve segments their curve. Types 1, 2 and 3 are represented by
  // their first child: the child itself, the curve of its first segment, or the surface of its
  // first face.
  if (t >= 1200 && t <= 1251) {
    out = static_cast<CC5Face*>(found)->GetSurface();
  } else if (t >= 1101 && t <= 1170) {
    out = static_cast<CC5CurveSegment*>(found)->CreateCurve();
  } else if (t == 2 || t == 1 || t == 3) {
    auto* group = dynamic_cast<CC5Group*>(found);
    CC5Entity* child = group != nullptr ? group->GetChild(0) : nullptr;
    if (child != nullptr) made.push_back(child);
    if (t == 1) {
      out = child;
      // The child is now the result, so it must leave the list of intermediates or the clean-up
      // below would delete it.
      made.clear();
    } else if (t == 2) {
      auto* composite = dynamic_cast<CC5CompositeCurve*>(child);
      CC5Entity* segment = composite != nullptr ? composite->GetSegment(0) : nullptr;
      if (segment != nullptr) made.push_back(segment);
      auto* s = dynamic_cast<CC5CurveSegment*>(segment);
      out = s != nullptr ? s->CreateCurve() : nullptr;
    } else {
      auto* skin = dynamic_cast<CC5Skin*>(child);
      CC5Face* face = skin != nullptr ? skin->GetFace(0) : nullptr;
      if (face != nullptr) made.push_back(face);
      out = face != nullptr ? face->GetSurface() : nullptr;
    }
  } else if (t == 12) {
    // Types 10 to 12 get a fresh point on the same record, so the result stays valid when the
    // found entity is released.
    out = new (std::nothrow) CC5PointOnSurface(found->GetRecordIndex(), this, found->GetOwner());
  } else if (t == 11) {
    out = new (std::nothrow) CC5PointOnCurve(found->GetRecordIndex(), this, found->GetOwner());
  } else if (t == 10) {
    out = new (std::nothrow) CC5Point(found->GetRecordIndex(), this, found->GetOwner());
  } else if (t == 9) {
    out = found;
    // The found entity itself becomes the result; clearing the pointer keeps the release step
    // below away from it.
    found = nullptr;
  }
  int result = 0;
  if (out != nullptr) {
    const int u = out->GetType();
    // LoopSurfaceType reads the chain of owners, so the kind has to be worked out before the owner
    // is cleared. A type outside -2..5002 keeps kind 13.
    k = u < -2 || u > 5002 ? 13 : CC5ConstraintKind(u, name, LoopSurfaceType(out), k);
    result = 1;
    // The owner is cleared before the intermediates go, because the carrier outlives them and must
    // not point to a deleted entity.
    out->SetOwner(nullptr);
  }
  // Deleted in reverse, as later entries were obtained from earlier ones.
  for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
  if (found != nullptr && !contextCell) {
    // With a feature context the entity goes back through it; a plain delete is used when there is
    // none. Faces and edges found by name are excluded, since the context keeps them.
    if (m_featureContext != nullptr) m_featureContext->ReleaseFoundEntity(found);
    else delete found;
  }
  if (kind != nullptr) *kind = k;
  if (entity != nullptr) *entity = out;
  else delete out;
  return result;
}

// Wraps a child of entry 0, the one GetNodeCount counts. A tag of 0 or less gives null even for an
// index in range, so callers have to test the result. The caller owns the node.
CC5Entity* CC5PartInside::GetNode(int index) {
  if (index < 0 || index >= GetNodeCount()) return nullptr;
  const std::int32_t tag = m_featureContext->GetChild(index, nullptr, 0);
  if (tag <= 0) return nullptr;
  auto* node = new (std::nothrow) CC5NodeObject(tag, this, nullptr);
  if (node != nullptr) node->SetOwner(nullptr);
  return node;
}

int CC5PartInside::GetAxisCount() const { return V5FileGetTailRecordCount(&m_context); }

// Makes the axis from its tail record and, when a type-500 tag leads to a feature, gives it that
// feature's name. Without such a feature the axis is still returned, just unnamed. The caller owns
// it.
CC5Axis* CC5PartInside::GetAxis(int index) {
  if (index < 0 || index >= GetAxisCount()) return nullptr;
  const int record = CgmGetTailRecordIndex(index, &m_context);
  if (record <= 0) return nullptr;
  auto* axis = new (std::nothrow) CC5Axis(record, this, nullptr);
  if (axis == nullptr) return nullptr;
  const std::int64_t tag = CgmFindType500Tag(record, &m_context);
  // Feature indices count from 1 here, so 0 serves as the mark for no feature.
  const int feature = tag > 0 ? GetObjectFeatureIndex(static_cast<std::int32_t>(tag)) : 0;
  if (feature >= 1) {
    char* name = GetBodyFeatureName(feature, 0, 0, 0);
    axis->SetName(name);
    std::free(name);
  }
  return axis;
}

int CC5PartInside::GetCloudBodyCount() const { return CgmGetCloudBodyCount(&m_context); }

CC5CloudBody* CC5PartInside::GetCloudBody(int index) {
  if (index < 0 || index >= GetCloudBodyCount()) return nullptr;
  CC5CloudBody* body = CC5CreateCloudBody(CgmGetCloudBodyRecord(index, &m_context), this);
  // The body takes over the part's current mode at this moment; a later change of the part's mode
  // is not passed on from here.
  if (body != nullptr) body->SetMode(GetMode());
  return body;
}

// True when the chain is complete: the root's material link, the linked feature in block 8, its
// first entry in "ListOfExtensions" and that entry's "PositionedMaterialLink".
bool CC5PartInside::HasMaterial() const {
  const CC5SpecBlock* materials = CC5GetBlock(GetBlockHolder(), 8);
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(GetSpecBlock());
  if (materials == nullptr || m_featureContext == nullptr || root == nullptr) return false;
  const std::int32_t application = m_featureContext->FindMaterialLink(CC5SpecObject::GetTag(root));
  if (application == 0) return false;
  const CC5SpecObject* feature = CC5SpecBlock::GetFeatureById(materials, application);
  const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(feature, "ListOfExtensions", 0);
  return CC5SpecObject::GetAttributeObject(extension, "PositionedMaterialLink", 0) != nullptr;
}

// Success is 0 here, not 1 as in GetMassProperty, and -1 means no material or no memory. A null
// out or a missing specification block also gives 0, before *out is written. The caller owns the
// new object.
int CC5PartInside::GetMaterial(CC5MaterialFeature** out) const {
  if (out == nullptr || GetSpecBlock() == nullptr) return 0;
  *out = nullptr;
  CC5SpecBlock* materials = CC5GetBlock(GetBlockHolder(), 8);
  if (materials == nullptr || m_featureContext == nullptr || !HasMaterial()) return -1;
  const std::int32_t application =
      m_featureContext->FindMaterialLink(CC5SpecObject::GetTag(CC5SpecBlock::GetRoot(GetSpecBlock())));
  if (application == 0) return -1;
  *out = new (std::nothrow) CC5MaterialFeature(const_cast<CC5PartInside*>(this), application, materials, 0);
  return *out != nullptr ? 0 : -1;
}

int CC5PartInside::GetMassPropertyCount() const {
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(GetSpecBlock());
  if (CC5GetBlock(GetBlockHolder(), 6) == nullptr || m_featureContext == nullptr || root == nullptr) return 0;
  return m_featureContext->GetFeatureMeasureCount(CC5SpecObject::GetTag(root));
}

// Picks a measure of the root feature, with indices below GetMassPropertyCount. Gives 4 when block
// 6, the feature context or the root is missing, and 0 for a bad index, a measure number of 0 or
// less, or lack of memory. The caller owns the object.
int CC5PartInside::GetMassProperty(int index, CC5MassProperty** out) const {
  if (out == nullptr) return 0;
  *out = nullptr;
  const CC5SpecObject* root = CC5SpecBlock::GetRoot(GetSpecBlock());
  if (CC5GetBlock(GetBlockHolder(), 6) == nullptr || m_featureContext == nullptr || root == nullptr) return 4;
  if (index < 0 || index >= GetMassPropertyCount()) return 0;
  const int measure = m_featureContext->GetFeatureMeasure(index, CC5SpecObject::GetTag(root));
  if (measure <= 0) return 0;
  *out = new (std::nothrow) CC5MassProperty(measure, GetBlockHolder()->blockTable);
  return *out != nullptr ? 1 : 0;
}

namespace {

// A new array of the count entities the maker gives by index; null when the
// count is 0 or memory runs out.
template <typename Entity, typename Make>
Entity** NewEntityArray(int count, Make make) {
  if (count <= 0) return nullptr;
  // The array comes from calloc and is released with std::free, apart from the entities in it. A
  // slot is null where the maker gave null, and the length is not stored, so the caller needs the
  // matching count.
  auto** all = static_cast<Entity**>(std::calloc(static_cast<std::size_t>(count), sizeof(Entity*)));
  if (all == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) all[i] = make(i);
  return all;
}

}  // namespace

CC5Group** CC5PartInside::GetGroups() {
  return NewEntityArray<CC5Group>(GetGroupCount(), [this](int i) { return GetGroup(i); });
}

CC5Axis** CC5PartInside::GetAxes() {
  return NewEntityArray<CC5Axis>(GetAxisCount(), [this](int i) { return GetAxis(i); });
}

// GetLayerObject has to be called before GetBlock, as the query can release the block. Null when
// the part has no standards or no layer object; otherwise the caller owns the result.
CC5Layer* CC5PartInside::GetLayers() {
  CC5PartStandards* standards = m_brep.standards;
  // The first query releases a block that is there but was not loaded.
  if (standards == nullptr || standards->GetLayerObject() == nullptr) return nullptr;
  return new (std::nothrow) CC5Layer(standards->GetBlock());
}

// Follows the same order as GetLayers: the filter object is queried first, and the block is
// fetched after that.
CC5Filter* CC5PartInside::GetFilters() {
  CC5PartStandards* standards = m_brep.standards;
  if (standards == nullptr || standards->GetFilterObject() == nullptr) return nullptr;
  return new (std::nothrow) CC5Filter(standards->GetBlock());
}
