#include "reader/documents/C5MaterialDocumentInside.h"

#include "catv5/reader/CC5Manager.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

CC5MaterialDocumentInside::CC5MaterialDocumentInside(const char* path, int type, int /*mode*/) : m_type(type) {
  V5FileInitContext(&m_context, 0);
  if (m_type == -3) {
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    m_type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  }
  if (V5FileBindPath(path, nullptr, &m_context) != 0) {
    CC5SetLastError(2107);
    return;
  }
  if (V5FileOpen(path, &m_context, 0) != 0) {
    CC5SetLastError(2013);
    return;
  }
  m_context.DocumentType = m_type;
  m_status = 0;
}

CC5MaterialDocumentInside::~CC5MaterialDocumentInside() { V5FileClose(&m_context); }
