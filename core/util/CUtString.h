// Heap string of the writer and reader: one owned C string, never null.
// Character access out of range writes a fixed message to standard output and
// the call goes on.
#pragma once

#include <cstddef>
#include <iosfwd>

class CUtString {
 public:
  CUtString();
  CUtString(const char* text);  // null gives an empty string
  CUtString(const CUtString& other);
  CUtString(CUtString&& other);
  explicit CUtString(char c);
  CUtString(char c, int n);  // n of 0 or less gives an empty string
  // Printed into a 200-character buffer (longer output is cut). The format must
  // take exactly one int, or one double.
  CUtString(const char* format, int value);
  CUtString(const char* format, double value);
  ~CUtString();

  CUtString& operator=(const CUtString& other);
  CUtString& operator=(CUtString&& other) noexcept;
  CUtString& operator=(const char* text);  // null leaves the string unchanged

  int GetLength() const;
  bool IsEmpty() const;
  // The text itself (never null).
  const char* GetText() const { return m_text; }

  char& operator[](std::size_t i);
  char operator[](std::size_t i) const;
  char& operator()(std::size_t i);
  char operator()(std::size_t i) const;
  // The min(n, length - pos) characters from pos.
  CUtString operator()(std::size_t pos, std::size_t n) const;

  // -1, 0 or 1; mode 1 compares the texts, any other mode lower-case copies.
  // A null text gives 1.
  int Compare(const char* text, int mode) const;
  int Compare(const CUtString& text, int mode) const;

  bool Contains(const char* text, int mode) const;
  bool Contains(const CUtString& text, int mode) const;

  // First occurrence at or after start, or -1 (also for a null text and a start
  // not below the length).
  int Find(const char* text, int start, int mode) const;
  int Find(const CUtString& text, int start, int mode) const;
  int Find(char c) const;
  int ReverseFind(char c) const;

  CUtString& Append(const char* text);
  CUtString& Append(const CUtString& text);
  CUtString& Append(char c, int n);
  CUtString& operator+=(const char* text);
  CUtString& operator+=(const CUtString& text);

  // Replaces the min(n, length - pos) characters from pos with the text (null:
  // removal only); pos at or past the end appends the text.
  void Replace(int pos, int n, const char* text);
  void Insert(int pos, const char* text);
  void Insert(int pos, const CUtString& text);
  void Remove(int pos);
  void Remove(int pos, int n);

  void ToLower();
  void ToUpper();

  // False for an empty string; otherwise the C library's conversion into `value`,
  // true only when the whole text was consumed.
  bool ToDouble(double& value) const;
  bool ToLong(long& value) const;

  bool IsAscii() const;

  // The text after the first run of separator characters that follows the
  // leading non-separators; empty when the string holds no separator.
  CUtString NextToken(const char* separators) const;

  // Reads up to the delimiter (at most 1998 characters) and takes it.
  std::istream& GetLine(std::istream& stream, char delimiter);

  friend std::istream& operator>>(std::istream& stream, CUtString& text);
  friend std::ostream& operator<<(std::ostream& stream, const CUtString& text);

 private:
  // Takes ownership of a buffer made by new[].
  void Adopt(char* buffer);

  char* m_text;
};

bool operator==(const CUtString& a, const CUtString& b);
bool operator==(const CUtString& a, const char* b);
bool operator==(const char* a, const CUtString& b);
bool operator!=(const CUtString& a, const CUtString& b);
bool operator!=(const CUtString& a, const char* b);
bool operator!=(const char* a, const CUtString& b);
bool operator<(const CUtString& a, const CUtString& b);
bool operator<(const CUtString& a, const char* b);
bool operator<(const char* a, const CUtString& b);
bool operator>(const CUtString& a, const CUtString& b);
bool operator>(const CUtString& a, const char* b);
bool operator>(const char* a, const CUtString& b);
bool operator<=(const CUtString& a, const CUtString& b);
bool operator<=(const CUtString& a, const char* b);
bool operator<=(const char* a, const CUtString& b);
bool operator>=(const CUtString& a, const CUtString& b);
bool operator>=(const CUtString& a, const char* b);
bool operator>=(const char* a, const CUtString& b);

CUtString operator+(const CUtString& a, const CUtString& b);
CUtString operator+(const CUtString& a, const char* b);
CUtString operator+(const char* a, const CUtString& b);
