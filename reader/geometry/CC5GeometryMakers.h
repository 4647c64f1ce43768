// The makers of the curve and surface classes for the part's entity
// factories, by class name.
#pragma once

#include "reader/documents/C5PartInside.h"

// The maker of a curve or surface class, or null for another name.
CC5EntityMaker CC5FindGeometryMaker(const char* className);
