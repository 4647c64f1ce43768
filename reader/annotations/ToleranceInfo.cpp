/*
 * Gives simple and combined tolerance entries a common access path to the data block of a
 * document. CC5TolInfoFields holds the kind, the entry index, the data block and a copy of the
 * name; both classes contain one and forward to it. GetValues fetches the entry again at each
 * call, wraps it in Named and copies the numbers into the caller's structure. The name is taken
 * once, at construction, so it does not follow later changes of the entry.
 */
#include "reader/annotations/ToleranceInfoInside.h"

#include <cstdlib>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/file/CC5DataBlock.h"

namespace {

// The entry fields under the names the tolerance records use, against the
// data block's entry fields, written once:
//   doubles d0..d7        D1..D8
//   mode bytes 1, 2       C1, C2
//   flag bytes 1, 2       C3, C4
//   bytes b1..b5          C5, C6, C7, C8, C9
//   combined words 1, 2   N1, N2
//   index words 1..5      N3..N7
struct Named {
  // Only a reference is kept, so the entry must outlive the wrapper; GetValues uses it as a local
  // for that reason.
  explicit Named(const CC5DataBlockEntry& e) : e(e) {}
  double d(int i) const {
    const double CC5DataBlockEntry::*const k[8] = {&CC5DataBlockEntry::D1, &CC5DataBlockEntry::D2,
                                                   &CC5DataBlockEntry::D3, &CC5DataBlockEntry::D4,
                                                   &CC5DataBlockEntry::D5, &CC5DataBlockEntry::D6,
                                                   &CC5DataBlockEntry::D7, &CC5DataBlockEntry::D8};
    // No range check is made: i must be 0 to 7.
    return e.*k[i];
  }
  std::int32_t mode(int i) const { return i == 1 ? e.C1 : e.C2; }
  std::int32_t flag(int i) const { return i == 1 ? e.C3 : e.C4; }
  // Bytes sign-extended: a stored 255 reads -1.
  std::int32_t b(int i) const {
    // Only bytes 1 and 2 are narrowed to a signed byte first; the other three are converted
    // straight from the field.
    switch (i) {
      case 1:
        return static_cast<std::int8_t>(e.C5);
      case 2:
        return static_cast<std::int8_t>(e.C6);
      case 3:
        return e.C7;
      case 4:
        return e.C8;
      default:
        return e.C9;
    }
  }
  std::int32_t combined(int i) const { return i == 1 ? e.N1 : e.N2; }
  std::int32_t index(int i) const {
    const std::int32_t CC5DataBlockEntry::*const k[5] = {&CC5DataBlockEntry::N3, &CC5DataBlockEntry::N4,
                                                         &CC5DataBlockEntry::N5, &CC5DataBlockEntry::N6,
                                                         &CC5DataBlockEntry::N7};
    // Index words are numbered from 1, whereas the doubles start at 0, so index(1) reads k[0] and
    // i must be 1 to 5.
    return e.*k[i - 1];
  }
  const CC5DataBlockEntry& e;
};

constexpr int kBlank = 32;

}  // namespace

CC5TolInfoFields::CC5TolInfoFields(int kind, int index, CC5Object* document, int sourceFlag)
    : kind(kind), index(index), dataBlock(CC5TPSGetDataBlock(document, sourceFlag != 1)) {
  const CC5DataBlockEntry* e = Entry();
  // Without an entry the name stays null and the object can still be used; GetValues then answers
  // kTPSAbsent.
  if (e != nullptr) name = CC5TPSCopyText(e->Name);
}

CC5TolInfoFields::~CC5TolInfoFields() { std::free(name); }

const CC5DataBlockEntry* CC5TolInfoFields::Entry() const {
  return dataBlock != nullptr ? dataBlock->GetEntry(index) : nullptr;
}

int CC5SimpleTolInfoInside::GetKind(std::int32_t* out) {
  *out = m_fields.kind;
  return kTPSAnswered;
}

int CC5SimpleTolInfoInside::GetName(char** out) {
  *out = CC5TPSCopyText(m_fields.name);
  return kTPSAnswered;
}

int CC5SimpleTolInfoInside::GetValues(CC5SimpleTolValues* out) {
  const CC5DataBlockEntry* e = m_fields.Entry();
  // The caller's structure is left as it was when there is no entry.
  if (e == nullptr) return kTPSAbsent;
  const Named n(*e);
  out->modeByte1 = n.mode(1);
  out->modeByte2 = n.mode(2);
  out->flagByte1 = n.flag(1);
  out->flagByte2 = n.flag(2);
  out->d2 = n.d(2);
  out->d3 = n.d(3);
  out->d0 = n.d(0);
  out->d1 = n.d(1);
  out->d5 = n.d(5);
  out->index1 = n.index(1);
  out->index2 = n.index(2);
  out->d4 = n.d(4);
  out->index3 = n.index(3);
  out->index4 = n.index(4);
  out->index5 = n.index(5);
  out->d7 = n.d(7);
  out->d6 = n.d(6);
  // The order of the tests matters: byte 4 equal to 1 gives 0 whatever byte 5 holds. Otherwise
  // byte 5 decides: 2 gives 1, kBlank gives -1 and other values give 2.
  out->field18 = n.b(4) == 1 ? 0 : n.b(5) == 2 ? 1 : n.b(5) == kBlank ? -1 : 2;
  out->field19 = n.b(3) == 1 ? 1 : n.b(3) == kBlank ? -1 : 2;
  out->field20 = n.b(1);
  const std::int32_t b2 = n.b(2);
  // In effect only 0 changes, to 1. Other values pass through, and since byte 2 is signed, a
  // stored 255 comes out as -1.
  out->field21 = b2 == 0 || b2 == 1 ? 1 : b2 == 2 ? 2 : b2;
  return kTPSAnswered;
}

int CC5ComboTolInfoInside::GetKind(std::int32_t* out) {
  *out = m_fields.kind;
  return kTPSAnswered;
}

int CC5ComboTolInfoInside::GetName(char** out) {
  *out = CC5TPSCopyText(m_fields.name);
  return kTPSAnswered;
}

int CC5ComboTolInfoInside::GetValues(CC5ComboTolValues* out) {
  const CC5DataBlockEntry* e = m_fields.Entry();
  if (e == nullptr) return kTPSAbsent;
  const Named n(*e);
  out->flagByte2 = n.flag(2);
  out->flagByte1 = n.flag(1);
  out->combined1 = n.combined(1);
  out->combined2 = n.combined(2);
  out->d0 = n.d(0);
  out->d1 = n.d(1);
  out->index1 = n.index(1);
  out->d4 = n.d(4);
  return kTPSAnswered;
}
