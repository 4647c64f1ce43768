// Lookups of the product structure container by component path, the default
// instance name and placement texts, link numbers and document identifiers.
#include <algorithm>

#include "core/document/DocumentFiles.h"
#include "core/document/SpecValueEncoders.h"
#include "core/session/TraceLog.h"
#include "product/ProductStructureContainer.h"

namespace {

// The identifier of a component file that has none.
constexpr const char* kNoDocumentId = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

}  // namespace

// The match is exact, so two spellings of one file are two entries. -1 cannot clash with a number
// from AllocateLinkNumber, whose counter starts at 5.
int CProductSPEC::FindDocumentNumber(const std::string& path) const {
  const auto it = m_documentNumbers.find(path);
  return it == m_documentNumbers.end() ? -1 : it->second;
}

int CProductSPEC::GetCurrentDocumentNumber() const { return FindDocumentNumber(m_currentComponentPath); }

// An unknown path clears what result held before, so the caller cannot tell it from a stored empty
// identifier.
std::string& CProductSPEC::FindDocumentIdentifier(std::string& result, const std::string& path) const {
  const auto it = m_documentIds.find(path);
  result = it == m_documentIds.end() ? std::string() : it->second;
  return result;
}

std::string& CProductSPEC::GetCurrentDocumentIdentifier(std::string& result) const {
  return FindDocumentIdentifier(result, m_currentComponentPath);
}

int CProductSPEC::CountInstanceName() const {
  const std::string& base =
      !m_currentComponentPartNumber.empty() ? m_currentComponentPartNumber : m_currentComponentBaseName;
  const auto it = m_instanceBaseCounts.find(base);
  return it == m_instanceBaseCounts.end() ? 0 : it->second;
}

// The list and the count map must grow together: CountInstanceName reads only the map, so a base
// pushed straight onto the list would not be counted.
void CProductSPEC::NoteInstanceBase(const std::string& base) {
  m_usedInstanceBases.push_back(base);
  ++m_instanceBaseCounts[base];
}

// With "Bolt" as the base and two earlier notes of it, the text encoded is "Bolt.2". A name that
// yields no encoding gives an empty string.
std::string CProductSPEC::GetInstanceNameHex() const {
  const std::string& base = m_nonV5 == 0 && !m_currentComponentPartNumber.empty() ? m_currentComponentPartNumber
                                                                                  : m_currentComponentBaseName;
  const std::string name = base + "." + std::to_string(CountInstanceName());
  return EncodeTextHex(name.c_str()).value_or(std::string());
}

std::string CProductSPEC::EncodePlacementHex(const double placement[16]) {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    // Takes elements 0-2, 4-6, 8-10 and 12-14, which makes twelve reals; the fourth value of each
    // row is skipped.
    for (int column = 0; column < 3; ++column) text += EncodeRealHex(placement[4 * row + column]);
  }
  return text;
}

void CProductSPEC::AllocateLinkNumber() {
  // The counter advances even for a known path, while emplace keeps the old number: adding A, A, B
  // from the start gives A 6 and B 8.
  ++m_documentNumberCounter;
  m_documentNumbers.emplace(m_currentComponentPath, m_documentNumberCounter);
}

void CProductSPEC::ScanComponentDocumentId() {
  // Any existing entry ends the scan, even one with empty text.
  if (m_documentIds.count(m_currentComponentPath) != 0) return;
  std::string identifier = kNoDocumentId;
  if (m_nonV5 == 0) {
    // Every link record carries 32 digits, so a file without one gets the "F" digits.
    std::optional<std::string> read = ReadExistingDocumentId(m_currentComponentPath.c_str());
    if (read.has_value() && read->size() == 32) {
      identifier = *read;
    } else {
      TraceLine("No document identifier read from %s\n", m_currentComponentPath.c_str());
    }
  }
  m_documentIds.emplace(m_currentComponentPath, identifier);
}

std::vector<std::string> CProductSPEC::IdentifyLinkedProducts() {
  std::vector<std::string> numbered;
  const std::string current = m_currentComponentPath;
  for (const auto& [path, representation] : m_linkedProductFiles) {
    std::string identifier;
    if (!FindDocumentIdentifier(identifier, path).empty()) continue;
    m_currentComponentPath = path;
    // An entry with empty text would make the scan return early, so it goes first. The scan and
    // the numbering both work on the current component path, which is borrowed here and restored
    // after the loop.
    m_documentIds.erase(path);
    ScanComponentDocumentId();
    AllocateLinkNumber();
    numbered.push_back(path);
  }
  m_currentComponentPath = current;
  return numbered;
}
