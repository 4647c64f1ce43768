// The feature tree (part root, bodies and sets, and the features whose
// geometry is a visible result), the interpretation states the pass gives,
// and the result test of object ids.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/spec/CC5SpecBlock.h"

using namespace c5features;

namespace {

// Root-level features whose group has one of these two entity types are not hung under the part as
// loose geometry.
constexpr int kSolidGroupType = 4;
constexpr int kSolidType = 1320;

int State(const CC5SpecObject* o) { return CC5SpecObject::GetInterpretationState(o); }
void SetState(CC5SpecObject* o, int v) { CC5SpecObject::SetInterpretationState(o, v); }
// ClassifyToolFeatures leaves the inputs of these three types in the state they have.
bool IsPattern(const CC5SpecObject* o) { return Family(o) == 9 && (Code(o) == 12 || Code(o) == 34 || Code(o) == 55); }

// An object list found through any of the feature's attributes holds the object.
bool RefersTo(const CC5SpecObject* from, const CC5SpecObject* target) {
  // Looks through the object lists of the attributes for the same pointer. AttachToolFeatures uses
  // it to find out whether a neighbour in an ordered set refers to a feature.
  for (int a = 0; a < CC5SpecObject::GetAttributeCount(from); ++a) {
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::GetAttribute(from, a));
    if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) continue;
    const auto* l = static_cast<const CC5SpecValSpecObject*>(v);
    for (int i = 0; i < ListCount(l); ++i)
      if (ListAt(l, i) == target) return true;
  }
  return false;
}

}  // namespace

bool IsGeometricFeatureType(int family, int code) {
  static constexpr int kFamily0[] = {3,   4,   5,   10,  17,  24,  32,  33,  34,  35,  36,  37,  38,  40,  52,  53,  57,
                                     59,  62,  64,  65,  66,  67,  68,  69,  70,  71,  73,  74,  75,  76,  77,  78,  79,
                                     80,  87,  91,  92,  93,  95,  96,  97,  99,  103, 105, 108, 109, 113, 114, 119, 123,
                                     124, 126, 128, 132, 146, 147, 150, 154, 160, 162, 168, 169, 172, 187, 192};
  static constexpr int kFamily9[] = {11, 12, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 32, 33, 34, 35, 36, 37, 39,
                                     40, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 55, 56, 57, 58, 63, 69, 70, 75, 77, 79, 82};
  static constexpr int kFamily24[] = {8, 9, 12, 94, 272, 579};
  // The search is linear, so the tables need not stay sorted when codes are added.
  const auto in = [code](const int* first, const int* last) { return std::find(first, last, code) != last; };
  switch (family) {
    case 0: return in(std::begin(kFamily0), std::end(kFamily0));
    case 1: return code == 3 || code == 4;
    case 3: case 11: case 14: case 22: case 25: return code == 2;
    case 5: return code == 5 || code == 43 || code == 56 || code == 177;
    case 8: return code == 7 || code == 10 || code == 62 || code == 77 || code == 106;
    case 9: return in(std::begin(kFamily9), std::end(kFamily9));
    case 12: return (code >= 12 && code <= 15) || (code >= 39 && code <= 41);
    case 17: return code == 2 || code == 3;
    case 24: return in(std::begin(kFamily24), std::end(kFamily24));
    case 28: return code >= 2 && code <= 6;
    case 32: return code == 3 || code == 4 || code == 1913 || code == 2016;
    default: return false;
  }
}

bool IsGeometricFeature(const CC5SpecObject* o) {
  if (o == nullptr) return false;
  const int family = Family(o);
  // For family 5 the codes 5, 43, 56 and 177 in the table are knowledge type codes, so the
  // ordinary type code must not be passed for it.
  return IsGeometricFeatureType(family, family == 5 ? CC5KnowledgeTypeCode(o) : Code(o));
}

// Names the list of inputs that a feature of this code uses up; ClassifyToolFeatures marks them as
// absorbed or consumed. Null means that no input is marked this way.
const char* GetGsmInputAttributeName(int code) {
  switch (code) {
    case 66: return "Elements";
    case 67: return "InverseElem";
    case 68: return "ToCut";
    case 69: return "Trimmed";
    case 70: return "Support";
    case 71: return "MultiElement";
    case 96: return "BodyToHeal";
    default: return nullptr;
  }
}

// Since later calls for a placed child do nothing, the order of the build steps decides where a
// child ends up. It also lets callers add the node -1 under the root repeatedly without creating
// it twice.
void FeatureInterpretationContext::AddTreeRelation(std::int32_t parentTag, std::int32_t childTag) {
  // First parent wins: a child already placed keeps its place.
  if (!m_inTree.insert(childTag).second) return;
  m_treeChildren.push_back(childTag);
  m_treeRelation[parentTag].push_back(childTag);
}

int FeatureInterpretationContext::GetChildCount(std::int32_t parentTag) {
  if (m_features == nullptr || Root() == nullptr) return 0;
  BuildFeatureTree();
  // A parent tag of 0 stands for the part root. The tag -1 is a real key: the node that holds
  // loose geometry.
  const std::int32_t parent = parentTag == 0 ? CC5SpecObject::GetTag(Root()) : parentTag;
  const auto it = m_treeRelation.find(parent);
  return it == m_treeRelation.end() ? 0 : static_cast<int>(it->second.size());
}

// The index and the array are independent: the array is filled even when i is out of range. For
// children 12 and 15 it holds 2, 12, 15, and i = 1 returns 15 while i = 2 returns 0. It comes from
// malloc and is not kept here, so the caller must free it.
std::int32_t FeatureInterpretationContext::GetChild(int i, std::int32_t** array, std::int32_t parentTag) {
  if (array != nullptr) *array = nullptr;
  if (m_features == nullptr || Root() == nullptr) return 0;
  BuildFeatureTree();
  const std::int32_t parent = parentTag == 0 ? CC5SpecObject::GetTag(Root()) : parentTag;
  const auto it = m_treeRelation.find(parent);
  const std::vector<std::int32_t> none;
  const std::vector<std::int32_t>& children = it == m_treeRelation.end() ? none : it->second;
  const int count = static_cast<int>(children.size());
  if (parentTag != 0 && array != nullptr) {
    // One extra element holds the count, so a parent without children still gets an array, with a
    // single 0.
    auto* out = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * (static_cast<std::size_t>(count) + 1)));
    if (out != nullptr) {
      out[0] = count;
      std::copy(children.begin(), children.end(), out + 1);
      *array = out;
    }
  }
  return i >= 0 && i < count ? children[static_cast<std::size_t>(i)] : 0;
}

// Runs four steps whose order matters, because the first parent given to a child stays: features
// under the part, the current feature's chain, the tools with their features, and finally what is
// left.
void FeatureInterpretationContext::BuildFeatureTree() {
  if (m_builtTree) return;
  // Set first, so an unusable container or a missing root leaves the tree empty for good instead
  // of being tried on each call.
  m_builtTree = 1;
  if (!FeatureContainerUsable()) return;
  CC5SpecObject* root = Root();
  if (root == nullptr) return;
  const std::int32_t rootTag = CC5SpecObject::GetTag(root);

  // 1. The features directly under the part.
  const CC5SpecValSpecObject* rootList = Features(root);
  const CC5SpecValSpecObject* planes = List(root, "_ReferencePlanes");
  for (int i = 0; i < ListCount(rootList); ++i) {
    CC5SpecObject* f = ListAt(rootList, i);
    if (f == nullptr) continue;
    const std::int32_t tag = CC5SpecObject::GetTag(f);
    const bool plane = Is(f, 0, 40) || Family(f) == 3 || Is(f, 2, 4);
    if (!plane) {
      // A feature that is not a plane is placed here only if it has a group that is neither of the
      // two solid types. It goes under the node -1, which itself hangs under the root.
      const CC5Entity* g = FindGroup(FindTopLevelBody(tag));
      if (g != nullptr && g->GetType() != kSolidGroupType && g->GetType() != kSolidType &&
          IsGeometricFeature(f)) {
        AddTreeRelation(rootTag, -1);
        AddTreeRelation(-1, tag);
      }
      continue;
    }
    // Without a "_ReferencePlanes" list there is nothing to tell the planes apart by, so they go
    // directly under the root.
    if (planes == nullptr) {
      AddTreeRelation(rootTag, tag);
      continue;
    }
    bool listed = false;
    for (int k = 0; k < ListCount(planes) && !listed; ++k) listed = ListAt(planes, k) == f;
    if (listed) {
      // A listed plane owned by something other than the root gets no place in this step.
      if (CC5SpecObject::GetOwner(f) == root) AddTreeRelation(rootTag, tag);
    } else if (Family(f) == 3) {
      AddTreeRelation(rootTag, tag);
    } else {
      // An unlisted plane counts as loose geometry, except for family 3, which stays directly
      // under the root.
      AddTreeRelation(rootTag, -1);
      AddTreeRelation(-1, tag);
    }
  }

  // 2. The bodies of the current feature's chain and their results.
  CurrentChainWalk(true);

  // Where the current feature stands, for the "after the current feature" test.
  CC5SpecObject* current = GetCurrentFeature();
  CC5SpecObject* currentBody = current == nullptr ? nullptr
                               : IsBodyOrSet(current) ? current
                                                      : ObjectOf(CC5SpecObject::GetBodyTag(current));
  const std::int32_t currentBodyTag = CC5SpecObject::GetTag(currentBody);
  // When the current body or a tool on its path is of type 8/62, the test for tools after the
  // current feature is switched off altogether.
  bool mechanicalOnChain = Is(currentBody, 8, 62);
  const int currentPath = CC5SpecBlock::GetToolPathLength(m_features, currentBodyTag);
  for (int k = 0; !mechanicalOnChain && k < currentPath; ++k)
    mechanicalOnChain = Is(ObjectOf(CC5SpecBlock::GetToolPathTag(m_features, currentBodyTag, k)), 8, 62);
  // For path 10, 20 and tool 30 this gives 10, 20, 30. A tool without a path, with length -1,
  // gives just itself.
  const auto chainOf = [&](std::int32_t tag) {
    // The tools from the outermost down to the tool itself.
    std::vector<std::int32_t> chain;
    const int n = CC5SpecBlock::GetToolPathLength(m_features, tag);
    for (int k = 0; k < n; ++k) chain.push_back(CC5SpecBlock::GetToolPathTag(m_features, tag, k));
    chain.push_back(tag);
    return chain;
  };
  const std::vector<std::int32_t> currentChain = currentBody != nullptr ? chainOf(currentBodyTag)
                                                                         : std::vector<std::int32_t>();
  // Reads the list that CurrentChainWalk(true) has filled, so that walk must come first.
  const auto inChain = [this](std::int32_t tag) {
    return std::find(m_toolsOfChain.begin(), m_toolsOfChain.end(), tag) != m_toolsOfChain.end();
  };

  // 3. The tools in ascending tag order.
  std::vector<std::int32_t> tools;
  for (int i = 0; i < CC5SpecBlock::GetToolTagCount(m_features); ++i) tools.push_back(CC5SpecBlock::GetToolTag(m_features, i));
  // A fixed order makes the outcome independent of how the block stores the tools, which matters
  // because the first relation for a child wins.
  std::sort(tools.begin(), tools.end());
  const int version = CC5SpecBlock::GetStreamVersion(m_features);
  for (const std::int32_t t : tools) {
    CC5SpecObject* tool = ObjectOf(t);
    if (tool == nullptr) continue;
    const int n = CC5SpecBlock::GetToolPathLength(m_features, t);
    // A length of -1 means the tool has no enclosing tool, so it hangs under the root. Otherwise
    // the last path entry is the direct parent.
    if (n == -1) {
      AddTreeRelation(rootTag, t);
      // Tools on the chain already have the result that holds at the current feature; asking for
      // the final result here would add a second one.
      if (IsBody(tool) && !inChain(t)) {
        const std::int32_t r = GetToolResult(tool);
        if (r != -1) AddTreeRelation(t, r);
      }
    } else {
      const std::int32_t parent = CC5SpecBlock::GetToolPathTag(m_features, t, n - 1);
      AddTreeRelation(parent, t);
      std::int32_t operation = 0;
      const bool consumed = FindOperationConsumingBody(t, &operation);
      // Only at stream version 19: a body whose consuming operation is inactive gets its own solid
      // back. This goes by solid records, where the general rule below goes by GetToolResult.
      if (consumed && version == 19 && !inChain(t) && !IsActive(ObjectOf(operation))) {
        const std::int32_t r = FindSolidResult(tool, ListCount(Features(tool)) - 1);
        if (r != -1) AddTreeRelation(t, r);
      }
      if (!inChain(t)) {
        std::int32_t r = -1;
        if (Family(tool) == 8) {
          // A hidden body or set gets no result, and a missing "VisuOnOff" counts as shown.
          std::int32_t visu = 1;
          const bool shown = !Int(tool, "VisuOnOff", &visu) || visu != 0;
          if (shown && Is(tool, 8, 62)) r = GetToolResult(tool);
          // A body of type 8/106 is left without a result when it has the property "OwnerName" or
          // belongs to the operation that consumes it.
          if (shown && Is(tool, 8, 106) && !CC5SpecObject::HasProperty(tool, "OwnerName") &&
              !(consumed && CC5SpecObject::GetOwner(tool) == ObjectOf(operation)))
            r = GetToolResult(tool);
        } else {
          r = GetToolResult(tool);
        }
        if (r != -1) AddTreeRelation(t, r);
      }
    }
    // A tool after the current feature: the first tool where its chain and
    // the current body's part lies after the current body's side.
    if (!mechanicalOnChain && currentBody != nullptr && t != currentBodyTag) {
      // Compares where the two chains part. With current chain 10, 20 and tool chain 10, 30 they
      // split below 10; if 30 stands at index 4 of its list and 20 at index 2, tool 30 is after
      // the current feature.
      const std::vector<std::int32_t> chain = chainOf(t);
      std::size_t k = 0;
      while (k < chain.size() && k < currentChain.size() && chain[k] == currentChain[k]) ++k;
      // With k = 0 there is no common tool to order by, and when the tool's whole chain matches,
      // the tool encloses the current body. Neither case is marked.
      if (k > 0 && k < chain.size()) {
        CC5SpecObject* common = ObjectOf(chain[k - 1]);
        const int mine = IndexInFeatureList(common, ObjectOf(chain[k]));
        // If the current chain is used up, the tool lies inside the current body and is compared
        // with the current feature itself.
        const int theirs = k < currentChain.size() ? IndexInFeatureList(common, ObjectOf(currentChain[k]))
                                                   : IndexInFeatureList(common, current);
        if (mine >= 0 && theirs >= 0 && mine > theirs) m_toolsAfterCurrent.insert(t);
      }
    }
    // Must follow the test above, since AttachToolFeatures leaves out bodies and ordered sets
    // marked as after the current feature.
    AttachToolFeatures(tool);
  }

  // 4. What no tool attached.
  AttachRemainingFeatures();
}

// Decides for the features of one tool what becomes its child: the feature, its result or its
// outputs. Sets of type 8/77 have their own rules first, and only bodies, sets and features
// already placed go on from there to the common ones.
void FeatureInterpretationContext::AttachToolFeatures(CC5SpecObject* tool) {
  const std::int32_t t = CC5SpecObject::GetTag(tool);
  if (m_toolsAfterCurrent.count(t) != 0 && (IsBody(tool) || IsOrderedSet(tool))) return;
  CC5SpecObject* current = GetCurrentFeature();
  const CC5SpecValSpecObject* list = Features(tool);
  int last = ListCount(list) - 1;
  // In a body of type 8/106 or an ordered set, the features behind the current one are left out.
  // If the current feature has no index in the list, the full list is used.
  if (current != nullptr && (Is(tool, 8, 106) || IsOrderedSet(tool)) &&
      (CC5SpecObject::GetBodyTag(current) == t || current == tool)) {
    const int ci = IndexInFeatureList(tool, current);
    if (ci >= 0) last = ci;
  }
  const int version = CC5SpecBlock::GetStreamVersion(m_features);
  bool classified = false;
  for (int i = 0; i <= last; ++i) {
    CC5SpecObject* x = ListAt(list, i);
    if (x == nullptr) continue;
    const std::int32_t xt = CC5SpecObject::GetTag(x);
    // Comes before the activity test, so an inactive feature without geometry still gets its
    // sketches attached.
    AttachSketches(x, tool);
    if (!IsActive(x) && FindTopLevelBody(xt) == 0) continue;
    bool toD = false;
    if (Is(tool, 8, 77)) {
      if (IsOrderedSet(tool)) {
        if (IsInTree(xt) || IsBodyOrSet(x)) {
          toD = true;
        } else {
          const std::int32_t r = GetToolResult(x);
          if (HasSolidResult(x) || (r > 0 && FindTopLevelBody(r) != 0)) {
            bool refused = false;
            // In an ordered set a feature that another member refers to is used up by it and does
            // not show. The scan covers members on both sides of it.
            for (int k = 0; k < ListCount(list) && !refused; ++k)
              refused = ListAt(list, k) != x && ListAt(list, k) != nullptr && RefersTo(ListAt(list, k), x);
            if (!refused) {
              // The tool result is preferred to the feature itself, and the feature follows only
              // if that result is missing or already placed.
              if (r > 0 && !IsInTree(r)) AddTreeRelation(t, r);
              else if (HasSolidResult(x) && !IsInTree(xt)) AddTreeRelation(t, xt);
            }
          }
        }
      } else {
        if (IsInTree(xt) || Is(x, 8, 77)) {
          toD = true;
        } else if (HasSolidResult(x) && !Is(x, 0, 3) && !Is(x, 0, 17) && !Is(x, 0, 4)) {
          // A plain set does not ask whether neighbours refer to the feature. Types 0/3, 0/4 and
          // 0/17 are not attached directly; like features without a solid they are placed only
          // through a tool result with a top-level body.
          AddTreeRelation(t, xt);
        } else {
          const std::int32_t r = GetToolResult(x);
          if (r > 0 && !IsInTree(r) && FindTopLevelBody(r) != 0) AddTreeRelation(t, r);
        }
      }
      if (!toD) continue;
    }
    // d.
    const int family = Family(x);
    // Features for which this is false are attached at once and finished; the others go through
    // the checks for their type below and may end up without a place.
    const bool toE = family == 3 || family == 11 || family == 14 || (family == 0 && !Is(x, 0, 147)) || HasSolidResult(x);
    if (!toE) {
      if (!IsSketch(x) || Has(x, "HoleType")) {
        // Classification is put off until a feature needs it and runs before the inputs are
        // handled, because ReleaseGsmInput decides by their state.
        if (!classified) {
          ClassifyToolFeatures(tool);
          classified = true;
        }
        AddTreeRelation(t, xt);
        ReleaseGsmFeatureInputs(x, true, false);
        continue;
      }
      // A sketch without "HoleType" is attached once, whether in edition or not.
      if (m_processedSet.count(xt) == 0) AttachSketch(x, tool);
      continue;
    }
    // e.
    if ((family == 37 || family == 34 || family == 36) && FindTopLevelBody(xt) != 0) AddTreeRelation(t, xt);
    // f.
    if (Is(x, 0, 147)) {
      // The inner features hang directly under the tool, not under the feature that lists them,
      // and solids are left out.
      const CC5SpecValSpecObject* inner = Features(x);
      for (int k = 0; k < ListCount(inner); ++k) {
        CC5SpecObject* e = ListAt(inner, k);
        const std::int32_t et = CC5SpecObject::GetTag(e);
        if (e != nullptr && !HasSolidResult(e) && FindTopLevelBody(et) != 0 && !IsInTree(et)) AddTreeRelation(t, et);
      }
    }
    // g.
    if (Is(x, 1, 4)) {
      if (FindTopLevelBody(xt) != 0 && !IsInTree(xt)) AddTreeRelation(t, xt);
      // Outputs go below the user feature if it has a place in the tree, otherwise directly below
      // the tool, so they are not lost under a node nobody reaches.
      const std::int32_t under = IsInTree(xt) ? xt : t;
      if (version >= 28) {
        const CC5SpecValSpecObject* inner = Features(x);
        for (int k = 0; k < ListCount(inner); ++k) {
          CC5SpecObject* set = ListAt(inner, k);
          // Only the first entry of an inner set is looked at, and it counts only if it is of type
          // 0/40.
          CC5SpecObject* plane = Is(set, 8, 77) ? ListAt(Features(set), 0) : nullptr;
          if (Is(plane, 0, 40) && FindTopLevelBody(CC5SpecObject::GetTag(plane)) != 0)
            AddTreeRelation(under, CC5SpecObject::GetTag(plane));
        }
      }
      const CC5SpecValSpecObject* outputs = List(x, "UdfOutputsElts");
      for (int k = 0; k < ListCount(outputs); ++k) {
        const std::int32_t ot = CC5SpecObject::GetTag(ListAt(outputs, k));
        if (ListAt(outputs, k) != nullptr && FindTopLevelBody(ot) != 0 && !IsInTree(ot)) AddTreeRelation(under, ot);
      }
    }
    // h.
    if (family == 9) {
      // For family 9 only an output without a solid is added here.
      CC5SpecObject* out = First(x, "ResultOUT");
      const std::int32_t ot = CC5SpecObject::GetTag(out);
      if (out != nullptr && !HasSolidResult(out) && FindTopLevelBody(ot) != 0 && !IsInTree(ot)) AddTreeRelation(t, ot);
    }
  }
}

void FeatureInterpretationContext::AttachSketch(CC5SpecObject* sketch, CC5SpecObject* tool) {
  const std::int32_t s = CC5SpecObject::GetTag(sketch);
  // The set guards the list, so a sketch is recorded once even if this is called again for it.
  if (m_processedSet.insert(s).second) m_processedFeatures.push_back(s);
  AddTreeRelation(CC5SpecObject::GetTag(tool), s);
  const CC5SpecValSpecObject* outputs = List(First(sketch, "OutputManager"), "Outputs");
  for (int k = 0; k < ListCount(outputs); ++k) {
    const std::int32_t o = CC5SpecObject::GetTag(ListAt(outputs, k));
    // Outputs become children of the sketch, not of the tool, and one without a top-level body is
    // left out.
    if (ListAt(outputs, k) != nullptr && FindTopLevelBody(o) != 0) AddTreeRelation(s, o);
  }
}

// Finds the sketches of a feature in two ways, through the features named by its B-rep nodes and
// through its attribute lists. Both pass the same filter, and the record of processed sketches
// keeps one found twice from being attached twice.
void FeatureInterpretationContext::AttachSketches(CC5SpecObject* feature, CC5SpecObject* tool) {
  if (feature == nullptr || tool == nullptr) return;
  CC5SpecObject* current = GetCurrentFeature();
  const auto consider = [&](CC5SpecObject* s) {
    if (!IsSketch(s) || Has(s, "HoleType") || m_processedSet.count(CC5SpecObject::GetTag(s)) != 0) return;
    if (!IsSketchBeforeCurrent(s, tool)) return;
    std::int32_t inEdition = 0;
    Int(s, "InEdition", &inEdition);
    // A sketch in edition is held back if it is itself the current feature or if there is no
    // current feature.
    if (inEdition == 0 || (current != nullptr && current != s)) AttachSketch(s, tool);
  };
  const std::int32_t ft = CC5SpecObject::GetTag(feature);
  if (m_brep != nullptr) {
    const int n = CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, ft);
    for (int i = 0; i < n; ++i) {
      const CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, ft, i, true);
      if (CC5MfBrpScope::GetFirstCellTag(scope) == 0) continue;
      for (int m = 0; m < CC5MfBrpScope::GetMemberNodeCount(scope); ++m) {
        const CC5MfBrpNode* node = CC5MfBrpScope::GetMemberNode(scope, m);
        for (int c = 0; c < CC5MfBrpNode::GetStoredChildCount(node); ++c)
          consider(ObjectOf(CC5MfBrpNode::GetScopeFeatureTag(CC5MfBrpNode::GetChild(node, c))));
      }
    }
  }
  const CC5SpecValSpecObject* sketches = List(feature, "Sketch");
  // The next source is tried only when the previous one is null; a "Sketch" list that exists but
  // is empty ends the search.
  if (sketches == nullptr) sketches = List(feature, "ListSpec");
  if (sketches == nullptr && (Is(feature, 1, 4) || !IsActive(feature))) sketches = Features(feature);
  const int version = CC5SpecBlock::GetStreamVersion(m_features);
  for (int i = 0; i < ListCount(sketches); ++i) {
    CC5SpecObject* e = ListAt(sketches, i);
    if (e == nullptr) continue;
    // A missing "Version" reads as 1800 and passes; 1799 in a body of type 8/62 does not.
    if (Is(feature, 9, 29) && IntOr(e, "Version", 1800) < 1800 && Is(tool, 8, 62)) continue;
    if (Is(feature, 1, 4) && version < 28 && Is(tool, 8, 62)) continue;
    consider(e);
  }
}

// Besides answering, this can change the tree: a sketch outside the tool whose owner is of family
// 37 is placed under the root, and the answer is still false.
bool FeatureInterpretationContext::IsSketchBeforeCurrent(CC5SpecObject* sketch, CC5SpecObject* tool) {
  CC5SpecObject* current = GetCurrentFeature();
  if (current == nullptr) return true;
  CC5SpecObject* b = IsBodyOrSet(current) ? current : ObjectOf(CC5SpecObject::GetBodyTag(current));
  if (CC5SpecObject::GetBodyTag(sketch) != CC5SpecObject::GetTag(tool)) {
    if (Family(CC5SpecObject::GetOwner(sketch)) == 37)
      AddTreeRelation(CC5SpecObject::GetTag(Root()), CC5SpecObject::GetTag(sketch));
    return false;
  }
  // Order matters only when the tool holds the current feature and is an ordered set or of type
  // 8/106. Elsewhere a sketch of the tool passes.
  if (b != tool || Family(b) != 8) return true;
  if (!Is(b, 8, 106) && !IsOrderedSet(b)) return true;
  const int index = IndexInFeatureList(b, sketch);
  // If the tool itself is current, its last feature is the limit; otherwise the current feature
  // is, and a sketch at the same index still passes.
  const int ci = current == b ? ListCount(Features(b)) - 1 : IndexInFeatureList(b, current);
  return index <= ci;
}

// Walks the list forward and gives each handled feature a state, then lets later features
// overwrite the state of the inputs they use. Running backward would turn consumed inputs into
// kept ones again.
void FeatureInterpretationContext::ClassifyToolFeatures(CC5SpecObject* tool) {
  if (tool == nullptr || State(tool) != kC5StateUnclassified) return;
  // Each tool once, so that a classification reached again through the
  // feature list does not run twice.
  if (!m_classifiedTools.insert(CC5SpecObject::GetTag(tool)).second) return;
  const CC5SpecValSpecObject* list = Features(tool);
  CC5SpecObject* current = GetCurrentFeature();
  int last = ListCount(list) - 1;
  // Features behind the current one are not classified, so they cannot mark an earlier feature as
  // consumed.
  if (current != nullptr && CC5SpecObject::GetBodyTag(current) == CC5SpecObject::GetTag(tool)) {
    const int ci = IndexInFeatureList(tool, current);
    if (ci >= 0) last = ci;
  }
  for (int i = 0; i <= last; ++i) {
    CC5SpecObject* x = ListAt(list, i);
    if (x == nullptr || IsBroken(x)) continue;
    const int family = Family(x);
    // Only the inner features get a state here; the one that lists them does not.
    if (Is(x, 0, 147)) {
      const CC5SpecValSpecObject* inner = Features(x);
      for (int k = 0; k < ListCount(inner); ++k) {
        CC5SpecObject* e = ListAt(inner, k);
        if (e != nullptr && !HasSolidResult(e) && FindTopLevelBody(CC5SpecObject::GetTag(e)) != 0 &&
            !IsInTree(CC5SpecObject::GetTag(e)))
          SetState(e, kC5StateKept);
      }
    } else if (family == 0) {
      SetState(x, kC5StateKept);
      ReleaseGsmFeatureInputs(x, false, false);
      const char* input = GetGsmInputAttributeName(Code(x));
      const CC5SpecValSpecObject* inputs = input != nullptr ? List(x, input) : nullptr;
      for (int k = 0; k < ListCount(inputs); ++k) {
        CC5SpecObject* in = ListAt(inputs, k);
        bool plain = false;
        if (in == nullptr || !IsInputInSameSetChain(in, CC5SpecObject::GetOwner(x), &plain)) continue;
        // The two states differ in effect: IsResultFeature refuses an absorbed input in modes 1
        // and 2, but one consumed in a plain set only in mode 2.
        SetState(in, plain ? kC5StateConsumedInPlainSet : kC5StateAbsorbed);
        // If several features use the same input, the last one in the list stays recorded as its
        // consumer.
        CC5SpecObject::SetConsumerWord(in, CC5SpecObject::GetTag(x));
      }
    } else if (family != 9) {
      SetState(x, kC5StateKept);
    } else if (Code(x) != 10) {
      CC5SpecObject* out = First(x, "ResultOUT");
      CC5SpecObject* in = First(x, "ResultIN");
      // Tries the output, the feature and the input in turn and stops at the first entity found,
      // since only its type is needed.
      const CC5Entity* e = CreateEntityForObject(CC5SpecObject::GetTag(out));
      if (e == nullptr) e = CreateEntityForObject(CC5SpecObject::GetTag(x));
      if (e == nullptr && in != nullptr) e = CreateEntityForObject(CC5SpecObject::GetTag(in));
      // The input must already have a state, which it normally gets by standing earlier in the
      // same list. Without an input that fits, the feature itself gets no state here.
      if (e != nullptr && e->GetType() != kSolidGroupType && !IsPattern(x) && in != nullptr &&
          State(in) != kC5StateUnclassified && Family(in) != 11) {
        bool plain = false;
        if (IsInputInSameSetChain(in, CC5SpecObject::GetOwner(x), &plain)) {
          if (plain) {
            SetState(in, kC5StateConsumedInPlainSet);
          } else {
            SetState(in, kC5StateAbsorbed);
            // Only an absorbed input is hidden; one consumed in a plain set keeps its visibility.
            SetVisibility(CC5SpecObject::GetTag(in), 0);
          }
          CC5SpecObject::SetConsumerWord(in, CC5SpecObject::GetTag(x));
          SetState(x, kC5StateKept);
        }
      }
      // Reached whether or not the input qualified, so the entity created above is handed back in
      // either case.
      ReleaseFoundEntity(e);
    }
  }
}

// The input and the consumer must share an owner, or one owner must enclose the other. After that
// the input's owner alone decides: ordered sets and type 8/106 pass, and a set without "_Type"
// passes as plain.
bool FeatureInterpretationContext::IsInputInSameSetChain(const CC5SpecObject* input, const CC5SpecObject* owner,
                                                         bool* plainSet) {
  if (plainSet != nullptr) *plainSet = false;
  CC5SpecObject* s = CC5SpecObject::GetOwner(input);
  if (s == nullptr || owner == nullptr) return false;
  // Climbs through family-8 owners other than the part, each met once.
  const auto reaches = [](const CC5SpecObject* from, const CC5SpecObject* target) {
    std::unordered_set<const CC5SpecObject*> seen;
    for (const CC5SpecObject* o = from; o != nullptr && Family(o) == 8 && !Is(o, 8, 4); o = CC5SpecObject::GetOwner(o)) {
      if (o == target) return true;
      // An owner met a second time means a cycle, and the climb gives up.
      if (!seen.insert(o).second) return false;
    }
    return false;
  };
  const bool related = s == owner || reaches(s, owner) || reaches(owner, s);
  if (!related) return false;
  if (IsOrderedSet(s) || Is(s, 8, 106)) return true;
  // The attribute must be absent, not just different from 1: a set with "_Type" 0 is neither
  // ordered nor plain, and the answer is false.
  if (Is(s, 8, 77) && !Has(s, "_Type")) {
    if (plainSet != nullptr) *plainSet = true;
    return true;
  }
  return false;
}

// Picks the inputs by type code and hands the geometric ones to ReleaseGsmInput. Features outside
// family 0 and codes without a case do nothing, and with queryOnly the call has no effect.
void FeatureInterpretationContext::ReleaseGsmFeatureInputs(CC5SpecObject* feature, bool attach, bool queryOnly) {
  if (feature == nullptr || Family(feature) != 0) return;
  std::vector<CC5SpecObject*> inputs;
  switch (Code(feature)) {
    case 52: inputs.push_back(First(feature, "Offset")); break;
    case 53: inputs.push_back(First(First(feature, "TypeObject"), "Guide")); break;
    case 57: inputs.push_back(First(feature, "Boundary")); break;
    case 59: {
      const CC5SpecValSpecObject* sections = List(feature, "Sections");
      for (int i = 0; i < ListCount(sections); ++i) {
        CC5SpecObject* e = ListAt(sections, i);
        // A section of code 60 or 61 wraps its curve, so the curve is taken out of it; any other
        // section is the input itself.
        inputs.push_back(e != nullptr && (Code(e) == 60 || Code(e) == 61) ? First(e, "SectionCurve") : e);
        inputs.push_back(First(e, "SectionPoint"));
      }
      break;
    }
    case 68: inputs.push_back(First(feature, "OtherSide")); break;
    case 78: case 79: inputs.push_back(First(feature, "Element1")); break;
    case 123: case 161: inputs.push_back(First(feature, "Center")); break;
    case 93:
      // A blend's limits go to the limit handling, not to the input release.
      if (!queryOnly)
        for (const char* name : {"StartLimit", "EndLimit"}) HandleBlendLimit(feature, First(feature, name));
      break;
    default: break;
  }
  if (queryOnly) return;
  // Entries can be null where an attribute is missing; they are dropped here, not at each push.
  for (CC5SpecObject* in : inputs)
    if (in != nullptr && IsGeometricFeature(in)) ReleaseGsmInput(feature, in, attach);
}

void FeatureInterpretationContext::ReleaseGsmInput(CC5SpecObject* feature, CC5SpecObject* input, bool attach) {
  if (feature == nullptr || input == nullptr) return;
  // Only an input without a state becomes kept, so one already marked absorbed or consumed is not
  // reset. An input that has a state can be attached, but only under the feature that owns it.
  if (State(input) == kC5StateUnclassified) {
    bool plain = false;
    CC5SpecObject* set = CC5SpecObject::GetOwner(input);
    if (IsInputInSameSetChain(input, CC5SpecObject::GetOwner(feature), &plain) && (IsOrderedSet(set) || Is(set, 8, 106)))
      SetState(input, kC5StateKept);
  } else if (attach && CC5SpecObject::GetOwner(input) == feature) {
    AddTreeRelation(CC5SpecObject::GetTag(feature), CC5SpecObject::GetTag(input));
  }
}

// Covers features of family 0 that have a top-level body but no place yet. It must run last, since
// a relation made here would keep the earlier steps from placing the feature.
void FeatureInterpretationContext::AttachRemainingFeatures() {
  CC5SpecObject* current = GetCurrentFeature();
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(m_features); ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(m_features, i);
    if (f == nullptr || Family(f) != 0) continue;
    const std::int32_t tag = CC5SpecObject::GetTag(f);
    const int code = Code(f);
    if (State(f) == kC5StateAbsorbed || IsInTree(tag) || FindTopLevelBody(tag) == 0) continue;
    if (code == 9 || code == 11 || code == 22 || code == 38 || code == 39 || code == 48 || code == 49) continue;
    // These hang under their direct owner, unless their body was marked as lying after the current
    // feature.
    if (IntOr(f, "FeatureType", 0) == 1) {
      CC5SpecObject* owner = CC5SpecObject::GetOwner(f);
      const std::int32_t body = CC5SpecObject::GetBodyTag(f);
      if (owner != nullptr && (current == nullptr || m_toolsAfterCurrent.count(body) == 0))
        AddTreeRelation(CC5SpecObject::GetTag(owner), tag);
      continue;
    }
    std::unordered_set<const CC5SpecObject*> seen;
    // Climbs the owners to the nearest one of family 0 that has geometry other than a solid group.
    // If there is none, the feature stays out of the tree.
    for (CC5SpecObject* o = CC5SpecObject::GetOwner(f); o != nullptr && seen.insert(o).second; o = CC5SpecObject::GetOwner(o)) {
      const std::int32_t ot = CC5SpecObject::GetTag(o);
      if (Family(o) != 0 || Is(o, 0, 38) || FindTopLevelBody(ot) == 0) continue;
      const CC5Entity* g = FindGroup(FindTopLevelBody(ot));
      if (g != nullptr && g->GetType() == kSolidGroupType) continue;
      AddTreeRelation(ot, tag);
      break;
    }
  }
  AttachSeeBodyElements();
}

void FeatureInterpretationContext::AttachSeeBodyElements() {
  // At stream version 17 the ids of the see-body lists that have a group hang
  // under the feature that produced them. The lists are a 32-bit count and
  // that many ids each; the first three are read, as the see-body lookup does.
  if (m_file == nullptr || m_file->SeeBodyData == nullptr || m_file->SeeBodySize < 4) return;
  if (CC5SpecBlock::GetStreamVersion(m_features) != 17) return;
  const unsigned char* data = m_file->SeeBodyData;
  const std::size_t size = static_cast<std::size_t>(m_file->SeeBodySize);
  std::size_t at = 0;
  for (int list = 0; list < 3 && size - at >= 4; ++list) {
    std::int32_t count = 0;
    // Copied because the position need not be aligned for a 32-bit read.
    std::memcpy(&count, data + at, 4);
    at += 4;
    // Dividing the remaining bytes avoids the overflow that count * 4 could cause. In a block of
    // 20 bytes, 16 are left after the first count, so at most 4 ids fit. A count beyond that ends
    // the reading, since the start of the next list is then unknown.
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - at) / 4) return;
    for (std::int32_t k = 0; k < count; ++k, at += 4) {
      std::int32_t id = 0;
      std::memcpy(&id, data + at, 4);
      if (FindGroup(id) == nullptr) continue;
      const std::int32_t feature = GetObjectFeatureTag(id);
      if (feature != 0) AddTreeRelation(feature, id);
    }
  }
}

// Errors come back negated, as -2002 or -1101, so a caller must compare with 1 and not just test
// for nonzero.
int FeatureInterpretationContext::IsResultObject(std::int32_t objectId, int mode) {
  const int e = CC5GetLastError();
  if (e == 2002 || e == 1101) return -e;
  if (m_features == nullptr) return 0;
  CC5SpecObject* f = ObjectOf(GetObjectFeatureTag(objectId));
  if (f == nullptr) return 0;
  return IsResultFeature(f, mode);
}

int FeatureInterpretationContext::IsResultObjectOfFeature(std::int32_t featureTag, int mode) {
  const int e = CC5GetLastError();
  if (e == 2002 || e == 1101) return -e;
  if (m_features == nullptr || m_brep == nullptr) return 0;
  CC5SpecObject* f = ObjectOf(featureTag > 0 ? featureTag : 0);
  if (f == nullptr) return 0;
  return IsResultFeature(f, mode);
}

// Answers 1 for a result, 0 for none and a negative error code. Modes 1 and 2 also look at the
// states of consumed inputs; other modes go by type, activity and current results alone.
int FeatureInterpretationContext::IsResultFeature(CC5SpecObject* f, int mode) {
  const int e = CC5GetLastError();
  if (e == 2002 || e == 1101) return -e;
  if (m_features == nullptr || f == nullptr || CC5SpecObject::GetRecordKind(f) == 3) return 0;
  if (mode == 1 || mode == 2) {
    // The states must exist before they are read below, so the tree and the classification come
    // first.
    BuildFeatureTree();
    ClassifyToolFeatures(f);
  }
  const auto refuse = [f]() {
    // Asking leaves a trace: an unclassified feature becomes tested. ClassifyToolFeatures later
    // returns at once for it, and ReleaseGsmInput no longer marks it as kept.
    if (State(f) == kC5StateUnclassified) SetState(f, kC5StateTested);
    return 0;
  };
  const int kind = CC5SpecObject::GetRecordKind(f);
  // Fixture objects carry no record kind (-1): they count as features.
  if (kind != 0 && kind != 2 && kind != -1) return refuse();
  if (!IsActive(f) && CC5SpecBlock::GetStreamVersion(m_features) < 21) return refuse();
  if (SameText(CC5SpecObject::GetName(f), "AxisSystem")) return refuse();
  const int family = Family(f), code = Code(f);
  const std::int32_t tag = CC5SpecObject::GetTag(f);
  bool pass = false;
  if (family == 11 || family == 12) {
    // For code 11 the owner is examined in place of the feature, for code 2 the feature itself;
    // other codes leave null and are refused.
    const CC5SpecObject* looked = code == 11 ? CC5SpecObject::GetOwner(f) : code == 2 ? f : nullptr;
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(looked);
    pass = looked != nullptr && !Is(owner, 9, 29) && !Is(owner, 9, 60);
  } else if (family == 8) {
    pass = code == 10 && IsCurrentResult(tag);
  } else if (family == 9) {
    pass = IsCurrentResult(tag) != 0;
  } else if (family == 3) {
    pass = false;
  } else if (family == 0) {
    // Type 0/40 passes without further tests. A transformation or loft with a solid must be a
    // current result, and of the rest only code 38 is refused.
    if (code == 40) pass = true;
    else if ((IsTransformation(f) || code == 59) && HasSolidResult(f)) pass = IsCurrentResult(tag) != 0;
    else pass = code != 38;
  } else {
    // For the remaining families a "ResultOUT" attribute is enough to refuse the feature, even if
    // it is empty.
    if (Has(f, "ResultOUT")) pass = false;
    else if (family == 36 || family == 37) pass = true;
    else pass = family == 5 && SameText(CC5SpecObject::GetName(f), "GSMPlane");
  }
  if (!pass) return refuse();
  const int state = State(f);
  int answer = 1;
  // An absorbed feature gives 1 in mode 0 and 0 in modes 1 and 2; one consumed in a plain set
  // gives 1 in mode 1 and 0 in mode 2.
  if (mode == 1 && state == kC5StateAbsorbed) answer = 0;
  if (mode == 2 && (state == kC5StateAbsorbed || state == kC5StateConsumedInPlainSet)) answer = 0;
  if (state == kC5StateUnclassified) SetState(f, kC5StateTested);
  return answer;
}

bool FeatureInterpretationContext::IsSketchCell(std::int32_t cellTag) {
  return IsSketch(ObjectOf(CC5MfBrpBlock::GetFeatureTagForCell(m_brep, cellTag)));
}

// Goes once over the objects of the container and collects sketches that some object list refers
// to. IsConsumedSketchCell then needs only a lookup.
void FeatureInterpretationContext::BuildConsumedSketches() {
  if (m_builtConsumedSketches) return;
  m_builtConsumedSketches = 1;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(m_features); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(m_features, i);
    // Bodies and sets list their sketches as members, which is not a use; without this test such
    // sketches would look consumed.
    if (o == nullptr || IsBodyOrSet(o)) continue;
    // A sketch that is the object's own reference does not count as used by it.
    const CC5SpecObject* own = CC5SpecObject::GetReference(o);
    for (int a = 0; a < CC5SpecObject::GetAttributeCount(o); ++a) {
      const CC5SpecAttribute* attribute = CC5SpecObject::GetAttribute(o, a);
      // Being the current feature does not consume a sketch either.
      if (SameText(CC5SpecAttribute::GetName(attribute), "CurrentFeature")) continue;
      const CC5SpecVal* v = CC5SpecAttribute::GetValue(attribute);
      if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) continue;
      const auto* l = static_cast<const CC5SpecValSpecObject*>(v);
      for (int k = 0; k < ListCount(l); ++k)
        if (IsSketch(ListAt(l, k)) && ListAt(l, k) != own) m_consumedSketches.insert(CC5SpecObject::GetTag(ListAt(l, k)));
    }
  }
}

// Three answers: -1 if the cell does not come from a sketch, 1 if its sketch is used elsewhere, 0
// if not. A plain test for nonzero would mix up the first two.
int FeatureInterpretationContext::IsConsumedSketchCell(std::int32_t cellTag) {
  if (!IsSketchCell(cellTag)) return -1;
  BuildConsumedSketches();
  return m_consumedSketches.count(CC5MfBrpBlock::GetFeatureTagForCell(m_brep, cellTag)) != 0 ? 1 : 0;
}
