// Our writer's materials read back through the part: the main body's
// isotropic material (children written Young, Poisson, density, thermal
// expansion, shear modulus) gives its five values in the reader's order, the
// drawing aspect its pattern kind, at release indexes 10 (with geometry) and
// 18 (geometry off: our files' geometry is real at index 10 only).
// Curves of a geometrical set with their own materials, at every index.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5TypedMaterials.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {


// Writes parts and products through the session's module, closes them, then loads the files with
// the reader classes and compares the materials with the values put in. The writer's handle must
// be closed before the load, because the reader opens the finished file by its path. Parts are
// then walked through their material block, while a product gives its material through the
// component. Aspects come back as pointers that the tests wrap in unique_ptr, and labels and
// colour arrays are released with free. The saved sample parts cover the case without materials,
// and two tests also check the text of v5info when CATV5_V5INFO is defined.
class MaterialRoundTrip : public test::SessionTest {};

}  // namespace

// Each pass writes two materials by different routes: the main body's isotropic one through
// options.defaultBodyProp, and a geometrical set's orthotropic one through CreateBody. The walk
// over the material block must therefore find two applications, exactly one of them orthotropic.
TEST_F(MaterialRoundTrip, BodyMaterialAspects) {
  for (int release : {10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("material" + std::to_string(release) + ".CATPart");
    // outputPath is a plain char pointer into path. The string is declared outside the options and
    // lives to the end of the pass, so the pointer holds through creation and closing, and the
    // reader can use the same path afterwards.
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    auto* main = new K7RBodyProp;
    main->material = new K7RMaterial;
    main->material->name = test::MallocCopy("Steel_Rt");
    auto* iso = new K7RIsotropicMaterial;
    // kind is 0 with the isotropic record and 1 with the orthotropic one below, although both are
    // assigned to the same analysis field. Change the number together with the record type.
    iso->kind = 0;
    // The five numbers all differ, so two exchanged slots cannot pass unnoticed. The reader's
    // order puts the shear modulus before the thermal expansion, unlike the written children: v[3]
    // must be 8.0e10 and v[4] 1.17e-5.
    iso->youngModulus = 2.1e11;
    iso->poissonRatio = 0.3;
    iso->density = 7860.0;
    iso->shearModulus = 8.0e10;
    iso->thermalExpansion = 1.17e-5;
    main->material->analysis = iso;
    K7RRendering& rendering = main->material->rendering;
    // Only some of the rendering fields are set. The diffuse and transparency colours keep what
    // the record starts with, and the checks on diffuseColor[0] and transparencyColor[1] below
    // expect 255 for them.
    rendering.ambient = 0.8;
    rendering.ambientRed = 255;
    rendering.ambientGreen = 128;
    rendering.ambientBlue = 0;
    rendering.diffuse = 0.6;
    rendering.specular = 0.25;
    rendering.specularBlue = 17;
    rendering.roughness = 0.5;
    rendering.transparency = 0.1;
    rendering.refraction = 1.5;
    rendering.reflectivity = 0.3;
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    // A geometrical set with an orthotropic material: values 1..18 given in
    // the writer's child order (Young 11, 22, Poisson 12, shear 12, 1Z, 2Z,
    // density, stress limits X/Y, thermal X/Y, strain limits X/Y, shear
    // stress 12).
    K7RBodyProp set;
    set.bodyType = 0;
    set.material = new K7RMaterial;
    set.material->name = test::MallocCopy("Carbon_Rt");
    auto* ortho = new K7ROrthotropicMaterial2D;
    ortho->kind = 1;
    // The order of this table, not the order of the record's fields, fixes which number each field
    // gets: youngModulus11 is 1, shearModulus12 is 4, density is 7 and shearStressLimit12 is 18.
    // The reader's array is compared by the same index, so moving an entry here moves the value
    // expected from the reader.
    double* fields[] = {&ortho->youngModulus11,       &ortho->youngModulus22,        &ortho->poissonRatio12,
                        &ortho->shearModulus12,       &ortho->shearModulus1Z,        &ortho->shearModulus2Z,
                        &ortho->density,              &ortho->tensileStressLimitX,   &ortho->compressiveStressLimitX,
                        &ortho->tensileStressLimitY,  &ortho->compressiveStressLimitY, &ortho->thermalExpansionX,
                        &ortho->thermalExpansionY,    &ortho->tensileStrainLimitX,   &ortho->compressiveStrainLimitX,
                        &ortho->tensileStrainLimitY,  &ortho->compressiveStrainLimitY, &ortho->shearStressLimit12};
    for (int k = 0; k < 18; ++k) *fields[k] = 1.0 + k;
    set.material->analysis = ortho;
    ASSERT_GT(handle->CreateBody(&set, 0), 0);
    // The success codes differ: creating the part answers 0, closing it answers 1, and CreateBody
    // answers a number above 0. These are fatal assertions because the reading half has nothing to
    // work on without a finished file.
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = release == 10 ? 1 : 0;
    o.ReadMaterials = 1;
    CC5SetLastError(0);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    // The block is fetched only after LoadFailed has been checked and CompleteLoad has run. Index
    // 8 selects the material block; the curve test below also takes index 1 for the features that
    // the materials point to.
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    ASSERT_NE(materials, nullptr);
    int applications = 0, orthotropic = 0;
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i) {
      const CC5SpecObject* f = CC5SpecBlock::GetFeature(materials, i);
      // Only features of family 20 with type code 2 count as applications. Anything else in the
      // block is passed over, so the total below is not simply the block's feature count.
      if (CC5SpecObject::GetTypeFamily(f) != 20 || CC5SpecObject::GetTypeCode(f) != 2) continue;
      ++applications;
      // The material is addressed by the feature's tag within the block, not by the loop index i.
      CC5MaterialFeature m(&part, CC5SpecObject::GetTag(f), materials, 0);
      CC5AnalysisMaterial* analysis = nullptr;
      ASSERT_EQ(m.GetAnalysisMaterial(&analysis), 1);
      ASSERT_NE(analysis, nullptr);
      // The aspect belongs to the caller from here on. The unique_ptr deletes it at the end of the
      // pass, on the continue below, and when a later fatal assertion leaves the test.
      std::unique_ptr<CC5AnalysisMaterial> a(analysis);
      int kind = -1;
      EXPECT_EQ(a->GetAnalysisType(&kind), 1);
      if (kind == kCC5AnalysisOrthotropic) {
        ++orthotropic;
        // Inside this block o is the value array and hides the read options of the same name.
        double o[18];
        EXPECT_EQ(a->GetOrthotropicValues(o), 1);
        for (int k = 0; k < 18; ++k) EXPECT_EQ(o[k], 1.0 + k) << k;
        // The remaining checks hold the main body's numbers, so the geometrical set's application
        // must not reach them.
        continue;
      }
      double v[5];
      EXPECT_EQ(a->GetIsotropicValues(v), 1);
      EXPECT_EQ(v[0], 2.1e11);
      EXPECT_EQ(v[1], 0.3);
      EXPECT_EQ(v[2], 7860.0);
      EXPECT_EQ(v[3], 8.0e10);
      EXPECT_EQ(v[4], 1.17e-5);
      double o18[18];
      // Asking an isotropic material for orthotropic values is answered with 0, meaning not
      // applicable, and not with one of the error codes.
      EXPECT_EQ(a->GetOrthotropicValues(o18), 0);

      CC5DrawingMaterial* drawing = nullptr;
      EXPECT_EQ(m.GetDrawingMaterial(&drawing), 1);
      // A missing aspect is recorded as a failure instead of ending the test, so the rendering and
      // composite aspects of the same material are still checked.
      if (drawing != nullptr) {
        std::unique_ptr<CC5DrawingMaterial> d(drawing);
        int pattern = -1;
        EXPECT_EQ(d->GetPatternType(&pattern), 1);
        EXPECT_EQ(pattern, 4);  // our writer's pattern object, type code 76
        int count = -1;
        EXPECT_EQ(d->GetHatchingCount(&count), 0);
      } else {
        ADD_FAILURE() << "no drawing aspect";
      }
      CC5RenderingMaterial* rendered = nullptr;
      EXPECT_EQ(m.GetRenderingMaterial(&rendered), 1);
      if (rendered != nullptr) {
        std::unique_ptr<CC5RenderingMaterial> r(rendered);
        // The writer's coefficients under the names it writes them: ambient
        // as "Luminosity", diffuse as "Contrast", specular as "Shininess",
        // roughness as "SpecularExponent"; colours as component / 255.
        CC5RmaLighting l;
        EXPECT_EQ(r->GetLighting(&l), 1);
        EXPECT_EQ(l.luminosity, 0.8);
        EXPECT_EQ(l.contrast, 0.6);
        EXPECT_EQ(l.shininess, 0.25);
        EXPECT_EQ(l.specularExponent, 0.5);
        EXPECT_EQ(l.transparency, 0.1);
        EXPECT_EQ(l.refraction, 1.5);
        EXPECT_EQ(l.reflectivity, 0.3);
        EXPECT_EQ(l.ambientColor[0], 255);
        // The writer stores 128 as 128 / 255, about 0.50196, and it has to come back as 128 even
        // though the lighting record cuts fractions: a stored 0.5 gives 127 in the LightingRecord
        // test.
        EXPECT_EQ(l.ambientColor[1], 128);
        EXPECT_EQ(l.ambientColor[2], 0);
        EXPECT_EQ(l.diffuseColor[0], 255);
        EXPECT_EQ(l.specularColor[2], 17);
        EXPECT_EQ(l.transparencyColor[1], 255);
        EXPECT_EQ(l.reflectionMode, 0);
        // GetLighting hands over four separately allocated colour arrays, and the caller has to
        // free each of them. reflectionImage needs no free here, since it is expected to be null.
        std::free(l.ambientColor);
        std::free(l.diffuseColor);
        std::free(l.specularColor);
        std::free(l.transparencyColor);
        int preview = -1;
        EXPECT_EQ(r->GetPreviewType(&preview), 1);
        EXPECT_EQ(preview, 3);  // written 3
        int texture = -1;
        EXPECT_EQ(r->GetTextureType(&texture), 1);
        EXPECT_EQ(texture, 0);  // our writer writes no texture
        EXPECT_EQ(l.reflectionImage, nullptr);
      } else {
        ADD_FAILURE() << "no rendering aspect";
      }
      CC5CompositeMaterial* composite = nullptr;
      EXPECT_EQ(m.GetCompositeMaterial(&composite), 1);
      // Status 1 with a null pointer means that the material was found but has no such aspect. A
      // material that is not found answers 4 instead, as the saved parts show below.
      EXPECT_EQ(composite, nullptr);  // our writer writes no composite aspect
    }
    EXPECT_EQ(applications, 2);
    EXPECT_EQ(orthotropic, 1);
  }
}

// The CATIA-saved parts hold no "CATMaterialCont": the material block is
// absent and a material over it answers 4 from every aspect query.
TEST(MaterialSamples, NoMaterialInSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* name : test::kSavedParts) {
    const std::string path = root + "/" + name;
    SCOPED_TRACE(path);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadMaterials = 1;
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    // The block is not asserted to be non-null as in the other tests. The count has to be 0
    // without one, and the material built over it must still answer its queries. With no features
    // in the block, tag 1 names nothing.
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    EXPECT_EQ(CC5SpecBlock::GetFeatureCount(materials), 0);
    CC5MaterialFeature m(&part, 1, materials, 0);
    CC5AnalysisMaterial* a = nullptr;
    CC5CompositeMaterial* c = nullptr;
    CC5DrawingMaterial* d = nullptr;
    CC5RenderingMaterial* r = nullptr;
    EXPECT_EQ(m.GetAnalysisMaterial(&a), 4);
    EXPECT_EQ(m.GetCompositeMaterial(&c), 4);
    EXPECT_EQ(m.GetDrawingMaterial(&d), 4);
    EXPECT_EQ(m.GetRenderingMaterial(&r), 4);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(r, nullptr);
  }
}

#ifdef CATV5_V5INFO
// `v5info --materials` on our writer's part: the applied material with its
// isotropic values in the reader's order, the drawing pattern kind and the
// rendering lighting; "no material" on a part without material container.
TEST_F(MaterialRoundTrip, InfoListsMaterials) {
  const std::string path = out.File("info.CATPart");
  const std::string bare = out.File("bare.CATPart");
  for (const std::string& p : {path, bare}) {
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(p.c_str());
    options.release = static_cast<K7RV5Rx>(10);
    // Only the first file gets a material. The second is written with the same release but no
    // defaultBodyProp, which gives v5info a part for its "no material" line.
    if (p == path) {
      auto* main = new K7RBodyProp;
      main->material = new K7RMaterial;
      main->material->name = test::MallocCopy("Steel_Rt");
      auto* iso = new K7RIsotropicMaterial;
      iso->kind = 0;
      iso->youngModulus = 2.0e11;
      // 0.25 is exact in binary and prints as written. The 0.3 of the component test prints as
      // 0.29999999999999999, so choose exact values if the expected text is to stay short.
      iso->poissonRatio = 0.25;
      iso->density = 8000.0;
      iso->shearModulus = 8.0e10;
      iso->thermalExpansion = 1.5e-5;
      main->material->analysis = iso;
      options.defaultBodyProp = main;
    }
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);
  }
  // Single quotes keep a path with spaces together as one shell argument.
  const std::string command = std::string(CATV5_V5INFO) + " --materials '" + path + "' '" + bare + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  // A line longer than the buffer arrives in several pieces. They are appended one after another,
  // so the searches below never depend on the chunk size.
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
  // pclose waits for the command and returns its status. It must be 0 although one of the two
  // files has no material: that case is reported as text, not as an error.
  EXPECT_EQ(::pclose(pipe), 0) << output;
  // The checks look for fragments around the feature number and the name, which the test does not
  // fix. The rendering line expects 1 for luminosity and contrast because this material leaves its
  // rendering values unset.
  EXPECT_NE(output.find(path + ":\n  material 1 (feature "), std::string::npos) << output;
  EXPECT_NE(output.find("/2): label Steel_Rt, name "), std::string::npos) << output;
  EXPECT_NE(output.find("\n    analysis isotropic: 200000000000 0.25 8000 80000000000 1.5e-05\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\n    drawing: pattern kind 4 (status 1)\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\n    rendering (status 1): luminosity 1 contrast 1 "), std::string::npos) << output;
  EXPECT_NE(output.find(bare + ": no material\n"), std::string::npos) << output;
}
#endif

// A line, a circle, an ellipse and a B-spline curve of a geometrical set, each
// given a material by the writer, read back at every release index (geometry
// read at 10 only): four applications whose link indexes are the curves'
// features, which carry the "MaterialLiteral" attribute, with the names and
// isotropic values written.
TEST_F(MaterialRoundTrip, EntityMaterialAtEveryIndex) {
  // Nineteen files are written, one for each index from 0 to 18, and the index is part of the file
  // name so that no pass overwrites another's output.
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("entity" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    K7RBodyProp set;
    set.bodyType = 0;
    // The set itself has no material, so the four applications counted at the end can come only
    // from the four curves.
    const int setId = handle->CreateBody(&set, 0);
    ASSERT_GT(setId, 0);
    // A material each on a line, a circle, an ellipse and a B-spline curve:
    // isotropic values base, base / 10, base / 100, base / 1000, base / 10000
    // with base 1e11, 2e11, 3e11 and 4e11.
    auto give = [](auto& curve, const char* name, double base) {
      // The material is local to the lambda, so the address given to SetMaterial is good only
      // during that call. The curve parameter is generic because the four curve classes are
      // different types.
      K7RMaterial material;
      material.name = test::MallocCopy(name);
      auto* iso = new K7RIsotropicMaterial;
      iso->kind = 0;
      iso->youngModulus = base;
      iso->poissonRatio = base / 10;
      iso->density = base / 100;
      iso->shearModulus = base / 1000;
      iso->thermalExpansion = base / 10000;
      material.analysis = iso;
      return curve.SetMaterial(&material);
    };
    CK7RLine3D line(handle, setId);
    // Each curve has to be created before it can be given a material. CreateEntity answers a
    // number above 0, SetMaterial answers 0.
    ASSERT_GT(line.CreateEntity({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, nullptr), 0);
    ASSERT_EQ(give(line, "Alu_Rt", 1e11), 0);
    CK7RCircle3D circle(handle, setId);
    const K7RPlane plane{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
    ASSERT_GT(circle.CreateEntity({0.0, 0.0, 0.0}, plane, 2.0, 0.0, 90.0, nullptr), 0);
    ASSERT_EQ(give(circle, "Cu_Rt", 2e11), 0);
    CK7REllipse3D ellipse(handle, setId);
    ASSERT_GT(ellipse.CreateEntity({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 4.0, 3.0, 0.0, 90.0, nullptr), 0);
    ASSERT_EQ(give(ellipse, "Ti_Rt", 3e11), 0);
    CK7RBSpline3D spline(handle, setId);
    double knots[] = {0.0, 1.0};
    // The multiplicities add up to 6, which is the 3 points plus degree 2 plus 1: a single
    // quadratic span. Changing the number of points or the degree means changing these as well.
    int multiplicities[] = {3, 3};
    K7RVector points[] = {{0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {2.0, 0.0, 0.0}};
    ASSERT_GT(spline.CreateEntity(2, 2, knots, multiplicities, 3, points, nullptr, nullptr), 0);
    ASSERT_EQ(give(spline, "Zn_Rt", 4e11), 0);
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = release == 10 ? 1 : 0;
    o.ReadMaterials = 1;
    // Clearing the error first makes the check for 0 after the load speak for this file alone, not
    // for something left by an earlier pass.
    CC5SetLastError(0);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    ASSERT_EQ(CC5GetLastError(), 0);
    part.CompleteLoad();
    CC5SpecBlock* features = CC5GetBlock(part.GetBlockHolder(), 1);
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    ASSERT_NE(features, nullptr);
    ASSERT_NE(materials, nullptr);
    int applications = 0;
    std::string labels;
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i) {
      const CC5SpecObject* f = CC5SpecBlock::GetFeature(materials, i);
      if (CC5SpecObject::GetTypeFamily(f) != 20 || CC5SpecObject::GetTypeCode(f) != 2) continue;
      ++applications;
      // An application names its curve by link index, which is looked up as an id in the feature
      // block and not in the material block it comes from.
      const CC5SpecObject* target = CC5SpecBlock::GetFeatureById(features, f->GetLinkIndex());
      ASSERT_NE(target, nullptr) << f->GetLinkIndex();
      EXPECT_NE(CC5SpecObject::FindAttribute(target, "MaterialLiteral"), nullptr);
      CC5MaterialFeature m(&part, CC5SpecObject::GetTag(f), materials, 0);
      const CC5SpecObject* link = nullptr;
      EXPECT_EQ(m.FindPositionedLink(&link), 1);
      char* label = nullptr;
      EXPECT_EQ(m.GetLabel(&label), 1);
      const std::string name = label != nullptr ? label : "";
      std::free(label);
      // The label chooses the expected numbers, so every set of values is checked against its own
      // name: Ti_Rt must give 3e11, 3e10, 3e9, 3e8 and 3e7. An unknown or missing label leaves
      // 0.0, which the next check reports.
      const double base = name == "Alu_Rt"  ? 1e11
                          : name == "Cu_Rt" ? 2e11
                          : name == "Ti_Rt" ? 3e11
                          : name == "Zn_Rt" ? 4e11
                                            : 0.0;
      EXPECT_NE(base, 0.0) << name;
      labels += name + " ";
      CC5AnalysisMaterial* analysis = nullptr;
      ASSERT_EQ(m.GetAnalysisMaterial(&analysis), 1);
      ASSERT_NE(analysis, nullptr);
      std::unique_ptr<CC5AnalysisMaterial> a(analysis);
      int kind = -1;
      EXPECT_EQ(a->GetAnalysisType(&kind), 1);
      EXPECT_EQ(kind, kCC5AnalysisIsotropic);
      double v[5];
      EXPECT_EQ(a->GetIsotropicValues(v), 1);
      EXPECT_EQ(v[0], base);
      EXPECT_EQ(v[1], base / 10);
      EXPECT_EQ(v[2], base / 100);
      EXPECT_EQ(v[3], base / 1000);
      EXPECT_EQ(v[4], base / 10000);
    }
    EXPECT_EQ(applications, 4);
    // Comparing the joined names checks the order of the applications as well, and a repeated or
    // missing material changes the string.
    EXPECT_EQ(labels, "Alu_Rt Cu_Rt Ti_Rt Zn_Rt ");
  }
}

// Our writer's product of two instances of one part, the second given an
// isotropic material with rendering values, read back at release indexes 0,
// 10 and 18 (geometry off): the second component's material gives its name,
// analysis values, drawing pattern and lighting; the first has none. v5info
// --materials lists it under its component.
TEST_F(MaterialRoundTrip, ComponentMaterialAspects) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string partPath = out.File("component" + std::to_string(release) + ".CATPart");
    {
      // The part is written without a material and closed before the product refers to it, so the
      // only material in the product is the one set on the component.
      K7RPartOpt options;
      options.outputPath = const_cast<char*>(partPath.c_str());
      options.release = static_cast<K7RV5Rx>(release);
      CK7RCATPart* handle = nullptr;
      ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
      ASSERT_EQ(module->CloseV5CATPart(handle), 1);
    }
    const std::string top = out.File("Top" + std::to_string(release) + ".CATProduct");
    K7RProdOpt options;
    std::string outputPath = top;
    options.outputPath = outputPath.data();
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATProduct* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
    K7RTransform identity{};
    // Elements 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix; the empty braces have set the
    // others to zero.
    for (int k = 0; k < 4; ++k) identity.m[5 * k] = 1.0;
    for (int k = 0; k < 2; ++k) {
      // A fresh copy per call supplies the writable character pointer that AddExistingComponent
      // takes. Adding the same path twice makes two instances of one part.
      std::string p = partPath;
      ASSERT_GE(handle->AddExistingComponent(p.data(), &identity, 0), 1);
    }
    K7RMaterial material;
    material.name = test::MallocCopy("Steel_Pc");
    auto* iso = new K7RIsotropicMaterial;
    iso->kind = 0;
    iso->youngModulus = 2.1e11;
    iso->poissonRatio = 0.3;
    iso->density = 7860.0;
    iso->shearModulus = 8.0e10;
    iso->thermalExpansion = 1.17e-5;
    material.analysis = iso;
    material.rendering.ambient = 0.8;
    material.rendering.ambientRed = 255;
    material.rendering.ambientGreen = 128;
    material.rendering.ambientBlue = 0;
    material.rendering.transparency = 0.1;
    // The writer counts components from 1 and the reader from 0, so component 2 here is
    // GetComponent(1) below.
    ASSERT_EQ(handle->SetComponentMaterial(2, &material), 0);
    ASSERT_EQ(module->CloseV5CATProduct(handle), 1);

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = 0;
    o.ReadMaterials = 1;
    CC5SetLastError(0);
    int type = -3;
    CC5ProductInside product(top.c_str(), &type, &o, 0);
    ASSERT_EQ(product.IsLoaded(), 1);
    ASSERT_EQ(product.GetComponentCount(), 2);
    std::unique_ptr<CC5ProductInside> first(product.GetComponent(0)), second(product.GetComponent(1));
    // GetMaterial hands over an object that the caller deletes, or null for a component without a
    // material. The temporary unique_ptr also covers the failing case, in which a material does
    // come back.
    EXPECT_EQ(std::unique_ptr<CC5MaterialFeature>(first->GetMaterial()), nullptr);
    std::unique_ptr<CC5MaterialFeature> m(second->GetMaterial());
    ASSERT_NE(m, nullptr);
    char* label = nullptr;
    EXPECT_EQ(m->GetLabel(&label), 1);
    EXPECT_STREQ(label, "Steel_Pc");
    std::free(label);
    CC5AnalysisMaterial* analysis = nullptr;
    ASSERT_EQ(m->GetAnalysisMaterial(&analysis), 1);
    ASSERT_NE(analysis, nullptr);
    std::unique_ptr<CC5AnalysisMaterial> a(analysis);
    int kind = -1;
    EXPECT_EQ(a->GetAnalysisType(&kind), 1);
    EXPECT_EQ(kind, kCC5AnalysisIsotropic);
    double v[5];
    EXPECT_EQ(a->GetIsotropicValues(v), 1);
    EXPECT_EQ(v[0], 2.1e11);
    EXPECT_EQ(v[1], 0.3);
    EXPECT_EQ(v[2], 7860.0);
    EXPECT_EQ(v[3], 8.0e10);
    EXPECT_EQ(v[4], 1.17e-5);
    CC5DrawingMaterial* drawing = nullptr;
    EXPECT_EQ(m->GetDrawingMaterial(&drawing), 1);
    std::unique_ptr<CC5DrawingMaterial> d(drawing);
    // If the drawing aspect is missing, pattern stays -1 and the comparison with 4 reports it
    // without touching a null pointer.
    int pattern = -1;
    if (d != nullptr) {
      EXPECT_EQ(d->GetPatternType(&pattern), 1);
    }
    EXPECT_EQ(pattern, 4);  // our writer's pattern object, type code 76
    CC5RenderingMaterial* rendered = nullptr;
    EXPECT_EQ(m->GetRenderingMaterial(&rendered), 1);
    ASSERT_NE(rendered, nullptr);
    std::unique_ptr<CC5RenderingMaterial> r(rendered);
    CC5RmaLighting l;
    EXPECT_EQ(r->GetLighting(&l), 1);
    EXPECT_EQ(l.luminosity, 0.8);
    EXPECT_EQ(l.transparency, 0.1);
    ASSERT_NE(l.ambientColor, nullptr);
    EXPECT_EQ(l.ambientColor[0], 255);
    EXPECT_EQ(l.ambientColor[1], 128);
    EXPECT_EQ(l.ambientColor[2], 0);
    std::free(l.ambientColor);
    std::free(l.diffuseColor);
    std::free(l.specularColor);
    std::free(l.transparencyColor);

#ifdef CATV5_V5INFO
    const std::string command = std::string(CATV5_V5INFO) + " --materials '" + top + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    EXPECT_EQ(::pclose(pipe), 0) << output;
    const std::string heading = top + ":\n  material 1 (component #" + std::to_string(second->GetComponentNumber()) +
                                " \"" + (second->GetInstanceName() != nullptr ? second->GetInstanceName() : "") +
                                "\", application ";
    // The heading must stand at position 0, so nothing may be printed before it. The component
    // number and instance name are taken from the reader, and a null name becomes an empty one.
    // The later search for "material 2" makes sure that the first component is not listed.
    EXPECT_EQ(output.find(heading), 0u) << output;
    EXPECT_NE(output.find("): label Steel_Pc, name "), std::string::npos) << output;
    EXPECT_NE(output.find("\n    analysis isotropic: 210000000000 0.29999999999999999 7860 80000000000 1.17e-05\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("material 2"), std::string::npos) << output;
#endif
  }
}
