// The reader's entry functions: open V5 documents by path (one document per
// path, numbered with a handle and made current), describe a file without
// loading it, give back what the reader handed out, and the known folders in
// which linked documents are looked for. No exception leaves them; the detail
// of a failure is in CC5GetLastError(). They hold the reader's lock while they run.
#pragma once

#include <type_traits>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Entity;

// Opens a part (type 0), a shape (4) or a scene-graph file read as a part (2),
// or the type the file gives (-3); a path already open (letter case aside)
// gives its document again. Null when the file does not open, its load failed
// or the reading threw (last error 2103).
CATV5_API CC5Object* CC5OpenPartDocument(const char* path, const char* companionName, int type);
// A product (type 1 or -3): null for a missing file (2109) or when reading it failed.
CATV5_API CC5Object* CC5OpenProductDocument(const char* path, int type);
// A material library (type 5 or -3): null for any other type, a file that does
// not open, or when it threw (3001).
CATV5_API CC5Object* CC5OpenMaterialDocument(const char* path, int type);

// The document type code of the file (its release, service pack and extension
// flag in the outs); -2 for a null path, -1 when reading threw (2101).
CATV5_API int CC5IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag);
// The preview image's size with a new buffer (free it with CC5FreeBuffer); 0
// when reading threw (2102).
CATV5_API int CC5GetPreview(const char* path, unsigned char** buffer);
// 1 with the version text, build date, "OMBDocument_0001" value and
// "MinimalVersionToRead" text (new texts, freed with CC5FreeBuffer); 0
// otherwise (2108 when it threw). All four outs are cleared first.
CATV5_API int CC5GetVersionInfo(const char* path, char** version, char** buildDate, int* documentValue,
                                char** minimalVersion);
// The length of the root container's identifier (16) with a new copy of it, or
// the file layer's failure value; 0 when reading threw (2110).
CATV5_API int CC5GetContainerInfo(const char* path, unsigned char** identifier);
// 0 ".CATPart", 1 ".CATProduct", 2 ".model" (letter case aside); -1 for any
// other extension, none, or one longer than 255 characters.
CATV5_API int CC5DocumentTypeFromExtension(const char* path);
// 1 with the distinct file paths under a product (count and a new list of new
// texts, each and the list freed with CC5FreeBuffer), 0 when the path names no
// readable product file (2109 when it is missing).
CATV5_API int CC5OpenProductComponents(const char* path, int* count, char*** paths);

// Deletes a reader object, unregisters it when it is an open document (the
// current handle is kept) and clears the pointer.
CATV5_API void CC5ReleaseObject(CC5Object** object);
CATV5_API void CC5DeleteObject(CC5Object** object);
// The same for the address of a pointer to any reader class (a CC5Part*, a
// component's CC5Product* ...): the pointer is cleared when the object went.
template <class T>
  requires(std::is_base_of_v<CC5Object, T> && !std::is_same_v<T, CC5Object>)
inline void CC5ReleaseObject(T** object) {
  if (object == nullptr) return;
  CC5Object* base = *object;
  CC5ReleaseObject(&base);
  if (base == nullptr) *object = nullptr;
}
template <class T>
  requires(std::is_base_of_v<CC5Object, T> && !std::is_same_v<T, CC5Object>)
inline void CC5DeleteObject(T** object) {
  if (object == nullptr) return;
  CC5Object* base = *object;
  CC5DeleteObject(&base);
  if (base == nullptr) *object = nullptr;
}
// Frees a buffer the reader handed out and clears the pointer; the argument is
// the address of the pointer (of any pointer type).
CATV5_API void CC5FreeBuffer(void* bufferAddress);
CATV5_API void CC5FreeBuffer2(void* bufferAddress);
CATV5_API void CC5FreeBuffer3(void* bufferAddress);

// The open document whose path equals this one, letter case aside, or null.
CATV5_API CC5Object* CC5FindDocumentByPath(const char* path);
// Makes the document's handle current: 1, or 0 when it has none.
CATV5_API int CC5ActivateDocument(CC5Object* document);
CATV5_API int CC5GetCurrentHandle();
// Stores the handle: 1 for a non-zero handle, 0 for 0.
CATV5_API int CC5SetCurrentHandle(int handle);

// Declares folders in which linked documents are looked for. statuses gets a
// new array (free it with CC5FreeBuffer): 1 added, 0 missing, 2 already known.
// 1 all added, 21 some, 20 none (also for a count below 1), 11 out of memory.
CATV5_API int CC5AddKnownPaths(int count, const char* const* paths, int** statuses);
// The index-th known folder (0 <= index < count), else null.
CATV5_API const char* CC5GetKnownPath(int index);
CATV5_API int CC5GetKnownPathCount();
// Whether links recorded in a document are looked for at their recorded and
// relocated paths (1, the default) or only beside the document and in the
// known folders (0). The setter returns the value before.
CATV5_API int CC5GetLinkPathLookup();
CATV5_API int CC5SetLinkPathLookup(int value);

// The index of the body tool that owns the entity's body in the current
// document; -1 on failure (2105 when it threw).
CATV5_API int CC5ResolveEntity(CC5Entity* entity);
