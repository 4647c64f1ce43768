// Tool results (the feature that holds a body's visible result), solid
// results along a feature list, and the current results of the bodies on the
// chain of the document's current feature.
#include <algorithm>

#include "catv5/reader/CC5Manager.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"

using namespace c5features;

namespace {

// Deeper result chains (user features inside user features, operand bodies
// of operand bodies) are not followed: the walk answers "none" there.
constexpr int kMaxResultDepth = 256;

// Such a feature is resolved through its "_FtrList", read from the front.
bool IsListedSheetMetal(const CC5SpecObject* o) {
  return Is(o, 24, 272) || Is(o, 24, 8) || Is(o, 24, 61) || Is(o, 32, 3) || Is(o, 32, 4);
}
// Null is accepted because the chain loops call this on the outcome of First, which can be null at
// the end of a chain.
bool IsSheetMetalChain(const CC5SpecObject* o) { return o != nullptr && (Family(o) == 25 || Family(o) == 26); }

}  // namespace

// Goes from the feature's scopes to their first cells and asks whether one belongs to a top-level
// body record whose first child is a solid. Only child 0 is looked at. Missing B-rep or file data
// answers 0.
int FeatureInterpretationContext::HasSolidResult(const CC5SpecObject* feature) {
  if (feature == nullptr || m_brep == nullptr || m_file == nullptr) return 0;
  const std::int32_t tag = CC5SpecObject::GetTag(feature);
  const int n = CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, tag);
  for (int i = 0; i < n; ++i) {
    const std::int32_t c = CC5MfBrpScope::GetFirstCellTag(CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, tag, i, true));
    // A scope without a cell does not settle the matter; a later scope of the same feature may
    // still lead to a solid.
    if (c == 0) continue;
    const int index = TopLevelRecordIndex(c);
    if (index < 0 || CgmGetRecordType(index, m_file) != kCgmTypeBody) continue;
    if (CgmGetChildCount(index, m_file) > 0 &&
        CgmGetRecordType(CgmGetChildIndex(m_file, index, 0), m_file) == kCgmTypeSolid)
      return 1;
  }
  return 0;
}

// Solid groups come with the B-rep entity reader: until then none is active.
int FeatureInterpretationContext::HasActiveSolidGroup(const std::int32_t* featureTag) {
  // The tag comes by pointer, and null answers 0 just as a missing B-rep does.
  if (featureTag == nullptr || m_brep == nullptr) return 0;
  const int n = CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, *featureTag);
  for (int i = 0; i < n; ++i) {
    const std::int32_t c = CC5MfBrpScope::GetFirstCellTag(CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, *featureTag, i, true));
    if (c != 0 && IsTopLevelTag(c) && FindSolidGroupByTag(c) != nullptr) return 1;
  }
  return 0;
}

// Two features share a result when the first scope of each leads to the same solid-group entity.
// If either has no group the answer is false, so two features without groups do not count as
// equal.
bool FeatureInterpretationContext::SameSolidResult(const std::int32_t* a, const std::int32_t* b) {
  if (a == nullptr || b == nullptr || m_brep == nullptr) return false;
  const CC5MfBrpScope* sa = CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, *a, 0, false);
  const CC5MfBrpScope* sb = CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, *b, 0, false);
  if (sa == nullptr || sb == nullptr) return false;
  const CC5Entity* ga = FindSolidGroupByTag(CC5MfBrpScope::GetFirstCellTag(sa));
  const CC5Entity* gb = FindSolidGroupByTag(CC5MfBrpScope::GetFirstCellTag(sb));
  // The child comparison needs the solid-group entities.
  return ga != nullptr && gb != nullptr && ga == gb;
}

// Each call starts with an empty visited set, so the cycle check covers one walk and leaves
// nothing behind for the next. The answer is -1 when there is no result.
std::int32_t FeatureInterpretationContext::GetToolResult(CC5SpecObject* tool) {
  std::unordered_set<std::int32_t> visited;
  return GetToolResultIn(tool, &visited, 0);
}

// The result of a taken feature X with its "ResultOUT" R (step 2a with X in
// place of the tool's result feature).
std::int32_t FeatureInterpretationContext::ResultOfTaken(CC5SpecObject* o, std::unordered_set<std::int32_t>* visited,
                                                         int depth) {
  CC5SpecObject* r = First(o, "ResultOUT");
  if (r == nullptr) return -1;
  const std::int32_t ot = CC5SpecObject::GetTag(o), rt = CC5SpecObject::GetTag(r);
  // When both lead to the same solid, R is preferred if its group is active, otherwise X itself is
  // the result.
  if (SameSolidResult(&ot, &rt)) return HasActiveSolidGroup(&rt) ? rt : ot;
  if (HasActiveSolidGroup(&rt)) return rt;
  // Reached when R has no active group. If X has one, or R has no scope at all, the operand's body
  // decides; without an operand X is taken only if its own group is active. Otherwise R's tag is
  // returned although its group is not active.
  if (HasActiveSolidGroup(&ot) || CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, rt) == 0) {
    std::int32_t operand = 0;
    // Passing on the same visited set and a greater depth lets a cycle of operand bodies end.
    if (CC5SpecBlock::FindOperand(m_features, ot, &operand)) return GetToolResultIn(ObjectOf(operand), visited, depth + 1);
    return HasActiveSolidGroup(&ot) ? ot : -1;
  }
  return rt;
}

// The result by the type rules of user features, lofts and sheet metal;
// decided is false when the type has no rule.
std::int32_t FeatureInterpretationContext::TypeResult(CC5SpecObject* x, std::unordered_set<std::int32_t>* visited,
                                                      int depth, bool* decided) {
  *decided = true;
  // The outputs are tried from the last to the first and the first positive tag wins. With outputs
  // A, B and C where only A and B have results, B's is returned.
  if (Is(x, 1, 4)) {
    const CC5SpecValSpecObject* outputs = List(x, "UdfOutputs");
    for (int i = ListCount(outputs) - 1; i >= 0; --i) {
      const std::int32_t r = GetToolResultIn(ListAt(outputs, i), visited, depth + 1);
      if (r > 0) return r;
    }
    // decided is still true here, so this -1 means that the rule applied and found nothing, not
    // that another rule should be tried.
    return -1;
  }
  // The output shapes come first, from the back, and the loft's own solid is only the fallback.
  if (Is(x, 0, 59)) {
    const CC5SpecValSpecObject* shapes = List(x, "ShapeFeatureOut");
    for (int i = ListCount(shapes) - 1; i >= 0; --i)
      if (HasSolidResult(ListAt(shapes, i))) return CC5SpecObject::GetTag(ListAt(shapes, i));
    return HasSolidResult(x) ? CC5SpecObject::GetTag(x) : -1;
  }
  // This list is read from the front, unlike the two above, so the first member with a solid
  // result wins.
  if (IsListedSheetMetal(x)) {
    const CC5SpecValSpecObject* list = Features(x);
    for (int i = 0; i < ListCount(list); ++i)
      if (HasSolidResult(ListAt(list, i))) return CC5SpecObject::GetTag(ListAt(list, i));
    return -1;
  }
  if (IsSheetMetalChain(x)) {
    CC5SpecObject* o = x;
    // Remembers the objects already followed, so a "ResultOUT_ShmFD" chain that closes on itself
    // ends.
    std::unordered_set<const CC5SpecObject*> seen;
    while (IsSheetMetalChain(o) && seen.insert(o).second) o = First(o, "ResultOUT_ShmFD");
    // The loop can stop at null, at an object of another family or at a repeated one. Only an
    // object of another family with a solid result is an answer.
    return o != nullptr && !IsSheetMetalChain(o) && HasSolidResult(o) ? CC5SpecObject::GetTag(o) : -1;
  }
  *decided = false;
  return -1;
}

// Tries the tool's active "ResultOUT" first and, if that yields nothing, its feature list from the
// back. The visited set is never unwound: a tool tried in vain on this walk answers -1 when it is
// reached again by another way.
std::int32_t FeatureInterpretationContext::GetToolResultIn(CC5SpecObject* tool, std::unordered_set<std::int32_t>* visited,
                                                           int depth) {
  if (tool == nullptr || depth > kMaxResultDepth) return -1;
  // A tool met again on the same walk (a cycle of outputs or operands) has no result.
  if (!visited->insert(CC5SpecObject::GetTag(tool)).second) return -1;
  CC5SpecObject* o = First(tool, "ResultOUT");
  if (o != nullptr && IsActive(o)) {
    // Only an output that has a "ResultOUT" of its own gives a candidate at this point; the type
    // rules below can still replace or discard it.
    std::int32_t candidate = First(o, "ResultOUT") != nullptr ? ResultOfTaken(o, visited, depth) : -1;
    // A broken output loses its candidate, but the tool does not: the search goes on in the
    // feature list below.
    if (IsBroken(o)) {
      candidate = -1;
    } else if ((IsTransformation(o) && HasSolidResult(o)) || Is(o, 8, 10)) {
      candidate = CC5SpecObject::GetTag(o);
    } else {
      bool decided = false;
      // For a type with a rule, the rule's answer replaces the candidate, even when it is -1. The
      // one exception is a loft that found nothing while a candidate exists.
      const std::int32_t byType = TypeResult(o, visited, depth, &decided);
      if (decided) {
        if (Is(o, 0, 59) && byType < 0 && candidate >= 0) {
          // A loft without solid sections keeps the candidate.
        } else {
          candidate = byType;
        }
      }
    }
    if (candidate != -1) return candidate;
  }
  const CC5SpecValSpecObject* list = Features(tool);
  const int version = CC5SpecBlock::GetStreamVersion(m_features);
  // Runs backward, so the latest feature that yields a result wins. Broken features and sets of
  // type 8/77 are passed over.
  for (int i = ListCount(list) - 1; i >= 0; --i) {
    CC5SpecObject* x = ListAt(list, i);
    if (x == nullptr || IsBroken(x) || Is(x, 8, 77)) continue;
    if (m_features == nullptr) return -1;
    bool decided = false;
    const std::int32_t byType = TypeResult(x, visited, depth, &decided);
    if (decided) {
      // A rule that found nothing moves the search to the previous feature instead of ending it.
      if (byType != -1) return byType;
      continue;
    }
    bool taken = false;
    // An active feature of family 11 is not taken, and one of family 0 only as a transformation
    // with a solid result.
    if (IsActive(x)) {
      taken = Family(x) != 11 && (Family(x) != 0 || (IsTransformation(x) && HasSolidResult(x)));
    } else if (version >= 21) {
      // From stream version 21 on an inactive feature can still count, if its output is another
      // object with a top-level body or it is itself a transformation with a solid. In lower
      // versions it is skipped.
      CC5SpecObject* r = First(x, "ResultOUT");
      taken = (r != nullptr && r != x && FindTopLevelBody(CC5SpecObject::GetTag(r)) != 0) ||
              (IsTransformation(x) && HasSolidResult(x));
    }
    if (!taken) continue;
    std::int32_t answer = -1;
    if (First(x, "ResultOUT") != nullptr) {
      answer = ResultOfTaken(x, visited, depth);
    } else if ((IsTransformation(x) && HasSolidResult(x)) || Is(x, 8, 10)) {
      answer = CC5SpecObject::GetTag(x);
    }
    if (answer != -1) return answer;
  }
  return -1;
}

// Searches the list backward from start for a feature with a solid record, without recursion into
// operand bodies. A start beyond the list is cut to its last index: 10 with four features begins
// at 3. A negative start gives -1.
std::int32_t FeatureInterpretationContext::FindSolidResult(CC5SpecObject* tool, int start) {
  if (CC5GetLastError() == 2002 || m_features == nullptr || tool == nullptr) return -1;
  const CC5SpecValSpecObject* list = Features(tool);
  if (list == nullptr) return -1;
  const int version = CC5SpecBlock::GetStreamVersion(m_features);
  for (int j = std::min(start, ListCount(list) - 1); j >= 0; --j) {
    CC5SpecObject* x = ListAt(list, j);
    if (x == nullptr || IsBroken(x)) continue;
    // In a stream below version 21 an inactive feature is skipped. From 21 on it needs an output
    // other than itself, or must be a transformation with a solid and no output.
    if (!IsActive(x)) {
      if (version < 21) continue;
      CC5SpecObject* out = First(x, "ResultOUT");
      if (out == nullptr && !(IsTransformation(x) && HasSolidResult(x))) continue;
      if (out == x) continue;
    }
    if (Is(x, 1, 4)) {
      const CC5SpecValSpecObject* outputs = List(x, "UdfOutputs");
      for (int i = ListCount(outputs) - 1; i >= 0; --i) {
        CC5SpecObject* o = ListAt(outputs, i);
        CC5SpecObject* r = First(o, "ResultOUT");
        // The output's own "ResultOUT" is preferred to the output itself.
        if (HasSolidResult(r)) return CC5SpecObject::GetTag(r);
        if (HasSolidResult(o)) return CC5SpecObject::GetTag(o);
      }
      // Here the search ends: a user feature without a solid output hides the features before it.
      // GetToolResultIn goes on to earlier ones in that case.
      return -1;
    }
    if (Is(x, 0, 59)) {
      const CC5SpecValSpecObject* shapes = List(x, "ShapeFeatureOut");
      for (int i = ListCount(shapes) - 1; i >= 0; --i)
        if (HasSolidResult(ListAt(shapes, i))) return CC5SpecObject::GetTag(ListAt(shapes, i));
      return HasSolidResult(x) ? CC5SpecObject::GetTag(x) : -1;
    }
    if (IsListedSheetMetal(x)) {
      const CC5SpecValSpecObject* inner = Features(x);
      for (int i = 0; i < ListCount(inner); ++i)
        if (HasSolidResult(ListAt(inner, i))) return CC5SpecObject::GetTag(ListAt(inner, i));
      return -1;
    }
    if (IsSheetMetalChain(x)) {
      CC5SpecObject* o = x;
      std::unordered_set<const CC5SpecObject*> seen;
      while (IsSheetMetalChain(o) && seen.insert(o).second) o = First(o, "ResultOUT_ShmFD");
      if (o != nullptr && !IsSheetMetalChain(o) && HasSolidResult(o)) return CC5SpecObject::GetTag(o);
      // Unlike the three types above, a sheet metal chain without a solid lets the search continue
      // with the previous feature.
      continue;
    }
    CC5SpecObject* r = First(x, "ResultOUT");
    if (HasSolidResult(r)) return CC5SpecObject::GetTag(r);
    if (HasSolidResult(x)) {
      // The feature's own solid counts when it has no input, or when its input has an output that
      // is solid or is the input itself. Otherwise the search moves on.
      CC5SpecObject* in = First(x, "ResultIN");
      if (in == nullptr) return CC5SpecObject::GetTag(x);
      CC5SpecObject* inOut = First(in, "ResultOUT");
      if (inOut != nullptr && (HasSolidResult(inOut) || inOut == in)) return CC5SpecObject::GetTag(x);
    }
  }
  return -1;
}

// Null stands for several cases: error 2002, no feature container, no root, or no such entry.
// Callers treat them alike, as having no current feature.
CC5SpecObject* FeatureInterpretationContext::GetCurrentFeature() {
  if (CC5GetLastError() == 2002 || m_features == nullptr || Root() == nullptr) return nullptr;
  return First(Root(), "CurrentFeature");
}

// The tree and the current results keep separate tool lists, so that building one does not make
// tools look handled to the other. A tag is added once, in order of discovery.
void FeatureInterpretationContext::JoinTools(std::int32_t tag, bool treeMode) {
  std::vector<std::int32_t>& tools = treeMode ? m_toolsOfChain : m_toolsOfCurrentResults;
  if (std::find(tools.begin(), tools.end(), tag) == tools.end()) tools.push_back(tag);
}

// Drops the -1 that FindSolidResult gives for "none". The vector is not checked for repeats and
// keeps the order of discovery; IsCurrentResult asks the set.
void FeatureInterpretationContext::AddResult(CC5SpecObject* tool, std::int32_t result, bool treeMode) {
  if (result <= 0) return;
  if (treeMode) {
    AddTreeRelation(CC5SpecObject::GetTag(tool), result);
  } else {
    m_currentResults.push_back(result);
    m_currentResultSet.insert(result);
  }
}

// The walk over the bodies of the current feature's chain: in tree mode each
// result found for a body T adds T -> result, otherwise it is a current result.
void FeatureInterpretationContext::CurrentChainWalk(bool treeMode) {
  CC5SpecObject* c = GetCurrentFeature();
  if (c == nullptr) return;
  const std::int32_t bTag = CC5SpecObject::GetBodyTag(c);
  // The walk starts from a body or set: the current feature itself if it is one, otherwise the
  // object its body tag names.
  CC5SpecObject* f = IsBodyOrSet(c) ? c : ObjectOf(bTag);
  if (f == nullptr) return;
  const std::int32_t fTag = CC5SpecObject::GetTag(f);
  const int pathLength = CC5SpecBlock::GetToolPathLength(m_features, fTag);
  // True when the starting tool or one on its path is of type 8/62. Only then are the operands of
  // later boolean operations visited.
  bool pb = Is(f, 8, 62);
  for (int k = 0; !pb && k < pathLength; ++k) pb = Is(ObjectOf(CC5SpecBlock::GetToolPathTag(m_features, fTag, k)), 8, 62);
  const int ci = IndexInFeatureList(f, c);
  // Stays null when the current feature is the body itself or is broken, which leaves the choice
  // to the search through the list below.
  CC5SpecObject* r = c != f && !IsBroken(c) ? First(c, "ResultOUT") : nullptr;
  const bool body = IsBody(f);
  if (CC5SpecObject::IsBooleanOperation(c) && IsActive(c) && body) {
    JoinTools(fTag, treeMode);
    CC5SpecObject* out = First(c, "ResultOUT");
    // For an active boolean operation only its own output is considered. If that has no solid, the
    // body joins the tools without a result.
    if (HasSolidResult(out)) AddResult(f, CC5SpecObject::GetTag(out), treeMode);
  } else if (r != nullptr && IsActive(r) && HasSolidResult(r)) {
    if (body) {
      JoinTools(fTag, treeMode);
      AddResult(f, CC5SpecObject::GetTag(r), treeMode);
    }
  } else if (body) {
    JoinTools(fTag, treeMode);
    // Starting at the current feature leaves out the features behind it. If the body itself is
    // current, the count is passed and FindSolidResult cuts it to the last index.
    const int s = c == f ? ListCount(Features(f)) : ci;
    AddResult(f, FindSolidResult(f, s), treeMode);
  }
  // For the boolean operations behind the given index, the operand bodies get results of their
  // own, since their operation lies beyond that point. The list is walked from its end down to
  // after + 1.
  const auto operandsAfter = [&](CC5SpecObject* tool, int after) {
    const CC5SpecValSpecObject* list = Features(tool);
    for (int i = ListCount(list) - 1; i > after; --i) {
      CC5SpecObject* op = ListAt(list, i);
      std::int32_t operand = 0;
      if (!CC5SpecObject::IsBooleanOperation(op) || !CC5SpecBlock::FindOperand(m_features, CC5SpecObject::GetTag(op), &operand))
        continue;
      CC5SpecObject* body = ObjectOf(operand);
      AddResult(body, FindSolidResult(body, ListCount(Features(body)) - 1), treeMode);
      if (body != nullptr) JoinTools(operand, treeMode);
    }
  };
  if (pb) operandsAfter(f, ci);
  // The ancestors, from the direct parent outward.
  CC5SpecObject* previous = f;
  // The path runs from the outermost tool to the direct parent, so counting down climbs outward.
  for (int k = pathLength - 1; k >= 0; --k) {
    CC5SpecObject* a = ObjectOf(CC5SpecBlock::GetToolPathTag(m_features, fTag, k));
    if (a == nullptr) break;
    std::int32_t operation = 0;
    // In the parent's list a consumed body is represented by the operation that uses it; a body
    // nobody consumes stands for itself.
    CC5SpecObject* kObject = FindOperationConsumingBody(CC5SpecObject::GetTag(previous), &operation) ? ObjectOf(operation)
                                                                                                      : previous;
    if (IsBody(a)) {
      JoinTools(CC5SpecObject::GetTag(a), treeMode);
      // The search starts just before the child's place. In a list A, B, op, D the operation has
      // index 2, so it starts at B. For the type pairs tested below the index grows by one, and
      // the search starts at the operation itself.
      int index = IndexInFeatureList(a, kObject);
      if ((Is(a, 8, 62) && Is(f, 8, 106)) ||
          (Is(a, 8, 106) && Is(f, 8, 62) && k == 0 && CC5SpecBlock::GetStreamVersion(m_features) == 21))
        ++index;
      AddResult(a, FindSolidResult(a, index - 1), treeMode);
      if (pb) operandsAfter(a, index);
    }
    previous = a;
  }
}

void FeatureInterpretationContext::BuildCurrentResults() {
  if (m_builtCurrentResults) return;
  // Set before the work, so a container that cannot be used is not tried again on later calls.
  m_builtCurrentResults = 1;
  if (!FeatureContainerUsable()) return;
  CurrentChainWalk(false);
  const CC5SpecValSpecObject* list = Features(Root());
  for (int i = 0; i < ListCount(list); ++i) {
    CC5SpecObject* t = ListAt(list, i);
    if (!IsBody(t)) continue;
    const std::int32_t tag = CC5SpecObject::GetTag(t);
    // Bodies on the chain already gave their result as of the current feature and must not add
    // their final one as well.
    if (std::find(m_toolsOfCurrentResults.begin(), m_toolsOfCurrentResults.end(), tag) != m_toolsOfCurrentResults.end())
      continue;
    std::int32_t visu = 1;
    // A body without "VisuOnOff" counts as shown; only a stored 0 leaves it out.
    if (!Int(t, "VisuOnOff", &visu) || visu != 0) AddToolResultToCurrent(t);
  }
}

// Uses only the tool's active "ResultOUT" and does not fall back to the feature list as
// GetToolResultIn does.
void FeatureInterpretationContext::AddToolResultToCurrent(CC5SpecObject* tool) {
  CC5SpecObject* o = First(tool, "ResultOUT");
  if (o == nullptr || !IsActive(o)) return;
  std::unordered_set<std::int32_t> visited;
  // The tool is marked as visited by hand, because this path enters ResultOfTaken directly. An
  // operand chain that leads back to the tool then ends with -1.
  visited.insert(CC5SpecObject::GetTag(tool));
  std::int32_t candidate = ResultOfTaken(o, &visited, 0);
  // A transformation with a solid, or an object of type 8/10, is its own result and overrides the
  // candidate.
  if ((IsTransformation(o) && HasSolidResult(o)) || Is(o, 8, 10)) candidate = CC5SpecObject::GetTag(o);
  if (candidate > 0) {
    m_currentResults.push_back(candidate);
    m_currentResultSet.insert(candidate);
  }
}

int FeatureInterpretationContext::IsCurrentResult(std::int32_t tag) {
  BuildCurrentResults();
  return m_currentResultSet.count(tag) != 0 ? 1 : 0;
}
