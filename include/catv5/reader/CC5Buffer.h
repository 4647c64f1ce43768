// A bounded reader over a block of bytes (a stream's contents or a whole file):
// typed reads that never touch memory past the end.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CUtString;

class CATV5_API CC5Buffer : public CC5Object {
public:
  // Takes over the caller's block (malloc) without copying it; length 0 for a
  // null pointer or a negative length.
  CC5Buffer(unsigned char* bytes, int size);
  // Reads the whole file; status -1 when it does not open, -2 when it is empty.
  explicit CC5Buffer(const char* path);
  ~CC5Buffer() override;
  CC5Buffer(const CC5Buffer&) = delete;
  CC5Buffer& operator=(const CC5Buffer&) = delete;

  // Each read advances offset by its width; past the end the out value gets the
  // past-the-end value (0, 0x8001, 0x80000001, -1.0e38).
  CC5Buffer& ReadChar(char& out);
  CC5Buffer& ReadUChar(unsigned char& out);
  CC5Buffer& ReadShort(short& out);
  CC5Buffer& ReadUShort(unsigned short& out);
  CC5Buffer& ReadInt(int& out);
  CC5Buffer& ReadUInt(unsigned int& out);
  CC5Buffer& ReadRawInt(int& out);
  CC5Buffer& ReadFloat(float& out);
  CC5Buffer& ReadDouble(double& out);
  // The byte at offset (offset not moved); 0 at or past the end.
  CC5Buffer& PeekChar(char& out);
  // n > 0: a new text (malloc) of n + 1 bytes when the n bytes lie within the
  // buffer; offset advances by n (not when the allocation fails).
  CC5Buffer& ReadString(char*& out, int n);
  // Empties the string; fills it when the n bytes lie within the buffer; offset
  // advances by n in either case.
  CC5Buffer& ReadString(CUtString& out, int n);
  // A length byte, then that many bytes.
  CC5Buffer& ReadCountedString(CUtString& out);
  void Skip(int n);
  void Seek(unsigned int position);
  // offset = length - n, clamped to 0..length.
  void SeekFromEnd(unsigned int n);
  void Rewind();
  unsigned int GetOffset() const { return offset; }
  int AtEnd() const { return offset >= length ? 1 : 0; }
  // Removes every ';' + 0x01 pair from offset on; 1 or -1.
  int Compact();
  void Release();

  unsigned int length = 0;
  unsigned char* data = nullptr;
  unsigned int offset = 0;
  int status = 0;
  int swapBytes = 0;

private:
  // Whether width bytes lie at offset, overflow-safe.
  bool Fits(unsigned int width) const { return offset <= length && width <= length - offset; }
  void Advance(unsigned int width);
  void ReadWord(void* out, unsigned int width, bool reversible);
};
