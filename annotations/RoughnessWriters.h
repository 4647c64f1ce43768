// The roughness feature and body written alike into a part and a product:
// each writer takes the lists it fills; the part and product members call them
// and add their own companions.
#pragma once

#include <cstdint>
#include <functional>

#include "annotations/DraftingSubObject.h"
#include "catv5/K7RAnnotation.h"

namespace catv5::annotations {

// The "CATTPSRoughness" feature numbered counter, appended to specs with the
// body written by body() in between; set is the annotation set's number (from
// release index 7), draftingPrefix the spec link head of the drafting list. T.
std::uint32_t WriteRoughnessFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwRoughness& copy, int r,
                                    int counter, bool standalone, int set, const char* draftingPrefix,
                                    const std::function<std::uint32_t()>& body);

// The body B ("DrwRough" below release index 3, "DftRough" from 3) in the
// drafting list; below index 3 it cites V4 element v4Element. Normalises the
// copy's contact and type for the global parameter.
std::uint32_t WriteRoughnessBody(const DraftingList& target, K7RDrwRoughness& copy, std::uint32_t v4Element);

}  // namespace catv5::annotations
