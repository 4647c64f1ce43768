// Selection sets of a part: the set objects built when the host creates a set,
// the member objects built at close and linked into their sets, and the
// selection-set stream that writes them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"

namespace {

constexpr const char* kSetClass = "CATEarlySelSetSpec";
constexpr const char* kMemberClass = "CATEarlySelSetPathSpec";
constexpr const char* kMemberName = "SetPathSpec";
// Every set registers this name in the part spec names, whatever its own name.
constexpr const char* kRegisteredSetName = "Set1";
constexpr std::uint32_t kNoIdWord = 0xFFFFFFFFu;

// What the selection-set objects differ in by release index.
struct SelectionSetForm {
  int first;
  int last;
  const char* setLinkTail;       // after "82" and the member count in a set's link value
  const char* dataLink;          // link value of every data part (empty: none)
  bool dataBlocks;               // data-block values (the sectioned form), else data records
  std::uint32_t firstSetLength;  // data length of the first set object
  const char* wholePath;         // "SetPath" of a whole entity
  const char* wholeObject;       // "SetObject" of a whole entity
  const char* wholeDataHead;     // before the reference of a whole entity's data
  const char* wholeDataTail;     // after its entity id
  const char* pathHead;          // after "8282" in a sub-element path
  const char* pathTail;          // after "CATIA" in a sub-element path
};
constexpr SelectionSetForm kSelectionSetForms[] = {
    {0, 6, "8181", "", false, 222, "8280FFFFFFFF86FEFEFEFEFE81", "8181", "",
     "0543415449410C00000000000000000000040000000081", "", "FEFEFEFE8181"},
    {7, 7, "8181818181028181", "FEFE", true, 0, "8280FFFFFFFF8181818186FE81FE81FE81FE81FE814281", "818181818181008181",
     "82", "0543415449410C000000000000000000000400000000818102", "81818181", "81FE81FE81FE81FE81428181"},
    {8, 18, "8181818181028181", "FE", true, 0, "8280FFFFFFFF8181818186FE81FE81FE81FE81FE814281", "818181818181008181",
     "82", "0543415449410C000000000000000000000400000000818102", "81818181", "81FE81FE81FE81FE81428181"},
};

const SelectionSetForm* FormFor(int releaseIndex) {
  for (const SelectionSetForm& form : kSelectionSetForms) {
    if (releaseIndex >= form.first && releaseIndex <= form.last) return &form;
  }
  return nullptr;
}

// Sub-element paths by member kind: the link head and the name's frame around
// the references' names.
struct PathKind {
  int kind;
  const char* head;
  const char* before;   // before the first reference's name
  const char* between;  // between the two (kind 3 only)
  const char* after;
};
constexpr PathKind kPathKinds[] = {
    {2, "8681E5680000001103", "B9.S.60.", nullptr, "0."},
    {3, "8681E5B90000001103", "B7.I.69.7.S.60.", "0.69.7.S.60.", "0.0."},
    {4, "8681E56E0000001103", "B7.B.60.", nullptr, "0.0.0.1."},
};
// The B-rep container the paths point into.
constexpr const char* kBRepContainerId = "F04075B50000052C4163D93400000288";
constexpr const char* kCatiaTail = "054341544941";  // 05 and "CATIA"

const PathKind* FindPathKind(int kind) {
  for (const PathKind& path : kPathKinds) {
    if (path.kind == kind) return &path;
  }
  return nullptr;
}

// Member record words: kind, entity id, a word not read here, then the two
// references, each a digit count and five digit codes (least significant first).
constexpr std::size_t kKindWord = 0;
constexpr std::size_t kEntityWord = 1;
constexpr std::size_t kFirstReference = 3;
constexpr std::size_t kSecondReference = 9;
constexpr int kMaxDigits = 5;

// The digits of a reference, most significant first; false when the count is
// not 0 to 5 or a slot it covers is no decimal digit code.
bool ReferenceDigits(const SelectionSetMemberRecord& member, std::size_t at, std::string& digits) {
  const int count = member.words[at];
  if (count < 0 || count > kMaxDigits) return false;
  digits.clear();
  for (int i = count; i >= 1; --i) {
    const int code = member.words[at + static_cast<std::size_t>(i)];
    if (code < '0' || code > '9') return false;
    digits += static_cast<char>(code);
  }
  return true;
}

bool IsWellFormed(const SelectionSetMemberRecord& member) {
  const PathKind* path = FindPathKind(member.words[kKindWord]);
  if (path == nullptr) return true;
  std::string digits;
  if (!ReferenceDigits(member, kFirstReference, digits)) return false;
  return path->between == nullptr || ReferenceDigits(member, kSecondReference, digits);
}

void AppendAsciiHex(std::string& hex, std::string_view text) {
  for (char c : text) AppendHexByte(static_cast<std::uint8_t>(c), hex);
}

// The name of one reference: a record of the entity id and the digits, its
// hex digits turned into letters (0-9 into A-J, A-F into K-P). Its two length
// fields count the bytes from the first of them, and after the second, to the end.
std::string ReferenceName(std::uint32_t entityId, const std::string& digits) {
  const auto n = static_cast<std::uint32_t>(digits.size());
  std::string hex = "4562725001000000";
  AppendHexU32(n + 21, hex);
  hex += "4504000000";
  AppendHexU32(entityId, hex);
  AppendHexU32(n + 4, hex);
  AppendHexU32(n, hex);
  AppendAsciiHex(hex, digits);
  std::string name;
  name.reserve(hex.size());
  for (char c : hex) name += c <= '9' ? static_cast<char>('A' + (c - '0')) : static_cast<char>('K' + (c - 'A'));
  return name;
}

// The "SetPath" link value of a face or edge of a body; empty for a malformed record.
std::string SubElementPath(const SelectionSetMemberRecord& member, const PathKind& kind, const SelectionSetForm& form) {
  const auto entityId = static_cast<std::uint32_t>(member.words[kEntityWord]);
  std::string first;
  std::string second;
  if (!ReferenceDigits(member, kFirstReference, first)) return {};
  std::string name = kind.before + ReferenceName(entityId, first);
  if (kind.between != nullptr) {
    if (!ReferenceDigits(member, kSecondReference, second)) return {};
    name += kind.between + ReferenceName(entityId, second);
  }
  name += kind.after;
  // The size pair counts the name and the "CATIA" tail after it.
  const auto length = static_cast<std::uint32_t>(name.size() + 6);
  std::string hex = "8282";
  hex += form.pathHead;
  hex += kind.head;
  hex += kBRepContainerId;
  AppendHexU32(length, hex);
  AppendHexU16(static_cast<std::uint16_t>(length - 2), hex);
  AppendHexU32(entityId, hex);
  AppendAsciiHex(hex, name);
  hex += kCatiaTail;
  hex += form.pathTail;
  return hex;
}

// A new data object of the selection-set container.
std::unique_ptr<SpecObjectEntry> NewDataObject(std::uint32_t number, const char* name, const char* className) {
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  h.Kind = 3;
  h.TypeName = name;
  h.EarlyType = className;
  h.ClassTag = "82";
  h.Stamp1 = "81";
  h.ObjectId = number;
  return entry;
}

}  // namespace

SpecLinkRecord CCatV5Part::NewSpecLinkRecord(const char* name, const char* targetName, std::uint32_t idWord,
                                             std::uint32_t secondIdWord, const char* linkValue, const char* extraValue,
                                             const char* text) {
  SpecLinkRecord link;
  link.NameId = idWord;
  if (name != nullptr) link.Name = name;
  link.ClassNameId = secondIdWord;
  if (targetName != nullptr) link.ClassName = targetName;
  if (linkValue != nullptr) link.ValueHex = linkValue;
  if (extraValue != nullptr) link.TailHex = extraValue;
  if (text != nullptr) link.Text = text;
  return link;
}

SpecAttributeRecord CCatV5Part::NewSpecAttributeRecord(const char* name, std::uint32_t idWord, const char* typeCode,
                                                       const char* value, const char* secondText, const char* valueName,
                                                       std::uint8_t textFlag) {
  SpecAttributeRecord attribute;
  attribute.NameId = idWord;
  if (name != nullptr) attribute.Name = name;
  if (typeCode != nullptr) attribute.TypeCode = typeCode;
  if (value != nullptr) attribute.Value = value;
  if (secondText != nullptr) attribute.Text = secondText;
  if (valueName != nullptr) attribute.Text2 = valueName;
  attribute.TextFlag = textFlag;
  return attribute;
}

int CCatV5Part::AddSelectionSet(const char* name) {
  const SelectionSetForm* form = FormFor(m_releaseIndex);
  if (form == nullptr) return -1;
  const int count = m_selectionSetCount + 1;
  const std::string own = name != nullptr ? std::string(name) : "Set" + std::to_string(count);
  auto entry = NewDataObject(static_cast<std::uint32_t>(m_selectionSetSpecObjects.size() + 1), own.c_str(), kSetClass);
  const std::string link = std::string("8281") + form->setLinkTail;
  entry->Header->DataBlocks.push_back(
      NewSpecLinkRecord("Set", "Set", kNoIdWord, kNoIdWord, link.c_str(), nullptr, nullptr));
  SpecObjectData& data = *entry->Data;
  if (!form->dataBlocks) {
    if (count == 1) data.ClassSlot = form->firstSetLength;
    data.Attributes.push_back(NewSpecAttributeRecord(nullptr, kNoIdWord, "FEFE8281", nullptr, nullptr, nullptr, 0));
  } else {
    data.Path = form->dataLink;
    data.BlockValues.push_back(NewSpecLinkRecord(nullptr, nullptr, kNoIdWord, kNoIdWord, "818102", nullptr, nullptr));
  }
  entry->PropertyCount = 0x81;
  AddPartSpecName(kRegisteredSetName);
  m_selectionSetSpecObjects.push_back(std::move(entry));
  m_selectionSetCount = count;
  return 0;
}

int CCatV5Part::AddSelectionSetPathObjects(const SelectionSetMemberRecord& member) {
  const SelectionSetForm* form = FormFor(m_releaseIndex);
  if (form == nullptr || !IsWellFormed(member)) return -1;
  auto entry =
      NewDataObject(static_cast<std::uint32_t>(m_selectionSetSpecObjects.size() + 1), kMemberName, kMemberClass);
  SpecObjectRecord& h = *entry->Header;
  SpecObjectData& data = *entry->Data;
  // Kinds other than the three sub-element kinds are whole entities.
  if (const PathKind* kind = FindPathKind(member.words[kKindWord])) {
    const std::string path = SubElementPath(member, *kind, *form);
    h.DataBlocks.push_back(
        NewSpecLinkRecord("SetPath", "SetPath", kNoIdWord, kNoIdWord, path.c_str(), nullptr, nullptr));
    data.Path = form->dataBlocks ? form->dataLink : "FEFE";
  } else {
    h.DataBlocks.push_back(
        NewSpecLinkRecord("SetPath", "SetPath", kNoIdWord, kNoIdWord, form->wholePath, nullptr, nullptr));
    h.DataBlocks.push_back(
        NewSpecLinkRecord("SetObject", "SetObject", kNoIdWord, kNoIdWord, form->wholeObject, nullptr, nullptr));
    std::string reference = std::string(form->wholeDataHead) + "E5330000001103" + m_idC + "07000000050009";
    AppendHexU32(static_cast<std::uint32_t>(member.words[kEntityWord]), reference);
    reference += form->wholeDataTail;
    if (form->dataBlocks) {
      data.Path = form->dataLink;
      data.BlockValues.push_back(NewSpecLinkRecord(nullptr, nullptr, kNoIdWord, kNoIdWord, "", nullptr, nullptr));
      data.BlockValues.push_back(
          NewSpecLinkRecord(nullptr, nullptr, kNoIdWord, kNoIdWord, reference.c_str(), nullptr, nullptr));
    } else {
      data.Attributes.push_back(
          NewSpecAttributeRecord(nullptr, kNoIdWord, "FEFE8382", reference.c_str(), nullptr, nullptr, 0));
    }
  }
  entry->PropertyCount = 0x81;
  AddPartSpecName(kMemberName);
  m_selectionSetSpecObjects.push_back(std::move(entry));
  return 0;
}

int CCatV5Part::AddSelectionSetObjects() {
  const SelectionSetForm* form = FormFor(m_releaseIndex);
  if (form == nullptr || m_selectionSetCount < 0 ||
      m_selectionSetSpecObjects.size() != static_cast<std::size_t>(m_selectionSetCount)) {
    return kSaveStepFailed;
  }
  for (const auto& entry : m_selectionSetSpecObjects) {
    const bool complete = entry != nullptr && entry->Header != nullptr && entry->Data != nullptr &&
                          !entry->Header->DataBlocks.empty() &&
                          !(form->dataBlocks ? entry->Data->BlockValues.empty() : entry->Data->Attributes.empty());
    if (!complete) return kSaveStepFailed;
  }
  int k = m_selectionSetCount;
  for (int s = 1; s <= m_selectionSetCount; ++s) {
    std::vector<const SelectionSetMemberRecord*> members;
    auto [first, last] = m_selectionSetMembers.equal_range(s);
    for (auto it = first; it != last; ++it) {
      if (IsWellFormed(it->second)) {
        members.push_back(&it->second);
      } else {
        TraceLine("selection set %d: member of kind %d and entity %d left out (malformed references)\n", s,
                  it->second.words[kKindWord], it->second.words[kEntityWord]);
      }
    }
    const int m = static_cast<int>(members.size());
    if (m == 0) continue;
    SpecObjectEntry& set = *m_selectionSetSpecObjects[static_cast<std::size_t>(s) - 1];
    set.Header->DataBlocks.front().ValueHex = "82" + EncodeIntHex(m) + form->setLinkTail;
    std::string list = EncodeIntHex(m);
    for (const SelectionSetMemberRecord* member : members) {
      list += EncodeIntHex(++k);
      AddSelectionSetPathObjects(*member);
    }
    if (form->dataBlocks) {
      set.Data->BlockValues.front().ValueHex = list + "8102";
    } else {
      SpecAttributeRecord& record = set.Data->Attributes.front();
      record.TypeCode = "FEFE82";
      record.Value = list;
    }
  }
  return 0;
}

namespace {

int WriteSelectionSets(CCatV5Part& part, int pool, SpecObjectList& objects, int release) {
  const SpecStreamNames* names = pool == 2 ? &kSelectionSetStreamNames : pool == 1 ? &kPartSpecStreamNames : nullptr;
  if (names == nullptr || part.m_output == nullptr) return CCatV5Part::kSaveStepFailed;
  SpecStreamOptions options;
  options.releaseIndex = release;
  options.kind = SpecStreamKind::SelectionSet;
  options.names = names;
  options.parameterDetails = false;
  std::vector<std::uint8_t> stream;
  part.m_swap = 0;
  const int size = BuildSpecStream(part, objects, options, stream);
  part.m_swap = 1;
  part.m_swapSuspended = 0;
  if (size < 0) {
    TraceLine("WriteSelectionSetStream: stream not built (%d)\n", size);
    return CCatV5Part::kSaveStepFailed;
  }
  if (part.WriteBlock(stream.data(), stream.size()) != size) return CCatV5Part::kSaveStepFailed;
  part.StreamSize(CCatV5Part::kSelectionSetStreamSize) = size;
  return 0;
}

}  // namespace

int CCatV5Part::WriteSelectionSetStream(int pool, SpecObjectList& objects) {
  if (m_releaseIndex < 0 || m_releaseIndex > 6) return kSaveStepFailed;
  return WriteSelectionSets(*this, pool, objects, m_releaseIndex);
}

int CCatV5Part::WriteSelectionSetStreamR17(int pool, SpecObjectList& objects, int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != m_releaseIndex) return kSaveStepFailed;
  return WriteSelectionSets(*this, pool, objects, releaseIndex);
}

int CCatV5Part::WriteSelectionSetContainer() {
  if (!m_selectionSetMembers.empty() && AddSelectionSetObjects() < 0) return kSaveStepFailed;
  const int r = m_releaseIndex;
  const int written = r <= 6 ? WriteSelectionSetStream(2, m_selectionSetSpecObjects)
                             : WriteSelectionSetStreamR17(2, m_selectionSetSpecObjects, r);
  if (written < 0) return kSaveStepFailed;
  m_runningLength += static_cast<std::uint32_t>(StreamSize(kSelectionSetStreamSize));
  return 0;
}
