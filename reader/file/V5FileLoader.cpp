#include "reader/file/V5FileLoader.h"

#include <cstdlib>
#include <cstring>

#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

int V5FileLoadCgrContSize(V5FileContext* context) {
  if (context == nullptr || context->Containers == nullptr) return 0;
  for (int k = 0; k < context->ContainerCount; ++k) {
    const V5FileContainerEntry& e = context->Containers[k];
    if (e.Name == nullptr || std::strcmp(e.Name, "CATCGRCont") != 0) continue;
    // Only the first container of the name counts; held inline, or without
    // bytes, it changes nothing.
    const int stream = e.DataStream;
    if (stream <= 0 || stream >= context->DirEntryCount || context->StreamEntries == nullptr ||
        context->StreamEntries[stream].Size <= 0)
      return 0;
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(stream, nullptr, &bytes, context);
    std::free(bytes);
    if (size <= 0) return -1;
    context->CgrContSize = static_cast<std::uint32_t>(size);
    return 0;
  }
  return 0;
}
