// A geometry table of one record built from fuzz bytes, for the decoding rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

namespace catv5::fuzz {

// Hangs one record of the type, its payload the bytes followed by pad zero
// bytes, on the context (which then owns it); false when memory runs out.
inline bool SetOneRecord(V5FileContext* context, CgmRecordType type, const std::uint8_t* data, std::size_t size,
                         std::size_t pad) {
  auto* record = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
  auto** records = static_cast<CgmRecord**>(std::malloc(sizeof(CgmRecord*)));
  auto* bytes = static_cast<unsigned char*>(std::calloc(size + pad, 1));
  if (record == nullptr || records == nullptr || bytes == nullptr) {
    std::free(record);
    std::free(records);
    std::free(bytes);
    return false;
  }
  if (size != 0) std::memcpy(bytes, data, size);
  record->Type = type;
  record->Size = static_cast<std::int32_t>(size);
  record->Payload = bytes;
  record->Tag = 1;
  records[0] = record;
  context->Records = records;
  context->RecordCount = 1;
  return true;
}

}  // namespace catv5::fuzz
