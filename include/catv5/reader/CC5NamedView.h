// A camera of a part or product ("CATCameraFeat" objects and the cameras of
// the camera containers) as a named view: its name, origin, directions,
// target, angle, type, zoom and display. The camera object belongs to its
// document's feature block; every getter answers 4 without one. Texts handed
// out are new (malloc) and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5SpecObject;

inline constexpr int kCC5ViewNoObject = 4;
inline constexpr int kCC5ViewNoMatrix = 5;
inline constexpr int kCC5ViewNoValue = 13;
inline constexpr int kCC5ViewBadMatrix = 16;

class CATV5_API CC5NamedView : public CC5Object {
public:
  explicit CC5NamedView(CC5SpecObject* camera) : m_camera(camera) {}
  ~CC5NamedView() override = default;
  CC5NamedView(const CC5NamedView&) = delete;
  CC5NamedView& operator=(const CC5NamedView&) = delete;

  CC5SpecObject* GetCamera() const { return m_camera; }
  // A new copy (malloc) of the "Name" text, else of the object's name: 1; 0
  // when neither gives one.
  int GetName(char** out) const;
  // Matrix elements 9-11 (3-5 for the up direction), each overridden by its
  // "Kwe" literal: 1 when the matrix was read or all three literals were found.
  int GetOrigin(double out[3]) const;
  int GetUpDirection(double out[3]) const;
  // The negated matrix elements 6-8: 1; 5 without "matrix", 13 without its
  // value, 16 for a value that is not 12 doubles.
  int GetDirection(double out[3]) const;
  int GetFocus(double* out) const;
  // The "Kwe" target, else origin + focus x direction: 1, or 0.
  int GetTarget(double out[3]) const;
  int GetViewAngle(double* out) const;
  int GetViewType(int* out) const;
  int GetZoom(double* out) const;
  // Shown (1), layer (-1) and colour (1, 1, 1) when the object gives none: 1.
  int GetDisplay(int* shown, int* layer, int rgb[3]) const;

private:
  int Vector(const char* const names[3], int first, double out[3]) const;
  CC5SpecObject* m_camera;
};
