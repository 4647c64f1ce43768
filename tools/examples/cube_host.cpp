// cube_host: a minimal host program. It writes a CATPart for V5R20 holding one
// solid, a cube of side 100 mm, built from its six planar faces through the
// public classes in the work-part style, and checks every status.
//
//   cube_host [OUT.CATPart]      (default: cube.CATPart in the current folder)
#include <cstdio>
#include <string>

#include "catv5/catv5.h"
#include "tools/common/StatusCodes.h"  // the meaning of a status code, for the messages

namespace {

// Every call returns 0 or a positive value on success, a negative code on failure.
bool Failed(int status, const char* call) {
  if (status < 0)
    std::fprintf(stderr, "cube_host: %s returned %s\n", call, catv5::tools::DescribeStatus(status).c_str());
  return status < 0;
}

// The cube's solid body id, or the first negative status.
int WriteCube() {
  // Corner i lies at 100 * (bit 2, bit 1, bit 0 of i).
  K7RVector corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = {100.0 * (i >> 2 & 1), 100.0 * (i >> 1 & 1), 100.0 * (i & 1)};
  // The corners of each face, counter-clockwise seen from outside. Each face's
  // plane has its first corner as origin, U towards the second, V towards the
  // fourth, so that the corners lie at (0, 0), (100, 0), (100, 100), (0, 100).
  const int rings[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const K7RLimit uv[4] = {{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}};
  const K7RLimit range{0.0, 100.0};

  // 1. A support surface per face.
  int surfaces[6];
  for (int f = 0; f < 6; ++f) {
    const K7RVector& o = corners[rings[f][0]];
    const K7RVector& a = corners[rings[f][1]];
    const K7RVector& b = corners[rings[f][3]];
    const K7RVector u{(a.x - o.x) / 100.0, (a.y - o.y) / 100.0, (a.z - o.z) / 100.0};
    const K7RVector v{(b.x - o.x) / 100.0, (b.y - o.y) / 100.0, (b.z - o.z) / 100.0};
    CK7RPlanarSurface plane;
    surfaces[f] = plane.CreateEntity(o, u, v, false, nullptr);
    if (Failed(surfaces[f], "CK7RPlanarSurface::CreateEntity")) return surfaces[f];
  }

  // 2. A line p-curve per side of each face. An edge runs from its lower to its
  // higher corner number; a side that runs the other way uses it reversed.
  int edgeOf[8][8];
  for (auto& row : edgeOf)
    for (int& e : row) e = -1;
  int edgeCount = 0;
  int pcurves[6][4];
  bool senses[6][4];
  int edgePcurves[12][2];
  int uses[12] = {};
  for (int f = 0; f < 6; ++f) {
    for (int k = 0; k < 4; ++k) {
      const int from = rings[f][k], to = rings[f][(k + 1) % 4];
      senses[f][k] = from < to;
      const K7RLimit start = senses[f][k] ? uv[k] : uv[(k + 1) % 4];
      const K7RLimit end = senses[f][k] ? uv[(k + 1) % 4] : uv[k];
      const K7RLimit direction{(end.first - start.first) / 100.0, (end.second - start.second) / 100.0};
      CK7REdgeLine line;
      pcurves[f][k] = line.CreateEntity(surfaces[f], start, direction, range, 1.0);
      if (Failed(pcurves[f][k], "CK7REdgeLine::CreateEntity")) return pcurves[f][k];
      int& edge = edgeOf[from < to ? from : to][from < to ? to : from];
      if (edge < 0) edge = edgeCount++;
      edgePcurves[edge][uses[edge]++] = pcurves[f][k];
    }
  }

  // 3. An edge curve per edge from its two p-curves, then its start and end points.
  for (int e = 0; e < edgeCount; ++e) {
    CK7REdgeCurve curve;
    const int id = curve.CreateEntity(2, edgePcurves[e], range, range, 0.0, 0.0);
    if (Failed(id, "CK7REdgeCurve::CreateEntity")) return id;
    for (K7RParamType end : {K7R_START_PARAM, K7R_END_PARAM}) {
      CK7RPOEC point;
      const int status = point.CreateEntity(id, end);
      if (Failed(status, "CK7RPOEC::CreateEntity")) return status;
    }
  }

  // 4. A loop and a face per face.
  int faces[6];
  for (int f = 0; f < 6; ++f) {
    CK7RLoop loop;
    int loopId = loop.CreateEntity(4, pcurves[f], true, senses[f]);
    if (Failed(loopId, "CK7RLoop::CreateEntity")) return loopId;
    CK7RFace face;
    faces[f] = face.CreateEntity(1, &loopId, true);
    if (Failed(faces[f], "CK7RFace::CreateEntity")) return faces[f];
  }

  // 5. The shell builder joins the faces into a closed shell; then a volume, a
  // lump and the solid body.
  bool orientations[6] = {true, true, true, true, true, true};
  CK7RShell shell;
  int shellId = shell.CreateEntity(6, faces, orientations, true);
  if (Failed(shellId, "CK7RShell::CreateEntity")) return shellId;
  CK7RVolume volume;
  const int volumeId = volume.CreateEntity(1, &shellId);
  if (Failed(volumeId, "CK7RVolume::CreateEntity")) return volumeId;
  CK7RLump lump;
  int lumpId = lump.CreateEntity(volumeId);
  if (Failed(lumpId, "CK7RLump::CreateEntity")) return lumpId;
  CK7RSolidBody body;
  const int bodyId = body.CreateEntity(1, &lumpId, nullptr, "Cube", false);
  Failed(bodyId, "CK7RSolidBody::CreateEntity");
  return bodyId;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::printf("usage: cube_host [OUT.CATPart]\n"
                "Writes a CATPart for V5R20 holding a solid cube of side 100 mm (default: cube.CATPart).\n");
    return 0;
  }
  if (argc > 2 || (!first.empty() && first[0] == '-')) {
    std::fprintf(stderr, "usage: cube_host [OUT.CATPart]\n");
    return 2;
  }
  std::string path = argc > 1 ? argv[1] : "cube.CATPart";
  // [readme-part]
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();

  // The work part: a CATPart for V5R20 whose default body is a part body.
  K7RBodyProp partBody;
  partBody.bodyType = 2;
  int status = module->InitializeCATPart(&partBody, K7R_V5R20);
  if (!Failed(status, "InitializeCATPart")) {
    const int id = module->CreateV5File(path.data(), false);  // the document id
    status = id;
    if (!Failed(id, "CreateV5File")) {
      status = WriteCube();
      // Closing the document lays out and writes the file.
      const int closed = module->CloseV5File(id);
      if (Failed(closed, "CloseV5File")) status = closed;
    }
  }
  CCatiaV5Session::TerminateV5Session();
  // [readme-part]
  if (status < 0) return 1;
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
