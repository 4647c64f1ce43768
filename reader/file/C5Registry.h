// The process-wide registry of the documents the entry functions opened: the
// path each was opened by (found again without regard to letter case), the
// handle it is numbered with, the current handle, and the folders a caller
// declares for finding linked documents. Callers hold CC5ReaderMutex().
#pragma once

#include "catv5/reader/CC5Object.h"

// Stores the registry's own copy (malloc, taken over) of the path that opened
// the document. A document already registered keeps its first path; the copy
// is then freed.
void CC5RegisterPath(CC5Object* document, char* pathCopy);
void CC5RegisterHandle(int handle, CC5Object* document);
// The handle of a registered document, 0 when none.
int CC5FindDocumentHandle(const CC5Object* document);
// Removes the document's path entry and frees its copy: true when it was registered.
bool CC5UnregisterPath(const CC5Object* document);
void CC5UnregisterHandle(int handle);
// The document of a registered handle, or null.
CC5Object* CC5FindDocumentByHandle(int handle);
// The next number of the registry's handle counter (the first is 1).
int CC5NextRegistryHandle();
// The number of registered documents.
int CC5RegisteredDocumentCount();

// Where the document lookup compares paths: ASCII letters without regard to
// case, other bytes as they are. -1, 0 or 1.
int CC5ComparePathsNoCase(const char* a, const char* b);

// A path copied for the file functions: at most 511 characters (a longer one
// is refused: false, out empty), with the separators of this platform. The
// buffer holds 512 bytes.
inline constexpr int kCC5PathBufferSize = 512;
bool CC5ConvertPath(const char* path, char out[kCC5PathBufferSize]);
// This platform's path separator.
#ifdef _WIN32
inline constexpr char kCC5PathSeparator = '\\';
#else
inline constexpr char kCC5PathSeparator = '/';
#endif

// Test seam: a hook the entry functions and the manager call inside their
// exception guard (with the operation's name), so a test can make the reading
// code throw. Null by default; returns the previous hook.
using CC5FaultHook = void (*)(const char* operation);
CC5FaultHook CC5SetFaultHook(CC5FaultHook hook);
void CC5RunFaultHook(const char* operation);

// Drops every registry entry, the counters, the current handle and the known
// paths (tests start from a fresh process state). Documents are not deleted.
void CC5ResetRegistryForTest();
