// The CGR data of a part as a host reads it: its tessellated bodies, its
// bounding sphere, its curved pipes, its rep tree and its 3D annotations.
// Everything it hands out stays the document's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5CgrTessellation.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5Rep.h"

class CC5CGRAnnotationSet;

class CATV5_API CC5Tesselation : public CC5Object {
public:
  ~CC5Tesselation() override;
  virtual int GetBodyCount() = 0;
  // Body i (kept by the document), null outside the count.
  virtual CC5BodyTess* GetBody(int i) = 0;
  // Null after a read without failure.
  virtual const char* GetErrorText() const = 0;
  virtual CC5BoundingSphere* GetBoundingSphere() const = 0;
  virtual int GetRelease() const = 0;
  // True with the annotation set (kept by the document) when it was read.
  virtual bool ReadAnnotationSet(CC5CGRAnnotationSet** out) = 0;
  virtual int GetCurvedPipeCount() = 0;
  // True with the curved-pipe rep (kept by the document); false outside the count.
  virtual bool GetCurvedPipe(CC53DCurvedPipeRep** out, int index) const = 0;
  // Deletes body i (releases below 9 only).
  virtual void DeleteBody(int i) = 0;
  // The root of the rep tree (kept by the document), null when none was read.
  virtual CC5Rep* GetRootRep() const = 0;

protected:
  CC5Tesselation() = default;
};
