// Selection sets of a part: CreateSelectionSet with its codes and journal
// record, the set and member objects, and the selection-set stream of a part
// written through the API and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/FixedContainers.h"
#include "entities/brep/Bodies.h"
#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::B;
using test::Bytes;

constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }
Bytes Inline(std::string_view text) { return Cat({B({static_cast<int>(text.size() + 1)}), Ascii(text)}); }
Bytes U32(std::uint32_t v) {
  return B({static_cast<int>(v & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v >> 16 & 0xFF),
            static_cast<int>(v >> 24 & 0xFF)});
}
Bytes Hex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}
// A section of the sectioned body: 7C, its byte, a length counting it all.
Bytes Section(int tag, const Bytes& contents) {
  return Cat({B({0x7C, tag}), U32(static_cast<std::uint32_t>(contents.size() + 6)), contents});
}
std::string AsciiHex(std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}
std::string IdHex(std::uint32_t id) {
  const Bytes b = U32(id);
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t c : b) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// A member record: kind, entity id, then the references' digit counts and
// digit codes, least significant first.
SelectionSetMemberRecord Member(int kind, int entity, std::initializer_list<int> first = {},
                                std::initializer_list<int> second = {}) {
  SelectionSetMemberRecord m;
  m.words[0] = kind;
  m.words[1] = entity;
  m.words[3] = static_cast<int>(first.size());
  int i = 4;
  for (int d : first) m.words[static_cast<std::size_t>(i++)] = d;
  m.words[9] = static_cast<int>(second.size());
  i = 10;
  for (int d : second) m.words[static_cast<std::size_t>(i++)] = d;
  return m;
}

// The names of one-digit references of entity 17 (0x11): the record
// 45 62 72 50 01 00 00 00, 16 00 00 00, 45 04 00 00 00, 11 00 00 00, 05 00 00 00,
// 01 00 00 00 and the digit, in letters.
constexpr const char* kName17Head = "EFGCHCFAABAAAAAABGAAAAAAEFAEAAAAAABBAAAAAAAFAAAAAAABAAAAAA";
std::string Name17(char digit) { return std::string(kName17Head) + "D" + static_cast<char>('A' + (digit - '0')); }

class SelectionSetTest : public test::BRepTest {
protected:
  CCatV5Part* Part(int release) {
    Restart();
    return NewPart(release);
  }
  SpecObjectEntry& Object(int number) {
    return *part->m_selectionSetSpecObjects.at(static_cast<std::size_t>(number) - 1);
  }
};

void ExpectLink(const SpecLinkRecord& link, const char* name, const std::string& value) {
  EXPECT_EQ(link.NameId, kNoId);
  EXPECT_EQ(link.ClassNameId, kNoId);
  if (name != nullptr) {
    EXPECT_EQ(link.Name, name);
    EXPECT_EQ(link.ClassName, name);
  } else {
    EXPECT_FALSE(link.Name.has_value());
    EXPECT_FALSE(link.ClassName.has_value());
  }
  EXPECT_EQ(link.ValueHex, value);
  EXPECT_TRUE(link.TailHex.empty());
  EXPECT_FALSE(link.Text.has_value());
}

}  // namespace

// ----- CreateSelectionSet -----

TEST_F(SelectionSetTest, CreateSelectionSetNumbersAndCodes) {
  // No CATPart as the work part: the session document, then a CGR.
  EXPECT_EQ(module->CreateSelectionSet("A"), -6203);
  EXPECT_EQ(module->CreateSelectionSet(nullptr), -6203);
  ASSERT_GT(module->CreateV5File(out.File("c.cgr").data(), false), 0);
  EXPECT_EQ(module->CreateSelectionSet("A"), -6203);
  auto* cgr = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  ASSERT_NE(cgr, nullptr);
  EXPECT_EQ(cgr->m_selectionSetContainerFlag, 0);

  ASSERT_NE(Part(7), nullptr);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 0);
  EXPECT_EQ(module->CreateSelectionSet("A"), 1);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 1);
  EXPECT_EQ(module->CreateSelectionSet("B"), 2);
  // A refusal changes nothing.
  EXPECT_EQ(module->CreateSelectionSet("A"), -8101);
  EXPECT_EQ(module->CreateSelectionSet(nullptr), -8101);
  EXPECT_EQ(part->m_selectionSetCount, 2);
  EXPECT_EQ(part->m_selectionSetSpecObjects.size(), 2u);
  // Names are compared exactly and kept unchanged.
  EXPECT_EQ(module->CreateSelectionSet("a"), 3);
  EXPECT_EQ(module->CreateSelectionSet("A "), 4);
  EXPECT_EQ(module->CreateSelectionSet("Tab\tSet"), 5);
  EXPECT_EQ(part->m_selectionSetNames, (std::vector<std::string>{"A", "B", "a", "A ", "Tab\tSet"}));
  EXPECT_EQ(Object(5).Header->TypeName, "Tab\tSet");
  // Every set registers "Set1" in the part spec names.
  EXPECT_GE(part->FindPartSpecName("Set1"), 0);
  EXPECT_EQ(part->FindPartSpecName("A"), -1);
}

TEST_F(SelectionSetTest, CreateSelectionSetJournalRecord) {
  ASSERT_NE(Part(3), nullptr);
  std::string journal = out.File("sets.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  const Bytes before = test::StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;
  EXPECT_EQ(module->CreateSelectionSet("A"), 1);
  EXPECT_EQ(module->CreateSelectionSet("A"), -8101);
  EXPECT_EQ(module->CreateSelectionSet(nullptr), -8101);
  EXPECT_EQ(module->CreateSelectionSet("x<y&\x01z"), 2);
  const Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  EXPECT_EQ(added, test::Record(n + 1, "SelectionSet", -1, "", "<SSN>A</SSN>") +
                       test::Record(n + 2, "SelectionSet", -1, "", "<SSN>x&lt;y&amp;z</SSN>"));
}

// ----- set objects -----

TEST_F(SelectionSetTest, SetObjectsByRelease) {
  struct Case {
    int release;
    std::string link;  // the set's link value
    std::string path;  // its data part's link value
    bool records;      // a data record (compact form), else a data-block value
  };
  const Case cases[] = {
      {0, "82818181", "", true},
      {6, "82818181", "", true},
      {7, "82818181818181028181", "FEFE", false},
      {8, "82818181818181028181", "FE", false},
      {18, "82818181818181028181", "FE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.release));
    ASSERT_NE(Part(c.release), nullptr);
    EXPECT_EQ(module->CreateSelectionSet("A"), 1);
    EXPECT_EQ(module->CreateSelectionSet("B"), 2);
    EXPECT_EQ(part->AddSelectionSet(nullptr), 0);
    EXPECT_EQ(part->m_selectionSetCount, 3);
    ASSERT_EQ(part->m_selectionSetSpecObjects.size(), 3u);
    const char* names[] = {"A", "B", "Set3"};
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("set " + std::to_string(k));
      const SpecObjectEntry& e = Object(k);
      const SpecObjectRecord& h = *e.Header;
      EXPECT_EQ(h.Kind, 3);
      EXPECT_EQ(h.TypeName, names[k - 1]);
      EXPECT_EQ(h.EarlyType, "CATEarlySelSetSpec");
      EXPECT_EQ(h.ClassTag, "82");
      EXPECT_EQ(h.Stamp1, "81");
      EXPECT_EQ(h.HasNamedBlock, 0);
      EXPECT_EQ(h.IdPrefix, 234);
      EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(k));
      ASSERT_EQ(h.DataBlocks.size(), 1u);
      ExpectLink(h.DataBlocks[0], "Set", c.link);
      EXPECT_TRUE(h.Attributes.empty());
      EXPECT_EQ(e.PropertyCount, 0x81);
      EXPECT_TRUE(e.Properties.empty());
      const SpecObjectData& d = *e.Data;
      EXPECT_EQ(d.Path, c.path);
      if (c.records) {
        // Only the first set's data part is 222 long.
        EXPECT_EQ(d.ClassSlot, k == 1 ? 222u : 0u);
        ASSERT_EQ(d.Attributes.size(), 1u);
        EXPECT_FALSE(d.Attributes[0].Name.has_value());
        EXPECT_EQ(d.Attributes[0].NameId, kNoId);
        EXPECT_EQ(d.Attributes[0].TypeCode, "FEFE8281");
        EXPECT_TRUE(d.Attributes[0].Value.empty());
        EXPECT_TRUE(d.BlockValues.empty());
      } else {
        EXPECT_EQ(d.ClassSlot, 0u);
        EXPECT_TRUE(d.Attributes.empty());
        ASSERT_EQ(d.BlockValues.size(), 1u);
        ExpectLink(d.BlockValues[0], nullptr, "818102");
      }
    }
  }
}

// ----- member objects -----

TEST_F(SelectionSetTest, MemberObjectsByKind) {
  const std::string brep = "F04075B50000052C4163D93400000288";
  const std::string face7 = "B9.S.60." + Name17('7') + "0.";
  const std::string edge35 = "B7.I.69.7.S.60." + Name17('3') + "0.69.7.S.60." + Name17('5') + "0.0.";
  const std::string sheet8 = "B7.B.60." + Name17('8') + "0.0.0.1.";
  // Face 12: two digits, written most significant first; the lengths grow by one.
  const std::string face12 = "B9.S.60.EFGCHCFAABAAAAAABHAAAAAAEFAEAAAAAABBAAAAAAAGAAAAAAACAAAAAADBDC0.";
  struct Path {
    SelectionSetMemberRecord member;
    std::string head;
    std::string sizes;
    std::string name;
  };
  const Path paths[] = {
      {Member(2, 17, {'7'}), "8681E5680000001103", "4C0000004A00", face7},
      {Member(3, 17, {'3'}, {'5'}), "8681E5B90000001103", "9D0000009B00", edge35},
      {Member(4, 17, {'8'}), "8681E56E0000001103", "520000005000", sheet8},
      {Member(2, 17, {'2', '1'}), "8681E5680000001103", "4E0000004C00", face12},
  };
  struct Form {
    int release;
    std::string pathHead, pathTail, wholePath, wholeObject, dataLink;
  };
  const Form forms[] = {
      {6, "8282", "FEFEFEFE8181", "8280FFFFFFFF86FEFEFEFEFE81", "8181", "FEFE"},
      {7, "828281818181", "81FE81FE81FE81FE81428181", "8280FFFFFFFF8181818186FE81FE81FE81FE81FE814281",
       "818181818181008181", "FEFE"},
      {10, "828281818181", "81FE81FE81FE81FE81428181", "8280FFFFFFFF8181818186FE81FE81FE81FE81FE814281",
       "818181818181008181", "FE"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE("release " + std::to_string(f.release));
    ASSERT_NE(Part(f.release), nullptr);
    const std::string c = part->m_idC;
    ASSERT_EQ(c.size(), 32u);
    ASSERT_EQ(part->AddSelectionSetPathObjects(Member(1, 17)), 0);
    for (const Path& p : paths) ASSERT_EQ(part->AddSelectionSetPathObjects(p.member), 0);
    ASSERT_EQ(part->m_selectionSetSpecObjects.size(), 5u);
    EXPECT_GE(part->FindPartSpecName("SetPathSpec"), 0);
    for (int k = 1; k <= 5; ++k) {
      const SpecObjectRecord& h = *Object(k).Header;
      EXPECT_EQ(h.Kind, 3);
      EXPECT_EQ(h.TypeName, "SetPathSpec");
      EXPECT_EQ(h.EarlyType, "CATEarlySelSetPathSpec");
      EXPECT_EQ(h.ClassTag, "82");
      EXPECT_EQ(h.Stamp1, "81");
      EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(k));
      EXPECT_EQ(Object(k).PropertyCount, 0x81);
      EXPECT_TRUE(Object(k).Properties.empty());
    }
    // A whole entity: "SetPath" and "SetObject", the entity's reference in the data part.
    {
      const SpecObjectEntry& e = Object(1);
      ASSERT_EQ(e.Header->DataBlocks.size(), 2u);
      ExpectLink(e.Header->DataBlocks[0], "SetPath", f.wholePath);
      ExpectLink(e.Header->DataBlocks[1], "SetObject", f.wholeObject);
      const std::string reference = "E5330000001103" + c + "0700000005000911000000";
      if (f.release <= 6) {
        EXPECT_TRUE(e.Data->Path.empty());
        ASSERT_EQ(e.Data->Attributes.size(), 1u);
        EXPECT_FALSE(e.Data->Attributes[0].Name.has_value());
        EXPECT_EQ(e.Data->Attributes[0].NameId, kNoId);
        EXPECT_EQ(e.Data->Attributes[0].TypeCode, "FEFE8382");
        EXPECT_EQ(e.Data->Attributes[0].Value, reference + "0543415449410C00000000000000000000040000000081");
        EXPECT_TRUE(e.Data->BlockValues.empty());
      } else {
        EXPECT_EQ(e.Data->Path, f.dataLink);
        EXPECT_TRUE(e.Data->Attributes.empty());
        ASSERT_EQ(e.Data->BlockValues.size(), 2u);
        ExpectLink(e.Data->BlockValues[0], nullptr, "");
        ExpectLink(e.Data->BlockValues[1], nullptr,
                   "82" + reference + "0543415449410C000000000000000000000400000000818102");
      }
    }
    // Faces and edges: one "SetPath" into the B-rep container.
    for (int k = 2; k <= 5; ++k) {
      SCOPED_TRACE("member " + std::to_string(k));
      const Path& p = paths[k - 2];
      const SpecObjectEntry& e = Object(k);
      ASSERT_EQ(e.Header->DataBlocks.size(), 1u);
      ExpectLink(e.Header->DataBlocks[0], "SetPath",
                 f.pathHead + p.head + brep + p.sizes + "11000000" + AsciiHex(p.name) + "054341544941" + f.pathTail);
      EXPECT_EQ(e.Data->Path, f.dataLink);
      EXPECT_TRUE(e.Data->Attributes.empty());
      EXPECT_TRUE(e.Data->BlockValues.empty());
    }
  }
}

TEST_F(SelectionSetTest, EveryReferenceNameBeginsWithTheRecordHead) {
  ASSERT_NE(Part(7), nullptr);
  ASSERT_EQ(part->AddSelectionSetPathObjects(Member(4, 0x12345678, {'9', '9', '9', '9', '9'})), 0);
  const std::string& value = Object(1).Header->DataBlocks.at(0).ValueHex;
  const std::string name = AsciiHex("B7.B.60.EFGCHCFAABAAAAAA");
  EXPECT_NE(value.find(name), std::string::npos);
}

TEST_F(SelectionSetTest, MalformedMembersAreRefused) {
  ASSERT_NE(Part(7), nullptr);
  SelectionSetMemberRecord tooMany = Member(2, 17, {'1'});
  tooMany.words[3] = 6;
  SelectionSetMemberRecord notADigit = Member(4, 17, {'x'});
  SelectionSetMemberRecord negative = Member(3, 17, {'1'}, {'2'});
  negative.words[9] = -1;
  for (const SelectionSetMemberRecord& m : {tooMany, notADigit, negative}) {
    EXPECT_EQ(part->AddSelectionSetPathObjects(m), -1);
  }
  EXPECT_TRUE(part->m_selectionSetSpecObjects.empty());
  // A whole entity carries no references to check.
  SelectionSetMemberRecord whole = Member(1, 17);
  whole.words[3] = 99;
  EXPECT_EQ(part->AddSelectionSetPathObjects(whole), 0);
}

// ----- linking members into their sets -----

TEST_F(SelectionSetTest, MembersAreNumberedAfterTheSets) {
  struct Case {
    int release;
    std::string link1, link2, link3;  // link values of sets 1 to 3 after the step
  };
  const Case cases[] = {
      {6, "82838181", "82828181", "82818181"},
      {7, "82838181818181028181", "82828181818181028181", "82818181818181028181"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.release));
    ASSERT_NE(Part(c.release), nullptr);
    for (const char* name : {"A", "B", "C"}) ASSERT_GT(module->CreateSelectionSet(name), 0);
    part->AddSelectionSetMember(1, Member(1, 20));
    part->AddSelectionSetMember(2, Member(1, 22));
    part->AddSelectionSetMember(1, Member(2, 21, {'4'}));
    // A member whose reference is malformed is left out.
    SelectionSetMemberRecord bad = Member(2, 23, {'4'});
    bad.words[4] = 'x';
    part->AddSelectionSetMember(2, bad);
    ASSERT_EQ(part->AddSelectionSetObjects(), 0);
    ASSERT_EQ(part->m_selectionSetSpecObjects.size(), 6u);
    EXPECT_EQ(Object(1).Header->DataBlocks[0].ValueHex, c.link1);
    EXPECT_EQ(Object(2).Header->DataBlocks[0].ValueHex, c.link2);
    // A set without members keeps what AddSelectionSet gave it.
    EXPECT_EQ(Object(3).Header->DataBlocks[0].ValueHex, c.link3);
    if (c.release <= 6) {
      EXPECT_EQ(Object(1).Data->Attributes[0].TypeCode, "FEFE82");
      EXPECT_EQ(Object(1).Data->Attributes[0].Value, "838586");
      EXPECT_EQ(Object(2).Data->Attributes[0].Value, "8287");
      EXPECT_EQ(Object(3).Data->Attributes[0].TypeCode, "FEFE8281");
      EXPECT_TRUE(Object(3).Data->Attributes[0].Value.empty());
    } else {
      EXPECT_EQ(Object(1).Data->BlockValues[0].ValueHex, "8385868102");
      EXPECT_EQ(Object(2).Data->BlockValues[0].ValueHex, "82878102");
      EXPECT_EQ(Object(3).Data->BlockValues[0].ValueHex, "818102");
      EXPECT_EQ(Object(1).Data->Path, "FEFE");
    }
    // Set 1's members in their order, then set 2's.
    EXPECT_EQ(Object(4).Header->DataBlocks.size(), 2u);
    EXPECT_EQ(Object(5).Header->DataBlocks.size(), 1u);
    EXPECT_EQ(Object(6).Header->DataBlocks.size(), 2u);
    EXPECT_EQ(Object(6).Header->ObjectId, 6u);
    // The step runs once: the list no longer holds the sets alone.
    EXPECT_EQ(part->AddSelectionSetObjects(), CCatV5Part::kSaveStepFailed);
    EXPECT_EQ(part->m_selectionSetSpecObjects.size(), 6u);
  }
}

// ----- the stream -----

namespace {

// Every stream of the file by name, read through the reader.
std::vector<std::pair<std::string, Bytes>> ReadStreams(const std::string& path) {
  std::vector<std::pair<std::string, Bytes>> streams;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) != 0) {
    V5FileClose(&c);
    return {};
  }
  const int count = V5FileStreamCount(&c);
  for (int i = 0; i < count; ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(i, name, &data, &c);
    streams.emplace_back(name, n > 0 && data != nullptr ? Bytes(data, data + n) : Bytes());
    std::free(data);
  }
  V5FileClose(&c);
  return streams;
}

constexpr const char* kSelectionSetEntry = "Cont_7274ec3a_ee0_4aaddbc8_40c";

// The selection-set stream, listed under its container's name or its own.
const Bytes* SelectionSetStream(const std::vector<std::pair<std::string, Bytes>>& streams) {
  for (const auto& [n, bytes] : streams) {
    if (n == kSelectionSetEntry || n == "CATSelSetsCont") return &bytes;
  }
  return nullptr;
}

std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
         static_cast<std::uint32_t>(b.at(at + 2)) << 8 | static_cast<std::uint32_t>(b.at(at + 3));
}

// One entry of the table of contents at the offset: its name and its link. The
// table's head is 162 bytes, its entry count a u16 at 23; a record holds 72
// bytes, the name's size and the name in 16-bit units (0x0003 first in a
// "Property" name, 0x0000 last), then the size of the rest and the rest, whose
// last word is the link.
struct TocEntryView {
  std::string name;
  std::uint32_t link = 0;
  int count = 0;
};
TocEntryView TocEntryAt(const Bytes& file, std::size_t toc, int position) {
  TocEntryView view;
  view.count = file.at(toc + 23) << 8 | file.at(toc + 24);
  std::size_t at = toc + 162;
  for (int i = 0; i <= position; ++i) {
    const std::uint32_t nameSize = Be32(file, at + 72);
    const std::size_t rest = at + 76 + nameSize;
    const std::size_t next = rest + 4 + Be32(file, rest);
    if (i == position) {
      for (std::size_t k = at + 76; k + 1 < rest; k += 2) {
        const int unit = file.at(k) << 8 | file.at(k + 1);
        if (unit >= 0x20) view.name += static_cast<char>(unit);
      }
      view.link = Be32(file, next - 4);
    }
    at = next;
  }
  return view;
}

// What the stream of a part with the sets A (the solid, then the sheet) and B
// (the solid) holds, object by object, before it is framed by release.
struct StreamParts {
  std::uint32_t solid = 0;
  std::uint32_t sheet = 0;
  std::string idC;
};

std::string WholeValue(const StreamParts& p, std::uint32_t entity, bool sectioned) {
  const std::string reference = "E5330000001103" + p.idC + "07000000050009" + IdHex(entity);
  return sectioned ? "82" + reference + "0543415449410C000000000000000000000400000000818102"
                   : reference + "0543415449410C00000000000000000000040000000081";
}

// Release index 0 to 6: the three passes.
Bytes CompactStream(int r, const StreamParts& p) {
  const std::uint8_t base = r >= 5 ? 54 : 52;  // the two header strings come first from r 5
  const std::uint8_t set = base + 2, pathSpec = base + 4, pathClass = base + 5, path = base + 6, object = base + 7;
  const std::uint8_t setClass = base + 1;
  Bytes head = r == 0   ? Cat({Ascii("SPEC"), B({0x92, 0x82})})
               : r == 6 ? Cat({Ascii("OSMB"), B({0x9A, 0x82}), Inline("NOTHING-CNEXTINFOS"),
                               Inline("V5R16SP0HF0 built on 09-23-2005.19.30"), B({0xFE})})
                        : Bytes{};
  const Bytes wholePath = Hex("8280FFFFFFFF86FEFEFEFEFE81");
  auto member = [&](int number, bool first) {
    return Cat({B({0x03}), first ? Inline("SetPathSpec") : B({pathSpec}),
                first ? Inline("CATEarlySelSetPathSpec") : B({pathClass}), B({0xEA}), U32(number),
                B({0x82, 0x81, 0x83}), first ? Inline("SetPath") : B({path}), B({path}), wholePath,
                first ? Inline("SetObject") : B({object}), B({object, 0x81, 0x81})});
  };
  const Bytes pass1 =
      Cat({B({0x03}), Inline("A"), Inline("CATEarlySelSetSpec"), B({0xEA}), U32(1), B({0x82, 0x81, 0x82}),
           Inline("Set"), B({set}), Hex("82838181"), B({0x03}), Inline("B"), B({setClass}), B({0xEA}), U32(2),
           B({0x82, 0x81, 0x82, set, set}), Hex("82828181"), member(3, true), member(4, false), member(5, false)});
  const Bytes pass2 =
      Cat({B({0xDE, 0xFE, 0xFE, 0x82, 0x83, 0x84, 0x85}), B({0xFE, 0xFE, 0x82, 0x82, 0x86}),
           Hex("FEFE8382" + WholeValue(p, p.solid, false)), Hex("FEFE8382" + WholeValue(p, p.sheet, false)),
           Hex("FEFE8382" + WholeValue(p, p.solid, false))});
  const Bytes pass3 = B({0x81, 0x81, 0x81, 0x81, 0x81});
  return Cat({head, B({0x86}), pass1, pass2, pass3, r <= 2 ? B({0x81, 0xFE}) : B({0xFE})});
}

// Release index 7 on: the sections, with the V5R20 header from index 10 on.
Bytes SectionedStream(int r, const StreamParts& p) {
  const int h = r < 10 ? r : 10;
  const char* builds[] = {"V5R17SP0HF0 built on 07-06-2006.20.00", "V5R18SP0HF0 built on 06-20-2007.21.12",
                          "V5R19SP2HF0 built on 10-23-2008.20.00", "V5R20SP0HF0 built on 10-29-2009.20.00"};
  const int versions[] = {0x9D, 0x9F, 0xA0, 0xA1};
  const Bytes headNoOffset = Cat({Ascii("OSMX"), B({versions[h - 7], 0x82, 0x00, 0x47, 0, 0, 0}),
                                  Ascii("NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly"),
                                  Inline(builds[h - 7]), h >= 8 ? B({0xE7, 0x04}) : Bytes{}});
  // Strings by number in the order of first use: A 52, the set class 53, Set 54,
  // B 55, SetPathSpec 56, the member class 57, SetPath 58, SetObject 59.
  const Bytes wholePath = Hex("8280FFFFFFFF8181818186FE81FE81FE81FE81FE814281");
  const Bytes wholeObject = Hex("818181818181008181");
  auto member = [&](int number) {
    return Section(0x05, Cat({B({0x03, 56, 57, 0xEA}), U32(number), B({0x82, 0x81, 0x00, 0x83, 58, 58}), wholePath,
                              B({59, 59}), wholeObject}));
  };
  const Bytes objects =
      Section(0x04, Cat({Section(0x05, Cat({B({0x03, 52, 53, 0xEA}), U32(1), B({0x82, 0x81, 0x00, 0x82, 54, 54}),
                                            Hex("82838181818181028181")})),
                         Section(0x05, Cat({B({0x03, 55, 53, 0xEA}), U32(2), B({0x82, 0x81, 0x00, 0x82, 54, 54}),
                                            Hex("82828181818181028181")})),
                         member(3), member(4), member(5), B({0xDE})}));
  // r 7: no length for a data part of length 0 and FE FE; from r 8 the byte 00 and FE.
  const Bytes lead = r == 7 ? B({0xFE, 0xFE}) : B({0x00, 0xFE});
  auto memberData = [&](std::uint32_t entity) {
    return Section(0x09, Cat({lead, B({0x83, 58, 58, 0x81, 0x81, 0x00, 59, 59}), Hex(WholeValue(p, entity, true))}));
  };
  const Bytes data = Section(0x08, Cat({Section(0x09, Cat({lead, B({0x82, 54, 54, 0x83, 0x84, 0x85, 0x81, 0x02})})),
                                        Section(0x09, Cat({lead, B({0x82, 54, 54, 0x82, 0x86, 0x81, 0x02})})),
                                        memberData(p.solid), memberData(p.sheet), memberData(p.solid)}));
  const Bytes properties = Cat({Section(0x0B, B({0x81, 0x81, 0x81, 0x81, 0x81})), B({0xFE})});
  const Bytes table = Section(
      0x02, Cat({B({0x89}), Inline("A"), Inline("CATEarlySelSetSpec"), Inline("Set"), Inline("B"),
                 Inline("SetPathSpec"), Inline("CATEarlySelSetPathSpec"), Inline("SetPath"), Inline("SetObject")}));
  const Bytes body = Cat({B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE, 0x86}), objects, data, properties});
  const std::uint32_t tableOffset = static_cast<std::uint32_t>(headNoOffset.size() + 4 + body.size());
  return Cat({headNoOffset, U32(tableOffset), body, table});
}

}  // namespace

// Two sets with two and one members filed by bodies: every release index closes
// with the selection-set stream, its table-of-contents entry at position 36 and
// a table 248 bytes longer; the stream's bytes follow the release's form.
TEST_F(SelectionSetTest, PartWithSetsClosesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    ASSERT_NE(Part(r), nullptr);
    StandIn(50, 7);
    StandIn(51, 9);
    int lumps[] = {50};
    int shells[] = {51};
    auto* solid = new CSolidBody();
    ASSERT_GE(solid->CreateEntity(1, lumps, nullptr, nullptr, nullptr, false), 0);
    auto* sheet = new CSheetBody();
    ASSERT_GE(sheet->CreateEntity(1, shells, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(module->CreateSelectionSet("A"), 1);
    ASSERT_EQ(module->CreateSelectionSet("B"), 2);
    ASSERT_EQ(solid->AddToSelectionSet(1), 0);
    ASSERT_EQ(sheet->AddToSelectionSet(1), 0);
    ASSERT_EQ(solid->AddToSelectionSet(2), 0);
    StreamParts p;
    p.solid = static_cast<std::uint32_t>(solid->m_specObjectId);
    p.sheet = static_cast<std::uint32_t>(sheet->m_specObjectId);
    p.idC = part->m_idC;
    const std::string path = out.File("brep.CATPart");
    ASSERT_EQ(module->CloseV5File(0), 1);
    part = nullptr;

    const Bytes file = test::ReadBytes(path);
    ASSERT_GT(file.size(), 64u);
    const std::uint32_t tocOffset = Be32(file, 8);
    const std::uint32_t tocLength = Be32(file, 12);
    // The camera start-up group's four entries (932 bytes) where a part holds it.
    const bool startup = PartHoldsCameraStartup(r);
    EXPECT_EQ(tocLength, 9202u + 92u + 248u + (startup ? 932u : 0u));
    EXPECT_EQ(file.size() - tocOffset, tocLength);

    const TocEntryView entry = TocEntryAt(file, tocOffset, 36);
    EXPECT_EQ(entry.count, startup ? 45 : 41);
    EXPECT_EQ(entry.name, kSelectionSetEntry);
    EXPECT_EQ(entry.link, 3u);

    const auto streams = ReadStreams(path);
    const Bytes* stream = SelectionSetStream(streams);
    ASSERT_NE(stream, nullptr);
    if (r == 0 || r == 6) {
      EXPECT_EQ(*stream, CompactStream(r, p));
    } else if (r >= 7) {
      EXPECT_EQ(*stream, SectionedStream(r, p));
    } else {
      ASSERT_GE(stream->size(), 4u);
      EXPECT_EQ(Bytes(stream->begin(), stream->begin() + 4), Ascii(r <= 4 ? "SPEC" : "OSMB"));
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

// Sets without members: no member objects, the stream still written; a part
// without sets has neither the stream nor the longer table.
TEST_F(SelectionSetTest, SetsWithoutMembersStillWriteTheStream) {
  for (int r : {3, 12}) {
    SCOPED_TRACE("release " + std::to_string(r));
    ASSERT_NE(Part(r), nullptr);
    ASSERT_EQ(module->CreateSelectionSet("Only"), 1);
    const std::string path = out.File("brep.CATPart");
    ASSERT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
    const auto streams = ReadStreams(path);
    const Bytes* stream = SelectionSetStream(streams);
    ASSERT_NE(stream, nullptr);
    const Bytes link = r <= 6 ? Hex("82818181") : Hex("82818181818181028181");
    EXPECT_NE(std::search(stream->begin(), stream->end(), link.begin(), link.end()), stream->end());
    // The camera start-up group's entries take 932 bytes where a part holds it.
    const std::uint32_t startup = PartHoldsCameraStartup(r) ? 932u : 0u;
    EXPECT_EQ(Be32(test::ReadBytes(path), 12), 9202u + 92u + 248u + startup);

    ASSERT_NE(Part(r), nullptr);
    ASSERT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
    EXPECT_EQ(SelectionSetStream(ReadStreams(path)), nullptr);
    const Bytes file = test::ReadBytes(path);
    EXPECT_EQ(Be32(file, 12), 9202u + 92u + startup);
    EXPECT_EQ(TocEntryAt(file, Be32(file, 8), 0).count, startup != 0 ? 44 : 40);
  }
}

// The stream keeps the V5R20 form for later releases also for feature objects:
// no link number, no release-11 additions, and "82" for a missing option value
// under the late flags that carry one.
TEST_F(SelectionSetTest, FeatureObjectsKeepTheV5R20Form) {
  ASSERT_NE(Part(12), nullptr);
  auto build = [&](SpecStreamKind kind, int release) {
    SpecObjectList list;
    auto entry = std::make_unique<SpecObjectEntry>();
    entry->PropertyCount = 0x81;
    SpecObjectRecord& h = *entry->Header;
    h.Kind = 1;
    h.TypeName = "F";
    h.SecondTypeName = "F";
    h.TypeFlagsA = 0;
    h.TypeFlagsB = 0x08;
    h.InstanceNumber = 5;
    h.ObjectId = 1;
    h.DescriptorMode = 0xE5;
    h.TypeDescriptor = "AB";
    entry->Data->Path = "FE";
    list.push_back(std::move(entry));
    SpecStreamOptions options;
    options.releaseIndex = release;
    options.kind = kind;
    options.names = kind == SpecStreamKind::SelectionSet ? &kSelectionSetStreamNames : &kPartSpecStreamNames;
    std::vector<std::uint8_t> out;
    EXPECT_GT(BuildSpecStream(*part, list, options, out), 0);
    return out;
  };
  const Bytes stream = build(SpecStreamKind::SelectionSet, 12);
  // Header section: late level, late flags, late type, name, type byte, object
  // number, code 4, flag byte, "82", codes 1 to 3, 02, link byte and link header.
  const Bytes header = Section(
      0x06, Cat({B({0x00, 0x08, 52, 52, 0xEA}), U32(1), B({0x81, 0x00, 0x82, 0x81, 0x81, 0x81, 0x02, 0xE5, 0xAB})}));
  const Bytes object = Section(0x05, Cat({B({0x01}), header, Section(0x07, B({0xFE}))}));
  EXPECT_NE(std::search(stream.begin(), stream.end(), object.begin(), object.end()), stream.end());
  // The constant type section right after the V5R20 header.
  ASSERT_GT(stream.size(), 132u);
  EXPECT_EQ(Bytes(stream.begin() + 126, stream.begin() + 133), B({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}));
  EXPECT_EQ(stream[4], 0xA1);
  // The part spec stream writes the option number instead.
  const Bytes partSpec = build(SpecStreamKind::PartSpec, 10);
  const Bytes withNumber = B({0x81, 0x00, 0x86, 0x81, 0x81, 0x81, 0x02});
  EXPECT_NE(std::search(partSpec.begin(), partSpec.end(), withNumber.begin(), withNumber.end()), partSpec.end());
}
