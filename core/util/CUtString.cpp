/*
 * Implements a heap string that owns one zero-terminated buffer and stores no length, so the
 * length is found again by scanning. Growing, cutting and copying edits build a complete new
 * buffer while the old text is still readable, then hand it to Adopt, which frees the old one;
 * case conversion works in place. Insert and Remove are special cases of Replace, and the
 * comparison operators all reduce to Compare in mode 1. Searches and comparisons in any other mode
 * work on lower-case copies.
 */
#include "core/util/CUtString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <istream>
#include <ostream>

#include "core/util/CUtTValVector.h"

namespace {

// The text need not be zero-terminated, since exactly length bytes are copied and the terminator
// is added here; that lets callers pass a single character or the middle of a text. The caller
// owns the result and must release it with delete[].
char* NewCopy(const char* text, std::size_t length) {
  char* buffer = new char[length + 1];
  if (length != 0) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return buffer;
}

// Even an empty string gets its own one-byte heap block, because the destructor and Adopt use
// delete[] on whatever m_text holds.
char* NewEmpty() { return NewCopy("", 0); }

// Lower-case copy, for the comparisons that ignore case.
CUtString Lowered(const char* text) {
  CUtString copy(text);
  copy.ToLower();
  return copy;
}

// strcmp promises only the sign of its result, not its size, so this reduces it to exactly -1, 0
// or 1.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Stands in for a character that does not exist; writes through it touch no
// byte of the string.
char& SpareChar() {
  static char spare;
  spare = '\0';
  return spare;
}

}  // namespace

CUtString::CUtString() : m_text(NewEmpty()) {}

CUtString::CUtString(const char* text)
    : m_text(text ? NewCopy(text, std::strlen(text)) : NewEmpty()) {}

CUtString::CUtString(const CUtString& other)
    : m_text(NewCopy(other.m_text, std::strlen(other.m_text))) {}

// The moved-from string is left with an empty text of its own.
CUtString::CUtString(CUtString&& other) : m_text(other.m_text) { other.m_text = NewEmpty(); }

CUtString::CUtString(char c) : m_text(NewCopy(&c, 1)) {}

CUtString::CUtString(char c, int n) : m_text(nullptr) {
  std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
  m_text = new char[length + 1];
  std::memset(m_text, c, length);
  m_text[length] = '\0';
}

CUtString::CUtString(const char* format, int value) : m_text(nullptr) {
  char buffer[200] = {};
  // With a null format the zero-filled buffer stays as it is and the string becomes empty.
  // snprintf always terminates its output here, so at most 199 characters are kept.
  if (format != nullptr) std::snprintf(buffer, sizeof buffer, format, value);
  m_text = NewCopy(buffer, std::strlen(buffer));
}

CUtString::CUtString(const char* format, double value) : m_text(nullptr) {
  char buffer[200] = {};
  if (format != nullptr) std::snprintf(buffer, sizeof buffer, format, value);
  m_text = NewCopy(buffer, std::strlen(buffer));
}

CUtString::~CUtString() { delete[] m_text; }

// The old text is freed at once, so the buffer must not be m_text itself, and everything needed
// from the old text must already have been copied.
void CUtString::Adopt(char* buffer) {
  delete[] m_text;
  m_text = buffer;
}

CUtString& CUtString::operator=(const CUtString& other) {
  // The copy is allocated before Adopt runs, so if new throws, this string keeps its old text.
  if (this != &other) Adopt(NewCopy(other.m_text, std::strlen(other.m_text)));
  return *this;
}

// Swapping leaves the source a valid string.
CUtString& CUtString::operator=(CUtString&& other) noexcept {
  char* text = m_text;
  m_text = other.m_text;
  other.m_text = text;
  return *this;
}

// The copy is made before the old text is released, so a text taken from this
// string's own buffer is safe.
CUtString& CUtString::operator=(const char* text) {
  if (text != nullptr) Adopt(NewCopy(text, std::strlen(text)));
  return *this;
}

// Scans the text on each call. Writing a zero byte through operator[] therefore shortens the
// string.
int CUtString::GetLength() const { return static_cast<int>(std::strlen(m_text)); }

bool CUtString::IsEmpty() const { return m_text[0] == '\0'; }

char& CUtString::operator[](std::size_t i) {
  // The index of the terminator counts as out of range, so a caller cannot overwrite it. A
  // negative int converts to a huge size_t and is caught by the same test.
  if (i >= std::strlen(m_text)) {
    catv5::util::ReportOutOfRange("Out of range in CUtString::operator[]");
    return SpareChar();
  }
  return m_text[i];
}

char CUtString::operator[](std::size_t i) const {
  if (i >= std::strlen(m_text)) {
    catv5::util::ReportOutOfRange("Out of range in CUtString::operator[] const");
    return '\0';
  }
  return m_text[i];
}

char& CUtString::operator()(std::size_t i) {
  if (i >= std::strlen(m_text)) {
    catv5::util::ReportOutOfRange("Out of range in CUtString::operator()");
    return SpareChar();
  }
  return m_text[i];
}

char CUtString::operator()(std::size_t i) const {
  if (i >= std::strlen(m_text)) {
    catv5::util::ReportOutOfRange("Out of range in CUtString::operator() const");
    return '\0';
  }
  return m_text[i];
}

CUtString CUtString::operator()(std::size_t pos, std::size_t n) const {
  std::size_t length = std::strlen(m_text);
  if (pos >= length) {
    catv5::util::ReportOutOfRange("Out of range in CUtString::operater()(size_t, size_t)");
    return CUtString();
  }
  // Comparing n with length - pos avoids the overflow that pos + n could have. For "abcdef" with
  // pos 4 and n 10, two characters are taken and the result is "ef".
  std::size_t taken = n < length - pos ? n : length - pos;
  CUtString result;
  result.Adopt(NewCopy(m_text + pos, taken));
  return result;
}

int CUtString::Compare(const char* text, int mode) const {
  // Null ranks below every text, even an empty one, so the operators find a null pointer unequal
  // to any string and less than it.
  if (text == nullptr) return 1;
  // strcmp orders bytes as unsigned values: "B" (66) comes before "a" (97) in mode 1, while the
  // lower-case comparison below puts it after.
  if (mode == 1) return Sign(std::strcmp(m_text, text));
  return Sign(std::strcmp(Lowered(m_text).m_text, Lowered(text).m_text));
}

int CUtString::Compare(const CUtString& text, int mode) const { return Compare(text.m_text, mode); }

bool CUtString::Contains(const char* text, int mode) const {
  if (text == nullptr) return false;
  // strstr finds an empty text at the start of any string, so the answer is then true, even for an
  // empty string.
  if (mode == 1) return std::strstr(m_text, text) != nullptr;
  return std::strstr(Lowered(m_text).m_text, Lowered(text).m_text) != nullptr;
}

bool CUtString::Contains(const CUtString& text, int mode) const { return Contains(text.m_text, mode); }

int CUtString::Find(const char* text, int start, int mode) const {
  // Keeps m_text + start inside the text. It also means that an empty string gives -1 for any
  // search, including one for an empty text.
  if (text == nullptr || start < 0 || start >= GetLength()) return -1;
  const char* found;
  if (mode == 1) {
    found = std::strstr(m_text + start, text);
    return found ? static_cast<int>(found - m_text) : -1;
  }
  // Lowering replaces byte by byte and keeps the length, so an offset in the copy is also valid in
  // the original. Searching "Part.PART" for "part" from 1 in mode 0 gives 5, counted from the
  // beginning and not from start.
  CUtString haystack = Lowered(m_text);
  CUtString needle = Lowered(text);
  found = std::strstr(haystack.m_text + start, needle.m_text);
  return found ? static_cast<int>(found - haystack.m_text) : -1;
}

int CUtString::Find(const CUtString& text, int start, int mode) const { return Find(text.m_text, start, mode); }

int CUtString::Find(char c) const {
  // The terminator is outside the searched range, so looking for a zero character gives -1.
  const void* found = std::memchr(m_text, c, std::strlen(m_text));
  return found ? static_cast<int>(static_cast<const char*>(found) - m_text) : -1;
}

int CUtString::ReverseFind(char c) const {
  // i runs one above the index examined, so the unsigned counter stops at 0 without wrapping, and
  // an empty string skips the loop.
  for (std::size_t i = std::strlen(m_text); i > 0; --i) {
    if (m_text[i - 1] == c) return static_cast<int>(i - 1);
  }
  return -1;
}

CUtString& CUtString::Append(const char* text) {
  if (text == nullptr || *text == '\0') return *this;
  std::size_t length = std::strlen(m_text);
  std::size_t added = std::strlen(text);
  char* buffer = new char[length + added + 1];
  std::memcpy(buffer, m_text, length);
  std::memcpy(buffer + length, text, added);
  buffer[length + added] = '\0';
  // Both parts are copied by now, so the text may be this string's own: appending "ab" to itself
  // gives "abab".
  Adopt(buffer);
  return *this;
}

CUtString& CUtString::Append(const CUtString& text) { return Append(text.m_text); }

CUtString& CUtString::Append(char c, int n) {
  if (n <= 0) return *this;
  return Append(CUtString(c, n).m_text);
}

CUtString& CUtString::operator+=(const char* text) { return Append(text); }

CUtString& CUtString::operator+=(const CUtString& text) { return Append(text.m_text); }

// Builds head, new text and tail in one buffer. For "abcdef" with pos 2, n 3 and "XY", total is 6
// - 3 + 2 = 5 and the result is "abXYf". A negative pos counts as 0 and a negative n as 0.
void CUtString::Replace(int pos, int n, const char* text) {
  std::size_t length = std::strlen(m_text);
  std::size_t start = pos > 0 ? static_cast<std::size_t>(pos) : 0;
  // Nothing can be removed here, so n is ignored; with a null text Append does nothing, which
  // makes Remove past the end harmless.
  if (start >= length) {
    Append(text);
    return;
  }
  std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (count > length - start) count = length - start;
  std::size_t added = text ? std::strlen(text) : 0;
  std::size_t total = length - count + added;
  char* buffer = new char[total + 1];
  std::memcpy(buffer, m_text, start);
  if (added != 0) std::memcpy(buffer + start, text, added);
  std::memcpy(buffer + start + added, m_text + start + count, length - start - count);
  buffer[total] = '\0';
  Adopt(buffer);
}

void CUtString::Insert(int pos, const char* text) { Replace(pos, 0, text); }

void CUtString::Insert(int pos, const CUtString& text) { Replace(pos, 0, text.m_text); }

// The full length is passed as the count, and Replace cuts it to what remains after pos.
void CUtString::Remove(int pos) { Replace(pos, GetLength(), nullptr); }

void CUtString::Remove(int pos, int n) { Replace(pos, n, nullptr); }

void CUtString::ToLower() {
  // tolower is defined only for EOF and unsigned char values, so a negative char must be converted
  // first. The mapping follows the current C locale.
  for (char* p = m_text; *p != '\0'; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

void CUtString::ToUpper() {
  for (char* p = m_text; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

bool CUtString::ToDouble(double& value) const {
  // Without this test an empty text would pass as a number, since strtod would leave end on the
  // terminator.
  if (IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtod(m_text, &end);
  // Leading blanks are accepted but trailing ones are not. value is written even when the result
  // is false: "12abc" stores 12.
  return *end == '\0';
}

bool CUtString::ToLong(long& value) const {
  if (IsEmpty()) return false;
  char* end = nullptr;
  // Base 10 is fixed, so "010" gives 10, and "0x1F" stops at the x and returns false.
  value = std::strtol(m_text, &end, 10);
  return *end == '\0';
}

bool CUtString::IsAscii() const {
  for (const char* p = m_text; *p != '\0'; ++p) {
    // Where char is signed, bytes from 128 up are negative and would pass this test without the
    // cast.
    if (static_cast<unsigned char>(*p) >= 128) return false;
  }
  return true;
}

CUtString CUtString::NextToken(const char* separators) const {
  if (separators == nullptr) return CUtString();
  // For "a, b" with the separators ", " this gives 1, and the run of two separators moves it to 3,
  // leaving "b". A leading separator gives 0, so " a b" with a blank becomes "a b".
  std::size_t skipped = std::strcspn(m_text, separators);
  if (m_text[skipped] == '\0') return CUtString();
  skipped += std::strspn(m_text + skipped, separators);
  return CUtString(m_text + skipped);
}

std::istream& CUtString::GetLine(std::istream& stream, char delimiter) {
  char buffer[2000] = {};
  // At the end of the input the buffer stays empty and the string is emptied too, so callers must
  // test the returned stream to tell this from an empty line.
  stream.getline(buffer, 1999, delimiter);
  *this = buffer;
  return stream;
}

// One blank-delimited word; a word longer than the buffer is cut and the rest
// of it is skipped.
std::istream& operator>>(std::istream& stream, CUtString& text) {
  char buffer[2000] = {};
  // setw limits the word to 1999 characters plus the terminator.
  stream >> std::setw(sizeof buffer) >> buffer;
  if (stream) {
    while (true) {
      int next = stream.peek();
      // After a word that fitted, the next character is a blank or the end of input, so the loop
      // ends at once and the blank stays in the stream.
      if (next == std::char_traits<char>::eof() || std::isspace(next)) break;
      stream.get();
    }
  }
  text = buffer;
  return stream;
}

std::ostream& operator<<(std::ostream& stream, const CUtString& text) { return stream << text.m_text; }

bool operator==(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) == 0; }
bool operator==(const CUtString& a, const char* b) { return a.Compare(b, 1) == 0; }
bool operator==(const char* a, const CUtString& b) { return b.Compare(a, 1) == 0; }
bool operator!=(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) != 0; }
bool operator!=(const CUtString& a, const char* b) { return a.Compare(b, 1) != 0; }
bool operator!=(const char* a, const CUtString& b) { return b.Compare(a, 1) != 0; }
bool operator<(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) < 0; }
bool operator<(const CUtString& a, const char* b) { return a.Compare(b, 1) < 0; }
// With the C string on the left the operands are swapped, so the relation is mirrored: a < b is
// tested as b > a.
bool operator<(const char* a, const CUtString& b) { return b.Compare(a, 1) > 0; }
bool operator>(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) > 0; }
bool operator>(const CUtString& a, const char* b) { return a.Compare(b, 1) > 0; }
bool operator>(const char* a, const CUtString& b) { return b.Compare(a, 1) < 0; }
bool operator<=(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) <= 0; }
bool operator<=(const CUtString& a, const char* b) { return a.Compare(b, 1) <= 0; }
bool operator<=(const char* a, const CUtString& b) { return b.Compare(a, 1) >= 0; }
bool operator>=(const CUtString& a, const CUtString& b) { return a.Compare(b, 1) >= 0; }
bool operator>=(const CUtString& a, const char* b) { return a.Compare(b, 1) >= 0; }
bool operator>=(const char* a, const CUtString& b) { return b.Compare(a, 1) <= 0; }

CUtString operator+(const CUtString& a, const CUtString& b) {
  CUtString sum(a);
  sum.Append(b);
  return sum;
}

CUtString operator+(const CUtString& a, const char* b) {
  CUtString sum(a);
  sum.Append(b);
  return sum;
}

CUtString operator+(const char* a, const CUtString& b) {
  // A null a becomes an empty string here, so the sum is then just b.
  CUtString sum(a);
  sum.Append(b);
  return sum;
}
