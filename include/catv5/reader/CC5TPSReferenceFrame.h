// Datum reference frames ("CATTPSReferenceFrame"): the frame-box texts, the
// layout of the frame's three compartments (primary, secondary, tertiary),
// and per compartment its datums (groups and single datums with their
// modifiers), degrees of freedom and compartment flag.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5ObjectCollection;

class CC5TPSDRFSemantic;

class CC5TPSDRFElements;

class CATV5_API CC5TPSReferenceFrame : public CC5TPSShape {
 public:
  // Three new texts (malloc) or null.
  virtual int GetFrameBoxTexts(char* texts[3]) = 0;
  virtual int GetSemantic(CC5TPSDRFSemantic** out) = 0;
};

class CATV5_API CC5TPSDRFSemantic : public CC5Object {
 public:
  virtual int GetPrimaryElements(CC5TPSDRFElements** out) = 0;
  virtual int GetSecondaryElements(CC5TPSDRFElements** out) = 0;
  virtual int GetTertiaryElements(CC5TPSDRFElements** out) = 0;
  virtual int GetSurface(CC5UserSurface** out) = 0;
};

class CATV5_API CC5TPSDRFElements : public CC5Object {
 public:
  // out: a new collection of datum groups and single datums, or null.
  virtual int GetDatums(CC5ObjectCollection** out) = 0;
  virtual int GetDegreesOfFreedom(std::uint8_t out[6]) = 0;
  virtual int GetCompartmentFlag(std::uint8_t* out) = 0;
};
