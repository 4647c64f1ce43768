#include "core/entity/CatV5Entity.h"

// The lists are freed; the encoded numbers are held in place.
CCatV5Entity::~CCatV5Entity() = default;

int CCatV5Entity::Build() { return 0; }
int CCatV5Entity::WriteGeometryRecord() { return 0; }
int CCatV5Entity::WriteObjectRecord() { return 0; }
char* CCatV5Entity::GetGeometryIdText() { return nullptr; }
char* CCatV5Entity::GetSpecIdText() { return nullptr; }

namespace {

// A new[] copy of an encoding made by `encode`.
template <typename Encode>
int EncodeToNewBuffer(int value, std::uint8_t** buffer, Encode encode) {
  std::uint8_t bytes[5];
  const int count = encode(value, bytes);
  auto* out = new std::uint8_t[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) out[i] = bytes[i];
  *buffer = out;
  return count;
}

}  // namespace

int EncodeFixedInt(int value, std::uint8_t** buffer) { return EncodeToNewBuffer(value, buffer, EncodeFixedIntTo); }

int EncodeCompactInt(int value, std::uint8_t** buffer) {
  return EncodeToNewBuffer(value, buffer, EncodeCompactIntTo);
}
