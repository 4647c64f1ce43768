// Parts our writer writes with several bodies, geometrical sets and ordered
// geometrical sets give back, through the feature context, the tree and the
// display names written: at release index 10 with geometry, and at 0 and 18
// with geometry reading off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SessionSupport.h"

namespace {

std::string Name(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  std::free(text);
  return s;
}

// Body types of the writer: 2 a body, 0 a geometrical set, 1 a hybrid body,
// 3 an ordered geometrical set.
bool WriteBodies(int release, const std::vector<int>& types, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  std::string file = path;
  bool ok = module->InitializeCATPart(&main, static_cast<K7RV5Rx>(release)) == 0 &&
            module->CreateV5File(file.data(), false) > 0;
  K7RBodyProp body;
  for (const int type : types) {
    body.bodyType = type;
    ok = ok && module->CreateCurrentBody(&body, 0) > 0;
  }
  ok = ok && module->CloseV5File(0) == 1;
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

std::vector<std::string> RootNames(const std::string& path, bool geometry) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = geometry ? 1 : 0;
  CC5SetLastError(0);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  std::vector<std::string> names;
  if (part.LoadFailed()) return names;
  part.CompleteLoad();
  FeatureInterpretationContext* c = part.GetFeatureContext();
  if (c == nullptr) return names;
  CC5SetLastError(0);
  for (int i = 0; i < c->GetChildCount(0); ++i) {
    const std::int32_t tag = c->GetChild(i, nullptr, 0);
    names.push_back(Name(c->GetBodyFeatureName(tag, 0, 0, 2)) + " / " + Name(c->GetToolName(tag)));
  }
  return names;
}

}  // namespace

// The writer numbers bodies and sets each in their own sequence; the planes
// it writes come first under the part, unnamed as tools.
TEST(FeatureContextRoundTripTest, BodiesAndSetsComeBack) {
  test::TempDir dir;
  const std::vector<std::string> planes = {"xy plane / (null)", "yz plane / (null)", "zx plane / (null)"};
  const struct {
    int release;
    bool geometry;
    std::vector<int> types;
    std::vector<std::string> tools;
    bool planesListed;  // at V5R28 the planes are not in the part's feature list (as in CATIA's R28 files)
  } rows[] = {
      // With the geometry read: the plane scopes of our B-rep map name the
      // planes, so the main body keeps its own group and its place.
      {10, true, {2, 0, 3, 2}, {"PartBody / PartBody", "Body.2 / Body.2", "Geometrical Set.1 / Geometrical Set.1",
                               "Ordered Geometrical Set.2 / Ordered Geometrical Set.2", "Body.3 / Body.3"}, true},
      {18, false, {0, 2, 3}, {"PartBody / PartBody", "Geometrical Set.1 / Geometrical Set.1", "Body.2 / Body.2",
                              "Ordered Geometrical Set.2 / Ordered Geometrical Set.2"}, false},
      {0, false, {2, 0}, {"PartBody / PartBody", "Body.2 / Body.2", "Geometrical Set.1 / Geometrical Set.1"}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.release);
    const std::string path = dir.File("bodies" + std::to_string(r.release) + ".CATPart");
    ASSERT_TRUE(WriteBodies(r.release, r.types, path));
    std::vector<std::string> expected = r.planesListed ? planes : std::vector<std::string>();
    expected.insert(expected.end(), r.tools.begin(), r.tools.end());
    EXPECT_EQ(RootNames(path, r.geometry), expected);
  }
}
