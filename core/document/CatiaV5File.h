// The document object: one V5 document being written, and the implementation of
// the module interface. The document kinds (CATPart, CATProduct, CGR) derive from
// it; a plain CCatiaV5File is the session document, which writes no file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "catv5/CatV5Module.h"
#include "catv5/MerolinExtension.h"

class CCatV5Entity;

// Document kinds. The session document carries none of them, so operations that
// forward by kind refuse it.
enum : int {
  kDocumentKindCgr = -1,
  kDocumentKindPart = 0,
  kDocumentKindProduct = 1,
  kDocumentKindNone = -2,
};

class CCatiaV5File : public CCatV5Module {
public:
  CCatiaV5File();
  ~CCatiaV5File() override;
  CCatiaV5File(const CCatiaV5File&) = delete;
  CCatiaV5File& operator=(const CCatiaV5File&) = delete;

  // Internal operations, continuing the module's table.
  virtual int PrepareDocument();
  virtual int BuildDocument();
  virtual int SaveDocument();
  virtual int SaveStreams();
  virtual int WriteTableOfContents();
  virtual int ReservedOperation66();
  virtual int ReservedOperation67();
  virtual int ReservedOperation68();
  virtual int ReservedOperation69();
  virtual int OpenJournal(CCatiaV5File* document, const char* journalPath, const char* fileName);

  // Entity map: an id already present keeps its first entity; always true.
  bool RegisterEntity(int entityId, CCatV5Entity* entity);
  CCatV5Entity* FindEntity(int entityId) const;

  // Instance spec attributes of a CATProduct work part.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);

  // Byte writers on the output file. Each returns the bytes written; multi-byte
  // values go most significant byte first while swapping is in effect.
  int WriteBytes(const void* data, int count);
  int WriteU8(std::uint8_t value);
  int WriteU16(std::uint16_t value);
  int WriteU32(std::uint32_t value);
  int WriteF64(double value);
  int WriteHexAsBytes(std::string_view hex);
  int WriteWideString(const char* text);
  // Writes n with WriteU32 into the field that stands n - d bytes before the
  // current position, then returns to it.
  void PatchU32(int d, std::uint32_t n);
  int WriteCompactLength(int n);
  int WriteCompactLengthForRelease(int n, int releaseIndex);
  int WriteCompactIndex(int value);

  // The same writers on a stream of the caller's.
  int WriteStreamBytes(const void* data, int count, std::FILE* stream);
  int WriteStreamU8(std::uint8_t value, std::FILE* stream);
  int WriteStreamU16(std::uint16_t value, std::FILE* stream);
  int WriteStreamU32(std::uint32_t value, std::FILE* stream);
  int WriteStreamF64(double value, std::FILE* stream);
  int WriteStreamCompactLength(int n, std::FILE* stream);
  int WriteStreamCompactIndex(int value, std::FILE* stream);
  // Hex text in text order; needs no document.
  static int WriteStreamHex(std::string_view hex, std::FILE* stream);

  // The same writers on the geometry stream "cgm".
  int WriteGeometryBytes(const void* data, int count);
  int WriteGeometryU8(std::uint8_t value);
  int WriteGeometryU16(std::uint16_t value);
  int WriteGeometryU32(std::uint32_t value);
  int WriteGeometryI32(std::int32_t value);
  int WriteGeometryF64(double value);
  int WriteGeometryHex(std::string_view hex);
  // A record tag: above 10 as 0x10 and the difference to the last tag written
  // (which then becomes this tag), else as a plain 32-bit value.
  int WriteGeometryTag(std::uint32_t tag);

  // True once any write, seek or patch on one of the document's streams failed.
  bool WriteFailed() const { return m_writeFailed; }

  // Initialisation-failed flags (set by a refused initialisation of the kind).
  std::uint8_t m_partInitFailed = 0;
  std::uint8_t m_productInitFailed = 0;
  std::uint8_t m_cgrInitFailed = 0;

  std::map<int, CCatV5Entity*> m_entities;

  std::FILE* m_output = nullptr;
  std::FILE* m_geometryStream = nullptr;
  std::uint32_t m_runningLength = 0;
  std::uint8_t m_isCgrDocument = 0;
  std::uint8_t m_visualisationEnabled = 0;
  std::uint8_t m_defaultPlanesOff = 0;
  std::string m_fileName;
  bool m_hasFileName = false;
  int m_geometryTag = 114;
  int m_releaseIndex = 0;
  int m_cgrReleaseIndex = 0;
  std::uint8_t m_cgrOptionFlag = 0;
  std::uint8_t m_swap = 1;
  std::uint8_t m_swapSuspended = 0;
  int m_errorState = 0;
  std::FILE* m_objectStream1 = nullptr;
  std::FILE* m_objectStream2 = nullptr;
  std::FILE* m_journalStream = nullptr;
  std::FILE* m_cloudSideStream = nullptr;
  int m_documentKind = kDocumentKindNone;
  std::string m_hexText;
  std::uint8_t m_journalOn = 0;
  std::string m_journalRootName;
  std::uint8_t m_cloudSideOpen = 0;
  std::string m_journalPath;
  int m_journalRecordCounter = 0;
  std::uint8_t m_keepEdgeData = 0;

protected:
  // Writes count bytes to stream, reversed while swapping is in effect.
  int WriteOrdered(std::FILE* stream, const void* data, int count);
  // Writes count bytes to stream in their order and records a failure.
  int WriteRaw(std::FILE* stream, const void* data, std::size_t count);
  int WriteCompactLengthTo(std::FILE* stream, int n);
  int WriteCompactIndexTo(std::FILE* stream, int value);

  bool m_writeFailed = false;
};

// The work part as a document object, or null without a session.
CCatiaV5File* WorkPartDocument();
