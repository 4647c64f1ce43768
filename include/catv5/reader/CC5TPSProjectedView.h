// An annotation view ("CATTPSView"): its members (the annotations whose
// drawing objects lie in the drawing view its "ViewBloc" links to), found
// once at construction, its display name, axis system and display ratio.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CATV5_API CC5TPSProjectedView : public CC5TPSShape {
 public:
  virtual int GetAbsoluteAxis(double out[9]) = 0;
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetAnnotationCount(std::int32_t* out) = 0;
  virtual int GetAnnotation(int index, CC5TPSShape** out) = 0;
  virtual int GetAnnotationCountOfType(int type, std::int32_t* out) = 0;
  virtual int GetAnnotationOfType(int type, int index, CC5TPSShape** out) = 0;
  virtual int GetDisplayRatio(double* out) = 0;
};
