// Visualisation and the bounding sphere of a document: the module forms act on
// the work part and trace, the CGR handle's forms act on its document.
#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"
#include "core/session/TraceLog.h"
#include "journal/LogFile.h"

namespace {

constexpr int kErrSphere = -5004;
constexpr int kErrRepCollections = -5305;
constexpr int kErrFailed = -5603;

bool Journals(const CCatiaV5File* document) { return document != nullptr && document->m_journalOn != 0; }

}  // namespace

int CCatiaV5File::EnableVisualization() {
  return EnableVisualizationIn(WorkPartDocument(), CgrCallForm::Module);
}

int CCatiaV5File::SetBoundingSphere(const K7RBoundingSphere& sphere) {
  return SetBoundingSphereIn(WorkPartDocument(), &sphere, CgrCallForm::Module);
}

int CCatiaV5File::EnableVisualizationIn(CCatiaV5File* document, CgrCallForm form) {
  if (form == CgrCallForm::Module) {
    TraceLine("CCatV5Module::EnableVisualization\n");
    TraceLine("Return: %d\n", 0);
  }
  try {
    if (document == nullptr) return 0;
    document->m_visualisationEnabled = 1;
    if (Journals(document)) CLogFile::CGRVisualizationEnabled(true, 0, document);
    return 0;
  } catch (...) {
    if (Journals(document)) CLogFile::CGRVisualizationEnabled(document->m_visualisationEnabled != 0, kErrFailed, document);
    return kErrFailed;
  }
}

int CCatiaV5File::SetBoundingSphereIn(CCatiaV5File* document, const K7RBoundingSphere* sphere, CgrCallForm form) {
  const bool trace = form == CgrCallForm::Module;
  if (trace) {
    TraceLine("CCatV5Module::SetBoundingSphere\n");
    if (sphere != nullptr) {
      TraceLine("BoundingSphere: %14.8f %14.8f %14.8f %14.8f\n", sphere->centerX, sphere->centerY, sphere->centerZ,
                sphere->radius);
    }
  }
  int result = 0;
  try {
    if (document == nullptr || sphere == nullptr || document->m_visualisationEnabled == 0 || sphere->radius < 0.0f) {
      result = kErrSphere;
    } else if (document->m_cgrOptionFlag != 0) {
      result = kErrRepCollections;
    } else {
      document->m_boundingSphere = *sphere;
    }
  } catch (...) {
    result = kErrFailed;
  }
  try {
    if (Journals(document)) CLogFile::BoundingSphere(sphere, result, document);
  } catch (...) {
    result = kErrFailed;
  }
  if (trace && result != kErrRepCollections) TraceLine("Return: %d\n", result);
  return result;
}
