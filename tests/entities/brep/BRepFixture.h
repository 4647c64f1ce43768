#pragma once
// A session with one CATPart of a chosen release as the work part, for driving
// the B-rep entity classes directly, and a byte builder for record expectations.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "catv5/catv5.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace test {

// Expected record bytes, built field by field (little-endian).
class RecordBytes {
public:
  RecordBytes& U8(int v) { bytes_.push_back(static_cast<std::uint8_t>(v)); return *this; }
  RecordBytes& U16(int v) { return Le(static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)), 2); }
  RecordBytes& U32(std::int64_t v) { return Le(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)), 4); }
  RecordBytes& F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Le(bits, 8);
  }
  // The fixed form: 0x10 and the value's four bytes.
  RecordBytes& Fixed(std::int64_t v) { return U8(0x10).U32(v); }
  RecordBytes& Raw(std::initializer_list<int> values) {
    for (int v : values) U8(v);
    return *this;
  }
  RecordBytes& Append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }
  operator const Bytes&() const { return bytes_; }

private:
  RecordBytes& Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

// The tag of the last default-plane record, after which a part's first record
// comes: 114 (the V5R20 template's tags) up to index 10, 99 (tags 1 to 99) from 11.
inline std::uint32_t LastTemplateTag(int release) { return release >= 11 ? 99 : 114; }

// The record header of the frame at a release: kind, pair and type word, body
// length, then the tag (plain up to index 10, 0x10 and the delta from 11 on).
inline RecordBytes RecordHeader(int release, int typeWordUpToR9, int typeWordFromR10, std::uint32_t length,
                                std::uint32_t tag, std::uint32_t lastWrittenTag, int pairByte = 0x03) {
  RecordBytes out;
  if (release <= 9) {
    out.U8(0xE5).U8(0x0D).U8(pairByte).U16(typeWordUpToR9);
  } else {
    out.U8(release == 10 ? 0xA8 : 0xA9).U8(pairByte).U8(typeWordFromR10);
  }
  out.U32(length);
  if (release <= 10) out.U32(tag);
  else out.Fixed(tag - lastWrittenTag);
  return out;
}

// A registered entity that only answers the type check of the entities that refer to it.
class StandInEntity : public CCatV5Entity {
public:
  explicit StandInEntity(int type) { m_typeCode = type; }
};

class BRepTest : public SessionTest {
protected:
  // Registers a stand-in of the type under the id (the part owns it).
  int StandIn(int id, int type) {
    part->RegisterEntity(id, new StandInEntity(type));
    return id;
  }
  // A new session, for a test that loops over releases.
  void Restart() {
    TearDown();
    SetUp();
    part = nullptr;
  }
  // Makes a new CATPart of the release the work part (after set-up: next tag 115).
  CCatV5Part* NewPart(int release) {
    flushed_ = 0;
    K7RBodyProp body;
    body.bodyType = 2;
    std::string path = out.File("brep.CATPart");
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return nullptr;
    if (module->CreateV5File(path.data(), false) <= 0) return nullptr;
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    return part;
  }
  // Writes the queued records (as a body creation does) and gives the bytes the
  // flush added to "cgm".
  Bytes Flush() {
    part->FlushWriteQueue();
    Bytes all = StreamBytes(part->m_geometryStream);
    Bytes added(all.begin() + static_cast<std::ptrdiff_t>(flushed_), all.end());
    flushed_ = all.size();
    return added;
  }
  // Writes the queued records without keeping their bytes.
  void Discard() { Flush(); }

  CCatV5Part* part = nullptr;

private:
  std::size_t flushed_ = 0;
};

}  // namespace test
