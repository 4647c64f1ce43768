// An independent check of a V5 file's table of contents against its storage
// records: every entry's kind, size and data block agree with themselves and
// with the file, every storage entry's data is a storage record of its own
// length and number, and every child a record lists is an entry of that kind
// and name. Written from the table and record layouts alone, not from the
// writer's code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "product/ProductFileTocReader.h"

namespace test {

struct TocStorageReport {
  std::vector<std::string> problems;  // empty when the file passes
  int storages = 0;                   // kind-1 entries checked
  int children = 0;                   // children listed by them
  std::map<int, int> parents;         // entry index -> storages that list it
};

// The entry's name as the storage record spells it: 16-bit big-endian units,
// a leading 0x0003 or 0x0005 unit dropped, up to the terminator.
inline std::string StorageChildName(const std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t bytes) {
  std::string name;
  for (std::uint32_t u = 0; u + 1 < bytes && at + u + 1 < file.size(); u += 2) {
    const unsigned unit = (unsigned{file[at + u]} << 8) | file[at + u + 1];
    if (unit == 0) break;
    if (u == 0 && (unit == 3 || unit == 5)) continue;
    name += static_cast<char>(unit & 0xFF);
  }
  return name;
}

inline std::string TableName(const TocEntryFields& e) {
  std::string name;
  for (char c : e.name) {
    if (c != 5) name += c;
  }
  return name;
}

inline TocStorageReport CheckTocAgainstStorages(const std::vector<std::uint8_t>& file) {
  TocStorageReport report;
  auto problem = [&report](const std::string& what) { report.problems.push_back(what); };
  if (file.size() < 16) {
    problem("file too short");
    return report;
  }
  const std::uint32_t tableAt = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                (std::uint32_t{file[10]} << 8) | file[11];
  const TocFields toc = ReadToc(file, tableAt);
  if (!toc.ok || toc.entries.size() != toc.count) {
    problem("table of contents unreadable");
    return report;
  }
  const auto& entries = toc.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TocEntryFields& e = entries[i];
    const std::string at = "entry " + std::to_string(i) + " " + TableName(e) + ": ";
    if (e.number != i + 2) problem(at + "number " + std::to_string(e.number));
    if (e.kind != 1 && e.kind != 2) problem(at + "kind " + std::to_string(e.kind));
    if (e.kind2 != e.kind || e.kind16 != e.kind) problem(at + "kind fields disagree");
    if (e.size2 != e.size) problem(at + "size fields disagree");
    if (e.block != (e.size != 0)) problem(at + "data block without data, or data without block");
    if (!e.block) {
      if (e.kind == 1) problem(at + "storage without data");
      continue;
    }
    const std::uint32_t offset = e.blockWords[1];
    if (e.blockWords[0] != 1 || e.blockWords[2] != e.size || e.blockWords[3] != e.size || e.blockWords[4] != 0)
      problem(at + "data block words");
    if (std::uint64_t{offset} + e.size > file.size()) {
      problem(at + "data past the end of the file");
      continue;
    }
    if (e.kind != 1) continue;
    // A storage record: total length, own number, child count, then per child
    // its record length, number, kind and name.
    ++report.storages;
    BigEndianCursor c(file, offset);
    const std::uint32_t total = c.U32();
    const std::uint32_t own = c.U32();
    const std::uint32_t count = c.U32();
    if (total != e.size) problem(at + "record length " + std::to_string(total) + " for size " + std::to_string(e.size));
    if (own != e.number) problem(at + "record names number " + std::to_string(own));
    for (std::uint32_t k = 0; k < count; ++k) {
      if (c.At() + 14 > std::size_t{offset} + e.size) {
        problem(at + "child " + std::to_string(k) + " past the record");
        break;
      }
      const std::uint32_t length = c.U32();
      const std::uint32_t number = c.U32();
      const std::uint16_t kind = c.U16();
      const std::uint32_t nameBytes = c.U32();
      const std::string name = StorageChildName(file, c.At(), nameBytes);
      c.Take(nameBytes);
      ++report.children;
      const std::string child = at + "child " + name + ": ";
      if (length != 14 + nameBytes) problem(child + "record length");
      if (number < 2 || number - 2 >= entries.size()) {
        problem(child + "number " + std::to_string(number) + " names no entry");
        continue;
      }
      const TocEntryFields& target = entries[number - 2];
      ++report.parents[static_cast<int>(number - 2)];
      if (kind != target.kind) {
        problem(child + "kind " + std::to_string(kind) + ", the table gives " + std::to_string(target.kind));
      }
      if (name != TableName(target)) problem(child + "the table names it " + TableName(target));
    }
    if (c.At() != std::size_t{offset} + e.size) problem(at + "children do not fill the record");
  }
  return report;
}

}  // namespace test
