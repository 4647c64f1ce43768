// The axis-system entity as a whole: its twelve parameters and feature, the
// placement, the previous axis system's patch, the planes, axis lines and B-rep
// it writes, its top object, object record and visual record, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "core/output/HexText.h"
#include "entities/wire/AxisSystem.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;

// Class descriptors that the first parameter of a class or the first feature carries whole. The
// short forms hold up to release 12 and the long ones from 13; below 11 the compact catalogue
// number is appended by the tests.
constexpr const char* kOriginShort =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000938000000000C000000000000000000000400000000";
constexpr const char* kOriginLong =
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C000000000000000000000400000000";
constexpr const char* kAxisShort =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000903000000000C000000000000000000000400000000";
constexpr const char* kAxisLong =
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000021000C000000000000000000000400000000";
constexpr const char* kFeatureShort =
    "2E00000011038301432B000001B139182132000000010700000005000902000000000C000000000000000000000400000000";
constexpr const char* kFeatureLong =
    "3B00000011038301432B000001B1391821320000000114000000120002108301432B000001B1391821330000000B000C0000000000000000000004D112AA4F";

// The compact integer of a spec value: 0..79 one byte 0x81 + v, 80..5119 two
// bytes 0xD100 + v high byte first.
std::string Compact(int v) {
  // Room for four hex digits and the terminator. Values outside 0 to 5119 have no form here and
  // must not be passed.
  char text[8];
  // Examples: 9 gives 0x8A, 79 gives 0xD0, 80 gives 0xD150 and 100 gives 0xD164. The one-byte form
  // stops at 79, just below the first byte 0xD1 of the two-byte form, so a reader can tell them
  // apart.
  if (v >= 0 && v <= 79) std::snprintf(text, sizeof text, "%02X", 0x81 + v);
  else std::snprintf(text, sizeof text, "%04X", 0xD100 + v);
  return text;
}

// Sends the number through the same byte writer as the expected records, so text and binary
// expectations share one byte order. The result is 16 hex digits.
std::string HexOfDouble(double v) {
  RecordBytes bytes;
  bytes.F64(v);
  std::string hex;
  for (std::uint8_t b : bytes.bytes()) AppendHexByte(b, hex);
  return hex;
}

// The compact form of a geometry link: below 128 one byte v | 0x80, else a tag
// byte flagging the non-zero bytes, then those bytes.
void CompactLink(RecordBytes& out, int v) {
  // The set top bit marks the one-byte form. The tag byte of the long form stays at or below 0x78,
  // so the two can't be confused. Links are expected to be zero or positive.
  if (v < 128) {
    out.U8(v | 0x80);
    return;
  }
  int tag = 0;
  // The bytes are collected first because the tag that announces them has to be written before
  // them and is complete only after the loop.
  std::vector<int> bytes;
  for (int i = 0; i < 4; ++i) {
    const int b = (v >> (8 * i)) & 0xFF;
    // Zero bytes are left out and merely have no bit in the tag. 300 is 0x012C and gives 18 2C 01;
    // 256 is 0x0100 and gives 10 01.
    if (b != 0) {
      tag |= 0x08 << i;
      bytes.push_back(b);
    }
  }
  out.U8(tag);
  for (int b : bytes) out.U8(b);
}

// One geometry object of "cgm" at release index 0 to 9: type, tag and payload.
struct GeometryObject {
  int type;
  int tag;
  Bytes payload;
};

// Cuts a flushed stream into its objects, keyed by tag. Each has a 13-byte header with the marker
// 0xE5 at 0, the type at 3, the payload length at 5 and the tag at 9, low byte first. Later
// releases use other header sizes, so it must not be used on them.
std::map<int, GeometryObject> SplitObjects(const Bytes& cgm) {
  std::map<int, GeometryObject> objects;
  std::size_t at = 0;
  auto u32 = [&](std::size_t p) {
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more moved up
    // by 24 bits would not fit a signed int.
    return static_cast<int>(cgm[p] | (cgm[p + 1] << 8) | (cgm[p + 2] << 16) | (static_cast<unsigned>(cgm[p + 3]) << 24));
  };
  while (at + 13 <= cgm.size()) {
    EXPECT_EQ(cgm[at], 0xE5);
    const int type = cgm[at + 3] | (cgm[at + 4] << 8);
    const auto length = static_cast<std::size_t>(u32(at + 5));
    const int tag = u32(at + 9);
    // A length that points past the end stops the walk. The position then falls short of the size,
    // and the check after the loop reports it.
    if (at + 13 + length > cgm.size()) break;
    objects[tag] = {type, tag, Bytes(cgm.begin() + static_cast<std::ptrdiff_t>(at + 13),
                                     cgm.begin() + static_cast<std::ptrdiff_t>(at + 13 + length))};
    at += 13 + length;
  }
  EXPECT_EQ(at, cgm.size());
  return objects;
}

// The compact links of a payload from byte `at`, `count` of them.
std::vector<int> Links(const Bytes& payload, std::size_t at, int count) {
  // The reverse of CompactLink: 18 2C 01 reads as 300 and 85 as 5. Counts are stored in the same
  // form, so they come back as ordinary entries of the list. It is shorter than asked when the
  // payload ends early.
  std::vector<int> out;
  for (int i = 0; i < count && at < payload.size(); ++i) {
    const int tag = payload[at++];
    if (tag & 0x80) {
      out.push_back(tag & 0x7F);
      continue;
    }
    int v = 0;
    for (int k = 0; k < 4; ++k) {
      if (tag & (0x08 << k)) v |= payload[at++] << (8 * k);
    }
    out.push_back(v);
  }
  return out;
}

// Joins each attribute to "name|type code|value", so that one comparison covers number, order and
// content and a mismatch prints readably. A missing name leaves the first field empty. The text of
// an attribute isn't included and is checked separately.
std::vector<std::string> AttributeRows(const std::vector<SpecAttributeRecord>& attributes) {
  std::vector<std::string> rows;
  for (const SpecAttributeRecord& a : attributes) rows.push_back(a.Name.value_or("") + "|" + a.TypeCode + "|" + a.Value);
  return rows;
}

std::vector<std::string> PropertyRows(const std::vector<SpecPropertyRecord>& properties) {
  std::vector<std::string> rows;
  for (const SpecPropertyRecord& p : properties) rows.push_back(p.Name.value_or("") + "|" + p.Value);
  return rows;
}

const std::array<double, 3> kOrigin = {10, 20, 30};
const std::array<double, 3> kX = {1, 0, 0};
const std::array<double, 3> kY = {0, 1, 0};
const std::array<double, 3> kZ = {0, 0, 1};

class AxisSystemEntityTest : public test::BRepTest {
protected:
  // Creates an axis system in the current work part without binding it to a body first. A refused
  // one is deleted and returned as null; the tests leave a created one undeleted, as the part
  // lists it among its entities.
  CAxisSystem* Make(const char* name = nullptr, bool inBody = false, std::array<double, 3> origin = kOrigin) {
    auto* axis = new CAxisSystem();
    const int id = axis->CreateEntity(origin, kX, kY, kZ, name, inBody);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete axis;
      return nullptr;
    }
    return axis;
  }
  // Ids count from 1. The reference is to the stored object, not to a copy, so a test that holds
  // it sees what later calls change.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
  // Makes a geometrical set the current body; its id.
  int GeometricalSet() {
    K7RBodyProp properties;
    properties.bodyType = 0;
    const int body = part->CreateCurrentBody(&properties, 0);
    EXPECT_GT(body, 0);
    // Make() passes no body, so an axis system asked to go into one relies on the part's current
    // body being this set.
    part->SetCurrentBody(body);
    return body;
  }
};

// The twelve parameters: names, values, literal forms, class templates,
// class slots, paths and properties by release.
TEST_F(AxisSystemEntityTest, ParameterObjectsPerRelease) {
  const char* names[] = {"OriginX", "OriginY", "OriginZ", "XAxisX", "XAxisY", "XAxisZ",
                         "YAxisX",  "YAxisY",  "YAxisZ",  "ZAxisX", "ZAxisY", "ZAxisZ"};
  // In the order of the names: the origin, then the X, Y and Z axis by components. The ones fall
  // at 3, 7 and 11, the places called diagonal below.
  const double values[] = {10, 20, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int r : {0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // The id the first new object will get. With 20 objects present, the parameters are 21 to 32
    // and the feature is 33, which is n + 12 and also the new size of the list.
    const int n = static_cast<int>(part->m_partSpecObjects.size()) + 1;
    ASSERT_NE(Make(), nullptr);
    ASSERT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(n + 12));
    const int originId = part->FindPartSpecObjectName("OriginX");
    const int axisId = part->FindPartSpecObjectName("XAxisX");
    // A negative result means that the name is not found. It has to be ruled out here because both
    // ids are cast to unsigned below.
    ASSERT_GE(originId, 0);
    ASSERT_GE(axisId, 0);
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(names[i]);
      const bool origin = i < 3;
      const bool diagonal = i == 3 || i == 7 || i == 11;
      const SpecObjectEntry& entry = Entry(n + i);
      const SpecObjectRecord& h = *entry.Header;
      EXPECT_EQ(h.Kind, 2);
      EXPECT_EQ(h.HeaderFlags, 0);
      EXPECT_EQ(h.TypeName, names[i]);
      EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(n + i));
      EXPECT_EQ(h.HasLiteralReal, 1);
      EXPECT_EQ(h.LiteralReal, values[i]);
      // Three literal forms: lengths, ones and zeros of the axes. The last two differ in a single
      // byte, and each of the three has an extra leading "FE" below release 7.
      const char* literal = origin ? (r < 7 ? "FE849682" : "849682")
                                   : diagonal ? (r < 7 ? "FE848882FE" : "848882FE")
                                              : (r < 7 ? "FE848881FE" : "848881FE");
      EXPECT_EQ(h.LiteralHex, literal);
      if (origin) EXPECT_EQ(h.LiteralText, std::optional<std::string>("LENGTH"));
      else EXPECT_FALSE(h.LiteralText.has_value());
      // Twelve parameters share two type names: the three origin values refer to "OriginX", the
      // nine axis values to "XAxisX".
      EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(origin ? originId : axisId));
      // Just the first parameter of each of the two classes brings the template along. The other
      // ten refer to the shared type name id.
      if (i == 0 || i == 3) {
        const std::string classTemplate = i == 0 ? (r < 13 ? kOriginShort : kOriginLong) : (r < 13 ? kAxisShort : kAxisLong);
        EXPECT_EQ(h.DescriptorMode, 0xE5);
        // The ending "8A" is 0x81 + 9, the compact form of the catalogue number that the next line
        // expects.
        EXPECT_EQ(h.TypeDescriptor, classTemplate + (r < 11 ? "8A" : ""));
        EXPECT_EQ(h.TypeCatalogue, 9u);
      } else {
        EXPECT_EQ(h.DescriptorMode, 0xFD);
        EXPECT_EQ(h.TypeDescriptor, Compact(origin ? originId : axisId));
      }
      // Although the type names are shared, each parameter's own name is still entered in the
      // part's name list.
      EXPECT_GE(part->FindPartSpecName(names[i]), 0);
      if (r >= 9) EXPECT_EQ(h.SecondTypeName, std::optional<std::string>(origin ? "LENGTH" : "Real"));
      else EXPECT_FALSE(h.SecondTypeName.has_value());
      EXPECT_EQ(h.TypeFlagsB, 0);
      EXPECT_EQ(h.InstanceNumber, 0u);

      const SpecObjectData& d = *entry.Data;
      // The owner is the feature, which gets its id after the twelve parameters. Their paths thus
      // point forward to an object that comes later in the list.
      const std::string owner = Compact(n + 12);
      if (r < 8) {
        EXPECT_EQ(d.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(origin ? 33 : 34)));
        EXPECT_EQ(d.Path, owner + (r < 7 ? "FEFE" : "FE"));
      } else {
        EXPECT_EQ(d.ClassSlot, 18u);
        EXPECT_EQ(d.Path, Compact(origin ? originId : axisId) + owner);
      }
      // 0x84 is 0x81 + 3 for the three properties up to release 6. From 7 on the byte stays the
      // same although no property is left.
      EXPECT_EQ(entry.PropertyCount, 0x84);
      const char* stamp = (r == 0 || r == 3) ? "81" : "8F";
      if (r <= 6) {
        EXPECT_EQ(PropertyRows(entry.Properties),
                  (std::vector<std::string>{"CreationDate|81", std::string("Identifier|") + stamp,
                                            std::string("OwnerName|") + stamp}));
      } else {
        EXPECT_TRUE(entry.Properties.empty());
      }
    }
  }
}

// The feature: header, descriptor with the link index, attributes, data part,
// properties, and the part root's feature list.
TEST_F(AxisSystemEntityTest, FeatureObjectPerRelease) {
  for (int r : {0, 6, 7, 8, 9, 10, 11, 12, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const std::size_t linksBefore = part->m_linkEntries.size();
    const int n = static_cast<int>(part->m_partSpecObjects.size()) + 1;
    CAxisSystem* axis = Make(nullptr, true);
    ASSERT_NE(axis, nullptr);
    // The first axis system adds two link entries, and the feature's class number is the new size
    // of that list plus 10. With no entries before, it is 12, written as "8D" in the descriptor
    // below release 11.
    const int linkIndex = static_cast<int>(linksBefore) + 2 + 10;
    EXPECT_EQ(part->m_linkEntries.size(), linksBefore + 2);
    EXPECT_EQ(axis->m_specObjectId, n + 12);
    EXPECT_EQ(axis->Number(), 1);
    const SpecObjectEntry& entry = Entry(n + 12);
    const SpecObjectRecord& h = *entry.Header;
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.TypeName, std::optional<std::string>("AxisSystem"));
    EXPECT_EQ(h.ClassTag, "808C2A0000");
    EXPECT_EQ(h.HeaderFlags, 0x11);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(n + 12));
    const int typeId = part->FindPartSpecObjectName("AxisSystem");
    ASSERT_GE(typeId, 0);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(typeId));
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    EXPECT_EQ(h.TypeDescriptor, std::string(r <= 12 ? kFeatureShort : kFeatureLong) + (r <= 10 ? Compact(linkIndex) : ""));
    EXPECT_EQ(h.TypeCatalogue, static_cast<std::uint32_t>(linkIndex));
    if (r >= 9) {
      EXPECT_EQ(h.TypeFlagsB, 8);
      EXPECT_EQ(h.SecondTypeName, std::optional<std::string>("AxisSystem"));
    } else {
      EXPECT_EQ(h.TypeFlagsB, 0);
    }
    EXPECT_EQ(AttributeRows(h.Attributes),
              (std::vector<std::string>{
                  "_Elts|D4D1E9F41704|FEFE", "_Coord|805E2A0000E8F417|FEFE", "_Mode|E2F2E8D41C|8080AF0300FE",
                  "_Cur|E2E4E8C01C|82FE",
                  "_AlgorithmConfiguration|E2E5E8E00A|96814E0B26E6DD5DE5D311A7870004AC5BFA4C00010000FE",
                  "fixed|E073E8C01C|82FE", "_FtrList|E065E8E01A|FEFE", "MMAlias|E17EE8C012|FE",
                  "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    // Index 7 is the "MMAlias" row, whose text the row helper leaves out. A null name gives the
    // default one with the number of the axis system.
    EXPECT_EQ(h.Attributes[7].Text, std::optional<std::string>("Axis System.1"));

    // The current body is the PartBody: not placed, even when asked.
    const SpecObjectData& d = *entry.Data;
    if (r < 8) {
      EXPECT_EQ(d.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(35)));
      // "83" in place of a body reference means that the feature hangs on the part root. In a
      // geometrical set the body's object id takes the first of the two places.
      EXPECT_EQ(d.Path, "8383");
    } else {
      EXPECT_EQ(d.ClassSlot, 82u);
      EXPECT_EQ(d.Path, Compact(typeId) + "8383");
    }
    std::string refs;
    // The same twelve references serve both lists. "8D" is their count, 0x81 + 12, and from
    // release 7 each reference is followed by "81".
    for (int k = 0; k < 12; ++k) refs += Compact(n + k) + (r >= 7 ? "81" : "");
    EXPECT_EQ(AttributeRows(d.Attributes), (std::vector<std::string>{"_Coord|8D81|" + refs, "_FtrList|8D81|" + refs + "FE"}));

    const char* stamp = (r == 0 || r == 3) ? "81" : "8F";
    if (r <= 6) {
      EXPECT_EQ(entry.PropertyCount, 0x86);
      EXPECT_EQ(PropertyRows(entry.Properties),
                (std::vector<std::string>{"CreationDate|81", std::string("Identifier|") + stamp,
                                          std::string("OwnerName|") + stamp, "VPLine|8EED8419FFFFFF0101",
                                          "VPGlobal|8EEA84C4FF00"}));
    } else {
      // Two properties remain here, yet the count byte is 0x84 as for the parameters that have
      // none, so from release 7 it can't be used to count them.
      EXPECT_EQ(entry.PropertyCount, 0x84);
      EXPECT_EQ(PropertyRows(entry.Properties),
                (std::vector<std::string>{"VPLine|8EED8419FFFFFF0101", "VPGlobal|8EEA84C4FF00"}));
    }
    // Joined the part root's feature list (object 2) with its kind text from index 7.
    const std::string& rootList = Entry(2).Data->Attributes[0].Value;
    const std::string tail = Compact(n + 12) + (r >= 7 ? "808C2A0000" : "");
    // Keeps the subtraction in the next line from wrapping below zero, which would make substr
    // throw instead of failing the check.
    ASSERT_GE(rootList.size(), tail.size());
    EXPECT_EQ(rootList.substr(rootList.size() - tail.size()), tail);
  }
}

// In a geometrical set with the in-body flag the feature joins the set; without
// the flag it goes to the root list.
TEST_F(AxisSystemEntityTest, PlacementInAGeometricalSet) {
  ASSERT_NE(NewPart(12), nullptr);
  const int body = GeometricalSet();
  // Two numbers for one body: the body id indexes the feature lists from 1, while the object id is
  // what a path refers to.
  const int bodyObject = part->GetBodyObjectId(body);
  // Copied on purpose: the text is compared again after each of the two creations, and a reference
  // would follow the change.
  const std::string rootBefore = Entry(2).Data->Attributes[0].Value;

  CAxisSystem* placed = Make(nullptr, true);
  ASSERT_NE(placed, nullptr);
  const std::string featureType = Compact(part->FindPartSpecObjectName("AxisSystem"));
  EXPECT_EQ(Entry(placed->m_specObjectId).Data->Path, featureType + Compact(bodyObject) + "83");
  // Held by reference, so the search after the second creation looks at the list as it is then.
  const auto& list = part->m_bodyFeatureLists.at(static_cast<std::size_t>(body) - 1);
  EXPECT_NE(std::find(list.begin(), list.end(), placed->m_specObjectId), list.end());
  EXPECT_EQ(Entry(2).Data->Attributes[0].Value, rootBefore);

  CAxisSystem* root = Make(nullptr, false);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Entry(root->m_specObjectId).Data->Path, featureType + "8383");
  EXPECT_EQ(std::find(list.begin(), list.end(), root->m_specObjectId), list.end());
  // The root list still has its old content as a prefix, which shows that the placed axis system
  // left no trace there and that this one is appended at the end.
  EXPECT_EQ(Entry(2).Data->Attributes[0].Value, rootBefore + Compact(root->m_specObjectId) + "808C2A0000");
}

// A handle-bound axis system whose body the part does not know is listed at the
// root instead of indexing a feature list that does not exist.
TEST_F(AxisSystemEntityTest, UnknownBodyGoesToTheRootList) {
  ASSERT_NE(NewPart(12), nullptr);
  const std::size_t lists = part->m_bodyFeatureLists.size();
  auto* axis = new CAxisSystem();
  // Body 99 was never created. Binding gives the axis system its part directly, and the in-body
  // flag is set below, so nothing but the missing list can send the feature to the root.
  axis->BindToBody(part, 99, false);
  ASSERT_GT(axis->CreateEntity(kOrigin, kX, kY, kZ, nullptr, true), 0);
  // The list of feature lists must not grow either: the unknown body is passed over, not added.
  EXPECT_EQ(part->m_bodyFeatureLists.size(), lists);
  const std::string featureType = Compact(part->FindPartSpecObjectName("AxisSystem"));
  EXPECT_EQ(Entry(axis->m_specObjectId).Data->Path, featureType + "8383");
}

// Later axis systems: the previous stops being current, classes and the
// feature type are referred to, no template is added, names count on.
TEST_F(AxisSystemEntityTest, SecondAndThirdAxisSystems) {
  ASSERT_NE(NewPart(12), nullptr);
  CAxisSystem* first = Make();
  ASSERT_NE(first, nullptr);
  const std::size_t links = part->m_linkEntries.size();
  const std::size_t kinds = part->m_linkKinds.size();
  // Taken after the first axis system, so n is the second one's "OriginX" and n + 3 its "XAxisX".
  const int n = static_cast<int>(part->m_partSpecObjects.size()) + 1;
  CAxisSystem* second = Make();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Number(), 2);
  EXPECT_EQ(part->m_linkEntries.size(), links);
  EXPECT_EQ(part->m_linkKinds.size(), kinds);

  const SpecObjectEntry& old = Entry(first->m_specObjectId);
  // Creating the second rewrites the first one's "_Cur" attribute from "82FE" to "81FE" while its
  // type code stays. The line property changes along with it, from an ending of 0101 to 0301.
  EXPECT_EQ(old.Header->Attributes[3].Value, "81FE");
  EXPECT_EQ(old.Header->Attributes[3].TypeCode, "E2E4E8C01C");
  EXPECT_EQ(PropertyRows(old.Properties),
            (std::vector<std::string>{"VPLine|8EED8419FFFFFF0301", "VPGlobal|8EEA84C4FF00"}));
  const SpecObjectEntry& current = Entry(second->m_specObjectId);
  EXPECT_EQ(current.Header->Attributes[3].Value, "82FE");
  EXPECT_EQ(current.Properties[0].Value, "8EED8419FFFFFF0101");

  const SpecObjectRecord& origin = *Entry(n).Header;
  // Even the first parameter of each class is a reference this time, since the part already holds
  // the templates from the first axis system.
  EXPECT_EQ(origin.DescriptorMode, 0xFD);
  EXPECT_EQ(origin.TypeDescriptor, Compact(part->FindPartSpecObjectName("OriginX")));
  const SpecObjectRecord& axis = *Entry(n + 3).Header;
  EXPECT_EQ(axis.DescriptorMode, 0xFD);
  EXPECT_EQ(axis.TypeDescriptor, Compact(part->FindPartSpecObjectName("XAxisX")));
  EXPECT_EQ(current.Header->DescriptorMode, 0xFD);
  EXPECT_EQ(current.Header->TypeDescriptor, Compact(part->FindPartSpecObjectName("AxisSystem")));
  EXPECT_EQ(current.Header->InstanceNumber, 2u);
  EXPECT_EQ(current.Header->Attributes[7].Text, std::optional<std::string>("Axis System.2"));

  CAxisSystem* third = Make();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Entry(third->m_specObjectId).Header->Attributes[7].Text, std::optional<std::string>("Axis System.3"));
  EXPECT_EQ(Entry(second->m_specObjectId).Header->Attributes[3].Value, "81FE");
  // The first was already patched when the second was made. The third patches the second and must
  // leave this one as it is.
  EXPECT_EQ(Entry(first->m_specObjectId).Properties[0].Value, "8EED8419FFFFFF0301");
}

TEST_F(AxisSystemEntityTest, UserNamesCountTheirUses) {
  ASSERT_NE(NewPart(12), nullptr);
  const char* expected[] = {"Datum", "Datum_2", "Datum_3"};
  for (const char* name : expected) {
    // The same name is passed on every pass; the loop variable is the name expected from it.
    CAxisSystem* axis = Make("Datum");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(Entry(axis->m_specObjectId).Header->Attributes[7].Text, std::optional<std::string>(name));
  }
}

// The B-rep: every entity in the order of creation, and the links of vertices,
// edges, loops, faces, shell and top object as the tables give them.
TEST_F(AxisSystemEntityTest, BRepTablesAtReleaseZero) {
  // Release 0, because SplitObjects reads the 13-byte object header of the early releases.
  ASSERT_NE(NewPart(0), nullptr);
  Flush();
  const int firstTag = part->m_geometryNumbers[CCatV5Part::kNextTag];
  const std::size_t faceIds = part->m_faceIds.size();
  const std::size_t edgeIds = part->m_edgeIds.size();
  CAxisSystem* axis = Make(nullptr, false, {0, 0, 0});
  ASSERT_NE(axis, nullptr);
  const Bytes cgm = Flush();
  // Nothing else waits in the queue, and the faces and edges stay out of the part's lists.
  EXPECT_TRUE(Flush().empty());
  EXPECT_EQ(part->m_faceIds.size(), faceIds);
  EXPECT_EQ(part->m_edgeIds.size(), edgeIds);

  std::vector<int> ids;
  std::vector<int> types;
  // The map is ordered by tag and tags are handed out upwards, so walking it from the first new
  // tag gives the entities in the order of creation.
  for (auto it = part->m_entities.lower_bound(firstTag); it != part->m_entities.end(); ++it) {
    ids.push_back(it->first);
    types.push_back(it->second->m_typeCode);
  }
  std::vector<int> expectedTypes = {14, 14, 14, 36, 36, 36};
  for (int i = 0; i < 12; ++i) expectedTypes.push_back(21);
  // Each edge brings its curve and then its start and end point, which is why the curves and
  // points interleave instead of forming blocks.
  for (int i = 0; i < 9; ++i) expectedTypes.insert(expectedTypes.end(), {25, 26, 26});
  for (int i = 0; i < 7; ++i) expectedTypes.push_back(13);
  for (int i = 0; i < 9; ++i) expectedTypes.push_back(12);
  for (int i = 0; i < 3; ++i) expectedTypes.insert(expectedTypes.end(), {11, 10});
  expectedTypes.push_back(9);
  expectedTypes.push_back(35);
  // Has to stop the test on a mismatch, because everything below finds entities by their position
  // in this list of 69.
  ASSERT_EQ(types, expectedTypes);

  // The short helpers turn numbers counted from 1 into positions in the id list. Planes start at
  // 0, p-curves at 6 in groups of four per plane, edge curves and points at 18 in threes, vertices
  // at 45, edges at 52, loops and faces at 61 in pairs. For example, C(2, 3) is 6 + 4 + 2 = 12.
  auto P = [&](int p) { return ids[static_cast<std::size_t>(p - 1)]; };
  auto C = [&](int p, int c) { return ids[static_cast<std::size_t>(6 + 4 * (p - 1) + (c - 1))]; };
  auto EC = [&](int e) { return ids[static_cast<std::size_t>(18 + 3 * (e - 1))]; };
  auto S = [&](int e) { return ids[static_cast<std::size_t>(19 + 3 * (e - 1))]; };
  auto En = [&](int e) { return ids[static_cast<std::size_t>(20 + 3 * (e - 1))]; };
  auto V = [&](int v) { return ids[static_cast<std::size_t>(45 + v - 1)]; };
  auto E = [&](int e) { return ids[static_cast<std::size_t>(52 + e - 1)]; };
  auto L = [&](int l) { return ids[static_cast<std::size_t>(61 + 2 * (l - 1))]; };
  auto F = [&](int f) { return ids[static_cast<std::size_t>(62 + 2 * (f - 1))]; };
  const int shell = ids[67];
  EXPECT_EQ(ids[68], axis->m_geometryId);
  EXPECT_EQ(axis->OriginVertexId(), V(1));
  EXPECT_EQ(axis->FaceIds(), (std::array<int, 3>{F(1), F(2), F(3)}));
  for (int e = 1; e <= 9; ++e) EXPECT_EQ(axis->EdgeIds()[static_cast<std::size_t>(e - 1)], E(e));

  const std::map<int, GeometryObject> objects = SplitObjects(cgm);
  auto linksOf = [&](int tag, std::size_t at, int count) {
    auto it = objects.find(tag);
    EXPECT_NE(it, objects.end()) << tag;
    // A missing tag is reported and gives an empty list, so the comparison fails instead of the
    // end iterator being read.
    return it == objects.end() ? std::vector<int>{} : Links(it->second.payload, at, count);
  };
  // Vertices: the first object lists the points (count, then the points).
  const std::vector<std::vector<int>> vertexPoints = {
      {S(1), S(4), S(7)}, {En(1), S(2), En(9)}, {En(2), S(3)}, {En(3), En(4), S(5)},
      {En(5), S(6)},      {En(6), En(7), S(8)}, {En(8), S(9)}};
  for (int v = 1; v <= 7; ++v) {
    const auto& points = vertexPoints[static_cast<std::size_t>(v - 1)];
    // A vertex is written as two objects, and the one listing its points has the tag just below
    // the vertex id. The count in front of the points is why one more link is read.
    const auto links = linksOf(V(v) - 1, 0, static_cast<int>(points.size()) + 1);
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0], static_cast<int>(points.size())) << v;
    EXPECT_EQ(std::vector<int>(links.begin() + 1, links.end()), points) << v;
  }
  // Edges: 0x85, then edge curve, start and end vertex.
  const int edgeEnds[9][2] = {{1, 2}, {2, 3}, {3, 4}, {1, 4}, {4, 5}, {5, 6}, {1, 6}, {6, 7}, {7, 2}};
  for (int e = 1; e <= 9; ++e) {
    // Reading starts at byte 1, behind the 0x85, so the three links are the curve and the two
    // vertices.
    EXPECT_EQ(linksOf(E(e), 1, 3),
              (std::vector<int>{EC(e), V(edgeEnds[e - 1][0]), V(edgeEnds[e - 1][1])}))
        << e;
  }
  // Loops: count 9, (p-curve, edge) four times, the plane; faces: count, plane, loop.
  const int loopEdges[3][4] = {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, 1}};
  // Edges 1, 4 and 7 occur in two loops each, since neighbouring faces meet along them. The other
  // six occur once and form the open rim of the shell.
  for (int l = 1; l <= 3; ++l) {
    // The 9 counts the links that follow: four pairs of p-curve and edge, then the plane.
    std::vector<int> expected = {9};
    for (int i = 0; i < 4; ++i) {
      expected.push_back(C(l, i + 1));
      expected.push_back(E(loopEdges[l - 1][i]));
    }
    expected.push_back(P(l));
    EXPECT_EQ(linksOf(L(l), 0, 10), expected) << l;
    EXPECT_EQ(linksOf(F(l), 0, 3), (std::vector<int>{2, P(l), L(l)})) << l;
  }
  EXPECT_EQ(linksOf(shell, 0, 4), (std::vector<int>{3, F(1), F(2), F(3)}));

  // The X axis line: no links, then (50000, 0, 0, 1, 0, 0, 1, -50000, 50000).
  RecordBytes xLine;
  xLine.U8(0x80);
  // The line is anchored halfway: 50000 on the X axis with a range of 50000 to both sides, so it
  // covers 0 to 100000 from the origin.
  for (double v : {50000.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -50000.0, 50000.0}) xLine.F64(v);
  ASSERT_EQ(objects.count(ids[3]), 1u);
  EXPECT_EQ(objects.at(ids[3]).type, 100);
  EXPECT_EQ(objects.at(ids[3]).payload, xLine.bytes());
}

// The top object is the last object written: format 0D 13, type 500 / 91, the
// link count 0x81, the shell link and the body of the release.
TEST_F(AxisSystemEntityTest, TopObjectAtEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // Drops the bytes of the new part, so that the flush after the creation holds the axis
    // system's objects and ends with its top object.
    Flush();
    const int objectsBefore = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    CAxisSystem* axis = Make();
    ASSERT_NE(axis, nullptr);
    const Bytes cgm = Flush();
    const int own = axis->m_geometryId;
    // The shell is created directly before the top object and has the tag one below it. The type
    // code 9 in the next check confirms it.
    const int shell = own - 1;
    ASSERT_EQ(part->FindEntity(shell)->m_typeCode, 9);
    RecordBytes body;
    body.U8(0x81);
    // Up to release 10 the link holds the shell's tag in compact form. From 11 it holds the
    // distance back from the object itself, here 1, in a fixed width.
    if (r <= 10) CompactLink(body, shell);
    else body.Fixed(own - shell);
    // Release 11 already has the new link form but still the old body of seven bytes. The body of
    // four bytes appears at 10 and again from 12 on.
    if (r <= 9 || r == 11) body.U32(1).U16(0).U8(1);
    else body.U8(5).U8(0).U16(20);
    const auto payload = static_cast<std::uint32_t>(body.bytes().size());
    // The sum holds while the shell's tag needs a single value byte: the count, the tag byte and
    // the value make 3. With the body this gives 10 bytes up to release 9, 7 at 10, 13 at 11 and
    // 10 from 12.
    EXPECT_EQ(payload, (r <= 10 ? 3u : 6u) + (r <= 9 || r == 11 ? 7u : 4u));
    RecordBytes expected = test::RecordHeader(r, 500, 91, payload, static_cast<std::uint32_t>(own),
                                              static_cast<std::uint32_t>(shell), 0x13);
    expected.Append(body.bytes());
    ASSERT_GE(cgm.size(), expected.bytes().size());
    EXPECT_EQ(Bytes(cgm.end() - static_cast<std::ptrdiff_t>(expected.bytes().size()), cgm.end()), expected.bytes());
    const int header = r <= 9 ? 13 : r == 10 ? 11 : 12;
    // The kept length covers the top object alone, header included, and not the planes, curves and
    // faces written before it.
    EXPECT_EQ(axis->m_recordLength, header + static_cast<int>(payload));
    // 3 planes, 3 lines, 12 p-curves, 9 edge curves, 18 points, 7 vertices of
    // two objects, 9 edges, 3 loops, 3 faces, the shell and the top object.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount] - objectsBefore, 3 + 3 + 12 + 9 + 18 + 14 + 9 + 3 + 3 + 1 + 1);
  }
}

// The object record: nine sub-records for F1, E2, E3, F2, E5, E6, F3, E8, E9,
// flag bytes 0 at every release.
TEST_F(AxisSystemEntityTest, ObjectRecordPerRelease) {
  // Five bytes each, as hex text: the last pair numbers the three faces 31 to 33 and the six outer
  // edges 34 to 39. The order follows the loops, each face with its two outer edges. The axis
  // edges E1, E4 and E7 have no entry.
  const char texts[9][11] = {"0100000031", "0100000034", "0100000035", "0100000032", "0100000036",
                             "0100000037", "0100000033", "0100000038", "0100000039"};
  for (int r : {0, 2, 9, 10, 11, 13, 14, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const Bytes scopesBefore = test::StreamBytes(part->m_objectStream1);
    const Bytes nodesBefore = test::StreamBytes(part->m_objectStream2);
    const int recordNumber = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
    const int entries = part->m_geometryNumbers[CCatV5Part::kNodeTotal];
    CAxisSystem* axis = Make();
    ASSERT_NE(axis, nullptr);
    // Ten numbers are used: one for the scope record and one for each of the nine nodes. The node
    // total, by contrast, grows by nine.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], recordNumber + 10);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNodeTotal], entries + 9);
    const auto& f = axis->FaceIds();
    const auto& e = axis->EdgeIds();
    // The arrays count from 0, so e[1] is E2. The order has to match the texts above entry by
    // entry.
    const int stands[9] = {f[0], e[1], e[2], f[1], e[4], e[5], f[2], e[7], e[8]};

    RecordBytes scope;
    // The length counts the bytes behind itself, 64 up to release 9, with four bytes for each of
    // the nine node numbers. The wider count and the added zeros bring it to 68 and then 72.
    scope.U16(2).U32(recordNumber).U32(r <= 9 ? 64 : r == 10 ? 68 : 72).U8(0);
    scope.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(axis->m_specObjectId).U8(0);
    if (r <= 9) scope.U16(9);
    else scope.U32(9);
    for (int i = 1; i <= 9; ++i) scope.U32(recordNumber + i);
    scope.U16(0).U16(1).U16(4).U32(axis->m_geometryId);
    if (r >= 10) scope.U16(0);
    if (r >= 11) scope.U32(0);
    const Bytes scopes = test::StreamBytes(part->m_objectStream1);
    EXPECT_EQ(Bytes(scopes.begin() + static_cast<std::ptrdiff_t>(scopesBefore.size()), scopes.end()), scope.bytes());

    RecordBytes nodes;
    for (int i = 0; i < 9; ++i) {
      // Each node names its scope record as parent. The length again counts what follows it: 27
      // bytes, one more from release 10 for the closing zero byte, and one more from 14, where a
      // one-byte zero becomes two bytes wide.
      nodes.U16(3).U32(recordNumber + 1 + i).U32(r <= 9 ? 27 : r <= 13 ? 28 : 29).U32(recordNumber);
      nodes.U16(0).U8(0).U16(5);
      // Reads the text two digits at a time, so "0100000031" becomes the bytes 01 00 00 00 31.
      // Their number, 5, stands in front.
      for (int k = 0; k < 5; ++k) nodes.U8(std::stoi(std::string(texts[i] + 2 * k, 2), nullptr, 16));
      nodes.U16(0);
      if (r <= 13) nodes.U8(0);
      else nodes.U16(0);
      nodes.U16(0).U16(1).U16(4).U32(stands[i]);
      if (r >= 10) nodes.U8(0);
    }
    const Bytes written = test::StreamBytes(part->m_objectStream2);
    EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(nodesBefore.size()), written.end()), nodes.bytes());
  }
}

// The visual record in the part, and in the geometry container at release
// indexes 12 and 13, where its text changes.
TEST_F(AxisSystemEntityTest, VisualRecordInTheGeometryContainer) {
  for (int r : {12, 13}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // An origin with three different values, one of them negative and one fractional, shows up
    // swapped or rounded coordinates, which zeros would hide.
    CAxisSystem* axis = Make(nullptr, false, {1.5, -2, 0});
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(part->m_axisSystemRecords.count(1), 1u);
    const auto& f = axis->FaceIds();
    const auto& e = axis->EdgeIds();
    // Part A: the count 1 and the top object, the count 7 and F1-F3, E1, E4, E7, V1.
    RecordBytes links;
    links.U8(0x81);
    CompactLink(links, axis->m_geometryId);
    links.U8(0x87);
    // The edges are E1, E4 and E7, the three axes from the origin, in positions 0, 3 and 6. The
    // reading test at the end of the file expects the same order of links.
    for (int id : {f[0], f[1], f[2], e[0], e[3], e[6], axis->OriginVertexId()}) CompactLink(links, id);
    std::string a;
    for (std::uint8_t b : links.bytes()) AppendHexByte(b, a);
    std::string doubles;
    for (double v : {1.5, -2.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) doubles += HexOfDouble(v);
    const std::size_t aBytes = a.size() / 2;
    std::string text;
    if (r < 13) {
      char prefix[9];
      // The size of the link part goes in front as a four-byte count, low byte first. Writing just
      // the low byte is enough while the links take fewer than 256 bytes.
      std::snprintf(prefix, sizeof prefix, "%02X000000", static_cast<unsigned>(aBytes));
      // 0x60 is 96, the twelve doubles of eight bytes: the origin, then the X, Y and Z axis.
      text = prefix + a + "60000000" + doubles;
    } else {
      // From release 13 both counts are gone, and a zero byte closes the text instead.
      text = a + doubles + "00";
    }
    const CCatV5Part::AxisSystemRecord& record = part->m_axisSystemRecords.at(1);
    EXPECT_EQ(record.value, 1u);
    EXPECT_EQ(record.first, 703);
    EXPECT_EQ(record.second, 179);
    EXPECT_EQ(record.byte, 0x81);
    // Below release 13 the 105 bytes besides the links are two four-byte counts, 96 bytes of
    // doubles and the byte 0x81. From 13 the 97 stands for the doubles and the closing zero byte.
    EXPECT_EQ(record.length, aBytes + (r < 13 ? 100u : 97u) + 5u);
    EXPECT_EQ(record.hex, text);

    ASSERT_EQ(part->WriteGeometryStream(), 0);
    // The output goes through stdio and the file is read back by name next, so buffered bytes must
    // reach it first.
    std::fflush(part->m_output);
    const Bytes file = test::ReadBytes(part->m_fileName);
    RecordBytes expected;
    // The three header numbers and the length stand in front of the record below release 13 alone;
    // from 13 the expected bytes begin with 0x81.
    if (r < 13) expected.U32(1).U16(703).U16(179).U32(record.length);
    expected.U8(0x81);
    std::vector<std::uint8_t> textBytes(text.size() / 2);
    HexToBytes(text, textBytes.data(), textBytes.size());
    expected.Append(textBytes);
    // Searches the whole file, since the test fixes the record's bytes and not its position.
    EXPECT_NE(std::search(file.begin(), file.end(), expected.bytes().begin(), expected.bytes().end()), file.end());
  }
}

// The internal-construction flag is kept and restored; a written axis system
// leaves no shell-build start to roll back over it.
TEST_F(AxisSystemEntityTest, KeepsThePartFlags) {
  // Both start values are tried, because an entity that simply cleared the flag at the end would
  // pass with 0 and fail with 1.
  for (std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{1}}) {
    Restart();
    ASSERT_NE(NewPart(12), nullptr);
    part->m_internalConstruction = flag;
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(part->m_internalConstruction, flag);
    EXPECT_EQ(part->m_buildStartRecorded, 0);
    // Set back so that the next pass, or the end of the test, does not find the part still marked
    // as under internal construction.
    part->m_internalConstruction = 0;
  }
}

// The graphic attributes of the base reach the axis system's own properties.
TEST_F(AxisSystemEntityTest, GraphicAttributesAndSelectionSet) {
  ASSERT_NE(NewPart(12), nullptr);
  CAxisSystem* axis = Make();
  ASSERT_NE(axis, nullptr);
  const SpecObjectEntry& entry = Entry(axis->m_specObjectId);
  EXPECT_EQ(axis->SetColor(K7RColor{0, 128, 255}), 0);
  // The white of the default, FFFFFF, is replaced in place by 00 80 FF for 0, 128, 255. The bytes
  // on either side stay, so the axis system is still the current one.
  EXPECT_EQ(entry.Properties[0].Value, "8EED84190080FF0101");
  EXPECT_EQ(axis->SetVisibility(K7R_HIDE), 0);
  // Hiding changes the flag byte from C4 to CD and leaves the FF after it alone, as no layer was
  // set.
  EXPECT_EQ(entry.Properties[1].Value, "8EEA84CDFF00");
  ASSERT_EQ(part->AddSelectionSet("Set"), 0);
  EXPECT_EQ(axis->AddToSelectionSet(1), 0);
  auto member = part->m_selectionSetMembers.find(1);
  ASSERT_NE(member, part->m_selectionSetMembers.end());
  // Membership is stored under the feature's object id, not under the id of its geometry.
  EXPECT_EQ(member->second.words[1], axis->m_specObjectId);
  EXPECT_EQ(member->second.words[2], 9);
}

TEST_F(AxisSystemEntityTest, Refusals) {
  // No part as the work part: nothing is built.
  auto* none = new CAxisSystem();
  // Has to run before NewPart(), because an axis system without a binding looks for the current
  // work part.
  EXPECT_EQ(none->CreateEntity(kOrigin, kX, kY, kZ, nullptr, false), -1);
  // The refused object was never taken over by a part, so the test deletes it itself.
  delete none;

  ASSERT_NE(NewPart(12), nullptr);
  CAxisSystem* axis = Make();
  ASSERT_NE(axis, nullptr);
  const std::size_t objects = part->m_partSpecObjects.size();
  EXPECT_EQ(axis->CreateEntity(kOrigin, kX, kY, kZ, nullptr, false), CAxisSystem::kErrSecondCreation);
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
  // The refused second creation must not use up a number, or the next axis system would be named
  // "Axis System.3".
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kAxisSystemCounter], 1);
  EXPECT_EQ(axis->GetSpecIdText(), nullptr);
  char* text = axis->GetGeometryIdText();
  ASSERT_NE(text, nullptr);
  // The text is handed over as a C allocation, so the caller releases it with free and not with
  // delete.
  std::free(text);
}

}  // namespace

#include "reader/file/CgmAxis.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"

namespace {

// A saved CATPart with one axis system read back: the coordinate-system record
// links the top object and the faces, axis edges and origin vertex, and gives
// the origin and the three axes. Release index 10 is the one whose model
// template the reader takes whole.
TEST_F(AxisSystemEntityTest, SavedPartReadsBackThroughTheReader) {
  for (int r : {10}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const std::array<double, 3> origin = {1.5, -2, 7};
    // The axes are turned by 90 degrees about Z, so X is (0, 1, 0) and Y is (-1, 0, 0). Default
    // axes or exchanged vectors in the reader would then show.
    const std::array<double, 3> x = {0, 1, 0};
    const std::array<double, 3> y = {-1, 0, 0};
    const std::array<double, 3> z = {0, 0, 1};
    auto* axis = new CAxisSystem();
    ASSERT_GT(axis->CreateEntity(origin, x, y, z, nullptr, false), 0);
    const auto& f = axis->FaceIds();
    const auto& e = axis->EdgeIds();
    // All ids and the path are copied before the file is closed, since neither the part nor its
    // axis system may be used after that.
    const std::vector<std::uint32_t> linked = {static_cast<std::uint32_t>(axis->m_geometryId),
                                               static_cast<std::uint32_t>(f[0]), static_cast<std::uint32_t>(f[1]),
                                               static_cast<std::uint32_t>(f[2]), static_cast<std::uint32_t>(e[0]),
                                               static_cast<std::uint32_t>(e[3]), static_cast<std::uint32_t>(e[6]),
                                               static_cast<std::uint32_t>(axis->OriginVertexId())};
    const std::uint32_t own = static_cast<std::uint32_t>(axis->m_geometryId);
    const std::string path = part->m_fileName;
    // Success is 1 here, while the reader functions below report it as 0.
    ASSERT_EQ(module->CloseV5File(0), 1);
    part = nullptr;

    // The destructor closes the reader when the function is left, and that includes the early
    // return of a failing ASSERT.
    struct Context {
      Context() { V5FileInitContext(&c, 0); }
      ~Context() { V5FileClose(&c); }
      V5FileContext c;
    } reader;
    V5FileContext& c = reader.c;
    ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
    V5FileLoadCgrContSize(&c);
    // Stays at -1 until a stream named "CGMGeom" is found, which also ends the loop. The check
    // after it stops the test when there is none.
    int stream = -1;
    for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &c);
      if (std::strcmp(name, "CGMGeom") == 0) stream = k;
    }
    ASSERT_GE(stream, 0);
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(stream, nullptr, &bytes, &c);
    ASSERT_GT(size, 0);
    EXPECT_EQ(V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c), 0);
    // The stream buffer belongs to the caller. It is released right after parsing, so the linking
    // and the queries below work from the context alone.
    std::free(bytes);
    EXPECT_EQ(V5FileLinkCgmRecords(&c), 0);
    ASSERT_EQ(V5FileGetTailRecordCount(&c), 1);
    const int index = CgmGetTailRecordIndex(0, &c);
    const CgmRecord& record = *c.Records[index];
    EXPECT_EQ(record.Type, 703);
    std::vector<std::uint32_t> children;
    // Children are positions in the record table, so each is turned into its tag before it is
    // compared with the ids kept from writing. The order counts as well as the set.
    for (int k = 0; k < record.ChildCount; ++k) children.push_back(c.Records[record.Children[k]]->Tag);
    EXPECT_EQ(children, linked);
    EXPECT_EQ(CgmFindType500Tag(index, &c), static_cast<std::int64_t>(own));
    const std::array<double, 3>* expected[4] = {&origin, &x, &y, &z};
    int (*triples[4])(int, double*, const V5FileContext*) = {CgmGetAxisVector1, CgmGetAxisVector2,
                                                             CgmGetAxisVector3, CgmGetAxisVector4};
    for (int t = 0; t < 4; ++t) {
      double v[3] = {0, 0, 0};
      ASSERT_EQ(triples[t](index, v, &c), 0) << t;
      // Exact comparison of doubles is meant: the values are stored in binary and have to come
      // back unchanged.
      EXPECT_EQ((std::array<double, 3>{v[0], v[1], v[2]}), *expected[t]) << t;
    }
  }
}

}  // namespace
