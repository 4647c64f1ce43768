// The generic write-out: build a container, write what it registered, destroy it.
#pragma once

#include "core/document/CatiaV5File.h"

// Builds a T, writes the content registered under number (adding it to the
// running length) and returns the byte count; -1 when nothing was registered.
template <class T>
int WriteBuiltContainer(CCatiaV5File& document, ContainerRegistry registry, int number) {
  T container;
  if (container.BuildContent(document) != 0) return -1;
  return document.WriteRegisteredContent(registry, number);
}
