// The makers of the group, point, axis-system and cloud classes for the
// part's entity lookups by class name.
#pragma once

#include "reader/documents/C5PartInside.h"

// The maker of one of those classes, or null for another name.
CC5EntityMaker CC5FindGroupMaker(const char* className);
