// From an object id (the tag of a geometry record) to what the part's B-rep
// map says of it: the feature whose scope holds it as a cell, and the feature
// of the scope owning the node registered under a cell tag.
#pragma once

#include <cstdint>

struct CC5BrepHolder;

// -1 without B-rep map block; else the block's feature tag for the cell (-1
// none, 0 without feature block).
int CC5GetObjectFeatureIndex(std::int32_t objectId, const CC5BrepHolder* holder);
// -1 without block or without a node under the cell tag; else the feature
// tag of the node's scope (-1 when the node has none).
int CC5GetNodeFeatureIndex(std::int32_t cellTag, const CC5BrepHolder* holder);
