// The product writer on arbitrary bytes: the bytes written as a CATProduct
// file, added as a component of a new product (its structure read through the
// reader), the product closed (the structure read again and written) and its
// output removed. Like the load round, it is left out for the corpus replay's
// many damaged copies.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "catv5/reader/CC5Manager.h"
#include "fuzz/ReaderFuzzLoad.h"
#include "fuzz/ReaderFuzzScratch.h"
#include "product/CatV5Product.h"

namespace catv5::fuzz {

// A scratch path with the extension, one per process and extension, in the
// process's scratch folder.
inline std::string ProductComponentScratch(const char* stem, const char* extension) {
  return ScratchFile(std::string(stem) + extension);
}

inline void ProductComponentRound(const std::uint8_t* data, std::size_t size) {
  if (!LoadRoundOn()) return;
  static const std::string component = ProductComponentScratch("component", ".CATProduct");
  static const std::string output = ProductComponentScratch("host", ".CATProduct");
  std::FILE* out = std::fopen(component.c_str(), "wb");
  if (out == nullptr) return;
  if (size != 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
  // Adding a component opens it through the reader's manager, which the
  // product makes when there is none: the round leaves none behind it.
  const bool hadManager = CC5Manager::GetManager() != nullptr;
  {
    CCatV5Product product(output.c_str(), K7R_V5R28, true, true, "0123456789abcdef0123456789abcdef", false);
    if (product.LinkExistingComponent(component.c_str(), nullptr, 0) == 1) {
      int count = 0;
      char** names = nullptr;
      int* numbers = nullptr;
      int* levels = nullptr;
      if (product.GetSubCompData(1, count, names, numbers, levels) == 0) {
        CCatV5Product::FreeSubCompArrays(count, &names, &numbers, &levels);
        K7RColor colour{10, 20, 30};
        product.SetSubCompColor(1, 1, colour);
        K7RTransform placement;
        for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
        product.SetSubCompTransformationMatrix(1, count, &placement);
      }
    }
    product.SaveAndClose();
  }
  if (!hadManager) CC5Manager::DeleteManager();
  std::remove(output.c_str());
}

}  // namespace catv5::fuzz
