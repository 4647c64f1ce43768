// Our writer's named view and main-body material, written at release
// indexes 0, 10 and 18 (geometry read at 10 only) and read back through the
// part: the camera's name, origin, directions, focus and view angle as
// written, and the material application with its positioned material link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/CC5NamedView.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {


class NamedViewRoundTrip : public test::SessionTest {};

}  // namespace

TEST_F(NamedViewRoundTrip, CameraAndMaterialAtThreeReleases) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("views" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    // The options borrow the string's buffer, so the path must stay alive and unchanged while they
    // are in use. The same name is opened again for reading below.
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    auto* main = new K7RBodyProp;
    main->material = new K7RMaterial;
    main->material->name = test::MallocCopy("Steel_Rt");
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    K7RPartNamedView view;
    view.name = test::MallocCopy("View_Rt");
    // The reader returns this as the focus and scales the direction by it to find the target; the
    // param below comes back as the view angle.
    view.focus = 100.0;
    view.param = 0.5;
    view.origin[0] = 1.0;
    view.origin[1] = 2.0;
    view.origin[2] = 3.0;
    // Sight is read back as the direction and zenith as the up direction. Only the components set
    // here are compared later.
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    EXPECT_EQ(handle->CreateNamedView(&view), 0);
    // Closing must come before the file is read back. Success is 1 here, while the two create
    // calls answer 0.
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    // Passes 0 and 18 show that the view and the material can be read without geometry.
    o.ReadGeometry = release == 10 ? 1 : 0;
    o.ReadMaterials = 1;
    CC5SetLastError(0);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    ASSERT_EQ(part.GetNamedViewCount(), 1);
    // Indexes start at 0, so with one view index 1 is just past the end and gives null.
    EXPECT_EQ(part.GetNamedView(1), nullptr);
    std::unique_ptr<CC5NamedView> v(part.GetNamedView(0));
    ASSERT_NE(v, nullptr);
    char* name = nullptr;
    EXPECT_EQ(v->GetName(&name), 1);
    EXPECT_STREQ(name, "View_Rt");
    std::free(name);
    double p[3];
    EXPECT_EQ(v->GetOrigin(p), 1);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);
    EXPECT_EQ(v->GetDirection(p), 1);
    EXPECT_EQ(p[2], -1.0);
    EXPECT_EQ(v->GetUpDirection(p), 1);
    EXPECT_EQ(p[1], 1.0);
    double focus = 0;
    EXPECT_EQ(v->GetFocus(&focus), 1);
    EXPECT_EQ(focus, 100.0);
    EXPECT_EQ(v->GetTarget(p), 1);
    // The target is the origin plus focus times direction: 3 + 100 * (-1) = -97 in z.
    EXPECT_EQ(p[2], 3.0 - 100.0);
    double angle = 0;
    EXPECT_EQ(v->GetViewAngle(&angle), 1);
    EXPECT_EQ(angle, 0.5);
    // A second count rebuilds; a view handed out before stays usable.
    ASSERT_EQ(part.GetNamedViewCount(), 1);
    EXPECT_EQ(v->GetFocus(&focus), 1);

    // The material application: a positioned material link with its label.
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    ASSERT_NE(materials, nullptr);
    int applications = 0;
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i) {
      const CC5SpecObject* f = CC5SpecBlock::GetFeature(materials, i);
      // Only objects of family 20, code 2 are material applications; the rest of the block is
      // passed over.
      if (CC5SpecObject::GetTypeFamily(f) != 20 || CC5SpecObject::GetTypeCode(f) != 2) continue;
      ++applications;
      CC5MaterialFeature m(&part, CC5SpecObject::GetTag(f), materials, 0);
      const CC5SpecObject* link = nullptr;
      EXPECT_EQ(m.FindPositionedLink(&link), 1);
      int inheritance = -1;
      EXPECT_EQ(m.GetInheritance(&inheritance), 1);
      char* label = nullptr;
      // The status of both name calls is left unchecked, since the name may arrive through either.
      // The pointers start null, so joining and freeing them works when one is not filled. The "|"
      // keeps a match from spanning the two texts.
      m.GetLabel(&label);
      char* materialName = nullptr;
      std::int32_t linkTag = 0;
      m.GetMaterialName(&materialName, &linkTag);
      const std::string got = std::string(label != nullptr ? label : "") + "|" +
                              std::string(materialName != nullptr ? materialName : "");
      EXPECT_NE(got.find("Steel_Rt"), std::string::npos) << got;
      std::free(label);
      std::free(materialName);
    }
    // Without this count, a block holding no application would skip every check in the loop and
    // pass.
    EXPECT_GE(applications, 1);
  }
}
