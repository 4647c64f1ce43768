#include "core/entity/CatV5Entity.h"

CCatV5Entity::CCatV5Entity() = default;

// The lists are freed; the encoded buffers belong to the entity classes.
CCatV5Entity::~CCatV5Entity() = default;

int CCatV5Entity::Build() { return 0; }
int CCatV5Entity::WriteGeometryRecord() { return 0; }
int CCatV5Entity::WriteObjectRecord() { return 0; }
char* CCatV5Entity::GetGeometryIdText() { return nullptr; }
char* CCatV5Entity::GetSpecIdText() { return nullptr; }

int EncodeFixedInt(int value, std::uint8_t** buffer) {
  auto v = static_cast<std::uint32_t>(value);
  auto* out = new std::uint8_t[5];
  out[0] = 0x10;
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  *buffer = out;
  return 5;
}

int EncodeCompactInt(int value, std::uint8_t** buffer) {
  auto v = static_cast<std::uint32_t>(value);
  if (v < 128) {
    auto* out = new std::uint8_t[1];
    out[0] = static_cast<std::uint8_t>(v | 0x80);
    *buffer = out;
    return 1;
  }
  std::uint8_t bytes[5];
  std::uint8_t tag = 0;
  int count = 1;
  for (int i = 0; i < 4; ++i) {
    auto byte = static_cast<std::uint8_t>(v >> (8 * i));
    if (byte != 0) {
      tag = static_cast<std::uint8_t>(tag | (0x08 << i));
      bytes[count++] = byte;
    }
  }
  bytes[0] = tag;
  auto* out = new std::uint8_t[count];
  for (int i = 0; i < count; ++i) out[i] = bytes[i];
  *buffer = out;
  return count;
}
