// The document's property sets and first storage property of our parts and
// products against the CATIA-saved samples (V5R20 parts, V5-6R2018 parts and a
// product): the same sets, properties and values in the same order outside the
// fields that vary per file (the save time and the texts of the saving build),
// and the same storage-property bytes outside the identifier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Property {
  std::string name;
  std::uint32_t type = 0;
  std::string text;                 // type 14
  std::uint32_t number = 0;         // types 2 and 3
  std::vector<std::string> items;   // type 12
};

struct PropertySet {
  std::string name;
  bool nameOnly = false;
  std::vector<Property> properties;
};

struct PropertySets {
  std::size_t length = 0;
  std::uint32_t announced = 0;
  std::vector<PropertySet> sets;
};

class Reader {
public:
  Reader(const Bytes& b, std::size_t at) : b_(b), at_(at) {}
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  std::uint32_t U(int width) {
    if (at_ + static_cast<std::size_t>(width) > b_.size()) {
      ok_ = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint32_t{b_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
    at_ += static_cast<std::size_t>(width);
    return v;
  }
  std::string Text(std::size_t n) {
    if (at_ + n > b_.size()) {
      ok_ = false;
      return {};
    }
    std::string s(b_.begin() + static_cast<std::ptrdiff_t>(at_), b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return s;
  }

private:
  const Bytes& b_;
  std::size_t at_;
  bool ok_ = true;
};

// The document's property sets: the stream that opens 01 01 00, a set count and
// "CATSummaryInformation".
bool ParsePropertySets(const Bytes& b, PropertySets& out) {
  const std::string key = std::string("\x15\x00", 2) + "CATSummaryInformation";
  const std::string text(b.begin(), b.end());
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    if (at < 7 || text.compare(at - 7, 3, std::string("\x01\x01\x00", 3)) != 0) continue;
    Reader r(b, at - 4);
    out.announced = r.U(4);
    for (std::uint32_t s = 0; s < out.announced && r.ok() && s < 8; ++s) {
      PropertySet set;
      set.name = r.Text(r.U(2));
      if (set.name == "CATPreview") {
        set.nameOnly = true;
        out.sets.push_back(set);
        continue;
      }
      const std::uint32_t count = r.U(4);
      for (std::uint32_t k = 0; k < count && r.ok() && k < 64; ++k) {
        Property p;
        p.name = r.Text(r.U(2));
        p.type = r.U(4);
        if (p.type == 14) p.text = r.Text(r.U(4));
        else if (p.type == 3) p.number = r.U(4);
        else if (p.type == 2) p.number = r.U(2);
        else if (p.type == 12) {
          const std::uint32_t items = r.U(4);
          for (std::uint32_t i = 0; i < items && r.ok() && i < 64; ++i) {
            r.U(4);
            p.items.push_back(r.Text(r.U(4)));
          }
        }
        set.properties.push_back(p);
      }
      out.sets.push_back(set);
    }
    out.length = r.at() - (at - 7);
    return r.ok();
  }
  return false;
}

// The document's first storage property: the raw form whose kind follows
// 22 0C 00 00 00 34 01 02 00 (152 bytes after its start); its length by kind.
Bytes FirstStorageProperty(const Bytes& b, const std::string& kind) {
  const std::string marker = std::string("\x22\x0C\x00\x00\x00\x34\x01\x02\x00", 9);
  const std::string text(b.begin(), b.end());
  const std::size_t length = 226 + 2 * kind.size() + 18;
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    if (at < 152 || at - 152 + length > b.size()) continue;
    if (text.compare(at + 9 + 18 + 6, kind.size() + 2, std::string("\x34") + static_cast<char>(kind.size()) + kind) != 0) {
      continue;
    }
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at - 152),
                 b.begin() + static_cast<std::ptrdiff_t>(at - 152 + length));
  }
  return {};
}

// Our sets against the saved file's: the same sets and properties in order, the
// same values but for the save time, the texts of the saving build (which must
// agree with each other) and, when links is false, the link list.
void ExpectSameSets(const PropertySets& ours, const PropertySets& real, bool links) {
  EXPECT_EQ(ours.announced, ours.sets.size());
  EXPECT_EQ(real.announced, real.sets.size());
  ASSERT_EQ(ours.sets.size(), real.sets.size());
  for (std::size_t s = 0; s < ours.sets.size(); ++s) {
    PropertySet a = ours.sets[s];
    PropertySet b = real.sets[s];
    // The link set's properties come in either order in the saved files (the
    // list first in most): compared by name.
    if (b.name == "CATContainerLinksUpdateInformation") {
      const auto byName = [](const Property& x, const Property& y) { return x.name < y.name; };
      std::sort(a.properties.begin(), a.properties.end(), byName);
      std::sort(b.properties.begin(), b.properties.end(), byName);
    }
    SCOPED_TRACE(b.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.nameOnly, b.nameOnly);
    ASSERT_EQ(a.properties.size(), b.properties.size());
    std::string lastSave[2];
    for (std::size_t k = 0; k < a.properties.size(); ++k) {
      const Property& p = a.properties[k];
      const Property& q = b.properties[k];
      SCOPED_TRACE(q.name);
      EXPECT_EQ(p.name, q.name);
      EXPECT_EQ(p.type, q.type);
      if (q.name == "LastSaveVersion") {
        lastSave[0] = p.text;
        lastSave[1] = q.text;
      } else if (q.name == "FirstStreamed") {
        EXPECT_EQ(p.text, lastSave[0]);
        EXPECT_EQ(q.text, lastSave[1]);
      } else if (q.name == "CATBuildLevel") {
        EXPECT_NE(lastSave[0].find("<BuildDate>" + p.text + "/<BuildDate>"), std::string::npos);
      } else if (q.name == "OMBDocument_0001") {
      } else if (!links && (q.name == "CATContainersForLinksNotUpdated" || q.name == "NbCATContainersForLinksNotUpdated")) {
      } else {
        EXPECT_EQ(p.text, q.text);
        EXPECT_EQ(p.number, q.number);
        EXPECT_EQ(p.items, q.items);
      }
    }
  }
}

class DocumentBlocksSamplesTest : public test::SessionTest {
protected:
  std::string WriteCube(int release) {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    const std::string path = out.File("cube-r" + std::to_string(release) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    const int id = module->CreateV5File(const_cast<char*>(path.c_str()), false);
    EXPECT_GT(v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube").body, 0);
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }
  std::string WriteProduct(int release) {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    std::string path = out.File("product-r" + std::to_string(release) + ".CATProduct");
    EXPECT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(release)), 0);
    const int id = module->CreateV5File(path.data(), false);
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }
};

constexpr const char* kSavedProduct = "r28-cube-assembly/Cube_Assembly.CATProduct";

int ReleaseOf(const std::string& saved) { return saved.rfind("Roger_", 0) == 0 ? 10 : 18; }

}  // namespace

TEST_F(DocumentBlocksSamplesTest, PartPropertySetsAreTheSavedPartsOutsideTheVaryingFields) {
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  for (const char* saved : test::kSavedParts) {
    const int r = ReleaseOf(saved);
    SCOPED_TRACE(std::string(saved) + " against our cube at release index " + std::to_string(r));
    const Bytes real = test::ReadBytes(samples + "/" + saved);
    const Bytes ours = test::ReadBytes(WriteCube(r));
    PropertySets a, b;
    ASSERT_TRUE(ParsePropertySets(ours, a));
    ASSERT_TRUE(ParsePropertySets(real, b));
    ExpectSameSets(a, b, true);
    // The same saving build at V5R20: the same length.
    if (r == 10) {
      EXPECT_EQ(a.length, b.length);
    }
    EXPECT_EQ(a.length, 830u);
  }
}

TEST_F(DocumentBlocksSamplesTest, ProductPropertySetsAreTheSavedProductsOutsideTheVaryingFields) {
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  const Bytes real = test::ReadBytes(samples + "/" + kSavedProduct);
  const Bytes ours = test::ReadBytes(WriteProduct(18));
  PropertySets a, b;
  ASSERT_TRUE(ParsePropertySets(ours, a));
  ASSERT_TRUE(ParsePropertySets(real, b));
  // The link list names each file's own CATContainer records: the saved one has
  // a CATCtorProxyCont with CGMGeom and CATMFBRP, ours only CATCompoundCont.
  ExpectSameSets(a, b, false);
  ASSERT_EQ(a.sets.size(), 3u);
  ASSERT_EQ(a.sets[2].properties.size(), 3u);
  EXPECT_EQ(a.sets[2].properties[0].items, std::vector<std::string>{"CATCompoundCont"});
  EXPECT_EQ(a.sets[2].properties[1].number, 1u);
  EXPECT_EQ(a.length, 696u);
}

// The first storage property: every byte but the identifier (and byte 0 at
// V5R20, 4E or 4D in the saved files of that release).
TEST_F(DocumentBlocksSamplesTest, FirstStoragePropertyIsTheSavedFilesOutsideTheIdentifier) {
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  struct Case {
    std::string saved;
    bool product;
  };
  std::vector<Case> cases;
  for (const char* saved : test::kSavedParts) cases.push_back({saved, false});
  cases.push_back({kSavedProduct, true});
  for (const Case& c : cases) {
    const int r = ReleaseOf(c.saved);
    SCOPED_TRACE(c.saved);
    const std::string kind = c.product ? "CATProduct" : "CATPart";
    const Bytes real = FirstStorageProperty(test::ReadBytes(samples + "/" + c.saved), kind);
    const Bytes ours = FirstStorageProperty(test::ReadBytes(c.product ? WriteProduct(r) : WriteCube(r)), kind);
    ASSERT_EQ(real.size(), c.product ? 264u : 258u);
    ASSERT_EQ(ours.size(), real.size());
    const std::size_t id = c.product ? 237 : 231;
    int differing = 0;
    for (std::size_t i = 0; i < real.size(); ++i) {
      if (i >= id && i < id + 16) continue;
      if (i == 0 && r == 10) continue;
      if (ours[i] != real[i] && ++differing <= 5) ADD_FAILURE() << "byte " << i;
    }
    EXPECT_EQ(differing, 0);
    if (r == 18) {
      EXPECT_EQ(ours[0], 0x4D);
    }
  }
}
