// Named views, scenes and sections of the work part: the module's checks in
// their order, then the writer of the document kind.
#include <cmath>

#include "catv5/K7RViews.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "product/NamedViews.h"
#include "product/ProductScenes.h"

namespace {

constexpr int kErrFocusNegative = -6201;
constexpr int kErrNotPerpendicular = -6202;
constexpr int kErrNotPart = -6203;
constexpr int kErrNotProduct = -6204;
constexpr int kErrNullScene = -6260;
constexpr int kErrOperationFailed = -5603;
// Absolute limit on the dot product. As the vectors keep their lengths, longer ones must be closer
// to a right angle to pass.
constexpr double kPerpendicularTolerance = 1e-5;

// The two directions as given, not normalised.
bool Perpendicular(const double* a, const double* b) {
  // Sight (0, 0, 1) with zenith (0, 1, 0.000005) gives 5e-6 and passes; a zenith z of 0.00002
  // gives 2e-5 and is refused. A NaN component makes the comparison false, so it is refused too.
  return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) <= kPerpendicularTolerance;
}

// The camera checks both named-view forms share: 0, -6201 or -6202.
template <typename View>
int CheckCamera(const View& view) {
  // Tested first, so a view with both defects reports -6201. A focus of exactly 0 is accepted.
  if (view.focus < 0.0) return kErrFocusNegative;
  if (!Perpendicular(view.sight, view.zenith)) return kErrNotPerpendicular;
  return 0;
}

// Null covers a missing document, another document kind and a failed cast alike; the callers turn
// each of them into -6204.
CCatV5Product* AsProduct(CCatiaV5File* document) {
  return document != nullptr && document->m_documentKind == kDocumentKindProduct
             ? dynamic_cast<CCatV5Product*>(document)
             : nullptr;
}

bool Journals(const CCatiaV5File* document) { return document != nullptr && document->m_journalOn; }

}  // namespace

int CCatiaV5File::CreateNamedView(K7RPartNamedView* view) { return CreatePartNamedViewIn(WorkPartDocument(), view); }

// The camera is checked before the document, so a negative focus reports -6201 even when there is
// no part to write to.
int CCatiaV5File::CreatePartNamedViewIn(CCatiaV5File* document, const K7RPartNamedView* view) {
  // A null view has no camera to check.
  if (view == nullptr) return kErrOperationFailed;
  if (const int code = CheckCamera(*view); code != 0) return code;
  auto* part = document != nullptr && document->m_documentKind == kDocumentKindPart
                   ? dynamic_cast<CCatV5Part*>(document)
                   : nullptr;
  if (part == nullptr) return kErrNotPart;
  try {
    CNamedView writer(*part);
    // A negative code from the writer goes back unchanged, and the counter is not read in that
    // case.
    if (const int written = writer.CreateNamedView(view); written < 0) return written;
    // The view's 1-based named-view number, minus one.
    return part->m_namedViewCounter - 1;
  } catch (...) {
    return kErrOperationFailed;
  }
}

int CCatiaV5File::CreateNamedView(K7RProductNamedView* view) {
  // Fetched outside the try block so that the lambda, and through it the catch handler, can still
  // journal against this document.
  CCatiaV5File* document = WorkPartDocument();
  // Journals refusals made here only. Results of CreateProductNamedView bypass it, otherwise such
  // a view would be journalled twice.
  const auto refuse = [document, view](int code) {
    if (Journals(document)) CLogFile::ProductNamedViews(view, code, document);
    return code;
  };
  try {
    if (view == nullptr) return refuse(kErrOperationFailed);
    if (const int code = CheckCamera(*view); code != 0) return refuse(code);
    CCatV5Product* product = AsProduct(document);
    if (product == nullptr) return refuse(kErrNotProduct);
    // The product's entry point writes and journals the view.
    const int written = product->CreateProductNamedView(view);
    // Positive results are folded into 0, so this form gives no view number, unlike the part form.
    return written < 0 ? written : 0;
  } catch (...) {
    return refuse(kErrOperationFailed);
  }
}

// Sets a flag of the session, not of one document: the first call returns 0, and later calls
// return -1 for as long as the flag stays set.
int CCatiaV5File::ProcessScenes() {
  CCatiaV5SessionState& session = SessionState();
  if (session.m_processScenes) return -1;
  session.m_processScenes = true;
  return 0;
}

int CCatiaV5File::CreateScene(const K7RScene* scene) {
  CCatiaV5File* document = WorkPartDocument();
  // Unlike refuse in the product view above, this wraps success as well as failure, since nothing
  // else in this method journals the scene.
  const auto journal = [document, scene](int code) {
    if (Journals(document)) CLogFile::Scenes(scene, code, document);
    return code;
  };
  try {
    if (scene == nullptr) return journal(kErrNullScene);
    CCatV5Product* product = AsProduct(document);
    if (product == nullptr) return journal(kErrNotProduct);
    return journal(catv5::product::CreateCheckedScene(*product, scene));
  } catch (...) {
    return journal(kErrOperationFailed);
  }
}

int CCatiaV5File::CreateSection(K7RSectionPlane* section) {
  CCatiaV5File* document = WorkPartDocument();
  const auto journal = [document, section](int code) {
    if (Journals(document)) CLogFile::SectionPlane(section, code, document);
    return code;
  };
  try {
    CCatV5Product* product = AsProduct(document);
    if (product == nullptr) return journal(kErrNotProduct);
    // The section is passed on as given, null included; only the document is checked in this
    // method.
    return journal(catv5::product::CreateCheckedSection(*product, section));
  } catch (...) {
    return journal(kErrOperationFailed);
  }
}
