// A record table built in memory for the decoder tests: records of a type
// with exact payloads (a read past the end is an overrun) and child lists,
// at a chosen level, released with what their decoders hung on them.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "tests/reader/file/CgmStreamBuilder.h"

namespace test::geom {

using test::Bytes;
using test::cgm::Out;

class Table {
public:
  explicit Table(int level, double extent = 1e6) {
    V5FileInitContext(&c, 0);
    c.CgmLevel = level;
    c.ModelValueA = extent;
  }
  ~Table() {
    for (CgmRecord* r : records_) {
      CgmDiscardDecoded(r->Type, r->Data);
      std::free(r->Payload);
      std::free(r->Children);
      delete r;
    }
    c.Records = nullptr;
    c.RecordCount = 0;
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // The index of the new record.
  int Add(int type, const Bytes& payload, const std::vector<int>& children = {}) {
    auto* r = new CgmRecord{};
    r->Type = type;
    r->Size = static_cast<std::int32_t>(payload.size());
    r->Payload = static_cast<unsigned char*>(std::malloc(payload.empty() ? 1 : payload.size()));
    if (!payload.empty()) std::memcpy(r->Payload, payload.data(), payload.size());
    r->ChildCount = static_cast<std::int32_t>(children.size());
    if (!children.empty()) {
      r->Children = static_cast<std::int32_t*>(std::malloc(children.size() * sizeof(std::int32_t)));
      for (std::size_t k = 0; k < children.size(); ++k) r->Children[k] = children[k];
    }
    r->Tag = static_cast<std::uint32_t>(records_.size() + 1);
    records_.push_back(r);
    originals_.push_back(payload);
    c.Records = records_.data();
    c.RecordCount = static_cast<std::int32_t>(records_.size());
    return static_cast<int>(records_.size()) - 1;
  }
  // Gives the record the first `length` bytes of its payload as added, in an exact block.
  void Cut(int index, std::size_t length) {
    CgmRecord* r = records_[static_cast<std::size_t>(index)];
    const Bytes& original = originals_[static_cast<std::size_t>(index)];
    if (length > original.size()) length = original.size();
    auto* bytes = static_cast<unsigned char*>(std::malloc(length == 0 ? 1 : length));
    if (length != 0) std::memcpy(bytes, original.data(), length);
    std::free(r->Payload);
    r->Payload = bytes;
    r->Size = static_cast<std::int32_t>(length);
    CgmDiscardDecoded(r->Type, r->Data);
    r->Data = nullptr;
    r->Decoded = 0;
  }
  CgmRecord& At(int index) { return *records_[static_cast<std::size_t>(index)]; }

  V5FileContext c;

private:
  std::vector<CgmRecord*> records_;
  std::vector<Bytes> originals_;
};

inline Bytes Doubles(std::initializer_list<double> values) {
  Out o;
  for (double d : values) o.F64(d);
  return o.b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace test::geom
