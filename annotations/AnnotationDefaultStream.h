// The annotation group's default container stream (CATDrwDefaultCont) in the
// form CATIA saves it, for parts and products alike.
#pragma once

#include <cstdint>
#include <vector>

#include "part/SpecObjectRecords.h"

// The stream of the release's saved form, made from the group's catalog list
// (one catalog manager: its identifier, time words, object tag and catalog
// links); false with nothing made when the release has no such form or the
// list does not hold that manager.
bool SavedAnnotationDefaultStream(const SpecObjectList& catalog, int release, std::vector<std::uint8_t>& bytes);
