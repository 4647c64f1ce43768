// The part's side of the shell builder: the vertex records of one build and
// the vertices and edges found per edge curve.
#include <algorithm>

#include "part/CatV5Part.h"

void CCatV5Part::ReplaceEdgeCurveVertex(int edgeCurveId, int vertexId, int atEnd) {
  (atEnd == 1 ? m_pcurveEndVertices : m_pcurveStartVertices)[edgeCurveId] = vertexId;
}

void CCatV5Part::ClearShellBuildState() {
  m_shellVertices.clear();
  m_shellStartVertexNumbers.Clear();
  m_shellEndVertexNumbers.Clear();
  m_shellEdgeKeys.clear();
  m_shellWorkFaces.clear();
  m_pcurveEdges.Clear();
  m_pcurveStartVertices.Clear();
  m_pcurveEndVertices.Clear();
}

std::unique_ptr<FaceRecord> CCatV5Part::TakeFace(int faceId) {
  std::unique_ptr<FaceRecord>* found = m_faces.Find(faceId);
  if (found == nullptr) return nullptr;
  std::unique_ptr<FaceRecord> face = std::move(*found);
  m_faces.Erase(faceId);
  return face;
}

std::unique_ptr<LoopRecord> CCatV5Part::TakeLoop(int loopId) {
  std::unique_ptr<LoopRecord>* found = m_loops.Find(loopId);
  if (found == nullptr) return nullptr;
  std::unique_ptr<LoopRecord> loop = std::move(*found);
  m_loops.Erase(loopId);
  if (loop != nullptr) {
    for (int pcurve : loop->pcurveIds) {
      ShortIdList* loops = m_loopsOfPCurve.Find(pcurve);
      if (loops == nullptr) continue;
      loops->Remove(loopId);
      if (loops->empty()) m_loopsOfPCurve.Erase(pcurve);
    }
  }
  return loop;
}
