// The document handles' slots when an allocation fails inside them: the part,
// product and CGR handle catch the failure and return -5603 (a product's
// AddExistingComponent -5602); nothing reaches the host and nothing leaks (the
// sanitizer watches). Every allocation of each call fails in turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "tests/FailingAllocator.h"
#include "tests/SessionSupport.h"

namespace {

// Each row of the table is one handle call, run first without a failure to count its allocations
// and then again for each position that Spread picks from that count. Every run gets its own
// Document, which opens a session and a single handle chosen by Kind. The row prepares its
// arguments, fires the arm callback and makes the call, so set-up work stays out of the count. The
// same callback serves both passes: it records a starting count in the first and schedules a
// failure in the second.
enum class Kind { Part, Product, Cgr };

// A handle document of one kind in a session of its own.
struct Document {
  // The temporary directory is set before the session starts. Creation is checked with EXPECT
  // because gtest's ASSERT macros return from the function and cannot be used in a constructor.
  explicit Document(Kind kind) {
    test::CountersOfAFreshProcess();
    CK7RSetTemporaryDir(temp.path().string().c_str());
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    switch (kind) {
      case Kind::Part: {
        std::string path = out.File("p.CATPart");
        K7RPartOpt options;
        // The options point into the buffer of path, so the string must outlive the create call;
        // it is declared before options for that reason.
        options.outputPath = path.data();
        options.release = K7R_V5R20;
        Journal(options);
        EXPECT_EQ(module->CreateV5CATPart(&options, part), 0);
        break;
      }
      case Kind::Product: {
        std::string path = out.File("p.CATProduct");
        K7RProdOpt options;
        options.outputPath = path.data();
        options.release = K7R_V5R20;
        Journal(options);
        EXPECT_EQ(module->CreateV5CATProduct(&options, product), 0);
        break;
      }
      case Kind::Cgr: {
        K7RCgrOpt options;
        options.outputPath = strdup(out.File("p.cgr").c_str());
        options.release = K7R_V5R20;
        Journal(options);
        EXPECT_EQ(module->CreateV5Cgr(&options, cgr), 0);
        break;
      }
    }
  }
  // Every call is journalled, so that the journal records are among the allocations that fail.
  template <typename Options>
  void Journal(Options& options) {
    options.journal = 1;
    options.journalPath = strdup(out.File("p.xml").c_str());
  }
  // Only the member matching the kind was filled, so the null checks pick the one handle to close.
  // It is closed while the session still runs. The two TempDir members are destroyed after this
  // body, so their directories outlast the close.
  ~Document() {
    if (part != nullptr) module->CloseV5CATPart(part);
    if (product != nullptr) module->CloseV5CATProduct(product);
    if (cgr != nullptr) module->CloseV5CATCgr(cgr);
    CCatiaV5Session::TerminateV5Session();
    CK7RSetTemporaryDir(nullptr);
  }

  test::TempDir temp;
  test::TempDir out;
  CCatV5Module* module = nullptr;
  CK7RCATPart* part = nullptr;
  CK7RCATProduct* product = nullptr;
  CK7RCATCgr* cgr = nullptr;
};

char* Owned(const char* text) { return strdup(text); }

// A text annotation of one line.
void FillText(K7RDrwText& a) {
  // The count must match the array length, since the pointer alone carries no size.
  a.lines = new K7RText[1];
  a.lines[0].text = Owned("Note");
  a.lineCount = 1;
}

// A row's call has to fire arm exactly once, directly before the call under test. Anything
// allocated after arm counts as part of that call. The field code is the result expected when one
// of those allocations fails.
struct Row {
  const char* name;
  Kind kind;
  // Prepares its arguments, arms the failure through `arm`, then makes the call.
  std::function<int(Document&, const std::function<void()>& arm)> call;
  int code;
};

const Row kRows[] = {
    {"part CreateBody", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       K7RBodyProp body;
       body.entityName = Owned("Body");
       body.bodyType = 0;
       arm();
       return d.part->CreateBody(&body, 0);
     }, -5603},
    {"part CreateNamedView", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       K7RPartNamedView v;
       v.name = Owned("View");
       v.sight[2] = 1.0;
       v.zenith[1] = 1.0;
       arm();
       return d.part->CreateNamedView(&v);
     }, -5603},
    {"part SetPreview", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       char bytes[64] = {1, 2, 3};
       arm();
       return d.part->SetPreview(bytes, sizeof bytes);
     }, -5603},
    {"part CreateSelectionSet", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       arm();
       return d.part->CreateSelectionSet("Set");
     }, -5603},
    {"part CreateFilter", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       int layers[2] = {1, 2};
       char first[] = "One", second[] = "Two";
       char* names[2] = {first, second};
       // The layers have to exist before the filter names them, otherwise CreateFilter would
       // answer with a refusal of its own. Creating them before arm keeps their allocations out of
       // the count.
       EXPECT_EQ(d.part->CreateLayers(2, layers, names), 0);
       char name[] = "Filter";
       arm();
       return d.part->CreateFilter(2, layers, name, K7R_SHOW);
     }, -5603},
    {"part SetFileProperties", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       K7RFileProperties p;
       p.partNumber = Owned("P-1");
       p.description = Owned("Part");
       arm();
       return d.part->SetFileProperties(p);
     }, -5603},
    {"part SetAnnotation", Kind::Part, [](Document& d, const std::function<void()>& arm) {
       K7RDrwText a;
       FillText(a);
       arm();
       return d.part->SetAnnotation(&a);
     }, -5603},
    {"product SetFileProperties", Kind::Product, [](Document& d, const std::function<void()>& arm) {
       K7RFileProperties p;
       p.partNumber = Owned("P-1");
       arm();
       return d.product->SetFileProperties(p);
     }, -5603},
    {"product CreateNamedView", Kind::Product, [](Document& d, const std::function<void()>& arm) {
       K7RProductNamedView v;
       v.name = Owned("View");
       v.sight[2] = 1.0;
       v.zenith[1] = 1.0;
       arm();
       return d.product->CreateNamedView(&v);
     }, -5603},
    {"product SetPreview", Kind::Product, [](Document& d, const std::function<void()>& arm) {
       char bytes[64] = {1, 2, 3};
       arm();
       return d.product->SetPreview(bytes, sizeof bytes);
     }, -5603},
    {"product SetAnnotation", Kind::Product, [](Document& d, const std::function<void()>& arm) {
       K7RDrwText a;
       FillText(a);
       arm();
       return d.product->SetAnnotation(&a);
     }, -5603},
    {"CGR EnableVisualization", Kind::Cgr, [](Document& d, const std::function<void()>& arm) {
       arm();
       return d.cgr->EnableVisualization();
     }, -5603},
};

TEST(HandleAllocationFailureTest, AFailedAllocationInASlotGivesItsCode) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::size_t total = 0;
    int success = 0;
    {
      // This pass runs without a failure. If the counter stands at 500 when arm fires and at 530
      // once the call returns, total is 30. It is read inside the block, before the destructor of
      // d can add to it.
      Document d(row.kind);
      std::size_t before = 0;
      success = row.call(d, [&] { before = test::allocation::Count(); });
      total = test::allocation::Count() - before;
    }
    // Some calls return a new id and others 0, so success means any result that is not negative.
    EXPECT_GE(success, 0);
    int failures = 0;
    for (std::size_t n : test::allocation::Spread(total, 40)) {
      // A new document for each position makes the call start from the same state as the counting
      // pass, so position n means the same allocation in both.
      Document d(row.kind);
      int result = 0;
      bool escaped = false;
      try {
        result = row.call(d, [n] { test::allocation::FailNth(n); });
      } catch (const std::bad_alloc&) {
        escaped = true;
      }
      // Disarming comes before the assertions and the destructor of d, which may allocate
      // themselves. A false return drops this position from both the checks and the tally.
      if (!test::allocation::Disarm()) continue;
      ++failures;
      EXPECT_FALSE(escaped) << "allocation " << n << " of " << total;
      // After an escape result still holds its initial 0, so comparing it would only report the
      // same problem twice.
      if (!escaped) {
        EXPECT_EQ(result, row.code) << "allocation " << n << " of " << total;
      }
    }
    // Without this check a row whose call allocated nothing would pass with no failure ever tried.
    EXPECT_GT(failures, 0) << total << " allocations";
  }
}

}  // namespace
