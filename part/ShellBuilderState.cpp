// The part's side of the shell builder: the vertex records of one build and
// the vertices and edges found per edge curve.
#include <algorithm>

#include "part/CatV5Part.h"

void CCatV5Part::ReplaceEdgeCurveVertex(int edgeCurveId, int vertexId, int atEnd) {
  (atEnd == 1 ? m_pcurveEndVertices : m_pcurveStartVertices)[edgeCurveId] = vertexId;
}

void CCatV5Part::ClearShellBuildState() {
  m_shellVertices.clear();
  m_shellStartVertexNumbers.clear();
  m_shellEndVertexNumbers.clear();
  m_shellEdgeKeys.clear();
  m_shellWorkFaces.clear();
  m_pcurveEdges.clear();
  m_pcurveStartVertices.clear();
  m_pcurveEndVertices.clear();
}

std::unique_ptr<FaceRecord> CCatV5Part::TakeFace(int faceId) {
  auto it = m_faces.find(faceId);
  if (it == m_faces.end()) return nullptr;
  std::unique_ptr<FaceRecord> face = std::move(it->second);
  m_faces.erase(it);
  return face;
}

std::unique_ptr<LoopRecord> CCatV5Part::TakeLoop(int loopId) {
  auto it = m_loops.find(loopId);
  if (it == m_loops.end()) return nullptr;
  std::unique_ptr<LoopRecord> loop = std::move(it->second);
  m_loops.erase(it);
  if (loop != nullptr) {
    for (int pcurve : loop->pcurveIds) {
      auto index = m_loopsOfPCurve.find(pcurve);
      if (index == m_loopsOfPCurve.end()) continue;
      std::vector<int>& loops = index->second;
      loops.erase(std::remove(loops.begin(), loops.end(), loopId), loops.end());
      if (loops.empty()) m_loopsOfPCurve.erase(index);
    }
  }
  return loop;
}
