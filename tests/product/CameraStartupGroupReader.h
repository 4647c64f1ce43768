// Reading the camera start-up group of a written file through its table of
// contents, shared by the part and product tests of the group.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/output/HexText.h"
#include "product/ProductFileTocReader.h"

namespace test::startup {

using Bytes = std::vector<std::uint8_t>;

inline int RunDemo(const std::string& command, const std::string& path, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " + std::to_string(release) +
                           " \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(line.c_str());
}

inline Bytes FromHex(const std::string& hex) {
  Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

// The group as a file holds it: the entries from its storage to its property
// sets, and their bytes.
struct Group {
  bool found = false;
  std::string storageName;
  std::uint32_t own = 0;
  std::vector<std::uint32_t> kinds;
  std::vector<std::string> names;
  Bytes storage, stream, storageProperty, propertySets;
};

// The file's table of contents, at the offset its first block gives (not ok
// for a file too short to hold one).
inline test::TocFields FileToc(const Bytes& file) {
  if (file.size() < 16) return {};
  const std::uint32_t tableAt = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                (std::uint32_t{file[10]} << 8) | file[11];
  return test::ReadToc(file, tableAt);
}

// The bytes of an entry's data, empty when it has none or they lie outside the file.
inline Bytes EntryBytes(const Bytes& file, const test::TocEntryFields& e) {
  const std::size_t at = e.blockWords[1];
  if (!e.block || at + e.size > file.size()) return Bytes{};
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + e.size));
}

inline Group FindGroup(const Bytes& file) {
  Group g;
  const test::TocFields toc = FileToc(file);
  if (!toc.ok) return g;
  auto bytesOf = [&file](const test::TocEntryFields& e) { return EntryBytes(file, e); };
  const std::string marker = "CameraStartupContainer";
  for (std::size_t i = 2; i + 1 < toc.entries.size(); ++i) {
    if (toc.entries[i].name != "CATStorageProperty") continue;
    const Bytes property = bytesOf(toc.entries[i]);
    if (std::search(property.begin(), property.end(), marker.begin(), marker.end()) == property.end()) continue;
    const test::TocEntryFields& storage = toc.entries[i - 2];
    g.found = true;
    g.storageName = storage.name;
    g.own = storage.number;
    for (std::size_t k = i - 2; k <= i + 1; ++k) {
      g.kinds.push_back(toc.entries[k].kind);
      g.names.push_back(toc.entries[k].name);
    }
    g.storage = bytesOf(storage);
    g.stream = bytesOf(toc.entries[i - 1]);
    g.storageProperty = property;
    g.propertySets = bytesOf(toc.entries[i + 1]);
    break;
  }
  return g;
}

// The storage property with its identifier (the 16 bytes after 3B 10) and its
// 42-byte head left out: what every saved file of every release shares.
inline Bytes StoragePropertyCore(const Bytes& p) {
  if (p.size() < 42 + 27) return {};
  Bytes out(p.begin() + 42, p.end() - 27);
  out.insert(out.end(), p.end() - 11, p.end());
  return out;
}

}  // namespace test::startup
