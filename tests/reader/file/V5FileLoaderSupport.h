// Synthetic documents for the loader tests: containers with their own "Cont_"
// streams or inline bytes, around the bookkeeping streams of the file builder,
// and a document with its feature block table and hooks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileLoader.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/CgmStreamBuilder.h"
#include "tests/reader/file/V5FileBuilder.h"

namespace test::load {

using test::v5::Bytes;

struct Box {
  std::string name;
  Bytes bytes = {};
  bool inlined = false;
  std::vector<test::v5::DataItem> items = {};  // more items of the container's entry
};

// A feature container that the spec layer parses into a block.
inline Bytes GoodFeatures() { return {'S', 'P', 'E', 'C', 0x8D, 0x82, 0x81, 0xDE}; }

// An empty "CGMGeom" stream of that level.
inline Bytes Geometry(int level) {
  test::cgm::Stream s;
  s.level = level;
  s.records.clear();
  return test::cgm::Build(s);
}

// Container k has the identifier (k+1 in hex)_0_0_0 and, unless it is inline or has no
// bytes, a stream "Cont_k+1_0_0_0" after the bookkeeping streams.
inline std::vector<test::v5::Stream> Streams(const std::vector<Box>& boxes, const test::v5::Bookkeeping& keeping = {},
                                             const std::vector<test::v5::Stream>& more = {}) {
  std::vector<test::v5::Container> containers;
  std::vector<test::v5::Stream> data;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const Box& b = boxes[k];
    test::v5::Container c{b.name, test::v5::Identifier(static_cast<std::uint32_t>(k + 1), 0, 0, 0)};
    c.extraItems = b.items;
    if (b.inlined) {
      c.inlineData = b.bytes;
      c.hasInline = true;
    } else if (!b.bytes.empty()) {
      char id[32];
      std::snprintf(id, sizeof id, "Cont_%zx_0_0_0", k + 1);
      data.push_back({id, b.bytes});
    }
    containers.push_back(c);
  }
  std::vector<test::v5::Stream> streams = test::v5::BookkeepingStreams(containers, keeping);
  streams.insert(streams.end(), data.begin(), data.end());
  streams.insert(streams.end(), more.begin(), more.end());
  return streams;
}

// One document being loaded: its file, context, feature table and hooks.
class Loaded {
public:
  Loaded() {
    V5FileInitContext(&c, 0);
    CC5CreateBlockTable(&holder);
    d.BlockTable = holder.blockTable;
    d.Owner = this;
    d.OpenCgr = &Loaded::OpenCgr;
    CC5SetLastError(0);
  }
  ~Loaded() {
    V5FileFreeDocument(&d);
    CC5DeleteBlockTable(&holder);
    V5FileFreeContext(&c);
    CC5SetLastError(0);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;

  // Writes the document, binds it as a part and loads it in that mode.
  int Load(const std::vector<test::v5::Stream>& streams, int mode = 0, int type = 0) {
    return LoadBytes(test::v5::BuildDocument(streams), mode, type);
  }
  int LoadBytes(const Bytes& file, int mode = 0, int type = 0) {
    path = dir.File("doc.CATPart");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (V5FileBindPath(path.c_str(), nullptr, &c) != 0) return -100;
    c.DocumentType = type;
    return V5FileLoadDocument(&c, &d, mode);
  }
  CC5SpecBlock* Slot(int slot) const { return holder.blockTable != nullptr ? holder.blockTable[slot] : nullptr; }
  int FilledSlots() const {
    int mask = 0;
    for (int s = 0; s < kCC5BlockTableSlots; ++s)
      if (Slot(s) != nullptr) mask |= 1 << s;
    return mask;
  }

  static void OpenCgr(unsigned char** data, std::uint32_t size, int release, int platform, void* owner) {
    auto* self = static_cast<Loaded*>(owner);
    self->cgrCalls.push_back({Bytes(*data, *data + size), release, platform, *data});
    std::free(*data);
    *data = nullptr;
  }
  struct CgrCall {
    Bytes bytes;
    int release;
    int platform;
    const unsigned char* pointer;
  };

  test::TempDir dir;
  std::string path;
  V5FileContext c;
  CC5BlockHolder holder;
  V5FileDocument d;
  std::vector<CgrCall> cgrCalls;
};

}  // namespace test::load
