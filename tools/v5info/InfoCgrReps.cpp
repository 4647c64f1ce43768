// v5info --cgr-reps: the rep tree of a .cgr file, or of the CGR data a CATPart
// holds: per rep its kind, id, placement, colour and child count; per body its
// vertex, normal, face, edge and point counts.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_map>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

// Shorter paths are refused before size() - 4 can wrap. The comparison includes the dot, so a file
// named "xcgr" does not count as a CGR file.
bool IsCgrPath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".CGR";
}

const char* KindName(int kind) {
  switch (kind) {
    case kCgrCurvedPipeRep: return "pipe";
    case kCgrCollectionRep: return "bag";
    case kCgrSurfacicRep: return "body";
    case kCgrCustomRep: return "custom";
    case kCgrWireRep: return "wire";
    case kCgrInstanceRep: return "instance";
    default: return "rep";
  }
}

// A null set prints nothing, so callers can pass on what a getter left in their pointer without
// testing it.
void PrintColour(const CC5GraphicAttributeSet* set) {
  if (set == nullptr) return;
  int rgb[3] = {0, 0, 0}, transparency = 0;
  set->GetColor(rgb, &transparency);
  std::printf("  colour %d %d %d transparency %d", rgb[0], rgb[1], rgb[2], transparency);
}

// Walks the tree depth first. The rep's type selects the cast, and each case ends the line itself,
// so a new case must print its own newline. Null reps and levels beyond kCgrMaxRepDepth are
// dropped without a message, which bounds the recursion.
void PrintRep(CC5Rep* rep, int depth, const std::unordered_map<const CC5Rep*, int>& ids) {
  if (rep == nullptr || depth > kCgrMaxRepDepth) return;
  std::printf("  %*s%s", 2 * depth, "", KindName(rep->GetRepType()));
  // A rep that is not in the id table is printed without an id.
  if (const auto id = ids.find(rep); id != ids.end()) std::printf("  id %d", id->second);
  switch (rep->GetRepType()) {
    case kCgrCollectionRep: {
      auto* bag = static_cast<CC5RepCollectionInside*>(rep);
      float m[16];
      bag->GetMatrix(m);
      const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      bool placed = false;
      // The comparison with the identity is exact, so one differing element is enough to print all
      // 16 values. A bag with the identity matrix shows no placement.
      for (int k = 0; k < 16; ++k) placed = placed || m[k] != identity[k];
      if (placed) {
        std::printf("  placement");
        for (float v : m) std::printf(" %g", static_cast<double>(v));
      }
      CC5GraphicAttributeSet* set = nullptr;
      std::uint8_t colour = 0, transparency = 0;
      bag->GetGraphicAttributes(&set, &colour, &transparency);
      // The attribute set is fetched in any case, but HasColor decides whether it is shown.
      if (bag->HasColor()) PrintColour(set);
      std::printf("  children %d\n", bag->GetChildCount());
      for (int i = 0; i < bag->GetChildCount(); ++i) {
        CC5Rep* child = nullptr;
        // Only a return of 1 counts as a delivered child, so fewer children may be printed than
        // the count above states.
        if (bag->GetChild(&i, &child) == 1) PrintRep(child, depth + 1, ids);
      }
      return;
    }
    case kCgrSurfacicRep: {
      auto* body = static_cast<CC5SurfacicRepInside*>(rep);
      CC5GraphicAttributeSet* set = nullptr;
      body->GetGraphicAttributes(&set);
      PrintColour(set);
      std::printf("  vertices %d normals %d faces %d edges %d points %d\n", body->GetVertexCount(),
                  body->GetNormalCount(), body->GetFaceCount(), body->GetEdgeCount(), body->GetPointCount());
      return;
    }
    case kCgrInstanceRep: {
      // An instance names the id of its target and does not descend into it. A rep shared by
      // several instances is therefore not repeated under each one, and a reference back up the
      // tree cannot cause endless recursion.
      const CC5Rep* target = static_cast<CC5RepInstance*>(rep)->GetReferencedRep();
      const auto id = ids.find(target);
      if (id != ids.end()) std::printf("  of %d", id->second);
      std::printf("\n");
      return;
    }
    default: std::printf("\n"); return;
  }
}

int Describe(const char* path) {
  CC5PartInside part;
  const bool file = IsCgrPath(path);
  if (file) {
    part.ReadCgrFile(path);
  } else if (part.OpenPartFile(path) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
    return 1;
  }
  CC5Cgr* cgr = part.GetCgrDocument();
  if (cgr == nullptr) {
    if (file) {
      std::cerr << path << ": cannot be read as a CGR file\n";
      return 1;
    }
    std::printf("%s: no CGR data\n", path);
    return 0;
  }
  std::printf("%s: CGR release %d\n", path, cgr->GetRelease());
  if (cgr->GetMainStream() == nullptr) {
    std::printf("%s: error: %s\n", path, cgr->GetErrorText() != nullptr ? cgr->GetErrorText() : "no main stream");
    return 1;
  }
  // The flag is 1 for a .cgr file and 0 for CGR data from a part, and it is set before the tree is
  // parsed.
  cgr->SetDetailSkipFlag(file ? 1 : 0);
  std::string error;
  try {
    // An exception does not end the function. Its text is kept, the part of the tree built so far
    // is printed, and the error is reported afterwards with status 1.
    cgr->ParseRepTree();
  } catch (CC5Exception* x) {
    error = x->message;
    delete x;
  }
  // The reader's table leads from id to rep, while printing needs the id of a given rep, so the
  // table is inverted. emplace keeps the first entry when two ids lead to the same rep.
  std::unordered_map<const CC5Rep*, int> ids;
  for (const auto& [id, rep] : cgr->GetRepTables().repIds) ids.emplace(rep, id);
  if (cgr->GetRootRep() == nullptr) {
    std::printf("  (no rep tree)\n");
  } else {
    PrintRep(cgr->GetRootRep(), 0, ids);
  }
  // Stopping at such a record is only a notice and does not change the exit status by itself.
  if (cgr->IsRepWalkStopped())
    std::printf("%s: the tree ends at a record kind this reader does not read yet (custom, wire, pipe or "
                "sectioned body)\n",
                path);
  if (!error.empty()) {
    std::printf("%s: error: %s\n", path, error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int InfoCgrRepsMain(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: v5info --cgr-reps FILE...\n";
    return 2;
  }
  int status = 0;
  // A failing file does not stop the run, and its 1 survives later successes.
  for (int i = 2; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}
