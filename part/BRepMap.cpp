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
  // Room for the next `count` bytes (at most kSize), which the caller fills.
  std::uint8_t* Room(std::size_t count) {
    if (used_ + count > kSize) Flush();
    std::uint8_t* at = buffer_ + used_;
    used_ += count;
    return at;
  }

  static constexpr std::size_t kSize = 16 * 1024;

private:

  template <typename T>
  void Number(T value) {
    std::uint8_t* out = Room(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  CCatV5Part& part_;
  std::FILE* stream_;
  std::size_t used_ = 0;
  std::uint8_t buffer_[kSize];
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

// One node record of the map, into either form of output.
template <typename Out>
void PutNodeRecord(Out& out, int r, std::uint32_t nodeId, std::uint32_t scopeId, const BRepNodeRecord& node,
                   const std::uint8_t* name, std::string_view nameHex, std::size_t nameBytes, std::uint8_t flag) {
  // Read before the writes: the output's bytes could otherwise alias the node.
  const bool memberName = node.memberNumber != 0;
  out.U16(3);
  out.U32(nodeId);
  out.U32(BRepNodeRestLength(r, nameBytes));
  out.U32(scopeId);
  out.U16(0);
  out.U8(0);
  out.U16(static_cast<std::uint16_t>(nameBytes));
  if (memberName) {
    out.Bytes(name, nameBytes);
  } else {
    out.Hex(nameHex);
  }
  out.U16(0);
  if (r <= 13) out.U8(flag);
  else out.U16(flag);
  out.U16(0);
  out.U16(1);
  out.U16(4);
  out.U32(node.cellTag);
  if (r >= 10) out.U8(0);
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

void WriteBRepMapRecords(CCatV5Part& part, const BRepScopeRecord& scope) {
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
    const std::size_t listed = scope.sharedNodeIds.size() + scope.nodes.size();
    scopeOut.U32(BRepScopeRestLength(r, listed));
    scopeOut.U8(0);
    scopeOut.Hex(scope.classHex);
    scopeOut.U16(4);
    scopeOut.U32(scope.featureTag);
    scopeOut.U8(flag);
    if (r <= 9) scopeOut.U16(static_cast<std::uint16_t>(listed));
    else scopeOut.U32(static_cast<std::uint32_t>(listed));
    for (std::uint32_t id : scope.sharedNodeIds) scopeOut.U32(id);
    for (std::size_t i = 0; i < scope.nodes.size(); ++i) {
      scopeOut.U32(scope.scopeId + 1 + static_cast<std::uint32_t>(i));
    }
    scopeOut.U16(0);
    scopeOut.U16(1);
    scopeOut.U16(4);
    scopeOut.U32(scope.cellTag);
    if (r >= 10) scopeOut.U16(0);
    if (r >= 11) scopeOut.U32(0);
    // The scope goes out before its nodes, as it would were both one stream.
    scopeOut.Flush();

    for (std::size_t i = 0; i < scope.nodes.size(); ++i) {
      const BRepNodeRecord& node = scope.nodes[i];
      std::uint8_t name[24];
      const std::string_view nameHex = node.nameHex != nullptr ? node.nameHex : "";
      const std::size_t nameBytes =
          node.memberNumber != 0 ? BRepMemberNameBytes(node.memberNumber, name) : nameHex.size() / 2;
      const std::uint32_t nodeId = scope.scopeId + 1 + static_cast<std::uint32_t>(i);
      // The id, the length and what the length counts: one room for the whole record when it fits.
      const std::size_t recordBytes = 10 + BRepNodeRestLength(r, nameBytes);
      if (recordBytes <= MapRecordBuffer::kSize) {
        MapRecordRoom room(nodeOut.Room(recordBytes));
        PutNodeRecord(room, r, nodeId, scope.scopeId, node, name, nameHex, nameBytes, flag);
      } else {
        PutNodeRecord(nodeOut, r, nodeId, scope.scopeId, node, name, nameHex, nameBytes, flag);
      }
    }
  }
  part.m_swap = swap;
}
