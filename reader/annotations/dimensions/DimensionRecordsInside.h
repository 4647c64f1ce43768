// The implementation classes and helpers behind catv5/reader/CC5TPSDimensionRecords.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSDimensionRecords.h"
#include "reader/annotations/CC5TPSShapeInside.h"

// Frees a malloc'd array of n malloc'd texts.
void CC5DimFreeTexts(char** texts, int n);
