/*
 * Walks the solid groups of a part down to their faces and loop edges, describes each one it meets
 * in a row, and turns the rows into text. InfoCollectCellIds does the walk and hands each cell
 * with its group to Identify, which gathers the persistent ids, node text, colour and producing
 * feature. The walk deletes a cell as soon as it is done with it, so the rows keep values and no
 * pointers. An edge entered in two loops gives two rows, as nothing merges them.
 */
#include "tools/v5info/InfoTopologyIds.h"

#include <cstdio>

#include "reader/documents/C5PartInside.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "reader/geometry/CC5EntSpecColor.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/names/CUtCharBuffer.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace catv5::tools {
namespace {

// The face flag must match the cell's real class, since it picks the static_cast. The cell stays
// the caller's to delete, and a row is added even when neither an id nor a node is found.
void Identify(CC5PartInside* part, const CC5Entity* group, CC5Entity* cell, bool face, std::vector<InfoCellIdRow>* out) {
  InfoCellIdRow row;
  row.face = face;
  row.tag = cell->GetRecordTag();
  CC5Object* id = nullptr;
  const bool made = face ? static_cast<CC5Face*>(cell)->GetPersistentID(&id)
                         : static_cast<CC5CurveSegment*>(cell)->GetPersistentID(&id);
  if (made) {
    auto* inside = static_cast<CC5PersistentIDInside*>(id);
    for (int p = 0; p < inside->GetPathCount(); ++p) {
      int count = 0;
      std::int32_t* ids = nullptr;
      inside->GetIds(p, &count, &ids);
      // The ids are copied before inside is deleted. When GetPersistentID fails, the list stays
      // empty and prints as "none".
      row.ids.emplace_back(ids, ids + count);
    }
    delete inside;
  }
  CC5MfBrpScope* scope = nullptr;
  CC5MfBrpNode* node = nullptr;
  CC5FindEntityNode(group, cell, &scope, &node);
  if (node != nullptr) {
    CUtCharBuffer text("2");
    CC5TopoNameResolver names(part);
    names.AppendNodeText(node, &text);
    if (text.GetText() != nullptr) row.text = text.GetText();
  }
  // Scope and node go in by address, so the feature lookup further down uses the node as these
  // colour calls leave it, while the name text above comes from the node as first found.
  CC5EntSpecColor colour(&scope, &node, cell);
  colour.SetPart(part);
  int rgb[4] = {0, 0, 0, 0};
  colour.GetFaceColor(rgb, &node);
  row.rgb[0] = rgb[0];
  row.rgb[1] = rgb[1];
  row.rgb[2] = rgb[2];
  row.source = rgb[3];
  // The producing feature of the node; a "Solid" stands for its owner.
  CC5SpecBlock* block = part->GetSpecBlock();
  CC5SpecObject* f = node != nullptr ? CC5SpecBlock::GetObjectById(block, CC5MfBrpNode::GetScopeFeatureTag(node)) : nullptr;
  // The step to the owner is taken once, not repeated; an object without an owner is reported
  // itself.
  if (f != nullptr && CC5SpecObject::GetTypeFamily(f) == 8 && CC5SpecObject::GetTypeCode(f) == 10 &&
      CC5SpecObject::GetOwner(f) != nullptr)
    f = CC5SpecObject::GetOwner(f);
  if (f != nullptr) {
    row.feature = CC5SpecObject::GetTag(f);
    if (const char* n = CC5SpecObject::GetName(f)) row.featureName = n;
    const char* type = CC5SpecObject::GetTypeName(f);
    if (type == nullptr) type = CC5SpecObject::GetLateType(f);
    if (type != nullptr) row.featureType = type;
    if (const CC5SpecObject* b = colour.FindOwningBody(f)) row.body = CC5SpecObject::GetTag(b);
  }
  out->push_back(std::move(row));
}

}  // namespace

std::vector<InfoCellIdRow> InfoCollectCellIds(CC5PartInside* part) {
  std::vector<InfoCellIdRow> out;
  FeatureInterpretationContext* context = part->GetFeatureContext();
  const V5FileContext* c = part->GetFileContext();
  if (context == nullptr || c == nullptr) return out;
  for (int i = 0; i < context->GetTopLevelRecordCount(); ++i) {
    CC5Entity* group = context->FindGroup(CgmGetRecordTag(c->Type500Records[i], c));
    auto* g = dynamic_cast<CC5Group*>(group);
    // A null group fails the cast too. The group is not deleted here, unlike the children, bodies,
    // skins, faces, loops and edges reached through it.
    if (g == nullptr || g->GetType() != kCC5SolidGroupType) continue;
    for (int k = 0; k < g->GetChildCount(); ++k) {
      CC5Entity* child = g->GetChild(k);
      auto* solid = dynamic_cast<CC5Solid*>(child);
      // The null tests sit in the loop conditions, so a child that is no solid skips the loop but
      // still reaches its delete.
      for (int b = 0; solid != nullptr && b < solid->GetBodyCount(); ++b) {
        CC5Body* body = solid->GetBody(b);
        for (int s = 0; body != nullptr && s < body->GetSkinCount(); ++s) {
          CC5Skin* skin = body->GetSkin(s);
          for (int f = 0; skin != nullptr && f < skin->GetFaceCount(); ++f) {
            CC5Face* face = skin->GetFace(f);
            if (face == nullptr) continue;
            Identify(part, group, face, true, &out);
            for (int l = 0; l < face->GetLoopCount(); ++l) {
              CC5Loop* loop = face->GetLoop(l);
              for (int e = 0; loop != nullptr && e < loop->GetEdgeCount(); ++e)
                if (CC5Entity* edge = loop->GetEdge(e)) {
                  Identify(part, group, edge, false, &out);
                  delete edge;
                }
              delete loop;
            }
            delete face;
          }
          delete skin;
        }
        delete body;
      }
      delete child;
    }
  }
  return out;
}

// Dots join the ids of one path and bars separate paths: {{1, 2}, {3}} prints as "id 1.2 | 3".
std::string InfoFormatCellIds(const std::vector<InfoCellIdRow>& rows) {
  std::string text;
  char line[512];
  for (const InfoCellIdRow& r : rows) {
    std::snprintf(line, sizeof line, "    %s tag %d: id", r.face ? "face" : "edge", r.tag);
    text += line;
    if (r.ids.empty()) text += " none";
    for (std::size_t p = 0; p < r.ids.size(); ++p) {
      text += p == 0 ? " " : " | ";
      for (std::size_t k = 0; k < r.ids[p].size(); ++k) {
        if (k > 0) text += '.';
        text += std::to_string(r.ids[p][k]);
      }
    }
    if (r.feature != 0)
      std::snprintf(line, sizeof line, ", feature %d \"%s\" (%s) of body %d", r.feature, r.featureName.c_str(),
                    r.featureType.c_str(), r.body);
    else
      std::snprintf(line, sizeof line, ", feature none");
    text += line;
    std::snprintf(line, sizeof line, ", colour %d %d %d source %d", r.rgb[0], r.rgb[1], r.rgb[2], r.source);
    text += line;
    // Joined as a string, so the size of line does not limit the name text.
    text += r.text.empty() ? ", no node\n" : ", name " + r.text + "\n";
    continue;
    text += line;
  }
  return text;
}

}  // namespace catv5::tools
