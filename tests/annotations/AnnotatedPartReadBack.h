// Writing a part with annotations and reading it back through the reader:
// the table of contents (every stream and storage with its size), the
// container directory ("Data") entry by entry at the positions of the object
// index ("Indexe"), and the number of objects in each annotation stream.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace annotated_part {

// The streams of the three annotation lists and the container directory.
inline constexpr const char* kFirstListStream = "Cont_ad82fa52_550_4435e9a9_949";
inline constexpr const char* kSecondListStream = "Cont_ad82fa52_550_4435e9a9_94c";
inline constexpr const char* kThirdListStream = "Cont_ad82fa52_550_4435e9a9_955";
inline constexpr const char* kDirectoryStream = "Data";
// Item tag of a directory entry's names (container name, zero, type name, zero).
inline constexpr std::uint16_t kNamesTag = 8321;

// One record of the container directory as the reader's data-entry parser reads it.
struct DirectoryRecord {
  std::int64_t position = 0;  // 8-byte units, from 1, as the object index gives it
  bool read = false;          // the reader's parser took the record
  int items = 0;
  std::string name;  // container name and type of an entry ("" for the other records)
  std::string type;
};

struct ReadBack {
  bool opened = false;  // the full open (V5FileOpen)
  std::map<std::string, test::Bytes> streams;      // by name, the first of a name
  std::map<std::string, std::int64_t> tocSizes;    // by name, the first of a name
  std::vector<DirectoryRecord> directory;           // one per object index record
  // Objects of the first, second and third annotation lists' streams; -1 when unread.
  int objects[3] = {-1, -1, -1};
};

// A compact integer: one byte 0x81 + v below 80, two bytes 0xD100 + v up to 5119; -1 otherwise.
inline int CompactInt(const test::Bytes& b, std::size_t at) {
  if (at >= b.size()) return -1;
  if (b[at] >= 0x81 && b[at] <= 0xD0) return b[at] - 0x81;
  if (b[at] >= 0xD1 && b[at] <= 0xE4 && at + 1 < b.size()) return ((b[at] << 8) | b[at + 1]) - 0xD100;
  return -1;
}

// The object count of an annotation list's stream: after the compact head
// below release index 7; from 7 after the header (whose build text follows the
// release) and its type section: the empty 7C 03 07 00 00 00 FE, or from release
// index 11 the descriptor table 7C 0C with its u32 length.
inline int ObjectCount(const test::Bytes& stream, int release) {
  if (release <= 6) return CompactInt(stream, 6);
  // "OSMX", the version byte and 82, two inline texts, the byte block after the
  // build text (E7 and one byte), four more bytes from version A6, the u32 offset.
  std::size_t at = 6;
  for (int text = 0; text < 2; ++text) {
    if (at >= stream.size()) return -1;
    if (stream[at] == 0) {
      if (at + 5 > stream.size()) return -1;
      at += 5 + (stream[at + 1] | stream[at + 2] << 8 | stream[at + 3] << 16 | static_cast<std::size_t>(stream[at + 4]) << 24);
    } else if (stream[at] <= 0x31) {
      at += stream[at];
    } else {
      return -1;
    }
  }
  if (release >= 8) at += 2;
  if (stream.size() > 4 && stream[4] >= 0xA6) at += 4;
  at += 4;
  if (at + 6 > stream.size() || stream[at] != 0x7C) return -1;
  const std::size_t length =
      stream[at + 2] | stream[at + 3] << 8 | stream[at + 4] << 16 | static_cast<std::size_t>(stream[at + 5]) << 24;
  return CompactInt(stream, at + length);
}

// One directory record parsed alone by the reader, at its index position.
inline DirectoryRecord ParseRecord(const test::Bytes& data, const V5FileIndexRecord& index, std::int32_t swapBytes) {
  DirectoryRecord record;
  record.position = index.Longs[kV5IndexDataPositionWord];
  const std::int64_t offset = (record.position - 1) * 8;
  if (offset < 0 || offset >= static_cast<std::int64_t>(data.size())) return record;
  V5FileContext one;
  V5FileInitContext(&one, 0);
  one.SwapBytes = swapBytes;
  V5FileIndexRecord at = index;
  at.Longs[kV5IndexDataPositionWord] = 1;
  at.References = nullptr;
  one.IndexData = &at;
  one.PropertyEntryCount = 1;
  V5FileDataEntry* entries = nullptr;
  const int length = static_cast<int>(data.size() - static_cast<std::size_t>(offset));
  record.read = V5FileParseDataStream(data.data() + offset, length, &entries, &one) == 0 && entries != nullptr;
  if (record.read) {
    record.items = entries[0].Shorts[1];
    for (int i = 0; i < record.items; ++i) {
      const V5FileDataItem& item = entries[0].Items[i];
      if (item.Tag != kNamesTag) continue;
      const char* names = reinterpret_cast<const char*>(item.Data);
      record.name = names;
      if (record.name.size() + 1 < item.Length) record.type = names + record.name.size() + 1;
    }
    V5FileFreeDataTable(entries, &one);
  }
  std::free(entries);
  one.IndexData = nullptr;
  one.PropertyEntryCount = 0;
  V5FileFreeContext(&one);
  return record;
}

// Everything the reader gives of the file at the release index.
inline ReadBack Read(const std::string& path, int release) {
  ReadBack r;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  r.opened = V5FileOpen(path.c_str(), &c, 1) == 0;
  // After a failed open the directory and the tables read so far stay in the context.
  std::FILE* file = c.DirEntryCount > 0 ? V5FileOpenRead(&c) : nullptr;
  for (int i = 0; file != nullptr && i < c.DirEntryCount; ++i) {
    char* name = nullptr;
    unsigned char* data = nullptr;
    const int n = V5FileReadStreamData(file, i, &data, &c);
    if (V5FileNarrowName(c.DirEntries[i].Name, &name) >= 0 && name != nullptr && !r.tocSizes.count(name)) {
      r.tocSizes[name] = n;
      r.streams[name] = n > 0 && data != nullptr ? test::Bytes(data, data + n) : test::Bytes();
    }
    std::free(name);
    std::free(data);
  }
  if (file != nullptr) std::fclose(file);
  const test::Bytes& data = r.streams[kDirectoryStream];
  for (int k = 0; c.IndexData != nullptr && k < c.PropertyEntryCount; ++k) {
    r.directory.push_back(ParseRecord(data, c.IndexData[k], c.SwapBytes));
  }
  const char* lists[] = {kFirstListStream, kSecondListStream, kThirdListStream};
  for (int i = 0; i < 3; ++i) {
    const auto it = r.streams.find(lists[i]);
    if (it != r.streams.end()) r.objects[i] = ObjectCount(it->second, release);
  }
  V5FileClose(&c);
  return r;
}

// The names of the directory's container entries, in order.
inline std::vector<std::string> Containers(const ReadBack& r) {
  std::vector<std::string> names;
  for (const DirectoryRecord& record : r.directory) {
    if (!record.name.empty()) names.push_back(record.name + "/" + record.type);
  }
  return names;
}

// A malloc copy of a text, as the annotation classes own their strings.
inline char* HostText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

// The demo's text on the work part: two lines, framed, its leader at (50, 50).
inline int FramedText(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 2;
  text.lines = new K7RText[2];
  text.lines[0].text = HostText("Cube 100 x 100 x 100");
  text.lines[1].text = HostText("Annotated");
  text.textProperties.frameType = 1;
  text.viewSet.leaderPosition[0] = 50.0;
  text.viewSet.leaderPosition[1] = 50.0;
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  return module.SetAnnotation(&text);
}

// Writes the cube of the demo in its own session, then lets `annotate` set
// its annotations on the work part (its result 0 means all were taken); the
// close result, or -1 when the part could not be made or an annotation failed.
inline int WriteAnnotatedCube(int release, const std::string& path,
                              const std::function<int(CCatV5Module&)>& annotate) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  int result = -1;
  if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) == 0 &&
      module->CreateV5File(file.data(), false) > 0) {
    const v5demo::Written cube = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    const int annotated = cube.body > 0 ? annotate(*module) : -1;
    result = module->CloseV5File(0);
    if (annotated != 0) result = -1;
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

}  // namespace annotated_part

namespace annotated_part {

// As WriteAnnotatedCube, with `hooks` called on the cube's faces and edge
// curves while it is written (annotations on the topology), then `annotate`;
// with `sheet` the cube's faces make a sheet instead of a solid.
inline int WriteAnnotatedCubeWithHooks(int release, const std::string& path, const v5demo::TopologyHooks& hooks,
                                       const std::function<int(CCatV5Module&)>& annotate, bool sheet = false) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  int result = -1;
  if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) == 0 &&
      module->CreateV5File(file.data(), false) > 0) {
    int body = 0;
    if (sheet) {
      std::vector<int> faces = v5demo::WriteFaces(v5demo::Handles(), v5demo::Cube(), hooks);
      CK7RShell shell;
      int shells[1] = {v5demo::WriteShell(shell, faces, false)};
      body = CK7RSheetBody().CreateEntity(1, shells, nullptr, "Cube");
    } else {
      body = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks).body;
    }
    const int annotated = body > 0 ? annotate(*module) : -1;
    result = module->CloseV5File(0);
    if (annotated != 0) result = -1;
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

}  // namespace annotated_part

namespace annotated_part {

// Gives the text one line, a copy the text owns.
inline void OneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = HostText(line);
}

// The cube with the text "Face" on face `face` and "Edge" on edge `edge` (both
// from 0, in the model's order); the annotation numbers the two texts got go
// to `numbers` when it is given. With `sheet` the faces make a sheet.
inline int WriteCubeWithFaceAndEdgeTexts(int release, const std::string& path, std::size_t face, std::size_t edge,
                                         int* numbers = nullptr, bool sheet = false) {
  v5demo::TopologyHooks hooks;
  hooks.face = [&](CK7RFace& f, std::size_t i) {
    if (i != face) return;
    K7RDrwText text;
    OneLine(text, "Face");
    const int n = f.SetAnnotation(&text);
    if (numbers != nullptr) numbers[0] = n;
  };
  hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t i) {
    if (i != edge) return;
    K7RDrwText text;
    OneLine(text, "Edge");
    const int n = curve.SetAnnotation(&text);
    if (numbers != nullptr) numbers[1] = n;
  };
  return WriteAnnotatedCubeWithHooks(release, path, hooks, [](CCatV5Module&) { return 0; }, sheet);
}

}  // namespace annotated_part
