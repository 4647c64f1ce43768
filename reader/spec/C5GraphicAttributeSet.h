// The graphic-attribute set is part of the installed interface.
#pragma once

#include "catv5/reader/CC5GraphicAttributeSet.h"
