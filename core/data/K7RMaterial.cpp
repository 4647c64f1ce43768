/*
 * Gives each analysis class its kind number and releases a material's owned parts. CopyAnalysis
 * switches on these numbers, 0 to 5, to pick the class to clone, so a number changed here must
 * change there too.
 */
#include "catv5/K7RMaterial.h"

#include <cstdlib>

K7RLighting::K7RLighting() = default;
K7RLighting::~K7RLighting() = default;

K7RAnalysis::K7RAnalysis() = default;
K7RAnalysis::~K7RAnalysis() = default;

K7RIsotropicMaterial::K7RIsotropicMaterial() { kind = 0; }
K7RIsotropicMaterial::~K7RIsotropicMaterial() = default;

K7ROrthotropicMaterial2D::K7ROrthotropicMaterial2D() { kind = 1; }
K7ROrthotropicMaterial2D::~K7ROrthotropicMaterial2D() = default;

K7RFiberMaterial::K7RFiberMaterial() { kind = 2; }
K7RFiberMaterial::~K7RFiberMaterial() = default;

K7RHoneyCombMaterial::K7RHoneyCombMaterial() { kind = 3; }
K7RHoneyCombMaterial::~K7RHoneyCombMaterial() = default;

K7ROrthotropicMaterial3D::K7ROrthotropicMaterial3D() { kind = 4; }
K7ROrthotropicMaterial3D::~K7ROrthotropicMaterial3D() = default;

K7RAnIsotropicMaterial::K7RAnIsotropicMaterial() { kind = 5; }
K7RAnIsotropicMaterial::~K7RAnIsotropicMaterial() = default;

K7RMaterial::K7RMaterial() = default;

// The analysis is released whole through its virtual destructor.
K7RMaterial::~K7RMaterial() {
  // The name is a malloc'ed text, as CopyMaterial makes it, while the analysis comes from new;
  // each needs its own release. Either may be null.
  std::free(name);
  name = nullptr;
  delete analysis;
  analysis = nullptr;
}
