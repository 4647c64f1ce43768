// The steps of loading an opened document that the geometry record table needs
// before the "CGMGeom" stream is parsed.
#pragma once

struct V5FileContext;

// Sets CgrContSize to the size of the first "CATCGRCont" container's stream
// when that container has a stream of its own (directory index above 0) with
// bytes; any other such container leaves it unchanged. 0, or -1 when the
// stream cannot be read.
int V5FileLoadCgrContSize(V5FileContext* context);
