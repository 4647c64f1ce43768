// The topology of an opened part on arbitrary bytes: every solid record is
// walked down to its loops through the solid, body, skin, face and loop
// entities, each face asked its colour, transparency, box, boundedness and
// orientation, each loop its senses and its edges' end records, and each
// solid traversed.
#pragma once

#include <cstdlib>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Topology.h"

namespace catv5::fuzz {

inline void FaceRound(CC5Face* face) {
  int rgb[3], found = 0, value = 0;
  double a = 0, b = 0, c = 0, d = 0;
  face->GetColor(rgb, &found);
  face->GetTransparency(&value);
  face->GetParameterBox(&a, &b, &c, &d);
  face->IsBounded();
  face->GetSkinOrientation();
  face->GetLayer();
  for (int l = 0; l < face->GetLoopCount() && l < 64; ++l) {
    CC5Loop* loop = face->GetLoop(l);
    if (loop == nullptr) continue;
    int senses[64];
    if (loop->GetEdgeCount() <= 64) {
      loop->GetCurveSenses(senses);
      loop->GetEdgeSenses(senses);
    }
    loop->GetCurveSense(0, 0);
    loop->IsSignNegative();
    loop->GetParameterBox(&a, &b, &c, &d);
    // Each edge's end record, colour, vertex tolerance and mid point.
    for (int i = 0; i < loop->GetEdgeCount() && i < 64; ++i) {
      loop->GetEdgeEndRecord(i);
      CC5Entity* edge = loop->GetEdge(i);
      if (auto* segment = dynamic_cast<CC5CurveSegment*>(edge)) {
        double P[3];
        segment->GetColor(rgb, &found);
        segment->GetTolerance();
        segment->GetMidPoint(P);
        segment->IsReversed(0);
      }
      delete edge;
    }
    delete loop;
  }
}

inline void TopologyRound(const std::string& path) {
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  const V5FileContext* c = part.GetFileContext();
  for (int i = 0; i < c->RecordCount; ++i) {
    if (CgmGetRecordType(i, c) != kCgmTypeSolid) continue;
    CC5Solid solid(i, &part);
    solid.Traverse();
    for (int b = 0; b < solid.GetBodyCount() && b < 64; ++b) {
      CC5Body* body = solid.GetBody(b);
      if (body == nullptr) continue;
      for (int s = 0; s < body->GetSkinCount() && s < 64; ++s) {
        CC5Skin* skin = body->GetSkin(s);
        if (skin == nullptr) continue;
        int* indexes = nullptr;
        int* types = nullptr;
        skin->GetUnsupportedFaces(&indexes, &types);
        std::free(indexes);
        std::free(types);
        skin->IsReferencePlaneSet();
        for (int f = 0; f < skin->GetFaceCount() && f < 256; ++f) {
          CC5Face* face = skin->GetFace(f);
          if (face == nullptr) continue;
          FaceRound(face);
          delete face;
        }
        delete skin;
      }
      delete body;
    }
  }
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
