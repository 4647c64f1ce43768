#include "reader/file/C5ManagerInside.h"

namespace {
CC5ManagerInside* g_manager = nullptr;
}

int CC5Manager::CreateManager(CC5Manager** out) {
  if (g_manager == nullptr) g_manager = new CC5ManagerInside();
  if (out != nullptr) *out = g_manager;
  return 1;
}

CC5Manager* CC5Manager::GetManager() { return g_manager; }

int CC5Manager::DeleteManager() {
  delete g_manager;
  g_manager = nullptr;
  return 1;
}
