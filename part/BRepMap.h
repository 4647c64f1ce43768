// Records of the part's B-rep map: one scope record per body or wireframe
// feature in "mfb1" and one node record per member in "mfb2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCatiaV5File;
class CCatV5Part;

// Class bytes of the scope of a solid or sheet body (a named plane's sheet included).
inline constexpr const char* kBRepBodyScopeClass = "9899A54150F20D00";

// One member of a scope: its name (hex text of the name bytes, possibly empty;
// a text that outlives the record) and the geometry object it stands for. A
// member number other than 0 names it BRepMemberName(memberNumber) instead, so
// the many members of a body take no text of their own.
struct BRepNodeRecord {
  const char* nameHex = "";
  std::uint32_t cellTag = 0;
  std::uint32_t memberNumber = 0;
};

// A scope with its members; node i (from 0) has the id scopeId + 1 + i.
struct BRepScopeRecord {
  std::uint32_t scopeId = 0;
  std::string classHex;  // 8 bytes as hex text
  std::uint32_t featureTag = 0;
  std::uint32_t cellTag = 0;
  std::vector<BRepNodeRecord> nodes;
  // Nodes of other scopes that this scope lists too, ahead of its own; their
  // records go out with their own scope.
  std::vector<std::uint32_t> sharedNodeIds;
  // The flag byte is set from release index 2 on without the upper bound 13.
  bool flagUnbounded = false;
  // The flag byte is 0 at every release index (the axis system's record).
  bool flagCleared = false;
};

// Takes the ids of a scope of n members from the part's B-rep map id counter
// (which advances by n + 1) and adds n to its node total; the scope id.
std::uint32_t TakeBRepScopeIds(CCatV5Part& part, std::size_t memberCount);

// The name of member i (from 1): the count of its decimal digits as u32 and the
// digits, as hex text.
std::string BRepMemberName(std::size_t member);
// The same name's bytes into out (room for 24 bytes); their count.
std::size_t BRepMemberNameBytes(std::size_t member, std::uint8_t* out);

// Counts one more scope in the part's scope total and writes the scope record
// to "mfb1" and its node records to "mfb2" (little-endian). The members of
// `memberTags` follow the scope's nodes, numbered from 1: member k (from 0) is
// named BRepMemberName(k + 1) and stands for the geometry object memberTags[k]
// (a body's faces and edges, in bulk without a node record each).
void WriteBRepMapRecords(CCatV5Part& part, const BRepScopeRecord& scope, const std::vector<int>& memberTags = {});

// Byte lengths after the length field, by release index.
std::uint32_t BRepScopeRestLength(int releaseIndex, std::size_t nodeCount);
std::uint32_t BRepNodeRestLength(int releaseIndex, std::size_t nameBytes);
