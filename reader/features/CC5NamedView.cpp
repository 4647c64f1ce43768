/*
 * Reads a saved view from its camera object. Values come from two sources, plain attributes such
 * as the 12-number "matrix" and separate "Kwe" literals, and where a getter reads both the literal
 * wins. The direction comes from the matrix alone, and the target falls back on origin, direction
 * and focus when its literals are incomplete. Getters return 1 for a value found and a status of
 * their own when there is no camera.
 */
#include "reader/features/CC5NamedView.h"

#include <cstdlib>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Null when the value is not of the double kind. The count is left unchecked, so callers test it
// before they read an element.
const CC5SpecValDouble* Doubles(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValDouble ? static_cast<const CC5SpecValDouble*>(v) : nullptr;
}

// Exactly twelve numbers are required, which keeps the fixed offsets 3, 6 and 9 used below, each
// followed by two more elements, within range.
const CC5SpecValDouble* Matrix(const CC5SpecObject* o) {
  const CC5SpecValDouble* m = Doubles(o, "matrix");
  return m != nullptr && m->GetCount() == 12 ? m : nullptr;
}

// The number of a "Kwe" literal: the first object of the attribute's list,
// a literal holding a double (or an integer).
bool Literal(const CC5SpecObject* o, const char* name, double* out) {
  const CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(o, name, 0);
  if (literal == nullptr) return false;
  const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
  if (CC5SpecVal::GetCount(v) < 1) return false;
  if (CC5SpecVal::GetKind(v) == kCC5SpecValDouble) {
    *out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
    return true;
  }
  if (CC5SpecVal::GetKind(v) == kCC5SpecValInt) {
    *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
    return true;
  }
  return false;
}

// Empty text gives null as well, so GetName reports a camera with an empty object name as having
// none.
char* Copy(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

// A double attribute's first value, overridden by its literal.
int Scalar(const CC5SpecObject* o, const char* name, const char* literal, double* out) {
  bool found = false;
  if (const CC5SpecValDouble* d = Doubles(o, name); d != nullptr && d->GetCount() >= 1) {
    *out = CC5SpecValDouble::GetAt(d, 0);
    found = true;
  }
  double value = 0.0;
  if (Literal(o, literal, &value)) {
    *out = value;
    found = true;
  }
  // With neither source present the output is left as the caller had it.
  return found ? 1 : 0;
}

}  // namespace

// A "Name" attribute of the string kind settles the matter, even if its copy is null. The object's
// own name is used only when the attribute is not a string.
int CC5NamedView::GetName(char** out) const {
  *out = nullptr;
  if (m_camera == nullptr) return kCC5ViewNoObject;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_camera, "Name"));
  if (CC5SpecVal::GetKind(v) == kCC5SpecValString)
    *out = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
  else
    *out = Copy(CC5SpecObject::GetName(m_camera));
  return *out != nullptr ? 1 : 0;
}

// Fills three components from the matrix, starting at the given element, then lets each literal
// replace its own component. With a matrix, one literal is enough to change one axis. Without it
// all three are needed: two literals return 0, although their values are already in the output.
int CC5NamedView::Vector(const char* const names[3], int first, double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (m_camera == nullptr) return kCC5ViewNoObject;
  const CC5SpecValDouble* m = Matrix(m_camera);
  if (m != nullptr)
    for (int k = 0; k < 3; ++k) out[k] = CC5SpecValDouble::GetAt(m, first + k);
  int literals = 0;
  for (int k = 0; k < 3; ++k) {
    double value = 0.0;
    if (Literal(m_camera, names[k], &value)) {
      out[k] = value;
      ++literals;
    }
  }
  return m != nullptr || literals == 3 ? 1 : 0;
}

int CC5NamedView::GetOrigin(double out[3]) const {
  static const char* const kNames[3] = {"KweOriginX", "KweOriginY", "KweOriginZ"};
  // Elements 9 to 11 hold the origin; the up direction is read from 3 to 5.
  return Vector(kNames, 9, out);
}

int CC5NamedView::GetUpDirection(double out[3]) const {
  static const char* const kNames[3] = {"KweZenithX", "KweZenithY", "KweZenithZ"};
  return Vector(kNames, 3, out);
}

int CC5NamedView::GetDirection(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (m_camera == nullptr) return kCC5ViewNoObject;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m_camera, "matrix");
  if (a == nullptr) return kCC5ViewNoMatrix;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (v == nullptr) return kCC5ViewNoValue;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() != 12) return kCC5ViewBadMatrix;
  const auto* m = static_cast<const CC5SpecValDouble*>(v);
  // Elements 6 to 8 point against the viewing direction, hence the sign change: a stored (0, 0, 1)
  // gives (0, 0, -1).
  for (int k = 0; k < 3; ++k) out[k] = -CC5SpecValDouble::GetAt(m, 6 + k);
  return 1;
}

int CC5NamedView::GetFocus(double* out) const {
  if (m_camera == nullptr) return kCC5ViewNoObject;
  const CC5SpecValDouble* d = Doubles(m_camera, "focus");
  if (d == nullptr || d->GetCount() < 1) return 0;
  *out = CC5SpecValDouble::GetAt(d, 0);
  return 1;
}

int CC5NamedView::GetTarget(double out[3]) const {
  if (m_camera == nullptr) return kCC5ViewNoObject;
  static const char* const kNames[3] = {"KweTargetX", "KweTargetY", "KweTargetZ"};
  // Literals are gathered in a local array so that an incomplete set never reaches the caller's
  // output.
  double target[3];
  int found = 0;
  for (int k = 0; k < 3; ++k) found += Literal(m_camera, kNames[k], &target[k]) ? 1 : 0;
  if (found == 3) {
    for (int k = 0; k < 3; ++k) out[k] = target[k];
    return 1;
  }
  double origin[3], direction[3], focus = 0.0;
  if (GetOrigin(origin) != 1 || GetFocus(&focus) != 1 || GetDirection(direction) != 1) return 0;
  // The target lies at the focus distance along the direction. Origin (0, 0, 10), direction (0, 0,
  // -1) and focus 4 give (0, 0, 6).
  for (int k = 0; k < 3; ++k) out[k] = origin[k] + focus * direction[k];
  return 1;
}

int CC5NamedView::GetViewAngle(double* out) const {
  return m_camera == nullptr ? kCC5ViewNoObject : Scalar(m_camera, "viewAngle", "KweViewAngle", out);
}

int CC5NamedView::GetZoom(double* out) const {
  return m_camera == nullptr ? kCC5ViewNoObject : Scalar(m_camera, "zoom", "KweZoom", out);
}

int CC5NamedView::GetViewType(int* out) const {
  if (m_camera == nullptr) return kCC5ViewNoObject;
  bool found = false;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_camera, "type"));
  if (CC5SpecVal::GetKind(v) == kCC5SpecValInt && v->GetCount() >= 1) {
    *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
    found = true;
  }
  double literal = 0.0;
  // The literal is read as a double and the cast drops its fraction, so 2.9 becomes 2.
  if (Literal(m_camera, "KweType", &literal)) {
    *out = static_cast<int>(literal);
    found = true;
  }
  return found ? 1 : 0;
}

// The defaults are written before the camera is checked, so the outputs are usable even without
// one: shown, layer -1, and 1 for each colour component.
int CC5NamedView::GetDisplay(int* shown, int* layer, int rgb[3]) const {
  *shown = 1;
  *layer = -1;
  rgb[0] = rgb[1] = rgb[2] = 1;
  if (m_camera == nullptr) return kCC5ViewNoObject;
  *shown = CC5SpecObject::IsShown(m_camera);
  int value = -1;
  if (CC5SpecObject::GetLayer(m_camera, &value)) *layer = value;
  // The colour is reset so that nothing written by a failed read remains.
  if (!CC5SpecObject::GetColor(m_camera, rgb)) rgb[0] = rgb[1] = rgb[2] = 1;
  return 1;
}
