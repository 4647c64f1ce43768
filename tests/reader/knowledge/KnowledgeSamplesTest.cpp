// The knowledge queries on the CATIA-saved parts. The expected values are
// read off the files by hand: the parameter names are texts of the
// "CATPrtCont" stream's string table, their values the IEEE doubles in it,
// the container identifier the name of the stream that precedes
// "CATProdCont" in the file's directory, the release the text "V5R28" /
// "V5R20" in the header of the feature streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/CC5MassProperty.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/product/CC5StdBlock.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"

namespace {

struct Opened {
  explicit Opened(const std::string& path, const char* companion = nullptr) {
    options.ReadSpecifications = 1;
    part = new CC5PartInside(path.c_str(), companion, &type, &options, 0);
    part->CompleteLoad();
  }
  ~Opened() { delete part; }
  CC5ReadOptions options;
  int type = -3;
  CC5PartInside* part = nullptr;
};

struct Parameter {
  std::string name;
  int type = -1;
  int count = 0;
  double value = 0;
  int status = -9;
};

Parameter Get(CC5PartInside* part, int i) {
  Parameter p;
  char* name = nullptr;
  void* values = nullptr;
  double tolerance[2] = {1, 1};
  p.status = part->GetParameter(i, &name, &p.type, &p.count, &values, tolerance);
  p.name = name != nullptr ? name : "";
  if (p.count > 0 && p.type >= 4) p.value = static_cast<double*>(values)[0];
  std::free(values);
  std::free(name);
  return p;
}

// Cube.CATPart: "Cube_length" at CATPrtCont offset 17135, "Cube_width" at
// 17171, "Cube_height" at 17182 (string table); their value 100.0 (bytes
// 00 00 00 00 00 00 59 40) at offsets 9424, 9564 and 9649; LENGTH is
// magnitude code 4.
TEST(KnowledgeSamples, CubeParametersOfR28) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : {"r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Cube.CATPart"}) {
    Opened o(root + "/" + file);
    ASSERT_FALSE(o.part->LoadFailed()) << file;
    int count = 0;
    ASSERT_EQ(o.part->GetParameterCount(&count), 1);
    // The three lengths and the relation set; the assembly's copy also holds
    // the three lengths of Parameters.CATPart it links to.
    const bool linked = std::strstr(file, "assembly") != nullptr;
    ASSERT_EQ(count, linked ? 7 : 4) << file;
    const char* names[] = {"Cube_length", "Cube_width", "Cube_height"};
    for (int i = 0; i < 3; ++i) {
      const Parameter p = Get(o.part, i);
      EXPECT_EQ(p.status, 1);
      EXPECT_EQ(p.name, names[i]);
      EXPECT_EQ(p.type, 4);
      EXPECT_EQ(p.count, 1);
      EXPECT_EQ(p.value, 100.0);
    }
    EXPECT_EQ(Get(o.part, 3).status, 0);  // a relation set holds no value
    if (linked) {
      const char* external[] = {"External Parameters\\Cube_length_2", "External Parameters\\Cube_height_2",
                                "External Parameters\\Cube_width_2"};
      for (int i = 0; i < 3; ++i) {
        const Parameter p = Get(o.part, 4 + i);
        EXPECT_EQ(p.name, external[i]);
        EXPECT_EQ(p.value, 100.0);
      }
    }
    EXPECT_EQ(Get(o.part, count).status, 0);
    EXPECT_EQ(Get(o.part, -1).status, 0);
  }
}

// Parameters.CATPart: the sets "Cube_1", "Cube_2" and "Offsets" (their
// "CkeAliasName", CATPrtCont offset 6997 for "Offsets") inside the part's
// "ParameterSet"; Offset_X, Offset_Y, Offset_Z are 200.0 (bytes 00 00 00 00
// 00 00 69 40 at offsets 4768, 4844, 4920). Its part number "Parameters" is
// the "_PartNumber" of CATProdCont, which the product's publications name.
TEST(KnowledgeSamples, ParametersPartOfTheAssembly) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Opened o(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart");
  int count = 0;
  ASSERT_EQ(o.part->GetParameterCount(&count), 1);
  ASSERT_EQ(count, 10);
  const char* names[] = {"Cube_1\\Cube_length_1", "Cube_1\\Cube_width_1",  "Cube_1\\Cube_height_1",
                         "Cube_2\\Cube_length_2", "Cube_2\\Cube_height_2", "Cube_2\\Cube_width_2",
                         "Offsets\\Offset_X",     "Offsets\\Offset_Y",     "Offsets\\Offset_Z"};
  for (int i = 0; i < 9; ++i) {
    const Parameter p = Get(o.part, i);
    EXPECT_EQ(p.name, names[i]);
    EXPECT_EQ(p.type, 4);
    EXPECT_EQ(p.value, i < 6 ? 100.0 : 200.0);
  }
  CC5UserParameter* parameter = nullptr;
  ASSERT_EQ(o.part->GetParameterObject(6, &parameter), 1);
  char* text = nullptr;
  EXPECT_EQ(parameter->GetFullName(&text), 1);
  EXPECT_STREQ(text, "Parameters\\Offsets\\Offset_X");
  std::free(text);
  EXPECT_EQ(parameter->GetRelativeName(&text), 1);
  EXPECT_STREQ(text, "Offsets\\Offset_X");
  std::free(text);
  int type = -1;
  EXPECT_EQ(parameter->GetValueType(&type), 1);
  EXPECT_EQ(type, 4);
  void* value = nullptr;
  EXPECT_EQ(parameter->GetValue(&value), 1);
  EXPECT_EQ(*static_cast<double*>(value), 200.0);
  std::free(value);
  delete parameter;
  EXPECT_EQ(o.part->GetParameterObject(10, &parameter), 0);
  EXPECT_EQ(parameter, nullptr);
}

// The release of every saved part, its platform, and the identifier of its
// "CATProdCont" entry: the name of the directory's stream 9.
TEST(KnowledgeSamples, VersionTextsAndContainerIdentifier) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : test::kSavedParts) {
    Opened o(root + "/" + file);
    ASSERT_FALSE(o.part->LoadFailed()) << file;
    const bool r28 = std::strncmp(file, "r28", 3) == 0;
    EXPECT_STREQ(o.part->GetVersionText(), r28 ? "Version 5 Release 28" : "Version 5 Release 20") << file;
    EXPECT_STREQ(o.part->GetPlatformText(), "PC") << file;
    char* id = nullptr;
    ASSERT_EQ(o.part->GetContainerIdentifier(&id), 1) << file;
    EXPECT_EQ(id[16], '\0');
    std::free(id);
  }
  struct Known {
    const char* file;
    unsigned char id[16];
  };
  const Known known[] = {
      {"r28-cube/Cube.CATPart",  // "8650d40c_3534_6229b03a_274"
       {0x86, 0x50, 0xD4, 0x0C, 0x00, 0x00, 0x35, 0x34, 0x62, 0x29, 0xB0, 0x3A, 0x00, 0x00, 0x02, 0x74}},
      {"r28-cube-assembly/01_CATParts/Parameters.CATPart",  // "8650d40c_13bd0_6242afaf_5f8"
       {0x86, 0x50, 0xD4, 0x0C, 0x00, 0x01, 0x3B, 0xD0, 0x62, 0x42, 0xAF, 0xAF, 0x00, 0x00, 0x05, 0xF8}},
      {"Roger_frontwheelshaftcoupling.CATPart",  // "0_1410_5a9f83b4_1f67"
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x10, 0x5A, 0x9F, 0x83, 0xB4, 0x00, 0x00, 0x1F, 0x67}},
  };
  for (const Known& k : known) {
    Opened o(root + "/" + k.file);
    char* id = nullptr;
    ASSERT_EQ(o.part->GetContainerIdentifier(&id), 1);
    EXPECT_EQ(std::memcmp(id, k.id, 16), 0) << k.file;
    std::free(id);
  }
}

TEST(KnowledgeSamples, SmallQueries) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string longName(300, 'n');
  Opened o(root + "/r28-cube/Cube.CATPart", longName.c_str());
  CC5Object* measure = reinterpret_cast<CC5Object*>(&o);
  EXPECT_EQ(o.part->GetMeasure(&measure), 2);
  EXPECT_EQ(measure, nullptr);
  char buffer[256 + 8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_TRUE(o.part->GetOpenName(buffer));
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_EQ(buffer[257], 'x');
  EXPECT_FALSE(o.part->IsSheetMetalPart());
  EXPECT_EQ(o.part->GetDesignTableCount(), 0);
  EXPECT_EQ(o.part->GetDesignTableCount(), 0);
  Opened plain(root + "/r28-cube/Cube.CATPart");
  buffer[0] = '\0';
  EXPECT_FALSE(plain.part->GetOpenName(buffer));
}

// The axis system of Parameters.CATPart (its "AxisSystem" feature, tag 49)
// and the root children of the feature tree, each a new entity without owner.
TEST(KnowledgeSamples, AxesNodesAndClouds) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Opened o(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart");
  ASSERT_EQ(o.part->GetAxisCount(), 1);
  CC5Entity* axis = o.part->GetAxis(0);
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->GetType(), 9);
  EXPECT_EQ(axis->GetOwner(), nullptr);
  // The feature "AxisSystem" of instance number 1, by its English display name.
  EXPECT_STREQ(axis->GetName(), "Axis System.1");
  delete axis;
  EXPECT_EQ(o.part->GetAxis(1), nullptr);
  EXPECT_EQ(o.part->GetAxis(-1), nullptr);
  const int nodes = o.part->GetNodeCount();
  ASSERT_GT(nodes, 0);
  for (int i = 0; i < nodes; ++i) {
    CC5Entity* node = o.part->GetNode(i);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetOwner(), nullptr);
    delete node;
  }
  EXPECT_EQ(o.part->GetNode(nodes), nullptr);
  EXPECT_EQ(o.part->GetCloudBodyCount(), 0);
  EXPECT_EQ(o.part->GetCloudBody(0), nullptr);
}

// The arrays of groups and axes, and the layers and filters of the
// standards container: "General" and "Basic geometry" (file offsets 34892 and
// 34986 of r28-cube/Cube.CATPart, in its "CATStdCont" stream), the filters
// "All" = "*" and "Current" = "$" (the latter at file offset 35236).
TEST(KnowledgeSamples, GroupsAxesLayersAndFilters) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  {
    Opened o(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart");
    CC5Axis** axes = o.part->GetAxes();
    ASSERT_NE(axes, nullptr);
    ASSERT_NE(axes[0], nullptr);
    EXPECT_STREQ(axes[0]->GetName(), "Axis System.1");
    delete axes[0];
    std::free(axes);
  }
  Opened o(root + "/r28-cube/Cube.CATPart");
  EXPECT_EQ(o.part->GetAxes(), nullptr);
  const int groups = o.part->GetGroupCount();
  ASSERT_GT(groups, 0);
  CC5Group** all = o.part->GetGroups();
  ASSERT_NE(all, nullptr);
  for (int i = 0; i < groups; ++i) {
    ASSERT_NE(all[i], nullptr) << i;
    CC5Entity* single = o.part->GetGroup(i);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(all[i]->GetType(), single->GetType());
    delete single;
    delete all[i];
  }
  std::free(all);
  CC5Layer* layers = o.part->GetLayers();
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->GetLayerCount(), 2);
  EXPECT_STREQ(layers->GetLayerName(0), "General");
  EXPECT_STREQ(layers->GetLayerName(1), "Basic geometry");
  EXPECT_EQ(layers->GetLayerName(2), nullptr);
  delete layers;
  CC5Filter* filters = o.part->GetFilters();
  ASSERT_NE(filters, nullptr);
  ASSERT_EQ(filters->GetFilterCount(), 2);
  EXPECT_STREQ(filters->GetFilterName(0), "All");
  EXPECT_STREQ(filters->GetFilterValue(0), "*");
  EXPECT_STREQ(filters->GetFilterName(1), "Current");
  EXPECT_STREQ(filters->GetFilterValue(1), "$");
  delete filters;
  // A second object over the same block answers alike.
  layers = o.part->GetLayers();
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(layers->GetLayerCount(), 2);
  delete layers;
}

// The saved parts carry neither "CATMaterialCont" nor "contmeasure".
TEST(KnowledgeSamples, NoMaterialNoMassProperties) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Opened o(root + "/r28-cube/Cube.CATPart");
  EXPECT_FALSE(o.part->HasMaterial());
  CC5MaterialFeature* material = reinterpret_cast<CC5MaterialFeature*>(&o);
  EXPECT_EQ(o.part->GetMaterial(&material), -1);
  EXPECT_EQ(material, nullptr);
  EXPECT_EQ(o.part->GetMassPropertyCount(), 0);
  CC5MassProperty* mass = reinterpret_cast<CC5MassProperty*>(&o);
  EXPECT_EQ(o.part->GetMassProperty(0, &mass), 4);
  EXPECT_EQ(mass, nullptr);
}

// An empty document answers with its codes.
TEST(KnowledgeQueries, EmptyDocument) {
  CC5PartInside part;
  int count = 7;
  EXPECT_EQ(part.GetParameterCount(&count), 4);
  EXPECT_EQ(count, 0);
  char* name = reinterpret_cast<char*>(&count);
  int type = 0, n = 3;
  void* values = &count;
  double tolerance[2] = {5, 5};
  EXPECT_EQ(part.GetParameter(0, &name, &type, &n, &values, tolerance), 4);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(tolerance[0], 0.0);
  EXPECT_EQ(part.GetDesignTableCount(), 0);
  char* id = nullptr;
  EXPECT_EQ(part.GetContainerIdentifier(&id), 0);
  EXPECT_EQ(part.GetGroupCount(), 0);
  EXPECT_EQ(part.GetNodeCount(), 0);
  CC5MaterialFeature* material = reinterpret_cast<CC5MaterialFeature*>(&part);
  EXPECT_EQ(part.GetMaterial(&material), 0);  // no part container: untouched
  EXPECT_EQ(material, reinterpret_cast<CC5MaterialFeature*>(&part));
  EXPECT_EQ(part.GetAxisCount(), 0);
  EXPECT_EQ(part.GetAxis(0), nullptr);
  EXPECT_EQ(part.GetNode(0), nullptr);
  EXPECT_EQ(part.GetGroups(), nullptr);
  EXPECT_EQ(part.GetAxes(), nullptr);
  EXPECT_EQ(part.GetLayers(), nullptr);
  EXPECT_EQ(part.GetFilters(), nullptr);
}

}  // namespace

// The header values of the saved parts: the 8-byte fields at "GesToler"
// offsets 60 and 84 and the double at 52 (no CGR is read, so it stands in for
// the CGR header value), taken from the stream's own bytes; the model values
// second, then first. A document whose header was not read answers 0.
TEST(KnowledgeSamples, HeaderValuesOfTheSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int checked = 0;
  for (const char* file : {"r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Parameters.CATPart",
                           "Roger_Armbaserotationcollar.CATPart", "Roger_breadboardplacementplate.CATPart"}) {
    SCOPED_TRACE(file);
    const std::string path = root + "/" + file;
    const spec_test::Bytes header = spec_test::ReadNamedStream(path, "GesToler");
    ASSERT_GE(header.size(), 92u);
    // The saved files are in the host's (little-endian) order: the first word is 1568.
    ASSERT_EQ(header[0] | header[1] << 8, 1568);
    Opened o(path);
    ASSERT_FALSE(o.part->LoadFailed());
    std::uint64_t a = 1, e = 1;
    double b = 7, c = 7, d = 7;
    ASSERT_EQ(o.part->GetHeaderValues(&a, &b, &c, &d, &e), 1);
    std::uint64_t at60 = 0, at84 = 0;
    double at52 = 0;
    std::memcpy(&at60, header.data() + 60, 8);
    std::memcpy(&at84, header.data() + 84, 8);
    std::memcpy(&at52, header.data() + 52, 8);
    EXPECT_EQ(a, at60);
    EXPECT_EQ(e, at84);
    EXPECT_EQ(std::memcmp(&d, &at52, 8), 0) << d << " " << at52;
    EXPECT_EQ(b, o.part->GetFileContext()->ModelValueB);
    EXPECT_EQ(c, o.part->GetFileContext()->ModelValueA);
    // The public face gives the same values.
    const CC5Part& face = *o.part;
    std::uint64_t pa = 0, pe = 0;
    double pb = 0, pc = 0, pd = 0;
    ASSERT_EQ(face.GetHeaderValues(&pa, &pb, &pc, &pd, &pe), 1);
    EXPECT_EQ(pa, a);
    EXPECT_EQ(pe, e);
    EXPECT_EQ(std::memcmp(&pd, &d, 8), 0);
    ++checked;
  }
  EXPECT_EQ(checked, 4);
  // A file that does not open has no header.
  Opened missing(root + "/no-such-file.CATPart");
  std::uint64_t a = 1;
  EXPECT_EQ(missing.part->GetHeaderValues(&a, nullptr, nullptr, nullptr, nullptr), 0);
}
