// The named view is part of the installed interface.
#pragma once

#include "catv5/reader/CC5NamedView.h"
