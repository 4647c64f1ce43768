/*
 * Loads a material library and answers queries for its families, materials and container
 * identifier. Construction settles the document type, gets the file context open, and then walks
 * the streams once, keeping a property object and a parsed spec block. The queries read that block
 * or the context's directory. The catalogue root is found by GetFamilyCount and cached, so that
 * call must come before GetFamily. A failed bind, open or parse is reported through the last
 * error, and the object still exists afterwards with whatever was read.
 */
#include "reader/documents/C5MaterialDocumentInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5DocProp.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/material/CC5MaterialFamilyInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecStream.h"

CC5MaterialDocument::~CC5MaterialDocument() = default;

CC5MaterialDocumentInside::CC5MaterialDocumentInside() { V5FileInitContext(&m_context, 0); }

CC5MaterialDocumentInside::CC5MaterialDocumentInside(const char* path, int type, int /*mode*/) : m_type(type) {
  V5FileInitContext(&m_context, 0);
  bool handed = false;
  // Only -3 asks for identification. It works on a separate probe context, which may come back
  // already open for loading.
  if (m_type == -3) {
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 0);
    m_type = V5FileIdentifyForLoad(path, &release, &servicePack, &extension, &platform, &probe,
                                   kV5IdentifyKeepMaterial);
    // A material document stays open from the identification: the file is
    // opened and its directory read once.
    if (probe.OpenedForLoad != 0) {
      // The context's own resources are freed before the plain assignment overwrites it. The probe
      // is then initialised again, so that a single context, m_context, holds the open file.
      V5FileFreeContext(&m_context);
      m_context = probe;
      V5FileInitContext(&probe, 0);
      // The mark has served its purpose; from here on the local flag tells that the file came over
      // open.
      m_context.OpenedForLoad = 0;
      handed = true;
    }
  }
  // Reached with a type given by the caller, or when identification did not leave the file open.
  // Returning here keeps m_status at -1, and the destructor still runs for the object.
  if (!handed && V5FileBindPath(path, nullptr, &m_context) != 0) {
    CC5SetLastError(2107);
    return;
  }
  // Opened from the binding just made (or the identification's), under one
  // hold of the file for the open and the containers read.
  const V5FileReadScope scope(&m_context);
  // A handed-over context is already open, so it only joins the read scope; opening it again would
  // undo the point of the single open.
  if (handed) {
    V5FileTakeOverReadScope(&m_context);
  } else if (V5FileOpenBound(&m_context) != 0) {
    CC5SetLastError(2013);
    return;
  }
  m_context.DocumentType = m_type;
  // Set before the containers are read, and the result of ReadContainers is not used. A container
  // that does not parse therefore leaves the status at 0 and shows as a null block and last error
  // 1006.
  m_status = 0;
  ReadContainers(path);
}

// Users go before what they use: the block and the properties were given the address of m_context,
// and the properties also use the buffer, so the context is closed last.
CC5MaterialDocumentInside::~CC5MaterialDocumentInside() {
  delete m_block;
  delete m_docProp;
  delete m_propertyBuffer;
  V5FileClose(&m_context);
}

void CC5MaterialDocumentInside::SetMaterialBlock(CC5SpecBlock* block) {
  // Without this test, handing in the block already held would delete it and keep a dangling
  // pointer.
  if (block == m_block) return;
  delete m_block;
  m_block = block;
  // The root points into the block just deleted; clearing it makes the next GetFamilyCount search
  // the new one.
  m_root = nullptr;
}

// The result follows the last container that was built or failed: properties read (1) followed by
// a material container that does not parse (0) gives 0.
int CC5MaterialDocumentInside::ReadContainers(const char* /*path*/) {
  int result = 0;
  char name[256];
  for (int k = 0; k < V5FileStreamCount(&m_context); ++k) {
    // Emptied for each stream, so a name left from the previous one cannot match again.
    name[0] = '\0';
    V5FileStreamName(k, name, &m_context);
    const bool properties = std::strcmp(name, "_CATDocumentProperty") == 0;
    const bool materials = std::strcmp(name, "CATMaterialCont") == 0;
    if (!properties && !materials) continue;
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(k, nullptr, &data, &m_context);
    if (n <= 0 || data == nullptr) {
      std::free(data);
      continue;
    }
    // The first property stream that can be read wins. A later one fails both tests and is simply
    // freed at the end of the loop.
    if (properties && m_docProp == nullptr) {
      // The buffer takes the data over and releases it with the properties.
      m_propertyBuffer = new (std::nothrow) CC5Buffer(data, n);
      if (m_propertyBuffer == nullptr) {
        std::free(data);
        continue;
      }
      try {
        m_docProp = new CC5DocProp(m_propertyBuffer, 0);
        m_docProp->SetFileContext(&m_context);
        result = 1;
      } catch (CC5Exception* x) {
        delete x;
        // Null if the constructor threw, set if SetFileContext did; both cases end with no
        // properties.
        delete m_docProp;
        m_docProp = nullptr;
        CC5SetLastError(4001);
        result = 0;
      }
      // Skips the free at the end of the loop, because the buffer owns the data now.
      continue;
    }
    if (materials && m_block == nullptr) {
      CC5SpecBlock* block = nullptr;
      try {
        // Built in a local, so m_block is set only once parsing has succeeded.
        block = new CC5SpecBlock(&m_context, this, 0);
        // AttachStream gets the address of this copy, so data keeps the start of the allocation
        // for the free below. Parsing has to finish within this iteration, before that free.
        const unsigned char* cursor = data;
        CC5SpecBlock::AttachStream(block, &cursor, static_cast<std::uint32_t>(n), kCC5MaterialContainer);
        CC5SpecBlock::SetPostLoad(block, 0);
        if (CC5SpecBlock::Parse(block) == -1) {
          delete block;
          block = nullptr;
          CC5SetLastError(1006);
          result = 0;
        } else {
          CC5SpecBlock::SetLoaded(block, 1);
          m_block = block;
          result = 1;
        }
      } catch (CC5Exception* x) {
        delete x;
        delete block;
        CC5SetLastError(1006);
        result = 0;
      }
    }
    std::free(data);
  }
  return result;
}

int CC5MaterialDocumentInside::GetFamilyCount(int* count) {
  if (count != nullptr) *count = 0;
  if (m_block == nullptr) return 0;
  // Searched on the first call and kept. The loop stops at the first object of family 6, code 3;
  // when there is none, the next call searches again.
  if (m_root == nullptr) {
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(m_block) && m_root == nullptr; ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(m_block, i);
      if (CC5SpecObject::IsOfType(o, 6, 3)) m_root = o;
    }
  }
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_root, "FamilyList"));
  if (m_root == nullptr || CC5SpecVal::GetKind(list) != kCC5SpecValSpecObject) return 0;
  if (count != nullptr) *count = CC5SpecVal::GetCount(list);
  return 1;
}

int CC5MaterialDocumentInside::GetFamily(int index, CC5MaterialFamilyInside** family) const {
  if (family == nullptr) return 0;
  const CC5SpecVal* list = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_root, "FamilyList"));
  if (m_root == nullptr || CC5SpecVal::GetKind(list) != kCC5SpecValSpecObject) return 0;
  const CC5SpecObject* element = CC5SpecObject::GetAttributeObject(m_root, "FamilyList", index);
  *family = new (std::nothrow) CC5MaterialFamilyInside(element, m_block);
  return *family != nullptr ? 1 : 0;
}

int CC5MaterialDocumentInside::GetFamily(int index, CC5MaterialFamily** family) const {
  if (family == nullptr) return 0;
  CC5MaterialFamilyInside* made = nullptr;
  // Goes through a pointer of the derived type, since the address of a base pointer cannot be
  // passed for it. *family stays untouched unless the status is 1.
  const int status = GetFamily(index, &made);
  if (status == 1) *family = made;
  return status;
}

int CC5MaterialDocumentInside::GetMaterial(std::int32_t tag, CC5MaterialFeature** material) const {
  const CC5SpecObject* feature = CC5SpecBlock::GetFeatureById(m_block, tag);
  if (feature == nullptr) return 4;
  // A feature of another type also returns 1 but leaves *material unwritten, so callers should set
  // it to null beforehand to tell the two apart.
  if (material != nullptr && CC5SpecObject::IsOfType(feature, 6, 5))
    *material = new (std::nothrow) CC5MaterialFeature(nullptr, tag, m_block, 1);
  return 1;
}

int CC5MaterialDocumentInside::GetContainerIdentifier(char** text) const {
  if (text == nullptr) return 0;
  *text = nullptr;
  if (m_type != 5) return 0;
  for (int k = 0; k < m_context.PropertyEntryCount; ++k) {
    // Entries of other kinds are passed over before their identifiers are fetched; the first one
    // named "CATMaterialCont" ends the search.
    if (m_context.IndexData == nullptr || m_context.IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
    const unsigned char* identifier = nullptr;
    const char* name = nullptr;
    V5FileGetEntryIds(k, &identifier, &name, &m_context);
    if (name == nullptr || identifier == nullptr || std::strcmp(name, "CATMaterialCont") != 0) continue;
    // 16 identifier bytes plus the terminating zero. The bytes are copied by count, whatever their
    // values, and the caller releases the text with free.
    char* copy = static_cast<char*>(std::malloc(17));
    if (copy == nullptr) return 0;
    std::memcpy(copy, identifier, 16);
    copy[16] = '\0';
    *text = copy;
    return 1;
  }
  return 0;
}
