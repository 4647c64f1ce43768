// Parameters written by our part writer and read back through the part
// reader: each one answers the name it was written with, at every release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/CK7RDocuments.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5UserParameter.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

class ParameterRoundTripTest : public test::SessionTest {};

void Real(K7RParameter& p, const char* name, double value, int magnitude) {
  p.name = test::MallocCopy(name);
  p.magnitude = magnitude;
  p.value.count = 1;
  p.value.realValues = static_cast<double*>(std::malloc(sizeof(double)));
  p.value.realValues[0] = value;
  p.currentValue = 1;
}

void Integer(K7RParameter& p, const char* name, int value) {
  p.name = test::MallocCopy(name);
  p.magnitude = 0;
  p.value.count = 1;
  p.value.intValues = static_cast<int*>(std::malloc(sizeof(int)));
  p.value.intValues[0] = value;
  p.currentValue = 1;
}

struct ReadParameter {
  std::string name;
  int status = -9;
  int type = -1;
};

std::vector<ReadParameter> ReadBack(const std::string& path) {
  std::vector<ReadParameter> read;
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  int count = 0;
  if (part.GetParameterCount(&count) != 1) return read;
  for (int i = 0; i < count; ++i) {
    ReadParameter p;
    char* name = nullptr;
    int valueCount = 0;
    void* values = nullptr;
    double tolerance[2] = {0, 0};
    p.status = part.GetParameter(i, &name, &p.type, &valueCount, &values, tolerance);
    p.name = name != nullptr ? name : "";
    std::free(name);
    std::free(values);
    read.push_back(p);
  }
  return read;
}

// Two parameters of one name, a length and an integer: each reads back its
// own bare name, the repeated one too. From release index 7 the name is the
// "name" attribute's text (CATIA-saved parts hold the bare name there, as
// "Cube_length" of r28-cube/Cube.CATPart); below 7 it is the object's own
// name, shown with its instance number from stream version 21 (index 4 to 6
// read "L0.1", "L0.2", "Count.1", as a parameter of CATIA that has only its
// default name), so those indexes are left out.
TEST_F(ParameterRoundTripTest, NamesReadBackAsWritten) {
  for (int r : {0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("p" + std::to_string(r) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(r);
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    std::vector<K7RParameter> host(3);
    Real(host[0], "L0", 12.5, 1);
    Real(host[1], "L0", 7.0, 1);
    Integer(host[2], "Count", 4);
    K7RParameterSet set;
    set.parameters = host.data();
    set.count = 3;
    ASSERT_EQ(handle->SetParameterDetails(set), 0);
    set.parameters = nullptr;
    set.count = 0;
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    const std::vector<ReadParameter> read = ReadBack(path);
    EXPECT_EQ(read.size(), 3u);
    if (read.size() != 3u) continue;
    const char* names[] = {"L0", "L0", "Count"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(read[i].status, 1) << i;
      EXPECT_EQ(read[i].name, names[i]) << i;
    }
  }
}

// A product's parameters: from release index 7 their "name" attribute holds
// the bare name, so each reads back as written, the repeated one too.
TEST_F(ParameterRoundTripTest, ProductParameterNamesReadBackAsWritten) {
  for (int r = 7; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = out.File("p" + std::to_string(r) + ".CATProduct");
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    std::vector<K7RParameter> host(3);
    Real(host[0], "L0", 12.5, 1);
    Real(host[1], "L0", 7.0, 1);
    Integer(host[2], "Count", 4);
    K7RParameterSet set;
    set.parameters = host.data();
    set.count = 3;
    ASSERT_EQ(module->SetParameterDetails(set), 0);
    set.parameters = nullptr;
    set.count = 0;
    ASSERT_EQ(module->CloseV5File(0), 1);

    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    int type = -3;
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    int count = -1;
    ASSERT_EQ(product.GetParameterCount(&count), 1);
    EXPECT_EQ(count, 3);
    const char* names[] = {"L0", "L0", "Count"};
    for (int i = 0; i < count && i < 3; ++i) {
      CC5UserParameter* p = nullptr;
      ASSERT_EQ(product.GetParameter(i, &p), 1) << i;
      ASSERT_NE(p, nullptr);
      char* text = nullptr;
      EXPECT_EQ(p->GetRelativeName(&text), 1);
      EXPECT_STREQ(text, names[i]) << i;
      std::free(text);
      delete p;
    }
  }
}

}  // namespace
