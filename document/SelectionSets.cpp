// Selection sets of a CATPart work part.
#include <string>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

int CCatiaV5File::CreateSelectionSet(const char* name) { return CreateSelectionSetIn(WorkPartDocument(), name); }

int CCatiaV5File::CreateSelectionSetIn(CCatiaV5File* document, const char* name) {
  auto* part = document != nullptr && document->m_documentKind == kDocumentKindPart
                   ? dynamic_cast<CCatV5Part*>(document)
                   : nullptr;
  if (part == nullptr) return -6203;
  if (name == nullptr) return -8101;
  // Names are compared exactly, case included.
  if (part->m_selectionSetNameIndex.count(name) != 0) return -8101;
  const std::string copy = name;
  // A set whose object could not be built leaves no name behind.
  part->m_selectionSetNames.push_back(copy);
  try {
    part->m_selectionSetNameIndex.insert(copy);
    // Only a part without a valid release index builds no set object.
    if (part->AddSelectionSet(name) < 0) {
      part->m_selectionSetNameIndex.erase(copy);
      part->m_selectionSetNames.pop_back();
      return -6203;
    }
  } catch (...) {
    part->m_selectionSetNameIndex.erase(copy);
    part->m_selectionSetNames.pop_back();
    throw;
  }
  part->m_selectionSetContainerFlag = 1;
  if (part->m_journalOn) {
    std::string body;
    catv5::journal::AppendTextElement(body, "SSN", name);
    part->WriteJournalRecord("SelectionSet", -1, "", body.c_str());
  }
  return part->m_selectionSetCount;
}
