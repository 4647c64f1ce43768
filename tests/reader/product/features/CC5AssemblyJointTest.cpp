// Assembly joints over a hand-built product block: groups gathered from the
// disciplines, joints and elements from "_Connections", links named "Link#",
// the link paths after the last ':', aliases, colours, show states and the
// statuses 0/1/4/5/13; the manager's creation rule (read option 2, a
// discipline listing a connection); the container an element stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/features/CC5AssemblyJoint.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tests/reader/product/features/WeldProductFixture.h"

namespace {

using annot_test::SpecModel;

std::string Take(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  CC5FreeBuffer(&text);
  return s;
}

struct Joints {
  SpecModel product{true, kCC5ProductContainer};
  CC5SpecObject* group = nullptr;
  CC5SpecObject* joint = nullptr;
  Joints() {
    group = product.Feature(10, 10, 31, nullptr, "Group");
    joint = product.Feature(20, 10, 31, group, "Joint");
    CC5SpecObject* other = product.Feature(21, 10, 28, group, "NotAConnection");
    CC5SpecObject* element = product.Feature(30, 10, 31, joint, "Element");
    SpecModel::Objects(group, "_Connections", {joint, other});
    SpecModel::Objects(joint, "_Connections", {element});
    CC5SpecObject* link1 = product.Feature(40, 10, 28, group, "Link#1");
    CC5SpecObject* link2 = product.Feature(41, 10, 28, group, "Link#2");
    CC5SpecObject* plain = product.Feature(42, 10, 28, group, "Reference");
    CC5SpecObject* noPath = product.Feature(43, 10, 28, group, "Link#3");
    CC5SpecObject* bare = product.Feature(44, 10, 28, group, "Link#4");
    SpecModel::Objects(group, "_Links", {link1, plain, link2, noPath, bare});
    SpecModel::Strings(link1, "_TechnoPath", {"Product1:Part1.1!Pad.1!"});
    SpecModel::Strings(link2, "_TechnoPath", {"no colon here"});
    SpecModel::Attribute(bare, "_TechnoPath", nullptr);
    SpecModel::Strings(group, "_UserAlias", {"Welds of the frame"});
    SpecModel::Ints(joint, "_UserAlias", {3});
    SpecModel::Hide(joint);
  }
};

}  // namespace

TEST(CC5AssemblyJointTest, GroupsJointsLinksAndElements) {
  Joints j;
  CC5AssemblyJointManagerInside manager(j.product.block, nullptr, {10, 99}, nullptr);
  EXPECT_EQ(manager.GetGroupCount(), 2);
  CC5AssemblyJointGroup* raw = reinterpret_cast<CC5AssemblyJointGroup*>(1);
  EXPECT_EQ(manager.GetGroup(2, raw), 0);
  EXPECT_EQ(raw, nullptr);
  ASSERT_EQ(manager.GetGroup(0, raw), 1);
  std::unique_ptr<CC5AssemblyJointGroup> group(raw);
  EXPECT_EQ(group->GetJointCount(), 1);  // the (10, 28) entry is no joint
  char* text = nullptr;
  EXPECT_EQ(group->GetUserAlias(text), 1);
  EXPECT_EQ(Take(text), "Welds of the frame");
  // Links: only "PRDLINK" entries named "Link#"; twice gives the same.
  EXPECT_EQ(group->CollectLinks(), 4);
  EXPECT_EQ(group->CollectLinks(), 4);
  const struct {
    int index;
    int status;
    const char* path;
  } paths[] = {{0, 1, "Part1.1\\Pad.1"}, {1, 0, "(null)"}, {2, 5, "(null)"}, {3, 13, "(null)"}, {4, 0, "(null)"},
               {-1, 0, "(null)"}};
  for (const auto& p : paths) {
    SCOPED_TRACE(p.index);
    EXPECT_EQ(group->GetLinkPath(p.index, text), p.status);
    EXPECT_EQ(Take(text), p.path);
  }
  int rgb[3] = {0, 0, 0}, found = 0, shown = 0;
  EXPECT_EQ(group->GetColor(rgb, found), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_EQ(group->IsShown(shown), 1);
  EXPECT_EQ(shown, 1);
  CC5AssemblyDisplay d;
  EXPECT_EQ(group->GetDisplayProperties(d), 1);
  EXPECT_EQ(d.colorFound, 0);
  EXPECT_EQ(d.pickable, 1);
  // The joint: its element; its alias of the wrong kind; hidden.
  CC5AssemblyJoint* rawJoint = nullptr;
  EXPECT_EQ(group->GetJoint(1, rawJoint), 0);
  ASSERT_EQ(group->GetJoint(0, rawJoint), 1);
  std::unique_ptr<CC5AssemblyJoint> joint(rawJoint);
  EXPECT_EQ(joint->GetElementCount(), 1);
  EXPECT_EQ(joint->GetUserAlias(text), 13);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(joint->IsShown(shown), 1);
  EXPECT_EQ(shown, 0);
  CC5AssemblyJointElement* element = reinterpret_cast<CC5AssemblyJointElement*>(1);
  EXPECT_EQ(joint->GetElement(0, element), 1);  // not a weld: no element
  EXPECT_EQ(element, nullptr);
  EXPECT_EQ(joint->GetElement(1, element), 0);
  CC5AssemblyJointElementInside probe(j.product.block, 30, nullptr);
  int kind = 0, tag = 0;
  EXPECT_EQ(probe.GetElementKind(kind), 13);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(probe.GetTag(tag), 1);
  EXPECT_EQ(tag, 30);
  // A group whose object is gone: no joints, 4 for its object's values.
  ASSERT_EQ(manager.GetGroup(1, raw), 1);
  std::unique_ptr<CC5AssemblyJointGroup> gone(raw);
  EXPECT_EQ(gone->GetJointCount(), 0);
  EXPECT_EQ(gone->GetUserAlias(text), 4);
  EXPECT_EQ(gone->IsShown(shown), 4);
  EXPECT_EQ(gone->CollectLinks(), 0);
  CC5AssemblyJointElementInside missing(j.product.block, 77, nullptr);
  EXPECT_EQ(missing.GetElementKind(kind), 4);
  CC5AssemblyJointElementInside negative(nullptr, -3, nullptr);
  EXPECT_EQ(negative.GetElementKind(kind), 0);
  EXPECT_EQ(negative.GetTag(tag), 0);
  EXPECT_EQ(tag, -1);
  // Without an alias attribute: 5.
  CC5AssemblyJointGroupInside plainGroup(j.product.block, nullptr, 20);
  j.product.Feature(50, 10, 31, nullptr, "Bare");
  CC5AssemblyJointGroupInside bareGroup(j.product.block, nullptr, 50);
  EXPECT_EQ(bareGroup.GetUserAlias(text), 5);
  EXPECT_EQ(plainGroup.GetJointCount(), 1);
}

TEST(CC5AssemblyJointTest, ManagerNeedsAReaderAndANode) {
  CC5AssemblyJointManager* manager = reinterpret_cast<CC5AssemblyJointManager*>(1);
  EXPECT_FALSE(CC5CreateAssemblyJointManager(nullptr, nullptr, manager));
  EXPECT_EQ(manager, nullptr);
}

// The container an element stands for an object of: the directory name of
// the identifier at bytes 2..17 of its external link record. An element of
// "CATAsdWeldCont" is kind 0; any other named container kind 1; no record of
// 18 bytes or more, no name for its identifier or no reader: 13.
TEST(CC5AssemblyJointTest, ElementKindByTheContainerItStandsFor) {
  SpecModel product{true, kCC5ProductContainer};
  weld_test::ComponentTable reader;
  const unsigned char unknown[16] = {1, 2, 3};
  const struct {
    const unsigned char* identifier;
    int length;  // 0: no external link record
    bool withReader;
    int status, kind;
  } rows[] = {
      {weld_test::kWeldContainerId, 29, true, 1, 0},     {weld_test::kProductContainerId, 51, true, 1, 1},
      {weld_test::kWeldContainerId, 18, true, 1, 0},     {weld_test::kWeldContainerId, 17, true, 13, 1},
      {unknown, 29, true, 13, 1},                        {nullptr, 0, true, 13, 1},
      {weld_test::kWeldContainerId, 29, false, 13, 1},
  };
  std::int32_t tag = 100;
  for (const auto& r : rows) {
    SCOPED_TRACE(tag);
    CC5SpecObject* element = product.Feature(tag, 10, 31, nullptr, "Weld");
    if (r.length != 0) CC5SpecObject::SetExternalLink(element, weld_test::ExternalLink(r.identifier, 7, r.length));
    CC5AssemblyJointElementInside view(product.block, tag, r.withReader ? &reader : nullptr);
    int kind = -1;
    EXPECT_EQ(view.GetElementKind(kind), r.status);
    EXPECT_EQ(kind, r.kind);
    ++tag;
  }
}

// The objects of the sample product's "CATMechProdCont" that stand for
// objects of its "CATProdCont" carry external link records of 51 bytes whose
// bytes 2..17 are the product container's identifier in the file's directory,
// 8650D40C 00013BD0 6242ABE9 000004F2; its "CATSpecXMan" carries a record of
// 16 bytes, naming no container.
TEST(CC5AssemblyJointTest, SampleObjectsNameTheProductContainer) {
  const std::string root = test::SamplesDir();
  if (!std::filesystem::is_directory(root)) {
    if (test::SamplesRequired()) FAIL() << test::MissingSamplesMessage(root);
    GTEST_SKIP() << test::MissingSamplesMessage(root);
  }
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  options.ReadOption12 = 1;
  int type = -3;
  CC5ProductInside product((root + "/r28-cube-assembly/Cube_Assembly.CATProduct").c_str(), &type, &options, 0);
  ASSERT_EQ(type, 1);
  const CC5ProdApp* reader = product.GetApplication();
  ASSERT_NE(reader, nullptr);
  EXPECT_STREQ(reader->GetContainerName(weld_test::kProductContainerId), "CATProdCont");
  CC5SpecBlock* mech = reader->GetBlock(kCC5ProdMechProduct);
  ASSERT_NE(mech, nullptr);
  const struct {
    std::int32_t tag;
    int status, kind;
  } rows[] = {{3, 1, 1}, {10, 1, 1}, {15, 1, 1}, {20, 1, 1}, {30, 1, 1}, {35, 1, 1}, {7, 13, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.tag);
    const CC5SpecObject* o = CC5SpecBlock::GetObjectById(mech, r.tag);
    ASSERT_NE(o, nullptr);
    const CUtByteBlock* link = CC5SpecObject::GetExternalLink(o);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->length, r.status == 1 ? 51 : 16);
    CC5AssemblyJointElementInside view(mech, r.tag, reader);
    int kind = -1;
    EXPECT_EQ(view.GetElementKind(kind), r.status);
    EXPECT_EQ(kind, r.kind);
    EXPECT_EQ(CC5ContainerNameOf(reader, o) != nullptr, r.status == 1);
  }
}
