// v5info --geometry --verbose: one line per decoded Hermite curve, point on
// curves, parameter map, law, helix and spiral record.
#pragma once

struct V5FileContext;

// Prints the record's short form when its type is one of those; nothing otherwise.
void InfoPrintCurvePointRecord(int index, const V5FileContext* context);
