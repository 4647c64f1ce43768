// One loader per feature container kind: parses the container's bytes into a
// spec block and puts it into its slot of the document's 13-slot block table
// (the first field of its block holder); failures
// are reported through the reader's last error. The fifth argument is the
// load mode, taken as the keep-offsets flag (1 on) by the product and drawing
// loaders and ignored by the others.
#pragma once

class CC5SpecBlock;
struct V5FileContext;

using CC5ContainerLoader = int (*)(const unsigned char* data, int size, V5FileContext* context,
                                   CC5SpecBlock** blockTable, int mode);

int CC5LoadProductContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
// Answers the parse result (-1 on failure).
int CC5LoadPartContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadDrawingContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadAnnotationContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadMeasureContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadTechnoResultContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadMaterialContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadCameraContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadSelectionSetContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadExternalLinkContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);
int CC5LoadStartupCameraContainer(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode);

// The loaders' table: container name, slot, container kind, last error on failure.
struct CC5ContainerLoaderRow {
  const char* container;
  int slot;
  int kind;
  int error;
  bool keepOffsetsFromCaller;
  bool dropOnAnyNegative;
  CC5ContainerLoader load;
};
extern const CC5ContainerLoaderRow kCC5ContainerLoaders[11];
