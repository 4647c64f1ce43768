// Round trip of persistent names on a read part: every face of a body's
// resolution scope is named by its node text (type "S"), every edge by the
// texts of its two faces (type "I"), and each name is resolved again from its
// stored readable form.
#pragma once

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/spec/CC5SpecBlock.h"

namespace names_test {

struct RoundTrip {
  int scopes = 0;          // resolution scopes walked
  int faces = 0;           // faces named
  int facesBack = 0;       // resolved to exactly that face
  int sharedTexts = 0;     // faces whose text another face of the scope has too
  int edges = 0;           // edges named
  int edgesBack = 0;       // resolved to exactly that edge
  int edgesAmong = 0;      // faces sharing several edges: resolved to those edges
  int narrowed = 0;        // shared-text faces named with a neighbour's text
  int narrowedBack = 0;    // resolved to exactly the faces of that text next to the neighbour
  std::set<std::int32_t> resolvedFaces;
  std::vector<std::string> failures;
};

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A readable stored name: 4 tag bytes (little-endian), then the text.
inline std::string StoredName(std::int32_t tag, const std::string& text) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(tag) >> (8 * i)) & 0xFF);
  return s + text;
}

inline std::string SubName(const std::string& text) { return std::to_string(text.size()) + "." + text + "0"; }

inline std::vector<std::int32_t> Resolved(CC5PartInside* part, const std::string& stored) {
  CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), part, true, 1);
  int count = 0;
  r.GetResolvedCount(&count);
  std::vector<std::int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(r.GetResolvedId(i));
  return out;
}

// The scope a stored name of feature f resolves in: the first scope under the
// feature's top-level body cell whose feature is an object of the container,
// else the last one.
inline CC5MfBrpScope* ResolutionScope(FeatureInterpretationContext* c, std::int32_t f) {
  const std::int32_t body = c->FindTopLevelBody(f);
  if (body == 0) return nullptr;
  CC5MfBrpScope* scope = nullptr;
  for (int i = 0; i < CC5MfBrpBlock::CountScopesByCellTag(c->GetBrepBlock(), body); ++i) {
    scope = CC5MfBrpBlock::GetScopeByCellTag(c->GetBrepBlock(), body, i);
    if (CC5SpecBlock::GetObjectById(c->GetFeatureBlock(), CC5MfBrpScope::GetFeatureTag(scope)) != nullptr) break;
  }
  return scope;
}

inline RoundTrip RunRoundTrip(CC5PartInside* part) {
  RoundTrip out;
  FeatureInterpretationContext* c = part->GetFeatureContext();
  if (c == nullptr) {
    out.failures.push_back("no feature context");
    return out;
  }
  std::set<const CC5MfBrpScope*> done;
  for (int s = 0; s < CC5MfBrpBlock::GetScopeCount(c->GetBrepBlock()); ++s) {
    const std::int32_t f = CC5MfBrpScope::GetFeatureTag(CC5MfBrpBlock::GetScope(c->GetBrepBlock(), s));
    CC5MfBrpScope* scope = ResolutionScope(c, f);
    if (scope == nullptr || !done.insert(scope).second) continue;
    ++out.scopes;
    CC5TopoNameResolver texts(part);
    texts.BuildNodeTexts(scope, false);
    // The faces of the scope with their texts; texts counted ignoring case.
    std::map<std::int32_t, std::string> faceText;
    std::map<std::string, int> uses;
    for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope); ++i) {
      const CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, i);
      if (node == nullptr) continue;
      const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(node);
      std::string text;
      texts.GetCellText(scope, cell, &text);
      ++uses[Lower(text)];
      if (c->FindFace(cell) != nullptr) faceText.emplace(cell, text);
    }
    std::map<std::int32_t, std::vector<std::int32_t>> edgeFaces;
    for (const auto& [face, text] : faceText) {
      ++out.faces;
      for (std::int32_t e : texts.GetFaceEdgeTags(face))
        if (edgeFaces[e].empty() || edgeFaces[e].back() != face) edgeFaces[e].push_back(face);
      if (uses[Lower(text)] != 1) {
        ++out.sharedTexts;
        continue;
      }
      const std::vector<std::int32_t> got = Resolved(part, StoredName(f, "Z10G47896B11.S." + SubName(text) + "."));
      if (got == std::vector<std::int32_t>{face}) {
        ++out.facesBack;
        out.resolvedFaces.insert(face);
      } else {
        out.failures.push_back("face " + std::to_string(face) + " " + text + ": " + std::to_string(got.size()));
      }
    }
    // A face whose text others share, named with the text of a neighbour
    // whose text is its own: the item's faces next to that neighbour.
    for (const auto& [face, text] : faceText) {
      if (uses[Lower(text)] == 1) continue;
      for (std::int32_t e : texts.GetFaceEdgeTags(face)) {
        const std::vector<std::int32_t>& pair = edgeFaces[e];
        if (pair.size() != 2) continue;
        const std::int32_t h = pair[0] == face ? pair[1] : pair[0];
        if (uses[Lower(faceText[h])] != 1) continue;
        std::vector<std::int32_t> expected;
        for (const auto& [g, t] : faceText) {
          std::vector<std::int32_t> common;
          if (Lower(t) == Lower(text) &&
              CC5TopoNameResolver::IntersectTags(texts.GetFaceEdgeTags(g), texts.GetFaceEdgeTags(h), &common))
            expected.push_back(g);
        }
        if (expected != std::vector<std::int32_t>{face}) continue;
        ++out.narrowed;
        const std::vector<std::int32_t> got =
            Resolved(part, StoredName(f, "Z10G47896B11.S." + SubName(text) + SubName(faceText[h]) + "."));
        if (got == expected)
          ++out.narrowedBack;
        else
          out.failures.push_back("narrowed face " + std::to_string(face) + ": " + std::to_string(got.size()));
        break;
      }
    }
    for (const auto& [edge, faces] : edgeFaces) {
      if (faces.size() != 2 || uses[Lower(faceText[faces[0]])] != 1 || uses[Lower(faceText[faces[1]])] != 1) continue;
      ++out.edges;
      std::vector<std::int32_t> common;
      CC5TopoNameResolver::IntersectTags(texts.GetFaceEdgeTags(faces[0]), texts.GetFaceEdgeTags(faces[1]), &common);
      const std::string name =
          "Z10G47896B11.I.S." + SubName(faceText[faces[0]]) + "S." + SubName(faceText[faces[1]]) + ".";
      const std::vector<std::int32_t> got = Resolved(part, StoredName(f, name));
      if (common.size() == 1 && got == std::vector<std::int32_t>{edge})
        ++out.edgesBack;
      else if (common.size() > 1 && got == common)
        ++out.edgesAmong;
      else
        out.failures.push_back("edge " + std::to_string(edge) + ": " + std::to_string(got.size()));
    }
  }
  return out;
}

}  // namespace names_test
