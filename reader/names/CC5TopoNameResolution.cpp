// Resolution of a persistent name's tokens to the faces, edges or vertices of
// the part's B-rep: the name's feature leads to one scope of the B-rep map,
// the scope's nodes are written as name texts, the name's items are matched
// against them and narrowed by face adjacency, and the name kind turns the
// faces found per group into the designated cells.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "catv5/reader/CC5Entity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Points.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// The cast to unsigned char is needed because std::tolower accepts no negative value besides EOF,
// and a plain char above 0x7F may be negative.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Holds(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void AppendOnce(std::vector<std::int32_t>* list, std::int32_t value) {
  if (!Holds(*list, value)) list->push_back(value);
}

// Walks along "ToTransfor" end after this many objects (a chain that loops).
constexpr int kMaxTransformSteps = 4096;

}  // namespace

// Appends to *common in a's order and keeps duplicates: a = {5, 5} and b = {5} add 5 twice.
// Nothing is cleared first and the result tells whether *common holds anything at all, so it
// answers "do they meet" only when the list was empty before the call.
bool CC5TopoNameResolver::IntersectTags(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b,
                                        std::vector<std::int32_t>* common) {
  for (std::int32_t x : a)
    for (std::int32_t y : b)
      if (x == y) common->push_back(x);
  return !common->empty();
}

// Returns the face's entry in the m_faceEdges cache, filling it on the first request. The entry is
// made before the face is looked up, so a tag that leads to no face leaves an empty list behind,
// which later calls return without a new lookup.
const std::vector<std::int32_t>& CC5TopoNameResolver::GetFaceEdgeTags(std::int32_t faceTag) {
  const auto hit = m_faceEdges.find(faceTag);
  if (hit != m_faceEdges.end()) return hit->second;
  std::vector<std::int32_t>& edges = m_faceEdges[faceTag];
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  auto* face = context != nullptr ? dynamic_cast<CC5Face*>(context->FindFace(faceTag)) : nullptr;
  if (face == nullptr) return edges;
  for (int l = 0; l < face->GetLoopCount(); ++l) {
    CC5Loop* loop = face->GetLoop(l);
    if (loop == nullptr) continue;
    for (int e = 0; e < loop->GetEdgeCount(); ++e) {
      CC5Entity* edge = loop->GetEdge(e);
      if (edge == nullptr) continue;
      edges.push_back(edge->GetRecordTag());
      // The loops and edges obtained here are deleted after use, since just the edge's record tag
      // is kept. The face came from the context's lookup and is left alone.
      delete edge;
    }
    delete loop;
  }
  return edges;
}

// The second call may add an entry while ea is still in use, so m_faceEdges has to be a container
// whose elements stay put on insertion, as std::map and std::unordered_map guarantee. A face
// without known edges shares an edge with nothing, itself included.
bool CC5TopoNameResolver::ShareEdge(std::int32_t a, std::int32_t b) {
  const std::vector<std::int32_t>& ea = GetFaceEdgeTags(a);
  const std::vector<std::int32_t>& eb = GetFaceEdgeTags(b);
  for (std::int32_t x : ea)
    if (Holds(eb, x)) return true;
  return false;
}

// A feature can have several scopes in the B-rep block; the one with the highest index, n - 1, is
// taken. Null stands for no context, no block, a tag below 1 or a feature without scopes.
CC5MfBrpScope* CC5TopoNameResolver::LastScopeOfFeature(std::int32_t featureTag) const {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  CC5MfBrpBlock* brep = context != nullptr ? context->GetBrepBlock() : nullptr;
  if (brep == nullptr || featureTag < 1) return nullptr;
  const int n = CC5MfBrpBlock::CountScopesByFeatureTag(brep, featureTag);
  if (n < 1) return nullptr;
  return CC5MfBrpBlock::GetScopeByFeatureTag(brep, featureTag, n - 1, true);
}

// Turns the tag stored in a name into the tag of the feature to resolve in, or 0. Families 0, 3
// and 11 answer with the object's own tag; a family 8 object is first replaced by its owner, and
// families 8, 9 and 28 then answer through their body. An object without an owner gives 0, which
// also makes the step to the owner below valid.
std::int32_t CC5TopoNameResolver::MapNameTag(std::int32_t tag) {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  CC5SpecBlock* features = context != nullptr ? context->GetFeatureBlock() : nullptr;
  if (tag < 1 || features == nullptr) return 0;
  CC5SpecObject* o = CC5SpecBlock::GetObjectById(features, tag);
  if (o == nullptr || CC5SpecObject::GetOwner(o) == nullptr) return 0;
  int family = CC5SpecObject::GetTypeFamily(o);
  std::int32_t answer = family == 0 || family == 3 || family == 11 ? CC5SpecObject::GetTag(o) : 0;
  if (family == 8) {
    o = CC5SpecObject::GetOwner(o);
    family = CC5SpecObject::GetTypeFamily(o);
  }
  if (o != nullptr && (family == 8 || family == 9 || family == 28)) {
    const std::int32_t body = CC5SpecObject::GetBodyTag(o);
    if (body >= 1) {
      // The first tag on the body's tool path is used, or the body itself when the path is empty.
      // If that object is not found, the answer worked out above stands.
      const int n = CC5SpecBlock::GetToolPathLength(features, body);
      const std::int32_t t = n > 0 ? CC5SpecBlock::GetToolPathTag(features, body, 0) : body;
      if (CC5SpecObject* tool = CC5SpecBlock::GetObjectById(features, t)) answer = context->GetToolResult(tool);
    }
  }
  return answer;
}

// Resolves a name that has just been parsed: tag to feature, feature to top-level body, body to
// scope, then texts and matching. Each missing link returns early and leaves m_resolvedIds as it
// was.
void CC5TopoNameResolver::ResolveStored() {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (context == nullptr) return;
  const std::int32_t f = m_tagIsFeature ? m_nameTag : MapNameTag(m_nameTag);
  // In mode 0 a "V" name with at least three tokens stops here, before m_featureTag is set.
  if (GetTokenCount() > 2 && m_mode == 0 && m_tokens[1] == "V") return;
  bool references = false;
  if (GetTokenCount() > 1) {
    // The search for "#" starts at the first token that can be an item: index 2 for "S", index 3
    // for "I" and "V", nowhere for other types. If one is found, the node texts are written with
    // references too, so both sides of the comparison use the same notation.
    const std::size_t from = m_tokens[1] == "S" ? 2 : m_tokens[1] == "I" || m_tokens[1] == "V" ? 3 : m_tokens.size();
    for (std::size_t i = from; i < m_tokens.size() && !references; ++i)
      references = m_tokens[i].find('#') != std::string::npos;
  }
  if (f < 1) return;
  const std::int32_t body = context->FindTopLevelBody(f);
  CC5MfBrpBlock* brep = context->GetBrepBlock();
  if (body == 0 || brep == nullptr) return;
  CC5SpecBlock* features = context->GetFeatureBlock();
  CC5MfBrpScope* scope = nullptr;
  const int n = CC5MfBrpBlock::CountScopesByCellTag(brep, body);
  // Takes the first scope of the body whose feature still exists in the feature block. When none
  // qualifies, scope is left on the last one visited and is used all the same; it stays null only
  // when the body has no scope or the lookup gave none.
  for (int i = 0; i < n; ++i) {
    scope = CC5MfBrpBlock::GetScopeByCellTag(brep, body, i);
    if (CC5SpecBlock::GetObjectById(features, CC5MfBrpScope::GetFeatureTag(scope)) != nullptr) break;
  }
  if (scope == nullptr) return;
  // Has to be set before RunResolution, because IsDirectName starts its walk from m_featureTag and
  // GetResolvedEntity reads it later.
  m_featureTag = f;
  BuildNodeTexts(scope, references);
  RunResolution(m_mode);
}

// Resolves tokens already in place against the last scope of m_featureTag. Texts are written
// without references, and mode 0 leaves out the vertex branch of ResolveDirect.
void CC5TopoNameResolver::Resolve() {
  CC5MfBrpScope* scope = LastScopeOfFeature(m_featureTag);
  if (scope == nullptr) return;
  BuildNodeTexts(scope, false);
  RunResolution(0);
}

// The order is fixed: CountGroups sizes the per-group lists, MatchGroupItems fills candidates and
// items, ResolveByNeighbours settles and removes the items that decide alone, ResolveByContext
// works on what remains, and CollectResults reads the faces before ReleaseGroups drops them. A
// direct name needs none of the lists and goes its own way.
void CC5TopoNameResolver::RunResolution(int mode) {
  CountGroups();
  if (IsDirectName()) {
    ResolveDirect(mode);
    return;
  }
  if (m_groupCount != 0) {
    m_groupCandidates.assign(m_groupCount, {});
    m_groupItems.assign(m_groupCount, {});
    m_groupResults.assign(m_groupCount, {});
  }
  MatchGroupItems();
  ResolveByNeighbours();
  ResolveByContext();
  CollectResults();
  ReleaseGroups();
}

void CC5TopoNameResolver::ReleaseGroups() {
  m_groupCandidates.clear();
  m_groupItems.clear();
  m_groupResults.clear();
}

// True when token 1 or 2 is "B" or "W", or when the feature is of family 0 and its "ToTransfor"
// chain runs through family 0 objects to one that lacks the attribute. An object of another family
// on the way, or a chain longer than the step limit, gives false.
bool CC5TopoNameResolver::IsDirectName() {
  if (GetTokenCount() < 3) return false;
  for (int i = 1; i <= 2; ++i)
    if (m_tokens[i] == "B" || m_tokens[i] == "W") return true;
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  CC5SpecBlock* features = context != nullptr ? context->GetFeatureBlock() : nullptr;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(features, m_featureTag);
  if (o == nullptr || CC5SpecObject::GetTypeFamily(o) != 0) return false;
  for (int step = 0; step < kMaxTransformSteps; ++step) {
    if (CC5SpecObject::GetTypeFamily(o) != 0) return false;
    if (CC5SpecObject::FindAttribute(o, "ToTransfor") == nullptr) return true;
    // An attribute without objects ends the walk: not a direct name.
    if (CC5SpecObject::GetAttributeValue(o, "ToTransfor", kCC5SpecValSpecObject, nullptr) < 1) return false;
    o = CC5SpecObject::GetAttributeObject(o, "ToTransfor", 0);
    if (o == nullptr) return false;
  }
  return false;
}

// Scans all the texts instead of looking up the key, because the comparison ignores case. Unless
// keepReferences is set, a text with "#" is expanded first; the buffer comes from malloc in
// ExpandReferences, hence std::free. Cells are appended, so hits from earlier calls stay in the
// list.
void CC5TopoNameResolver::FindCellsByText(const std::string& text, std::vector<std::int32_t>* cells,
                                          bool keepReferences) {
  std::string wanted = text;
  if (!keepReferences && text.find('#') != std::string::npos) {
    char* expanded = nullptr;
    ExpandReferences(text.c_str(), &expanded);
    if (expanded != nullptr) wanted = expanded;
    std::free(expanded);
  }
  for (const auto& [key, cell] : m_texts->cellsByText)
    if (EqualIgnoringCase(key, wanted)) cells->push_back(cell);
}

// Reads the tags of the record's children 1 and 2, its two end vertices. The outputs may already
// be written when the tag test makes the result false, so callers must use them only after true.
bool CC5TopoNameResolver::VertexTagsOfRecord(int record, std::int32_t* first, std::int32_t* second) const {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  const V5FileContext* file = context != nullptr ? context->GetFileContext() : nullptr;
  if (file == nullptr || record < 0) return false;
  const int a = CgmGetChildIndex(file, record, 1);
  const int b = CgmGetChildIndex(file, record, 2);
  if (a < 0 || b < 0) return false;
  *first = CgmGetRecordTag(a, file);
  *second = CgmGetRecordTag(b, file);
  return *first != static_cast<std::int32_t>(0x80000001u) && *second != static_cast<std::int32_t>(0x80000001u);
}

// Matches whole texts instead of groups of items. Name kind 4 tells GetResolvedEntity that the ids
// may be of different sorts, so it has to try several lookups.
void CC5TopoNameResolver::ResolveDirect(int mode) {
  m_nameKind = 4;
  const std::size_t n = m_tokens.size();
  const auto is = [this](std::size_t i, const char* t) { return i < m_tokens.size() && m_tokens[i] == t; };
  if (n == 3 && (is(1, "B") || is(1, "W") || is(1, "S"))) {
    FindCellsByText(m_tokens[2], &m_resolvedIds, false);
  }
  std::vector<std::int32_t> candidates;
  if (n > 3 && is(1, "S")) {
    FindCellsByText(m_tokens[2], &candidates, false);
    if (!candidates.empty())
      for (std::size_t t = 3; t < n; ++t) {
        // Each further token names an edge that picks a face: with candidates 12 and 15 and a
        // token whose first cell is edge 40, the first candidate bounded by 40 is resolved. Cells
        // of the token after the first are not looked at, and a token that matches nothing is
        // passed over.
        std::vector<std::int32_t> edges;
        FindCellsByText(m_tokens[t], &edges, false);
        if (edges.empty()) continue;
        for (std::int32_t face : candidates)
          if (Holds(GetFaceEdgeTags(face), edges[0])) {
            AppendOnce(&m_resolvedIds, face);
            break;
          }
      }
  }
  // The tokens are read as V, sort, text, sort, text from index 1, so the two edge texts stand at
  // 3 and 5 and six tokens are the least that will do.
  if (n > 5 && mode != 0) {
    // Vertex between two edges: A keeps the candidates found above.
    std::vector<std::int32_t>& a = candidates;
    std::vector<std::int32_t> c;
    if (is(1, "V") && (is(2, "B") || is(2, "S"))) FindCellsByText(m_tokens[3], &a, true);
    if (is(4, "B") || (is(1, "V") && is(4, "S"))) FindCellsByText(m_tokens[5], &c, true);
    FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
    if (context == nullptr) return;
    for (std::int32_t x : a)
      for (std::int32_t y : c) {
        if (x == 0 || y == 0) continue;
        CC5Entity* ex = context->FindEdge(x);
        CC5Entity* ey = context->FindEdge(y);
        // If either edge is missing, both are looked up again as composite segments, so the two
        // records come from the same kind of lookup.
        if (ex == nullptr || ey == nullptr) {
          ex = context->FindCompositeSegment(x);
          ey = context->FindCompositeSegment(y);
        }
        if (ex == nullptr || ey == nullptr) continue;
        if (ex->GetRecordIndex() == -1 || ey->GetRecordIndex() == -1) continue;
        std::int32_t a1 = 0, a2 = 0, c1 = 0, c2 = 0;
        // A record without two usable vertex tags ends the whole pairing; vertices found for
        // earlier pairs stay in m_resolvedIds.
        if (!VertexTagsOfRecord(ex->GetRecordIndex(), &a1, &a2) || !VertexTagsOfRecord(ey->GetRecordIndex(), &c1, &c2))
          return;
        // With ends (7, 9) and (9, 12), a1 = 7 matches neither end and a2 = 9 equals c1, so 9 is
        // resolved. Two edges that share both ends add just a1.
        if (a1 == c1 || a1 == c2)
          m_resolvedIds.push_back(a1);
        else if (a2 == c1 || a2 == c2)
          m_resolvedIds.push_back(a2);
      }
  }
}

// A group is a run of item tokens, and "S" separates one from the next. Tokens Z, S, t1, t2 make
// one group; Z, I, S, t1, S, t2 are counted from index 3, past the first group's "S", and make
// two.
void CC5TopoNameResolver::CountGroups() {
  m_groupCount = 0;
  if (GetTokenCount() < 2) return;
  m_groupCount = 1;
  const std::size_t from = m_tokens[1] == "S" ? 2 : 3;
  for (std::size_t i = from; i < m_tokens.size(); ++i) m_groupCount += m_tokens[i] == "S" ? 1 : 0;
}

// Records for each group which cells match which item. k is the item's position in the group,
// unmatched items included, so m_groupItems holds just the positions that have candidates.
// Position 0 names the face being looked for; the later ones name faces around it.
void CC5TopoNameResolver::MatchGroupItems() {
  if (GetTokenCount() < 3) return;
  m_nameKind = m_tokens[1] == "S" ? 1 : m_tokens[1] == "I" ? 2 : m_tokens[1] == "V" ? 3 : m_nameKind;
  std::size_t i = m_tokens[1] == "S" ? 2 : 3;
  for (std::size_t g = 0; g < m_groupCount && g < m_groupItems.size(); ++g) {
    for (int k = 0; i < m_tokens.size() && m_tokens[i] != "S"; ++i, ++k) {
      if (m_texts->cellsByText.empty()) continue;
      const std::string& t = m_tokens[i];
      std::string u = t;
      // Both forms are needed below: the token as written is compared with texts that may hold
      // references themselves, its expanded form is compared term by term. Tokens of 1000
      // characters or more are not expanded.
      if (t.find('#') != std::string::npos && t.size() < 1000) {
        char* expanded = nullptr;
        ExpandReferences(t.c_str(), &expanded);
        if (expanded != nullptr) u = expanded;
        std::free(expanded);
      }
      bool matched = false;
      for (const auto& [text, cell] : m_texts->cellsByText)
        if (EqualIgnoringCase(text, t) || SharesTerm(text.c_str(), u.c_str())) {
          m_groupCandidates[g].emplace(k, cell);
          matched = true;
        }
      if (matched) m_groupItems[g].push_back(k);
    }
    ++i;  // past the "S" that ends the group
  }
}

std::vector<std::int32_t> CC5TopoNameResolver::Candidates(std::size_t g, int k) const {
  std::vector<std::int32_t> out;
  const auto range = m_groupCandidates[g].equal_range(k);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}

// Picks, for each group, the faces of item 0 that a single neighbouring item is enough to decide.
// Items used up here are erased, so ResolveByContext meets only the undecided ones.
void CC5TopoNameResolver::ResolveByNeighbours() {
  std::size_t first = GetTokenCount() > 1 && m_tokens[1] == "S" ? 2 : 3;
  for (std::size_t g = 0; g < m_groupItems.size(); ++g) {
    // The group's token count, from its first token to the "S" that ends it.
    std::size_t end = first;
    while (end < m_tokens.size() && m_tokens[end] != "S") ++end;
    const std::size_t tokens = end > first ? end - first : 0;
    // Moves on before the skips below, or the next group would count its tokens from the wrong
    // place.
    first = end + 1;
    if (m_groupCandidates[g].count(0) == 0) continue;
    std::vector<int>& items = m_groupItems[g];
    std::vector<std::int32_t>& results = m_groupResults[g];
    const std::vector<std::int32_t> item0 = Candidates(g, 0);
    // A name without neighbours accepts all the candidates of item 0. The token count is tested as
    // well because items omits neighbours that matched nothing, and such a group must not pass as
    // one without neighbours.
    if (items.size() == 1 && tokens == 1) {
      results.insert(results.end(), item0.begin(), item0.end());
      continue;
    }
    for (std::size_t j = 1; j < items.size();) {
      const int k = items[j];
      const std::vector<std::int32_t> other = Candidates(g, k);
      std::vector<std::int32_t> cand;
      for (std::int32_t c0 : item0)
        for (std::int32_t c1 : other)
          if (ShareEdge(c0, c1)) {
            AppendOnce(&cand, c0);
            break;
          }
      // Accepts one face, or two that touch each other. With item 0 = {3, 4, 5} and a neighbour
      // touched just by 4, face 4 is taken and the item erased; j then stays, as the next item has
      // moved into its place. If 4 and 5 both touch it but not each other, the item is kept.
      if (cand.size() == 1 || (cand.size() == 2 && ShareEdge(cand[0], cand[1]))) {
        for (std::int32_t c : cand) AppendOnce(&results, c);
        m_groupCandidates[g].erase(k);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
}

// True when cell shares an edge with at least one candidate of each item from index m on;
// different items may be met by different faces. With no item left to check the answer is true.
bool CC5TopoNameResolver::IsAdjacentToItems(std::int32_t cell, std::size_t m, std::size_t g) {
  const std::vector<int>& items = m_groupItems[g];
  for (; m < items.size(); ++m) {
    bool adjacent = false;
    for (std::int32_t c : Candidates(g, items[m]))
      if (ShareEdge(cell, c)) {
        adjacent = true;
        break;
      }
    if (!adjacent) return false;
  }
  return true;
}

// Handles groups in which neighbours remain undecided, by asking for all of them together. With
// three or more items a face must touch items[1] and pass IsAdjacentToItems for the rest (listB);
// with exactly two, touching items[1] is enough (listA).
void CC5TopoNameResolver::ResolveByContext() {
  for (std::size_t g = 0; g < m_groupItems.size(); ++g) {
    const std::vector<int>& items = m_groupItems[g];
    if (m_groupCandidates[g].count(0) == 0 || items.size() < 2) continue;
    std::vector<std::int32_t>& results = m_groupResults[g];
    std::vector<std::int32_t> listA, listB;
    const std::vector<std::int32_t> item0 = Candidates(g, 0);
    const std::vector<std::int32_t> item1 = Candidates(g, items[1]);
    for (std::int32_t c0 : item0)
      for (std::int32_t c1 : item1) {
        if (!ShareEdge(c0, c1)) continue;
        if (items.size() > 2) {
          if (IsAdjacentToItems(c0, 2, g)) listB.push_back(c0);
        } else {
          listA.push_back(c0);
        }
      }
    if (listB.size() == 1) {
      results.push_back(listB[0]);
    } else if (listB.size() == 2 && ShareEdge(listB[0], listB[1])) {
      results.push_back(listB[0]);
      results.push_back(listB[1]);
    }
    // One entry alone needs no handling: ResolveByNeighbours has then already accepted that face
    // and erased the item. Among several, a face counts when it shares an edge with another entry.
    if (listA.size() > 1)
      for (std::size_t a = 0; a < listA.size(); ++a)
        for (std::size_t b = 0; b < listA.size(); ++b)
          if (a != b && ShareEdge(listA[a], listA[b])) {
            AppendOnce(&results, listA[a]);
            break;
          }
  }
}

// Turns faces into cells by name kind: group 0 as it is for kind 1, the edges common to groups 0
// and 1 for kind 2, and for kind 3 one vertex that the edges between the groups have in common.
void CC5TopoNameResolver::CollectResults() {
  if (m_groupResults.empty()) return;
  if (m_nameKind == 1) {
    m_resolvedIds.insert(m_resolvedIds.end(), m_groupResults[0].begin(), m_groupResults[0].end());
    return;
  }
  if (m_nameKind == 2) {
    if (m_groupResults.size() < 2) return;
    for (std::int32_t f : m_groupResults[0])
      for (std::int32_t h : m_groupResults[1]) IntersectTags(GetFaceEdgeTags(f), GetFaceEdgeTags(h), &m_resolvedIds);
    return;
  }
  if (m_nameKind != 3) return;
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (context == nullptr) return;
  std::vector<std::int32_t> edges;
  for (std::size_t i = 0; i < m_groupResults.size(); ++i)
    for (std::size_t j = 0; j < m_groupResults.size(); ++j) {
      if (i == j) continue;
      for (std::int32_t f : m_groupResults[i])
        for (std::int32_t h : m_groupResults[j]) {
          std::vector<std::int32_t> common;
          // Only the first common edge of a pair is kept, in the order of the first face. As both
          // orders of i and j are visited, faces with edges {4, 6} and {6, 4} contribute 4 one way
          // and 6 the other.
          if (IntersectTags(GetFaceEdgeTags(f), GetFaceEdgeTags(h), &common)) AppendOnce(&edges, common[0]);
        }
    }
  std::vector<std::int32_t> vertices;
  // With two groups and no edge between them, the single result of each group is read as a record
  // with two end vertices of its own.
  if (edges.empty() && m_groupResults.size() == 2)
    for (const std::vector<std::int32_t>& results : m_groupResults) {
      if (results.size() != 1 || results[0] == 0) continue;
      const int record = context->GetRecordIndexByTag(results[0]);
      std::int32_t a = 0, b = 0;
      if (record < 0 || !VertexTagsOfRecord(record, &a, &b)) return;
      vertices.push_back(a);
      vertices.push_back(b);
    }
  for (std::int32_t e : edges) {
    CC5Entity* edge = context->FindEdge(e);
    if (edge == nullptr || edge->GetRecordIndex() == -1) continue;
    std::int32_t a = 0, b = 0;
    if (!VertexTagsOfRecord(edge->GetRecordIndex(), &a, &b)) return;
    if (a >= 1 && b >= 1) {
      vertices.push_back(a);
      vertices.push_back(b);
    }
  }
  const auto groups = static_cast<std::ptrdiff_t>(m_groupResults.size());
  // The vertex sought occurs once for each group. Three groups whose edges end at (1, 2), (1, 5)
  // and (1, 9) list vertex 1 three times, so 1 is resolved and the search stops there.
  for (std::int32_t v : vertices)
    if (std::count(vertices.begin(), vertices.end(), v) == groups) {
      m_resolvedIds.push_back(v);
      return;
    }
}

int CC5TopoNameResolver::GetResolvedCount(int* count) const {
  if (count != nullptr) *count = static_cast<int>(m_resolvedIds.size());
  return m_resolvedIds.empty() ? 0 : 1;
}

std::int32_t CC5TopoNameResolver::GetResolvedId(int index) const {
  if (index < 0 || index >= static_cast<int>(m_resolvedIds.size())) return 0;
  return m_resolvedIds[static_cast<std::size_t>(index)];
}

// Returns 0 for an index out of range or a vertex whose records are missing. Otherwise it returns
// 1, even if nothing was found, so callers must test *entity. Faces, edges and segments are the
// context's own objects, while a vertex gives a new point that passes to the caller.
int CC5TopoNameResolver::GetResolvedEntity(int index, std::int32_t* recordTag, CC5Entity** entity) {
  if (recordTag != nullptr) *recordTag = 0;
  if (entity != nullptr) *entity = nullptr;
  if (index < 0 || index >= static_cast<int>(m_resolvedIds.size())) return 0;
  const std::int32_t id = m_resolvedIds[static_cast<std::size_t>(index)];
  if (m_nameKind > 4 || id < 1) return 1;
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (context == nullptr) return 1;
  const V5FileContext* file = context->GetFileContext();
  CC5Entity* found = nullptr;
  bool made = false;
  // A vertex: a new point on the record found by tag (0 when its records are missing).
  const auto vertexPoint = [&]() -> int {
    // The point found belongs to the context, so a new one of the same type is made on its record.
    // Another type leaves found null with status 1.
    if (CC5Entity* p = context->FindPointOnCurve(id)) {
      switch (p->GetType()) {
        case kCC5PointType: found = new (std::nothrow) CC5Point(p->GetRecordIndex(), m_part, nullptr); break;
        case kCC5PointOnCurveType: found = new (std::nothrow) CC5PointOnCurve(p->GetRecordIndex(), m_part, nullptr); break;
        case kCC5PointOnSurfaceType: found = new (std::nothrow) CC5PointOnSurface(p->GetRecordIndex(), m_part, nullptr); break;
        default: break;
      }
      made = found != nullptr;
      return 1;
    }
    const int r = context->GetRecordIndexByTag(id);
    const int c = r >= 0 ? CgmGetChildIndex(file, r, 0) : -1;
    const int g = c >= 0 ? CgmGetChildIndex(file, c, 0) : -1;
    if (g < 0) return 0;
    switch (CgmGetRecordType(g, file)) {
      case 10: found = new (std::nothrow) CC5Point(g, m_part, nullptr); break;
      case 12: found = new (std::nothrow) CC5PointOnSurface(g, m_part, nullptr); break;
      case 14: found = new (std::nothrow) CC5PointOnCurve(g, m_part, nullptr); break;
      default: break;
    }
    made = found != nullptr;
    return 1;
  };
  int status = 1;
  switch (m_nameKind) {
    case 1: found = context->FindFace(id); break;
    case 2: found = context->FindEdge(id); break;
    case 3: status = vertexPoint(); break;
    case 4:
      // A direct name does not say what its cell is, so the lookups go from face to edge to
      // composite segment, and to a vertex last and only with a feature tag set.
      found = context->FindFace(id);
      if (found == nullptr) found = context->FindEdge(id);
      if (found == nullptr) found = context->FindCompositeSegment(id);
      if (found == nullptr && m_featureTag != 0) status = vertexPoint();
      break;
    default: break;
  }
  if (found != nullptr) {
    if (recordTag != nullptr) *recordTag = found->GetRecordTag();
    if (entity != nullptr)
      *entity = found;
    else if (made)
      delete found;
  }
  return status;
}

// Tests whether the faces around the entity's region match tokens 3 onward in cyclic order. It
// gathers the connected faces that carry the entity's text, walks their outline to list the
// outside faces, and compares that list with the tokens from a common starting point.
bool CC5TopoNameResolver::IsOrientedIncluded(CC5Entity** entity) {
  if (entity == nullptr || *entity == nullptr || m_featureTag < 1) return false;
  const std::int32_t t = (*entity)->GetRecordTag();
  CC5MfBrpScope* scope = LastScopeOfFeature(m_featureTag);
  if (scope == nullptr) return false;
  BuildNodeTexts(scope, false);
  const std::string* x = nullptr;
  for (const auto& [text, cell] : m_texts->cellsByText)
    if (cell == t) {
      x = &text;
      break;
    }
  if (x == nullptr) return false;
  CC5Entity* owner = (*entity)->GetOwner();
  CC5Entity* g = owner != nullptr ? owner->GetOwner() : nullptr;
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (g == nullptr || context == nullptr) return false;
  CC5MfBrpMap map(g->GetRecordIndex(), scope, nullptr, context->GetFileContext());
  CC5MfBrpMap::AddBody(&map, g->GetRecordIndex());
  const CC5MfBrpBody* body = nullptr;
  for (int i = 0; i < CC5MfBrpMap::GetBodyCount(&map); ++i)
    if (CC5MfBrpBody::GetBody(CC5MfBrpMap::GetBrpBody(&map, i)) == g->GetRecordIndex()) {
      body = CC5MfBrpMap::GetBrpBody(&map, i);
      break;
    }
  if (body == nullptr) return false;
  // The text of a cell: its first entry in key order.
  std::map<std::int32_t, const std::string*> textOf;
  for (const auto& [text, cell] : m_texts->cellsByText) textOf.emplace(cell, &text);
  // The same-named region around the cell, walked with an explicit stack.
  std::vector<std::int32_t> region{t};
  std::unordered_set<std::int32_t> inRegion{t};
  std::vector<std::int32_t> pending{t};
  while (!pending.empty()) {
    const std::int32_t cell = pending.back();
    pending.pop_back();
    std::vector<std::int32_t> next;
    CC5MfBrpBody::GetAdjacentFaces(body, cell, next);
    for (std::int32_t f : next) {
      const auto hit = textOf.find(f);
      // The insertion comes last in the condition so that a face with another text, or with none,
      // is never marked as part of the region.
      if (hit == textOf.end() || *hit->second != *x || !inRegion.insert(f).second) continue;
      region.push_back(f);
      pending.push_back(f);
    }
  }
  // The ring: from the largest tag of the region, along each face's edges from
  // the position after the edge it was entered by; faces outside the region
  // met on the way are collected in order. Iterative, one frame per face.
  std::vector<std::int32_t> ring, outside;
  std::unordered_set<std::int32_t> inRing;
  struct Frame {
    std::int32_t cell;
    std::vector<std::int32_t> edges;
    std::size_t position;
    std::size_t done;
  };
  std::vector<Frame> stack;
  const auto enter = [&](std::int32_t cell, long start) {
    Frame frame{cell, {}, 0, 0};
    CC5MfBrpBody::GetFaceEdges(body, cell, frame.edges);
    if (!frame.edges.empty() && inRing.insert(cell).second) ring.push_back(cell);
    const std::size_t n = frame.edges.size();
    // A negative start means the last edge, and other starts wrap round: entering a face of 4
    // edges by the one at index 3 gives start 4, hence position 0.
    frame.position = n == 0 ? 0 : start < 0 ? n - 1 : static_cast<std::size_t>(start) % n;
    stack.push_back(std::move(frame));
  };
  enter(*std::max_element(region.begin(), region.end()), -1);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.done >= top.edges.size()) {
      stack.pop_back();
      continue;
    }
    const std::int32_t e = top.edges[top.position];
    // Position and count are moved on before enter is called, because enter pushes onto the stack
    // and may invalidate top. When the walk comes back to this face it goes on with the following
    // edge.
    top.position = (top.position + 1) % top.edges.size();
    ++top.done;
    std::vector<std::int32_t> faces;
    CC5MfBrpBody::GetEdgeFaces(body, e, faces);
    std::int32_t into = 0;
    for (std::int32_t f : faces)
      if (f != top.cell && inRegion.count(f) != 0 && inRing.count(f) == 0) {
        into = f;
        break;
      }
    if (into != 0) {
      std::vector<std::int32_t> fe;
      CC5MfBrpBody::GetFaceEdges(body, into, fe);
      const auto q = std::find(fe.begin(), fe.end(), e);
      enter(into, q == fe.end() ? 0 : static_cast<long>(q - fe.begin()) + 1);
      continue;
    }
    // With no region face left to enter, the faces still unmarked on this edge lie outside the
    // region. Each is listed once, at its first meeting, which fixes the order compared below.
    for (std::int32_t f : faces)
      if (f != top.cell && inRing.count(f) == 0 && !Holds(outside, f)) outside.push_back(f);
  }
  const int tokens = GetTokenCount();
  if (tokens < 3) return false;
  const std::size_t n = static_cast<std::size_t>(tokens - 3);
  // There must be as many outside faces as tokens after the third. With exactly three tokens n is
  // 0, no start is found below and the answer is false.
  if (outside.size() != n) return false;
  const auto textMatches = [&](std::int32_t cell, const std::string& token) {
    const auto hit = textOf.find(cell);
    return hit != textOf.end() && EqualIgnoringCase(*hit->second, token);
  };
  std::size_t s = n;
  // Finds where the token sequence starts in the ring. With outside = {20, 21, 22} and token 3
  // equal to the text of 21, s is 1 and the faces 21, 22, 20 are compared with tokens 3, 4, 5. A
  // face without a text also ends the search and then fails that comparison.
  for (std::size_t i = 0; i < n; ++i)
    if (textOf.count(outside[i]) == 0 || textMatches(outside[i], m_tokens[3])) {
      s = i;
      break;
    }
  if (s == n) return false;
  for (std::size_t j = 0; j < n; ++j)
    if (!textMatches(outside[(s + j) % n], m_tokens[3 + j])) return false;
  return true;
}
