/*
 * Parses a persistent name into tokens and writes the nodes of a scope as texts in the same
 * notation, so that the two can be compared. Parse leads either to Tokenize or through
 * ParseCodedName and ParseSubNames to ConvertSubNameRecords, and both ways fill m_tokens; the
 * constructors that take a name then call ResolveStored. The recursive node writers rely on a walk
 * state installed by WalkScope in their entry methods and must not be started without it.
 * BuildNodeTexts fills m_texts, possibly shared with other resolvers, from which the lookups by
 * cell, text and slot read.
 */
#include "reader/names/CC5TopoNameResolver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reader/documents/C5PartInside.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CUtCharBuffer.h"

namespace {

using Node = CC5MfBrpNode;

// Node walks follow child ids that the file controls: a node already on the
// walk's path is not entered again, the depth is capped, and one walk visits
// at most so many nodes (shared sub-graphs are written out in full).
constexpr int kMaxDepth = 256;
constexpr int kMaxVisits = 1 << 20;
// Reference expansion: rounds and the length of the expanded text.
constexpr int kMaxExpandRounds = 32;
constexpr std::size_t kMaxExpandedLength = std::size_t{1} << 20;
// Group expansion rounds and the size of a collected group.
constexpr int kMaxGroupRounds = 64;
constexpr std::size_t kMaxGroupSize = std::size_t{1} << 16;

void AppendHex(CUtCharBuffer* text, std::uint32_t value) {
  char digits[12];
  std::snprintf(digits, sizeof digits, "%X", value);
  text->Append(digits);
}

// Upper case matters: ExpandReferences reads "A" to "F" as digits but counts a lower-case letter
// as 0.
std::string Hex(std::uint32_t value) {
  char digits[12];
  std::snprintf(digits, sizeof digits, "%X", value);
  return digits;
}

// Builds the value from unsigned bytes, so it does not depend on the machine's byte order and a
// high top byte is not shifted into a signed sign bit.
std::int32_t LittleInt(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// The decimal count written in text[begin, end): leading digits, 0 when none.
std::size_t DecimalCount(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t n = 0;
  for (std::size_t i = begin; i < end && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    n = n * 10 + static_cast<std::size_t>(text[i] - '0');
    // Stops long before n could overflow. The result is then merely huge, and callers cut it to
    // the text they have.
    if (n > (std::size_t{1} << 40)) break;
  }
  return n;
}

bool IsCode(std::string_view code) {
  static const char* const kCodes[] = {"B2", "B5", "B6", "B7", "B8", "B9", "A2", "A5", "A6", "A8", "A9"};
  for (const char* c : kCodes)
    if (code == c) return true;
  return false;
}

int ChildCount(const Node* n) { return Node::GetStoredChildCount(n); }

// The 32-bit value of a 4-byte node name (little-endian).
std::uint32_t NameValue(const Node* n) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Node::GetNameChar(n, i)) << (8 * i);
  return v;
}

bool HasScopeTag(const std::vector<const Node*>& nodes, std::int32_t tag) {
  for (const Node* x : nodes)
    if (Node::GetScopeFeatureTag(x) == tag) return true;
  return false;
}

// Depth-first walk state shared by the node writers.
struct Walk {
  std::vector<const Node*> path;
  int visits = 0;
  // Leave must be called exactly when Enter returned true; a refused node was never put on the
  // path. Visits are not taken back by Leave, so they count for the whole walk, while path holds
  // just the nodes from the start down to the current one.
  bool Enter(const Node* n) {
    if (n == nullptr || static_cast<int>(path.size()) >= kMaxDepth || visits >= kMaxVisits) return false;
    if (std::find(path.begin(), path.end(), n) != path.end()) return false;
    ++visits;
    path.push_back(n);
    return true;
  }
  void Leave() { path.pop_back(); }
};

// Null outside a walk. The recursive writers use it without a test, so a WalkScope must be alive
// whenever they run.
thread_local Walk* t_walk = nullptr;

// Sets up a walk for the outermost call and tears it down after it.
struct WalkScope {
  Walk own;
  // Set only for the scope that installed its walk. An inner scope goes on with the outer one's
  // limits and must not clear the pointer when it ends.
  bool outer;
  WalkScope() : outer(t_walk == nullptr) {
    if (outer) t_walk = &own;
  }
  ~WalkScope() {
    if (outer) t_walk = nullptr;
  }
};

}  // namespace

// Parses and resolves nothing; tokens can be put in afterwards with AddName.
CC5TopoNameResolver::CC5TopoNameResolver(CC5PartInside* part) : m_part(part) {}

// Needs at least the four tag bytes followed by a text that ends in a zero byte, since the length
// is found by scanning. The tag flag and the mode are stored first because ResolveStored reads
// both.
CC5TopoNameResolver::CC5TopoNameResolver(const unsigned char* name, CC5PartInside* part, bool tagIsFeature, int mode)
    : m_part(part), m_tagIsFeature(tagIsFeature), m_mode(mode) {
  if (name == nullptr) return;
  // The tag bytes may hold zeros; the text after them ends at its zero byte.
  std::size_t size = 4;
  while (name[size] != 0) ++size;
  Parse(name, size);
  ResolveStored();
}

// Takes the length from the caller, so the buffer needs no closing zero byte and may be shorter
// than the tag.
CC5TopoNameResolver::CC5TopoNameResolver(const unsigned char* name, std::size_t size, CC5PartInside* part,
                                         bool tagIsFeature, int mode)
    : m_part(part), m_tagIsFeature(tagIsFeature), m_mode(mode) {
  if (name == nullptr) return;
  Parse(name, size);
  ResolveStored();
}

CC5TopoNameResolver::~CC5TopoNameResolver() = default;

void CC5TopoNameResolver::AddName(const char* text) {
  if (text != nullptr) m_tokens.emplace_back(text);
}

const char* CC5TopoNameResolver::GetToken(int index) const {
  if (index < 0 || index >= GetTokenCount()) return nullptr;
  return m_tokens[static_cast<std::size_t>(index)].c_str();
}

// Two letters make one byte, "A" standing for 0: "BC" gives 16 * 1 + 2 = 18. Decoding ends at "!",
// at a character below "A" or at one from 0x80 up, keeping the bytes made so far; an odd last
// letter is dropped.
std::string CC5TopoNameResolver::DecodeLetters(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const auto h = static_cast<unsigned char>(text[i]);
    const auto l = static_cast<unsigned char>(text[i + 1]);
    if (h == '!' || l == '!' || h < 'A' || l < 'A' || h >= 0x80 || l >= 0x80) break;
    out.push_back(static_cast<char>(16 * (h - 'A') + (l - 'A')));
  }
  return out;
}

// Tries the three forms in a fixed order: readable text, recognised by "2("; coded text,
// recognised by its marker; and last a buffer that is letter-coded as a whole and yields one of
// the other two after decoding. In the first two the tag is the first four bytes as they stand.
void CC5TopoNameResolver::Parse(const unsigned char* name, std::size_t size) {
  // The text after the tag ends at its first zero byte or at the buffer's end.
  const auto textOf = [](const unsigned char* data, std::size_t n, std::size_t from) {
    if (from >= n) return std::string_view();
    const auto* begin = reinterpret_cast<const char*>(data) + from;
    const void* zero = std::memchr(begin, 0, n - from);
    const std::size_t length = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : n - from;
    return std::string_view(begin, length);
  };
  // Bytes missing from a short buffer count as zero.
  const auto tagOf = [](const unsigned char* data, std::size_t n) {
    unsigned char bytes[4] = {};
    std::memcpy(bytes, data, std::min<std::size_t>(n, 4));
    return LittleInt(bytes);
  };
  const std::string_view text = textOf(name, size, 4);
  if (text.find("2(") != std::string_view::npos) {
    m_nameTag = tagOf(name, size);
    Tokenize(text);
    return;
  }
  if (text.find("EFGCHCFAA") != std::string_view::npos) {
    m_nameTag = tagOf(name, size);
    ParseCodedName(text);
    return;
  }
  // Letter-coded: the whole buffer, tag included, is one letter text.
  const std::string decoded = DecodeLetters(textOf(name, size, 0));
  // The views made from here on point into decoded, which has to outlive the parsing calls below.
  const auto* bytes = reinterpret_cast<const unsigned char*>(decoded.data());
  m_nameTag = tagOf(bytes, decoded.size());
  const std::string_view inner = textOf(bytes, decoded.size(), 4);
  // A coded text whose code is not accepted gives no token (no readable
  // reading of the same text is tried).
  if (inner.find("2(") != std::string_view::npos)
    Tokenize(inner);
  else
    ParseCodedName(inner);
}

// Yields the leading letter, the type letter and then, in order, the separator letters and the
// length-prefixed terms. The indexes matter to the resolver, which expects the type at 1.
void CC5TopoNameResolver::Tokenize(std::string_view text) {
  const std::size_t n = text.size();
  const std::size_t p = text.find_first_of("ZBA");
  if (p == std::string_view::npos) return;
  m_tokens.emplace_back(1, text[p]);
  // The type letter follows the first "." within the 12 characters after the leading letter;
  // without such a "." it is taken 13 characters after that letter.
  std::size_t typeAt = p + 13;
  for (std::size_t i = p + 1; i <= p + 12 && i < n; ++i)
    if (text[i] == '.') {
      typeAt = i + 1;
      break;
    }
  if (typeAt >= n) return;
  m_tokens.emplace_back(1, text[typeAt]);
  std::size_t i = typeAt + 1;
  while (i < n) {
    const char c = text[i];
    if (c == 'S' || c == 'B' || c == 'W') {
      m_tokens.emplace_back(1, c);
      ++i;
      continue;
    }
    // A term is written as its length, a ".", and the text from "2(" on. In ".6.2(E,5)" the digits
    // before the second "." give 6, so the token is "2(E,5)".
    if (c == '2' && i > 0 && text[i - 1] == '.' && i + 1 < n && text[i + 1] == '(') {
      std::size_t begin = i - 1;
      while (begin > 0 && text[begin - 1] != '.' && text[begin - 1] != ')') --begin;
      const std::size_t count = std::min(DecimalCount(text, begin, i - 1), n - i);
      m_tokens.emplace_back(text.substr(i, count));
      // Jumps over the whole term and the character after it; otherwise an "S" or "B" inside the
      // term would be taken for a separator.
      i += count + 1;
      continue;
    }
    ++i;
  }
}

// Reads a coded text whose first two characters form an accepted code. The first character becomes
// token 0 and the fourth is the type. "I" and "V" are added as a token here, while for "S", "B"
// and "W" the sub-name begins with the type letter and ParseSubNames adds it, so the type ends up
// at index 1 in both cases.
void CC5TopoNameResolver::ParseCodedName(std::string_view text) {
  if (text.size() < 2 || !IsCode(text.substr(0, 2))) return;
  m_tokens.emplace_back(1, text[0]);
  if (text.size() < 4) return;
  const char type = text[3];
  if (type == 'I' || type == 'V') {
    m_tokens.emplace_back(1, type);
    std::size_t at = 5;
    // Items come as a decimal length, a "." and that many characters, up to a "0". The first two
    // characters of an item are not kept: a length of 7 leaves a sub-name of 5. A length below 3
    // gives up before any sub-name is parsed.
    while (at < text.size() && text[at] != '0') {
      const std::size_t dot = text.find('.', at);
      if (dot == std::string_view::npos) break;
      const std::size_t count = DecimalCount(text, at, dot);
      if (count < 3) return;
      const std::string_view item = text.substr(dot + 1, count);
      if (item.size() > 2) m_codedSubNames.emplace_back(item.substr(2));
      at = dot + 1 + item.size();
    }
    ParseSubNames();
    return;
  }
  if (type == 'S' || type == 'B' || type == 'W') {
    m_codedSubNames.emplace_back(text.substr(3));
    ParseSubNames();
  }
}

// Adds each sub-name's type letter as a token, followed by the tokens converted from its records.
// A sub-name that runs out of "." ends the whole parse after converting what was collected, so
// later sub-names are not read.
void CC5TopoNameResolver::ParseSubNames() {
  for (std::size_t k = 0; k < m_codedSubNames.size(); ++k) {
    const std::string_view s = m_codedSubNames[k];
    if (s.empty() || (s[0] != 'S' && s[0] != 'B' && s[0] != 'W')) continue;
    m_tokens.emplace_back(1, s[0]);
    std::size_t at = 2;
    for (;;) {
      const std::size_t dot = at < s.size() ? s.find('.', at) : std::string_view::npos;
      if (dot == std::string_view::npos) {
        if (!m_subNameItems.empty()) ConvertSubNameRecords(static_cast<int>(k));
        return;
      }
      const std::string_view item = s.substr(dot + 1, DecimalCount(s, at, dot));
      // "1" and "0" are flags, not records. The cursor is left on the flag itself, so the test
      // below reads it: "1" leads on to the next item, "0" closes the sub-name and converts its
      // records.
      if (item == "1" || item == "0") {
        at = dot + 1;
      } else {
        m_subNameItems.emplace(static_cast<int>(k), std::string(item));
        at = dot + 1 + item.size();
      }
      if (at < s.size() && (s[at] == '2' || s[at] == '1')) {
        at += 2;
      } else if (at < s.size() && s[at] == '0') {
        ConvertSubNameRecords(static_cast<int>(k));
        break;
      }
    }
  }
}

// Turns the records collected for sub-name k into tokens such as "2(E,1F,*2A)". A record with the
// wrong head, another element type or lengths that do not fit adds no token, and the following
// records are still converted.
void CC5TopoNameResolver::ConvertSubNameRecords(int k) {
  const auto range = m_subNameItems.equal_range(k);
  for (auto it = range.first; it != range.second; ++it) m_recordItems.push_back(it->second);
  for (const std::string& item : m_recordItems) {
    std::string record = DecodeLetters(item);
    record.resize(std::min(record.size(), item.size() / 2));
    // Elements start after the four-character head and the integer behind it. Offset and end list
    // are reset for each record, since the end offsets mean something only within one.
    m_readOffset = 8;
    m_endOffsets.clear();
    char type = 0;
    if (record.size() >= 8 && record.compare(0, 4, "EbrP") == 0 &&
        LittleInt(reinterpret_cast<const unsigned char*>(record.data()) + 4) == 1 && ReadElementHead(record, &type) &&
        (type == 'S' || type == 'E')) {
      CUtCharBuffer text("2");
      if (type == 'S')
        ConvertElementS(record, &text);
      else
        ConvertElementE(record, &text);
      if (m_readOffset >= 0 && text.GetText() != nullptr) m_tokens.emplace_back(text.GetText());
    }
    m_readOffset = 0;
    m_endOffsets.clear();
  }
  m_recordItems.clear();
}

// Reads an element's length and type at readOffset; false when they do not fit
// the record or the element would end outside it.
bool CC5TopoNameResolver::ReadElementHead(const std::string& record, char* type) {
  const auto at = static_cast<std::size_t>(m_readOffset);
  if (at + 5 > record.size()) return false;
  const std::int32_t length = LittleInt(reinterpret_cast<const unsigned char*>(record.data()) + at);
  // The stored length includes its own four bytes and the type byte, so 5 is the least, and the
  // element ends at its start plus that length. Callers must not come back once m_readOffset is
  // -1.
  if (length < 5 || static_cast<std::size_t>(length) > record.size() - at) return false;
  m_endOffsets.push_back(static_cast<std::int32_t>(at) + length);
  *type = record[at + 4];
  m_readOffset = static_cast<std::int32_t>(at + 5);
  return true;
}

bool CC5TopoNameResolver::ReadInt(const std::string& record, std::int32_t* value) {
  const auto at = static_cast<std::size_t>(m_readOffset);
  if (at + 4 > record.size()) return false;
  *value = LittleInt(reinterpret_cast<const unsigned char*>(record.data()) + at);
  m_readOffset += 4;
  return true;
}

// Elements that end at the same place are closed together. An "S" at 8 with length 40 and an "E"
// at 13 with length 35 both end at 48, so reaching 48 writes "))". Ends already passed may stay in
// the list because the offset only grows.
void CC5TopoNameResolver::CloseElements(CUtCharBuffer* text) {
  for (std::int32_t end : m_endOffsets)
    if (end == m_readOffset) text->Append(")");
}

// An element whose lengths do not fit the record ends the conversion with
// readOffset set to -1: the record gives no token.
void CC5TopoNameResolver::ConvertElementS(const std::string& record, CUtCharBuffer* text) {
  char type = 'S';
  while (type == 'S') {
    // The opening is written before the next head is read, so nested groups come out as "(S(S"
    // until another type appears.
    text->Append("(S");
    if (!ReadElementHead(record, &type)) {
      m_readOffset = -1;
      return;
    }
  }
  if (type == 'E') ConvertElementE(record, text);
}

// Writes one element, closes what ends with it and carries on with the next. The calls between
// this method and ConvertElementS cannot go on for ever, as each element head takes at least five
// bytes of the record.
void CC5TopoNameResolver::ConvertElementE(const std::string& record, CUtCharBuffer* text) {
  for (;;) {
    text->Append("(E,");
    std::int32_t unused = 0, tag = 0, count = 0;
    if (!ReadInt(record, &unused) || !ReadInt(record, &tag) || !ReadInt(record, &count)) {
      m_readOffset = -1;
      return;
    }
    AppendHex(text, static_cast<std::uint32_t>(tag));
    if (count != 0) {
      std::int32_t value = 0;
      // count covers a four-byte value and the name bytes behind it, so 1 to 3 and negative counts
      // are refused. The count is tested first because count - 4 is converted to an unsigned size.
      if (count < 4 || !ReadInt(record, &value) ||
          static_cast<std::size_t>(count - 4) > record.size() - static_cast<std::size_t>(m_readOffset)) {
        m_readOffset = -1;
        return;
      }
      const char* bytes = record.data() + m_readOffset;
      // The name ends at its first zero byte, but the offset moves over the full count. The value
      // is written, as "*" and hex digits, only when the name is empty.
      const std::size_t length = strnlen(bytes, static_cast<std::size_t>(count - 4));
      m_readOffset += count - 4;
      text->Append(",");
      if (length != 0) {
        text->Append(std::string(bytes, length).c_str());
      } else if (value != 0) {
        text->Append("*");
        AppendHex(text, static_cast<std::uint32_t>(value));
      }
    }
    CloseElements(text);
    char type = 0;
    // Fewer than four bytes cannot hold another length, so the record ends here normally and its
    // token is kept.
    if (record.size() - static_cast<std::size_t>(m_readOffset) < 4) return;
    if (!ReadElementHead(record, &type)) {
      // Four bytes that hold no whole element: the record simply ends.
      return;
    }
    if (type == 'S') {
      ConvertElementS(record, text);
      return;
    }
    if (type != 'E') return;
  }
}

// Flattens nested groups into one list of kind 0 nodes, in order. A group is taken in only if no
// node already in the list has its scope feature tag, which keeps the same feature from being
// expanded twice at one level; nodes of other kinds are left out.
std::vector<const CC5MfBrpNode*> CC5TopoNameResolver::CollectGroup(const CC5MfBrpNode* node) {
  std::vector<const Node*> group;
  for (int i = 0; i < ChildCount(node); ++i) {
    const Node* c = Node::GetChild(node, i);
    if (Node::GetKind(c) == 0 || (Node::GetKind(c) == 1 && !HasScopeTag(group, Node::GetScopeFeatureTag(c))))
      group.push_back(c);
  }
  const auto hasGroup = [](const std::vector<const Node*>& nodes) {
    return std::any_of(nodes.begin(), nodes.end(), [](const Node* x) { return Node::GetKind(x) == 1; });
  };
  // Each round replaces the groups in the list by their children, one level at a time, until no
  // group is left or the rounds are used up.
  for (int round = 0; hasGroup(group) && round < kMaxGroupRounds; ++round) {
    std::vector<const Node*> next;
    for (const Node* x : group) {
      if (Node::GetKind(x) != 1) {
        next.push_back(x);
        continue;
      }
      for (int i = 0; i < ChildCount(x) && next.size() < kMaxGroupSize; ++i) {
        const Node* c = Node::GetChild(x, i);
        if (Node::GetKind(c) == 0 || (Node::GetKind(c) == 1 && !HasScopeTag(next, Node::GetScopeFeatureTag(c))))
          next.push_back(c);
      }
    }
    group.swap(next);
  }
  // Groups left after the last round (a group holding itself) are dropped.
  group.erase(std::remove_if(group.begin(), group.end(), [](const Node* x) { return Node::GetKind(x) == 1; }),
              group.end());
  return group;
}

void CC5TopoNameResolver::AppendNodeText(const CC5MfBrpNode* node, CUtCharBuffer* text) {
  if (text == nullptr) return;
  WalkScope scope;
  AppendText(node, text, 0);
}

// A kind 1 node with several children becomes "(S...)", and with one child it writes that child
// alone. A kind 0 node becomes "(E,", its feature tag in hex and its name: tag 31 with the
// characters "1" and "2" after the first four gives "(E,1F,12)".
void CC5TopoNameResolver::AppendText(const CC5MfBrpNode* node, CUtCharBuffer* text, int depth) {
  if (!t_walk->Enter(node)) return;
  const int kind = Node::GetKind(node);
  const int children = ChildCount(node);
  if (kind == 1 && children > 1) {
    text->Append("(S");
    for (const Node* x : CollectGroup(node)) AppendText(x, text, depth + 1);
    text->Append(")");
  } else if (kind == 1) {
    for (int i = 0; i < children; ++i) AppendText(Node::GetChild(node, i), text, depth + 1);
  } else if (kind == 0) {
    text->Append("(E,");
    AppendHex(text, static_cast<std::uint32_t>(Node::GetScopeFeatureTag(node)));
    const int length = Node::GetNameLength(node);
    if (length > 4) {
      text->Append(",");
      std::string digits;
      for (int i = 4; i < length; ++i) {
        const unsigned char b = Node::GetNameChar(node, i);
        // A character is written as its distance from "0" in hex, so "7" stays 7 and ":" becomes
        // A. Below "0" just "-" is kept.
        if (b >= '0')
          digits += Hex(b - 48u);
        else if (b == '-')
          digits += '-';
      }
      text->Append(digits.c_str());
      if (children == 0) text->Append(")");
    } else if (length == 4) {
      text->Append(",*");
      AppendHex(text, NameValue(node));
      text->Append(")");
    } else if (length == 0 && children == 0) {
      text->Append(")");
    }
    for (int i = 0; i < children; ++i) AppendText(Node::GetChild(node, i), text, depth + 1);
    if (children > 0) text->Append(")");
  }
  t_walk->Leave();
}

// Writes the node like AppendNodeText, but a sub-term met again becomes "#" and a number. The "("
// already in the buffer are counted first, as the numbers run from the start of the whole text.
// The reference table is valid for one text and is cleared on both sides of the walk.
int CC5TopoNameResolver::GetNodeName(const CC5MfBrpNode* node, CUtCharBuffer* text, std::string* scratch) {
  if (node == nullptr || text == nullptr) return -1;
  WalkScope scope;
  m_references.clear();
  m_openCount = 0;
  if (const char* t = text->GetText(); t != nullptr)
    for (; *t != 0; ++t) m_openCount += *t == '(';
  const std::int32_t before = text->GetLength();
  const int status = WriteNamed(node, text, 0);
  if (scratch != nullptr && text->GetText() != nullptr) scratch->assign(text->GetText() + before);
  m_references.clear();
  return status;
}

int CC5TopoNameResolver::WriteNamed(const CC5MfBrpNode* node, CUtCharBuffer* text, int depth) {
  if (node == nullptr) return -1;
  const std::int32_t id = Node::GetNodeId(node);
  // Looked up before the node is entered, so a repeated node costs no visit and its children are
  // not walked again.
  if (auto hit = m_references.find(id); hit != m_references.end()) {
    text->Append(hit->second.c_str());
    return 1;
  }
  if (!t_walk->Enter(node)) return 1;
  const int kind = Node::GetKind(node);
  const int children = ChildCount(node);
  const int opensAt = m_openCount + 1;
  const std::int32_t begin = text->GetLength();
  // Text that contains "(" must go through here, or m_openCount falls behind and later references
  // point at the wrong term. In "2(S(E,5,1)(E,6,2))" the last element has the third "(", so
  // meeting it again writes "#3".
  const auto append = [&](const char* chunk) {
    text->Append(chunk);
    for (const char* p = chunk; *p != 0; ++p) m_openCount += *p == '(';
  };
  int status = 1;
  if (kind == 1 && children > 1) {
    append("(S");
    for (const Node* x : CollectGroup(node)) WriteNamed(x, text, depth + 1);
    append(")");
  } else if (kind == 1) {
    for (int i = 0; i < children; ++i) status = WriteNamed(Node::GetChild(node, i), text, depth + 1);
    if (children != 1) status = 1;
  } else if (kind == 0) {
    CUtCharBuffer head("(E,");
    AppendHex(&head, static_cast<std::uint32_t>(Node::GetScopeFeatureTag(node)));
    append(head.GetText());
    const int length = Node::GetNameLength(node);
    if (length > 4) {
      std::string digits = ",";
      for (int i = 4; i < length; ++i) {
        const unsigned char b = Node::GetNameChar(node, i);
        if (b >= '0')
          digits += Hex(b - 48u);
        else if (b == '-')
          digits += '-';
      }
      if (children == 0) digits += ')';
      append(digits.c_str());
    } else if (length == 4) {
      append((",*" + Hex(NameValue(node)) + ")").c_str());
    } else if (length == 0 && children == 0) {
      append(")");
    }
    for (int i = 0; i < children; ++i) WriteNamed(Node::GetChild(node, i), text, depth + 1);
    if (children > 0) append(")");
  }
  t_walk->Leave();
  // The node's text is one sub-term when it opens with "(" and its depth first
  // returns to 0 at its last character: later meetings write its reference.
  const char* written = text->GetText() != nullptr ? text->GetText() + begin : "";
  const std::size_t n = std::strlen(written);
  if (n >= 2 && written[0] == '(' && written[n - 1] == ')') {
    int level = 0;
    std::size_t closedAt = 0;
    for (std::size_t i = 0; i < n; ++i) {
      level += written[i] == '(' ? 1 : written[i] == ')' ? -1 : 0;
      if (level == 0) {
        closedAt = i;
        break;
      }
    }
    // The number belongs to the "(" that opens this text. A group with one child writes the
    // child's text and therefore gets the same number as the child.
    if (closedAt == n - 1) m_references.emplace(id, std::string(1, '#').append(Hex(static_cast<std::uint32_t>(opensAt))));
  }
  return status;
}

// Returns "2" and the first sub-term with its references replaced; text outside that term is
// dropped, and a text without terms gives "2". In "2(S(E,5,1)(S(E,6)#2))" the second "(" opens
// "(E,5,1)", which takes the place of "#2". The buffer comes from malloc and the caller frees it;
// a failed allocation gives null.
void CC5TopoNameResolver::ExpandReferences(const char* text, char** result) {
  if (result == nullptr) return;
  const std::string_view t = text != nullptr ? std::string_view(text) : std::string_view();
  // Every "(" with its matching ")", paired in one pass.
  std::vector<std::size_t> opens;
  std::vector<std::size_t> ends;
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') {
      stack.push_back(opens.size());
      opens.push_back(i);
      ends.push_back(std::string_view::npos);
    } else if (t[i] == ')' && !stack.empty()) {
      ends[stack.back()] = i;
      stack.pop_back();
    }
  }
  std::vector<std::string_view> terms(opens.size());
  for (std::size_t k = 0; k < opens.size(); ++k)
    if (ends[k] != std::string_view::npos) terms[k] = t.substr(opens[k], ends[k] - opens[k] + 1);
  std::string current = terms.empty() ? std::string() : std::string(terms[0]);
  // Repeated because an inserted term may bring references of its own. The round limit ends terms
  // that refer to themselves.
  for (int round = 0; round < kMaxExpandRounds && current.find('#') != std::string::npos; ++round) {
    std::string next;
    next.reserve(current.size());
    for (std::size_t i = 0; i < current.size();) {
      if (current[i] != '#') {
        next += current[i++];
        continue;
      }
      std::size_t number = 0;
      ++i;
      // Digits run up to the next "#" or parenthesis, which are what WriteNamed can put after a
      // reference.
      for (; i < current.size() && current[i] != '#' && current[i] != '(' && current[i] != ')'; ++i) {
        const char c = current[i];
        const std::size_t digit = c >= 'A' && c <= 'F' ? static_cast<std::size_t>(c - 'A' + 10)
                                  : c >= '0' && c <= '9' ? static_cast<std::size_t>(c - '0')
                                                         : 0;
        // Once the number is past the last term it cannot become valid again, so it stops growing
        // and cannot overflow.
        if (number <= terms.size()) number = number * 16 + digit;
      }
      // "#0" and numbers past the last sub-term stand for nothing.
      if (number >= 1 && number <= terms.size()) next += terms[number - 1];
      if (next.size() > kMaxExpandedLength) break;
    }
    current.swap(next);
    if (current.size() > kMaxExpandedLength) break;
  }
  char* out = static_cast<char*>(std::malloc(current.size() + 2));
  if (out == nullptr) {
    *result = nullptr;
    return;
  }
  out[0] = '2';
  std::memcpy(out + 1, current.data(), current.size());
  out[current.size() + 1] = 0;
  *result = out;
}

// Texts of equal length must be identical. Otherwise the longer one has to be an "S" group, and
// one top-level term in common is enough: "2(S(E,5,1)(E,6,2))" and "2(E,6,2)" share "(E,6,2)".
bool CC5TopoNameResolver::SharesTerm(const char* a, const char* b) {
  if (a == nullptr || b == nullptr || *a == 0 || *b == 0) return false;
  const std::string_view x(a), y(b);
  if (x.size() == y.size()) return x == y;
  const std::string_view longer = x.size() > y.size() ? x : y;
  const std::string_view shorter = x.size() > y.size() ? y : x;
  if (longer.size() < 3 || longer[2] != 'S') return false;
  const auto split = [](std::string_view s, std::size_t from) {
    std::vector<std::string_view> terms;
    int level = 0;
    std::size_t start = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
      if (s[i] == '(') {
        if (level == 0) start = i;
        ++level;
      } else if (s[i] == ')' && level > 0) {
        if (--level == 0) terms.push_back(s.substr(start, i - start + 1));
      }
    }
    return terms;
  };
  std::vector<std::string_view> outer = split(longer, 3);
  // A group is split inside its "(S", while a single element is taken whole, so both sides yield
  // comparable terms.
  const std::vector<std::string_view> inner =
      split(shorter, shorter.size() >= 3 && shorter[2] == 'S' ? 3 : 1);
  std::sort(outer.begin(), outer.end());
  for (std::string_view term : inner)
    if (std::binary_search(outer.begin(), outer.end(), term)) return true;
  return false;
}

// Appends the node's numbers to m_nodeNumbers without clearing it, so calls for several nodes add
// up.
void CC5TopoNameResolver::ResolveNode(const CC5MfBrpNode* node) {
  WalkScope scope;
  AppendNumbers(node, 0);
}

// Follows the same node structure as AppendText but keeps numbers: the feature tag, then one
// number per name character from "0" up. Tag 31 with "1-2" after the first four characters gives
// 31, 1, 2; the "-" is dropped, and so is a four-byte name of value 0.
void CC5TopoNameResolver::AppendNumbers(const CC5MfBrpNode* node, int depth) {
  if (!t_walk->Enter(node)) return;
  const int kind = Node::GetKind(node);
  const int children = ChildCount(node);
  if (kind == 1 && children > 1) {
    for (const Node* x : CollectGroup(node)) AppendNumbers(x, depth + 1);
  } else if (kind == 1) {
    for (int i = 0; i < children; ++i) AppendNumbers(Node::GetChild(node, i), depth + 1);
  } else if (kind == 0) {
    m_nodeNumbers.push_back(Node::GetScopeFeatureTag(node));
    const int length = Node::GetNameLength(node);
    if (length > 4) {
      for (int i = 4; i < length; ++i)
        if (const unsigned char b = Node::GetNameChar(node, i); b >= '0') m_nodeNumbers.push_back(b - 48);
    } else if (length == 4 && NameValue(node) != 0) {
      m_nodeNumbers.push_back(static_cast<std::int32_t>(NameValue(node)));
    }
    for (int i = 0; i < children; ++i) AppendNumbers(Node::GetChild(node, i), depth + 1);
  }
  t_walk->Leave();
}

// Hands out a copy of m_nodeNumbers, not of the resolved cells. The copy comes from malloc and the
// caller frees it. With no numbers or no memory both outputs stay untouched, so they should be
// initialised before the call.
void CC5TopoNameResolver::GetResolvedIds(int* count, std::int32_t** ids) const {
  if (m_nodeNumbers.empty() || count == nullptr || ids == nullptr) return;
  auto* copy = static_cast<std::int32_t*>(std::malloc(m_nodeNumbers.size() * sizeof(std::int32_t)));
  if (copy == nullptr) return;
  std::memcpy(copy, m_nodeNumbers.data(), m_nodeNumbers.size() * sizeof(std::int32_t));
  *count = static_cast<int>(m_nodeNumbers.size());
  *ids = copy;
}

int CC5TopoNameResolver::GetPersistentID(const CC5MfBrpNode* node, CC5PersistentIDInside* id) {
  if (node == nullptr || id == nullptr) return -1;
  WalkScope scope;
  return FillIdentifier(node, id, 0);
}

// Puts the numbers that AppendNumbers would collect into an identifier, with a choice at a group
// of several children: one sub-identifier per node, or all nodes appended to the same identifier.
// Returns -1 for a null node and 1 otherwise.
int CC5TopoNameResolver::FillIdentifier(const CC5MfBrpNode* node, CC5PersistentIDInside* id, int depth) {
  if (node == nullptr) return -1;
  if (!t_walk->Enter(node)) return 1;
  const int kind = Node::GetKind(node);
  const int children = ChildCount(node);
  int status = 1;
  if (kind == 1 && children > 1) {
    // Read before ClearFlag, since the choice between the two forms depends on the flag as the
    // group finds it.
    const std::uint8_t flag = id->GetFlag();
    const std::vector<const Node*> group = CollectGroup(node);
    id->ClearFlag();
    if (flag == 1 && !group.empty()) {
      const int n = static_cast<int>(group.size());
      auto** array = static_cast<CC5PersistentIDInside**>(std::calloc(group.size(), sizeof(CC5PersistentIDInside*)));
      if (array != nullptr) {
        for (int i = 0; i < n; ++i) {
          array[i] = new CC5PersistentIDInside(0);
          FillIdentifier(group[static_cast<std::size_t>(i)], array[i], depth + 1);
        }
        // The old array is taken off before the path count changes, so the identifier never has an
        // array together with a count that was not made for it. The new array and its entries are
        // handed over to id.
        id->SetSubIdentifiers(nullptr);
        id->SetPathCount(n);
        id->SetSubIdentifiers(array);
      }
    } else {
      for (const Node* x : group) FillIdentifier(x, id, depth + 1);
    }
  } else if (kind == 1 && children == 1) {
    status = FillIdentifier(Node::GetChild(node, 0), id, depth + 1);
  } else if (kind == 0) {
    id->ClearFlag();
    id->AppendId(Node::GetScopeFeatureTag(node));
    const int length = Node::GetNameLength(node);
    if (length > 4) {
      for (int i = 4; i < length; ++i)
        if (const unsigned char b = Node::GetNameChar(node, i); b >= '0') id->AppendId(b - 48);
    } else if (length == 4 && NameValue(node) != 0) {
      id->AppendId(static_cast<std::int32_t>(NameValue(node)));
    }
    for (int i = 0; i < children; ++i) FillIdentifier(Node::GetChild(node, i), id, depth + 1);
  }
  t_walk->Leave();
  return status;
}

// References are part of the cache key because a scope has different texts with and without them.
// The cache is used only while this resolver holds no texts; once it has some, the new ones are
// added to them.
void CC5TopoNameResolver::BuildNodeTexts(const CC5MfBrpScope* scope, bool references) {
  FeatureInterpretationContext* context = m_part != nullptr ? m_part->GetFeatureContext() : nullptr;
  if (m_texts->cellsByText.empty() && m_texts->textByCell.empty() && context != nullptr && scope != nullptr) {
    // The texts of a scope are the same for every resolver of the part:
    // written once and shared.
    if (auto shared = context->FindSharedTexts(scope, references)) {
      m_texts = std::static_pointer_cast<NodeTexts>(shared);
      return;
    }
    auto texts = std::make_shared<NodeTexts>();
    WriteNodeTexts(scope, references, texts.get());
    context->KeepSharedTexts(scope, references, texts);
    m_texts = std::move(texts);
    return;
  }
  // Texts added to those held: a shared set is copied first.
  if (m_texts.use_count() > 1) m_texts = std::make_shared<NodeTexts>(*m_texts);
  // Reached with a set that this resolver alone holds, so writing into it does not change the
  // texts of others.
  WriteNodeTexts(scope, references, m_texts.get());
}

void CC5TopoNameResolver::WriteNodeTexts(const CC5MfBrpScope* scope, bool references, NodeTexts* texts) {
  const int n = CC5MfBrpScope::GetNodeIdCount(scope);
  std::string scratch;
  for (int i = 0; i < n; ++i) {
    const Node* node = CC5MfBrpScope::GetNode(scope, i);
    // An id without its node has no cell to name.
    if (node == nullptr) continue;
    // The "2" in front matches the name tokens, which begin with "2(", and SharesTerm counts its
    // positions from it.
    CUtCharBuffer text("2");
    if (references)
      GetNodeName(node, &text, &scratch);
    else
      AppendNodeText(node, &text);
    const std::int32_t cell = Node::GetFirstCellTag(node);
    // Several nodes can have the same text, and CountCellsWithText depends on each of them being
    // entered here.
    texts->cellsByText.emplace(text.GetText(), cell);
    texts->textByCell.emplace(cell, text.GetText());
    m_references.clear();
  }
}

// An empty *text means that the cell has no text. Texts already held are used as they are,
// whatever scope is passed; they are built from scope only when there are none.
void CC5TopoNameResolver::GetCellText(const CC5MfBrpScope* scope, std::int32_t cellTag, std::string* text) {
  if (text == nullptr) return;
  text->clear();
  if (scope == nullptr) return;
  if (m_texts->textByCell.empty()) BuildNodeTexts(scope, false);
  if (cellTag < 1) return;
  if (const auto hit = m_texts->textByCell.find(cellTag); hit != m_texts->textByCell.end()) *text = hit->second;
}

void CC5TopoNameResolver::CountCellsWithText(const CC5MfBrpScope* scope, const char* text, int* count) {
  if (count == nullptr) return;
  *count = 0;
  if (scope == nullptr) return;
  if (m_texts->cellsByText.empty()) BuildNodeTexts(scope, false);
  if (text == nullptr || *text == 0) return;
  *count = static_cast<int>(m_texts->cellsByText.count(text));
}

// Collects cells whose text has a "*" part and contains the fragment. *count is both input and
// output: it is the first slot to write, so it must start at 0 and can run on over several calls.
// Filling stops at 10, the limit that GetFaceInSlot tests too.
void CC5TopoNameResolver::FillFaceSlots(int* count, const char* fragment) {
  if (count == nullptr || fragment == nullptr) return;
  for (const auto& [text, cell] : m_texts->cellsByText) {
    if (*count >= 10) return;
    if (*count < 0) return;
    if (text.find('*') != std::string::npos && text.find(fragment) != std::string::npos)
      m_faceSlots[(*count)++] = cell;
  }
}

// *face is left alone when the slot is out of range or holds 0, which marks an empty slot, so the
// caller must set it to null beforehand.
void CC5TopoNameResolver::GetFaceInSlot(int slot, CC5Entity** face) {
  if (face == nullptr || slot < 0 || slot >= 10 || m_faceSlots[slot] == 0 || m_part == nullptr) return;
  if (FeatureInterpretationContext* context = m_part->GetFeatureContext())
    *face = context->FindFace(m_faceSlots[slot]);
}
