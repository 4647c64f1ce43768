#include "part/BRepMap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/output/HexText.h"
#include "part/CatV5Part.h"

namespace {

// The flag byte of scopes and nodes: set for release indexes 2 to 13.
std::uint8_t MapFlag(int r) { return r >= 2 && r <= 13 ? 1 : 0; }

// The map records of one stream gathered little-endian in a block that goes to
// the stream in one write when it is full and at the end, instead of a write
// per number.
class MapRecordBuffer {
public:
  MapRecordBuffer(CCatV5Part& part, std::FILE* stream) : part_(part), stream_(stream) {}
  ~MapRecordBuffer() { Flush(); }
  MapRecordBuffer(const MapRecordBuffer&) = delete;
  MapRecordBuffer& operator=(const MapRecordBuffer&) = delete;

  void U8(std::uint8_t value) { *Room(1) = value; }
  void U16(std::uint16_t value) { Number(value); }
  void U32(std::uint32_t value) { Number(value); }
  // The bytes of a hex text (two digits a byte).
  void Hex(std::string_view hex) {
    const std::size_t count = hex.size() / 2;
    if (count == 0) return;
    if (count > kSize) {
      Flush();
      CCatiaV5File::WriteStreamHex(hex, stream_);
      return;
    }
    std::uint8_t* out = Room(count);
    std::memset(out, 0, count);
    HexToBytes(hex, out, count);
  }
  void Bytes(const std::uint8_t* data, std::size_t count) {
    if (count != 0) std::memcpy(Room(count), data, count);
  }
  void Flush() {
    if (used_ == 0) return;
    part_.WriteStreamBytes(buffer_, static_cast<int>(used_), stream_);
    used_ = 0;
  }
  // Room for the next `count` bytes (at most kSize), which the caller fills;
  // kSlack bytes more may be written past them (the next room overwrites them).
  std::uint8_t* Room(std::size_t count) {
    if (used_ + count > kSize) Flush();
    std::uint8_t* at = buffer_ + used_;
    used_ += count;
    return at;
  }

  static constexpr std::size_t kSize = 16 * 1024;
  static constexpr std::size_t kSlack = 32;

private:

  template <typename T>
  void Number(T value) {
    std::uint8_t* out = Room(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  CCatV5Part& part_;
  std::FILE* stream_;
  std::size_t used_ = 0;
  std::uint8_t buffer_[kSize + kSlack];
};

// Map record bytes laid out in room taken beforehand, the same calls as MapRecordBuffer's.
class MapRecordRoom {
public:
  explicit MapRecordRoom(std::uint8_t* at) : at_(at) {}
  void U8(std::uint8_t value) { *at_++ = value; }
  void U16(std::uint16_t value) { Number(value); }
  void U32(std::uint32_t value) { Number(value); }
  void Hex(std::string_view hex) {
    const std::size_t count = hex.size() / 2;
    std::memset(at_, 0, count);
    HexToBytes(hex, at_, count);
    at_ += count;
  }
  void Bytes(const std::uint8_t* data, std::size_t count) {
    if (count != 0) std::memcpy(at_, data, count);
    at_ += count;
  }

private:
  template <typename T>
  void Number(T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) *at_++ = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::uint8_t* at_;
};

// The node record before its name: id, length, scope, name size.
template <typename Out>
void PutNodeHead(Out& out, int r, std::uint32_t nodeId, std::uint32_t scopeId, std::size_t nameBytes) {
  out.U16(3);
  out.U32(nodeId);
  out.U32(BRepNodeRestLength(r, nameBytes));
  out.U32(scopeId);
  out.U16(0);
  out.U8(0);
  out.U16(static_cast<std::uint16_t>(nameBytes));
}

// The node record after its name: flag, cell tag.
template <typename Out>
void PutNodeTail(Out& out, int r, std::uint32_t cellTag, std::uint8_t flag) {
  out.U16(0);
  if (r <= 13) out.U8(flag);
  else out.U16(flag);
  out.U16(0);
  out.U16(1);
  out.U16(4);
  out.U32(cellTag);
  if (r >= 10) out.U8(0);
}

// Bytes of a node record's head, and at most of its tail.
constexpr std::size_t kNodeHeadBytes = 19;
constexpr std::size_t kNodeTailMostBytes = 16;

void StoreLE16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}
void StoreLE32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The node records of one scope: a head and a tail laid out once, of which a
// node changes only its id, length, name and cell tag.
class NodeRecordForm {
public:
  NodeRecordForm(int r, std::uint32_t scopeId, std::uint8_t flag) : r_(r), restBase_(BRepNodeRestLength(r, 0)) {
    MapRecordRoom head(head_);
    PutNodeHead(head, r, 0, scopeId, 0);
    MapRecordRoom tail(tail_);
    PutNodeTail(tail, r, 0, flag);
    tailBytes_ = r >= 10 ? (r <= 13 ? 14 : 15) : 13;
  }
  // Bytes of a node record whose name takes nameBytes.
  std::size_t RecordBytes(std::size_t nameBytes) const { return kNodeHeadBytes + nameBytes + tailBytes_; }
  // The record at out (RecordBytes of room and MapRecordBuffer::kSlack more,
  // which it may overwrite); the name has room for kNameRoom bytes. Fixed-size
  // copies: no call per record.
  void Put(std::uint8_t* out, std::uint32_t nodeId, const std::uint8_t* name, std::size_t nameBytes,
           std::uint32_t cellTag) const {
    std::memcpy(out, head_, kNodeHeadBytes);
    StoreLE32(out + 2, nodeId);
    StoreLE32(out + 6, restBase_ + static_cast<std::uint32_t>(nameBytes));
    StoreLE16(out + 17, static_cast<std::uint16_t>(nameBytes));
    out += kNodeHeadBytes;
    std::memcpy(out, name, kNameRoom);
    out += nameBytes;
    std::memcpy(out, tail_, kNodeTailMostBytes);
    StoreLE32(out + (r_ <= 13 ? 9 : 10), cellTag);
  }

  static constexpr std::size_t kNameRoom = 24;
  static_assert(kNameRoom <= MapRecordBuffer::kSlack && kNodeTailMostBytes <= MapRecordBuffer::kSlack);

private:
  int r_;
  std::uint32_t restBase_;
  std::size_t tailBytes_ = 0;
  std::uint8_t head_[kNodeHeadBytes] = {};
  std::uint8_t tail_[kNodeTailMostBytes] = {};
};

// The names of members numbered one after another: the digits of the last
// one carried up by one, instead of divided out again for each member.
class MemberNames {
public:
  // The bytes of the name Of made last.
  const std::uint8_t* Bytes() const { return bytes_; }
  // Makes the name of the member; its byte count.
  std::size_t Of(std::uint32_t member) {
    if (last_ == 0 || member != last_ + 1 || !CarryOne()) count_ = BRepMemberNameBytes(member, bytes_);
    last_ = member;
    return count_;
  }

private:
  // Adds one to the digits in place; false when they all were nines (one digit more).
  bool CarryOne() {
    for (std::size_t i = count_; i > 4; --i) {
      if (bytes_[i - 1] != '9') {
        ++bytes_[i - 1];
        return true;
      }
      bytes_[i - 1] = '0';
    }
    return false;
  }

  std::uint32_t last_ = 0;
  std::size_t count_ = 0;
  std::uint8_t bytes_[NodeRecordForm::kNameRoom] = {};
};

// The node records of a scope's numbered members (WriteBRepMapRecords's
// memberTags), from node id `nodeId` on. The members of one digit count share
// one record of which a member changes its node id, its name's digits (one up
// from the previous member's) and its cell tag: a fixed-size copy and three
// stores each.
void PutMemberNodes(MapRecordBuffer& out, const NodeRecordForm& form, std::uint32_t nodeId,
                    const std::vector<int>& tags, int r) {
  constexpr std::size_t kNameAt = kNodeHeadBytes;
  constexpr std::size_t kDigitsAt = kNameAt + 4;
  // Room for the longest record (ten digits) and the copy's fixed size.
  constexpr std::size_t kCopy = 64;
  static_assert(kCopy - (kNodeHeadBytes + 4 + 1 + 13) <= MapRecordBuffer::kSlack);
  std::uint8_t record[kCopy + NodeRecordForm::kNameRoom + kNodeTailMostBytes] = {};
  const std::size_t cellAt = r <= 13 ? 9 : 10;
  std::size_t digits = 0;
  std::size_t bytes = 0;
  std::uint32_t member = 0;
  // Lays out the record of `member` whole (its name of a new digit count).
  auto layOutRecord = [&] {
    std::uint8_t name[NodeRecordForm::kNameRoom] = {};
    const std::size_t nameBytes = BRepMemberNameBytes(member, name);
    digits = nameBytes - 4;
    bytes = form.RecordBytes(nameBytes);
    form.Put(record, nodeId, name, nameBytes, 0);
  };
  for (std::size_t k = 0; k < tags.size(); ++k, ++nodeId) {
    ++member;
    bool carried = member > 1;
    if (carried) {
      // One up in the digits; all nines take one digit more.
      std::size_t i = kDigitsAt + digits;
      while (i > kDigitsAt && record[i - 1] == '9') record[--i] = '0';
      if (i > kDigitsAt) ++record[i - 1];
      else carried = false;
    }
    if (!carried) layOutRecord();
    std::uint8_t* at = out.Room(bytes);
    std::memcpy(at, record, kCopy);
    StoreLE32(at + 2, nodeId);
    StoreLE32(at + kDigitsAt + digits + cellAt, static_cast<std::uint32_t>(tags[k]));
  }
}

}  // namespace

std::uint32_t BRepScopeRestLength(int r, std::size_t nodeCount) {
  const std::uint32_t base = r <= 9 ? 28 : (r == 10 ? 32 : 36);
  return base + 4 * static_cast<std::uint32_t>(nodeCount);
}

std::uint32_t BRepNodeRestLength(int r, std::size_t nameBytes) {
  const std::uint32_t base = r <= 9 ? 22 : (r <= 13 ? 23 : 24);
  return base + static_cast<std::uint32_t>(nameBytes);
}

std::uint32_t TakeBRepScopeIds(CCatV5Part& part, std::size_t memberCount) {
  const auto n = static_cast<int>(memberCount);
  const auto scope = static_cast<std::uint32_t>(part.m_geometryNumbers[CCatV5Part::kBRepMapId]);
  part.m_geometryNumbers[CCatV5Part::kBRepMapId] += n + 1;
  part.m_geometryNumbers[CCatV5Part::kNodeTotal] += n;
  return scope;
}

std::size_t BRepMemberNameBytes(std::size_t member, std::uint8_t* out) {
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + member % 10);
    member /= 10;
  } while (member != 0);
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(count >> (8 * i));
  for (std::size_t i = 0; i < count; ++i) out[4 + i] = static_cast<std::uint8_t>(digits[count - 1 - i]);
  return 4 + count;
}

std::string BRepMemberName(std::size_t member) {
  std::uint8_t bytes[24];
  const std::size_t count = BRepMemberNameBytes(member, bytes);
  std::string hex;
  for (std::size_t i = 0; i < count; ++i) AppendHexByte(bytes[i], hex);
  return hex;
}

void WriteBRepMapRecords(CCatV5Part& part, const BRepScopeRecord& scope, const std::vector<int>& memberTags) {
  const int r = part.m_releaseIndex;
  std::FILE* scopes = part.m_objectStream1;
  std::FILE* nodes = part.m_objectStream2;
  // Map records are little-endian whatever the file's byte-order state.
  const std::uint8_t swap = part.m_swap;
  part.m_swap = 0;
  ++part.m_geometryNumbers[CCatV5Part::kScopeTotal];
  part.m_highestScopeId = std::max(part.m_highestScopeId, scope.scopeId);

  const std::uint8_t flag = scope.flagCleared     ? std::uint8_t{0}
                            : scope.flagUnbounded ? static_cast<std::uint8_t>(r >= 2 ? 1 : 0)
                                                  : MapFlag(r);
  {
    MapRecordBuffer scopeOut(part, scopes);
    MapRecordBuffer nodeOut(part, nodes);
    scopeOut.U16(2);
    scopeOut.U32(scope.scopeId);
    const std::size_t own = scope.nodes.size() + memberTags.size();
    const std::size_t listed = scope.sharedNodeIds.size() + own;
    scopeOut.U32(BRepScopeRestLength(r, listed));
    scopeOut.U8(0);
    scopeOut.Hex(scope.classHex);
    scopeOut.U16(4);
    scopeOut.U32(scope.featureTag);
    scopeOut.U8(flag);
    if (r <= 9) scopeOut.U16(static_cast<std::uint16_t>(listed));
    else scopeOut.U32(static_cast<std::uint32_t>(listed));
    for (std::uint32_t id : scope.sharedNodeIds) scopeOut.U32(id);
    // The scope's own node ids, a buffer's room at a time.
    for (std::size_t i = 0; i < own;) {
      const std::size_t step = std::min(own - i, MapRecordBuffer::kSize / 4);
      std::uint8_t* out = scopeOut.Room(4 * step);
      for (std::size_t k = 0; k < step; ++k, ++i) {
        StoreLE32(out + 4 * k, scope.scopeId + 1 + static_cast<std::uint32_t>(i));
      }
    }
    scopeOut.U16(0);
    scopeOut.U16(1);
    scopeOut.U16(4);
    scopeOut.U32(scope.cellTag);
    if (r >= 10) scopeOut.U16(0);
    if (r >= 11) scopeOut.U32(0);
    // The scope goes out before its nodes, as it would were both one stream.
    scopeOut.Flush();

    const NodeRecordForm form(r, scope.scopeId, flag);
    MemberNames names;
    for (std::size_t i = 0; i < scope.nodes.size(); ++i) {
      const BRepNodeRecord& node = scope.nodes[i];
      const std::uint32_t nodeId = scope.scopeId + 1 + static_cast<std::uint32_t>(i);
      if (node.memberNumber != 0) {
        const std::size_t nameBytes = names.Of(node.memberNumber);
        form.Put(nodeOut.Room(form.RecordBytes(nameBytes)), nodeId, names.Bytes(), nameBytes, node.cellTag);
        continue;
      }
      // A name of its own, as hex text: a record of any size.
      const std::string_view nameHex = node.nameHex != nullptr ? node.nameHex : "";
      const std::size_t nameBytes = nameHex.size() / 2;
      PutNodeHead(nodeOut, r, nodeId, scope.scopeId, nameBytes);
      nodeOut.Hex(nameHex);
      PutNodeTail(nodeOut, r, node.cellTag, flag);
    }
    PutMemberNodes(nodeOut, form, scope.scopeId + 1 + static_cast<std::uint32_t>(scope.nodes.size()),
                   memberTags, r);
  }
  part.m_swap = swap;
}
