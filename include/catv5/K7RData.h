// Every exported plain structure and data class the host fills.
#pragma once

#include "catv5/K7RTypes.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RTessellation.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
