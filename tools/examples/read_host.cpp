// read_host: a minimal reading host. It opens a CATPart through the public
// headers alone and prints its groups, the bodies and faces under them with
// their surface types, the point at the middle of each face's (u, v) box and
// the edges of each loop with their curve types and end points, then its 3D
// annotations by kind. For a CATProduct it prints the component tree with
// instance names, part numbers and each placement.
//
//   read_host FILE.CATPart | FILE.CATProduct
//
// Exit status: 0 read, 1 the file did not open, 2 bad arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <strings.h>

#include "catv5/catv5.h"

namespace {

// Reader entities handed out by the getters are new objects the caller deletes.
template <class T>
using Owned = std::unique_ptr<T>;

void Indent(int depth) {
  for (int i = 0; i < depth; ++i) std::fputs("  ", stdout);
}

void PrintPoint(const double p[3]) { std::printf("(%.6g, %.6g, %.6g)", p[0], p[1], p[2]); }

// One edge of a loop (or segment of a composite curve): its curve type and
// end points.
void PrintEdge(CC5Entity* edge, int index, int depth) {
  Indent(depth);
  std::printf("edge %d type %d", index, edge->GetType());
  auto* segment = dynamic_cast<CC5CurveSegment*>(edge);
  if (segment != nullptr) {
    Owned<CC5Curve> curve(segment->CreateCurve());
    if (curve != nullptr) std::printf(" curve %d", curve->GetType());
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    if (segment->GetStartPoint(start) == 1 && segment->GetEndPoint(end) == 1) {
      std::fputs(" from ", stdout);
      PrintPoint(start);
      std::fputs(" to ", stdout);
      PrintPoint(end);
    }
  }
  std::fputc('\n', stdout);
}

void PrintFace(CC5Face* face, int index, int depth) {
  Indent(depth);
  std::printf("face %d type %d", index, face->GetType());
  Owned<CC5Surface> surface(face->GetSurface());
  if (surface != nullptr) {
    std::printf(" surface %d", surface->GetType());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (face->GetParameterBox(&u0, &u1, &v0, &v1) != 0) {
      const double u = 0.5 * (u0 + u1), v = 0.5 * (v0 + v1);
      double p[3] = {0, 0, 0};
      std::printf(" box [%.6g, %.6g] x [%.6g, %.6g]", u0, u1, v0, v1);
      if (surface->Eval(u, v, p, nullptr, nullptr, nullptr, nullptr, nullptr, 0) == 1) {
        std::fputs(" middle ", stdout);
        PrintPoint(p);
      }
    }
  }
  std::fputc('\n', stdout);
  const int loops = face->GetLoopCount();
  for (int l = 0; l < loops; ++l) {
    Owned<CC5Loop> loop(face->GetLoop(l));
    if (loop == nullptr) continue;
    Indent(depth + 1);
    const int edges = loop->GetEdgeCount();
    std::printf("loop %d: %d edges\n", l, edges);
    for (int e = 0; e < edges; ++e) {
      Owned<CC5Entity> edge(loop->GetEdge(e));
      if (edge != nullptr) PrintEdge(edge.get(), e, depth + 2);
    }
  }
}

void PrintSkin(CC5Skin* skin, int index, int depth) {
  Indent(depth);
  const int faces = skin->GetFaceCount();
  std::printf("skin %d: %d faces\n", index, faces);
  for (int f = 0; f < faces; ++f) {
    Owned<CC5Face> face(skin->GetFace(f));
    if (face != nullptr) PrintFace(face.get(), f, depth + 1);
  }
}

void PrintSolid(CC5Solid* solid, int depth) {
  const int bodies = solid->GetBodyCount();
  for (int b = 0; b < bodies; ++b) {
    Owned<CC5Body> body(solid->GetBody(b));
    if (body == nullptr) continue;
    Indent(depth);
    const int skins = body->GetSkinCount();
    std::printf("body %d: %d skins\n", b, skins);
    for (int s = 0; s < skins; ++s) {
      Owned<CC5Skin> skin(body->GetSkin(s));
      if (skin != nullptr) PrintSkin(skin.get(), s, depth + 1);
    }
  }
}

// A group's children: solids and skins are walked down to their faces,
// anything else is named by its type.
void PrintGroup(CC5Group* group, int index) {
  const char* name = group->GetName();
  const int children = group->GetChildCount();
  std::printf("group %d type %d \"%s\": %d children\n", index, group->GetType(), name != nullptr ? name : "",
              children);
  for (int c = 0; c < children; ++c) {
    Owned<CC5Entity> child(group->GetChild(c));
    if (child == nullptr) continue;
    if (auto* solid = dynamic_cast<CC5Solid*>(child.get())) {
      Indent(1);
      std::printf("solid %d\n", c);
      PrintSolid(solid, 2);
    } else if (auto* skin = dynamic_cast<CC5Skin*>(child.get())) {
      PrintSkin(skin, c, 1);
    } else if (auto* face = dynamic_cast<CC5Face*>(child.get())) {
      PrintFace(face, c, 1);
    } else if (auto* composite = dynamic_cast<CC5CompositeCurve*>(child.get())) {
      const int segments = composite->GetSegmentCount();
      Indent(1);
      std::printf("composite curve %d: %d segments\n", c, segments);
      for (int k = 0; k < segments; ++k) {
        Owned<CC5Entity> segment(composite->GetSegment(k));
        if (segment != nullptr) PrintEdge(segment.get(), k, 2);
      }
    } else {
      Indent(1);
      std::printf("child %d type %d\n", c, child->GetType());
    }
  }
}

// The word printed for each annotation type code.
const char* AnnotationKindName(int type) {
  static const char* const names[] = {"set",          "view",         "text",         "flag note",
                                      "datum",        "datum target", "datum reference frame",
                                      "geometrical tolerance",        "roughness",    "dimension",
                                      "coordinate dimension",         "leader",       "weld",
                                      "capture",      "construction cylinder",        "construction plane"};
  return type >= 0 && type < kTPSTypeCount ? names[type] : "unknown";
}

// The text an annotation shows, as a new text (malloc) or null.
char* AnnotationText(CC5TPSShape* shape) {
  CC5TPSTextInfo info;  // frees its own texts
  CC5TPSTextStyle* style = nullptr;
  char* text = nullptr;
  int status = 0;
  if (auto* t = dynamic_cast<CC5TPSText*>(shape)) status = t->GetText(&info, &style);
  else if (auto* n = dynamic_cast<CC5TPSFlagNote*>(shape)) status = n->GetText(&info, &style);
  else if (auto* c = dynamic_cast<CC5TPSCapture*>(shape)) status = c->GetText(&info, &style);
  else if (auto* d = dynamic_cast<CC5TPSSimpleDatum*>(shape)) d->GetLabel(&text);
  else if (auto* g = dynamic_cast<CC5TPSDatumTarget*>(shape)) {
    std::int32_t diameter = 0;
    g->GetUpperText(&text, &diameter);
  } else if (auto* r = dynamic_cast<CC5TPSGeometricTolerance*>(shape)) {
    char* flags = nullptr;  // one flag per character: '1' marks a symbol code
    r->GetBoxString(1, 0, &text, &flags);
    std::free(flags);
  } else if (auto* u = dynamic_cast<CC5TPSRoughness*>(shape)) {
    char* flags = nullptr;
    u->GetString(1, &text, &flags);
    std::free(flags);
  }
  delete style;
  if (status == 1 && info.Text != nullptr) {
    // The record keeps its text: hand out a copy.
    const std::size_t n = std::strlen(info.Text) + 1;
    text = static_cast<char*>(std::malloc(n));
    if (text != nullptr) std::memcpy(text, info.Text, n);
  }
  return text;
}

// The annotations of a set by kind.
void PrintAnnotationSet(CC5TPSSet* set) {
  if (set == nullptr) {
    std::printf("annotations: none\n");
    return;
  }
  char* setName = nullptr;
  set->GetName(&setName);
  std::printf("annotations of %s:\n", setName != nullptr ? setName : "(unnamed set)");
  std::free(setName);
  for (int type = kTPSView; type < kTPSTypeCount; ++type) {
    std::int32_t count = 0;
    if (set->GetAnnotationCount(type, &count) != 1 || count <= 0) continue;
    std::printf("  %s (type %d): %d\n", AnnotationKindName(type), type, count);
    for (int i = 0; i < count; ++i) {
      CC5TPSShape* shape = nullptr;
      if (set->GetAnnotation(type, i, &shape) != 1 || shape == nullptr) {
        std::printf("    [%d] (not read)\n", i);
        continue;
      }
      std::int32_t actual = type;
      shape->GetType(&actual);
      char* name = nullptr;
      shape->GetName(&name);
      char* text = AnnotationText(shape);
      std::printf("    [%d] type %d, %s", i, actual, name != nullptr ? name : "(unnamed)");
      if (text != nullptr) std::printf(", text \"%s\"", text);
      std::printf("\n");
      std::free(text);
      std::free(name);
      delete shape;
    }
  }
}

// The annotations of a part, by kind.
void PrintAnnotations(CC5Part* part) {
  CC5TPSSet* set = part != nullptr ? part->GetAnnotationSet() : nullptr;
  PrintAnnotationSet(set);
  delete set;
}

// A component with its instance name, part number, file and placement in its
// parent (rotation rows, then translation), then its own components.
void PrintComponent(const CC5Product& node, int depth) {
  int status = 0;
  const char* file = node.GetFilePath(&status);
  const char* instance = node.GetInstanceName();
  // A part component answers the part number its part's file holds.
  const char* number = node.GetPartNumber();
  Indent(depth);
  std::printf("%s  part number %s  file %s%s\n", instance != nullptr ? instance : "(no name)",
              number != nullptr ? number : "(none)", file != nullptr ? file : "(none)",
              status == -1 ? " (not found)" : "");
  double m[12];
  node.GetTransformation(m);
  Indent(depth + 1);
  std::printf("rotation (%g %g %g) (%g %g %g) (%g %g %g)  translation (%g %g %g)\n", m[0], m[1], m[2], m[3], m[4],
              m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
  for (int i = 0; i < node.GetComponentCount(); ++i) {
    Owned<CC5Product> child(node.GetComponent(i));
    if (child != nullptr) PrintComponent(*child, depth + 1);
  }
}

int ReadProduct(const char* path) {
  CC5Object* document = CC5OpenProductDocument(path, -3);
  auto* product = dynamic_cast<CC5Product*>(document);
  if (product == nullptr || product->GetComponentType() == -1) {
    std::fprintf(stderr, "read_host: %s did not open as a product (last error %d)\n", path, CC5GetLastError());
    CC5ReleaseObject(&document);
    return 1;
  }
  const char* number = product->GetPartNumber();
  std::printf("product %s: part number %s, %d components\n", path, number != nullptr ? number : "(none)",
              product->GetComponentCount());
  for (int i = 0; i < product->GetComponentCount(); ++i) {
    Owned<CC5Product> component(product->GetComponent(i));
    if (component != nullptr) PrintComponent(*component, 1);
  }
  CC5ReleaseObject(&document);
  return 0;
}

int ReadPart(const char* path) {
  // [readme-read]
  CC5Object* document = CC5OpenPartDocument(path, nullptr, -3);
  auto* part = dynamic_cast<CC5Part*>(document);
  if (part == nullptr) {
    std::fprintf(stderr, "read_host: %s did not open (last error %d)\n", path, CC5GetLastError());
    CC5ReleaseObject(&document);
    return 1;
  }
  std::printf("part %s: %s, %s\n", path, part->GetVersionText(), part->GetPlatformText());
  const int groups = part->GetGroupCount();
  for (int g = 0; g < groups; ++g) {
    Owned<CC5Entity> entity(part->GetGroup(g));
    if (auto* group = dynamic_cast<CC5Group*>(entity.get())) PrintGroup(group, g);
  }
  PrintAnnotations(part);
  CC5ReleaseObject(&document);
  // [readme-read]
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: read_host FILE.CATPart | FILE.CATProduct\n");
    return std::strcmp(argc == 2 ? argv[1] : "", "--help") == 0 ? 0 : 2;
  }
  // The reader reads a document's feature containers and annotations only when
  // asked to, before it opens the document.
  CC5EnableReadSpecifications();
  CC5SetReadAnnotations(1);
  // The extension says which kind of document to open.
  const char* dot = std::strrchr(argv[1], '.');
  const bool product = dot != nullptr && strcasecmp(dot, ".CATProduct") == 0;
  return product ? ReadProduct(argv[1]) : ReadPart(argv[1]);
}
