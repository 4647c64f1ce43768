// The three document identifiers of a part and the texts derived from them.
#include <cstdio>
#include <cstdlib>

#include "core/document/DocumentUtilities.h"
#include "core/output/HexText.h"
#include "core/platform/Clock.h"
#include "core/platform/Platform.h"
#include "part/CatV5Part.h"
#include "reader/file/V5FileFormatId.h"

namespace {

// Millisecond reads while waiting for the millisecond to change.
constexpr int kMaxMillisecondReads = 10000000;
// Draws of one digit before the random source is taken as stuck at 0.
constexpr int kMaxDigitDraws = 1000;

// Digits 1 to f that no other part of this process gets: a per-process count in
// the digits of A, B and C, the process id in the others.
void FallbackDigits(char (&r)[38]) {
  static std::uint64_t count = 0;
  ++count;
  auto fill = [&r](int from, int to, std::uint64_t value) {
    for (int i = to; i >= from; --i) {
      r[i] = "123456789abcdef"[value % 15];
      value /= 15;
    }
  };
  fill(0, 7, 3 * count);
  fill(8, 15, 3 * count + 1);
  fill(16, 23, 3 * count + 2);
  fill(24, 37, static_cast<std::uint64_t>(catv5::platform::CurrentProcessId()));
}

// The identifier text and its UTF-16LE hex form of a 32-digit identifier.
void IdentifierTexts(const std::string& id, std::string& text, std::string& utf16Hex) {
  unsigned char bytes[16] = {};
  HexToBytes(id, bytes, sizeof bytes);
  char* formatted = nullptr;
  text.clear();
  utf16Hex.clear();
  if (V5FileFormatId(bytes, &formatted) != 0) return;
  text = formatted;
  std::free(formatted);
  for (char c : text) AppendHexU16(static_cast<std::uint16_t>(static_cast<unsigned char>(c)), utf16Hex);
}

}  // namespace

void CCatV5Part::GenerateDocumentIds() {
  auto& clock = catv5::platform::GetClock();
  auto& random = catv5::platform::GetSeededRandom();
  const std::time_t now = clock.Now();
  const std::uint32_t first = clock.Milliseconds() % 1000;
  std::uint32_t m = 0;
  for (int reads = 0; reads < kMaxMillisecondReads; ++reads) {
    std::uint32_t ms = clock.Milliseconds() % 1000;
    if (ms != first && ms != 0) {
      m = ms;
      break;
    }
  }
  if (m == 0) m = first != 0 ? first : 1;

  // The library's own generator, seeded once per session: the host's rand state
  // is left alone and two parts of one second differ.
  char r[38];
  bool stuck = false;
  for (char& digit : r) {
    int value = 0;
    for (int draws = 0; value == 0 && draws < kMaxDigitDraws; ++draws) {
      value = (random.Next() / static_cast<int>(m)) % 16;
    }
    if (value == 0) {
      stuck = true;
      break;
    }
    digit = "0123456789abcdef"[value];
  }
  // A source that keeps giving 0 would hang the draw; such a part gets digits
  // that cannot repeat instead.
  if (stuck) FallbackDigits(r);
  char t[16];
  std::snprintf(t, sizeof t, "%08x", static_cast<unsigned>(static_cast<std::uint64_t>(now)));
  auto digits = [&r](int from, int to) { return std::string(r + from, r + to + 1); };
  m_idA = digits(0, 7) + "00000" + digits(24, 26) + t + "0000000" + digits(33, 33);
  m_idB = digits(8, 15) + "00000" + digits(27, 29) + t + "0000000" + digits(34, 34);
  m_idC = digits(16, 23) + "00000" + digits(30, 32) + t + "00000" + digits(35, 37);
  FormatDocumentIds();
}

void CCatV5Part::FormatDocumentIds() {
  if (m_keptIdText) {
    m_idB = m_keptIdText->substr(0, 32);
    m_keptIdText.reset();
  }
  m_prefixedIdA = PrefixHexBytes(m_idA);
  m_prefixedIdB = PrefixHexBytes(m_idB);
  m_prefixedIdC = PrefixHexBytes(m_idC);
  IdentifierTexts(m_idB, m_idTextB, m_idTextUtf16B);
  IdentifierTexts(m_idC, m_idTextC, m_idTextUtf16C);
}
