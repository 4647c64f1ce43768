// The document loader: a bound document's structure, document properties and
// containers (through the dispatch table by name, options, level and mode),
// its geometry records linked and decoded, and its annotation data blocks.
#pragma once

struct V5FileContext;

// Sets CgrContSize to the size of the first "CATCGRCont" container's stream
// when that container has a stream of its own (directory index above 0) with
// bytes; any other such container leaves it unchanged. 0, or -1 when the
// stream cannot be read.
int V5FileLoadCgrContSize(V5FileContext* context);

#include <cstdint>

class CC5SpecBlock;
class CC5DataBlock;
class CC5Buffer;

// Hands a "CATCGRCont" container's bytes (malloc) to the CGR reader, which
// takes them over: it frees them or leaves the pointer for the loader to free.
using V5FileCgrOpener = void (*)(unsigned char** data, std::uint32_t size, int release, int platform, void* owner);
// The document's see-body tests on the first three lists and on list 4.
using V5FileSeeBodyNeedsCheck = int (*)(const unsigned char* seeBodyData, std::int32_t elementId, const void* owner);
using V5FileSeeBodyCheckElement = int (*)(std::int32_t count, const std::int32_t* list, std::int32_t elementId,
                                          const void* owner);
// Hands a "CATMFBRP" or "CATStdCont" container's bytes (malloc) to the
// document's reader, which may take them over by clearing *data.
using V5FileContainerReader = void (*)(unsigned char** data, int size, V5FileContext* context, void* owner);

// What a document gives the loader: its 13-slot feature block table, the
// places for the document property and the data block, and the hooks of the
// readers that live above the file layer. A null table or hook leaves its
// containers unread, as an option that is off does.
struct V5FileDocument {
  CC5SpecBlock** BlockTable = nullptr;   // not owned
  CC5Buffer* DocumentProperty = nullptr; // owned: the last "CATDocumentProperty" stream
  CC5DataBlock* DataBlock = nullptr;     // owned
  void* Owner = nullptr;                 // handed to the hooks
  V5FileCgrOpener OpenCgr = nullptr;
  V5FileSeeBodyNeedsCheck SeeBodyNeedsCheck = nullptr;
  V5FileSeeBodyCheckElement SeeBodyCheckElement = nullptr;
  V5FileContainerReader ReadBrepMap = nullptr;    // "CATMFBRP"
  V5FileContainerReader ReadStandards = nullptr;  // "CATStdCont"
  std::int32_t CgrHandedOver = -1;       // the container handed to OpenCgr in this load, or -1
};

// Deletes the document property and the data block.
void V5FileFreeDocument(V5FileDocument* document);

// Load modes.
inline constexpr int kV5LoadFull = 0;
inline constexpr int kV5LoadStructure = 1;
inline constexpr int kV5LoadProperties = 2;

// Loads a bound document: directory, "CATIA1" table, header streams and
// containers table, document properties, then (unless mode 2) the containers
// by options, level gate and mode, the geometry records linked and decoded,
// and the data blocks. 0, or -1 at the first step that fails.
// A context left OpenedForLoad by V5FileIdentifyForLoad has its directory,
// tables and header streams read already: they are taken as they are.
int V5FileLoadDocument(V5FileContext* context, V5FileDocument* document, int mode);
// Hands every "CATDocumentProperty" stream to the document when annotations,
// materials or specifications are read: 0, or -1 when a stream cannot be read.
int V5FileLoadDocumentProperties(V5FileContext* context, V5FileDocument* document);
// The containers the mode asks for, "CGMGeom" first: 0 or -1.
int V5FileLoadContainers(V5FileContext* context, V5FileDocument* document, int mode);
// Dispatches one container's bytes to its loader by exact name: 0, or -1 when
// the geometry stream or the see-body lists fail. A loader that takes the
// bytes over clears *data.
int V5FileLoadContainer(const char* name, unsigned char** data, int size, V5FileContext* context,
                        V5FileDocument* document, int mode);

// Keeps the document's "CATDocumentProperty" bytes (taken over, malloc) in a
// buffer, replacing one kept before.
void CC5LoadDocumentProperty(unsigned char* bytes, int size, V5FileContext* context, V5FileDocument* document);

// One row of the container dispatch table.
struct V5FileContainerRow {
  const char* Name;
  bool LevelGate;        // skipped below level 8
  bool GateOffInMode1;   // the level gate does not hold in mode 1
  int Options;           // the options that must all be set (kV5Need*)
  int Loader;            // kV5Loader*
  int Slot;              // row of the feature container loaders, or -1
};
inline constexpr int kV5NeedSpecifications = 1;
inline constexpr int kV5NeedMaterials = 2;
inline constexpr int kV5NeedAnnotations = 4;
inline constexpr int kV5NeedSelectionSets = 8;
inline constexpr int kV5NeedGraphics = 16;  // graphic properties and geometry, or graphics only

inline constexpr int kV5LoaderGeometry = 0;
inline constexpr int kV5LoaderSeeBody = 1;
inline constexpr int kV5LoaderFeatures = 2;
inline constexpr int kV5LoaderCgr = 3;
inline constexpr int kV5LoaderNotYet = 4;  // its reader is not part of the library yet
inline constexpr int kV5LoaderBrepMap = 5;
inline constexpr int kV5LoaderStandards = 6;

inline constexpr int kV5ContainerRowCount = 16;
extern const V5FileContainerRow kV5ContainerRows[kV5ContainerRowCount];
// The row of a container name, or null.
const V5FileContainerRow* V5FileFindContainerRow(const char* name);
// Why the container of that name is skipped under the context's options and
// mode, or null when the dispatcher hands it to its loader.
const char* V5FileContainerSkipReason(const char* name, const V5FileContext* context,
                                      const V5FileDocument* document, int mode);
