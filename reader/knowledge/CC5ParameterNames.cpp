/*
 * Builds the shown name of a knowledge parameter and its path through the groups that own it. A
 * leaf name is the parameter's own "name" text or, failing that, its type text passed through the
 * dictionary and perhaps numbered. The path function takes a finished leaf and puts one segment
 * per owning group before it, so the leaf has to be made first. The level and the rules passed in
 * decide which names, aliases and numbers appear.
 */
#include "reader/knowledge/CC5ParameterNames.h"

#include <cstdio>
#include <cstring>

#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5TypeDictionary.h"

namespace {

// The first text of a string attribute; null when missing or not text.
const char* FirstString(const CC5SpecObject* o, const char* attribute) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, attribute));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || CC5SpecVal::GetCount(v) < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}

std::string WithNumber(const std::string& text, int number) {
  // Sixteen bytes hold the dot, a sign, ten digits and the terminating zero of any 32-bit number.
  char digits[16];
  std::snprintf(digits, sizeof digits, ".%d", number);
  return text + digits;
}

std::string Text(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

const char* CC5ParameterTypeText(const CC5SpecObject* p, const CC5ParameterNameRules& rules) {
  if (p == nullptr) return nullptr;
  const char* own = CC5SpecObject::GetName(p);
  const bool magnitude = CC5KnowledgeTypeCode(p) == kCC5KnowMagnitude;
  const char* cke = CC5SpecProperty::GetText(CC5SpecObject::FindProperty(p, "CkeType"));
  if (!rules.nlsTypeText) return magnitude ? cke : own;
  if (own != nullptr && std::strncmp(own, "nls://", 6) != 0) return own;
  return magnitude ? cke : nullptr;
}

std::string CC5ParameterDisplayName(const CC5SpecObject* p, const CC5TypeNameDictionary* dictionary,
                                    const CC5ParameterNameRules& rules) {
  const char* type = CC5ParameterTypeText(p, rules);
  if (type == nullptr) return std::string();
  char* display = nullptr;
  CC5TypeNameDictionary::FindDisplayName(dictionary, &display, CC5SpecObject::GetTypeFamily(p), type);
  // The text is copied before the dictionary's array is released; a missing or empty display name
  // falls back to the raw type text.
  std::string s = display != nullptr && display[0] != '\0' ? display : type;
  delete[] display;
  return s;
}

const char* CC5ParameterOwnName(const CC5SpecObject* p) {
  const char* name = FirstString(p, "name");
  return name != nullptr && name[0] != '\0' ? name : nullptr;
}

std::string CC5ParameterLeafName(const CC5SpecObject* p, int level, const CC5TypeNameDictionary* dictionary,
                                 const CC5ParameterNameRules& rules) {
  if (const char* own = CC5ParameterOwnName(p)) return own;
  const std::string display = CC5ParameterDisplayName(p, dictionary, rules);
  const int number = p != nullptr ? p->GetInstanceNumber() : 0;
  // With display name "Length" and instance number 3, level 21 gives "Length.3" and level 20 gives
  // "Length". An own name has already returned above and never gets a number.
  return number != 0 && level >= 21 ? WithNumber(display, number) : display;
}

std::string CC5ParameterPath(const CC5SpecObject* p, const std::string& leaf, int level,
                             const CC5ParameterNameRules& rules, bool* external) {
  bool isExternal = false;
  std::string path = leaf;
  // Bounds the walk by the block's object count, so that an owner chain running in a circle still
  // ends.
  const int limit = CC5SpecBlock::GetObjectCount(CC5SpecObject::GetBlock(p)) + 1;
  const CC5SpecObject* owner = CC5SpecObject::GetOwner(p);
  for (int step = 0; owner != nullptr && step < limit; ++step, owner = CC5SpecObject::GetOwner(owner)) {
    if (CC5SpecObject::GetTypeFamily(owner) != 5) break;
    const int code = CC5KnowledgeTypeCode(owner);
    if (code != kCC5KnowParameterSet && code != kCC5KnowListType) break;
    const std::string name = Text(CC5SpecObject::GetName(owner));
    const int number = owner->GetInstanceNumber();
    std::string segment;
    // In this branch the instance number is never appended, and an attribute without text falls
    // back to the object's name.
    if (level < 20 || CC5SpecObject::FindAttribute(owner, "CkeAliasName") != nullptr) {
      const char* alias = FirstString(owner, "CkeAliasName");
      segment = alias != nullptr ? alias : name;
      if (segment == "ExternalParameterSet") {
        segment = "External Parameters";
        isExternal = true;
      }
    } else if (code == kCC5KnowListType) {
      const char* alias = FirstString(owner, "Alias");
      segment = alias != nullptr ? alias : (name == "ListType" ? std::string("List") : name);
      if (number != 0 && (alias == nullptr || !rules.listNumberOnlyWithoutAlias)) segment = WithNumber(segment, number);
    } else {
      segment = name == "ParameterSet" ? std::string("Parameters") : name;
      bool numbered = number != 0;
      if (name == "ExternalParameterSet") {
        segment = "External Parameters";
        isExternal = true;
        if (rules.externalWithoutNumber) numbered = false;
      }
      if (numbered) segment = WithNumber(segment, number);
    }
    // Owners are met from the inside out, so each segment goes in front.
    path = segment + "\\" + path;
  }
  // Without an external set the outermost segment is dropped: "Parameters\Dims\Length.1" becomes
  // "Dims\Length.1". A path holding an external set keeps all its segments, and a leaf without a
  // backslash or owning group stays whole.
  if (!isExternal) {
    const std::size_t cut = path.find('\\');
    if (cut != std::string::npos) path.erase(0, cut + 1);
  }
  if (external != nullptr) *external = isExternal;
  return path;
}
