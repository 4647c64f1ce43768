/*
 * Calls the operations of a plain CCatV5Module, most of them with null or empty arguments, and
 * expects 0 from each. The arguments are not examined: a null label gives 0 here, while a module
 * with an open part answers it with -5100. Output parameters are given known values first, and
 * several are read back to show that the default bodies leave them alone.
 */
#include <gtest/gtest.h>

#include "catv5/catv5.h"

// A module object that is not a document answers every operation with 0.
TEST(ModuleTest, DefaultOperationsReturnZero) {
  CCatV5Module module;
  // A value that no default would produce, so the check after the call shows that the status was
  // not written.
  int status = 7;
  EXPECT_EQ(module.CreateV5File(nullptr, nullptr, status, false), 0);
  EXPECT_EQ(status, 7);
  // An open document answers a successful CreateV5File with a positive number and a successful
  // CloseV5File with 1, so 0 from either means that nothing was done.
  EXPECT_EQ(module.CreateV5File(nullptr, false), 0);
  EXPECT_EQ(module.CloseV5File(-1), 0);
  EXPECT_EQ(module.AddExistingComponent(nullptr, nullptr, 0), 0);
  K7RColor color;
  EXPECT_EQ(module.SetComponentColor(1, color), 0);
  EXPECT_EQ(module.SetComponentVisibility(1, K7R_HIDE), 0);
  int value = 1;
  EXPECT_EQ(module.SetComponentTransparency(1, value), 0);
  EXPECT_EQ(module.SetComponentLineType(1, value), 0);
  EXPECT_EQ(module.SetComponentLineThickness(1, value), 0);
  EXPECT_EQ(module.EnableVisualization(), 0);
  EXPECT_EQ(module.CreateFilter(0, nullptr, nullptr, K7R_SHOW), 0);
  EXPECT_EQ(module.SetDefaultPlanesOff(), 0);
  EXPECT_EQ(module.CreateV5LogFile(nullptr), 0);
  // For the Initialize calls 0 is also what a working session returns on success, so the result
  // alone does not tell a caller that a document was prepared.
  EXPECT_EQ(module.InitializeCATPart(nullptr, K7R_V5R20), 0);
  EXPECT_EQ(module.InitializeCATProduct(K7R_V5R28), 0);
  EXPECT_EQ(module.ProcessScenes(), 0);
  EXPECT_EQ(module.CreateCurrentBody(nullptr, 0), 0);
  EXPECT_EQ(module.SetCurrentBody(3), 0);
  EXPECT_EQ(module.InitializeCATCGR(K7R_V5R10, true), 0);
  EXPECT_EQ(module.CreateLayers(0, nullptr, nullptr), 0);
  EXPECT_EQ(module.GetDatumElementID(nullptr), 0);
  // The casts choose the overload; a bare nullptr would fit both pointer types and not compile.
  // The SetAnnotation calls below need them for the same reason.
  EXPECT_EQ(module.CreateNamedView(static_cast<K7RProductNamedView*>(nullptr)), 0);
  EXPECT_EQ(module.CreateNamedView(static_cast<K7RPartNamedView*>(nullptr)), 0);
  EXPECT_EQ(module.SetComponentMaterial(1, nullptr), 0);
  EXPECT_EQ(module.CreateSection(nullptr), 0);
  int count = 0;
  char** names = nullptr;
  int* ids = nullptr;
  int* levels = nullptr;
  EXPECT_EQ(module.GetSubCompData(1, count, names, ids, levels), 0);
  EXPECT_EQ(module.FreeSubCompData(0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(module.SetSubCompColor(1, 1, color), 0);
  EXPECT_EQ(module.SetSubCompTransparency(1, 1, value), 0);
  EXPECT_EQ(module.SetSubCompVisibility(1, 1, K7R_SHOW), 0);
  EXPECT_EQ(module.SetSubCompLineType(1, 1, value), 0);
  EXPECT_EQ(module.SetSubCompLineThickness(1, 1, value), 0);
  EXPECT_EQ(module.SetPreview(nullptr, 0), 0);
  unsigned char* utf8 = nullptr;
  EXPECT_EQ(module.ConvertUnicodeToUTF8String(nullptr, utf8), 0);
  EXPECT_EQ(utf8, nullptr);
  EXPECT_EQ(module.K7RMemoryFree(nullptr), 0);
  EXPECT_EQ(module.ValidateUTF8String(nullptr), 0);
  EXPECT_EQ(module.CreateScene(nullptr), 0);
  EXPECT_EQ(module.CreateSelectionSet(nullptr), 0);
  EXPECT_EQ(module.CreateCapture(nullptr), 0);
  EXPECT_EQ(module.UpdateCaptureWithBodies(1, 0, nullptr), 0);
  EXPECT_EQ(module.UpdateCaptureWithAnnotations(1, 0, nullptr), 0);
  EXPECT_EQ(module.PublishBody(1, nullptr), 0);
  EXPECT_EQ(module.SetComponentProductProp(1, nullptr), 0);
  EXPECT_EQ(module.SetComponentInstanceName(1, nullptr), 0);
  EXPECT_EQ(module.SetSubCompTransformationMatrix(1, 1, nullptr), 0);
  // The handles start as null and are passed on to the Close calls as they are. The check on part
  // comes after both calls, so it covers creating and closing.
  CK7RCATPart* part = nullptr;
  CK7RCATProduct* product = nullptr;
  CK7RCATCgr* cgr = nullptr;
  EXPECT_EQ(module.CreateV5CATPart(nullptr, part), 0);
  EXPECT_EQ(module.CreateV5CATProduct(nullptr, product), 0);
  EXPECT_EQ(module.CreateV5Cgr(nullptr, cgr), 0);
  EXPECT_EQ(module.CloseV5CATPart(part), 0);
  EXPECT_EQ(module.CloseV5CATProduct(product), 0);
  EXPECT_EQ(module.CloseV5CATCgr(cgr), 0);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), 0);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), 0);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), 0);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), 0);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), 0);
  EXPECT_EQ(module.SetAnnotation(static_cast<K7RDrwText*>(nullptr)), 0);
  // Copies install the interface and copy nothing.
  CCatV5Module copy(module);
  // Assignment is a separate operation from the copy construction above, so both are run before
  // the copy is used.
  copy = module;
  EXPECT_EQ(copy.CloseV5File(0), 0);
}
