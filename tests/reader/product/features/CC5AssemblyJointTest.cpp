// Assembly joints over a hand-built product block: groups gathered from the
// disciplines, joints and elements from "_Connections", links named "Link#",
// the link paths after the last ':', aliases, colours, show states and the
// statuses 0/1/4/5/13; the manager's creation rule (read option 2, a
// discipline listing a connection).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/reader/CC5Reader.h"
#include "reader/product/features/CC5AssemblyJoint.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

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
  CC5AssemblyJointElementInside probe(j.product.block, nullptr, 30);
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
  CC5AssemblyJointElementInside missing(j.product.block, nullptr, 77);
  EXPECT_EQ(missing.GetElementKind(kind), 4);
  CC5AssemblyJointElementInside negative(nullptr, nullptr, -3);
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
