// The product handle's file properties and preview: the document operations
// the module and the part handle use, on the handle's own document.
#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"

int CK7RCATProductInside::SetFileProperties(const K7RFileProperties& properties) {
  return CCatiaV5File::SetFilePropertiesIn(m_document, properties);
}

int CK7RCATProductInside::SetPreview(char* buffer, int size) {
  return CCatiaV5File::SetPreviewIn(m_document, buffer, size);
}
