// The geometry library's decoders that the dispatch table names.
#pragma once

#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
