// The makers of the face and curve segment classes for the part's
// factories, by class name.
#pragma once

#include "reader/documents/C5PartInside.h"

// The maker of a face or segment class, or null for another name.
CC5EntityMaker CC5FindTopologyMaker(const char* className);
