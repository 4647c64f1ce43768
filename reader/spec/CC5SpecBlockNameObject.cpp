/*
 * Chooses between a feature and the body that holds it, going by the body's type name and the
 * feature's type family or name, and looks one owner higher when the given owner has no type name.
 */
#include <cstring>

#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

bool Named(const char* type, const char* name) { return type != nullptr && std::strcmp(type, name) == 0; }

}  // namespace

CC5SpecObject* CC5SpecBlock::SelectBodyNameObject(const CC5SpecBlock* b, const CC5SpecObject*, CC5SpecObject* owner,
                                                  CC5SpecObject* feature) {
  if (b == nullptr || feature == nullptr) return nullptr;
  CC5SpecObject* body = owner;
  const char* type = CC5SpecObject::GetTypeName(body);
  // One level is climbed at most: a parent that is also untyped is returned as it is, and a parent
  // of some other type gives null.
  if (type == nullptr) {
    CC5SpecObject* up = CC5SpecObject::GetOwner(body);
    if (up == nullptr) return body;
    const char* upType = CC5SpecObject::GetTypeName(up);
    if (upType == nullptr) return up;
    if (!Named(upType, "MechanicalTool") && !Named(upType, "HybridBody") && !Named(upType, "Open_body"))
      return nullptr;
    body = up;
    type = upType;
  }
  const int family = CC5SpecObject::GetTypeFamily(feature);
  if (Named(type, "MechanicalTool")) return family == 12 ? feature : body;
  if (Named(type, "HybridBody")) return family == 0 || family == 12 ? feature : body;
  if (Named(type, "Open_body")) return Named(CC5SpecObject::GetName(feature), "Solid") ? CC5SpecObject::GetOwner(feature) : feature;
  return nullptr;
}
