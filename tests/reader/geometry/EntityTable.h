// A record table built in memory and lent to a part document, so that the
// curve and surface entities made by the part's factories read it: records
// carry decoded structures set by hand (as the decoders would leave them) or
// payloads decoded by the geometry library.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmDecode.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

namespace test::geometry {

class EntityTable {
public:
  explicit EntityTable(int level = 21) : t(level) {}
  ~EntityTable() {
    V5FileContext* c = part.GetFileContext();
    c->Records = nullptr;
    c->RecordCount = 0;
  }
  EntityTable(const EntityTable&) = delete;
  EntityTable& operator=(const EntityTable&) = delete;

  // A record with a copy of the decoded structure.
  template <class T>
  int Add(int type, const T& data, const std::vector<int>& children = {}) {
    const int i = t.Add(type, {}, children);
    void* d = CgmNewDecoded(sizeof(T));
    std::memcpy(d, &data, sizeof(T));
    t.At(i).Data = d;
    t.At(i).Decoded = 1;
    Lend();
    return i;
  }
  int AddBare(int type, const std::vector<int>& children = {}) {
    const int i = t.Add(type, {}, children);
    Lend();
    return i;
  }
  // The part that reads the table.
  CC5PartInside& Part() {
    Lend();
    return part;
  }
  const V5FileContext* Context() { return Part().GetFileContext(); }

  test::geom::Table t;

private:
  void Lend() {
    V5FileContext* c = part.GetFileContext();
    c->Records = t.c.Records;
    c->RecordCount = t.c.RecordCount;
    c->CgmLevel = t.c.CgmLevel;
  }
  CC5PartInside part;
};

}  // namespace test::geometry
