// The reader's CGR document: one object per piece of CGR data (a .cgr file, or
// the CGR data a CATPart holds in "CATCGRCont"). Opening it finds the release,
// byte order and data start; from release 12 on it reads the block directory,
// the container tree under "MAIN" and the "Describe" and "Header" streams, and
// leaves the main stream positioned for the rep-tree parsers.
#pragma once

#include <cstdint>
#include <map>

#include "catv5/reader/CC5Tesselation.h"
#include "reader/cgr/C5CgrParse.h"
#include "reader/cgr/C5CgrRepTree.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/file/V5FileDirectory.h"

class CC5PartInside;
class CC5CGRContainer;
class CC5CGRMaterialInternal;
class CC5Rep;
class CC5CGRReps;
class CC5CGRGraphicPrimitive;
class CC5CGRAnnotationSet;
class CC5CGRAnnotationInside;
class CC5CGRViewPlaneInside;
struct CC5CGRMatrix;
struct CC5CgrAnnotState;

inline constexpr char kCgrCorruptedBlock[] = "Corrupted cgr block";
inline constexpr char kCgrHeaderError[] = "Error while reading the header";
inline constexpr char kCgrColorsError[] = "Error while processing colors";
inline constexpr char kCgrDataError[] = "Error while reading CGR data";

// Deepest container tree the reader follows.
inline constexpr int kCgrMaxTreeDepth = 64;

class CC5Cgr : public CC5Tesselation {
public:
  // Copies size bytes into a buffer of size + 1 ended by a zero byte (data null
  // and size 0 when it cannot be allocated). Opening is a separate call.
  CC5Cgr(const unsigned char* data, std::uint32_t size, int release, int byteOrder, CC5PartInside* owner);
  ~CC5Cgr() override;
  CC5Cgr(const CC5Cgr&) = delete;
  CC5Cgr& operator=(const CC5Cgr&) = delete;

  // Throws a new CC5Exception "Error while reading CGR data" when a block it
  // needs cannot be read; otherwise the error text tells how it went.
  void OpenDocument();

  // Block S + 1 with a new zero-filled buffer (malloc) of S + 1 bytes.
  int ReadBlock(int index, unsigned char** data);
  // The same and a new 8-bit copy of the entry's name; 0 (no throw) for an
  // index outside the directory or a segment that does not fit.
  int ReadNamedBlock(int index, unsigned char** data, char** name);
  // 0 found (data as ReadBlock, size S + 1), 17 not found, -1 null container name.
  int ReadContainerStream(const char* container, const char* stream, unsigned char** data, int* size);
  void FindContainerEntry(const CC5CGRContainer* node, const char* container, const char* stream,
                          int* blockIndex) const;
  // The last entry above 0 whose name contains the text; -1.
  int FindBlockByName(const char* text) const;
  float ReadHeaderValue();
  float GetHeaderValue() const { return m_headerValue; }
  int GetStatus() const { return m_status; }
  void SetStatus(int code) { m_status = code; }

  // Block directory: 0, -1 short data, -3 bad offsets or signature.
  int ReadBlockDirectory();

  const char* GetErrorText() const override { return m_errorText; }
  int GetRelease() const override { return m_release; }
  int GetByteOrder() const { return m_byteOrder; }
  std::uint32_t GetDataStart() const { return m_dataStart; }
  std::int32_t GetLevel() const { return m_level; }
  std::uint32_t GetSize() const { return m_size; }
  std::uint32_t GetDocumentLength() const { return m_documentLength; }
  const unsigned char* GetData() const { return m_data; }
  CC5CgrStream* GetMainStream() const { return m_mainStream; }
  CC5CgrStream* GetScanStream() { return &m_scanStream; }
  CC5CGRContainer* GetRootContainer() const { return m_rootContainer; }
  CC5PartInside* GetOwner() const { return m_owner; }
  bool IsCompactHeaderVariant() const { return m_compactHeader != 0; }
  bool IsShiftedMaterialVariant() const { return m_shiftedMaterial != 0; }
  bool IsShortEdgeListVariant() const { return m_shortEdgeList != 0; }

  int GetBlockCount() const { return m_entryCount; }
  const V5FileDirEntry* GetDirectoryRecord(int index) const;
  const V5FileStreamEntry* GetStreamRecord(int index) const;
  // A new 8-bit copy (malloc) of entry i's name; null outside the directory.
  char* CopyBlockName(int index) const;

  // The material table: materials (kind 0) and texture images (kind 1) by id.
  CC5CGRMaterialInternal* FindMaterial(int id) const;
  // Enters the object under the id (an entry there before is deleted).
  void AddMaterial(int id, CC5CGRMaterialInternal* material);
  // Parse state the rep-tree parsers keep in the document.
  const char* GetSectionOrder() const { return m_sectionOrder; }
  void SetSectionOrder(const char order[3]) {
    for (int i = 0; i < 3; ++i) m_sectionOrder[i] = order[i];
  }
  int GetDetailSkipFlag() const { return m_detailSkip; }
  void SetDetailSkipFlag(int flag) { m_detailSkip = static_cast<unsigned char>(flag); }
  bool IsConsumed() const { return m_consumed != 0; }
  void SetConsumed(bool consumed) { m_consumed = consumed ? 1 : 0; }
  std::int32_t GetCurrentElementId() const { return m_currentElementId; }
  void SetCurrentElementId(std::int32_t id) { m_currentElementId = id; }
  bool IsFirstAnnotationRecord() const { return m_firstAnnotationRecord != 0; }
  void SetFirstAnnotationRecord(bool first) { m_firstAnnotationRecord = first ? 1 : 0; }
  // 3D annotations (releases 14 to 19, read option 4): the set stays the document's.
  bool ReadAnnotationSet(CC5CGRAnnotationSet** out) override;
  bool HasAnnotationContainers(int* flag) const;
  bool ReadAnnotationStreams();
  bool ReadTPSContainer(CC5CGRAnnotationInside*** annotations, int* count);
  bool ReadViewContainer(CC5CGRViewPlaneInside*** views, int* count);
  bool ReadTolerancingData(CC5CGRAnnotationInside** annotations, int annotationCount, CC5CGRViewPlaneInside** views, int viewCount);
  bool ReadFunctionalToleranceData(CC5CGRAnnotationInside*** annotations, int* count, CC5CGRViewPlaneInside*** views, int* viewCount);
  void ReadAnnotationRep(CC5CgrStream* stream, CC5CGRReps** out, CC5CGRReps* parent);
  void ReadGraphicPrimitives(CC5CgrStream* stream, CC5CGRGraphicPrimitive** out);
  void CopyAnnotationRep(const CC5CGRReps* rep, CC5CGRReps** out, CC5CGRReps* parent);
  void CopyGraphicPrimitive(CC5CGRGraphicPrimitive** out, const CC5CGRGraphicPrimitive* primitive);
  static void ApplyAnnotationTransform(const CC5CGRReps* rep, CC5CGRMatrix* matrix);
  static void ReadMatrix4x4(CC5CGRMatrix** out, CC5CgrStream* stream);
  static void NewIdentityMatrix(CC5CGRMatrix** out);
  static void ComposeMatrix(const CC5CGRMatrix* source, CC5CGRMatrix** target, int mode);
  static int DecodeBase64(const char* text, int* length, unsigned char** bytes);
  static int Base64CharValue(char c);
  CC5CgrAnnotState* GetAnnotationState();
  bool IsRootPending() const { return m_rootPending != 0; }
  // The root of the rep tree, owned.
  CC5Rep* GetRootRep() const override { return m_rootRep; }
  void SetRootRep(CC5Rep* rep);
  CATV5_CGR_REP_TREE_MEMBERS
  CATV5_CGR_PARSE_MEMBERS

private:
  void SetErrorText(const char* text);
  // Assembles entry i (its first `limit` bytes at most); -1 failure (released), else S + 1 (data null for S < 1).
  std::int64_t Assemble(int index, unsigned char** data, std::int64_t limit = INT64_MAX) const;
  // The bytes Assemble would give for entry i (S + 1 of them), when its S bytes
  // stand whole in one segment of the document's data; null otherwise.
  // lastByteZero: the byte after them in the data is not Assemble's 0.
  const unsigned char* InPlaceBlock(int index, bool* lastByteZero) const;
  // Fills node from its block; false when the tree is corrupt.
  bool ReadContainerTree(unsigned char* block, int sizePlusOne, char* name, CC5CGRContainer* node, int depth,
                         std::map<int, bool>& visited, std::int64_t& budget);
  CC5CGRContainer* FindTreeChild(const char* first, const char* second) const;
  bool OpenFromDirectory();

  CC5CgrStream* m_mainStream = nullptr;
  CC5CGRContainer* m_rootContainer = nullptr;
  unsigned char* m_data = nullptr;
  char m_sectionOrder[3] = {0, 0, 0};
  char* m_errorText = nullptr;
  std::int32_t m_level = 0;
  std::uint32_t m_documentLength = 0;
  std::uint32_t m_size = 0;
  std::uint32_t m_dataStart = 0;
  int m_release = 0;
  int m_byteOrder = 0;
  int m_status = 0;
  unsigned char m_detailSkip = 255;
  float m_headerValue = 0;
  unsigned char m_compactHeader = 0;
  unsigned char m_shiftedMaterial = 0;
  unsigned char m_shortEdgeList = 0;
  unsigned char m_consumed = 0;
  std::int32_t m_currentElementId = 0;
  CC5Rep* m_rootRep = nullptr;
  unsigned char m_rootPending = 1;
  int m_entryCount = 0;
  V5FileDirEntry* m_directory = nullptr;
  V5FileStreamEntry* m_streams = nullptr;
  unsigned char m_firstAnnotationRecord = 1;
  CC5CgrAnnotState* m_annotState = nullptr;
  CC5CgrStream m_scanStream;
  CC5PartInside* m_owner = nullptr;
  std::map<int, CC5CGRMaterialInternal*> m_materials;
};

// Opens the CGR data of a part: the data (malloc) passes to the call, which
// frees it and clears the caller's pointer. Empty or all-zero data makes no
// document; otherwise the new document becomes the owner's and is returned
// (as far as it was built when a step threw). Null without an owner.
CC5Cgr* CC5OpenEmbeddedCgr(unsigned char** data, std::uint32_t size, int release, int byteOrder,
                           CC5PartInside* owner);
