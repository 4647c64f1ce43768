/*
 * Decodes law records from their payloads and evaluates the polynomial kind. Both linear laws go
 * through one template that fills a structure on the stack and attaches a copy, while type 304,
 * whose arrays vary in length, is built directly in the structure that the record will hold. The
 * stream level in the context selects the layout at each step, so the reads must stay in stream
 * order. CgmEvalLaw304 works on the decoded structure alone and relies on the counts set by
 * Decode304.
 */
#include "reader/geomlib/GeomLaws.h"

#include <algorithm>
#include <cstdlib>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"

using catv5::reader::CgmCursor;

namespace {

constexpr CgmRecordType kLaw304 = 304;

// The linear laws' head, dropped integers and last doubles; a payload of
// plainSize bytes holds no dropped words at the plain levels, and the last
// doubles are required when lastRequired is set (else a short payload leaves them 0).
template <class T>
int DecodeLinear(int index, CgmRecordType type, std::size_t plainSize, bool lastRequired, V5FileContext* c) {
  CgmCursor in(nullptr, 0, c);
  CgmRecord* record = CgmBeginDecode(index, type, c, &in);
  if (record == nullptr) return -1;
  // Taken before the first read, because the test against plainSize below needs the size of the
  // whole payload.
  const std::size_t payload = in.Left();
  T d{};
  if (!in.Integer(&d.Lead) || !in.FixedDoubles<2>(d.First) || !in.Integer(&d.Second)) return -1;
  const int level = c->CgmLevel;
  std::int32_t dropped = 0;
  // These cases together cover each level from 21 up: 22 and 24 onwards store the dropped integers
  // in compact form, 21 and 23 as 32-bit words.
  if (level == 22 || level >= 24 || level == 21 || level == 23) {
    const bool compact = level == 22 || level >= 24;
    const auto one = [&]() {
      if (compact) return in.Compact(&dropped, c);
      std::uint32_t w = 0;
      return in.Word(&w) && ((dropped = static_cast<std::int32_t>(w)), true);
    };
    if (!one()) return -1;
    // A zero first integer stands alone; any other value is followed by three more, which must be
    // consumed for the last doubles to be read from the right place.
    if (dropped != 0) {
      for (int k = 0; k < 3; ++k) {
        if (!one()) return -1;
      }
    }
  } else if (payload != plainSize) {
    // Below level 21 only the size tells the layouts apart. The plain sizes are 4 + 16 + 4 + 16 =
    // 40 for type 300 and 8 more for type 301; any other size has 16 extra bytes here.
    if (!in.Skip(16)) return -1;
  }
  constexpr int kLast = static_cast<int>(sizeof(T::Values) / sizeof(double));
  if (!in.Doubles(d.Values, kLast)) {
    if (lastRequired) return -1;
    std::fill(d.Values, d.Values + kLast, 0.0);
  }
  return CgmAttachCopy(record, d);
}

// N and M: a 32-bit word below level 13, a masked integer from it.
bool ReadCount(CgmCursor& in, int level, std::uint32_t* out) { return level < 13 ? in.Word(out) : in.Masked(out); }

// count doubles into a new array, the count checked against the bytes left first.
bool ReadArray(CgmCursor& in, std::int64_t count, void** out) {
  // Checking the count first keeps a corrupt one from asking for a huge allocation. At least one
  // element is allocated, so a null pointer means failure and not an empty array. The array is
  // stored in *out before it is filled, so the caller's structure already holds it if the read
  // fails.
  if (!in.Fits(count, 8)) return false;
  *out = std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(double));
  return *out != nullptr && in.Doubles(static_cast<double*>(*out), count);
}

// Returns false at the first read that fails, leaving the arrays made so far in d; the caller then
// discards the whole structure.
bool Decode304(CgmCursor& in, CgmLaw304Data* d, V5FileContext* c) {
  const int level = c->CgmLevel;
  std::int32_t k = 0;
  if (!in.Integer(&k) || !ReadArray(in, k, &d->Owned.Arrays[0])) return false;
  d->LeadCount = k;
  if (!in.Integer(&d->Integer)) return false;
  std::uint16_t v = 0;
  // Below level 23 the 16-bit values are passed over up to and including the first 5, so Value is
  // 5 there. Level 23 has a fixed run to pass over, and later levels are scanned until the next
  // byte is 0x41.
  if (level < 23) {
    do {
      if (!in.Short(&v)) return false;
    } while (v != 5);
  } else if (level == 23) {
    for (int j = 0; j < 8; ++j) {
      if (!in.Half(&v)) return false;
    }
    if (!in.Skip(1) || !in.Half(&v)) return false;
  } else {
    while (in.Left() > 0 && in.Here()[0] != 0x41) {
      if (!in.Short(&v)) return false;
    }
    if (!in.Skip(1) || !in.Short(&v)) return false;
  }
  d->Value = static_cast<std::int16_t>(v);
  std::uint32_t n = 0;
  if (!ReadCount(in, level, &n) || !ReadArray(in, std::int64_t{n} + 1, &d->Owned.Arrays[1])) return false;
  // The sum N + 1 above is formed in 64 bits and cannot wrap; this limit makes N + 1 fit a signed
  // 32-bit integer too.
  if (n > 0x7FFFFFFE) return false;
  d->Owned.SecondCount = static_cast<std::int32_t>(n);
  if (level >= 23 && !in.Skip(1)) return false;
  // Reading from a copy leaves the real cursor in place: unless the next value is 5, nothing is
  // consumed and the segments start here, N of them.
  CgmCursor peek = in;
  std::uint16_t next = 0;
  std::int64_t segments = n;
  if (peek.Short(&next) && next == 5) {
    in = peek;
    d->SecondValue = 5;
    std::uint32_t m = 0;
    if (!ReadCount(in, level, &m) || !ReadArray(in, std::int64_t{m} + 1, &d->Owned.Arrays[2])) return false;
    if (m > 0x7FFFFFFE) return false;
    if (level >= 23 && !in.Skip(1)) return false;
    d->HasSecondKnots = 1;
    d->Owned.FirstCount = static_cast<std::int32_t>(m);
    segments = m;
  }
  // Each segment holds at least its degree and two doubles.
  if (!in.Fits(segments, 17)) return false;
  // FirstCount is 0 both without a second knot vector and with an empty one, so N sizes the list
  // in either case. With N = 3 and M = 0 there are three null slots and no segment.
  const std::int64_t listCount = std::max<std::int64_t>(
      segments, d->Owned.FirstCount != 0 ? d->Owned.FirstCount : d->Owned.SecondCount);
  const std::size_t slots = static_cast<std::size_t>(std::max<std::int64_t>(listCount, 1));
  d->Owned.List = static_cast<void**>(std::calloc(slots, sizeof(void*)));
  d->Owned.Arrays[3] = std::calloc(slots, sizeof(std::int32_t));
  d->Owned.Arrays[4] = std::calloc(slots, sizeof(std::int32_t));
  if (d->Owned.List == nullptr || d->Owned.Arrays[3] == nullptr || d->Owned.Arrays[4] == nullptr) return false;
  auto* values = static_cast<std::int32_t*>(d->Owned.Arrays[3]);
  auto* degrees = static_cast<std::int32_t*>(d->Owned.Arrays[4]);
  for (std::int64_t s = 0; s < segments; ++s) {
    std::uint16_t sv = 0;
    std::uint32_t degree = 0;
    if (!in.Short(&sv) || !ReadCount(in, level, &degree)) return false;
    if (degree > 0x7FFFFFF0u) return false;
    values[s] = static_cast<std::int16_t>(sv);
    degrees[s] = static_cast<std::int32_t>(degree);
    // A stored degree is followed by that number plus two coefficients, in rising powers of the
    // distance from the segment's start knot: a stored 2 has four doubles.
    if (!ReadArray(in, std::int64_t{degree} + 2, &d->Owned.List[s])) return false;
    // From level 23 one byte separates consecutive segments; none is skipped after the last, where
    // Closing follows directly.
    if (level >= 23 && s + 1 < segments && !in.Skip(1)) return false;
  }
  d->SegmentCount = static_cast<std::int32_t>(segments);
  return in.Double(&d->Closing);
}

}  // namespace

int CgmDecodeLaw300(int index, V5FileContext* context) {
  return DecodeLinear<CgmLaw300Data>(index, kCgmTypeLaw300, 40, false, context);
}

int CgmDecodeLaw301(int index, V5FileContext* context) {
  return DecodeLinear<CgmLaw301Data>(index, kCgmTypeLaw301, 48, true, context);
}

int CgmDecodeLinearLaw(int index, V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr) return -1;
  // Any type but 300 goes to the type 301 decoder, which passes its own type on to CgmBeginDecode.
  return record->Type == kCgmTypeLaw300 ? CgmDecodeLaw300(index, context) : CgmDecodeLaw301(index, context);
}

int CgmDecodeLaw304(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kLaw304, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmLaw304Data*>(CgmNewDecoded(sizeof(CgmLaw304Data)));
  if (d == nullptr) return -1;
  if (!Decode304(in, d, context)) {
    CgmDiscardDecoded(kLaw304, d);
    return -1;
  }
  CgmAttachDecoded(record, d);
  return 0;
}

const CgmLaw301Data* CgmGetLaw301Data(int index, const V5FileContext* context) {
  return CgmDecodedAs<CgmLaw301Data>(index, kCgmTypeLaw301, context);
}

const CgmLaw304Data* CgmGetLaw304Data(int index, const V5FileContext* context) {
  return CgmDecodedAs<CgmLaw304Data>(index, kLaw304, context);
}

int CgmEvalLaw304(int index, double t, double* value, double* d1, double* d2, double* d3,
                  const V5FileContext* context) {
  if (CgmGetTypedRecord(index, kLaw304, context) == nullptr) return 0;
  const CgmLaw304Data* d = CgmGetLaw304Data(index, context);
  if (d == nullptr) return kCgmInvalid;
  const int m = d->Owned.FirstCount;
  // SegmentCount must reach M because the search below can pick any segment from 1 to M.
  if (d->HasSecondKnots == 0 || m < 1 || d->SecondKnots() == nullptr || d->SegmentCount < m) return kCgmFailed;
  const double* u = d->SecondKnots();
  // Starting from the last segment lets t at or past the last knot extend that segment; t before
  // the first knot extends the first one with a negative s. With knots 0, 2, 5, t = 2 gives
  // segment 2 with s = 0, and t = 6 gives segment 2 with s = 4.
  int i = m;
  for (int j = 1; j <= m; ++j) {
    if (u[j] > t) {
      i = j;
      break;
    }
  }
  const double s = t - u[i - 1];
  double c[6] = {0, 0, 0, 0, 0, 0};
  const double* stored = d->Coefficients(i - 1);
  // At most six coefficients are used and the rest of c stays zero, so the fixed degree-5 formulas
  // below serve lower degrees as well. The sum is formed in 64 bits because a stored degree may be
  // close to the 32-bit limit.
  const int n = static_cast<int>(std::min<std::int64_t>(6, std::int64_t{d->Degrees()[i - 1]} + 2));
  for (int k = 0; k < n; ++k) c[k] = stored[k];
  // Nested multiplication, with the derivatives' factors written out. Coefficients 1, 2, 3 at s =
  // 2 give the value 1 + 2 * (2 + 2 * 3) = 17, the first derivative 14 and the second 6.
  if (value != nullptr) *value = c[0] + s * (c[1] + s * (c[2] + s * (c[3] + s * (c[4] + s * c[5]))));
  if (d1 != nullptr) *d1 = c[1] + s * (2 * c[2] + s * (3 * c[3] + s * (4 * c[4] + s * 5 * c[5])));
  if (d2 != nullptr) *d2 = 2 * c[2] + s * (6 * c[3] + s * (12 * c[4] + s * 20 * c[5]));
  if (d3 != nullptr) *d3 = 6 * c[3] + s * (24 * c[4] + s * 60 * c[5]);
  return 0;
}
