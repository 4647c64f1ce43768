/*
 * Copies a material so that the result shares neither name nor analysis with its source.
 * CopyMaterial fills a new record and calls CopyAnalysis, which chooses the class by kind and lets
 * CopyAs clone it. AnalysisStandIn instead changes the given material for the length of a scope.
 */
#include "core/data/MaterialCopy.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/K7RMaterial.h"

namespace {

template <typename T>
K7RAnalysis* CopyAs(const K7RAnalysis& source) {
  // The cast checks the kind number against the real class: an isotropic object marked kind 2
  // gives null, not a fiber copy read from the wrong layout.
  const auto* typed = dynamic_cast<const T*>(&source);
  return typed != nullptr ? new T(*typed) : nullptr;
}

}  // namespace

K7RAnalysis* CopyAnalysis(const K7RAnalysis* source) {
  if (source == nullptr) return nullptr;
  switch (source->kind) {
    case 0: return CopyAs<K7RIsotropicMaterial>(*source);
    case 1: return CopyAs<K7ROrthotropicMaterial2D>(*source);
    case 2: return CopyAs<K7RFiberMaterial>(*source);
    case 3: return CopyAs<K7RHoneyCombMaterial>(*source);
    case 4: return CopyAs<K7ROrthotropicMaterial3D>(*source);
    case 5: return CopyAs<K7RAnIsotropicMaterial>(*source);
    default: return nullptr;
  }
}

std::unique_ptr<K7RMaterial> CopyMaterial(const K7RMaterial& source, bool blankControls) {
  auto copy = std::make_unique<K7RMaterial>();
  copy->inheritanceMode = source.inheritanceMode;
  // The clone belongs to the copy from here on, so the bad_alloc below releases it with the
  // record.
  copy->analysis = CopyAnalysis(source.analysis);
  if (source.name != nullptr) {
    const std::size_t length = std::strlen(source.name);
    copy->name = static_cast<char*>(std::malloc(length + 1));
    if (copy->name == nullptr) throw std::bad_alloc();
    std::memcpy(copy->name, source.name, length + 1);
    if (blankControls) {
      for (std::size_t i = 0; i < length; ++i) {
        // Codes 7 and 13 are included: a tab (9) in "A\tB" gives "A B". Bytes of multi-byte
        // characters are negative or above 127, so they stay.
        if (copy->name[i] >= 7 && copy->name[i] <= 13) copy->name[i] = ' ';
      }
    }
  }
  copy->rendering = source.rendering;
  return copy;
}

AnalysisStandIn::AnalysisStandIn(K7RMaterial* material) {
  if (material != nullptr && material->analysis == nullptr) {
    material_ = material;
    material_->analysis = new K7RIsotropicMaterial();
  }
}

AnalysisStandIn::~AnalysisStandIn() {
  if (material_ != nullptr) {
    // Deletes whatever analysis the material holds by then, so the material must outlive this
    // object.
    delete material_->analysis;
    material_->analysis = nullptr;
  }
}
