// Exported material classes: a material with its rendering coefficients and an
// optional analysis part of one of six kinds.
#pragma once

#include "catv5/Export.h"

// Rendering coefficients, each followed by its colour where it has one.
class CATV5_API K7RLighting {
 public:
  K7RLighting();
  ~K7RLighting();
  // Memberwise copying is enough because the class holds only numbers and owns no memory.
  K7RLighting(const K7RLighting&) = default;
  K7RLighting& operator=(const K7RLighting&) = default;

  // The defaults describe a white, opaque surface: ambient and diffuse at 1.0, specular and
  // transparency at 0.0, and every colour part at 255.
  double ambient = 1.0;
  int ambientRed = 255;
  int ambientGreen = 255;
  int ambientBlue = 255;
  double diffuse = 1.0;
  int diffuseRed = 255;
  int diffuseGreen = 255;
  int diffuseBlue = 255;
  double specular = 0.0;
  int specularRed = 255;
  int specularGreen = 255;
  int specularBlue = 255;
  double roughness = 0.0;
  double transparency = 0.0;
  int transparencyRed = 255;
  int transparencyGreen = 255;
  int transparencyBlue = 255;
  // Starts at 1.0, unlike roughness and reflectivity, which start at 0.0; none of these three has
  // a colour.
  double refraction = 1.0;
  double reflectivity = 0.0;
};

// The rendering part of a material.
using K7RRendering = K7RLighting;

// Base of the analysis materials: the kind, 0 to 5 for the six classes below
// (any other value is no analysis material). The destructor is virtual so that a material
// releases the whole analysis object through this base.
class CATV5_API K7RAnalysis {
 public:
  K7RAnalysis();
  virtual ~K7RAnalysis();
  K7RAnalysis(const K7RAnalysis&) = default;
  // Not virtual: assigning through base references copies kind alone. A K7RFiberMaterial assigned
  // that way from a K7RIsotropicMaterial keeps its own 14 values but takes the other's kind, so
  // assign only between objects of the same derived class.
  K7RAnalysis& operator=(const K7RAnalysis&) = default;
  K7RAnalysis& operator=(K7RAnalysis&&) = default;

  // A public field that must agree with the object's real class, since changing it does not change
  // the object. The default -1 lies outside 0 to 5, so it marks no analysis material.
  int kind = -1;
};

class CATV5_API K7RIsotropicMaterial : public K7RAnalysis {
 public:
  K7RIsotropicMaterial();
  // With override, the compiler rejects this class if the base destructor ever stops being
  // virtual.
  ~K7RIsotropicMaterial() override;
  K7RIsotropicMaterial(const K7RIsotropicMaterial&) = default;
  K7RIsotropicMaterial& operator=(const K7RIsotropicMaterial&) = default;
  K7RIsotropicMaterial& operator=(K7RIsotropicMaterial&&) = default;

  // Zero is the default throughout the analysis classes and no flag marks a value as set, so an
  // unset value looks the same as a real 0.0.
  double youngModulus = 0.0;      // SAMYoungModulus
  double poissonRatio = 0.0;      // SAMPoissonRatio
  double density = 0.0;           // SAMDensity
  // Stored as given, not derived from the two elastic constants above. For an isotropic material G
  // = E / (2 (1 + nu)), so E = 200 and nu = 0.25 call for 80 here.
  double shearModulus = 0.0;      // SAMShearModulus
  double thermalExpansion = 0.0;  // SAMThermalExpansion
};

class CATV5_API K7ROrthotropicMaterial2D : public K7RAnalysis {
 public:
  K7ROrthotropicMaterial2D();
  ~K7ROrthotropicMaterial2D() override;
  K7ROrthotropicMaterial2D(const K7ROrthotropicMaterial2D&) = default;
  K7ROrthotropicMaterial2D& operator=(const K7ROrthotropicMaterial2D&) = default;
  K7ROrthotropicMaterial2D& operator=(K7ROrthotropicMaterial2D&&) = default;

  double youngModulus11 = 0.0;
  double youngModulus22 = 0.0;
  // Only the 12 ratio is held; the 21 ratio follows from symmetry as nu12 * E22 / E11. With E11 =
  // 140, E22 = 10 and nu12 = 0.28 it is 0.02.
  double poissonRatio12 = 0.0;
  double shearModulus12 = 0.0;
  double shearModulus1Z = 0.0;
  double shearModulus2Z = 0.0;
  double density = 0.0;
  double tensileStressLimitX = 0.0;
  double compressiveStressLimitX = 0.0;
  double tensileStressLimitY = 0.0;
  double compressiveStressLimitY = 0.0;
  double thermalExpansionX = 0.0;
  double thermalExpansionY = 0.0;
  // Strain limits exist only in this class, beside the stress limits above; the other five kinds
  // have stress limits alone.
  double tensileStrainLimitX = 0.0;
  double compressiveStrainLimitX = 0.0;
  double tensileStrainLimitY = 0.0;
  double compressiveStrainLimitY = 0.0;
  double yieldStrength = 0.0;
  double shearStressLimit12 = 0.0;
};

class CATV5_API K7RFiberMaterial : public K7RAnalysis {
 public:
  K7RFiberMaterial();
  ~K7RFiberMaterial() override;
  K7RFiberMaterial(const K7RFiberMaterial&) = default;
  K7RFiberMaterial& operator=(const K7RFiberMaterial&) = default;
  K7RFiberMaterial& operator=(K7RFiberMaterial&&) = default;

  double youngModulus11 = 0.0;
  double youngModulus22 = 0.0;
  double poissonRatio12 = 0.0;
  double shearModulus12 = 0.0;
  // There is a 2Z modulus but no 1Z one, unlike K7ROrthotropicMaterial2D, so values cannot be
  // carried over field by field.
  double shearModulus2Z = 0.0;
  double density = 0.0;
  double thermalExpansionX = 0.0;
  double thermalExpansionY = 0.0;
  double tensileStressLimitX = 0.0;
  double compressiveStressLimitX = 0.0;
  double tensileStressLimitY = 0.0;
  double compressiveStressLimitY = 0.0;
  double shearStressLimit12 = 0.0;
  double shearStressLimit23 = 0.0;
};

class CATV5_API K7RHoneyCombMaterial : public K7RAnalysis {
 public:
  K7RHoneyCombMaterial();
  ~K7RHoneyCombMaterial() override;
  K7RHoneyCombMaterial(const K7RHoneyCombMaterial&) = default;
  K7RHoneyCombMaterial& operator=(const K7RHoneyCombMaterial&) = default;
  K7RHoneyCombMaterial& operator=(K7RHoneyCombMaterial&&) = default;

  // Stiffness is held for the normal direction 33 and for shear across the thickness only; the
  // class has no place for in-plane Young's moduli.
  double youngModulus33 = 0.0;  // normal Young's modulus
  double shearModulus1Z = 0.0;
  double shearModulus2Z = 0.0;
  double density = 0.0;
  double shearStressLimit13 = 0.0;
  double shearStressLimit23 = 0.0;
  double thermalExpansion33 = 0.0;  // normal thermal expansion
};

class CATV5_API K7ROrthotropicMaterial3D : public K7RAnalysis {
 public:
  K7ROrthotropicMaterial3D();
  ~K7ROrthotropicMaterial3D() override;
  K7ROrthotropicMaterial3D(const K7ROrthotropicMaterial3D&) = default;
  K7ROrthotropicMaterial3D& operator=(const K7ROrthotropicMaterial3D&) = default;
  K7ROrthotropicMaterial3D& operator=(K7ROrthotropicMaterial3D&&) = default;

  double youngModulus11 = 0.0;
  double youngModulus22 = 0.0;
  double youngModulus33 = 0.0;
  double poissonRatio12 = 0.0;
  double poissonRatio13 = 0.0;
  double poissonRatio23 = 0.0;
  // The out-of-plane shear moduli are named 13 and 23 here, where the 2D, honeycomb and
  // anisotropic classes write 1Z and 2Z.
  double shearModulus12 = 0.0;
  double shearModulus13 = 0.0;
  double shearModulus23 = 0.0;
  double density = 0.0;
  double thermalExpansionX = 0.0;
  double thermalExpansionY = 0.0;
  double thermalExpansionZ = 0.0;
  // Tensile and compressive limits cover X and Y only, although thermal expansion has a Z value
  // too.
  double tensileStressLimitX = 0.0;
  double compressiveStressLimitX = 0.0;
  double tensileStressLimitY = 0.0;
  double compressiveStressLimitY = 0.0;
  double shearStressLimit12 = 0.0;
  double shearStressLimit13 = 0.0;
  double shearStressLimit23 = 0.0;
};

class CATV5_API K7RAnIsotropicMaterial : public K7RAnalysis {
 public:
  K7RAnIsotropicMaterial();
  ~K7RAnIsotropicMaterial() override;
  K7RAnIsotropicMaterial(const K7RAnIsotropicMaterial&) = default;
  K7RAnIsotropicMaterial& operator=(const K7RAnIsotropicMaterial&) = default;
  K7RAnIsotropicMaterial& operator=(K7RAnIsotropicMaterial&&) = default;

  // The six moduli are the upper triangle of a symmetric 3 x 3 matrix, row by row: 11, 12, 1Z,
  // then 22, 2Z, then 33. This kind has no Young's modulus or Poisson ratio.
  double shearModulus11 = 0.0;
  double shearModulus12 = 0.0;
  double shearModulus1Z = 0.0;
  double shearModulus22 = 0.0;
  double shearModulus2Z = 0.0;
  double shearModulus33 = 0.0;
  double density = 0.0;
  double thermalExpansionX = 0.0;
  double thermalExpansionY = 0.0;
  double thermalExpansionZ = 0.0;
  // One limit each for tension, compression and shear, without a direction.
  double tensileStressLimit = 0.0;
  double compressiveStressLimit = 0.0;
  double shearStressLimit = 0.0;
};

// A material: name, inheritance mode, rendering and an optional analysis part.
class CATV5_API K7RMaterial {
 public:
  K7RMaterial();
  ~K7RMaterial();
  // A memberwise copy would give analysis and name two owners and release them twice. For the same
  // reason one material object must not be set in two K7RBodyProp objects, as each owns its
  // material.
  K7RMaterial(const K7RMaterial&) = delete;
  K7RMaterial& operator=(const K7RMaterial&) = delete;

  int inheritanceMode = 0;
  // Null when the material has no analysis part. Assigning a new pointer does not release the old
  // object, so delete that first.
  K7RAnalysis* analysis = nullptr;  // owned (new), any of the six kinds
  // Held by value, so a material has rendering values even when the host sets none.
  K7RRendering rendering;
  char* name = nullptr;             // owned
};
