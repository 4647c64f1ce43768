// The link lookup of document properties under the reader's path policy: a
// stored path outside the document's folder is neither probed nor taken
// unless the host allows it (the file name beside the document is looked up
// instead); UNC and device paths are refused; paths below the folder and
// below a folder the host added are found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/documents/CC5DocProp.h"
#include "reader/file/PathHelpers.h"
#include "tests/TestSupport.h"

namespace {

void Touch(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
}

struct Lookup {
  std::string path;
  int found = 0;
};

Lookup Decode(const std::string& link, const std::string& document) {
  DocumPropStruct record;
  record.text = strdup(link.c_str());
  char* out = nullptr;
  unsigned char found = 0, valid = 0;
  CC5DecodeLinkPath(nullptr, &record, document.c_str(), &out, &found, &valid);
  Lookup l{out != nullptr ? out : "", found};
  EXPECT_EQ(found, valid);
  std::free(out);
  return l;
}

struct PolicyReset {
  ~PolicyReset() { CC5PathPolicy::Current().Reset(); }
};

}  // namespace

TEST(DocPropLinkPolicyTest, StoredPathsOutsideTheFolderNeedTheHost) {
  const PolicyReset reset;
  CC5PathPolicy::Current().Reset();
  test::TempDir here, elsewhere;
  const std::string document = here.File("Top.CATProduct");
  const std::string inside = here.File("Inside.CATPart");
  const std::string outside = elsewhere.File("Outside.CATPart");
  Touch(document);
  Touch(inside);
  Touch(outside);

  // Below the document's folder: found as stored.
  Lookup l = Decode(inside, document);
  EXPECT_EQ(l.found, 1);
  EXPECT_EQ(l.path, inside);
  // Outside it: the file name beside the document is looked at (absent).
  l = Decode(outside, document);
  EXPECT_EQ(l.found, 0);
  EXPECT_EQ(l.path, here.File("Outside.CATPart"));
  // A copy beside the document is found there.
  Touch(here.File("Outside.CATPart"));
  l = Decode(outside, document);
  EXPECT_EQ(l.found, 1);
  EXPECT_EQ(l.path, here.File("Outside.CATPart"));
  std::remove(here.File("Outside.CATPart").c_str());
  // The host adds the other folder, or allows any folder: found as stored.
  CC5PathPolicy::Current().AddAllowedDirectory(elsewhere.File(""));
  l = Decode(outside, document);
  EXPECT_EQ(l.found, 1);
  EXPECT_EQ(l.path, outside);
  CC5PathPolicy::Current().Reset();
  CC5PathPolicy::Current().SetAllowOutside(true);
  EXPECT_EQ(Decode(outside, document).found, 1);
  CC5PathPolicy::Current().Reset();
  // UNC and device paths are refused (the name beside the document is
  // looked at instead); refusing all finds nothing.
  l = Decode("//server/share/Remote.CATPart", document);
  EXPECT_EQ(l.found, 0);
  EXPECT_EQ(l.path, here.File("Remote.CATPart"));
  EXPECT_EQ(Decode("//server/share/Inside.CATPart", document).path, inside);
  EXPECT_EQ(Decode("/dev/null", document).found, 0);
  CC5PathPolicy::Current().SetRefuseAll(true);
  EXPECT_EQ(Decode(inside, document).found, 0);
}
