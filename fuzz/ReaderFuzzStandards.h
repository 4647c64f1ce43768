// The standards container reader on arbitrary bytes: the bytes read as a
// "CATStdCont" stream through the part's loader (layers and filters, then the
// standards) and through a product's block (standards only), then queried.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catv5/reader/CC5Manager.h"
#include "reader/product/CC5PartStandards.h"

namespace catv5::fuzz {

inline void ReadAsStdContainer(const std::uint8_t* data, std::size_t size) {
  if (size > 0x7FFFFFFF) return;
  const int length = static_cast<int>(size);
  for (int fold : {0, 1}) {
    CC5PartStandards part(fold, 1);
    CC5LoadPartStandards(&part, data, length);
    if (CC5Layer* layer = part.GetLayerObject()) {
      for (int i = 0; i < layer->GetLayerCount() && i < 64; ++i) {
        layer->GetLayerName(i);
        layer->GetLayerNumber(i);
      }
      layer->GetCurrentLayerIndex();
    }
    if (CC5Filter* filter = part.GetFilterObject()) {
      for (int i = 0; i < filter->GetFilterCount() && i < 64; ++i) {
        filter->GetFilterName(i);
        filter->GetFilterValue(i);
      }
      filter->GetCurrentFilterIndex();
    }
  }
  CC5StdBlock product(nullptr, 0);
  product.SetKept();
  product.LoadStandards(data, length);
  StdValueList* list = nullptr;
  product.GetStandardTableValue("EngineeringSymbols", "Name", "<X>", "Charcode", list);
  product.GetStandardTableValue("EngineeringSymbols", "Name", "<SUBSTITUTION>", "Charcode", list);
  CC5StdVAL* value = nullptr;
  product.FindStandardValue("Annotation.Roughness.LeaderGap", value);
  product.GetEnumerationValue("YesNo", 1);
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
