// The lookup of a datum element of the work part by its label, shared by the
// module and the part handle.
#include <string_view>

#include "core/document/CatiaV5File.h"

namespace {

constexpr int kErrNotPart = -1;
constexpr int kErrUnknownLabel = -5100;

}  // namespace

int CCatiaV5File::GetDatumElementID(char* label) { return GetDatumElementIDIn(WorkPartDocument(), label); }

int CCatiaV5File::GetDatumElementIDIn(CCatiaV5File* document, const char* label) {
  if (document == nullptr || document->m_documentKind != kDocumentKindPart || document->m_isCgrDocument != 0) {
    return kErrNotPart;
  }
  if (label == nullptr) return kErrUnknownLabel;
  const auto found = document->m_datumLabelMap.find(std::string_view(label));
  if (found == document->m_datumLabelMap.end()) return kErrUnknownLabel;
  try {
    document->m_foundDatumLabel = found->first;
  } catch (...) {
    // The remembered label is a convenience; the lookup's answer stands without it.
    document->m_foundDatumLabel.clear();
  }
  document->m_foundDatumNumber = found->second;
  return found->second;
}
