// The entry functions and the manager on arbitrary bytes: the document
// property record readers over every "CATDocumentProperty" stream of the file
// (raw and with its ";" 0x01 pairs removed) and over the bytes themselves, the
// manager's describing operations and the entry functions' opens on the file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/file/C5DocPropStruct.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "fuzz/ReaderFuzzLoad.h"

namespace catv5::fuzz {

// Every record of the bytes in turn, as property and as literal records.
inline void ReadPropertyRecords(const unsigned char* data, std::size_t size, int swap) {
  for (int literal = 0; literal < 2; ++literal) {
    auto* copy = static_cast<unsigned char*>(std::malloc(size + 1));
    if (copy == nullptr) return;
    if (size != 0) std::memcpy(copy, data, size);
    CC5Buffer buffer(copy, static_cast<int>(size));
    buffer.swapBytes = swap;
    CC5DocPropStruct reader(0);
    // One entry for the walk: each record replaces the texts it reads.
    auto* entry = static_cast<CC5DocPropEntry*>(std::calloc(1, sizeof(CC5DocPropEntry)));
    CC5LiteralRecord record;
    while (!buffer.AtEnd()) {
      if (literal != 0) {
        reader.ReadLiteralRecord(&buffer, &entry, &record);
      } else {
        reader.ReadPropertyRecord(&buffer, &entry);
      }
    }
    CC5FreeDocPropEntry(entry);
  }
}

inline void EntryPointsRound(const std::string& path, const std::uint8_t* data, std::size_t size) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileOpen(path.c_str(), &context, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &context);
      if (std::strstr(name, "CATDocumentProperty") == nullptr) continue;
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, nullptr, &bytes, &context);
      if (n > 0) {
        ReadPropertyRecords(bytes, static_cast<std::size_t>(n), 1);
        CC5Buffer compacted(bytes, n);
        compacted.Compact();
        ReadPropertyRecords(compacted.data, compacted.length, 0);
      } else {
        std::free(bytes);
      }
    }
  }
  V5FileClose(&context);
  // The bytes as one stream, and the describing operations (each opens the
  // file again): not on every damaged copy.
  if (!LoadRoundOn()) return;
  ReadPropertyRecords(data, size, 0);

  // The round leaves the process as it found it: a manager it made goes again.
  const bool hadManager = CC5Manager::GetManager() != nullptr;
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);
  int release = 0, servicePack = 0, extension = 0, type = 0;
  manager->IdentifyDocument(path.c_str(), &release, &servicePack, &extension, &type);
  unsigned char* buffer = nullptr;
  int count = 0;
  manager->GetPreview(path.c_str(), &buffer, &count);
  manager->FreeBufferA(&buffer);
  char* version = nullptr;
  char* date = nullptr;
  char* minimal = nullptr;
  int value = 0;
  manager->GetVersionInfo(path.c_str(), &version, &date, &value, &minimal);
  manager->FreeBufferA(&version);
  manager->FreeBufferB(&date);
  manager->FreeBufferC(&minimal);
  manager->GetContainerInfo(path.c_str(), &buffer, &count);
  manager->FreeBufferA(&buffer);
  CC5Object* product = CC5OpenProductDocument(path.c_str(), 1);
  CC5ReleaseObject(&product);
  if (!hadManager) CC5Manager::DeleteManager();
}

}  // namespace catv5::fuzz
