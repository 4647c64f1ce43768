// The geometry an annotation link names, resolved on request: the product
// component that holds it and the entities of the part it stands for.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5ObjectCollection;
class CC5Part;
class CC5PartInside;
class CC5Product;

class CATV5_API CC5LinkedEntity : public CC5Object {
 public:
  ~CC5LinkedEntity() override = default;
  // out = a new product object for the component holding the geometry.
  virtual int GetProduct(CC5Product** out) = 0;
  // out = a new collection (owned by the caller, owning its entities) of the
  // entities of the part document the link stands for.
  virtual int GetEntities(CC5PartInside* part, CC5ObjectCollection** out) = 0;
  // The same for the part as the host holds it (0 with out null for an
  // object that is no part document read by this library).
  int GetEntities(CC5Part* part, CC5ObjectCollection** out);

 protected:
  CC5LinkedEntity() = default;
};
