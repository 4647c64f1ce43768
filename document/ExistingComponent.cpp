// AddExistingComponent: the front end that checks the work part and the file
// before the CATProduct links it.
#include "catv5/K7RTypes.h"
#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"
#include "core/session/TraceLog.h"
#include "journal/LogFile.h"
#include "product/CatV5Product.h"
#include "core/platform/PathHelpers.h"

// Checks a request to link a file into the work part and hands it to the product's
// LinkExistingComponent. The first failed check decides the code: no product as work part (-5101),
// negative parent id (-5104), no file name (-5002), file not found (-5102). Results pass through
// the journal lambda, which writes a record if the work part has its journal on and returns the
// code unchanged.
int CCatiaV5File::AddExistingComponent(char* fileName, K7RTransform* placement, int parentComponentId) {
  CCatiaV5File* work = WorkPartDocument();
  auto journal = [&](int result) {
    if (work != nullptr && work->m_journalOn) {
      CLogFile::AddedExistingCompDetails(fileName, placement, parentComponentId, result, work);
    }
    return result;
  };
  try {
    TraceLine("CCatV5Module::AddExistingComponent\n");
    TraceLine("FileName: %s\n", TraceText(fileName));
    if (placement != nullptr) {
      TraceLine("Transform:\n");
      for (int row = 0; row < 4; ++row) {
        // The matrix is stored as rows of four: row 1 prints m[4] to m[7].
        TraceLine("\t%14.8f %14.8f %14.8f %14.8f \n", placement->m[4 * row], placement->m[4 * row + 1],
                  placement->m[4 * row + 2], placement->m[4 * row + 3]);
      }
    } else {
      TraceLine("Transform\t:NULL\n");
    }
    auto* product = work != nullptr && work->m_documentKind == kDocumentKindProduct
                        ? dynamic_cast<CCatV5Product*>(work)
                        : nullptr;
    if (product == nullptr) {
      TraceLine("Return: %d\n", -5101);
      return journal(-5101);
    }
    if (parentComponentId < 0) return journal(-5104);
    if (fileName == nullptr) {
      TraceLine("Return: %d\n", -5002);
      return journal(-5002);
    }
    // The file is refused only when both lookups fail, so a name that just one of them can resolve
    // is accepted.
    if (catv5::platform::AccessNarrow(fileName, 0) != 0 && catv5::reader::V5FileAccess(fileName, 0) != 0) {
      TraceLine("Return: %d\n", -5102);
      return journal(-5102);
    }
    const int result = product->LinkExistingComponent(fileName, placement, parentComponentId);
    journal(result);
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    return journal(-5602);
  }
}
