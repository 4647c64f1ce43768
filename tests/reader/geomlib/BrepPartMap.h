// A saved part's B-rep map read as the loader reads it: the feature block
// parsed from "CATPrtCont", owner level = the geometry table's level - 2.
#pragma once

#include <string>

#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

namespace brep_test {

// A part's map read as the loader reads it: the feature block parsed from
// "CATPrtCont", owner level = the geometry table's level - 2.
struct SampleMap {
  explicit SampleMap(const std::string& path)
      : features(&featureContext, nullptr, 0) {
    V5FileContext c;
    test::LoadPartGeometry(path, &c);
    level = c.CgmLevel - 2;
    V5FileClose(&c);
    featureBytes = ReadNamedStream(path, "CATPrtCont");
    const unsigned char* p = featureBytes.data();
    CC5SpecBlock::AttachStream(&features, &p, static_cast<std::uint32_t>(featureBytes.size()), kCC5PartContainer);
    parseMessage = Thrown([&] { CC5SpecBlock::Parse(&features); });
    bytes = ReadNamedStream(path, "CATMFBRP");
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    CC5MfBrpBlock::SetSources(&block, &stream, &features);
    CC5MfBrpBlock::SetOwnerLevel(&block, level);
    message = Thrown([&] { result = CC5MfBrpBlock::Read(&block); });
  }
  std::int32_t IntAt(std::size_t at) const {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  }
  V5FileContext featureContext;
  Bytes featureBytes;
  CC5SpecBlock features;
  std::string parseMessage;
  int level = 0;
  Bytes bytes;
  CC5MfBrpStream stream;
  CC5MfBrpBlock block;
  std::string message;
  int result = -1;
};

}  // namespace brep_test
