// Identification of a V5 document before it is loaded: its type by extension
// and by contents, the release it was saved for and its service pack.
#pragma once

#include <cstddef>
#include <cstdint>

struct V5FileContext;

// Document type codes.
inline constexpr int kV5TypePart = 0;
inline constexpr int kV5TypeProduct = 1;
inline constexpr int kV5TypeModel = 2;  // model file or scene-graph (CGR) file
inline constexpr int kV5TypeDrawing = 3;
inline constexpr int kV5TypeShape = 4;
inline constexpr int kV5TypeMaterial = 5;

// Release codes: not found, unrecognised, newer than this reader reads.
inline constexpr int kV5ReleaseNotFound = -1;
inline constexpr int kV5ReleaseUnknown = -2;
inline constexpr int kV5ReleaseTooNew = -3;

// Identification results beside the type codes.
inline constexpr int kV5IdentifyNotOpenable = -2;
inline constexpr int kV5IdentifyUnsupported = -4;

// The type code of the path's extension (letters compared in upper case), or -1.
int V5FileTypeFromExtension(const char* path);

// 1 for a model file (release and platform byte set, the context's Platform
// too); -1 otherwise.
int V5FileReadModelRelease(const char* path, int* release, int* platform, V5FileContext* context);

// Type code 0-5; -1 no V5 document; -2 the path does not open; -4 release not
// supported. The outs: release number, service pack (-1), extension flag (1, or
// -1 when the extension names another type), platform byte (-1). The context is
// freed before returning.
int V5FileIdentify(const char* path, int* release, int* servicePack, int* extensionFlag, int* platform,
                   V5FileContext* context);
// What V5FileIdentifyForLoad keeps open for the load, and how the context comes.
inline constexpr int kV5IdentifyKeepPart = 1;     // a part or shape (type 0 or 4)
inline constexpr int kV5IdentifyKeepProduct = 2;  // a product (type 1)
inline constexpr int kV5IdentifyBound = 4;        // the context comes bound to path (V5FileBindPath)
inline constexpr int kV5IdentifyKeepMaterial = 8;  // a material document (type 5)
// The same, except that a document of a type the flags keep leaves the context
// as V5FileOpen opened it, marked OpenedForLoad: bound to the path, its
// directory, header streams and container table read, so that the load reads
// none of them again. A part's stream list is dropped (its load reads none); a
// product's or a material document's is kept for the streams its reader walks. The context should come initialised
// (bound to path already with kV5IdentifyBound: it is taken over, and freed
// unless kept); without kV5IdentifyBound its options are back at their
// defaults afterwards either way.
int V5FileIdentifyForLoad(const char* path, int* release, int* servicePack, int* extensionFlag, int* platform,
                          V5FileContext* context, int flags = kV5IdentifyKeepPart);

// The release of a feature container's version byte: the release, -3 above the
// known bytes, -1 for a byte without release.
int V5FileReleaseFromVersionByte(int versionByte);
// The release of a geometry level (0 for levels 0 and 1).
int V5FileReleaseFromCgmLevel(int level);
// The version byte of a feature container's first bytes ("OSMN" form
// included), or -1 when a position it needs lies outside the bytes.
int V5FileContainerVersionByte(const unsigned char* data, std::size_t size);
// Refines the release of version byte 165 or 167 from the container's first
// bytes: the release (-2 when its digits are none), or -1 when a position lies
// outside them. bigEndian: the document property's order. Fewer than 121 bytes
// leave `release` as it is.
int V5FileRefineRelease(int versionByte, int release, const unsigned char* data, std::size_t size, int bigEndian);

// Removes every ";" followed by 0x01 (both bytes) in place; the new length.
std::size_t V5FileStripPropertyText(unsigned char* data, std::size_t size);
// Walks a stripped document-property record: 1 shape, 0 no shape, -1 error.
int V5FileCheckShapeProperty(const unsigned char* record, std::size_t size, int bigEndian);
// Walks a class record: 1 when its class name is "CATShape", 0 otherwise, -1
// when a field lies outside it.
int V5FileParseShapeRecord(const unsigned char* record, std::size_t size, int bigEndian);
// 1 when the "_CATDocumentProperty" stream names the shape class, 0 when not,
// -1 when its record cannot be walked. Sets *bigEndian to the stream's order.
int V5FileIsShapeProperty(const unsigned char* data, std::size_t size, int* bigEndian);
