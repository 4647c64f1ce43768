#include "part/BRepMap.h"

#include <algorithm>
#include <string>

#include "core/output/HexText.h"
#include "part/CatV5Part.h"

namespace {

// The flag byte of scopes and nodes: set for release indexes 2 to 13.
std::uint8_t MapFlag(int r) { return r >= 2 && r <= 13 ? 1 : 0; }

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

std::string BRepMemberName(std::size_t member) {
  const std::string digits = std::to_string(member);
  std::string hex;
  AppendHexU32(static_cast<std::uint32_t>(digits.size()), hex);
  for (char c : digits) AppendHexByte(static_cast<std::uint8_t>(c), hex);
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
  part.WriteStreamU16(2, scopes);
  part.WriteStreamU32(scope.scopeId, scopes);
  part.WriteStreamU32(BRepScopeRestLength(r, scope.nodes.size()), scopes);
  part.WriteStreamU8(0, scopes);
  CCatiaV5File::WriteStreamHex(scope.classHex, scopes);
  part.WriteStreamU16(4, scopes);
  part.WriteStreamU32(scope.featureTag, scopes);
  part.WriteStreamU8(flag, scopes);
  if (r <= 9) part.WriteStreamU16(static_cast<std::uint16_t>(scope.nodes.size()), scopes);
  else part.WriteStreamU32(static_cast<std::uint32_t>(scope.nodes.size()), scopes);
  for (std::size_t i = 0; i < scope.nodes.size(); ++i) {
    part.WriteStreamU32(scope.scopeId + 1 + static_cast<std::uint32_t>(i), scopes);
  }
  part.WriteStreamU16(0, scopes);
  part.WriteStreamU16(1, scopes);
  part.WriteStreamU16(4, scopes);
  part.WriteStreamU32(scope.cellTag, scopes);
  if (r >= 10) part.WriteStreamU16(0, scopes);
  if (r >= 11) part.WriteStreamU32(0, scopes);

  for (std::size_t i = 0; i < scope.nodes.size(); ++i) {
    const BRepNodeRecord& node = scope.nodes[i];
    const std::size_t nameBytes = node.nameHex.size() / 2;
    part.WriteStreamU16(3, nodes);
    part.WriteStreamU32(scope.scopeId + 1 + static_cast<std::uint32_t>(i), nodes);
    part.WriteStreamU32(BRepNodeRestLength(r, nameBytes), nodes);
    part.WriteStreamU32(scope.scopeId, nodes);
    part.WriteStreamU16(0, nodes);
    part.WriteStreamU8(0, nodes);
    part.WriteStreamU16(static_cast<std::uint16_t>(nameBytes), nodes);
    CCatiaV5File::WriteStreamHex(node.nameHex, nodes);
    part.WriteStreamU16(0, nodes);
    if (r <= 13) part.WriteStreamU8(flag, nodes);
    else part.WriteStreamU16(flag, nodes);
    part.WriteStreamU16(0, nodes);
    part.WriteStreamU16(1, nodes);
    part.WriteStreamU16(4, nodes);
    part.WriteStreamU32(node.cellTag, nodes);
    if (r >= 10) part.WriteStreamU8(0, nodes);
  }
  part.m_swap = swap;
}
