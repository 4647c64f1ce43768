// The literal texts of document properties that rendering materials read.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5RenderingMaterial.h"

// A literal id of document properties as text (owned by the properties):
// material first takes the material's properties when there are any, else
// the part's when they know the id; part overrides lets the part's text,
// when the part knows the id, replace the material's.
const char* CC5ResolveMaterialFirst(CC5DocProp* properties, CC5PartInside* part, std::int32_t id);
const char* CC5ResolvePartOverrides(CC5DocProp* properties, CC5PartInside* part, std::int32_t id);
