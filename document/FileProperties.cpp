// File properties and preview of a document: the set-once copies the writers
// read at close, for the module (work part) and the document handles.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "core/data/FilePropertiesCopy.h"
#include "core/data/MaterialCopy.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"
#include "core/session/TraceLog.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"
#include "product/CatV5Product.h"

namespace {

constexpr int kErrPropertiesRefused = -5018;
constexpr int kErrNoPreview = -5501;
constexpr int kErrPreviewSet = -5502;
constexpr int kErrOperationFailed = -5603;
// The spec object id of the part root, which stands for the part's own material.
constexpr int kPartRootObjectId = 2;
// The journal's entity id of accepted file properties.
constexpr int kFilePropertiesAccepted = 1;

// A refusal of the added properties: a positive count without its array, or
// an entry without a name.
bool AddedPropertiesRefused(const K7RFileProperties& p) {
  if (p.addedPropertyCount <= 0) return false;
  if (p.addedProperties == nullptr) return true;
  for (int i = 0; i < p.addedPropertyCount; ++i) {
    const char* name = p.addedProperties[i].name;
    if (name == nullptr || name[0] == '\0') return true;
  }
  return false;
}

}  // namespace

void CCatiaV5File::CopyFileProperties(const K7RFileProperties& properties) {
  std::unique_ptr<K7RFileProperties> record = CopyFilePropertiesRecord(properties, false);
  const K7RDisplayProp* holder = properties.materialHolder;
  if (auto* part = m_documentKind == kDocumentKindPart ? dynamic_cast<CCatV5Part*>(this) : nullptr) {
    std::unique_ptr<K7RMaterial> material;
    if (holder != nullptr) {
      auto own = std::make_unique<K7RDisplayProp>();
      own->visibility = holder->visibility;
      own->transparency = holder->transparency;
      const catv5::features::ReleaseTraits* traits = catv5::features::FindReleaseTraits(m_releaseIndex);
      // A kind the release does not carry is dropped without an error.
      if (holder->material != nullptr && traits != nullptr &&
          catv5::features::IsMaterialAllowed(*holder->material, *traits)) {
        material = catv5::features::MakeBodyMaterialCopy(*holder->material);
      }
      record->materialHolder = own.release();
    }
    // Everything is copied before the part changes.
    part->m_fileProperties = std::move(record);
    if (material != nullptr) {
      part->m_materialsPresent = 1;
      part->m_materialContainerFlag = 1;
      part->m_bodyMaterials[kPartRootObjectId] = std::move(material);
    }
    return;
  }
  if (auto* product = m_documentKind == kDocumentKindProduct ? dynamic_cast<CCatV5Product*>(this) : nullptr) {
    product->m_fileProperties = std::move(record);
    if (holder != nullptr) {
      const int status = product->SetProductDisplayProperties(holder);
      if (status < 0) TraceLine("CopyFileProperties: product display properties refused (%d)\n", status);
    }
  }
  // Other kinds keep no record: no writer of theirs reads one.
}

int CCatiaV5File::SetFileProperties(const K7RFileProperties& properties) {
  CCatiaV5File* document = WorkPartDocument();
  return SetFilePropertiesIn(document != nullptr ? document : this, properties, true);
}

int CCatiaV5File::SetFilePropertiesIn(CCatiaV5File* document, const K7RFileProperties& properties, bool traced) {
  const auto trace = [traced](int result) {
    if (traced) TraceLine("Return: %d\n", result);
    return result;
  };
  if (traced) TraceLine("CCatV5Module::SetFileProperties\n");
  if (document == nullptr) return kErrOperationFailed;
  const auto journal = [document, &properties](int eid) {
    if (document->m_journalOn) CLogFile::SetFilePropLogFile(properties, eid, document);
  };
  try {
    if (document->m_filePropertiesSet || AddedPropertiesRefused(properties)) {
      journal(kErrPropertiesRefused);
      return trace(kErrPropertiesRefused);
    }
    document->CopyFileProperties(properties);
    // Set only after the copy, so a failed copy can be given again.
    document->m_filePropertiesSet = true;
    journal(kFilePropertiesAccepted);
  } catch (...) {
    journal(kErrOperationFailed);
    return kErrOperationFailed;
  }
  return trace(0);
}

int CCatiaV5File::SetPreview(char* imageBytes, int size) {
  CCatiaV5File* document = WorkPartDocument();
  return SetPreviewIn(document != nullptr ? document : this, imageBytes, size);
}

int CCatiaV5File::SetPreviewIn(CCatiaV5File* document, const char* bytes, int size) {
  if (document == nullptr) return kErrOperationFailed;
  if (document->m_hasPreview) return kErrPreviewSet;
  if (bytes == nullptr || size < 1) return kErrNoPreview;
  try {
    std::string image(bytes, static_cast<std::size_t>(size));
    // The flag follows the copy: a failed copy leaves no preview claimed.
    document->m_previewImage = std::move(image);
    document->m_hasPreview = true;
  } catch (...) {
    return kErrOperationFailed;
  }
  if (!document->m_journalOn) return 0;
  // The preview is kept; a failure while journalling it (an allocation) gives -5603.
  try {
    PathParts parts;
    if (!SplitPath(document->m_journalPath, parts)) {
      TraceLine("SetPreview: journal path not split, no preview copy written\n");
    } else {
      const std::string path = parts.drive + parts.directory + parts.name + ".PREVIEW";
      document->m_journalSidePaths.push_back(path);
      std::FILE* file = std::fopen(path.c_str(), "wb+");
      if (file == nullptr) file = OpenFile(path.c_str(), "wb+");
      if (file == nullptr) {
        document->m_journalSidePaths.pop_back();
        TraceLine("SetPreview: preview copy \"%s\" not opened\n", path.c_str());
      } else {
        const auto count = static_cast<std::size_t>(size);
        const bool written = std::fwrite(bytes, 1, count, file) == count;
        if (std::fclose(file) != 0 || !written) document->m_journalWriteFailed = true;
      }
    }
    document->WriteJournalRecord("SETPREVIEW", -1, "", "");
  } catch (...) {
    return kErrOperationFailed;
  }
  return 0;
}
