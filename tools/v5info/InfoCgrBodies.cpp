// v5info --cgr-bodies: the body tessellations of a .cgr file, or of the CGR
// data a CATPart holds: per body its placement, colour, transparency,
// material and vertex, triangle, strip and fan counts; the curved pipes and
// the bounding sphere.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/documents/C5PartInside.h"

namespace {

// The length test comes first because the start position passed to substr would otherwise wrap
// below zero. Case is ignored, so ".cgr" and ".Cgr" both pass.
bool IsCgrFilePath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".CGR";
}

// A null body still gets its line, so the printed numbers stay equal to the indices passed to
// GetBody.
void PrintBody(int i, CC5BodyTess* body) {
  std::printf("  body %d:", i);
  if (body == nullptr) {
    std::printf(" (deleted)\n");
    return;
  }
  float m[16];
  body->GetMatrix(m);
  std::printf(" placement");
  for (float v : m) std::printf(" %g", static_cast<double>(v));
  if (body->HasColor() != 0) {
    const int* c = body->GetColor();
    std::printf("  colour %d %d %d", c[0], c[1], c[2]);
  } else {
    std::printf("  no colour");
  }
  int transparency = 0;
  // Transparency appears only when the getter reports one, whereas a missing colour or material is
  // stated in words.
  if (body->GetTransparency(&transparency)) std::printf("  transparency %d", transparency);
  std::printf("  %s", body->GetMaterial() != nullptr ? "material" : "no material");
  // Triangles, strips and fans are held per face and summed here. Null faces add nothing, but the
  // face count printed below still includes them. Two faces with 10 and 4 triangles and one null
  // face give 14 triangles and 3 faces.
  long triangles = 0, strips = 0, fans = 0;
  for (int f = 0; f < body->GetFaceCount(); ++f) {
    CC5FaceTess* face = body->GetFace(f);
    if (face == nullptr) continue;
    triangles += face->GetTriangleCount();
    strips += face->GetStripCount();
    fans += face->GetFanCount();
  }
  std::printf("\n    vertices %d  faces %d  triangles %ld  strips %ld  fans %ld  edges %d  points %d\n",
              body->GetVertexCount(), body->GetFaceCount(), triangles, strips, fans, body->GetEdgeCount(),
              body->GetPointCount());
}

int Describe(const char* path) {
  CC5PartInside part;
  const bool file = IsCgrFilePath(path);
  if (file) {
    // The result of the read is not used. Whether a CGR document exists afterwards decides, in the
    // test shared with the part branch.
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
  std::printf("%s: CGR release %d, status %d\n", path, cgr->GetRelease(), cgr->GetStatus());
  // This test must stay ahead of the status test at the end, which takes its text from the main
  // stream and would dereference null without it.
  if (cgr->GetMainStream() == nullptr) {
    std::printf("%s: error: %s\n", path, cgr->GetErrorText() != nullptr ? cgr->GetErrorText() : "no main stream");
    return 1;
  }
  const int count = cgr->GetBodyCount();
  std::printf("  bodies %d, curved pipes %d\n", count, cgr->GetCurvedPipeCount());
  for (int i = 0; i < count; ++i) PrintBody(i, cgr->GetBody(i));
  // Both the sphere and its centre have to exist before the coordinates are read. If either is
  // null, the line says that there is no sphere.
  if (CC5BoundingSphere* sphere = cgr->GetBoundingSphere(); sphere != nullptr && sphere->GetCenter() != nullptr) {
    const float* c = sphere->GetCenter();
    std::printf("  bounding sphere radius %g centre %g %g %g\n", static_cast<double>(sphere->GetRadius()),
                static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2]));
  } else {
    std::printf("  no bounding sphere\n");
  }
  // Status -1 is reported last, so the bodies that were read are still listed before the file
  // counts as failed.
  if (cgr->GetStatus() == -1) {
    std::printf("%s: error: %s\n", path, cgr->GetMainStream()->GetStatusText());
    return 1;
  }
  return 0;
}

}  // namespace

int InfoCgrBodiesMain(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: v5info --cgr-bodies FILE...\n";
    return 2;
  }
  int status = 0;
  // The loop goes through all the files, and any failure sets the exit status to 1.
  for (int i = 2; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}
