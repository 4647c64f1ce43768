// The document property stream ("CATDocumentProperty"): the documents a file
// points to (itself, the feature catalogs it uses and a product's components),
// each as a link entry. The container writes its own bytes at close.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

class CCatDocProperty : public CContainerObject {
public:
  // The stream's own document name (the output path; null for none).
  explicit CCatDocProperty(const char* documentName);
  CCatDocProperty();

  // Adds a component document, or raises the use count of one with the same
  // name, and sets the product's five link numbers to the number of records.
  // 0, or -1 (nothing added) for a null name or a name or extension too long
  // for its length field.
  int AddComponentDocument(const char* name, const char* identifier, CCatiaV5File& product);
  // The identifier recorded for the name, or nothing.
  std::optional<std::string> FindDocumentId(const char* name) const;
  // Writes the whole stream to the document's output; the byte count, or -1
  // (nothing written) for a document that is neither a CATPart nor a CATProduct,
  // a name too long for its length field or a malformed extra link entry.
  int WriteStream(CCatiaV5File& document);

  struct ComponentRecord {
    std::uint16_t useCount = 1;
    std::string name;
    std::string extension;
  };
  const std::vector<ComponentRecord>& Components() const { return m_components; }

private:
  int WriteComponentEntries(CCatiaV5File& document, std::string& hex, int& groupEntries);

  CCatiaV5File* m_document = nullptr;
  int m_byteCount = 0;
  std::optional<std::string> m_name;
  std::vector<ComponentRecord> m_components;
  std::unordered_map<std::string, std::size_t> m_componentIndex;  // name -> position in m_components
  std::map<std::string, std::string> m_documentIds;
};
