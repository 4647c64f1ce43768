// The reader's process-wide manager object.
#pragma once

#include <type_traits>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5Part.h"

class CC5ReadOptions;

class CATV5_API CC5Manager {
public:
  // Creates the instance when there is none and returns it through out; 1.
  static int CreateManager(CC5Manager** out);
  // The instance, or null when none exists.
  static CC5Manager* GetManager();
  // Frees the instance and forgets it; 1.
  static int DeleteManager();

  // Identifies the V5 file at path: type code 0-5 (or the file layer's negative
  // code) in *type, its release, service pack and extension flag in the other
  // outs. 1 done; 4 for a null path (type -2); 12 when reading threw (type -1).
  virtual int IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag,
                               int* type) = 0;
  // The preview image's size (the file layer's value) with a new buffer, freed
  // by FreeBufferA/B/C. 1; 4 for a null argument; 12 when reading threw (size 0).
  virtual int GetPreview(const char* path, unsigned char** buffer, int* size) = 0;
  // Opens a part (type 0, 2, 4 or -3, which becomes the identified type) under
  // the record's options, or the process-wide ones for a null record. 1 with
  // the document (numbered by the manager, not registered, given back with
  // DeleteObject); 23 when the file does not open; 0 when its load failed;
  // 4 for a null argument; 12 when reading threw. The document is null unless 1.
  virtual int OpenPart(const char* path, const char* companionName, CC5Part** document, int type,
                       const CC5ReadOptions* options) = 0;
  // Opens a product: 1 with the document; 23 for a missing file; 4; 12.
  virtual int OpenProduct(const char* path, CC5Object** document, int type, const CC5ReadOptions* options) = 0;
  // Frees a buffer the reader handed out (the address of its pointer, of any
  // pointer type) and clears the pointer: 1; 4 for a null address.
  virtual int FreeBufferA(void* bufferAddress) = 0;
  virtual int FreeBufferB(void* bufferAddress) = 0;
  // Deletes the object and clears the pointer: 1; 4 for a null address. A
  // document the entry functions opened is unregistered first.
  virtual int DeleteObject(CC5Object** object) = 0;
  virtual int FreeBufferC(void* bufferAddress) = 0;
  // The index of the body tool that owns the entity's body in the document: 1;
  // 0 when an axis system's record has no body (index unchanged); 4 for a
  // null entity or document (index -1); 12 when reading threw (index -1).
  virtual int ResolveEntity(CC5Entity* entity, CC5Part* document, int* index) = 0;
  // The version text, build date, "OMBDocument_0001" value and
  // "MinimalVersionToRead" text (new texts, freed by FreeBufferA/B/C): 1; 0
  // when the file layer failed; 4; 12. All four outs are cleared first.
  virtual int GetVersionInfo(const char* path, char** version, char** buildDate, int* documentValue,
                             char** minimalVersion) = 0;
  // Opens a material library: 1 with the document; 23 when the file does not open; 4; 12.
  virtual int OpenMaterialLibrary(const char* path, CC5Object** document, int type) = 0;
  // The file layer's answer for the root container's identifier (16 with a new
  // copy) in *result: 1; 4; 12 (result 0).
  virtual int GetContainerInfo(const char* path, unsigned char** identifier, int* result) = 0;

  // The same operations for a document pointer of another reader class: a
  // part opened into a CC5Object* or CC5Entity*, a product or material
  // library into its own class, any document given back by the address of
  // its pointer. A document that is not of the asked class is deleted (null).
  template <class T>
    requires(std::is_same_v<T, CC5Object> || std::is_same_v<T, CC5Entity>)
  int OpenPart(const char* path, const char* companionName, T** document, int type, const CC5ReadOptions* options) {
    CC5Part* part = nullptr;
    const int status = OpenPart(path, companionName, document != nullptr ? &part : nullptr, type, options);
    if (document != nullptr) *document = part;
    return status;
  }
  template <class T>
    requires(std::is_base_of_v<CC5Object, T> && !std::is_same_v<T, CC5Object>)
  int OpenProduct(const char* path, T** document, int type, const CC5ReadOptions* options) {
    CC5Object* opened = nullptr;
    const int status = OpenProduct(path, document != nullptr ? &opened : nullptr, type, options);
    if (document != nullptr) *document = Typed<T>(opened);
    return status;
  }
  template <class T>
    requires(std::is_base_of_v<CC5Object, T> && !std::is_same_v<T, CC5Object>)
  int OpenMaterialLibrary(const char* path, T** document, int type) {
    CC5Object* opened = nullptr;
    const int status = OpenMaterialLibrary(path, document != nullptr ? &opened : nullptr, type);
    if (document != nullptr) *document = Typed<T>(opened);
    return status;
  }
  template <class T>
    requires(std::is_base_of_v<CC5Object, T> && !std::is_same_v<T, CC5Object>)
  int DeleteObject(T** object) {
    if (object == nullptr) return DeleteObject(static_cast<CC5Object**>(nullptr));
    CC5Object* base = *object;
    const int status = DeleteObject(&base);
    if (base == nullptr) *object = nullptr;
    return status;
  }

protected:
  CC5Manager() = default;
  ~CC5Manager() = default;

private:
  template <class T>
  T* Typed(CC5Object* opened) {
    T* typed = dynamic_cast<T*>(opened);
    if (typed == nullptr && opened != nullptr) DeleteObject(&opened);
    return typed;
  }
};

// Process-wide last error of the reader: the first real failure is kept.
extern "C" CATV5_API int CC5GetLastError();
extern "C" CATV5_API void CC5SetLastError(int code);
