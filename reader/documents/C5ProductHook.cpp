// Interim product document for the entry functions and the manager: its own
// file context and options, the type identified, the file bound and its
// container structure read, and no components. When the product structure
// reader's document lands, these three functions construct and walk it instead.
#include "reader/documents/C5ProductHook.h"

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

namespace {

class InterimProduct : public CC5Object {
public:
  InterimProduct(const char* path, int* type, const CC5ReadOptions* options, int* failed) {
    V5FileInitContext(&m_context, 0);
    V5FileApplyReadOptions(options != nullptr ? *options : V5FileProcessReadOptions(), &m_context);
    *failed = 0;
    try {
      int kind = type != nullptr ? *type : -3;
      if (kind == -3) {
        int release = -1, servicePack = -1, extension = -1, platform = -1;
        V5FileContext probe;
        V5FileInitContext(&probe, 1);
        kind = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
        if (type != nullptr) *type = kind;
      }
      if (kind == kV5TypeProduct && V5FileOpen(path, &m_context, 0) != 0) {
        CC5SetLastError(2100);
        *failed = 1;
      }
      m_context.DocumentType = kind;
    } catch (CC5Exception* e) {
      delete e;
      CC5SetLastError(2100);
      *failed = 1;
    }
  }
  ~InterimProduct() override { V5FileClose(&m_context); }
  InterimProduct(const InterimProduct&) = delete;
  InterimProduct& operator=(const InterimProduct&) = delete;

  V5FileContext m_context;
};

}  // namespace

CC5Object* CC5ConstructProductDocument(const char* path, int* type, const CC5ReadOptions* options, int /*mode*/,
                                       int* failed) {
  return new InterimProduct(path, type, options, failed);
}

void CC5SetProductDocPropertyMode(CC5Object* product, int mode) {
  if (auto* p = dynamic_cast<InterimProduct*>(product)) V5FileSetDocPropertyMode(mode, &p->m_context);
}

// Without its root node a product has no components.
void CC5CollectComponentPaths(CC5Object*, std::vector<std::string>&) {}
