// v5info --open FILE...: opens each file through the reader's entry functions
// (a product through the product open, anything else as a part) and prints its
// handle, type, release, preview size, version information and root container
// identifier, then releases it; on failure it prints the reader's last error.
#include <cstdio>
#include <cstring>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"

// Why a part's file does not load (InfoLoad.cpp).
const char* InfoLoadFailure(const char* path);

namespace {

const char* TypeName(int type) {
  switch (type) {
    case 0: return "part";
    case 1: return "product";
    case 2: return "model or scene graph";
    case 3: return "drawing";
    case 4: return "shape";
    case 5: return "material library";
    default: return "not a V5 document";
  }
}

const char* Text(const char* t) { return t != nullptr ? t : "(none)"; }

int OpenOne(const char* path) {
  CC5SetLastError(0);
  int release = -1, servicePack = -1, extensionFlag = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extensionFlag);
  if (type < 0) {
    // The part open would hand out an empty document for any file.
    std::printf("%s: cannot be opened: not a V5 document (type %d, last error %d)\n", path, type, CC5GetLastError());
    return 1;
  }
  CC5Object* document = type == 1 ? CC5OpenProductDocument(path, 1) : CC5OpenPartDocument(path, nullptr, type);
  if (document == nullptr) {
    std::printf("%s: cannot be opened (type %d, last error %d)\n", path, type, CC5GetLastError());
    // Opening a part stores no error of its own: the load's steps tell why.
    if (type != 1) {
      const char* why = InfoLoadFailure(path);
      std::printf("  why: %s\n", why != nullptr ? why : "the file loads; the open refused the document");
    }
    return 1;
  }
  std::printf("%s: handle %d, type %d (%s), release V5R%d, service pack %d\n", path, CC5GetCurrentHandle(), type,
              TypeName(type), release, servicePack);
  // A file that is no V5 document still gives a part, which holds nothing.
  if (type < 0) {
    const char* why = InfoLoadFailure(path);
    std::printf("  empty document: %s\n", why != nullptr ? why : "the file loads");
  }
  unsigned char* preview = nullptr;
  const int previewSize = CC5GetPreview(path, &preview);
  CC5FreeBuffer(&preview);
  std::printf("  preview: %d bytes\n", previewSize);
  char* version = nullptr;
  char* buildDate = nullptr;
  char* minimal = nullptr;
  int documentValue = 0;
  if (CC5GetVersionInfo(path, &version, &buildDate, &documentValue, &minimal) == 1) {
    std::printf("  version %s, built %s, OMBDocument_0001 %d, minimal version %s\n", Text(version), Text(buildDate),
                documentValue, Text(minimal));
  } else {
    std::printf("  version information: none\n");
  }
  CC5FreeBuffer(&version);
  CC5FreeBuffer(&buildDate);
  CC5FreeBuffer(&minimal);
  unsigned char* identifier = nullptr;
  const int length = CC5GetContainerInfo(path, &identifier);
  std::printf("  root container identifier:");
  if (length > 0 && identifier != nullptr) {
    for (int i = 0; i < length; ++i) std::printf(" %02x", identifier[i]);
    std::printf("\n");
  } else {
    std::printf(" none (%d)\n", length);
  }
  CC5FreeBuffer(&identifier);
  CC5ReleaseObject(&document);
  std::printf("  released; last error %d\n", CC5GetLastError());
  return 0;
}

}  // namespace

int InfoOpenMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --open FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 2; i < argc; ++i) status |= OpenOne(argv[i]);
  return status;
}
