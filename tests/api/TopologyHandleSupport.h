#pragma once
// Work-part fixture of the topology and body handle tests: a CATPart as the
// work part, its journal and trace log captured, and support planes made with
// the internal surface class.

#include <gtest/gtest.h>

#include <string>

#include "catv5/catv5.h"
#include "entities/brep/PlanarSurface.h"
#include "part/CatV5Part.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"

namespace test {

class TopologyHandleTest : public BRepTest {
protected:
  void SetUp() override {
    BRepTest::SetUp();
    ASSERT_NE(NewPart(10), nullptr);
  }
  void OpenJournal() {
    journalPath = out.File("topology.xml");
    ASSERT_EQ(module->CreateV5LogFile(journalPath.data()), 0);
  }
  // A support plane (type 14) through the internal class; its id.
  int SupportPlane() {
    auto* plane = new CPlanarSurface();
    const int id = plane->CreateEntity({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 1.0, 1.0, {-10.0, 10.0},
                                       {-10.0, 10.0}, false, nullptr);
    if (id <= 0) delete plane;
    return id;
  }
  // A journal record as the document frames it.
  static std::string Record(int number, const std::string& type, int eid, const std::string& body,
                            const std::string& extra = "") {
    const std::string n = std::to_string(number);
    return "<Entity" + n + " Type = \"" + type + "\">\n<EID>" + std::to_string(eid) + "</EID>\n" +
           (extra.empty() ? "" : extra + "\n") + body + " \n</Entity" + n + ">";
  }

  std::string journalPath;
};

}  // namespace test
