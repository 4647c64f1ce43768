/*
 * Works out the colour of a B-rep node from the feature data of a part and records where it came
 * from: a matching label (1), a feature's mesh colour (2), the owning body (3), the B-rep graph
 * (4) or a fixed colour for one body type (5). GetFaceColor walks the tree below the node,
 * children first, and lets later steps overwrite one shared record, so the node itself has the
 * last word. GetNodeColor instead tries the sources of a single node in a fixed order and stops at
 * the first hit. Labels are matched by building a topological name for the label and one for the
 * node and comparing the two strings.
 */
#include "reader/geometry/CC5EntSpecColor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/names/CC5LabelNames.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/names/CUtCharBuffer.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

using Node = CC5MfBrpNode;
using Obj = CC5SpecObject;

// Node walks and object climbs follow file-made links: depth and steps capped.
constexpr int kMaxDepth = 256;
constexpr int kMaxClimb = 4096;

// Null matches no type, so the result of a lookup can be tested directly.
bool IsType(const Obj* o, int family, int code) {
  return o != nullptr && Obj::GetTypeFamily(o) == family && Obj::GetTypeCode(o) == code;
}

// Type 77 counts as a body here, but SetDefaultBodyColor gives it a fixed colour of its own.
bool IsBody(const Obj* o) { return IsType(o, 8, 62) || IsType(o, 8, 77) || IsType(o, 8, 106); }

bool IsSolid(const Obj* o) { return IsType(o, 8, 10); }

// The object supplies the family and type code, so the record tells which kind of object the
// colour came from.
void Fill(ColorAttribution* record, const int rgb[3], int source, const Obj* o) {
  record->red = rgb[0];
  record->green = rgb[1];
  record->blue = rgb[2];
  record->source = source;
  record->family = Obj::GetTypeFamily(o);
  record->typeCode = Obj::GetTypeCode(o);
}

// The record becomes the object's mesh colour (source 2) when it has one.
void FillColorAttribution(ColorAttribution* record, const Obj* o) {
  int rgb[3] = {0, 0, 0};
  // An object without a colour leaves the record alone, so running this over several objects keeps
  // the last colour found.
  if (o != nullptr && Obj::GetMeshColor(o, rgb, false)) Fill(record, rgb, 2, o);
}

void ClearColorAttribution(ColorAttribution* record) { *record = ColorAttribution(); }

int ListCount(const Obj* o, const char* name) {
  return Obj::GetAttributeValue(o, name, kCC5SpecValSpecObject, nullptr);
}

std::string Hex(std::uint32_t v) {
  // Eight digits and the terminator fit in the buffer. The text is uppercase without prefix or
  // padding: 26 gives 1A.
  char digits[12];
  std::snprintf(digits, sizeof digits, "%X", v);
  return digits;
}

// The copy is malloc memory because the users of these names release them with free. A failed
// allocation gives null, which they treat as no name.
char* Copy(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

void ReadGraphColorBytes(const unsigned char* value, bool littleEndian, std::int32_t rgb[3]) {
  // Takes the low byte of three 4-byte integers that start at offset 2. Little-endian data has
  // them at 2, 6 and 10, big-endian data at 5, 9 and 13, all within the 18 bytes that the callers
  // require.
  const int at = littleEndian ? 2 : 5;
  for (int i = 0; i < 3; ++i) rgb[i] = value[at + 4 * i];
}

CC5EntSpecColor::CC5EntSpecColor(CC5MfBrpScope* const* scope, CC5MfBrpNode* const* node, CC5Entity* entity)
    : m_scope(scope != nullptr ? *scope : nullptr), m_node(node != nullptr ? *node : nullptr), m_entity(entity) {}

CC5SpecBlock* CC5EntSpecColor::Block() const { return m_part != nullptr ? m_part->GetSpecBlock() : nullptr; }

CC5SpecObject* CC5EntSpecColor::ProducingFeature(const CC5MfBrpNode* node) const {
  CC5SpecBlock* block = Block();
  if (block == nullptr || node == nullptr) return nullptr;
  return CC5SpecBlock::GetObjectById(block, Node::GetScopeFeatureTag(node));
}

int CC5EntSpecColor::GetFaceColor(int out[4], const CC5MfBrpNode* const* node) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (Block() == nullptr) return 1;
  const CC5MfBrpNode* n = node != nullptr ? *node : nullptr;
  ColorAttribution record;
  AttributeNode(&record, n);
  // Source 0 means that no rule gave a colour. The second walk can itself leave the source at 0
  // together with the plain default colour, so a 0 in out[3] does not mean that the first three
  // values are empty.
  if (record.source == 0) ApplyDefaultColors(&record, n);
  out[0] = record.red;
  out[1] = record.green;
  out[2] = record.blue;
  out[3] = record.source;
  return 0;
}

void CC5EntSpecColor::AttributeNode(ColorAttribution* record, const CC5MfBrpNode* node) {
  AttributeWalk(record, node, 0, false);
}

void CC5EntSpecColor::ApplyDefaultColors(ColorAttribution* record, const CC5MfBrpNode* node) {
  AttributeWalk(record, node, 0, true);
}

// Post-order: the children in index order, then the node (a node met again
// on its own path is not entered: a file-made cycle).
void CC5EntSpecColor::AttributeWalk(ColorAttribution* record, const CC5MfBrpNode* node, int depth, bool defaults) {
  if (node == nullptr || depth > kMaxDepth) return;
  // next is the index of the child to enter next; the node itself is handled once its children are
  // used up.
  struct Frame {
    const Node* node;
    int next;
  };
  std::vector<Frame> stack{{node, 0}};
  // Holds the nodes on the current path and not all nodes seen. A node shared by two parents is
  // therefore handled once under each, which matters because later writes win.
  std::unordered_set<const Node*> onPath{node};
  while (!stack.empty()) {
    Frame& top = stack.back();
    // At the depth cap the remaining children are left out, but the node itself is still handled
    // below.
    if (top.next < Node::GetStoredChildCount(top.node) && static_cast<int>(stack.size()) <= kMaxDepth) {
      // next is advanced before push_back, which may move the stack's storage and make top
      // invalid. The continue then fetches top afresh.
      const Node* child = Node::GetChild(top.node, top.next++);
      if (child != nullptr && onPath.insert(child).second) stack.push_back({child, 0});
      continue;
    }
    const Node* n = top.node;
    if (defaults) {
      if (Node::GetKind(n) == 0) SetDefaultBodyColor(record, n);
    } else {
      // This order sets the precedence within one node: the graph colour first, then the
      // operation's, then the label's, each able to overwrite the one before.
      FindGraphColorOfNode(record, n);
      AttributeToOperation(record, n);
      AttributeToLabels(record, n);
    }
    onPath.erase(n);
    stack.pop_back();
  }
}

void CC5EntSpecColor::FindGraphColorOfNode(ColorAttribution* record, const CC5MfBrpNode* node) {
  CC5SpecObject* f = ProducingFeature(node);
  if (f == nullptr) return;
  // A solid is recorded under the object that owns it, so the family and type code stored at the
  // end are the owner's.
  if (IsSolid(f)) f = Obj::GetOwner(f);
  CC5MfBrpBlock* brep = m_part != nullptr ? m_part->GetBrepBlock() : nullptr;
  const CC5BrpGraph* graph = CC5MfBrpBlock::GetBrpGraph(brep);
  std::int32_t link = 0;
  CC5MfBrpNode::GetFirstLinkId(node, &link);
  if (graph == nullptr || link == 0) return;
  CC5BrpAttribute* attribute = nullptr;
  CC5BrpGraph::FindAttribute(graph, &attribute, link);
  if (attribute == nullptr) return;
  CC5RawBytes* key = nullptr;
  CC5BrpAttribute::GetKeyBytes(attribute, &key);
  if (key == nullptr || CC5RawBytes::GetSize(key) != 4) return;
  const unsigned char* k = key->GetData();
  // The key must spell 6 with the lowest byte first, whatever the stream's byte order: 06 00 00 00
  // passes, while 00 00 00 06 reads as 100663296 and does not. The top byte is made unsigned
  // before the shift so that it cannot reach a sign bit.
  if ((k[0] | k[1] << 8 | k[2] << 16 | static_cast<std::uint32_t>(k[3]) << 24) != 6) return;
  CC5RawBytes* value = nullptr;
  CC5BrpAttribute::GetValueBytes(attribute, &value);
  if (value == nullptr || CC5RawBytes::GetSize(value) != 18) return;
  const CC5MfBrpStream* stream = CC5MfBrpBlock::GetStream(brep);
  const int little = stream != nullptr ? stream->IsLittleEndian() : -1;
  // Without a stream the byte order is unknown, so the record keeps its colour and source.
  if (little == 0 || little == 1) {
    // The three values are written through the address of red, so red, green and blue must stay
    // adjacent and in this order in ColorAttribution.
    ReadGraphColorBytes(value->GetData(), little == 1, &record->red);
    record->source = 4;
  }
  record->family = Obj::GetTypeFamily(f);
  record->typeCode = Obj::GetTypeCode(f);
}

void CC5EntSpecColor::AttributeToOperation(ColorAttribution* record, const CC5MfBrpNode* node) {
  const CC5SpecObject* f = ProducingFeature(node);
  if (f == nullptr) return;
  // A node of kind 0 takes the colour of the feature that produced it. For other kinds the feature
  // must be a solid, and the operation that owns it is asked whether it lists this node.
  if (Node::GetKind(node) == 0) {
    // This type discards what the children gave, even when it has no mesh colour to put in its
    // place.
    if (IsType(f, 9, 57)) ClearColorAttribution(record);
    FillColorAttribution(record, f);
    if (IsType(f, 9, 29)) CheckHoleTool(record, f);
    if (IsSolid(f)) {
      const CC5SpecObject* o = Obj::GetOwner(f);
      // A solid without an owner, or directly under a body, has no operation to ask.
      if (o == nullptr || IsBody(o)) return;
      if (Obj::GetTypeFamily(o) == 9) {
        const int code = Obj::GetTypeCode(o);
        if (code == 11 || code == 22 || code == 39 || code == 40 || code == 57) ClearColorAttribution(record);
        // The items are read before the operation itself, so the operation's own mesh colour, when
        // it has one, beats the colours of its items.
        if (code == 12 || code == 30 || code == 34 || code == 55) ColorFromPatternItems(record, o, "Item");
      }
      FillColorAttribution(record, o);
    }
    return;
  }
  if (!IsSolid(f)) return;
  const CC5SpecObject* o = Obj::GetOwner(f);
  if (Obj::GetTypeFamily(o) != 9) return;
  switch (Obj::GetTypeCode(o)) {
    case 14: MatchOperationFaces(record, node, o, "SupportToDraft"); break;
    case 45: MatchOperationFaces(record, node, o, "FaceList"); break;
    case 63: MatchOperationFaces(record, node, o, "FaceSupport"); break;
    case 49:
      // A label colour survives this operation; a colour from any other source is dropped.
      if (record->source != 1) ClearColorAttribution(record);
      break;
    default: break;
  }
}

void CC5EntSpecColor::CheckHoleTool(ColorAttribution* record, const CC5SpecObject* hole) {
  // Follows the hole's "ResultIN", its "GenerTool" and the first "_FtrList" entry. The colour of
  // "ResultIN" counts just when this chain leads back to the hole, compared by tag.
  const CC5SpecObject* r = Obj::GetAttributeObject(hole, "ResultIN", 0);
  const CC5SpecObject* g = Obj::GetAttributeObject(r, "GenerTool", 0);
  const CC5SpecObject* l = Obj::GetAttributeObject(g, "_FtrList", 0);
  if (r != nullptr && g != nullptr && l != nullptr && Obj::GetTag(l) == Obj::GetTag(hole))
    FillColorAttribution(record, r);
}

void CC5EntSpecColor::ColorFromPatternItems(ColorAttribution* record, const CC5SpecObject* pattern,
                                            const char* attribute) {
  // With several coloured items the last one in the list wins.
  for (int i = 0; i < ListCount(pattern, attribute); ++i)
    FillColorAttribution(record, Obj::GetAttributeObject(pattern, attribute, i));
}

bool CC5EntSpecColor::LabelDesignates(const CC5SpecObject* label, const CC5MfBrpNode* node, bool testStrategy) {
  // One matching support is enough. A support whose name cannot be built is passed over and does
  // not end the search.
  for (int s = 0; s < ListCount(label, "_Support"); ++s) {
    char* labelName = BuildLabelName(Obj::GetAttributeObject(label, "_Support", s));
    if (labelName == nullptr) continue;
    char* nodeName = BuildNodeName(node);
    bool taken = false;
    if (nodeName != nullptr)
      taken = MatchTopoNames(nodeName, labelName) == 1 && (!testStrategy || StrategyAccepts(label, node, labelName));
    // Both names are released before the early return; free accepts the null that BuildNodeName
    // may give.
    std::free(nodeName);
    std::free(labelName);
    if (taken) return true;
  }
  return false;
}

void CC5EntSpecColor::MatchOperationFaces(ColorAttribution* record, const CC5MfBrpNode* node,
                                          const CC5SpecObject* operation, const char* attribute) {
  ColorAttribution temporary;
  FillColorAttribution(&temporary, operation);
  // Without a colour for the operation a match could not change anything, so the costly name
  // comparisons are skipped.
  if (temporary.source == 0) return;
  for (int i = 0; i < ListCount(operation, attribute); ++i) {
    const CC5SpecObject* o = Obj::GetAttributeObject(operation, attribute, i);
    if (!IsType(o, 8, 19) && !IsType(o, 8, 25)) continue;
    for (int j = 0; j < ListCount(o, "Label"); ++j) {
      const CC5SpecObject* label = Obj::GetAttributeObject(o, "Label", j);
      if (!IsType(label, 7, 5)) continue;
      // The label's strategy is not asked here, unlike in FindLabelColor. A match replaces the
      // whole record, including a label colour that came from a child.
      if (LabelDesignates(label, node, false)) {
        *record = temporary;
        return;
      }
    }
  }
}

void CC5EntSpecColor::AttributeToLabels(ColorAttribution* record, const CC5MfBrpNode* node) {
  const CC5SpecObject* f = ProducingFeature(node);
  if (f == nullptr) return;
  if (Node::GetKind(node) == 0) {
    FindLabelColor(node, f, record);
    // The owner is searched second, so its label colour replaces one found on the solid itself.
    if (IsSolid(f)) FindLabelColor(node, Obj::GetOwner(f), record);
    return;
  }
  if (!IsSolid(f)) return;
  const CC5SpecObject* o = Obj::GetOwner(f);
  if (Obj::GetTypeFamily(o) != 9) return;
  // For kinds other than 0 the solid's own labels are not searched, just those of its owner, and
  // then for the listed type codes alone.
  const int code = Obj::GetTypeCode(o);
  if (code == 32 || code == 33 || code == 14 || code == 45 || code == 63 || code == 48 || code == 49)
    FindLabelColor(node, o, record);
}

void CC5EntSpecColor::FindLabelColor(const CC5MfBrpNode* node, const CC5SpecObject* feature,
                                     ColorAttribution* record) {
  if (feature == nullptr) return;
  // The list is read from its end and the first match returns, so of several matching entries the
  // one listed last wins.
  for (int i = ListCount(feature, "_FtrList") - 1; i >= 0; --i) {
    const CC5SpecObject* o = Obj::GetAttributeObject(feature, "_FtrList", i);
    int rgb[3] = {0, 0, 0};
    // An entry without a usable colour is dropped here, before any label name is built for it.
    if ((!IsType(o, 8, 19) && !IsType(o, 8, 25)) || !Obj::GetMeshColorIfColorKind(o, rgb)) continue;
    for (int j = 0; j < ListCount(o, "Label"); ++j) {
      const CC5SpecObject* label = Obj::GetAttributeObject(o, "Label", j);
      if (!IsType(label, 7, 5) || !LabelDesignates(label, node, true)) continue;
      // The family and type code stored are those of the searched feature, not of the list entry
      // that carries the colour.
      Fill(record, rgb, 1, feature);
      return;
    }
  }
}

void CC5EntSpecColor::SetDefaultBodyColor(ColorAttribution* record, const CC5MfBrpNode* node) {
  CC5SpecObject* f = ProducingFeature(node);
  if (f == nullptr) return;
  const CC5SpecObject* b = FindOwningBody(f);
  if (b == nullptr) return;
  if (IsType(b, 8, 77)) {
    const int rgb[3] = {176, 140, 185};
    Fill(record, rgb, 5, b);
    return;
  }
  // The plain default goes in first and keeps source 0. It is replaced when GetBodyColor reports
  // 3; otherwise the record still reads as having no colour of its own.
  record->red = 210;
  record->green = 210;
  record->blue = 255;
  record->source = 0;
  // GetBodyColor leaves this array alone when it finds nothing, so the zeros are what makes the
  // test for 3 reliable.
  int out[4] = {0, 0, 0, 0};
  GetBodyColor(&b, out);
  if (out[3] == 3) {
    record->red = out[0];
    record->green = out[1];
    record->blue = out[2];
    record->source = 3;
  }
}

CC5SpecObject* CC5EntSpecColor::FindOwningBody(CC5SpecObject* object) const {
  CC5SpecObject* at = object;
  // The climb follows owners but can also jump to a tool, so the steps are counted to end it when
  // the links form a loop.
  for (int step = 0; at != nullptr && step < kMaxClimb; ++step) {
    if (Obj::IsBooleanOperation(at)) {
      // A Boolean operation leads to its tool body and not to its owner. "ToolList" is preferred
      // to "SecondOperand", and type 62 to type 106. When no such body is found, the climb goes on
      // through the owner.
      const char* name = ListCount(at, "ToolList") > 0 ? "ToolList" : "SecondOperand";
      const CC5SpecAttribute* a = Obj::FindAttribute(at, name);
      if (a != nullptr) {
        CC5SpecObject* tool = CC5SpecAttribute::FindObjectOfType(a, 8, 62);
        if (tool == nullptr) tool = CC5SpecAttribute::FindObjectOfType(a, 8, 106);
        if (tool != nullptr) {
          at = tool;
          continue;
        }
      }
    }
    if (IsBody(at)) return at;
    at = Obj::GetOwner(at);
  }
  return nullptr;
}

void CC5EntSpecColor::GetBodyColor(const CC5SpecObject* const* object, int out[4]) {
  const CC5SpecObject* o = object != nullptr ? *object : nullptr;
  CC5SpecBlock* block = Block();
  std::unordered_set<std::int32_t> visited;
  // The visited tags end the search when the tool paths lead back to a body that was already
  // tried.
  while (o != nullptr && IsBody(o) && visited.insert(Obj::GetTag(o)).second) {
    int rgb[3] = {0, 0, 0};
    if (Obj::GetMeshColor(o, rgb, false)) {
      out[0] = rgb[0];
      out[1] = rgb[1];
      out[2] = rgb[2];
      out[3] = 3;
      return;
    }
    // A body without a colour passes the search on to the last entry of its tool path: with a
    // length of 3 that is index 2. An empty path ends the search, and out keeps what the caller
    // put there.
    const int n = CC5SpecBlock::GetToolPathLength(block, Obj::GetTag(o));
    if (n < 1) return;
    o = CC5SpecBlock::GetObjectById(block, CC5SpecBlock::GetToolPathTag(block, Obj::GetTag(o), n - 1));
  }
}

int CC5EntSpecColor::GetNodeColor(const CC5MfBrpNode* node, int out[4]) {
  CC5SpecBlock* block = Block();
  const CC5MfBrpScope* scope = node != nullptr ? Node::GetScope(node) : nullptr;
  // -1 stands for a missing node, block or scope and -2 for a feature that was not found. The
  // answer is otherwise 1, even when no colour turned up and out was not written, so a caller must
  // preset out to tell the two apart.
  if (node == nullptr || block == nullptr || scope == nullptr) return -1;
  const CC5SpecObject* f = CC5SpecBlock::GetObjectById(block, CC5MfBrpScope::GetFeatureTag(scope));
  if (f == nullptr) return -2;
  ColorAttribution record;
  // The sources are asked in the order label, graph, feature mesh, body. The record can be reused
  // for the graph step because FindLabelColor changes it just on a match.
  FindLabelColor(node, f, &record);
  const auto give = [&](int source) {
    out[0] = record.red;
    out[1] = record.green;
    out[2] = record.blue;
    out[3] = source;
  };
  if (record.source == 1) {
    give(1);
    return 1;
  }
  FindGraphColorOfNode(&record, node);
  if (record.source == 4) {
    give(4);
    return 1;
  }
  int rgb[3] = {0, 0, 0};
  if (Obj::GetMeshColor(f, rgb, false)) {
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    out[3] = 2;
    return 1;
  }
  const CC5SpecObject* o = Obj::GetOwner(f);
  if (o == nullptr) return 1;
  if (Obj::GetTypeFamily(f) == 0 && Obj::GetTypeCode(o) == 77) {
    std::int32_t type = -1;
    Obj::GetAttributeInt(o, "_Type", &type);
    const int listed = CC5SpecBlock::GetToolPathLength(block, Obj::GetTag(o));
    if (type == 1 && listed >= 1) {
      // The search starts here from the first tool path entry, index 0, whereas the steps inside
      // GetBodyColor take the last one.
      o = CC5SpecBlock::GetObjectById(block, CC5SpecBlock::GetToolPathTag(block, Obj::GetTag(o), 0));
      if (o == nullptr || (Obj::GetTypeFamily(o) != 0 && Obj::GetTypeCode(o) != 77)) return 1;
    }
  }
  GetBodyColor(&o, out);
  return 1;
}

// Children first, then the node; the answer is the node's own. The walk is
// iterative: a child met again on its own path (a file-made cycle) is not
// entered, and the depth is capped.
int CC5EntSpecColor::FindGraphColor(int out[4], const CC5MfBrpNode* node) {
  CC5MfBrpBlock* brep = m_part != nullptr ? m_part->GetBrepBlock() : nullptr;
  if (node == nullptr || brep == nullptr) return 9;
  struct Frame {
    const Node* node;
    int next;
  };
  std::vector<Frame> stack{{node, 0}};
  std::unordered_set<const Node*> onPath{node};
  int code = 9;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < Node::GetStoredChildCount(top.node) && static_cast<int>(stack.size()) <= kMaxDepth) {
      const Node* child = Node::GetChild(top.node, top.next++);
      if (child != nullptr && onPath.insert(child).second) stack.push_back({child, 0});
      continue;
    }
    // The root is handled last, so its code is the one returned. Descendants write to out as well,
    // so out answers for this node just when the result is 0.
    code = GraphColorOfNode(out, top.node, brep);
    onPath.erase(top.node);
    stack.pop_back();
  }
  return code;
}

int CC5EntSpecColor::GraphColorOfNode(int out[4], const CC5MfBrpNode* node, const CC5MfBrpBlock* brep) {
  const CC5BrpGraph* graph = CC5MfBrpBlock::GetBrpGraph(brep);
  // Each refusal has its own number, 1 to 8 in the order of the checks, and -1 is a key object
  // without data. 0 is the one success and comes with 11 in out[3]. The key and size tests match
  // those in FindGraphColorOfNode, so a change to the format belongs in both.
  if (graph == nullptr) return 1;
  std::int32_t link = 0;
  CC5MfBrpNode::GetFirstLinkId(node, &link);
  if (link == 0) return 2;
  CC5BrpAttribute* attribute = nullptr;
  CC5BrpGraph::FindAttribute(graph, &attribute, link);
  if (attribute == nullptr) return 3;
  CC5RawBytes* key = nullptr;
  CC5BrpAttribute::GetKeyBytes(attribute, &key);
  if (key == nullptr) return 4;
  if (CC5RawBytes::GetSize(key) != 4) return 5;
  if (key->GetData() == nullptr) return -1;
  const unsigned char* k = key->GetData();
  if ((k[0] | k[1] << 8 | k[2] << 16 | static_cast<std::uint32_t>(k[3]) << 24) != 6) return 6;
  CC5RawBytes* value = nullptr;
  CC5BrpAttribute::GetValueBytes(attribute, &value);
  if (value == nullptr) return 7;
  if (CC5RawBytes::GetSize(value) != 18) return 8;
  const CC5MfBrpStream* stream = CC5MfBrpBlock::GetStream(brep);
  std::int32_t rgb[3] = {0, 0, 0};
  // Anything but a stream that answers 1 is read at the big-endian offsets.
  ReadGraphColorBytes(value->GetData(), stream != nullptr && stream->IsLittleEndian() == 1, rgb);
  out[0] = rgb[0];
  out[1] = rgb[1];
  out[2] = rgb[2];
  out[3] = 11;
  return 0;
}

void CC5EntSpecColor::GetCellIds(const CC5MfBrpNode* node, int* count, std::int32_t** ids) {
  // A null node leaves count and ids as the caller set them.
  if (node == nullptr) return;
  CC5TopoNameResolver resolver(m_part);
  resolver.ResolveNode(node);
  resolver.GetResolvedIds(count, ids);
}

int CC5EntSpecColor::GetPersistentID(const CC5MfBrpNode* node, CC5Object** id) {
  if (id != nullptr) *id = nullptr;
  if (node == nullptr || id == nullptr) return -1;
  CC5TopoNameResolver resolver(m_part);
  auto* identifier = new (std::nothrow) CC5PersistentIDInside(1);
  if (identifier == nullptr) return -1;
  *id = identifier;
  // Just -1 counts as failure. The new object is then deleted and the output cleared, so the
  // caller is not left with a dangling pointer.
  if (resolver.GetPersistentID(node, identifier) == -1) {
    delete identifier;
    *id = nullptr;
    return -1;
  }
  return 1;
}

char* CC5EntSpecColor::BuildNodeName(const CC5MfBrpNode* node) {
  // The name starts with the same "2" that BuildLabelName puts before the terms it writes itself,
  // so that the two strings can be compared.
  CUtCharBuffer text("2");
  CC5TopoNameResolver resolver(m_part);
  std::string scratch;
  if (resolver.GetNodeName(node, &text, &scratch) == -1 || text.GetText() == nullptr) return nullptr;
  return Copy(text.GetText());
}

void CC5EntSpecColor::AppendNested(const CC5SpecObject* object, std::string* text, int depth) const {
  CC5SpecBlock* block = Obj::GetBlock(object);
  // Entry 0 is the object's own id, which the calling term has already dealt with, so the nested
  // objects start at 1.
  for (int i = 1; i < Obj::GetIdListCount(object); ++i) {
    const CC5SpecObject* sub = CC5SpecBlock::GetObjectById(block, Obj::GetIdListItem(object, i));
    // A missing object and a direct reference to itself are passed over. Longer loops end at the
    // depth test in the two term writers.
    if (sub == nullptr || sub == object) continue;
    // More than two ids with a zero in front mark an S term; BuildLabelName applies the same test
    // to the outermost object.
    if (Obj::GetIdListCount(sub) > 2 && Obj::GetIdListItem(sub, 0) == 0)
      AppendSTerm(sub, text, depth + 1);
    else
      AppendETerm(sub, text, depth + 1);
  }
}

void CC5EntSpecColor::AppendETerm(const CC5SpecObject* object, std::string* text, int depth) const {
  if (depth > kMaxDepth) return;
  *text += "(E,";
  *text += Hex(static_cast<std::uint32_t>(Obj::GetIdListItem(object, 0)));
  const int n = Obj::GetIntListCount(object);
  // Exactly four integers are the bytes of one number, lowest first. With id 10 and the items 52,
  // 18, 0, 0 the number is hexadecimal 1234 and the term is (E,A,*1234). A value of 0 leaves the
  // star alone, and nested objects are not written in this form.
  if (n == 4) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | (static_cast<std::uint32_t>(Obj::GetIntListItem(object, i)) & 0xFF);
    *text += ",*";
    if (value != 0) *text += Hex(value);
    *text += ")";
    return;
  }
  if (n >= 5) {
    *text += ",";
    // The items from index 4 on are character codes counted from 48, the digit 0: 49 gives 1 and
    // 58 gives A. 45 gives a minus sign and other codes below 48 are dropped, so 45, 49, 58
    // becomes -1A.
    for (int i = 4; i < n; ++i) {
      const std::int32_t item = Obj::GetIntListItem(object, i);
      if (item < 48) {
        if (item == 45) *text += "-";
      } else {
        *text += Hex(static_cast<std::uint32_t>(item - 48));
      }
    }
  }
  AppendNested(object, text, depth);
  *text += ")";
}

void CC5EntSpecColor::AppendSTerm(const CC5SpecObject* object, std::string* text, int depth) const {
  if (depth > kMaxDepth) return;
  *text += "(S";
  // A zero id is left out. The ids 0, x, y, where x and y are plain objects with the ids 10 and
  // 11, give (S(E,A)(E,B)).
  if (const std::int32_t id = Obj::GetIdListItem(object, 0); id != 0) {
    *text += ',';
    *text += Hex(static_cast<std::uint32_t>(id));
  }
  AppendNested(object, text, depth);
  *text += ")";
}

char* CC5EntSpecColor::BuildLabelName(const CC5SpecObject* object) {
  if (object == nullptr) return nullptr;
  std::string text;
  if (IsType(object, 7, 8)) {
    const unsigned char* data = nullptr;
    const int c = CC5SpecAttribute::GetRawBytes(Obj::FindAttribute(object, "_Label"), &data);
    // A text with a zero byte before its stated length is refused.
    if (c < 1 || data == nullptr || static_cast<std::size_t>(c) > strnlen(reinterpret_cast<const char*>(data), static_cast<std::size_t>(c) + 1))
      return nullptr;
    const std::string t(reinterpret_cast<const char*>(data), static_cast<std::size_t>(c));
    std::vector<std::int32_t> tags;
    for (int i = 0; i < ListCount(object, "_SpecList"); ++i)
      tags.push_back(Obj::GetTag(Obj::GetAttributeObject(object, "_SpecList", i)));
    std::size_t pairs = 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) pairs += t[i] == '(' && t[i + 1] == 'E' ? 1 : 0;
    // The stored text has "(E" without ids, and each one takes the next tag from "_SpecList".
    // Equal counts keep next inside tags. With the tags 10 and 11, 2(S(E)(E)) becomes
    // 2(S(E,A)(E,B)).
    if (pairs != tags.size()) return nullptr;
    std::size_t next = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      text += t[i];
      if (i > 0 && t[i - 1] == '(' && t[i] == 'E') {
        text += ',';
        text += Hex(static_cast<std::uint32_t>(tags[next++]));
      }
    }
  } else if (Obj::GetRecordKind(object) == 3) {
    text.push_back('2');  // text is empty here
    if (Obj::GetIdListCount(object) >= 3 && Obj::GetIdListItem(object, 0) == 0)
      AppendSTerm(object, &text, 0);
    else
      AppendETerm(object, &text, 0);
  } else {
    return nullptr;
  }
  // A '#' marks a reference that has to be expanded before names can be compared. When the
  // expansion gives nothing the result is null, which callers read as no name.
  if (text.find('#') != std::string::npos) {
    char* expanded = nullptr;
    CC5TopoNameResolver::ExpandReferences(text.c_str(), &expanded);
    return expanded;
  }
  return Copy(text);
}

bool CC5EntSpecColor::StrategyAccepts(const CC5SpecObject* label, const CC5MfBrpNode* node, const char* labelName) {
  CC5SpecVal* value = nullptr;
  // A label without a strategy string is refused; to accept without further tests the string has
  // to be "None".
  if (Obj::GetAttributeValue(label, "_Strategy", kCC5SpecValString, &value) < 1) return false;
  const char* strategy = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(value), 0);
  if (strategy == nullptr) return false;
  const CC5SpecObject* f = ProducingFeature(node);
  if (Node::GetKind(node) != 0) f = Obj::GetOwner(f);
  if (std::strcmp(strategy, "None") == 0) return true;
  CC5TopoNameResolver* resolver = nullptr;
  bool answer = false;
  if (std::strcmp(strategy, "AtLeastOneNoSharedIncluded") == 0) {
    // For type code 48 the examined node itself sets the feature tag and the cell to look for. In
    // the other cases k is null, and both come from m_scope and m_node.
    const CC5MfBrpNode* k = Obj::GetTypeCode(f) == 48 ? node : nullptr;
    resolver = CreateLabelResolver(label, labelName, k);
    answer = AnyResolvedCellMatches(resolver, k);
  } else if (std::strcmp(strategy, "AllPartiallySharedIncluded") == 0) {
    resolver = CreateLabelResolver(label, labelName, nullptr);
    answer = AnyResolvedCellMatches(resolver, nullptr);
  } else if (std::strcmp(strategy, "AllOrientedIncluded") == 0) {
    resolver = CreateLabelResolver(label, labelName, nullptr);
    answer = IsOrientedIncluded(resolver);
  }
  // An unknown strategy reaches this point with a null resolver and the answer false; deleting
  // null does nothing.
  delete resolver;
  return answer;
}

CC5TopoNameResolver* CC5EntSpecColor::CreateLabelResolver(const CC5SpecObject* label, const char* labelName,
                                                          const CC5MfBrpNode* node) {
  const int limits = ListCount(label, "_Limits");
  // At least one "_Limits" entry is required. The null result reads as no match in both functions
  // that receive it.
  if (limits < 1 || labelName == nullptr) return nullptr;
  auto* resolver = new (std::nothrow) CC5TopoNameResolver(m_part);
  if (resolver == nullptr) return nullptr;
  resolver->SetFeatureTag(node != nullptr ? Node::GetScopeFeatureTag(node) : CC5MfBrpScope::GetFeatureTag(m_scope));
  resolver->AddName("Z");
  resolver->AddName("S");
  resolver->AddName(labelName);
  for (int i = 0; i < limits; ++i) {
    char* name = BuildLabelName(Obj::GetAttributeObject(label, "_Limits", i));
    // A limit whose name cannot be built is left out, and the remaining ones still count.
    if (name == nullptr) continue;
    resolver->AddName(name);
    std::free(name);
  }
  return resolver;
}

bool CC5EntSpecColor::AnyResolvedCellMatches(CC5TopoNameResolver* resolver, const CC5MfBrpNode* node) {
  if (resolver == nullptr) return false;
  // Resolve must run before the count and the entities are asked for.
  resolver->Resolve();
  int count = 0;
  if (resolver->GetResolvedCount(&count) == 0) return false;
  const CC5MfBrpNode* own = node != nullptr ? node : m_node;
  if (own == nullptr) return false;
  const std::int32_t cell = Node::GetFirstCellTag(own);
  for (int i = 0; i < count; ++i) {
    std::int32_t tag = 0;
    CC5Entity* entity = nullptr;
    resolver->GetResolvedEntity(i, &tag, &entity);
    // Faces and edges belong to the feature context; a point is new.
    const bool point = entity != nullptr && entity->GetType() >= 10 && entity->GetType() <= 12;
    // The match is worked out before the delete because it reads the entity. The delete in turn
    // comes before the return, so a matching point is released too.
    const bool matched = entity != nullptr && entity->GetRecordTag() == cell;
    if (point) delete entity;
    if (matched) return true;
  }
  return false;
}

bool CC5EntSpecColor::IsOrientedIncluded(CC5TopoNameResolver* resolver) {
  if (resolver == nullptr) return false;
  // The call gets the address of a local copy, so m_entity stays the same even if the pointer is
  // changed.
  CC5Entity* entity = m_entity;
  return resolver->IsOrientedIncluded(&entity);
}

const CC5Entity* CC5TopOwner(const CC5Entity* entity) {
  if (entity == nullptr) return nullptr;
  const CC5Entity* document = entity->GetDocument();
  const CC5Entity* top = entity;
  // Stops just below the document: for a chain of entity, A, B and document the result is B. An
  // entity without an owner is its own top, and after kMaxClimb steps the entity reached so far is
  // returned.
  for (int step = 0; step < kMaxClimb; ++step) {
    const CC5Entity* owner = top->GetOwner();
    if (owner == nullptr || owner == document) break;
    top = owner;
  }
  return top;
}

void CC5FindEntityNode(const CC5Entity* top, const CC5Entity* entity, CC5MfBrpScope** scope, CC5MfBrpNode** node) {
  // scope and node are not written when something is missing, so the caller must set them
  // beforehand.
  if (top == nullptr || entity == nullptr || entity->GetDocument() == nullptr) return;
  FeatureInterpretationContext* context = entity->GetDocument()->GetFeatureContext();
  if (context != nullptr) context->FindBrpBody(top->GetRecordTag(), entity->GetRecordTag(), scope, node);
}
