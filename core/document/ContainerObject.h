// Base of the container classes: one per container or stream of a V5 document.
// A container builds its content (hex text, or bytes for a few streams) and
// registers itself with the document under its number; a write-out of the
// document then writes the registered content.
#pragma once

#include <cstdint>
#include <string>

class CCatiaV5File;

enum class ContainerRegistry : int {
  Feature = 0,  // a second registration replaces the entry
  Fixed = 1,
  File = 2,
  CgrStream = 3,
  CgrFile = 4,
};
inline constexpr int kContainerRegistryCount = 5;

class CContainerObject {
public:
  CContainerObject() = default;
  // A destroyed container leaves the registry it was entered in.
  virtual ~CContainerObject();
  CContainerObject(const CContainerObject&) = delete;
  CContainerObject& operator=(const CContainerObject&) = delete;

  // Content: hex text, or the bytes themselves when m_contentIsBytes is set.
  std::string m_content;
  bool m_contentIsBytes = false;

private:
  friend class CCatiaV5File;
  CCatiaV5File* m_registeredIn = nullptr;
  ContainerRegistry m_registry = ContainerRegistry::Feature;
  int m_number = -1;
};
