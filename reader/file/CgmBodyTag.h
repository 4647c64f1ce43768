// The tag a body is known by in the B-rep map's feature maps: the tag of the
// record reached by taking the first parent twice. From a volume record (type
// 513) that is the top-level body record (500) holding its lump (525), the
// record whose tag the map's scopes hold as their first cell.
#pragma once

#include <cstdint>

struct V5FileContext;

// Record index -> the tag of its first parent's first parent; 0 when the
// record, its first parent or that parent's first parent is missing.
std::uint32_t CgmGetFirstGrandchildTag(int index, const V5FileContext* context);
