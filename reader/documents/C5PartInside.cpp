#include "reader/documents/C5PartInside.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

int CC5CgrReleaseOfPart(int partRelease) {
  if (partRelease < 0) return 0;
  return partRelease < 19 ? partRelease : 19;
}

CC5PartInside::CC5PartInside() { V5FileInitContext(&m_context, 0); }

CC5PartInside::~CC5PartInside() {
  delete m_cgr;
  m_cgr = nullptr;
  V5FileClose(&m_context);
}

void CC5PartInside::SetCgrDocument(CC5Cgr* cgr) {
  if (m_cgr != cgr) delete m_cgr;
  m_cgr = cgr;
}

int CC5PartInside::GetCgr(CC5Cgr** out) const {
  if (out == nullptr) return -1;
  *out = nullptr;
  if (m_cgr == nullptr || m_cgr->GetStatus() == -1) return -1;
  *out = m_cgr;
  return 1;
}

int CC5PartInside::ReadCgrFile(const char* path) {
  const int saved = CC5GetLastError();
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  m_fileRelease = release;
  m_context.DocumentType = kCC5CgrFileDocument;
  int result = -1;
  CC5Buffer file(path);
  if (file.data != nullptr && release > 0) {
    SetCgrDocument(new CC5Cgr(file.data, file.length, release, platform, this));
    file.Release();
    try {
      m_cgr->OpenDocument();
      if (m_cgr->GetErrorText() == nullptr) result = 0;
    } catch (CC5Exception* x) {
      delete x;
    }
  }
  CC5SetLastError(0);
  CC5SetLastError(saved);
  return result;
}

int CC5PartInside::OpenPartFile(const char* path) {
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  m_fileRelease = release;
  if (V5FileOpen(path, &m_context, 1) < 0) return -1;
  m_context.DocumentType = kCC5PartDocument;
  // The first "CATCGRCont" container only, once per open.
  for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &m_context);
    if (std::strcmp(name, "CATCGRCont") != 0) continue;
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(k, nullptr, &data, &m_context);
    const int order = m_context.SwapBytes != 0 ? 0 : 1;
    if (size > 0 && data != nullptr)
      CC5OpenEmbeddedCgr(&data, static_cast<std::uint32_t>(size), CC5CgrReleaseOfPart(release), order, this);
    std::free(data);
    break;
  }
  return 0;
}
