// The CGR document object: a tessellation-only visualisation document with one
// private temporary stream.
#pragma once

#include <string>

#include "catv5/K7RTypes.h"
#include "cgr/CgrSave.h"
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

  // --- CGR file: header block, streams, directory (cgr/CgrSave.cpp) ---
  // The header block: 0, or -1.
  int PrepareDocument() override;
  // Every stream of the file in the order of its release index: 1, or -1 when
  // a write failed or a stream's length is not the one its entry gives.
  int SaveDocument() override;
  // The stream directory and the directory offset at byte 8 (release index 2
  // on), or the zero pad of release index 0 and 1: 0, or -1.
  int WriteTableOfContents() override;
  // The scene data at the output position: the scene graph of the tree in
  // rep-collection mode, else BuildDocument and the flat visual list. Adds
  // every byte to m_runningLength and m_sceneDataLength; the byte count, or -1
  // when a write or the staging failed.
  int WriteSceneData();
  // The scene graph of the representation tree (rep-collection mode); every
  // byte goes to m_sceneDataLength and m_runningLength. Bytes, or -1.
  int WriteSceneGraph();
  // Flat mode: the scene root with the default planes and closing node, then
  // the bag of the visual records (whose entities are released afterwards).
  // Both add their bytes to m_sceneDataLength and m_runningLength; bytes, or -1.
  int BuildDocument() override;
  int WriteVisualList();
  CgrStoreState m_cgrStore;
  // --- end of CGR file ---
};

// Deletes the entities of the document's visual map, each distinct one once
// however many visual ids it stands under, and empties the map; entries of the
// entity registries that name them go too, so nothing deletes them again. The
// visual records stay with the document.
void ReleaseVisualEntities(CCatiaV5File& document);
