/*
 * Decodes the twelve doubles of a coordinate-system record and hands them out three at a time.
 * CgmReadAxisRecord stores the result in the record's Data, and the vector getters only read it,
 * so they return -1 until that call has succeeded. They also require the record to be in the tail,
 * the last TailRecordCount entries of the table.
 */
#include "reader/file/CgmAxis.h"

#include <cstdlib>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

namespace {

// With RecordCount 10 and TailRecordCount 3, indices 7 to 9 pass.
bool IsTailIndex(int index, const V5FileContext* c) {
  return c != nullptr && index >= c->RecordCount - c->TailRecordCount && index < c->RecordCount;
}

// The decoded axis of a tail record, or null.
const CgmAxisData* AxisOf(int index, const V5FileContext* c) {
  const CgmRecord* record = CgmGetRecord(index, c);
  if (record == nullptr || !IsTailIndex(index, c)) return nullptr;
  return static_cast<const CgmAxisData*>(record->Data);
}

// Triple `which` starts at Values[3 * which], so 2 copies Values[6] to Values[8].
int Triple(int index, int which, double out[3], const V5FileContext* c) {
  const CgmAxisData* axis = AxisOf(index, c);
  if (axis == nullptr || out == nullptr) return -1;
  for (int k = 0; k < 3; ++k) out[k] = axis->Values[3 * which + k];
  return 0;
}

}  // namespace

int CgmReadAxisRecord(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  // Only an attribute record holds an axis: any other record's decoded
  // structure belongs to its own type.
  if (record == nullptr || record->Type != kCgmTypeAttribute) return -1;
  // This comes before the allocation, so the -2 exits have nothing to free. BodyFlag stays set
  // even if the doubles then cannot be read.
  if (record->ChildCount > 0) {
    const int body = CgmFindChildOfType(index, kCgmTypeBody, context);
    if (body == kV5FileInvalid) return -2;
    CgmRecord* bodyRecord = CgmGetRecord(body, context);
    if (bodyRecord == nullptr) return -2;
    bodyRecord->BodyFlag = 1;
  }
  auto* axis = static_cast<CgmAxisData*>(std::calloc(1, sizeof(CgmAxisData)));
  if (axis == nullptr) return -1;
  CgmNoteOutsideBlocks();
  // Signed 64-bit arithmetic lets a record shorter than its header give a negative count, which is
  // rejected below, instead of wrapping to a huge one.
  std::int64_t available = std::int64_t{record->Size} - record->HeaderLength;
  std::int64_t at = record->HeaderLength;
  // Before level 25 the doubles follow a word.
  if (context->CgmLevel < 25) {
    at += 4;
    available -= 4;
  }
  if (available < 0 || at < 0 || record->Payload == nullptr ||
      V5FileReadDoubles(record->Payload + at, 12, axis->Values, kV5OrderContext, static_cast<std::size_t>(available),
                        context) < 0) {
    std::free(axis);
    return -1;
  }
  // Data lying in a block is not a separate allocation and must not go to free. The bit is cleared
  // because the new axis comes from calloc, so a second decode will free it.
  if ((record->InBlock & kCgmInBlockData) == 0) std::free(record->Data);
  record->InBlock = static_cast<std::uint8_t>(record->InBlock & ~kCgmInBlockData);
  record->Data = axis;
  return 0;
}

int CgmGetAxisVector1(int index, double out[3], const V5FileContext* context) { return Triple(index, 0, out, context); }
int CgmGetAxisVector2(int index, double out[3], const V5FileContext* context) { return Triple(index, 1, out, context); }
int CgmGetAxisVector3(int index, double out[3], const V5FileContext* context) { return Triple(index, 2, out, context); }
int CgmGetAxisVector4(int index, double out[3], const V5FileContext* context) { return Triple(index, 3, out, context); }

std::int64_t CgmFindType500Tag(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || record->ChildCount < 1) return -1;
  const CgmRecord* body = CgmGetRecord(CgmFindChildOfType(index, kCgmTypeBody, context), context);
  return body != nullptr ? std::int64_t{body->Tag} : -1;
}

int V5FileGetTailRecordCount(const V5FileContext* context) { return context != nullptr ? context->TailRecordCount : 0; }

int CgmGetTailRecordIndex(int i, const V5FileContext* context) {
  if (context == nullptr || i < 0 || i >= context->TailRecordCount) return kV5FileInvalid;
  return context->RecordCount - context->TailRecordCount + i;
}
