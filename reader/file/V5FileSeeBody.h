// Lookup of element ids in the see-body lists of a part ("CATSeeBodyCont"):
// lists of a 32-bit count and that many 32-bit ids, as stored.
#pragma once

#include <cstdint>

struct V5FileContext;

// Non-zero when lists 1 to 3 hold the id (a halving search in each, then a
// walk through each); lists the data does not hold count as empty. List 4 is
// looked at for level-12 streams only, where the part document's own element
// tests (the V5FileDocument's hooks) decide; without them the answer is 0.
int V5FileFindSeeBodyElement(std::int32_t elementId, const V5FileContext* context, const void* document);
// 1 when a halving (sorted) or a walk (plain) finds the id; 0 otherwise and for a count below 1.
int V5FileSortedListContains(std::int32_t count, const std::int32_t* list, std::int32_t id);
int V5FileListContains(std::int32_t count, const std::int32_t* list, std::int32_t id);

// The result for bytes that are absent, empty or cannot be copied.
inline constexpr int kV5SeeBodyNoData = static_cast<int>(0x80000001u);
// 0 when the bytes are a whole number of lists (a 32-bit count and that many
// ids each), -1 otherwise.
int V5FileCheckSeeBodyData(const unsigned char* data, std::int32_t size);
// Copies the "CATSeeBodyCont" bytes into SeeBodyData (SeeBodySize their
// count) and checks them: 0; -1, nothing kept, when the lists do not fit the
// size exactly; kV5SeeBodyNoData for a size below 1 or no memory.
int V5FileLoadSeeBodyData(const unsigned char* bytes, std::int32_t size, V5FileContext* context);
