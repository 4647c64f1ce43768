/*
 * Holds malloc-allocated bytes together with their length, and a block object that owns one such
 * array through new and delete. The accessors are static and take the object as a pointer, so a
 * null object gives a neutral answer. A failed allocation shows as null data with length 0, which
 * the bounds checks then treat as empty.
 */
#include "catv5/reader/CUtByteArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

unsigned char* CC5AllocBytes(int n) {
  if (n < 0) return nullptr;
  // malloc(0) may give null; one byte keeps "allocated" distinct from "failed".
  return static_cast<unsigned char*>(std::malloc(n == 0 ? 1 : static_cast<std::size_t>(n)));
}

// Members initialise in declaration order, so data must be declared before length, which tests it.
CUtByteArray::CUtByteArray(int n) : data(CC5AllocBytes(n)), length(data != nullptr ? n : 0) {}

CUtByteArray::~CUtByteArray() { Free(this); }

void CUtByteArray::Free(CUtByteArray* array) {
  if (array == nullptr) return;
  // Clearing both fields lets the destructor run after an explicit Free, since free(nullptr) does
  // nothing.
  std::free(array->data);
  array->data = nullptr;
  array->length = 0;
}

int CUtByteArray::GetAt(const CUtByteArray* array, int index) {
  // -1 cannot be mistaken for a stored byte, which reads as 0 to 255.
  if (array == nullptr || array->data == nullptr || index < 0 || index >= array->length) return -1;
  return array->data[index];
}

void CUtByteArray::SetAt(CUtByteArray* array, int index, unsigned char value) {
  if (array == nullptr || array->data == nullptr || index < 0 || index >= array->length) return;
  array->data[index] = value;
}

unsigned char* CUtByteArray::GetData(const CUtByteArray* array) { return array == nullptr ? nullptr : array->data; }
int CUtByteArray::GetLength(const CUtByteArray* array) { return array == nullptr ? 0 : array->length; }

CUtByteBlock::CUtByteBlock() = default;

CUtByteBlock::CUtByteBlock(int n) {
  if (n > 0) array = new CUtByteArray(n);
}

CUtByteBlock::CUtByteBlock(const CUtByteArray& source) {
  if (source.length <= 0 || source.data == nullptr) return;
  array = new CUtByteArray(source.length);
  if (array->data != nullptr) std::memcpy(array->data, source.data, static_cast<std::size_t>(source.length));
  length = array->length;
}

CUtByteBlock::~CUtByteBlock() {
  delete array;
  array = nullptr;
  length = 0;
}

void CUtByteBlock::Allocate(int n, const CUtByteArray* source) {
  if (n <= 0) return;
  delete array;
  array = new CUtByteArray(n);
  if (source != nullptr) {
    // Ten source bytes into n = 4 copy 4; four into n = 10 leave the last 6 uninitialised.
    const int copy = source->length < array->length ? source->length : array->length;
    if (copy > 0 && source->data != nullptr) std::memcpy(array->data, source->data, static_cast<std::size_t>(copy));
    length = n;
  }
}

CUtByteArray* CUtByteBlock::GetArray(const CUtByteBlock* block) { return block == nullptr ? nullptr : block->array; }

int CUtByteBlock::GetLinkTag(const CUtByteBlock* block) {
  if (block == nullptr || block->array == nullptr || block->array->data == nullptr) return 0;
  if (block->length < 26 || block->array->length < 29 || block->array->data[0] != 17) return 0;
  std::uint32_t tag = 0;
  // The tag fills bytes 25 to 28, hence the 29-byte minimum; memcpy copes with the unaligned
  // offset.
  std::memcpy(&tag, block->array->data + 25, sizeof tag);
  return static_cast<int>(tag);
}
