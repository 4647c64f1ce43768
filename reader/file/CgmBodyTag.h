// The tag a body is known by in the B-rep map's feature maps: the tag of the
// first child of the first child of its geometry record.
#pragma once

#include <cstdint>

struct V5FileContext;

// Record index -> the tag of its first child's first child; 0 when the record,
// its first child or that child's first child is missing.
std::uint32_t CgmGetFirstGrandchildTag(int index, const V5FileContext* context);
