#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "catv5/catv5.h"

namespace {

// Owned strings come from malloc, as the host allocates them.
char* HostText(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

template <typename T>
T* HostArray(int count) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T)));
}

K7RMaterial* NamedMaterial(const char* name) {
  auto* material = new K7RMaterial;
  material->name = HostText(name);
  material->analysis = new K7RIsotropicMaterial;
  return material;
}

}  // namespace

// A class that owns memory cannot be copied, so no buffer has two owners;
// the classes that own nothing keep their member-wise copy.
static_assert(!std::is_copy_assignable_v<K7RParamVal> && !std::is_copy_constructible_v<K7RParamVal>);
static_assert(!std::is_copy_assignable_v<K7RBodyProp> && !std::is_copy_constructible_v<K7RBodyProp>);
static_assert(!std::is_copy_assignable_v<K7RPartOpt>);
static_assert(!std::is_copy_assignable_v<K7RProdOpt>);
static_assert(!std::is_copy_assignable_v<K7RCgrOpt>);
static_assert(!std::is_copy_assignable_v<K7RFileProperties>);
static_assert(!std::is_copy_assignable_v<K7RParameter>);
static_assert(!std::is_copy_assignable_v<K7RAxisLine>);
static_assert(!std::is_copy_assignable_v<K7RCloudPoints>);
static_assert(!std::is_copy_assignable_v<K7RCloudBody>);
static_assert(!std::is_copy_assignable_v<K7RCloudPolygon>);
static_assert(std::is_copy_assignable_v<K7RAPVal> && std::is_move_assignable_v<K7RAPVal>);
static_assert(std::is_copy_assignable_v<K7RParameterSet>);
static_assert(std::is_copy_assignable_v<K7RBoundingBox>);
static_assert(std::is_copy_assignable_v<K7RDisplayProp>);

TEST(K7RPlainStructures, Defaults) {
  K7RDisplayProp display;
  EXPECT_EQ(display.material, nullptr);
  EXPECT_EQ(display.visibility, 1);
  const int further[] = {display.transparency, display.red, display.green, display.blue,
                         display.lineThickness, display.lineType};
  for (int value : further) EXPECT_EQ(value, -1);

  K7RParamVal value;
  EXPECT_EQ(value.count, 0);
  EXPECT_EQ(value.type, 0);
  EXPECT_EQ(value.intValues, nullptr);
  EXPECT_EQ(value.realValues, nullptr);
  EXPECT_EQ(value.stringValues, nullptr);

  EXPECT_EQ(sizeof(K7RTransform), 16 * sizeof(double));
  EXPECT_EQ(K7R_V5R10, 0);
  EXPECT_EQ(K7R_V5R28, 18);
}

TEST(K7RPlainStructures, ParamValReleasesItsValues) {
  auto* value = new K7RParamVal;
  value->count = 2;
  value->type = 3;
  value->intValues = HostArray<int>(2);
  value->realValues = HostArray<double>(2);
  value->stringValues = HostArray<char*>(2);
  value->stringValues[0] = HostText("first");
  value->stringValues[1] = HostText("second");
  delete value;  // the leak checker sees every block released
}

TEST(K7RBodyProp, Defaults) {
  K7RBodyProp prop;
  EXPECT_EQ(prop.entityName, nullptr);
  EXPECT_EQ(prop.red, -1);
  EXPECT_EQ(prop.green, -1);
  EXPECT_EQ(prop.blue, -1);
  EXPECT_EQ(prop.layer, -1);
  EXPECT_EQ(prop.visibility, K7R_SHOW);
  EXPECT_EQ(prop.bodyType, 2);
  EXPECT_EQ(prop.material, nullptr);
  EXPECT_EQ(prop.curveLineType, -1);
  EXPECT_EQ(prop.curveLineThickness, -1);
  EXPECT_EQ(prop.edgeLineType, -1);
  EXPECT_EQ(prop.edgeLineThickness, -1);
  EXPECT_EQ(prop.furtherText, nullptr);
}

TEST(K7RBodyProp, ReleasesNameMaterialAndText) {
  auto* prop = new K7RBodyProp;
  prop->entityName = HostText("Body.1");
  prop->material = NamedMaterial("Steel");
  prop->furtherText = HostText("more");
  delete prop;
}

TEST(K7ROptions, DefaultsOfTheThreeOptionClasses) {
  K7RPartOpt part;
  EXPECT_EQ(part.outputPath, nullptr);
  EXPECT_EQ(part.release, K7R_V5R10);
  EXPECT_EQ(part.defaultBodyProp, nullptr);
  EXPECT_EQ(part.keepIdentifier, 0);
  EXPECT_EQ(part.journal, 0);
  EXPECT_EQ(part.journalPath, nullptr);

  K7RProdOpt product;
  EXPECT_EQ(product.outputPath, nullptr);
  EXPECT_EQ(product.release, K7R_V5R10);
  EXPECT_EQ(product.sceneSwitch, 0);
  EXPECT_EQ(product.keepIdentifier, 0);
  EXPECT_EQ(product.journal, 0);
  EXPECT_EQ(product.journalPath, nullptr);

  K7RCgrOpt cgr;
  EXPECT_EQ(cgr.outputPath, nullptr);
  EXPECT_EQ(cgr.release, K7R_V5R10);
  EXPECT_EQ(cgr.cgrOption, 0);
  EXPECT_EQ(cgr.journal, 0);
  EXPECT_EQ(cgr.journalPath, nullptr);
}

// The output path of a part or product stays the host's: here it lives on the
// stack, so releasing it would be caught.
TEST(K7ROptions, OwnershipOfPaths) {
  char output[] = "out.CATPart";
  auto* part = new K7RPartOpt;
  part->outputPath = output;
  part->journalPath = HostText("journal.xml");
  part->defaultBodyProp = new K7RBodyProp;
  part->defaultBodyProp->entityName = HostText("PartBody");
  part->defaultBodyProp->material = NamedMaterial("Iron");
  delete part;
  EXPECT_STREQ(output, "out.CATPart");

  char productOutput[] = "out.CATProduct";
  auto* product = new K7RProdOpt;
  product->outputPath = productOutput;
  product->journalPath = HostText("product.xml");
  delete product;

  auto* cgr = new K7RCgrOpt;
  cgr->outputPath = HostText("out.cgr");
  cgr->journalPath = HostText("cgr.xml");
  delete cgr;
}

TEST(K7RFileProperties, DefaultsAndRelease) {
  K7RAPVal apval;
  EXPECT_EQ(apval.boolValue, 0);
  EXPECT_EQ(apval.intValue, 0);
  EXPECT_EQ(apval.realValue, 0.0);
  EXPECT_EQ(apval.textValue, nullptr);

  auto* props = new K7RFileProperties;
  EXPECT_EQ(props->partNumber, nullptr);
  EXPECT_EQ(props->source, K7R_UNKNOWN);
  EXPECT_EQ(props->addedProperties, nullptr);
  EXPECT_EQ(props->addedPropertyCount, 0);
  EXPECT_EQ(props->materialHolder, nullptr);

  props->partNumber = HostText("P-1");
  props->revision = HostText("A");
  props->definition = HostText("def");
  props->nomenclature = HostText("nom");
  props->description = HostText("desc");
  props->source = K7R_MADE;
  props->addedPropertyCount = 2;
  props->addedProperties = HostArray<AddedPropertyEntry>(2);
  props->addedProperties[0].name = HostText("Mass");
  props->addedProperties[0].value.textValue = HostText("12 kg");
  props->addedProperties[1].name = HostText("Owner");
  props->addedProperties[1].value.textValue = HostText("me");
  props->materialHolder = new K7RDisplayProp;
  props->materialHolder->material = NamedMaterial("Copper");
  delete props;
}

TEST(K7RFileProperties, AddedPropertyValueCopiesAndMoves) {
  char text[] = "value";
  K7RAPVal a;
  a.boolValue = 1;
  a.intValue = 3;
  a.realValue = 2.5;
  a.textValue = text;
  K7RAPVal b;
  b = a;
  EXPECT_EQ(b.boolValue, 1);
  EXPECT_EQ(b.intValue, 3);
  EXPECT_EQ(b.realValue, 2.5);
  EXPECT_EQ(b.textValue, text);
  K7RAPVal c;
  c = std::move(b);
  EXPECT_EQ(c.textValue, text);
}

TEST(K7RParameter, DefaultsReleaseAndNonOwningSet) {
  auto* parameter = new K7RParameter;
  EXPECT_EQ(parameter->name, nullptr);
  EXPECT_EQ(parameter->magnitude, 0);
  EXPECT_EQ(parameter->value.count, 0);
  EXPECT_EQ(parameter->currentValue, 0);
  EXPECT_EQ(parameter->rangeFlag, 0);
  EXPECT_EQ(parameter->firstFlag, 0);
  EXPECT_EQ(parameter->secondFlag, 0);
  EXPECT_EQ(parameter->lowerBound, 0.0);
  EXPECT_EQ(parameter->upperBound, 0.0);
  parameter->name = HostText("Length.1");
  parameter->value.count = 1;
  parameter->value.type = 1;
  parameter->value.realValues = HostArray<double>(1);

  K7RParameterSet set;
  EXPECT_EQ(set.parameters, nullptr);
  EXPECT_EQ(set.count, 0);
  set.parameters = parameter;
  set.count = 1;
  K7RParameterSet view;
  view = set;  // a view: both refer to the host's array, neither releases it
  EXPECT_EQ(view.parameters, parameter);
  delete parameter;
}

TEST(K7RBoundingBoxAndAxisLine, Defaults) {
  K7RBoundingBox box;
  const double corners[] = {box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ};
  for (double value : corners) EXPECT_EQ(value, 0.0);

  auto* axis = new K7RAxisLine;
  EXPECT_EQ(axis->name, nullptr);
  EXPECT_EQ(axis->layer, -1);
  EXPECT_EQ(axis->secondText, nullptr);
  EXPECT_EQ(axis->red, -1);
  EXPECT_EQ(axis->green, -1);
  EXPECT_EQ(axis->blue, -1);
  EXPECT_EQ(axis->visibility, 1);
  EXPECT_EQ(axis->axisType, 0);
  axis->name = HostText("Axis");
  axis->secondText = HostText("second");
  delete axis;
}

TEST(K7RClouds, DefaultsAndRelease) {
  auto* body = new K7RCloudBody;
  EXPECT_EQ(body->points, nullptr);
  EXPECT_EQ(body->activationFlags, nullptr);
  EXPECT_EQ(body->protection, 1);
  body->points = new K7RCloudPoints;
  EXPECT_EQ(body->points->pointCount, 0);
  EXPECT_EQ(body->points->coordinates, nullptr);
  body->points->pointCount = 2;
  body->points->coordinates = HostArray<float>(6);
  body->activationFlags = HostArray<unsigned char>(2);
  delete body;

  auto* mesh = new K7RCloudPolygon;
  EXPECT_EQ(mesh->points, nullptr);
  EXPECT_EQ(mesh->triangleCount, 0);
  EXPECT_EQ(mesh->triangles, nullptr);
  mesh->points = new K7RCloudPoints;
  mesh->points->pointCount = 3;
  mesh->points->coordinates = HostArray<float>(9);
  mesh->triangleCount = 1;
  mesh->triangles = HostArray<int>(3);
  delete mesh;
}
