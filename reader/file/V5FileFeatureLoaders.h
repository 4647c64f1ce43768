// The feature container loaders of the spec layer, named here so that the
// container dispatch reaches them without including it.
#pragma once

// Declares eleven loaders with one shared signature, so a dispatch can choose one by container
// kind and call each in the same way. The block class and the context appear only as pointers, so
// forward declarations are enough here; code that reads their members needs the full definitions.
class CC5SpecBlock;
struct V5FileContext;

// A definition whose parameters differ from these is a separate overload, and the mismatch shows
// only at link time. The size is a signed int, so a std::size_t length must fit in it before the
// call.
int CC5LoadProductContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadPartContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
// Slot kV5DrawingBlockSlot is 2, so a table indexed with it needs at least three entries.
int CC5LoadDrawingContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadAnnotationContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadMeasureContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadTechnoResultContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadMaterialContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadCameraContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadSelectionSetContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadExternalLinkContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadStartupCameraContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);

// Slot of the drawing feature block in the document's table.
inline constexpr int kV5DrawingBlockSlot = 2;
