// The implementation classes and helpers behind catv5/reader/CC5TPSApplicationMode.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSApplicationMode.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5TPSAppInside;

// Holds the mode read at construction and borrowed pointers to the objects the queries need. A
// query that belongs to the other mode returns kTPSNotApplicable.
class CC5TPSAnnotApplicationModeInside : public CC5TPSAnnotApplicationMode {
 public:
  CC5TPSAnnotApplicationModeInside(CC5SpecObject* feature, CC5TPSAppInside* app, CC5SpecBlock* annotationContainer,
                                   CC5Object* document, CC5SpecBlock* productContainer, CC5ProdAsm* productNode);
  ~CC5TPSAnnotApplicationModeInside() override;
  CC5TPSAnnotApplicationModeInside(const CC5TPSAnnotApplicationModeInside&) = delete;
  CC5TPSAnnotApplicationModeInside& operator=(const CC5TPSAnnotApplicationModeInside&) = delete;

  int GetMode(std::int32_t* out) override;
  int GetModeValue(std::int32_t* out) override;
  int GetParameter(CC5Parameter** out) override;
  int GetUserSurfaceCount(std::int32_t* out) override;
  int GetUserSurface(int index, CC5UserSurface** out) override;

 private:
  // -1 while no mode is known, else 1 or 2; only the constructor derives it from the block.
  std::int32_t m_mode = -1;
  std::uint8_t m_loaded = 0;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  // Not owned. The mode 2 queries go through it and answer kTPSMissingObject when it is null.
  CC5TPSAppInside* m_app = nullptr;
  CC5SpecObject* m_feature = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
};
