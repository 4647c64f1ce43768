// The product document as the entry functions and the manager see it: the
// reader's product document, its load outcome, and the files of its structure.
#include "reader/documents/C5ProductHook.h"

#include <unordered_set>

#include "catv5/reader/CC5Manager.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5ProdApp.h"

CC5Object* CC5ConstructProductDocument(const char* path, int* type, const CC5ReadOptions* options, int mode,
                                       int* failed) {
  auto* product = new CC5ProductInside(path, type, options, mode);
  const bool isProduct = type == nullptr || *type == 1;
  const CC5ProdApp* application = product->GetApplication();
  // A file that does not open as a V5 file is a failed read for the callers.
  if (isProduct && application != nullptr && application->OpenFailed() && !product->ReadFailed()) {
    CC5SetLastError(2100);
    *failed = 1;
    return product;
  }
  *failed = product->ReadFailed() || (isProduct && product->IsLoaded() == 0) ? 1 : 0;
  return product;
}

void CC5SetProductDocPropertyMode(CC5Object* product, int mode) {
  auto* p = dynamic_cast<CC5ProductInside*>(product);
  if (p == nullptr || p->GetFileContext() == nullptr) return;
  V5FileSetDocPropertyMode(mode, const_cast<V5FileContext*>(p->GetFileContext()));
}

// Walks the node tree depth first with an explicit stack; components stored in
// the product itself have no file of their own.
void CC5CollectComponentPaths(CC5Object* product, std::vector<std::string>& list) {
  auto* root = dynamic_cast<CC5ProductInside*>(product);
  if (root == nullptr) return;
  std::unordered_set<std::string> seen(list.begin(), list.end());
  std::vector<CC5ProductInside*> stack;
  for (int i = root->GetComponentCount() - 1; i >= 0; --i) {
    if (CC5ProductInside* child = root->GetComponent(i)) stack.push_back(child);
  }
  while (!stack.empty()) {
    CC5ProductInside* node = stack.back();
    stack.pop_back();
    int status = 0;
    const char* file = node->GetFilePath(&status);
    if (node->GetComponentType() != 2 && file != nullptr && *file != '\0' && seen.insert(file).second) {
      list.emplace_back(file);
    }
    for (int i = node->GetComponentCount() - 1; i >= 0; --i) {
      if (CC5ProductInside* child = node->GetComponent(i)) stack.push_back(child);
    }
    delete node;
  }
}
