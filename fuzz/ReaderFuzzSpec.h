// The feature layer's round of the reader fuzz entry: the bytes drive the spec
// stream's readers one after the other, then are read as data blocks of every
// class code below and from the version of the six-group layout, in an annotation
// container and in another kind. Every read past the end must end in the
// stream's exception, which is caught and deleted here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecStream.h"

namespace catv5::fuzz {

// Reads with the operation each byte selects until the stream throws or ends.
inline void SpecStreamReads(const std::uint8_t* data, std::size_t size, int version, int order, int fold) {
  V5FileContext context;
  context.ReadOption11 = fold;
  CC5SpecStream s(&context);
  s.SetBuffer(data, static_cast<std::uint32_t>(size), data[0] % 27);
  s.SetStreamVersion(version);
  s.SetFileByteOrder(order);
  try {
    // Seeks may go back, so the number of reads is bounded too.
    for (std::size_t reads = 0; s.GetRemaining() > 0 && reads < 4 * size; ++reads) {
      switch (s.ReadByte() % 16) {
        case 0: s.ReadInt(); break;
        case 1: s.ReadCompact(229, 24, 0); break;
        case 2: s.ReadCompact(0, 50, 0); break;
        case 3: s.ReadCompact(50, 204, 0); break;
        case 4: delete s.ReadByteBlock(); break;
        case 5: s.ReadReal(); break;
        case 6: s.ReadString(); break;
        case 7: s.ReadWord16(); break;
        case 8: s.ReadWord32(); break;
        case 9: s.ReadDouble(); break;
        case 10: std::free(s.ReadShortString()); break;
        case 11: std::free(s.ReadFixedString(s.ReadByte())); break;
        case 12: s.Skip(static_cast<std::int8_t>(s.ReadByte())); break;
        case 13: s.SetPosition(s.ReadWord32()); break;
        case 14: {
          CUtByteArray bytes(8);
          s.ReadBytesInto(&bytes, s.ReadByte() % 9);
          break;
        }
        default: s.StepBack(); s.Skip(1); s.ReadString(); break;
      }
    }
  } catch (CC5Exception* e) {
    delete e;
  }
}

// Every class code through CC5SpecDataBlock::Read over the bytes: a prefix of
// new strings fills the string table with a block name and the class names,
// then a two-byte slot names the block and its class by reference.
inline void SpecDataBlockReads(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(size + 4096);
  auto addString = [&buffer](const char* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    buffer.push_back(static_cast<std::uint8_t>(n + 1));
    buffer.insert(buffer.end(), text, text + n);
  };
  addString("Bloc");
  for (const CC5SpecDataBlockClass& row : kCC5SpecDataBlockClasses) addString(row.name);
  const std::size_t slot = buffer.size();
  buffer.push_back(0x34);
  buffer.push_back(0x33);
  buffer.insert(buffer.end(), data, data + size);

  const int kind = data[0] % 2 == 0 ? kCC5AnnotationContainer : data[0] % 27;
  // Only below and from version 28 do layouts differ.
  for (int version : {27, 28}) {
    V5FileContext context;
    CC5SpecStream s(&context);
    s.SetBuffer(buffer.data(), static_cast<std::uint32_t>(buffer.size()), kind);
    s.SetStreamVersion(version);
    s.SetFileByteOrder(1);
    try {
      for (int k = 0; k < 1 + kCC5SpecDataBlockClassCount; ++k) s.ReadString();
    } catch (CC5Exception* e) {
      delete e;
      continue;
    }
    // Entry 1 is the block name, entries 2.. the class names; 0x33 + k names
    // entry k, and 0x33 itself a null class name.
    for (int k = 0; k <= 1 + kCC5SpecDataBlockClassCount; ++k) {
      buffer[slot + 1] = static_cast<std::uint8_t>(0x33 + k);
      s.SetPosition(static_cast<std::uint32_t>(slot));
      CC5SpecDataBlock block(&s, k % 2);
      try {
        block.Read();
      } catch (CC5Exception* e) {
        delete e;
      }
      CC5SpecDataBlock::GetInt(&block, CC5SpecDataBlock::GetIntCount(&block));
      CC5SpecDataBlock::GetReal(&block, -1);
    }
  }
}

// Parses the bytes as a feature container of a kind the first byte selects,
// and every container whose magic stands inside them (a file's containers),
// with offsets kept or not.
inline void SpecContainerParses(const std::uint8_t* data, std::size_t size) {
  auto parse = [](const std::uint8_t* at, std::size_t n, int kind) {
    V5FileContext context;
    // Odd lengths parse with offset keeping, so both modes see every input shape.
    CC5SpecBlock block(&context, nullptr, (n & 1) != 0 ? 1 : 0);
    const unsigned char* p = at;
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(n), kind);
    try {
      CC5SpecBlock::Parse(&block);
    } catch (CC5Exception* e) {
      delete e;
    }
  };
  parse(data, size, data[0] % 27);
  int found = 0;
  for (std::size_t i = 1; i + 4 <= size && found < 8; ++i) {
    if (data[i] == 'O' && data[i + 1] == 'S' && data[i + 2] == 'M' && (data[i + 3] == 'X' || data[i + 3] == 'B')) {
      parse(data + i, size - i, found == 0 ? 0 : 2);
      ++found;
    }
  }
}

inline void SpecRound(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  SpecContainerParses(data, size);
  // Big inputs are files; their first bytes are enough for these readers.
  if (size > 16384) size = 16384;
  SpecStreamReads(data, size, data[0] % 2 == 0 ? 27 : 28, data[size - 1] % 2, data[0] & 4);
  // A block reads what its counts ask for, often to the end: 109 blocks at two
  // versions stay quick over the first KiB.
  SpecDataBlockReads(data, size > 1024 ? 1024 : size);
}

}  // namespace catv5::fuzz
