/*
 * Drives body creation, selection and publishing through the module and checks both the return
 * codes and the state kept in the part. A new part already holds body 1, so the first body a test
 * creates gets id 2; failures come back as negative codes. Parent and body ids refer to bodies
 * created earlier in the same test, which makes the order of the calls matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"

namespace {

class BodiesTest : public test::SessionTest {
protected:
  // Initialises the part with its default properties before creating the file, then takes the
  // session's current object. The cast gives null when that object is not a part, so callers that
  // use the pointer assert on it first.
  CCatV5Part* NewPart(K7RV5Rx release = K7R_V5R20) {
    K7RBodyProp defaults;
    defaults.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&defaults, release), 0);
    EXPECT_EQ(module->CreateV5File(out.File("bodies.CATPart").data(), false), 1);
    return dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
  }
  // Returns a writable heap copy, with one byte more for the terminator. A literal would not do,
  // as CreateCurrentBody hands the name back changed.
  static char* Name(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
  }

};

}  // namespace

TEST_F(BodiesTest, CreateCurrentBodyNormalisesTheCallersProperties) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetBodyCount(), 1);
  K7RBodyProp body;
  body.bodyType = 2;
  // One bad component costs the whole colour: red and green both come back as -1. Layer 1000 is
  // reset as well, while 999 further down is kept.
  body.red = 300;
  body.layer = 1000;
  body.entityName = Name("Wheel\tArch");
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), 2);
  EXPECT_EQ(body.red, -1);
  EXPECT_EQ(body.green, -1);
  EXPECT_EQ(body.layer, -1);
  EXPECT_STREQ(body.entityName, "Wheel Arch");
  EXPECT_EQ(part->m_bodyColourUnset, 0);
  body.layer = 999;
  body.red = 300;
  body.bodyType = 0;
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), 3);
  EXPECT_EQ(body.layer, 999);
  // A geometrical set inside a geometrical set with a bad colour: the colour is dropped and flagged.
  body.red = 300;
  EXPECT_EQ(module->CreateCurrentBody(&body, 3), 4);
  EXPECT_EQ(part->m_bodyColourUnset, 1);
  // An unknown body type adds nothing.
  body.bodyType = 7;
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), 4);
}

TEST_F(BodiesTest, ParentRules) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  K7RBodyProp body;
  EXPECT_EQ(module->CreateCurrentBody(nullptr, 0), -6004);
  body.bodyType = 2;
  EXPECT_EQ(module->CreateCurrentBody(&body, -1), -6007);
  // Only body 1 exists at this point, so 5 names no parent and fails with the same code as a
  // negative id.
  EXPECT_EQ(module->CreateCurrentBody(&body, 5), -6007);
  // Body 1 is the part body: nothing may stand below it.
  body.bodyType = 0;
  EXPECT_EQ(module->CreateCurrentBody(&body, 1), -6006);
  body.bodyType = 1;
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), 2);  // hybrid body 2
  body.bodyType = 1;
  EXPECT_EQ(module->CreateCurrentBody(&body, 2), -6006);
  body.bodyType = 3;
  EXPECT_EQ(module->CreateCurrentBody(&body, 2), 3);  // ordered set below a hybrid body
  body.bodyType = 0;
  // Body 3 is an ordered set. It refuses a geometrical set with -6051, yet takes another ordered
  // set in the next call.
  EXPECT_EQ(module->CreateCurrentBody(&body, 3), -6051);
  body.bodyType = 3;
  EXPECT_EQ(module->CreateCurrentBody(&body, 3), 4);
}

TEST_F(BodiesTest, HybridAndOrderedSetsNeedRelease4) {
  // The same calls at the top level succeed for the hybrid body in the default release; here each
  // type fails with its own code.
  NewPart(K7R_V5R13);
  K7RBodyProp body;
  body.bodyType = 1;
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), -6002);
  body.bodyType = 3;
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), -6051);
}

TEST_F(BodiesTest, TheMaterialStandInNeverStays) {
  NewPart();
  K7RBodyProp body;
  body.bodyType = 2;
  body.material = new K7RMaterial();
  EXPECT_EQ(module->CreateCurrentBody(&body, 0), 2);
  // The material stays with the caller's properties, but its analysis pointer must be null once
  // the call returns.
  EXPECT_EQ(body.material->analysis, nullptr);
}

TEST_F(BodiesTest, SetCurrentBody) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(module->SetCurrentBody(0), -6001);
  // Id 2 is refused until a second body exists, and accepted right after it is created.
  EXPECT_EQ(module->SetCurrentBody(2), -6001);
  K7RBodyProp body;
  body.bodyType = 2;
  module->CreateCurrentBody(&body, 0);
  EXPECT_EQ(module->SetCurrentBody(2), 0);
  EXPECT_EQ(part->m_currentBodyId, 2);
}

TEST_F(BodiesTest, PublishBody) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  K7RBodyProp body;
  body.bodyType = 2;
  module->CreateCurrentBody(&body, 0);
  // 255 characters is the longest name accepted; one more gives -8201, as do an empty and a null
  // name.
  std::string longest(255, 'p');
  std::string tooLong(256, 'p');
  EXPECT_EQ(module->PublishBody(1, longest.c_str()), 0);
  EXPECT_EQ(module->PublishBody(2, tooLong.c_str()), -8201);
  EXPECT_EQ(module->PublishBody(2, ""), -8201);
  EXPECT_EQ(module->PublishBody(2, nullptr), -8201);
  EXPECT_EQ(module->PublishBody(-1, "x"), -8202);
  EXPECT_EQ(module->PublishBody(9, "x"), -8202);
  // Body 1 was published above, and a body can be published only once, even under a new name.
  EXPECT_EQ(module->PublishBody(1, "Other"), -8203);
  // The name already belongs to body 1. A name in use gives the same code as a malformed one.
  EXPECT_EQ(module->PublishBody(2, longest.c_str()), -8201);
  EXPECT_EQ(module->PublishBody(2, "Tab\there"), 0);
  // Just the two successful calls left an entry; the refused ones added nothing.
  ASSERT_EQ(part->m_publications.size(), 2u);
  EXPECT_EQ(part->m_publications[0].name, longest);
  EXPECT_EQ(part->m_publications[1].name, "Tab here");
  EXPECT_EQ(part->m_publications[1].kind, 1);
  EXPECT_EQ(part->m_publications[1].bodyId, 2);
}

TEST_F(BodiesTest, PublishingAndDefaultPlanesOutsideAPart) {
  // No part is open yet, so publishing fails, while switching the default planes off returns 0
  // with or without a part and also when repeated.
  EXPECT_EQ(module->PublishBody(1, "x"), -6203);
  EXPECT_EQ(module->SetDefaultPlanesOff(), 0);
  CCatV5Part* part = NewPart();
  EXPECT_EQ(module->SetDefaultPlanesOff(), 0);
  EXPECT_EQ(module->SetDefaultPlanesOff(), 0);
  EXPECT_EQ(part->m_defaultPlanesOff, 1);
}
