/*
 * Turns a linked entity into the part's geometry, handed out as a collection of faces, curves,
 * points, axes or groups. GetEntities clears the former results, then picks one path by what the
 * constructor stored: part mode starts from the group of the source feature, TTRS mode from stored
 * object ids, and connector mode from a name or tag read from the source feature, which a
 * publication name may first have to supply. FindOwningGroup and ResolveFace are called only after
 * LoadPartGroups has retained the part's groups. Hits gather in the result list and leave through
 * HandOutResults; a path that returns 0 leaves that list empty.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileValues.h"
#include "catv5/reader/CC5Axis.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

// Only a CC5PartInside carries the B-rep data the search needs; a null part or another class gives
// 0 with a null collection.
int CC5LinkedEntity::GetEntities(CC5Part* part, CC5ObjectCollection** out) {
  auto* document = dynamic_cast<CC5PartInside*>(part);
  if (document == nullptr) {
    if (out != nullptr) *out = nullptr;
    return 0;
  }
  return GetEntities(document, out);
}

namespace {

constexpr int kNotApplicable = 19;
constexpr int kPartComponentKind = 3;
constexpr int kPartFeatureSlot = 1;

// The entities a linked entity found, with the parents they point at, owned
// together: deleting the collection releases both.
class CC5LinkedEntityCollection : public CC5ObjectCollection {
 public:
  using Entity = std::shared_ptr<CC5Entity>;
  CC5LinkedEntityCollection(std::vector<Entity> entities, std::vector<Entity> owners)
      : m_entities(std::move(entities)), m_owners(std::move(owners)) {}
  ~CC5LinkedEntityCollection() override {
    // The entities go before the parents they point at.
    m_entities.clear();
    m_owners.clear();
  }
  int GetCount(int& n) const override {
    n = static_cast<int>(m_entities.size());
    return n != 0 ? 1 : 0;
  }
  // The pointer handed out stays the collection's: the caller must not delete it, nor use it once
  // the collection is gone.
  int GetObject(int i, CC5Object*& object) const override {
    object = nullptr;
    if (i < 0 || static_cast<std::size_t>(i) >= m_entities.size()) return 0;
    object = m_entities[static_cast<std::size_t>(i)].get();
    return 1;
  }
  int CopyObjects(CC5Object** target) const override {
    if (target == nullptr || m_entities.empty()) return 0;
    for (std::size_t i = 0; i < m_entities.size(); ++i) target[i] = m_entities[i].get();
    return 1;
  }

 private:
  std::vector<Entity> m_entities;
  std::vector<Entity> m_owners;
};

// The group entity of the first cell of the feature's first B-rep scope
// (held by the feature context), or null.
// No curve record of its own for a curve segment made on an edge.
constexpr std::int32_t kNoCurveRecord = static_cast<std::int32_t>(0x80000001u);

// The connector name comes from a "_TechnoLinkAttr" named link (as
// ReadConnectorName takes it).
bool TextFromTechnoLink(const CC5SpecObject* source) {
  // Tells TopoNameEntities how to measure the connector name: a named link gives plain text, which
  // may be shorter than four characters, and skipping four tag bytes would then read past its end.
  const CC5SpecAttribute* techno = CC5SpecObject::FindAttribute(source, "_TechnoLinkAttr");
  return techno != nullptr && techno->GetNamedLinkFlag() != 0 && CC5SpecAttribute::GetLinkText(techno) != nullptr;
}

CC5Entity* GroupOfFeature(CC5PartInside* part, std::int32_t featureTag) {
  CC5MfBrpBlock* brep = part->GetBrepBlock();
  FeatureInterpretationContext* context = part->GetFeatureContext();
  if (brep == nullptr || context == nullptr) return nullptr;
  CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, featureTag, 0, false);
  if (scope == nullptr) return nullptr;
  return context->FindGroup(CC5MfBrpScope::GetFirstCellTag(scope));
}

}  // namespace

// A source feature outranks a publication name and a TTRS object. The publication name is taken
// over either way: freed here when a source is given, kept in m_publicationName otherwise. With
// none of the three given the members stay null and GetEntities finds nothing.
CC5LinkedEntityInside::CC5LinkedEntityInside(CC5SpecObject* source, CC5PartInside* part,
                                             CC5SpecBlock* annotationContainer, CC5ProdAsm* productNode,
                                             CC5ProdAsm* componentNode, char* publicationName, CC5SpecObject* ttrs,
                                             CC5LinkedIdSource* ids)
    : CC5LinkedEntityInside(ids) {
  if (source != nullptr) {
    m_sourceFeature = source;
    if (annotationContainer != nullptr && CC5SpecBlock::IsLoaded(annotationContainer) != 0) {
      m_part = part;
      m_annotation = annotationContainer;
    } else {
      m_node = productNode;
    }
    std::free(publicationName);
  } else if (publicationName != nullptr || ttrs != nullptr) {
    m_node = productNode;
    m_component = componentNode;
    m_publicationName = publicationName;
    m_ttrsObject = ttrs;
  }
}

// A source feature leads to its component through the tag of its owner, looked up from the product
// node; label and TTRS mode use the component given at construction. Only a part component with
// load status 0 gives a product. Otherwise the answer is 0, or 19 in part mode, with *out null.
int CC5LinkedEntityInside::GetProduct(CC5Product** out) {
  *out = nullptr;
  if (IsPartMode()) return kNotApplicable;
  CC5ProdAsm* c = nullptr;
  if (m_sourceFeature != nullptr) {
    if (m_node == nullptr) return 0;
    c = m_node->FindComponentByTag(CC5SpecObject::GetTag(CC5SpecObject::GetOwner(m_sourceFeature)));
  } else if (m_publicationName != nullptr || m_ttrsObject != nullptr) {
    c = m_component;
  }
  if (c == nullptr || c->GetKind() != kPartComponentKind || c->GetLoadStatus() != 0) return 0;
  *out = new (std::nothrow) CC5ProductInside(c, c->GetOwningReader());
  return 1;
}

int CC5LinkedEntityInside::HandOutResults(CC5ObjectCollection** out) {
  std::vector<Entity> entities;
  std::vector<Entity> owners;
  TakeResults(&entities, &owners);
  *out = new (std::nothrow) CC5LinkedEntityCollection(std::move(entities), std::move(owners));
  return *out != nullptr ? 1 : 0;
}

int CC5LinkedEntityInside::GetEntities(CC5PartInside* part, CC5ObjectCollection** out) {
  *out = nullptr;
  // Results and cached ids are dropped before anything can fail: both go by record index, and an
  // index from an earlier part could match an unrelated cell in this one.
  ClearResults();
  ResetIdCache();
  if (part == nullptr) return 0;
  if (IsPartMode()) {
    const int result = PartModeEntities(part, out);
    // Nothing found on a path that fails is kept.
    if (result == 0) ClearResults();
    return result;
  }
  int result = 0;
  if (m_ttrsObject != nullptr) {
    result = TTRSModeEntities(part, out);
  } else {
    if (m_sourceFeature == nullptr && m_publicationName != nullptr && ResolvePublication(part) == 0) return 0;
    if (m_sourceFeature != nullptr) {
      ReadConnectorName(m_sourceFeature, &m_connectorName, &m_connectorTag);
    }
    // ReadConnectorName leaves either a text or, after decoding an eleven-letter name, a null text
    // with a tag. A tag of 0 counts as none, so without a text the result stays 0.
    if (m_connectorName == nullptr && m_connectorTag != 0) {
      result = ConnectorTagEntities(part, out);
    } else if (m_connectorName != nullptr) {
      result = TopoNameEntities(part, out);
    }
  }
  if (result == 0) ClearResults();
  return result;
}

int CC5LinkedEntityInside::ResolvePublication(CC5PartInside* part) {
  CC5SpecBlock* products = part->GetBrepHolder()->blocks.blockTable[0];
  const int n = CC5SpecBlock::GetFeatureCount(products);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(products, i);
    if (!CC5SpecObject::IsOfType(f, 10, 2)) continue;
    const auto* list = dynamic_cast<const CC5SpecValSpecObject*>(
        CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(f, "_PubConnectors")));
    const int count = CC5SpecVal::GetCount(list);
    if (count < 1) continue;
    bool matched = false;
    for (int k = 0; k < count; ++k) {
      CC5SpecObject* p = CC5SpecValSpecObject::GetAt(list, k);
      const auto* names = dynamic_cast<const CC5SpecValString*>(
          CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(p, "_PubName")));
      const char* name = names != nullptr ? CC5SpecValString::GetAt(names, 0) : nullptr;
      if (name == nullptr || V5FileCompareNames(name, m_publicationName) != 0) continue;
      CC5SpecObject* source = CC5SpecObject::GetAttributeObject(p, "_Pointage", 0);
      if (source == nullptr) return 0;
      // The inner loop runs on after a match, so of several equal names in one list the last sets
      // the source feature; later product features are not searched.
      m_sourceFeature = source;
      matched = true;
    }
    if (matched) break;
  }
  return 1;
}

int CC5LinkedEntityInside::ConnectorTagEntities(CC5PartInside* part, CC5ObjectCollection** out) {
  FeatureInterpretationContext* context = part->GetFeatureContext();
  if (context == nullptr) return 0;
  CC5Entity* e = context->FindEntityByObjectId(m_connectorTag);
  // The entity counts only when a retained group holds it, so the groups must be loaded before
  // FindOwningGroup is asked.
  LoadPartGroups(part);
  if (e == nullptr) return 0;
  const bool held = FindOwningGroup(e, kCC5LinkFaces, nullptr, false) != 0;
  // Type and record are read before ReleaseFoundEntity, as e is not to be used after it; the new
  // group is built from these two values and the part.
  const int type = e->GetType();
  const std::int32_t record = e->GetRecordIndex();
  context->ReleaseFoundEntity(e);
  if (!held) return 0;
  if (CC5Group* g = CC5NewGroupOfType(type, record, part)) Append(Entity(g));
  if (m_results.empty()) return 0;
  return HandOutResults(out);
}

int CC5LinkedEntityInside::TTRSModeEntities(CC5PartInside* part, CC5ObjectCollection** out) {
  CC5SpecDataBlock* ids = CC5SpecObject::FindDataBlock(m_ttrsObject, "TTRSCGMId");
  if (ids == nullptr) return 0;
  LoadPartGroups(part);
  CC5SpecDataBlock* classes = CC5SpecObject::FindDataBlock(m_ttrsObject, "TTRSClass");
  if (classes == nullptr) return 0;
  FeatureInterpretationContext* context = part->GetFeatureContext();
  const V5FileContext* file = part->GetFileContext();
  if (context == nullptr || file == nullptr) return 0;
  const int n = CC5SpecDataBlock::GetIntCount(ids);
  // Class 2 with an axis as its first object gives that axis alone. Another entity found here is
  // given back to the context, and the loop below looks the same id up again as a face.
  if (n >= 1 && CC5SpecDataBlock::GetIntCount(classes) >= 1 && CC5SpecDataBlock::GetInt(classes, 0) == 2) {
    CC5Entity* e = context->FindEntityByObjectId(CC5SpecDataBlock::GetInt(ids, 0));
    if (e != nullptr && e->GetType() == kCC5AxisType) {
      Append(Entity(e));  // a new axis
      return HandOutResults(out);
    }
    context->ReleaseFoundEntity(e);
  }
  for (int i = 0; i < n; ++i) {
    const std::int32_t id = CC5SpecDataBlock::GetInt(ids, i);
    const int r = context->GetRecordIndexByTag(id);
    CC5Entity* face = context->FindFace(id);  // the context's
    if (face == nullptr) continue;
    // A face held by a retained group is made anew on its own record with its skin as parent; one
    // that is not held is replaced by the faces ResolveFace matches by persistent id. A held face
    // whose owner is not a skin is passed over.
    if (FindOwningGroup(face, kCC5LinkFaces, nullptr, false) != 0) {
      CC5Entity* skin = face->GetOwner();
      if (skin == nullptr || skin->GetType() != kCC5SkinType) continue;
      Entity made(part->CreateFace(CgmGetFaceSurfaceType(r, file), r, skin));
      if (made != nullptr) Append(std::move(made));
    } else {
      ResolveFace(face, part, nullptr);
    }
  }
  if (m_results.empty()) return 0;
  return HandOutResults(out);
}

int CC5LinkedEntityInside::TopoNameEntities(CC5PartInside* part, CC5ObjectCollection** out) {
  FeatureInterpretationContext* context = part->GetFeatureContext();
  const V5FileContext* file = part->GetFileContext();
  if (context == nullptr || file == nullptr) return 0;
  // A "Geometry:" text is a plain text; a shape-connector text holds at least
  // its four tag bytes (which may be zero) before a text without zero bytes.
  const std::size_t size = TextFromTechnoLink(m_sourceFeature) || std::strlen(m_connectorName) >= 4
                               ? std::strlen(m_connectorName)
                               : 4 + std::strlen(m_connectorName + 4);
  // With tag bytes 7, 0, 0, 0 and 30 characters after them strlen gives 1, so the size is taken as
  // 4 + 30 = 34; otherwise the resolver would see only the first tag byte.
  std::unique_ptr<CC5TopoNameResolver> resolver(new (std::nothrow) CC5TopoNameResolver(
      reinterpret_cast<const unsigned char*>(m_connectorName), size, part, true, 1));
  if (resolver == nullptr) return 0;
  int count = 0;
  if (resolver->GetResolvedCount(&count) != 1 || count < 1) return 0;
  for (int i = 0; i < count; ++i) {
    std::int32_t id = 0;
    CC5Entity* e = nullptr;
    if (resolver->GetResolvedEntity(i, &id, &e) != 1 || e == nullptr) continue;
    const int r = context->GetRecordIndexByTag(id);
    const int type = e->GetType();
    Entity made;
    // The type number selects the factory: 1200 to 1251 is made as a face and 1100 to 1170 as a
    // curve segment, each new on the record with the found entity's owner as parent.
    if (type >= 1200 && type <= 1251) {
      made.reset(part->CreateFace(CgmGetFaceSurfaceType(r, file), r, e->GetOwner()));
    } else if (type >= 1100 && type <= 1170) {
      made.reset(part->CreateCurveSegment(CgmGetEdgeCurveType(r, file), r, kNoCurveRecord, e->GetOwner()));
    } else if (type == kCC5PointType) {
      made.reset(e);  // points are new
    } else {
      made = Entity(e, [](CC5Entity*) {});  // the feature context's own
    }
    if (made != nullptr) Append(std::move(made));
  }
  if (m_results.empty()) return 1;
  return HandOutResults(out);
}

int CC5LinkedEntityInside::PartModeEntities(CC5PartInside* part, CC5ObjectCollection** out) {
  CC5Entity* g = GroupOfFeature(part, CC5SpecObject::GetTag(m_sourceFeature));
  if (CC5SpecObject::IsOfType(m_sourceFeature, 3, 2)) {
    if (g == nullptr) return 0;
    const int r = CgmGetLinkedRecord(part->GetFileContext(), g->GetRecordIndex(), 0);
    if (r == -1) return 0;
    Entity axis(new (std::nothrow) CC5Axis(r, part, nullptr));
    if (axis == nullptr) return 0;
    Append(std::move(axis));
    return HandOutResults(out);
  }
  auto* group = dynamic_cast<CC5Group*>(g);
  if (group == nullptr) return 0;
  const int n = group->GetChildCount();
  if (n < 1) return 0;
  // Children are made afresh for each pass; a missing one ends the query.
  const auto collectAll = [&](bool asFound) {
    for (int i = 0; i < n; ++i) {
      Entity c(CC5LinkedGroupChild(group, i));
      if (c == nullptr) return false;
      CollectEntity(std::move(c), part, nullptr, asFound);
    }
    return true;
  };
  if (CC5SpecObject::IsOfType(m_sourceFeature, 8, 131)) {
    const CC5SpecValSpecObject* resolution =
        dynamic_cast<const CC5SpecValSpecObject*>(CC5SpecAttribute::GetValue(
            CC5SpecObject::FindAttribute(m_sourceFeature, "ResolutionFeature")));
    // With a resolution feature the children are taken as found, before the groups are loaded; the
    // later passes run only if this one added nothing.
    if (CC5SpecValSpecObject::GetAt(resolution, 0) != nullptr && !collectAll(true)) return 0;
  }
  if (m_results.empty()) {
    LoadPartGroups(part);
    CC5Group* support = SupportSolidGroup(part);
    for (int i = 0; i < n; ++i) {
      Entity c(CC5LinkedGroupChild(group, i));
      if (c == nullptr) return 0;
      // CollectEntity returns nothing, so the list size tells whether the try with the support
      // group added anything. If it stood at 3 and is still 3, the child is tried again without
      // the group.
      const std::size_t before = m_results.size();
      if (support != nullptr) {
        // The support's solid group resolves the child; a second try without
        // it when that added nothing (the child is kept alive for it).
        Entity keep = c;
        CollectEntity(std::move(keep), part, support, false);
      }
      if (m_results.size() <= before) CollectEntity(std::move(c), part, nullptr, false);
    }
  }
  // Last resort: when the matching passes added nothing, the children are taken as found. If the
  // list is empty even then, the caller gets an empty collection.
  if (m_results.empty() && !collectAll(true)) return 0;
  return HandOutResults(out);
}

// Goes from the first "Support" object to its body, from the body to its tool result and from that
// to the result's group. A miss on the way gives null, and PartModeEntities then collects without
// a group.
CC5Group* CC5LinkedEntityInside::SupportSolidGroup(CC5PartInside* part) {
  FeatureInterpretationContext* context = part->GetFeatureContext();
  if (context == nullptr) return nullptr;
  const CC5SpecValSpecObject* list = dynamic_cast<const CC5SpecValSpecObject*>(
      CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_sourceFeature, "Support")));
  CC5SpecObject* s = CC5SpecValSpecObject::GetAt(list, 0);
  if (s == nullptr || context->HasSolidResult(s) != 1) return nullptr;
  CC5SpecBlock* features = part->GetBrepHolder()->blocks.blockTable[kPartFeatureSlot];
  CC5SpecObject* b = CC5SpecBlock::GetFeatureById(features, CC5SpecObject::GetBodyTag(s));
  if (!CC5SpecObject::IsOfType(b, 8, 62) && !CC5SpecObject::IsOfType(b, 8, 106)) return nullptr;
  CC5SpecObject* r = CC5SpecBlock::GetFeatureById(features, context->GetToolResult(b));
  if (r == nullptr || context->HasSolidResult(r) != 1) return nullptr;
  CC5Entity* g2 = GroupOfFeature(part, CC5SpecObject::GetTag(r));
  if (g2 == nullptr || g2->GetType() != kCC5SolidGroupType) return nullptr;
  // The group found through the context only serves to compare record indices. The pointer
  // returned is a retained one, so LoadPartGroups must have run and the caller must not delete it.
  for (const auto& retained : m_solidGroups) {
    if (retained->GetRecordIndex() == g2->GetRecordIndex()) return retained.get();
  }
  return nullptr;
}
