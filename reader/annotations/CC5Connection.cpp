/*
 * Answers where an annotation's connection leads, as a linked entity built from spec attributes.
 * GetLinkedEntity first follows the object reference of the connection's family; without one it
 * looks up the family's public name among the product features of the owning reader. A publication
 * found there gives either a source object or a label, whose instance path Resolve walks down the
 * product tree. The new linked entity goes to the caller, while the connection itself keeps only
 * borrowed pointers to its spec object and product node.
 */
#include "reader/annotations/CC5ConnectionInside.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/file/V5FileValues.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Label paths deeper than this are not followed.
constexpr int kMaxLabelDepth = 256;

// Null unless the attribute's value has the string kind, which is what makes the static_cast
// valid; ObjectList does the same for object lists.
const CC5SpecValString* StringList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValString ? static_cast<const CC5SpecValString*>(v) : nullptr;
}

const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// Goes down one child per call: with "A.1!B.2!Hole" it finds child A.1, calls itself on
// "B.2!Hole", finds B.2 and copies "Hole". The outs are written last, so a step that fails leaves
// them as the caller set them.
void Resolve(CC5ProdAsm* node, const char* label, CC5ProdAsm** component, char** publication, int depth) {
  if (node == nullptr || label == nullptr || depth >= kMaxLabelDepth) return;
  const char* bang = std::strchr(label, '!');
  // A text without '!' names no instance, and a leading '!' gives an empty one; both end the walk.
  if (bang == nullptr || bang == label) return;
  const std::string instance(label, static_cast<std::size_t>(bang - label));
  CC5ProdAsm* k = node->FindChildByInstanceName(instance.c_str());
  // Each instance on the path, not just the last, must be active and have its document loaded with
  // load status 0.
  if (k == nullptr || k->IsActive() == 0 || k->IsDocumentLoaded() == 0 || k->GetLoadStatus() != 0) return;
  const char* rest = bang + 1;
  if (std::strchr(rest, '!') != nullptr) {
    Resolve(k, rest, component, publication, depth + 1);
    return;
  }
  char* name = CC5TPSCopyText(rest);
  if (name == nullptr) return;
  *publication = name;
  *component = k;
}

}  // namespace

CC5ConnectionInside::CC5ConnectionInside(CC5SpecObject* connection, CC5ProdAsm* productNode)
    : m_connection(connection), m_node(productNode) {}

int CC5ConnectionInside::GetType(std::int32_t* kind) {
  *kind = m_kind;
  return kTPSAnswered;
}

int CC5ConnectionInside::GetProduct(CC5Product** /*out*/) { return kTPSMissingObject; }

int CC5ConnectionInside::GetFeatureTag(std::int32_t* tag) {
  *tag = -1;
  return kTPSMissingObject;
}

void CC5ConnectionInside::ResolveLabel(CC5ProdAsm* node, const char* label, CC5ProdAsm** component,
                                       char** publication) {
  Resolve(node, label, component, publication, 0);
}

int CC5ConnectionInside::GetLinkedEntity(CC5LinkedEntity** out) {
  *out = nullptr;
  if (m_connection == nullptr) return kTPSAbsent;
  CC5SpecObject* family = CC5SpecObject::GetAttributeObject(m_connection, "_ToConnectorsFamily", 0);
  if (family == nullptr) return kTPSAbsent;
  CC5SpecObject* source = CC5SpecObject::GetAttributeObject(family, "_ToConnectors", 0);
  if (source == nullptr) {
    const CC5SpecValString* names = StringList(family, "_ToPublicNames");
    if (names == nullptr) return kTPSAbsent;
    // The copy belongs to this function until one of the two free calls: the label branch frees it
    // before it returns, the other ways out of the loop reach the free after it.
    char* wanted = CC5SpecValString::GetCopyAt(names, 0);
    CC5ProdApp* reader = m_node != nullptr ? m_node->GetOwningReader() : nullptr;
    CC5SpecBlock* products = reader != nullptr ? reader->GetProductBlock() : nullptr;
    const int n = CC5SpecBlock::GetFeatureCount(products);
    for (int i = 0; i < n && source == nullptr; ++i) {
      CC5SpecObject* f = CC5SpecBlock::GetFeature(products, i);
      const CC5SpecValSpecObject* published = ObjectList(f, "_PubConnectors");
      if (!CC5SpecObject::IsOfType(f, 10, 2) || CC5SpecVal::GetCount(published) < 1) continue;
      CC5SpecObject* p = nullptr;
      for (int j = 0; j < CC5SpecVal::GetCount(published) && p == nullptr; ++j) {
        CC5SpecObject* candidate = CC5SpecValSpecObject::GetAt(published, j);
        const char* name = CC5SpecValString::GetAt(StringList(candidate, "_PubName"), 0);
        if (name != nullptr && wanted != nullptr && V5FileCompareNames(name, wanted) == 0) p = candidate;
      }
      if (p == nullptr) continue;
      // A direct object wins over the label; a publication with neither lets the search go on with
      // the next product feature.
      source = CC5SpecObject::GetAttributeObject(p, "_Pointage", 0);
      if (source != nullptr) break;
      const CC5SpecValString* label = StringList(p, "_Etiquette");
      if (label == nullptr) continue;
      std::free(wanted);
      CC5ProdAsm* component = nullptr;
      char* publication = nullptr;
      ResolveLabel(m_node, CC5SpecValString::GetAt(label, 0), &component, &publication);
      if (publication == nullptr || component == nullptr) {
        std::free(publication);
        return kTPSAbsent;
      }
      // The linked entity takes the publication name over.
      *out = new (std::nothrow) CC5LinkedEntityInside(nullptr, nullptr, nullptr, m_node, component, publication, nullptr);
      if (*out == nullptr) std::free(publication);
      return kTPSAnswered;
    }
    std::free(wanted);
    if (source == nullptr) return kTPSAbsent;
  }
  *out = new (std::nothrow) CC5LinkedEntityInside(source, nullptr, nullptr, m_node, nullptr, nullptr, nullptr);
  return kTPSAnswered;
}
