// The per-file record of an open V5 document, its initialiser, getters and
// setters, and the keep-first error word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/file/V5FileDirectory.h"

// Records filled by later reading steps; only their pointers live here.
struct V5FileHeader;
struct V5FileIndexRecord;
struct V5FileDataEntry;
struct V5FileContainerEntry;
struct CgmRecord;
struct CgmCloudAttributeTable;
struct V5FileKeptFile;

struct V5FileContext {
  double ModelValueA = -1.0;
  double ModelValueB = -1.0;
  char* Path = nullptr;
  char16_t* WidePath = nullptr;
  char* CompanionName = nullptr;
  std::int32_t CgmLevel = 0;
  std::uint16_t ModellerVersion = 0;
  std::int32_t Platform = -1;
  std::int32_t DocumentType = -1;
  std::int32_t DirEntryCount = 0;
  V5FileDirEntry* DirEntries = nullptr;
  V5FileStreamEntry* StreamEntries = nullptr;
  std::int32_t HeaderStream = -1;
  std::int32_t IndexStream = -1;
  std::int32_t DataStream = -1;
  std::int32_t PreviewStream = -1;
  std::uint32_t CgrContSize = 0;
  V5FileHeader* HeaderData = nullptr;
  V5FileIndexRecord* IndexData = nullptr;
  V5FileDataEntry* DataData = nullptr;
  std::int32_t PropertyEntryCount = 0;
  std::int32_t ContainerCount = 0;
  V5FileContainerEntry* Containers = nullptr;
  std::int32_t TailRecordCount = 0;
  std::int32_t RecordCount = 0;
  CgmRecord** Records = nullptr;  // RecordCount records (malloc, or RecordsScratch), the table owns them
  void* RecordsScratch = nullptr;  // the scratch memory (CgmTakeScratch) the parser laid Records in, given back with the table
  void* RecordBlocks = nullptr;   // the blocks records, payloads and link lists are carved from (CgmNewBlock)
  unsigned char* DecodedNext = nullptr;  // where the next decoded structure is carved (CgmCarveDecoded)
  std::size_t DecodedLeft = 0;           // bytes left after DecodedNext in its block
  std::size_t DecodedBlockBytes = 0;     // size of the last block of decoded structures
  std::uint64_t BlocksOnlyMark = 0;      // set by the loader's decoding step when no record but those listed below owns memory outside the blocks (CgmRecordsOnlyInBlocks)
  std::int32_t* OutsideRecords = nullptr;  // indexes of the records that do (in the blocks), OutsideCount of them
  std::int32_t OutsideCount = 0;
  unsigned char* CgmStreamBytes = nullptr;  // the geometry stream the payloads point into, when the table took it over
  std::int32_t Type500Count = 0;
  std::int32_t* Type500Records = nullptr;
  std::int32_t Type400Count = 0;
  std::int32_t* Type400Records = nullptr;
  unsigned char* SeeBodyData = nullptr;
  std::int32_t SeeBodySize = 0;  // bytes of SeeBodyData
  std::int32_t SeeBodySorted = 0;  // bit n: list n + 1 of SeeBodyData is ascending, set when it is loaded
  std::uint8_t MagicOffset = 0;
  std::int32_t PropertyStream = -1;
  std::int32_t* IdLists = nullptr;
  std::int32_t IdListCount = 0;
  std::int32_t ReadSpecifications = 0;
  std::int32_t ReadGeometry = 1;
  std::int32_t ReadGraphicProperties = 0;
  std::int32_t ReadAnnotations = 0;
  std::int32_t ReadMaterials = 0;
  std::int32_t ReadOption4 = 0;
  std::int32_t ExtendedRead = 0;
  std::int32_t ReadSelectionSets = 0;
  std::int32_t ReadOption2 = 0;
  std::int32_t ReadOption12 = 0;
  std::int32_t ReadOption7 = 0;
  std::int32_t ReadCgrSceneGraph = 1;
  std::int32_t DocPropertyMode = 0;
  std::int32_t ReadOption10 = -1;
  std::int32_t ReadOption11 = 0;
  std::int32_t StreamListCount = 0;
  std::int32_t* StreamList = nullptr;  // per stream number: a container index, or -1
  std::int32_t SwapBytes = 0;
  std::int32_t GraphicsOnly = 0;
  std::int64_t* RecordOffsets = nullptr;
  std::int32_t Error = 0;
  std::uint16_t FormatWord = 65535;
  CgmCloudAttributeTable* CloudBindings = nullptr;
  V5FileKeptFile* KeptFile = nullptr;  // the document file held open between operations (owned)
  // 1 while the directory, header streams and container table read by an
  // identifying open (V5FileIdentifyForLoad) wait for V5FileLoadDocument.
  std::int32_t OpenedForLoad = 0;
};

// Empties the context (frees nothing); with keepOptions 0 also resets the
// options block. ReadOption11 and CgrContSize are never touched. 0.
int V5FileInitContext(V5FileContext* context, int keepOptions);
// Releases what the file layer fills (paths, companion name, block directory,
// header and container tables, stream list, geometry record table with its
// lists, id list, see-body data, cloud bindings and record offsets), closes the
// document file it holds, and re-initialises the context with the options kept; 0.
int V5FileFreeContext(V5FileContext* context);

// Assigns the context's option fields from a record.
void V5FileApplyReadOptions(const CC5ReadOptions& options, V5FileContext* context);
// A record built from the process-wide option values.
CC5ReadOptions V5FileProcessReadOptions();

int V5FileGetReadSpecifications(const V5FileContext* context);
int V5FileGetReadGeometry(const V5FileContext* context);
int V5FileGetReadGraphicProperties(const V5FileContext* context);
int V5FileGetReadAnnotations(const V5FileContext* context);
int V5FileGetReadMaterials(const V5FileContext* context);
int V5FileGetReadOption4(const V5FileContext* context);
int V5FileGetExtendedRead(const V5FileContext* context);
int V5FileGetReadSelectionSets(const V5FileContext* context);
int V5FileGetReadOption2(const V5FileContext* context);
int V5FileGetReadOption12(const V5FileContext* context);
int V5FileGetReadOption7(const V5FileContext* context);
int V5FileGetReadCgrSceneGraph(const V5FileContext* context);
int V5FileGetDocPropertyMode(const V5FileContext* context);
int V5FileGetReadOption10(const V5FileContext* context);
int V5FileGetError(const V5FileContext* context);

int V5FileSetReadAnnotations(int value, V5FileContext* context);
int V5FileSetReadMaterials(int value, V5FileContext* context);
int V5FileSetReadOption2(int value, V5FileContext* context);
int V5FileSetReadSelectionSets(int value, V5FileContext* context);
int V5FileSetReadOption7(int value, V5FileContext* context);
int V5FileSetReadOption12(int value, V5FileContext* context);
int V5FileSetReadGraphicProperties(int value, V5FileContext* context);
int V5FileSetReadCgrSceneGraph(int value, V5FileContext* context);
int V5FileSetDocPropertyMode(int value, V5FileContext* context);
int V5FileSetReadOption10(int value, V5FileContext* context);
int V5FileEnableReadSpecifications(V5FileContext* context);
int V5FileDisableReadSpecifications(V5FileContext* context);
int V5FileEnableReadGeometry(V5FileContext* context);
int V5FileDisableReadGeometry(V5FileContext* context);
int V5FileEnableReadOption4(V5FileContext* context);
V5FileContext* V5FileEnableExtendedRead(V5FileContext* context);
// The context's own last error, by the keep-first rule.
void V5FileSetError(int code, V5FileContext* context);
