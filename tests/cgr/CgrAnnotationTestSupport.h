// A CGR document holding annotations and view planes built in place, for the
// tests of the tolerancing XML and the annotation scene-graph blocks.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"

namespace test {

inline char* HeapText(const char* text) {
  if (text == nullptr) return nullptr;
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// An annotation of the document with the primitives given (taken over).
inline K7RCGRAnnotation& AddCgrAnnotation(CCatiaV5File& document, int key, int type, int plane,
                                          const std::vector<K7RCGRGraphicPrimitive*>& primitives = {}) {
  auto a = std::make_unique<K7RCGRAnnotation>();
  a->annotationType = type;
  a->viewPlaneId = plane;
  if (!primitives.empty()) {
    a->primitives = static_cast<K7RCGRGraphicPrimitive**>(std::malloc(primitives.size() * sizeof(void*)));
    for (std::size_t i = 0; i < primitives.size(); ++i) a->primitives[i] = primitives[i];
    a->primitiveCount = static_cast<int>(primitives.size());
  }
  K7RCGRAnnotation& ref = *a;
  document.m_cgrAnnotations[key] = std::move(a);
  return ref;
}

inline K7RCGRViewPlane& AddCgrViewPlane(CCatiaV5File& document, int key) {
  auto v = std::make_unique<K7RCGRViewPlane>();
  K7RCGRViewPlane& ref = *v;
  document.m_cgrViewPlanes[key] = std::move(v);
  return ref;
}

struct AnnotatedCgr {
  CCatiaV5File document;

  explicit AnnotatedCgr(int release) {
    document.m_isCgrDocument = 1;
    document.m_cgrReleaseIndex = release;
  }

  K7RCGRAnnotation& Add(int key, int type, int plane, std::vector<K7RCGRGraphicPrimitive*> primitives = {}) {
    return AddCgrAnnotation(document, key, type, plane, primitives);
  }
  // An annotation of the type whose one primitive is a geometric text.
  K7RCGRAnnotation& AddText(int key, int type, int plane, const char* text) {
    return Add(key, type, plane, {Text(text)});
  }
  K7RCGRViewPlane& AddPlane(int key) { return AddCgrViewPlane(document, key); }

  static K7RCGR2DGeometricText* Text(const char* text, const char* font = nullptr) {
    auto* t = new K7RCGR2DGeometricText();
    t->text = HeapText(text);
    t->fontName = HeapText(font);
    return t;
  }
};

}  // namespace test
