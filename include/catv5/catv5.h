// Umbrella header: everything a host program needs from the library.
#pragma once

#include "catv5/Export.h"
#include "catv5/K7RTypes.h"
#include "catv5/K7RForward.h"
#include "catv5/K7RData.h"
#include "catv5/CatV5Module.h"
#include "catv5/CatiaV5Session.h"
#include "catv5/CK7RDocuments.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/CK7REntities.h"
#include "catv5/CK7RTopology.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/CK7RWireframe.h"
#include "catv5/CK7RAxisCloud.h"
#include "catv5/MerolinExtension.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"

// Reader: products.
#include "catv5/reader/CC5Product.h"
