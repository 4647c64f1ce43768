// v5info --geometry --verbose: one line per decoded point, line, conic,
// analytic surface and topology record.
#pragma once

struct V5FileContext;

// Prints the record's short form when its type is one of those; nothing otherwise.
void InfoPrintGeomRecord(int index, const V5FileContext* context);

// Parses into the context's record table the "CGMGeom" container the document
// load reads: the first in container order whose records parse to a non-empty
// table (a part may hold a small one before it). 0 when a table is made, -1
// when a "CGMGeom" container is found but none parses, -2 when there is none.
int InfoParseLoadedGeometry(V5FileContext* context);
