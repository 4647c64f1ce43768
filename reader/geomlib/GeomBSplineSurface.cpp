/*
 * Decodes a B-spline surface record into one structure and answers queries on it. The decode runs
 * strictly in file order: both directions, the rational kind, the poles (plain or bit-packed), an
 * optional flag word, the weights, and a trailer when there was no flag word. It then derives the
 * full knot vectors and one row of evaluation poles per u index. The structure is attached to its
 * record only once all of this has succeeded. The queries fetch it by index and return a fixed
 * fallback value when there is none. Most per-direction work goes through helpers that take a
 * flag, true for u and false for v.
 */
#include "reader/geomlib/GeomBSplineSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/session/TraceLog.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathBSplineEval.h"

using catv5::reader::CgmCursor;

namespace {

// Degrees past the evaluators' orders would only size huge knot vectors.
constexpr std::int32_t kMaxDegree = kMathMaxOrder - 1;

template <typename T>
T* NewArray(std::int64_t count) {
  // At least one element is requested, so a null result means that memory ran out and not that the
  // count was zero. The zero fill matters: weight rows stored without data and row pointers not
  // yet set depend on it.
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
}

// Two decisions hang on this: whether Decode reads the poles as a bit stream, and whether
// ReadRationalKind looks for a kind after uniform multiplicities.
bool IsCompressedWord(unsigned w) {
  return w == kCgmBSplineWordA || w == kCgmBSplineWordB || w == kCgmBSplineWordC || w == kCgmBSplineWordD;
}

// How a direction's multiplicities were stored.
enum class Multiplicities { Compact, Fixed, Uniform };

// Direction header, distinct knots and multiplicities; the knots array and
// the multiplicities array go to the two owned slots given.
bool ReadDirection(CgmCursor& in, CgmBSplineSurfaceDirection* d, void** knotSlot, void** multSlot,
                   Multiplicities* stored, const V5FileContext* c) {
  const int level = c->CgmLevel;
  if (!in.Integer(&d->Degree) || !CgmReadPiecewiseExtras(in, d->Reserved, c) || !in.Integer(&d->KnotCount))
    return false;
  bool uniform = false;
  if (in.Left() < 1 || !CgmReadPiecewiseHeader(in, &d->IndexOffset, &uniform, c)) return false;
  const std::int32_t n = d->KnotCount;
  // Locate and the knot lookups need a span: two knots at least.
  if (d->Degree < 0 || d->Degree > kMaxDegree || n < 2 || !in.Fits(n, 8)) return false;
  // Each array goes into its owned slot before the reads that may fail, so a half-decoded
  // structure handed to CgmDiscardDecoded still holds it.
  auto* knots = NewArray<double>(n);
  *knotSlot = knots;
  if (knots == nullptr || !in.Doubles(knots, n)) return false;
  // At these two levels a byte after the knots replaces the uniform setting taken from the header.
  if (level == 23 || level == 24) {
    std::uint8_t flag = 0;
    if (!in.Byte(&flag)) return false;
    uniform = flag != 0;
  }
  *stored = uniform ? Multiplicities::Uniform : CgmUsesCompactIntegers(level) ? Multiplicities::Compact
                                                                               : Multiplicities::Fixed;
  // The smallest possible stored size, one or four bytes per multiplicity, is tested before n
  // integers are allocated. Uniform multiplicities are computed and take no room in the record.
  if (!uniform && !in.Fits(n, level == 22 || level >= 24 ? 1 : 4)) return false;
  auto* mults = NewArray<std::int32_t>(n);
  *multSlot = mults;
  if (mults == nullptr) return false;
  if (uniform) {
    CgmUniformMultiplicities(d->Degree, n, mults);
  } else {
    for (std::int32_t k = 0; k < n; ++k) {
      if (!in.Integer(&mults[k])) return false;
    }
  }
  // Summed in 64 bits, because the individual values may each be as large as a 32-bit integer
  // allows. The pole count follows from the knots: degree 3 with multiplicities 4, 1, 4 gives 9
  // full knots and 9 - 3 - 1 = 5 poles.
  std::int64_t total = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (mults[k] < 0) return false;
    total += mults[k];
  }
  const std::int64_t poles = total - d->Degree - 1;
  // At least one pole is required. Decode later divides by the v count, so a zero must not get
  // through.
  if (poles < 1 || poles > INT32_MAX) return false;
  d->KnotVectorLength = static_cast<std::int32_t>(total);
  d->PoleCount = static_cast<std::int32_t>(poles);
  return true;
}

// The expanded knot vector of a direction.
double* ExpandKnots(const double* knots, const std::int32_t* mults, const CgmBSplineSurfaceDirection& d) {
  auto* full = NewArray<double>(d.KnotVectorLength);
  if (full == nullptr) return nullptr;
  std::int64_t at = 0;
  // Each distinct knot is written as often as its multiplicity says: knots 0, 1, 2 with
  // multiplicities 3, 1, 3 become 0 0 0 1 2 2 2. The multiplicities must be the same ones
  // KnotVectorLength was summed from, since that sum sized the array.
  for (std::int32_t k = 0; k < d.KnotCount; ++k) {
    for (std::int32_t r = 0; r < mults[k]; ++r) full[at++] = knots[k];
  }
  return full;
}

// A double as significand, exponent and sign, for the truncating sum.
struct Expanded {
  // The value is m / 2^63 * 2^e, negative when s is 1. A nonzero m has its top bit set, so 3.0 is
  // held as m = 2^63 + 2^62, e = 1, s = 0.
  std::uint64_t m;
  std::int64_t e;
  int s;
};

Expanded Expand(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, 8);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  // Zeros and denormals both become a zero significand. The exponent -1023 lies below that of
  // every normal double, so Sum takes such a value as the smaller operand beside a normal one.
  if (field == 0) return {0, -1023, 0};
  if (field == 2047) return {0, 0, 0};
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // The hidden leading one goes to bit 63 and the 52 fraction bits directly below it, which leaves
  // eleven spare low bits for Sum.
  return {(std::uint64_t{1} << 63) + (fraction << 11), field - 1023, static_cast<int>(bits >> 63)};
}

int LeadingZeros(std::uint64_t m) { return m == 0 ? 64 : std::countl_zero(m); }

Expanded Sum(const Expanded& x, const Expanded& y) {
  // The operand of larger magnitude becomes a. It gives the result its sign, and the other one is
  // shifted right to match its exponent; bits shifted out are dropped without rounding.
  const bool yLarger = y.e > x.e || (y.e == x.e && y.m > x.m);
  const Expanded& a = yLarger ? y : x;
  const Expanded& b = yLarger ? x : y;
  const std::int64_t d = a.e - b.e;
  Expanded r{0, 0, a.s};
  if (a.s == b.s) {
    // Both significands are halved first so that the carry cannot leave 64 bits, and the exponent
    // is raised by one to make up for it. For 1.5 + 1.5 the halves add up to 2^63 + 2^62 with no
    // leading zero, so e becomes 1 and the result is 3.
    std::uint64_t m = (a.m >> 1) + (d + 1 < 64 ? b.m >> (d + 1) : 0);
    const int z = LeadingZeros(m);
    r.e = a.e + 1 - z;
    // Shifting a 64-bit value by 64 is undefined, so a zero sum is set directly.
    r.m = z == 64 ? 0 : m << z;
  } else {
    // With normalised operands the difference cannot go below zero, because a is the larger. For 2
    // - 1.5, b shifted by one leaves 2^61, which has two leading zeros, so e goes from 1 to -1 and
    // the result is 0.5.
    std::uint64_t m = a.m - (d < 64 ? b.m >> d : 0);
    const int z = LeadingZeros(m);
    r.e = a.e - z;
    r.m = z == 64 ? 0 : m << z;
  }
  return r;
}

double ToDouble(const Expanded& x) {
  // Clearing the low eleven bits leaves 53, which a double holds exactly, so the conversion cannot
  // round up. The clamp keeps the exponent within int range; ldexp turns the extremes into zero or
  // infinity.
  const double magnitude = std::ldexp(static_cast<double>(x.m & ~std::uint64_t{0x7FF}),
                                      static_cast<int>(std::clamp<std::int64_t>(x.e, -4000, 4000)) - 63);
  return x.s != 0 ? -magnitude : magnitude;
}

// Fields of the compressed pole bit stream: 64-bit words in the file's byte
// order, taken from the most significant bit.
class BitReader {
public:
  BitReader(const unsigned char* data, std::size_t size, const V5FileContext* c) : data_(data), size_(size), c_(c) {}

  // Returns the next count bits, first bit read as the highest, for counts from 0 to 64. A field
  // may straddle two words: with 4 bits left and 6 wanted, it takes the 4, loads a word, and
  // appends 2 more. A count of 0 gives 0 and loads nothing.
  bool Read(int count, std::uint64_t* out) {
    std::uint64_t value = 0;
    while (count > 0) {
      if (left_ == 0 && !Load()) return false;
      const int take = std::min(count, left_);
      // A full 64-bit take is handled apart here and in the next two lines, because shifting by 64
      // is undefined.
      const std::uint64_t part = take == 64 ? word_ : (word_ >> (64 - take));
      value = take == 64 ? part : (value << take) | part;
      word_ = take == 64 ? 0 : word_ << take;
      left_ -= take;
      count -= take;
    }
    *out = value;
    return true;
  }

private:
  bool Load() {
    // A last piece shorter than eight bytes is not used and ends the stream. at_ advances only
    // after this test, so it never passes size_ and the unsigned subtraction cannot wrap.
    if (size_ - at_ < 8) return false;
    double d = 0;
    // Reading the word as a double lets the file reader put the bytes in order; the bits are then
    // copied out unchanged.
    V5FileReadDoubles(data_ + at_, 1, &d, kV5OrderContext, 8, c_);
    std::memcpy(&word_, &d, 8);
    at_ += 8;
    left_ = 64;
    return true;
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint64_t word_ = 0;
  int left_ = 0;
  const V5FileContext* c_;
};

// Copies the bit pattern without converting the value; together with Bits it lets the pole decoder
// do integer arithmetic on doubles.
double FromBits(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, 8);
  return d;
}

std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, 8);
  return bits;
}

// The coded weight rows (level 28 on): row i of nV weights at w.
bool ReadWeightRow(CgmCursor& in, std::int64_t i, std::int64_t nV, double* weights) {
  double* w = weights + i * nV;
  std::uint8_t code = 0;
  if (!in.Byte(&code)) return false;
  switch (code) {
    case 0: return in.Doubles(w, nV);
    case 1:
    case 5: {
      std::uint16_t mask = 0, repeat = 0;
      // Code 5 differs from code 1 only in the extra repeat count, the number of weights after the
      // first that equal it. For code 1 it stays 0.
      if (!in.Half(&mask) || (code == 5 && !in.Half(&repeat))) return false;
      const std::int64_t r = repeat;
      if (r >= nV || !in.Double(&w[0])) return false;
      for (std::int64_t k = 1; k <= r; ++k) w[k] = w[0];
      // The row is filled from both ends inwards. Bit d of the mask says that weight nV-1-d
      // mirrors weight d and is not stored. With nV = 5, code 1 and mask 1, the doubles read are
      // w[0], w[1], w[3] and w[2], while w[4] copies w[0]. Past sixteen pairs the mask has run
      // out, so both ends are read.
      for (std::int64_t d = 0; d < nV / 2; ++d) {
        if (d > r && !in.Double(&w[d])) return false;
        if ((mask & 1) != 0) w[nV - 1 - d] = w[d];
        else if (!in.Double(&w[nV - 1 - d])) return false;
        mask = static_cast<std::uint16_t>(mask >> 1);
      }
      // An odd row has a middle weight without a partner. It is read from the file even when the
      // repeat count already covered it.
      return nV % 2 == 0 || in.Double(&w[nV / 2]);
    }
    case 2:
      // Repeats the row before. The first row has none and keeps the zeros from its allocation.
      if (i > 0) std::memcpy(w, w - nV, static_cast<std::size_t>(nV) * sizeof(double));
      return true;
    default: return true;  // no data: the row stays 0
  }
}

// Step 6: the flag word and the groups its clear bits announce.
bool ReadFlagWord(CgmCursor& in, CgmBSplineSurfaceData* d, const V5FileContext* c) {
  std::uint16_t f = 0;
  if (!in.Short(&f)) return false;
  // The lowest bit is the rational kind itself and decides whether Decode reads weights next.
  d->RationalKind = f & 1;
  // Reads two shorts, or one when the second pointer is null. The groups below must be read in
  // this order, since a clear bit means the data is present and a set bit only leaves the field as
  // it was, for example at the defaults Decode wrote.
  auto shorts = [&](std::uint16_t* a, std::uint16_t* b) { return in.Short(a) && (b == nullptr || in.Short(b)); };
  std::uint16_t a = 0, b = 0;
  if ((f & 4) == 0) {
    if (!shorts(&a, &b)) return false;
    // Read as unsigned and stored as signed 16-bit values, so 0xFFFF becomes -1.
    d->U.EndTrim = static_cast<std::int16_t>(a);
    d->V.EndTrim = static_cast<std::int16_t>(b);
  }
  if ((f & 8) == 0) {
    if (!shorts(&a, &b)) return false;
    d->U.RangeCode = static_cast<std::int16_t>(a);
    d->V.RangeCode = static_cast<std::int16_t>(b);
  }
  if ((f & 0x10) == 0 && !shorts(&d->U.StartSegment, &d->V.StartSegment)) return false;
  if ((f & 0x20) == 0 && !shorts(&d->U.EndSegment, nullptr)) return false;
  if ((f & 0x40) == 0 && !shorts(&d->V.EndSegment, nullptr)) return false;
  if ((f & 0x80) == 0 && !(in.Double(&d->U.StartLocal) && in.Double(&d->V.StartLocal))) return false;
  if ((f & 0x100) == 0 && !in.Double(&d->U.EndLocal)) return false;
  if ((f & 0x200) == 0 && !in.Double(&d->V.EndLocal)) return false;
  if ((f & 0x400) == 0 && !(in.Double(&d->Auxiliary[0]) && in.Double(&d->Auxiliary[2]))) return false;
  if ((f & 0x800) == 0 && !(in.Double(&d->Auxiliary[1]) && in.Double(&d->Auxiliary[3]))) return false;
  // This value is not kept; it is read so that the cursor moves past it.
  if ((f & 0x1000) == 0 && !in.Short(&a)) return false;
  if ((f & 0x2000) == 0 && !in.Short(&d->ExtraKind)) return false;
  static constexpr int kDropped[4] = {8, 6, 4, 0};
  (void)c;
  // The top two bits select how many doubles to pass over. A word with 0x4000 set and 0x8000 clear
  // selects entry 1, so 6 doubles or 48 bytes are skipped.
  return in.Skip(std::uint64_t{8} * kDropped[(f >> 14) & 3]);
}

// Step 8: the trailer.
bool ReadTrailer(CgmCursor& in, CgmBSplineSurfaceData* d, unsigned word, const V5FileContext* c) {
  const int level = c->CgmLevel;
  const bool compact = CgmUsesCompactIntegers(level);
  // Here start and end of u come before those of v, unlike the flag word, which pairs the two
  // starts first.
  if (!in.Short(&d->U.StartSegment) || !in.Short(&d->U.EndSegment) || !in.Short(&d->V.StartSegment) ||
      !in.Short(&d->V.EndSegment))
    return false;
  double values[8];
  if (!in.FixedDoubles<8>(values)) return false;
  d->U.StartLocal = values[0];
  d->U.EndLocal = values[1];
  d->V.StartLocal = values[2];
  d->V.EndLocal = values[3];
  // The last four doubles fill Auxiliary in index order, whereas the flag word reads entries 0 and
  // 2 together and then 1 and 3.
  std::copy(values + 4, values + 8, d->Auxiliary);
  if (word == kCgmBSplineWordA) {
    if (!in.Skip(64)) return false;
  } else {
    if (!in.Short(&d->ExtraKind)) return false;
    // Only kinds 0 and 1 are followed by the extra block; for other values slot 8 is left alone.
    if (d->ExtraKind == 0 || d->ExtraKind == 1) {
      // An integer and eight doubles, with room for a ninth.
      auto* extra = static_cast<unsigned char*>(std::calloc(1, 8 + 9 * sizeof(double)));
      d->Owned.Arrays[8] = extra;
      if (extra == nullptr) return false;
      std::int32_t value = 0;
      // Records with compact integers carry one more byte after the integer. Without the skip the
      // eight doubles would be read one byte out of step.
      if (!in.Integer(&value) || (compact && !in.Skip(1))) return false;
      std::memcpy(extra, &value, 4);
      double doubles[8];
      if (!in.FixedDoubles<8>(doubles)) return false;
      // The integer sits at offset 0 and the doubles start at offset 8, which keeps them aligned.
      std::memcpy(extra + 8, doubles, sizeof doubles);
    }
  }
  // A record may end here. The end trims and range codes then keep the values they had before the
  // trailer.
  if (in.Left() == 0) return true;
  // One direction's group is an end trim, a flag byte, and a range code only if that byte is
  // nonzero.
  auto group = [&](CgmBSplineSurfaceDirection* dir) {
    std::uint16_t trim = 0, code = 0;
    std::uint8_t flag = 0;
    if (!in.Short(&trim) || !in.Byte(&flag)) return false;
    dir->EndTrim = static_cast<std::int16_t>(trim);
    if (flag != 0) {
      if (!in.Short(&code)) return false;
      dir->RangeCode = static_cast<std::int16_t>(code);
    }
    return true;
  };
  // Below level 12 without compact integers, a group is stored only for a direction whose index
  // offset is nonzero. In other records that go on past this point, both groups are read.
  if (level < 12 && !compact) {
    return (d->U.IndexOffset == 0 || group(&d->U)) && (d->V.IndexOffset == 0 || group(&d->V));
  }
  return group(&d->U) && group(&d->V);
}

// Step 3: the rational kind after the v multiplicities.
bool ReadRationalKind(CgmCursor& in, CgmBSplineSurfaceData* d, Multiplicities stored, unsigned word, bool* read,
                      const V5FileContext* c) {
  // The width of the kind depends on how the v multiplicities were stored, on the level and on the
  // option word. Taking the wrong width would shift every later read, poles included. *read turns
  // false when nothing is stored here, and RationalKind is then left untouched.
  const int level = c->CgmLevel;
  *read = true;
  std::uint16_t kind = 0;
  std::uint8_t flag = 0;
  switch (stored) {
    case Multiplicities::Compact:
      // Nothing is stored here for these words. With word D, or word C at level 24, Decode gets
      // the kind from the flag word instead.
      if (word == kCgmBSplineWordC || word == kCgmBSplineWordD) {
        *read = false;
        return true;
      }
      if (!in.Short(&kind)) return false;
      break;
    case Multiplicities::Fixed:
      if (level == 23 && word == kCgmBSplineWordA) {
        if (!in.Byte(&flag)) return false;
        kind = flag;
      } else if (!in.Half(&kind)) {
        return false;
      }
      break;
    case Multiplicities::Uniform:
      // With a compressed word, only level 23 stores the kind, as one byte. The plain words store
      // it at every level, read through Half at level 23 and Short elsewhere.
      if (IsCompressedWord(word)) {
        if (level == 23) {
          if (!in.Byte(&flag)) return false;
          kind = flag;
        } else {
          *read = false;
        }
      } else if (level == 23) {
        if (!in.Half(&kind)) return false;
      } else if (!in.Short(&kind)) {
        return false;
      }
      break;
  }
  d->RationalKind = kind;
  return true;
}

bool Decode(CgmCursor& in, CgmBSplineSurfaceData* d, const V5FileContext* c) {
  const int level = c->CgmLevel;
  // Levels below 22 do not consult the stream options and use 0 as the word.
  const unsigned word = level >= 22 ? CgmStreamOptions(c) & 0xFFFFu : 0u;
  // These defaults have to be set before any reading, because a flag word may leave out the groups
  // that would overwrite them.
  d->U.StartSegment = d->U.EndSegment = d->V.StartSegment = d->V.EndSegment = 1;
  d->Auxiliary[0] = d->Auxiliary[2] = 1.0;
  d->U.RangeCode = d->V.RangeCode = -1;
  Multiplicities uStored{}, vStored{};
  bool kindRead = true;
  if (!ReadDirection(in, &d->U, &d->Owned.Arrays[0], &d->Owned.Arrays[1], &uStored, c) ||
      !ReadDirection(in, &d->V, &d->Owned.Arrays[2], &d->Owned.Arrays[3], &vStored, c) ||
      !ReadRationalKind(in, d, vStored, word, &kindRead, c))
    return false;
  const std::int64_t nU = d->U.PoleCount, nV = d->V.PoleCount;
  const bool compressed = IsCompressedWord(word);
  const bool flagWord = (level == 24 && word == kCgmBSplineWordC) || word == kCgmBSplineWordD;
  // Neither the kind nor the flag word is stored: decoded without weights.
  if (!kindRead && !flagWord)
    TraceLine("CgmDecodeBSplineSurface: level %d with option word 0x%X reads no rational kind\n", level, word);
  // Every pole costs 24 bytes stored, or 18 bits at least in the bit stream
  // past its first row and column: the counts are checked before allocating.
  if (nU > INT32_MAX / nV) return false;
  // The test above keeps this product within 32 bits, and ReadDirection has made sure that nV is
  // at least 1.
  const std::int64_t n = nU * nV;
  if (compressed) {
    // The 18 bits are three coordinates of at least six bits each. For 4 by 5 poles, 8 are stored
    // whole in 192 bytes and the other 12 need at least 216 bits.
    if (!in.Fits(nU + nV - 1, 24) || (nU - 1) * (nV - 1) > static_cast<std::int64_t>(in.Left() * 8 / 18)) return false;
  } else if (!in.Fits(n, 24)) {
    return false;
  }
  auto* poles = NewArray<double>(3 * n);
  d->Owned.Arrays[4] = poles;
  if (poles == nullptr) return false;
  if (compressed) {
    std::uint32_t blockBytes = 0;
    if (!in.Word(&blockBytes) || blockBytes > in.Left()) return false;
    if (!CgmDecodeCompressedPoles(in.Here(), blockBytes, nU, nV, poles, c)) return false;
    // Moves past the whole declared block, even if the decoder did not use its last bits, so the
    // next read starts where the block ends.
    in.Skip(blockBytes);
  } else if (!in.Doubles(poles, 3 * n)) {
    return false;
  }
  if (flagWord && !ReadFlagWord(in, d, c)) return false;
  if (d->RationalKind != 0) {
    auto* weights = NewArray<double>(n);
    d->Owned.Arrays[5] = weights;
    if (weights == nullptr) return false;
    // These records store the weights as one plain run of doubles; the others code each row
    // separately.
    if (level < 28 || word == kCgmBSplineWordD) {
      if (!in.Doubles(weights, n)) return false;
    } else {
      // A coded row is at least its code byte (a row copying the previous one is only that).
      if (!in.Fits(nU, 1)) return false;
      for (std::int64_t i = 0; i < nU; ++i) {
        if (!ReadWeightRow(in, i, nV, weights)) return false;
      }
    }
    // Weights that all lie within 1e-8 of 1 turn the kind into 100. The surface is then evaluated
    // as a plain one, yet the nonzero kind still lets the weights be copied out.
    bool allOne = true;
    for (std::int64_t k = 0; k < n && allOne; ++k) allOne = std::fabs(weights[k] - 1.0) <= 1e-8;
    if (allOne) d->RationalKind = 100;
  }
  if (!flagWord && !ReadTrailer(in, d, word, c)) return false;
  d->Owned.Arrays[6] = ExpandKnots(d->UKnots(), d->UMultiplicities(), d->U);
  d->Owned.Arrays[7] = ExpandKnots(d->VKnots(), d->VMultiplicities(), d->V);
  if (d->Owned.Arrays[6] == nullptr || d->Owned.Arrays[7] == nullptr) return false;
  // The same test on the kind has to be made in CgmEvalBSplineSurface, because it fixes the row
  // layout: x, y, z for a plain surface, or x, y, z, weight for a rational one.
  const bool homogeneous = d->RationalKind != 0 && d->RationalKind != 100;
  const int stride = homogeneous ? 4 : 3;
  auto** rows = NewArray<void*>(nU);
  if (rows == nullptr) return false;
  // The list is attached while its entries are still null, so rows allocated before a failure can
  // be reached from the structure.
  d->Owned.List = rows;
  d->Owned.Count = static_cast<std::int32_t>(nU);
  d->Owned.FirstIndex = -1;
  const double* weights = d->Weights();
  for (std::int64_t i = 0; i < nU; ++i) {
    auto* row = NewArray<double>(nV * stride);
    rows[i] = row;
    if (row == nullptr) return false;
    for (std::int64_t j = 0; j < nV; ++j) {
      // Poles are stored with v running fastest: with nV = 5, pole (2, 3) is number 13 and starts
      // at double 39. The coordinates are copied as stored and are not multiplied by the weight.
      const double* p = poles + (i * nV + j) * 3;
      std::copy(p, p + 3, row + j * stride);
      if (homogeneous) row[j * stride + 3] = weights[i * nV + j];
    }
  }
  return true;
}

const CgmBSplineSurfaceData* Data(int index, const V5FileContext* c) { return CgmGetBSplineSurfaceData(index, c); }

// Null when the index has no decoded surface; callers turn that into their own fallback value.
const CgmBSplineSurfaceDirection* Direction(int index, bool u, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return nullptr;
  return u ? &d->U : &d->V;
}

const double* KnotsOf(const CgmBSplineSurfaceData* d, bool u) { return u ? d->UKnots() : d->VKnots(); }

// Finds the segment, counted from 1, that holds t, and the distance from its first knot. With
// knots 0, 1, 3, t = 2 gives segment 2 and local 1, and t = 1 also belongs to segment 2, with
// local 0. A t below the first knot gives segment 1 with local 0. Returns 0 without a surface.
int Locate(int index, bool u, double t, double* local, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return 0;
  const CgmBSplineSurfaceDirection& dir = u ? d->U : d->V;
  const double* k = KnotsOf(d, u);
  const int n = dir.KnotCount;
  for (int i = 1; i < n; ++i) {
    if (k[i] > t) {
      if (local != nullptr) *local = std::max(0.0, t - k[i - 1]);
      return i;
    }
  }
  // At or past the last knot, the answer is the end of the last segment: with knots 0, 1, 3, t = 7
  // gives segment 2 and local 2.
  if (local != nullptr) *local = k[n - 1] - k[n - 2];
  return n - 1;
}

double ParamFromSegment(const CgmBSplineSurfaceData* d, bool u, double local, int segment) {
  const CgmBSplineSurfaceDirection& dir = u ? d->U : d->V;
  return CgmSegmentParameter(KnotsOf(d, u), dir.KnotCount, local, segment);
}

// The first or last distinct knot, regardless of offsets and trims; TrimmedRange is the one that
// applies those.
int Bound(int index, bool u, bool last, double* out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return -1;
  const CgmBSplineSurfaceDirection& dir = u ? d->U : d->V;
  if (out != nullptr) *out = KnotsOf(d, u)[last ? dir.KnotCount - 1 : 0];
  return 0;
}

int TrimmedRange(int index, bool u, double* start, double* end, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return -1;
  const CgmBSplineSurfaceDirection& dir = u ? d->U : d->V;
  // A negative offset or trim would index before the knots.
  if (dir.IndexOffset < 0 || dir.IndexOffset >= dir.KnotCount || dir.EndTrim < 0 || dir.EndTrim >= dir.KnotCount)
    return -1;
  const double* k = KnotsOf(d, u);
  // The offset counts knots dropped at the start and the trim those dropped at the end: knots 0,
  // 1, 2, 3, 4 with both equal to 1 give the range 1 to 3.
  if (start != nullptr) *start = k[dir.IndexOffset];
  if (end != nullptr) *end = k[dir.KnotCount - 1 - dir.EndTrim];
  return 0;
}

}  // namespace

double CgmPredictPoleCoordinate(double a, double b, double c) {
  // Predicts c + (a - b), so 5, 3 and 10 give 12. The subtraction comes first and both steps
  // truncate. The stored corrections apply to the exact bits of this result, so ordinary rounded
  // arithmetic could change a pole and, through it, those predicted from it.
  return ToDouble(Sum(Expand(c), Sum(Expand(a), Expand(-b))));
}

bool CgmDecodeCompressedPoles(const unsigned char* block, std::size_t size, std::int64_t nU, std::int64_t nV,
                              double* poles, const V5FileContext* context) {
  if (nU < 1 || nV < 1) return false;
  // The first row and first column are stored whole, sharing one corner, since their poles lack
  // the neighbours a prediction needs.
  const std::int64_t head = nV + nU - 1;
  if (static_cast<std::uint64_t>(head) > size / 24) return false;
  double* first = poles;
  if (V5FileReadDoubles(block, static_cast<int>(3 * nV), first, kV5OrderContext, size, context) < 0) return false;
  std::size_t at = static_cast<std::size_t>(nV) * 24;
  // Row 0 came in one read; each later row contributes only its first pole here.
  for (std::int64_t i = 1; i < nU; ++i, at += 24) {
    if (V5FileReadDoubles(block + at, 3, poles + i * nV * 3, kV5OrderContext, size - at, context) < 0) return false;
  }
  BitReader bits(block + at, size - at, context);
  for (std::int64_t i = 1; i < nU; ++i) {
    for (std::int64_t j = 1; j < nV; ++j) {
      double* p = poles + (i * nV + j) * 3;
      // The neighbours are the previous pole in this row (a), the one before it in the row above
      // (b), and the one directly above (c). All three must already be decoded, so the loops have
      // to run in this order.
      const double* a = poles + (i * nV + j - 1) * 3;
      const double* b = poles + ((i - 1) * nV + j - 1) * 3;
      const double* c = poles + ((i - 1) * nV + j) * 3;
      for (int k = 0; k < 3; ++k) {
        const double predicted = CgmPredictPoleCoordinate(a[k], b[k], c[k]);
        std::uint64_t field = 0;
        // For a prediction strictly between -1 and 1 the coordinate follows as 64 raw bits, with
        // no length field before it.
        if (predicted > -1.0 && predicted < 1.0) {
          if (!bits.Read(64, &field)) return false;
          p[k] = FromBits(field);
          continue;
        }
        std::uint64_t n = 0;
        // Six bits give the form of the correction: 0 means the prediction is exact, 63 means 64
        // raw bits follow, and 1 to 62 is the bit length of a difference.
        if (!bits.Read(6, &n)) return false;
        if (n == 0) {
          p[k] = predicted;
        } else if (n == 63) {
          if (!bits.Read(64, &field)) return false;
          p[k] = FromBits(field);
        } else {
          std::uint64_t sign = 0, m = 0;
          if (!bits.Read(1, &sign) || !bits.Read(static_cast<int>(n - 1), &m)) return false;
          // The top bit of the difference is always one and is not stored. For n = 4 and stored
          // bits 101 the difference is 8 + 5 = 13; for n = 1 no bits follow and it is 1.
          const std::uint64_t delta = (std::uint64_t{1} << (n - 1)) + m;
          // The difference is applied to the bit pattern as an integer, so it counts steps between
          // neighbouring doubles. Adding 13 to a prediction of 2.0 gives 2 + 13 * 2^-51.
          p[k] = FromBits(sign != 0 ? Bits(predicted) - delta : Bits(predicted) + delta);
        }
      }
    }
  }
  return true;
}

const CgmBSplineSurfaceData* CgmGetBSplineSurfaceData(int index, const V5FileContext* context) {
  return static_cast<const CgmBSplineSurfaceData*>(CgmGetDecoded(index, kCgmTypeBSplineSurface, context));
}

int CgmDecodeBSplineSurface(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeBSplineSurface, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmBSplineSurfaceData*>(CgmNewDecoded(sizeof(CgmBSplineSurfaceData)));
  if (d == nullptr) return -1;
  // The structure stays private to this call until Decode succeeds, so a failed decode attaches
  // nothing to the record.
  if (!Decode(in, d, context)) {
    CgmDiscardDecoded(kCgmTypeBSplineSurface, d);
    return -1;
  }
  CgmAttachDecoded(record, d);
  return 0;
}

int CgmEvalBSplineSurface(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                          double* Pvv, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return kCgmInvalid;
  const int uOrder = d->U.Degree + 1, vOrder = d->V.Degree + 1;
  const double* uk = d->UKnotVector();
  const double* vk = d->VKnotVector();
  // Only directions of degree 2 or more are clamped to their knot range; for degree 0 or 1 the
  // parameter is passed on as given.
  if (uOrder > 2) u = std::clamp(u, uk[0], uk[d->U.KnotVectorLength - 1]);
  if (vOrder > 2) v = std::clamp(v, vk[0], vk[d->V.KnotVectorLength - 1]);
  const bool second = Puu != nullptr || Puv != nullptr || Pvv != nullptr;
  const bool first = Pu != nullptr || Pv != nullptr;
  double p[3], d1[6], d2[9];
  // Kind 100 counts as plain because Decode built its rows with three doubles per pole; the
  // rational evaluator needs the fourth.
  const bool plain = d->RationalKind == 0 || d->RationalKind == 100;
  const int status = (plain ? MathEvalBSplineSurface : MathEvalRationalBSplineSurface)(
      d->Rows(), d->U.KnotVectorLength, uk, uOrder, d->V.KnotVectorLength, vk, vOrder, u, v, p,
      first || second ? d1 : nullptr, second ? d2 : nullptr);
  if (status != 0) return kCgmInvalid;
  // Outputs are written only after a successful evaluation. d1 holds Pu then Pv, and d2 holds Puu,
  // Puv, Pvv, three doubles each. The first-derivative buffer is also passed when only second
  // derivatives are wanted.
  if (P != nullptr) CgmCopy3(P, p);
  if (Pu != nullptr) CgmCopy3(Pu, d1);
  if (Pv != nullptr) CgmCopy3(Pv, d1 + 3);
  if (Puu != nullptr) CgmCopy3(Puu, d2);
  if (Puv != nullptr) CgmCopy3(Puv, d2 + 3);
  if (Pvv != nullptr) CgmCopy3(Pvv, d2 + 6);
  return 0;
}

// 0 stands for a missing surface but is also an accepted degree, so it does not prove that there
// is no surface.
int CgmGetBSplineSurfaceUDegree(int index, const V5FileContext* c) {
  const auto* d = Direction(index, true, c);
  return d != nullptr ? d->Degree : 0;
}
int CgmGetBSplineSurfaceVDegree(int index, const V5FileContext* c) {
  const auto* d = Direction(index, false, c);
  return d != nullptr ? d->Degree : 0;
}
// Counts spans between distinct knots. A decoded surface has at least two knots, so 0 here means
// that there is no surface.
int CgmGetBSplineSurfaceUSegmentCount(int index, const V5FileContext* c) {
  const auto* d = Direction(index, true, c);
  return d != nullptr ? d->KnotCount - 1 : 0;
}
int CgmGetBSplineSurfaceVSegmentCount(int index, const V5FileContext* c) {
  const auto* d = Direction(index, false, c);
  return d != nullptr ? d->KnotCount - 1 : 0;
}
int CgmGetBSplineSurfaceUMin(int index, double* out, const V5FileContext* c) { return Bound(index, true, false, out, c); }
int CgmGetBSplineSurfaceUMax(int index, double* out, const V5FileContext* c) { return Bound(index, true, true, out, c); }
int CgmGetBSplineSurfaceVMin(int index, double* out, const V5FileContext* c) { return Bound(index, false, false, out, c); }
int CgmGetBSplineSurfaceVMax(int index, double* out, const V5FileContext* c) { return Bound(index, false, true, out, c); }
int CgmLocateBSplineSurfaceUSegment(int index, double u, double* local, const V5FileContext* c) {
  return Locate(index, true, u, local, c);
}
int CgmLocateBSplineSurfaceVSegment(int index, double v, double* local, const V5FileContext* c) {
  return Locate(index, false, v, local, c);
}
double CgmGetBSplineSurfaceUParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  return d != nullptr ? ParamFromSegment(d, true, local, segment) : 0.0;
}
double CgmGetBSplineSurfaceVParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  return d != nullptr ? ParamFromSegment(d, false, local, segment) : 0.0;
}
int CgmApplyBSplineSurfaceUIndexOffset(int index, int value, const V5FileContext* c) {
  const auto* d = Direction(index, true, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->IndexOffset) : 0;
}
int CgmApplyBSplineSurfaceVIndexOffset(int index, int value, const V5FileContext* c) {
  const auto* d = Direction(index, false, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->IndexOffset) : 0;
}
int CgmGetBSplineSurfaceLimits(int index, double* uMin, double* uMax, double* vMin, double* vMax,
                               const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return -1;
  // The stored segment numbers do not include the index offset, so it is added first: start
  // segment 1 with offset 2 means segment 3.
  const double values[4] = {
      ParamFromSegment(d, true, d->U.StartLocal, d->U.StartSegment + d->U.IndexOffset),
      ParamFromSegment(d, true, d->U.EndLocal, d->U.EndSegment + d->U.IndexOffset),
      ParamFromSegment(d, false, d->V.StartLocal, d->V.StartSegment + d->V.IndexOffset),
      ParamFromSegment(d, false, d->V.EndLocal, d->V.EndSegment + d->V.IndexOffset)};
  if (uMin != nullptr) *uMin = values[0];
  if (uMax != nullptr) *uMax = values[1];
  if (vMin != nullptr) *vMin = values[2];
  if (vMax != nullptr) *vMax = values[3];
  return 0;
}
int CgmGetBSplineSurfaceUTrimmedRange(int index, double* start, double* end, const V5FileContext* c) {
  return TrimmedRange(index, true, start, end, c);
}
int CgmGetBSplineSurfaceVTrimmedRange(int index, double* start, double* end, const V5FileContext* c) {
  return TrimmedRange(index, false, start, end, c);
}
int CgmGetBSplineSurfaceURangeCode(int index, const V5FileContext* c) {
  const auto* d = Direction(index, true, c);
  // -2 marks a missing surface, since -1 is the default code of a decoded one.
  return d != nullptr ? d->RangeCode : -2;
}
int CgmGetBSplineSurfaceVRangeCode(int index, const V5FileContext* c) {
  const auto* d = Direction(index, false, c);
  return d != nullptr ? d->RangeCode : -2;
}
int CgmGetBSplineSurfaceUKnotVector(int index, const double** out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return 0;
  // Hands out the decoded array itself, not a copy. Without a surface the result is 0 and *out is
  // not written.
  if (out != nullptr) *out = d->UKnotVector();
  return d->U.KnotVectorLength;
}
int CgmGetBSplineSurfaceVKnotVector(int index, const double** out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return 0;
  if (out != nullptr) *out = d->VKnotVector();
  return d->V.KnotVectorLength;
}
int CgmCopyBSplineSurfaceUKnotVector(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  return d != nullptr ? CgmCopyDoubles(d->UKnotVector(), d->U.KnotVectorLength, d->U.KnotVectorLength, out) : 0;
}
int CgmCopyBSplineSurfaceVKnotVector(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  return d != nullptr ? CgmCopyDoubles(d->VKnotVector(), d->V.KnotVectorLength, d->V.KnotVectorLength, out) : 0;
}
int CgmGetBSplineSurfaceUKnotVectorLength(int index, const V5FileContext* c) {
  const auto* d = Direction(index, true, c);
  return d != nullptr ? d->KnotVectorLength : 0;
}
int CgmGetBSplineSurfaceVKnotVectorLength(int index, const V5FileContext* c) {
  const auto* d = Direction(index, false, c);
  return d != nullptr ? d->KnotVectorLength : 0;
}
int CgmCopyBSplineSurfacePoles(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  if (d == nullptr) return 0;
  // Three doubles are copied for each pole, while the count passed along is in poles: 18 doubles
  // against 6 for a 2 by 3 net.
  return CgmCopyDoubles(d->Poles(), 3 * d->PoleCount(), static_cast<int>(d->PoleCount()), out);
}
int CgmCopyBSplineSurfaceWeights(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  // Cleared before the tests, so a surface without weights leaves an empty vector and not earlier
  // contents. Kind 100 passes the tests, so its weights of one are still copied.
  if (out != nullptr) out->clear();
  if (d == nullptr || d->RationalKind == 0 || d->Weights() == nullptr) return 0;
  return CgmCopyDoubles(d->Weights(), d->PoleCount(), static_cast<int>(d->PoleCount()), out);
}
int CgmGetBSplineSurfaceRationalKind(int index, const V5FileContext* c) {
  const CgmBSplineSurfaceData* d = Data(index, c);
  // 100 means that weights were stored but all were one within the tolerance; 0 covers both a
  // surface without weights and a missing one.
  return d != nullptr ? d->RationalKind : 0;
}
