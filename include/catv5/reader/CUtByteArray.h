// Owned byte blocks holding raw attribute and link data.
#pragma once

#include "catv5/Export.h"

// A new block of n bytes (malloc), null for a negative n.
CATV5_API unsigned char* CC5AllocBytes(int n);

class CATV5_API CUtByteArray {
public:
  // n bytes from CC5AllocBytes; length is n when they were allocated, else 0.
  explicit CUtByteArray(int n);
  ~CUtByteArray();
  CUtByteArray(const CUtByteArray&) = delete;
  CUtByteArray& operator=(const CUtByteArray&) = delete;

  // Frees the bytes and zeroes both fields; nothing for a null object.
  static void Free(CUtByteArray* array);
  // The byte (0..255) for 0 <= index < length; -1 for a null object, an empty
  // block or any other index.
  static int GetAt(const CUtByteArray* array, int index);
  // Stores the byte for 0 <= index < length; otherwise nothing.
  static void SetAt(CUtByteArray* array, int index, unsigned char value);
  static unsigned char* GetData(const CUtByteArray* array);
  static int GetLength(const CUtByteArray* array);

  unsigned char* data = nullptr;
  int length = 0;
};

// An owning holder of one CUtByteArray.
class CATV5_API CUtByteBlock {
public:
  CUtByteBlock();
  // A new array of n bytes (nothing for n <= 0); length stays 0.
  explicit CUtByteBlock(int n);
  // A copy of the source's bytes, length set to the source's length; an empty
  // source gives an empty block.
  explicit CUtByteBlock(const CUtByteArray& source);
  // Frees the held array and clears both fields.
  ~CUtByteBlock();
  CUtByteBlock(const CUtByteBlock&) = delete;
  CUtByteBlock& operator=(const CUtByteBlock&) = delete;

  // Creates the block's array of that length (nothing for length <= 0) and,
  // with a source, copies its bytes (at most the shorter length) and records
  // the length in the block. A previously held array is freed.
  void Allocate(int n, const CUtByteArray* source);
  // The held array; null for a null block.
  static CUtByteArray* GetArray(const CUtByteBlock* block);
  // The tag of the object a link record names: the 32-bit value at bytes 25..28
  // as stored, when byte 0 is 17, the length field is at least 26 and the
  // bytes reach byte 28; 0 otherwise and for a null block.
  static int GetLinkTag(const CUtByteBlock* block);

  CUtByteArray* array = nullptr;
  int length = 0;
};
