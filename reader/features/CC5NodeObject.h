// The feature-tree node is part of the installed interface.
#pragma once

#include "catv5/reader/CC5NodeObject.h"
