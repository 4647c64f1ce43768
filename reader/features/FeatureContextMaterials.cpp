// The feature context's material and measure tables: material applications
// of the "CATMaterialCont" block by link index, the application each
// top-level body receives through the feature tree, and the measures of the
// "contmeasure" block by measured body or feature.
#include <cstdint>
#include <string_view>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Both numbers are slots in the part's block holder, the form in which PartBlock hands them to
// CC5GetBlock.
constexpr int kMeasureSlot = 6;
constexpr int kMaterialSlot = 8;
// The tree walk of the applications goes no deeper than this.
constexpr int kMaxDepth = 256;

// A type is the pair of family and code. The same code under another family is another type, so
// the two are tested together.
bool Is(const CC5SpecObject* o, int family, int code) {
  return CC5SpecObject::GetTypeFamily(o) == family && CC5SpecObject::GetTypeCode(o) == code;
}

// The material builders test this after setting their flag, so on either error the table stays
// empty and later calls do not try again.
bool NamesUnreadable() {
  const int e = CC5GetLastError();
  return e == 2002 || e == 2007;
}

// The positioned material link of an application, or null.
const CC5SpecObject* PositionedLink(const CC5SpecObject* application) {
  const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(application, "ListOfExtensions", 0);
  return CC5SpecObject::GetAttributeObject(extension, "PositionedMaterialLink", 0);
}

std::int32_t FirstLinkTag(const CC5SpecObject* o, const char* name) {
  return CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(CC5SpecObject::FindAttribute(o, name), 0));
}

}  // namespace

// Gives null when the context has no part, so callers need no test of m_part themselves.
CC5SpecBlock* FeatureInterpretationContext::PartBlock(int slot) const {
  return m_part != nullptr ? CC5GetBlock(m_part->GetBlockHolder(), slot) : nullptr;
}

// Gives the first integer of "Inheritance" on the positioned link. Where there is none, the result
// tells why: -1 for no block, extension or link, 0 for a link of another type or an empty value, 4
// for a missing attribute, 16 for a value that is not an integer. ApplyMaterials treats -1, 0, 1
// and 2 specially.
int FeatureInterpretationContext::GetMaterialInheritance(std::int32_t applicationTag) {
  CC5SpecBlock* materials = PartBlock(kMaterialSlot);
  if (materials == nullptr) return -1;
  const CC5SpecObject* application = CC5SpecBlock::GetFeatureById(materials, applicationTag);
  if (CC5SpecObject::GetAttributeObject(application, "ListOfExtensions", 0) == nullptr) return -1;
  const CC5SpecObject* link = PositionedLink(application);
  if (link == nullptr) return -1;
  if (!Is(link, 6, 6)) return 0;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(link, "Inheritance");
  if (a == nullptr) return 4;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt) return v == nullptr ? 0 : 16;
  if (v->GetCount() < 1) return 0;
  return CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
}

void FeatureInterpretationContext::BuildMaterialLinks() {
  if (m_builtMaterialLinks) return;
  // Set before the work, so that a build which ends early counts as done.
  m_builtMaterialLinks = 1;
  if (NamesUnreadable()) return;
  CC5SpecBlock* materials = PartBlock(kMaterialSlot);
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(materials, i);
    if (f == nullptr || !Is(f, 20, 2) || PositionedLink(f) == nullptr) continue;
    // emplace keeps the first entry: when two applications share a link index, the one earlier in
    // the block wins.
    m_materialLinks.emplace(f->GetLinkIndex(), CC5SpecObject::GetTag(f));
  }
}

std::int32_t FeatureInterpretationContext::FindMaterialLink(std::int32_t linkIndex) {
  BuildMaterialLinks();
  const auto it = m_materialLinks.find(linkIndex);
  return it == m_materialLinks.end() ? 0 : it->second;
}

// Walks the children of parent depth first. parentApplication and parentMode are what the levels
// above hand down; an application is recorded only at a child that passes one of the rules below.
void FeatureInterpretationContext::ApplyMaterials(CC5SpecObject* parent, std::int32_t parentApplication,
                                                  int parentMode, int depth) {
  if (depth > kMaxDepth) return;
  const auto children = m_treeRelation.find(CC5SpecObject::GetTag(parent));
  if (children == m_treeRelation.end()) return;
  const bool parentHybrid = Is(parent, 8, 106);
  for (const std::int32_t tag : children->second) {
    CC5SpecObject* x = ObjectOf(tag);
    if (x == nullptr) continue;
    const std::int32_t own = FindMaterialLink(tag);
    // -1 stands both for no application of its own and for one whose link cannot be read, so the
    // rules test own as well as mode.
    const int mode = own != 0 ? GetMaterialInheritance(own) : -1;
    // Files the application under the top-level body that holds the child, not under the child.
    // The first one to reach a body stays, so the order of the walk decides between several
    // features of one body.
    const auto enter = [this, tag](std::int32_t application) {
      if (application == 0) return;
      const std::int32_t body = FindTopLevelBody(tag);
      if (body != 0) m_appliedMaterials.emplace(body, application);
    };
    // The child's own application wins unless its mode is 1 or -1; otherwise the parent's is used,
    // and only under parent mode 2. With own 40 in mode 1 and parent application 30, parent mode 2
    // enters 30 and parent mode 0 enters nothing.
    const auto bodyRule = [&]() {
      if (own != 0 && mode != 1 && mode != -1)
        enter(own);
      else if (parentMode == 2)
        enter(parentApplication);
    };
    const int family = CC5SpecObject::GetTypeFamily(x);
    const int code = CC5SpecObject::GetTypeCode(x);
    if (family == 0) {
      if (code == 187) continue;
      if (code >= 73 && code <= 76 && HasSolidResult(x) != 0) {
        bodyRule();
      } else if (own != 0 && mode != 1) {
        // Looser than bodyRule: an own application of mode -1 is entered here too.
        enter(own);
      } else if ((parentMode == 0 || parentMode == 2) && parentHybrid) {
        // The inherited application reaches such a feature only from a parent of type 8/106, and
        // only under parent mode 0 or 2.
        enter(parentApplication);
      }
    } else if (family == 8) {
      if (code == 10) {  // "Solid"
        bodyRule();
      } else if (code == 77 || code == 62 || code == 106) {
        // The parent's application goes on down when the child has none, or when both share a mode
        // other than 1 and 2. An own mode 0 below parent mode 0 therefore yields to the parent,
        // while below parent mode 2 it replaces it.
        const bool takesOwn = own != 0 && (mode == 2 || mode == 1 || mode != parentMode);
        // Application and mode are switched together, since a mode has meaning only for the
        // application it was read from.
        ApplyMaterials(x, takesOwn ? own : parentApplication, takesOwn ? mode : parentMode, depth + 1);
      }
    }
  }
}

void FeatureInterpretationContext::BuildAppliedMaterials() {
  if (m_builtAppliedMaterials) return;
  m_builtAppliedMaterials = 1;
  if (NamesUnreadable() || m_features == nullptr) return;
  // Needed before the lookup below, which reads the children of the root from m_treeRelation.
  BuildFeatureTree();
  CC5SpecObject* root = Root();
  const auto top = m_treeRelation.find(CC5SpecObject::GetTag(root));
  if (top == m_treeRelation.end()) return;
  for (const std::int32_t tag : top->second) {
    CC5SpecObject* c = ObjectOf(tag);
    if (c == nullptr) continue;
    const std::int32_t application = FindMaterialLink(tag);
    // Objects directly under the root only seed the walk with their own application; the rules are
    // first tested on their children.
    ApplyMaterials(c, application, application != 0 ? GetMaterialInheritance(application) : -1, 0);
  }
}

// 0 means that no application reached the body.
std::int32_t FeatureInterpretationContext::FindAppliedMaterial(std::int32_t bodyId) {
  BuildAppliedMaterials();
  const auto it = m_appliedMaterials.find(bodyId);
  return it == m_appliedMaterials.end() ? 0 : it->second;
}

void FeatureInterpretationContext::BuildMeasures() {
  if (m_builtMeasures) return;
  m_builtMeasures = 1;
  CC5SpecBlock* measures = PartBlock(kMeasureSlot);
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(measures); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(measures, i);
    if (f == nullptr || CC5SpecObject::GetTypeFamily(f) != 13) continue;
    std::int32_t measured = 0;
    const int code = CC5SpecObject::GetTypeCode(f);
    // The two accepted codes keep their target under different attributes; code 18 counts only if
    // its "Dims" object is named "Volume".
    if (code == 35) {
      measured = FirstLinkTag(f, "_SpecObject");
    } else if (code == 18) {
      const char* dims = CC5SpecObject::GetName(CC5SpecObject::GetAttributeObject(f, "Dims", 0));
      if (dims == nullptr || std::string_view(dims) != "Volume") continue;
      measured = FirstLinkTag(f, "SpecObjList1");
    } else {
      continue;
    }
    const std::int32_t tag = CC5SpecObject::GetTag(f);
    m_measuresByFeature[measured].push_back(tag);
    // The body table takes only targets found in the feature block, while the feature table above
    // takes each accepted measure.
    if (CC5SpecBlock::GetFeatureById(m_features, measured) != nullptr) m_measuresByBody[measured].push_back(tag);
  }
}

bool FeatureInterpretationContext::HasMeasure(std::int32_t objectId) {
  return GetMeasureCount(objectId) > 0;
}

// The id is that of a solid group; GetBodyTool turns it into the key of the table. An unknown
// group counts as having no measures.
int FeatureInterpretationContext::GetMeasureCount(std::int32_t objectId) {
  if (FindSolidGroupByTag(objectId) == nullptr) return 0;
  BuildMeasures();
  const auto it = m_measuresByBody.find(GetBodyTool(objectId));
  return it == m_measuresByBody.end() ? 0 : static_cast<int>(it->second.size());
}

// An unknown group gives -1, but a bad index or a body without measures gives 0.
int FeatureInterpretationContext::GetMeasure(int i, std::int32_t objectId) {
  if (FindSolidGroupByTag(objectId) == nullptr) return -1;
  BuildMeasures();
  const auto it = m_measuresByBody.find(GetBodyTool(objectId));
  if (it == m_measuresByBody.end() || i < 0 || i >= static_cast<int>(it->second.size())) return 0;
  return it->second[static_cast<std::size_t>(i)];
}

bool FeatureInterpretationContext::HasFeatureMeasure(std::int32_t tag) { return GetFeatureMeasureCount(tag) > 0; }

int FeatureInterpretationContext::GetFeatureMeasureCount(std::int32_t tag) {
  BuildMeasures();
  const auto it = m_measuresByFeature.find(tag);
  return it == m_measuresByFeature.end() ? 0 : static_cast<int>(it->second.size());
}

// Here the tag is the key itself, with no group lookup, so the result is 0 and not -1 whenever
// nothing is found.
int FeatureInterpretationContext::GetFeatureMeasure(int i, std::int32_t tag) {
  BuildMeasures();
  const auto it = m_measuresByFeature.find(tag);
  if (it == m_measuresByFeature.end() || i < 0 || i >= static_cast<int>(it->second.size())) return 0;
  return it->second[static_cast<std::size_t>(i)];
}
