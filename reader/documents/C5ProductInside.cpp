#include "reader/documents/C5ProductInside.h"
#include "core/text/TextCopy.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5PartProductInfo.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"

int CC5RepresentationKind(const char* path) {
  if (path == nullptr) return 0;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return 0;
  if (strcasecmp(dot, ".cgr") == 0) return 1;
  if (strcasecmp(dot, ".model") == 0) return 2;
  if (strcasecmp(dot, ".igs") == 0) return 3;
  if (strcasecmp(dot, ".iges") == 0) return 4;
  return 5;
}

bool CC5PlacementsDiffer(const double a[12], const double b[12]) {
  for (int i = 0; i < 12; ++i)
    if (!(std::fabs(a[i] - b[i]) < 1e-8)) return true;
  return false;
}

CC5ProductInside::CC5ProductInside(const char* path, int* type, const CC5ReadOptions* options, int mode) {
  m_context = new V5FileContext;
  V5FileInitContext(m_context, 0);
  const CC5ReadOptions applied = options != nullptr ? *options : V5FileProcessReadOptions();
  V5FileApplyReadOptions(applied, m_context);
  m_context->ReadOption11 = applied.ReadOption11;
  m_option11 = applied.ReadOption11;
  m_ownsDocument = true;
  if (path == nullptr) return;
  int kind = type != nullptr ? *type : -3;
  if (kind == -3) {
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    kind = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
    if (type != nullptr) *type = kind;
  }
  if (kind != 1) return;
  CC5CreateBlockTable(&m_holder);
  m_loaded = 1;
  try {
    m_application = new CC5ProdApp(path, applied);
    m_loaded = m_application->Open(mode & 0xFF) ? 1 : 0;
    m_node = m_application->GetRoot();
    // The top-level root's path holds its own id only.
    if (m_node != nullptr) m_node->AppendPathId(m_node->GetOwnId());
    m_path = catv5::text::MallocTextCopy(path);
  } catch (CC5Exception* x) {
    delete x;
    CC5SetLastError(2100);
    m_readFailed = 1;
    if (m_application != nullptr) m_node = m_application->GetRoot();
  }
}

CC5ProductInside::CC5ProductInside(CC5ProdAsm* node, CC5ProdApp* application)
    : m_application(application), m_node(node), m_loaded(1) {}

CC5ProductInside::~CC5ProductInside() {
  delete m_annotationSet;
  m_annotationSet = nullptr;
  if (m_ownsDocument) {
    if (m_application != nullptr) m_application->ClearComponentNumbers();
    CC5ProdAsm* root = m_application != nullptr ? m_application->GetRoot() : nullptr;
    delete m_application;
    delete root;
    std::free(m_path);
    CC5DeleteBlockTable(&m_holder);
    V5FileFreeContext(m_context);
    delete m_context;
  }
}

int CC5ProductInside::GetComponentCount() const { return CC5ProdAsm::GetChildCount(m_node); }

CC5ProductInside* CC5ProductInside::GetComponent(int index) const {
  if (m_node == nullptr || index < 0 || index >= m_node->GetChildCount()) return nullptr;
  CC5ProdAsm* child = m_node->GetChild(index);
  if (child == nullptr) return nullptr;
  auto* component = new (std::nothrow) CC5ProductInside(child, child->GetOwningReader());
  if (component == nullptr) return nullptr;
  component->m_context = m_context;
  component->m_option11 = m_option11;
  child->SetUtf8Flag(static_cast<unsigned int>(m_option11));
  return component;
}

int CC5ProductInside::GetComponentType() const { return m_node != nullptr ? m_node->GetKind() : -1; }

int CC5ProductInside::GetComponentNumber() const { return m_node != nullptr ? m_node->GetComponentNumber() : -1; }

const char* CC5ProductInside::GetFilePath(int* status) const {
  if (status != nullptr) *status = 0;
  if (m_node == nullptr) return nullptr;
  if (status != nullptr && (m_node->GetLoadStatus() == -1 || m_node->IsDocumentLoaded() == 0)) *status = -1;
  return m_node->GetFilePath();
}

const char* CC5ProductInside::GetPartNumber() const { return m_node != nullptr ? m_node->GetPartNumber() : nullptr; }

const char* CC5ProductInside::GetInstanceName() const {
  return m_node != nullptr ? m_node->GetInstanceName() : nullptr;
}

const char* CC5ProductInside::GetInstanceDescription() const {
  return m_node != nullptr ? m_node->GetDescription() : nullptr;
}

CC5PartProductInfo* CC5ProductInside::GetPartProductInfo() const {
  if (m_node == nullptr || CC5GetLastError() == 1002) return nullptr;
  if (m_ownsDocument && m_application != nullptr && m_application->GetProductBlock() != nullptr && m_path != nullptr)
    return new (std::nothrow) CC5PartProductInfo(m_application->GetProductBlock(), 0);
  if (m_node->GetProductInfoObject() == nullptr) return nullptr;
  return new (std::nothrow) CC5PartProductInfo(m_node->GetProductInfoObject(), 1);
}

char* CC5ProductInside::GetVersionText() const {
  if (m_node == nullptr) return catv5::text::MallocTextCopy("Unknown Version");
  return m_node->GetVersionText();
}

int CC5ProductInside::GetLayer() const { return m_node != nullptr ? m_node->GetLayer() : -1; }

int CC5ProductInside::IsActive() const { return m_node != nullptr ? m_node->IsActive() : 0; }

int CC5ProductInside::IsShown() const { return m_node != nullptr ? m_node->IsShown() : 0; }

void CC5ProductInside::GetTransformation(double out[12]) const {
  for (int i = 0; i < 12; ++i) out[i] = (i == 0 || i == 4 || i == 8) ? 1.0 : 0.0;
}

int CC5ProductInside::GetPositions(double second[12], int* differ, double first[12]) const {
  if (m_node == nullptr || m_application == nullptr) return 0;
  m_node->GetPlacement(second);
  m_node->GetInitialPlacement(first);
  if (differ != nullptr) *differ = CC5PlacementsDiffer(first, second) ? 1 : 0;
  return 1;
}

bool CC5ProductInside::GetInstancePath(int* count, int** ids) const {
  *count = 0;
  *ids = nullptr;
  if (m_node == nullptr) return false;
  m_node->GetPathIds(*count, *ids);
  return *count > 0;
}

int CC5ProductInside::GetLastInstanceId() const { return m_node != nullptr ? m_node->GetLastPathId() : 0; }
