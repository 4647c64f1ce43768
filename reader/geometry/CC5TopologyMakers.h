// The makers of the face classes for the part's face factory, by class name.
#pragma once

#include "reader/documents/C5PartInside.h"

// The maker of a face class, or null for another name.
CC5EntityMaker CC5FindTopologyMaker(const char* className);
