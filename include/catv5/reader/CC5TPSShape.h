// The base of every 3D annotation object the reader hands out, the query
// statuses they answer and the type codes of the annotation kinds.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5TPSAnnotApplicationMode;
// The TTRS user surfaces and knowledge parameters that annotations point at.
class CC5UserSurface;
class CC5Parameter;

// Query statuses.
inline constexpr int kTPSAnswered = 1;
inline constexpr int kTPSAbsent = 0;
inline constexpr int kTPSOutOfRange = 3;
inline constexpr int kTPSMissingObject = 4;
inline constexpr int kTPSMissingAttribute = 5;
inline constexpr int kTPSNotMade = 7;
inline constexpr int kTPSNoMember = 10;
inline constexpr int kTPSNoValue = 13;
inline constexpr int kTPSNotStringList = 16;
inline constexpr int kTPSNotApplicable = 19;
inline constexpr int kTPSConstructionGeometry = 25;

// Annotation type codes.
enum CC5TPSType : int {
  kTPSNone = -1,
  kTPSSet = 0,
  kTPSView = 1,
  kTPSText = 2,
  kTPSFlagNote = 3,
  kTPSDatum = 4,
  kTPSDatumTarget = 5,
  kTPSReferenceFrame = 6,
  kTPSGeometricTolerance = 7,
  kTPSRoughness = 8,
  kTPSDimension = 9,
  kTPSCoordDimension = 10,
  kTPSLeader = 11,
  kTPSWeld = 12,
  kTPSCapture = 13,
  kTPSConstructionCylinder = 14,
  kTPSConstructionPlane = 15,
};

inline constexpr int kTPSTypeCount = 16;

class CATV5_API CC5TPSShape : public CC5Object {
 public:
  ~CC5TPSShape() override = default;
  virtual int GetType(std::int32_t* out) = 0;
  // A new text (malloc), freed by the caller.
  virtual int GetName(char** out) = 0;
  virtual int GetAssocPos(CC5TPSShape** out) = 0;
  virtual int GetAssocOri(CC5TPSShape** out) = 0;
  virtual int GetId(std::int32_t* out) = 0;
  virtual int GetLeaderStd(std::uint8_t* out) = 0;
  virtual int GetApplicationMode(CC5TPSAnnotApplicationMode** out) = 0;

 protected:
  CC5TPSShape() = default;
};
