// The implementation classes and helpers behind catv5/reader/CC5Connection.h.
#pragma once

#include "catv5/reader/CC5Connection.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5ConnectionInside : public CC5Connection {
 public:
  CC5ConnectionInside(CC5SpecObject* connection, CC5ProdAsm* productNode);
  ~CC5ConnectionInside() override = default;
  CC5ConnectionInside(const CC5ConnectionInside&) = delete;
  CC5ConnectionInside& operator=(const CC5ConnectionInside&) = delete;

  int GetType(std::int32_t* kind) override;
  int GetProduct(CC5Product** out) override;
  int GetFeatureTag(std::int32_t* tag) override;
  int GetLinkedEntity(CC5LinkedEntity** out) override;

  // Follows the "!"-separated instance path of a label from the node: the
  // component reached and a new text (malloc) of the publication name after
  // the last "!"; both outs untouched unless the path is followed to its end.
  static void ResolveLabel(CC5ProdAsm* node, const char* label, CC5ProdAsm** component, char** publication);

 private:
  CC5SpecObject* m_connection = nullptr;
  std::int32_t m_kind = 2;
  CC5ProdAsm* m_node = nullptr;
};
