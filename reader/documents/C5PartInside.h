// The least of the reader's part document that its CGR data needs: the file
// context (read options, document kind), the CGR document slot, the .cgr file
// entry and the loader's step for a part's "CATCGRCont" container.
#pragma once

#include "catv5/reader/CC5Object.h"
#include "reader/file/V5FileContext.h"

class CC5Cgr;

// Document kinds a file context records for CGR data.
inline constexpr int kCC5PartDocument = 0;
inline constexpr int kCC5CgrFileDocument = 2;

class CC5PartInside : public CC5Object {
public:
  CC5PartInside();
  ~CC5PartInside() override;
  CC5PartInside(const CC5PartInside&) = delete;
  CC5PartInside& operator=(const CC5PartInside&) = delete;

  V5FileContext* GetFileContext() { return &m_context; }
  const V5FileContext* GetFileContext() const { return &m_context; }
  // The CGR document slot; the part owns what it holds.
  CC5Cgr* GetCgrDocument() const { return m_cgr; }
  // Takes over the document; one held before is deleted.
  void SetCgrDocument(CC5Cgr* cgr);
  // 1 with the CGR document when there is one whose status is not -1; else
  // null and -1.
  int GetCgr(CC5Cgr** out) const;

  // Reads a .cgr file whole and opens it as the part's CGR document: 0 when it
  // opened without error text, -1 otherwise (the document, if one was made,
  // stays in the slot with its error text). The reader's last error is kept.
  int ReadCgrFile(const char* path);
  // Opens a CATPart's file context and the CGR data of its first "CATCGRCont"
  // container, once: 0 when the part opened (with or without CGR data), -1
  // when the file is no readable V5 document.
  int OpenPartFile(const char* path);
  // The release the part's file gives (-1 before a file is opened).
  int GetFileRelease() const { return m_fileRelease; }

private:
  V5FileContext m_context;
  CC5Cgr* m_cgr = nullptr;
  int m_fileRelease = -1;
};

// The CGR release of the data a part of that V5 release holds: the release
// itself up to 18, 19 from V5R19 on (the level every later CGR carries).
int CC5CgrReleaseOfPart(int partRelease);
