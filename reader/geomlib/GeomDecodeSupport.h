// Shared steps of the simple record decoders: the record with its earlier
// structure released and a cursor on its payload, a plain structure copied
// into a new decoded block and hung on the record, and the typed lookup the
// getters start from.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

// The record of the type, its earlier structure released, and the cursor on
// its payload; null when the record is missing, of another type or has no payload.
inline CgmRecord* CgmBeginDecode(int index, CgmRecordType type, V5FileContext* context,
                                 catv5::reader::CgmCursor* in) {
  CgmRecord* record = CgmGetTypedRecord(index, type, context);
  if (record == nullptr) return nullptr;
  CgmResetDecoded(record);
  if (!CgmPayloadCursor(record, context, in)) return nullptr;
  return record;
}

// Copies the value into a new decoded structure of the record: 0, or -1 when
// no memory is left. One carved in the current block is hung on the record
// by `hangCarved`.
template <class T, class HangCarved>
int CgmAttachCopyWith(CgmRecord* record, const T& value, HangCarved hangCarved) {
  // Written whole by the copy: taken without zeroing.
  if (void* carved = CgmCarveInCurrentBlock(sizeof(T), false)) {
    std::memcpy(carved, &value, sizeof(T));
    hangCarved(carved);
    return 0;
  }
  void* data = CgmNewDecodedElsewhere(sizeof(T));
  if (data == nullptr) return -1;
  std::memcpy(data, &value, sizeof(T));
  CgmAttachDecoded(record, data);
  return 0;
}

template <class T>
int CgmAttachCopy(CgmRecord* record, const T& value) {
  return CgmAttachCopyWith(record, value, [record](void* carved) { CgmAttachCarved(record, carved); });
}

template <class T>
const T* CgmDecodedAs(int index, CgmRecordType type, const V5FileContext* context) {
  return static_cast<const T*>(CgmGetDecoded(index, type, context));
}

// The model extent of the stream header: plus and minus it bound unbounded lines and planes.
inline double CgmModelExtent(const V5FileContext* context) { return context->ModelValueA; }

// The stream option word of the header (from level 22 on).
inline unsigned CgmStreamOptions(const V5FileContext* context) { return context->ModellerVersion; }

inline void CgmCopy3(double* out, const double* v) { std::memcpy(out, v, 3 * sizeof(double)); }

// Decodes a record whose payload is its structure's doubles in field order.
template <class T>
int CgmDecodeDoubles(int index, CgmRecordType type, V5FileContext* context) {
  static_assert(sizeof(T) % sizeof(double) == 0);
  catv5::reader::CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, type, context, &in);
  if (record == nullptr) return -1;
  double values[sizeof(T) / sizeof(double)];
  if (!in.FixedDoubles<sizeof(T) / sizeof(double)>(values)) return -1;
  T data;
  std::memcpy(&data, values, sizeof(T));
  return CgmAttachCopy(record, data);
}

// Sets the context's stream level for a scope and puts the old one back on every return.
class CgmLevelScope {
public:
  CgmLevelScope(V5FileContext* context, int level) : context_(context), saved_(context->CgmLevel) {
    context->CgmLevel = level;
  }
  ~CgmLevelScope() { context_->CgmLevel = saved_; }
  CgmLevelScope(const CgmLevelScope&) = delete;
  CgmLevelScope& operator=(const CgmLevelScope&) = delete;

private:
  V5FileContext* context_;
  int saved_;
};

// Copies count doubles into out: result, or 0 when out is null or memory runs out.
inline int CgmCopyDoubles(const double* from, std::int64_t count, int result, std::vector<double>* out) {
  if (out == nullptr) return 0;
  try {
    out->assign(from, from + count);
  } catch (...) {
    out->clear();
    return 0;
  }
  return result;
}
