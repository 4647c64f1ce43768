// Releasing the owned fields of the host data classes: each helper frees or
// destroys what the field holds and leaves the field cleared.
#pragma once

#include <cstdlib>

namespace catv5::data {

// Releases an owned C string or number array and clears the field.
template <typename T>
void FreeOwned(T*& field) {
  std::free(field);
  field = nullptr;
}

// Destroys an owned object and clears the field.
template <typename T>
void DeleteOwned(T*& field) {
  delete field;
  field = nullptr;
}

// Destroys an owned array of objects and clears the field and its count.
template <typename T>
void DeleteOwnedArray(T*& field, int& count) {
  delete[] field;
  field = nullptr;
  count = 0;
}

}  // namespace catv5::data
