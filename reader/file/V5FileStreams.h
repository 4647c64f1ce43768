// What the layers above the container structure see of a V5 document: open a
// file into a context, list its streams by number and name (containers under
// their own names, inline containers after the directory's streams), read a
// stream whole, in part or by offset, read the preview image, close.
#pragma once

#include <cstdint>

struct V5FileContext;

// Size of the caller's buffers for names and small streams.
inline constexpr int kV5NameBufferSize = 256;

// 0, 2 for a scene-graph (CGR) file (directory and stream list only), -1. init 1
// empties the context first and returns the read options to their defaults.
// After -1 the caller frees the partial tables with V5FileClose.
int V5FileOpen(const char* path, V5FileContext* context, int init);
// The same steps after the binding, for a context bound already (V5FileBindPath).
int V5FileOpenBound(V5FileContext* context);
// V5FileOpen (init 1) and V5FileReadDirectoryExtent; the context is closed when
// either fails. The first negative result, or 0.
int V5FileOpenExtent(const char* path, V5FileContext* context, std::int64_t out[4]);
// Drops the stream list and frees the context (options kept): 0.
int V5FileClose(V5FileContext* context);
int V5FileRelease(V5FileContext* context);
int V5FileDropStreamList(V5FileContext* context);

// Stream list: 0, or -1 when memory runs out.
int V5FileBuildStreamList(V5FileContext* context);
int V5FileStreamCount(const V5FileContext* context);
// Copies the stream's name into a 256-byte buffer (cut at 255 bytes): 0. The
// buffer is left as it was for a number outside the list.
int V5FileStreamName(int stream, char* name, const V5FileContext* context);

// The stream's size with a new buffer (malloc) of its bytes (an inline
// container's buffer has one more zero byte); null and 0 outside the list or
// when the file cannot be opened; -1 (no buffer) when the blocks are
// inconsistent; 0 or less for an empty stream. name (may be null) gets the
// stream's name.
int V5FileReadStream(int stream, char* name, unsigned char** data, V5FileContext* context);
// The first min(maximum, size) bytes in a new buffer: the count read, 0 when
// nothing could be read.
int V5FileReadStreamPrefix(int stream, char* name, int maximum, unsigned char** data, V5FileContext* context);
// The stream copied into a 256-byte buffer: its size; -1 (inline container) or
// 0 (directory stream) when it holds more than 256 bytes.
int V5FileReadSmallStream(int stream, unsigned char* buffer, V5FileContext* context);
int V5FileStreamSize(int stream, V5FileContext* context);
// count bytes at that absolute file offset in a new buffer: 1, or -1 (file not
// openable, bytes outside the file, no memory).
int V5FileReadAt(std::int64_t offset, int count, unsigned char** data, const V5FileContext* context);
// The stream's size S; for S >= 1 also its block count and, for the first
// `capacity` blocks in directory order, their file offsets and lengths.
int V5FileGetStreamBlocks(int index, int* count, std::int64_t* offsets, std::int32_t* lengths, int capacity,
                          const V5FileContext* context);
// Opens the document and returns its "CATPreview" stream without its first 4
// bytes: the image size with a new buffer, -1 without such a stream of more
// than 4 bytes, 0 when memory runs out. The context is closed on return.
int V5FileReadPreview(const char* path, unsigned char** image, V5FileContext* context);

// A new UTF-8 copy of the context's path (malloc), or null.
char* V5FileCopyPath(const V5FileContext* context);
// The path into a 256-byte buffer: 0, or -1 (no path, no conversion, too long:
// the buffer is then empty).
int V5FileGetPath(char* buffer, const V5FileContext* context);
// The companion name into a 256-byte buffer: 0 (buffer untouched without
// one), -1 when it does not fit (buffer empty).
int V5FileGetCompanionName(char* buffer, const V5FileContext* context);
// Copies the whole record; the copy shares the source's tables, so only one of
// the two may ever be freed. 0.
int V5FileCopyContext(V5FileContext* destination, const V5FileContext* source);
