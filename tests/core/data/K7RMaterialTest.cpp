/*
 * Pins the default values, kind numbers, field counts and ownership of the material classes.
 * Static asserts settle at compile time which classes may be copied; the tests then build objects
 * directly and compare their public fields. The last test hands heap memory to materials and
 * deletes them without any expectation, so a wrong release shows as a crash or in a memory
 * checker's report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "catv5/K7RData.h"

// A material releases its name and analysis, so a member-wise copy would leave two objects
// releasing the same memory.
static_assert(!std::is_copy_assignable_v<K7RMaterial> && !std::is_copy_constructible_v<K7RMaterial>);
static_assert(std::is_copy_assignable_v<K7RLighting>);
// Both names denote one type, so the copy check above holds for the rendering too.
static_assert(std::is_same_v<K7RRendering, K7RLighting>);
// The material holds its analysis by base pointer; without a virtual destructor, deleting a
// derived analysis through it would be undefined behaviour.
static_assert(std::has_virtual_destructor_v<K7RAnalysis>);

TEST(K7RMaterial, Defaults) {
  K7RMaterial material;
  EXPECT_EQ(material.inheritanceMode, 0);
  EXPECT_EQ(material.analysis, nullptr);
  EXPECT_EQ(material.name, nullptr);
  const K7RRendering& r = material.rendering;
  EXPECT_EQ(r.ambient, 1.0);
  EXPECT_EQ(r.diffuse, 1.0);
  EXPECT_EQ(r.specular, 0.0);
  EXPECT_EQ(r.roughness, 0.0);
  EXPECT_EQ(r.transparency, 0.0);
  EXPECT_EQ(r.refraction, 1.0);
  EXPECT_EQ(r.reflectivity, 0.0);
  const int colours[] = {r.ambientRed, r.ambientGreen, r.ambientBlue, r.diffuseRed, r.diffuseGreen,
                         r.diffuseBlue, r.specularRed, r.specularGreen, r.specularBlue,
                         r.transparencyRed, r.transparencyGreen, r.transparencyBlue};
  for (int c : colours) EXPECT_EQ(c, 255);
}

// Kind and number of property doubles of each analysis class.
TEST(K7RAnalysis, KindsAndPropertyCounts) {
  struct Case { int kind; int expectedKind; std::size_t size; int properties; };
  const Case cases[] = {
      {K7RIsotropicMaterial().kind, 0, sizeof(K7RIsotropicMaterial), 5},
      {K7ROrthotropicMaterial2D().kind, 1, sizeof(K7ROrthotropicMaterial2D), 19},
      {K7RFiberMaterial().kind, 2, sizeof(K7RFiberMaterial), 14},
      {K7RHoneyCombMaterial().kind, 3, sizeof(K7RHoneyCombMaterial), 7},
      {K7ROrthotropicMaterial3D().kind, 4, sizeof(K7ROrthotropicMaterial3D), 20},
      {K7RAnIsotropicMaterial().kind, 5, sizeof(K7RAnIsotropicMaterial), 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kind, c.expectedKind);
    // The derived class adds its doubles behind the base part, so the size difference gives their
    // number: 14 fibre doubles of 8 bytes add 112 bytes, and 112 / 8 = 14. Adding or removing a
    // double in a class therefore fails here until its count is updated.
    EXPECT_EQ((c.size - sizeof(K7RAnalysis)) / sizeof(double), static_cast<std::size_t>(c.properties))
        << "kind " << c.expectedKind;
  }
}

TEST(K7RAnalysis, FiberDefaultsAndAssignment) {
  K7RFiberMaterial fiber;
  // The order must match the list of copied values below, because the two are compared by
  // position.
  double* values[] = {&fiber.youngModulus11, &fiber.youngModulus22, &fiber.poissonRatio12,
                      &fiber.shearModulus12, &fiber.shearModulus2Z, &fiber.density,
                      &fiber.thermalExpansionX, &fiber.thermalExpansionY, &fiber.tensileStressLimitX,
                      &fiber.compressiveStressLimitX, &fiber.tensileStressLimitY,
                      &fiber.compressiveStressLimitY, &fiber.shearStressLimit12, &fiber.shearStressLimit23};
  ASSERT_EQ(std::size(values), 14u);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // Each field must start at zero and then gets its own value, 1 to 14, so a field that
    // assignment skips or swaps is noticed.
    EXPECT_EQ(*values[i], 0.0);
    *values[i] = 1.0 + static_cast<double>(i);
  }
  K7RFiberMaterial copy;
  // Differs from the constructor's 2, so the check after the assignment proves that kind is
  // carried over too.
  copy.kind = 9;
  copy = fiber;
  EXPECT_EQ(copy.kind, 2);
  const double copied[] = {copy.youngModulus11, copy.youngModulus22, copy.poissonRatio12,
                           copy.shearModulus12, copy.shearModulus2Z, copy.density,
                           copy.thermalExpansionX, copy.thermalExpansionY, copy.tensileStressLimitX,
                           copy.compressiveStressLimitX, copy.tensileStressLimitY,
                           copy.compressiveStressLimitY, copy.shearStressLimit12, copy.shearStressLimit23};
  for (std::size_t i = 0; i < std::size(copied); ++i) EXPECT_EQ(copied[i], 1.0 + static_cast<double>(i));
}

// The material releases its analysis whole, whatever its kind.
TEST(K7RMaterial, ReleasesNameAndAnalysisOfEveryKind) {
  K7RAnalysis* analyses[] = {new K7RIsotropicMaterial, new K7ROrthotropicMaterial2D, new K7RFiberMaterial,
                             new K7RHoneyCombMaterial, new K7ROrthotropicMaterial3D, new K7RAnIsotropicMaterial};
  for (K7RAnalysis* analysis : analyses) {
    auto* material = new K7RMaterial;
    // Six bytes hold the five letters and the terminator. The name comes from malloc but the
    // analysis from new, so the destructor has to release each in its own way.
    material->name = static_cast<char*>(std::malloc(6));
    std::memcpy(material->name, "Steel", 6);
    material->analysis = analysis;
    delete material;
  }
}
