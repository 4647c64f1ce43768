// Datum targets ("CATTPSTarget", "CATTPSNonSemanticTarget"): the upper text
// with its diameter sign, the lower text, the movable flag and, for a semantic
// target, its label, form and size parameters, size display, visualisation
// annotation and the surface it lies on.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSDatum.h"

class CC5TPSDatumTargetSemantic;

class CATV5_API CC5TPSDatumTarget : public CC5TPSDatum {
 public:
  // text: a new text (malloc) or null; diameter: 0 none, 1 and 2 the two signs.
  virtual int GetUpperText(char** text, std::int32_t* diameter) = 0;
  virtual int GetLowerText(char** text) = 0;
  virtual int GetMovable(std::int32_t* out) = 0;
  virtual int IsSemantic(std::int32_t* out) = 0;
  virtual int GetSemantic(CC5TPSDatumTargetSemantic** out) = 0;

 protected:
  using CC5TPSDatum::CC5TPSDatum;
};

class CATV5_API CC5TPSDatumTargetSemantic : public CC5Object {
 public:
  virtual int GetTargetLabel(std::uint8_t* flag, char** text) = 0;
  virtual int GetLabelParameter(CC5Parameter** out) = 0;
  virtual int GetTargetForm(std::int32_t* form, CC5Parameter** first, CC5Parameter** second) = 0;
  virtual int GetSizeDisplay(std::int32_t* out) = 0;
  virtual int GetTextVisu(CC5TPSShape** out) = 0;
  virtual int GetMovableSurface(std::int32_t* movable, CC5UserSurface** out) = 0;
};
