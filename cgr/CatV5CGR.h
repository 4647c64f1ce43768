// The CGR document object: a tessellation-only visualisation document with one
// private temporary stream.
#pragma once

#include <string>

#include "catv5/K7RTypes.h"
#include "core/document/CatiaV5File.h"

class CCatV5CGR : public CCatiaV5File {
public:
  // Opens the output ("wb") and the temporary stream "cgrbody"; when register is
  // set the document takes the next session id and becomes the work part.
  CCatV5CGR(const char* path, K7RV5Rx release, bool repCollectionMode, bool registerDocument);
  // Closes and removes the temporary file; an output that was never closed is
  // closed and removed, so no half-written file stays.
  ~CCatV5CGR() override;

  std::FILE* m_tempStream = nullptr;
  std::string m_tempPath;
  std::uint32_t m_sceneDataLength = 0;
};

// Deletes the entities of the document's visual map, each distinct one once
// however many visual ids it stands under, and empties the map; entries of the
// entity registries that name them go too, so nothing deletes them again. The
// visual records stay with the document.
void ReleaseVisualEntities(CCatiaV5File& document);
