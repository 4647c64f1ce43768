// The measure kind the part's readers give a measure feature.
#pragma once

#include "catv5/reader/CC5MassProperty.h"

// The measure kind of a measure feature: 990 for type code 35, 991 for type
// code 18 whose first "Dims" object is named "Volume", else 2.
int CC5GetMeasureKind(const CC5SpecObject* feature);
