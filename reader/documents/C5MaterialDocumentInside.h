// The reader's material-library document: its own file context, bound and
// opened when it is constructed. What it reads of the material data comes
// with the material reader.
#pragma once

#include "catv5/reader/CC5Object.h"
#include "reader/file/V5FileContext.h"

class CC5MaterialDocumentInside : public CC5Object {
public:
  // Identifies a type of -3; binds the file (last error 2107 when it does not
  // open) and reads its container structure (2013 when it cannot be read).
  CC5MaterialDocumentInside(const char* path, int type, int mode);
  ~CC5MaterialDocumentInside() override;
  CC5MaterialDocumentInside(const CC5MaterialDocumentInside&) = delete;
  CC5MaterialDocumentInside& operator=(const CC5MaterialDocumentInside&) = delete;

  int GetType() const { return m_type; }
  int GetHandle() const { return m_handle; }
  void SetHandle(int handle) { m_handle = handle; }
  // 0 when the file opened and its structure was read, -1 otherwise.
  int GetStatus() const { return m_status; }
  const V5FileContext* GetFileContext() const { return &m_context; }

private:
  V5FileContext m_context;
  int m_type = -1;
  int m_handle = 0;
  int m_status = -1;
};
