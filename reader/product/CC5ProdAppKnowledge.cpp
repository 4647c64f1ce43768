// The product reader's feature-interpretation context and what it reads
// through it: the material passes over the material, extension and weld
// containers, the typed extension properties of a node, and the knowledge
// relations and literals of product nodes.
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/product/CC5ProdAppValues.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

using cc5prodvalues::Objects;

constexpr int kMaterialKind = 6;
constexpr int kFirstExtensionKind = 19;
constexpr int kLastExtensionKind = 24;

// Relies on six consecutive container values starting at kCC5ProdPiping: kind 19 gives the first,
// kind 24 the one five further on. The kind must be in that range, as the result indexes m_blocks
// unchecked.
CC5ProdContainer ExtensionContainer(int kind) {
  return static_cast<CC5ProdContainer>(kCC5ProdPiping + (kind - kFirstExtensionKind));
}

// The copy comes from malloc and has to be released with free. The result is null for a null text
// and also when the allocation fails.
char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

// Creates the context on first use and ties it to this reader and its product block as they stand
// then. Later calls return the same context unchanged; after a failed creation the next call tries
// again.
FeatureInterpretationContext* CC5ProdApp::EnsureFeatureContext() {
  if (m_featureContext != nullptr) return m_featureContext;
  FeatureInterpretationContext::Create(&m_featureContext);
  if (m_featureContext != nullptr) m_featureContext->SetProductOwner(this, m_productBlock);
  return m_featureContext;
}

void CC5ProdApp::RunMaterialPasses() {
  // A context is made only if a material, weld or extension block is present, so other products do
  // without one here.
  bool bearing = m_blocks[kCC5ProdMaterial] != nullptr || m_blocks[kCC5ProdWeld] != nullptr;
  for (int kind = kFirstExtensionKind; kind <= kLastExtensionKind && !bearing; ++kind)
    bearing = m_blocks[ExtensionContainer(kind)] != nullptr;
  if (!bearing) return;
  FeatureInterpretationContext* context = EnsureFeatureContext();
  if (context == nullptr) return;
  // The applications of the material container and the six extension containers are all collected
  // before the product materials are resolved. ReadComponentDetails only uses an existing context,
  // so nodes read before there is one get no material.
  context->CollectMaterialApplications(m_blocks[kCC5ProdMaterial], kMaterialKind);
  for (int kind = kFirstExtensionKind; kind <= kLastExtensionKind; ++kind)
    context->CollectMaterialApplications(m_blocks[ExtensionContainer(kind)], kind);
  context->ResolveProductMaterials(m_blocks[kCC5ProdMaterial], GetMaterialContainerId());
  context->CollectWeldExtensions(m_blocks[kCC5ProdWeld]);
}

bool CC5ProdApp::GetExtensionObject(int kind, std::int32_t tag, CC5SpecObject** out) const {
  *out = nullptr;
  // The range check keeps ExtensionContainer within its six containers. For any other kind the
  // caller gets false and a null object.
  if (kind < kFirstExtensionKind || kind > kLastExtensionKind) return false;
  *out = CC5SpecBlock::GetFeatureById(m_blocks[ExtensionContainer(kind)], tag);
  return *out != nullptr;
}

// Works in two passes: the first gathers the extension lists of the id's entries and counts their
// attributes, the second turns each attribute into a property of the node.
void CC5ProdApp::ReadExtensionProperties(CC5ProdAsm* node, std::int32_t ownId) {
  FeatureInterpretationContext* context = m_featureContext;
  if (node == nullptr || context == nullptr) return;
  const int entries = context->GetExtensionEntryCount(ownId);
  // The extension objects of every entry, and whether any has an attribute.
  struct Found {
    int kind;
    const CC5SpecValSpecObject* list;
  };
  std::vector<Found> found;
  int attributes = 0;
  for (int e = 0; e < entries; ++e) {
    int kind = 0;
    std::int32_t tag = -1;
    CC5SpecObject* object = nullptr;
    // An entry that cannot be read, has tag -1 or leads to no object is skipped, and the remaining
    // entries still count.
    if (!context->GetExtensionEntry(ownId, e, &kind, &tag) || tag == -1 || !GetExtensionObject(kind, tag, &object))
      continue;
    const CC5SpecValSpecObject* list = Objects(object, "ListOfExtensions");
    if (list == nullptr) continue;
    found.push_back({kind, list});
    for (int i = 0; i < list->GetCount(); ++i)
      attributes += CC5SpecObject::GetAttributeCount(CC5SpecValSpecObject::GetAt(list, i));
  }
  // Without a single attribute the node's property map is not even asked for.
  if (attributes == 0) return;
  auto& properties = node->Properties();
  for (const Found& f : found) {
    for (int i = 0; i < f.list->GetCount(); ++i) {
      const CC5SpecObject* extension = CC5SpecValSpecObject::GetAt(f.list, i);
      for (int a = 0; a < CC5SpecObject::GetAttributeCount(extension); ++a) {
        const CC5SpecAttribute* attribute = CC5SpecObject::GetAttribute(extension, a);
        const char* name = CC5SpecAttribute::GetName(attribute);
        // The first attribute of a name wins. If entries of kind 19 and kind 21 both hold "Size",
        // the one from the earlier entry stays, and properties the node already had are kept too.
        if (attribute == nullptr || name == nullptr || properties.count(name) != 0) continue;
        auto* p = new (std::nothrow) CC5ProdAsmProperty;
        // When memory runs out the pass stops, and the properties added so far stay with the node.
        if (p == nullptr) return;
        p->name = name;
        // Kinds 19 to 24 become categories 1 to 6.
        p->category = f.kind >= kFirstExtensionKind && f.kind <= kLastExtensionKind ? f.kind - 18 : 0;
        const CC5SpecVal* v = CC5SpecAttribute::GetValue(attribute);
        const int count = v != nullptr ? v->GetCount() : 0;
        // Only the first value of a list is kept. An empty list or another kind of value still
        // gives a property, but with no type or value set here.
        if (CC5SpecVal::GetKind(v) == kCC5SpecValInt && count >= 1) {
          p->valueType = 1;
          p->value.i = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
        } else if (CC5SpecVal::GetKind(v) == kCC5SpecValDouble && count >= 1) {
          p->valueType = 2;
          p->value.d = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
        } else if (CC5SpecVal::GetKind(v) == kCC5SpecValString && count >= 1) {
          p->valueType = 3;
          // The property gets its own copy, so the text does not depend on the spec value any
          // longer.
          p->value.s = CopyText(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0));
        }
        properties.emplace(p->name, p);
      }
    }
  }
}

namespace {

// A knowledge object of that type code; R28 files leave the code unset and
// are told by the late type name, as the knowledge reader does.
bool IsKnowledgeOf(const CC5SpecObject* o, int code) { return CC5IsKnowledgeType(o, 5, code); }

}  // namespace

// Collects the tags of the design tables in the relation sets that belong to the node's object.
// Everything is looked up in the product block of the node's owning reader, whichever reader makes
// the call.
void CC5ProdApp::CollectRelations(const CC5ProdAsm* node, std::vector<std::int32_t>& tables) {
  // Cleared first, so that each early return leaves an empty result rather than that of an earlier
  // node.
  tables.clear();
  const CC5ProdApp* owner = node != nullptr ? node->GetOwningReader() : nullptr;
  const CC5SpecBlock* block = owner != nullptr ? owner->m_productBlock : nullptr;
  if (block == nullptr) return;
  // An embedded component is found by its component tag, any other node by its own id, which
  // ReadComponentDetails must have set before.
  const std::int32_t tag = node->GetEmbeddedComponentTag() >= 1 ? node->GetEmbeddedComponentTag() : node->GetOwnId();
  const CC5SpecObject* x = CC5SpecBlock::GetObjectById(block, tag);
  if (x == nullptr) return;
  // The relation sets of the object's literals, then every set of the block
  // whose owner is listed (in stream order, so nested sets follow theirs).
  std::vector<std::int32_t> sets;
  std::unordered_set<std::int32_t> listed;
  const CC5SpecValSpecObject* literals = Objects(x, "_AttrForLiterals");
  for (int i = 0; literals != nullptr && i < literals->GetCount(); ++i) {
    const CC5SpecObject* o = CC5SpecValSpecObject::GetAt(literals, i);
    // The insert reports whether the tag is new, so a set listed twice is taken once.
    if (IsKnowledgeOf(o, kCC5KnowRelationSet) && listed.insert(CC5SpecObject::GetTag(o)).second)
      sets.push_back(CC5SpecObject::GetTag(o));
  }
  // One pass is enough for nesting in stream order: with set 10 listed, set 12 owned by 10 is
  // added, and set 15 owned by 12 then finds its owner listed.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    if (!IsKnowledgeOf(o, kCC5KnowRelationSet)) continue;
    const CC5SpecObject* up = CC5SpecObject::GetOwner(o);
    if (up != nullptr && listed.count(CC5SpecObject::GetTag(up)) != 0 && listed.insert(CC5SpecObject::GetTag(o)).second)
      sets.push_back(CC5SpecObject::GetTag(o));
  }
  for (const std::int32_t s : sets) {
    const CC5SpecValSpecObject* components = Objects(CC5SpecBlock::GetObjectById(block, s), "Components");
    for (int i = 0; components != nullptr && i < components->GetCount(); ++i) {
      const CC5SpecObject* relation = CC5SpecValSpecObject::GetAt(components, i);
      if (IsKnowledgeOf(relation, kCC5KnowDesignTable)) tables.push_back(CC5SpecObject::GetTag(relation));
    }
  }
}

void CC5ProdApp::RegisterRelations(CC5ProdAsm* node) {
  std::vector<std::int32_t> tables;
  CollectRelations(node, tables);
  if (tables.empty()) return;
  // The owning reader cannot be null here, since CollectRelations returns tables only for a node
  // that has one. The relations go into that reader's context, not this one's.
  FeatureInterpretationContext* context = node->GetOwningReader()->EnsureFeatureContext();
  if (context == nullptr) return;
  for (const std::int32_t t : tables) {
    context->AddRelation(t);
    node->SetRelationCount(node->GetRelationCount() + 1);
  }
}

void CC5ProdApp::RegisterLiterals(CC5ProdAsm* node) {
  if (node == nullptr) return;
  // Set to zero first, so each early return below leaves the node with no literals counted.
  node->SetLiteralCount(0);
  CC5ProdApp* owner = node->GetOwningReader();
  CC5SpecBlock* block = owner != nullptr ? owner->m_productBlock : nullptr;
  std::int32_t tag = 0;
  // The literals hang on the referenced product for kind 1 and on the embedded component for kind
  // 2; other kinds are not looked up.
  if (node->GetKind() == 1) tag = node->GetReferenceTag();
  else if (node->GetKind() == 2) tag = node->GetEmbeddedComponentTag();
  else return;
  const CC5SpecValSpecObject* literals = Objects(CC5SpecBlock::GetObjectById(block, tag), "_AttrForLiterals");
  if (literals == nullptr) return;
  FeatureInterpretationContext* context = owner->EnsureFeatureContext();
  if (context == nullptr) return;
  // One counter serves the whole list and is passed on by pointer, so groups and single literals
  // share one numbering.
  int counter = 0;
  for (int i = 0; i < literals->GetCount(); ++i) {
    const CC5SpecObject* o = CC5SpecValSpecObject::GetAt(literals, i);
    if (CC5SpecObject::GetTypeFamily(o) != 5) continue;
    if (CC5IsKnowledgeGroup(o))
      context->RegisterLiteralGroup(o, &counter);
    else
      context->RegisterLiteral(CC5SpecObject::GetTag(o), &counter);
  }
  CUtTValMap<int>& map = node->LiteralMap();
  // The map is emptied before the copy, so numbers from an earlier registration do not linger. It
  // then takes every pair in the context's parameter list.
  map = CUtTValMap<int>();
  for (const auto& [number, literal] : context->GetParameterList()) map.Set(number, literal);
  node->SetLiteralCount(counter);
}
