// Links between geometry records: each record's reference list read into its
// child list and its children's parent lists, by tag; and the release of what
// the decoded structures of the record types own.
#pragma once

#include <cstdint>
#include <functional>

struct V5FileContext;

// Links every record in table order (type-703 records excepted) and retypes
// type-105 records: 0, or -1 at the first record whose list cannot be read.
int V5FileLinkCgmRecords(V5FileContext* context);
// Reads one reference list of the record at its header length (or takes the
// five tags given, consuming nothing), appends the resolved children and
// advances the header length: 0 or -1.
int V5FileLinkCgmRecord(int index, const std::uint32_t* tags, V5FileContext* context);
// The same with the caller's tag lookup (a table index, or -1), for callers
// that link many records while the table grows.
using CgmTagFinder = std::function<int(std::uint32_t)>;
int V5FileLinkCgmRecordWith(int index, const CgmTagFinder& find, V5FileContext* context);
// A type-105 record without children or with a child of type 304 becomes 106.
void V5FileRetypeCgmRecord(int index, V5FileContext* context);

// Frees what the decoded structure of a record of that type owns (not the
// structure itself): 0, nothing for null.
int V5FileFreeCgmData(std::int32_t type, void* data);
// Frees an expression tree and its node; nothing for null.
void V5FileFreeExpression(std::int32_t kind, void* node);
// Free the owned parts of decoded cloud attributes.
void V5FileFreeCellAttributes(void* decoded);
void V5FileFreeVectorsModes(void* decoded);

// The table index of the record with that tag, or -1: a halving search over the
// table, then a walk from its first record when the table is not sorted.
int V5FileFindCgmRecordByTag(std::uint32_t tag, const V5FileContext* context);
