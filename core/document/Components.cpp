// Component and sub-component operations: the document object checks the work
// part and the arguments, hands the call to the CATProduct and returns its result.
#include <cstdlib>

#include "core/document/CatiaV5File.h"
#include "product/CatV5Product.h"

namespace {

// The work part when it is a CATProduct.
CCatV5Product* WorkProduct() {
  CCatiaV5File* work = WorkPartDocument();
  if (work == nullptr || work->m_documentKind != kDocumentKindProduct) return nullptr;
  return dynamic_cast<CCatV5Product*>(work);
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int CCatiaV5File::SetComponentColor(int componentId, const K7RColor& color) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetComponentColor(componentId, color) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentVisibility(int componentId, K7RVisibility visibility) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetComponentVisibility(componentId, visibility) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentTransparency(int componentId, const int& transparency) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetComponentTransparency(componentId, transparency) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentLineType(int componentId, const int& lineType) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (!InRange(lineType, 1, 7)) return -8002;
    return product->SetComponentLineType(componentId, lineType);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentLineThickness(int componentId, const int& lineThickness) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (!InRange(lineThickness, 1, 55)) return -8003;
    return product->SetComponentLineThickness(componentId, lineThickness);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentMaterial(int componentId, K7RMaterial* material) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetComponentMaterial(componentId, material) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->GetSubCompData(componentId, count, names, ids, levels) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::FreeSubCompData(int count, char*** names, int** ids, int** levels) {
  try {
    if (WorkProduct() == nullptr) return -6204;
    if (names != nullptr) {
      if (*names != nullptr) {
        for (int i = 0; i < count; ++i) std::free((*names)[i]);
        std::free(*names);
      }
      *names = nullptr;
    }
    if (ids != nullptr) {
      std::free(*ids);
      *ids = nullptr;
    }
    if (levels != nullptr) {
      std::free(*levels);
      *levels = nullptr;
    }
    return 0;
  } catch (...) {
    if (names != nullptr) *names = nullptr;
    if (ids != nullptr) *ids = nullptr;
    if (levels != nullptr) *levels = nullptr;
    return -5603;
  }
}

int CCatiaV5File::SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    const bool inRange = InRange(color.red, -1, 255) && InRange(color.green, -1, 255) && InRange(color.blue, -1, 255);
    const int unset = (color.red == -1) + (color.green == -1) + (color.blue == -1);
    if (!inRange || (unset != 0 && unset != 3)) return -5008;
    return product->SetSubCompColor(componentId, subComponentId, color);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (!InRange(transparency, -1, 255)) return -8000;
    return product->SetSubCompTransparency(componentId, subComponentId, transparency);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetSubCompVisibility(componentId, subComponentId, visibility) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompLineType(int componentId, int subComponentId, const int& lineType) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (!InRange(lineType, 1, 7)) return -8002;
    return product->SetSubCompLineType(componentId, subComponentId, lineType);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (!InRange(lineThickness, 1, 55)) return -8003;
    return product->SetSubCompLineThickness(componentId, subComponentId, lineThickness);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentProductProp(int componentId, const K7RFileProperties* properties) {
  try {
    CCatV5Product* product = WorkProduct();
    return product != nullptr ? product->SetComponentProductProp(componentId, properties) : -6204;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetComponentInstanceName(int componentId, const char* name) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr) return -6204;
    if (name == nullptr || name[0] == '\0') return -5107;
    return product->SetComponentInstanceName(componentId, name);
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) {
  try {
    CCatV5Product* product = WorkProduct();
    if (product == nullptr || transform == nullptr) return -6204;
    return product->SetSubCompTransformationMatrix(componentId, subComponentId, transform);
  } catch (...) {
    return -5603;
  }
}
