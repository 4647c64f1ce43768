// v5info --geometry --verbose: one line per decoded point, line, conic,
// analytic surface and topology record.
#pragma once

struct V5FileContext;

// Prints the record's short form when its type is one of those; nothing otherwise.
void InfoPrintGeomRecord(int index, const V5FileContext* context);
