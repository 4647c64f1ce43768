// Instance spec attributes: named values attached to the instances of a CATProduct.
#pragma once

#include "catv5/Export.h"

class CK7RCATProduct;

namespace MerolinExtension {

// A list value: count ints, doubles or C strings.
struct SPECAttributeList {
  int count;
  void* values;
};

struct SPECAttributeType {
  char* name;    // must begin with "_HWQ_PDM_"
  int reserved;  // not read
  int kind;      // 0 integer, 1 real, 2 string, 10 integer list, 11 real list, 12 string list
  int level;     // which object of the component's instance path carries the attribute
  union {
    int intValue;
    double realValue;
    char* stringValue;
    SPECAttributeList* list;
  } value;
};

// Adds an attribute to a component (0: the root product) of the product handle,
// or of the work part when no handle is given. 0 or a negative code.
CATV5_API int AddInstanceSpecAttribute(int componentId, const SPECAttributeType* attribute,
                                       CK7RCATProduct* product);

}  // namespace MerolinExtension
