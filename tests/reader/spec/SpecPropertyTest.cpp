// Visual property records: the decoders over hand-made records (colour,
// opacity, layer, line type and thickness, show state, the extended flags),
// and the records our writer puts into parts and products decoding to the
// colour, transparency, layer, line type, thickness and show state set.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CUtByteArray.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "reader/spec/CC5SpecProperty.h"
#include "tests/SessionSupport.h"
#include "tests/part/features/SetupFixture.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

// A property of the kind and record bytes.
std::unique_ptr<CC5SpecProperty> Property(const char* name, int kind, const Bytes& record) {
  auto p = std::make_unique<CC5SpecProperty>(0);
  CC5SpecProperty::SetName(p.get(), name);
  p->SetKind(kind);
  // Allocated with new and not deleted here: the pointer goes to the property through SetData. The
  // kind is passed apart from the length, so a case can pair a record with a kind such as 128 that
  // is not 230 + its size.
  auto* bytes = new CUtByteArray(static_cast<int>(record.size()));
  for (std::size_t i = 0; i < record.size(); ++i) bytes->data[i] = record[i];
  p->SetData(bytes);
  return p;
}

// A property value as the writer spells it: a compact type code and a byte
// block of the record; the kind is 230 + the record's length.
std::unique_ptr<CC5SpecProperty> Decode(const char* name, const std::string& valueHex) {
  StreamFixture f(Hex(valueHex));
  // The type code comes first and its value is dropped; reading it moves the stream on to the byte
  // block. In "8EEA84442C00", 8E is the code, EA (234) announces 234 - 230 = 4 bytes, and the
  // record is 84 44 2C 00.
  f.stream.ReadInt();
  CUtByteArray* record = f.stream.ReadByteBlock();
  // Bytes left over would mean the block's length disagrees with the value. EXPECT is used because
  // ASSERT needs a function that returns void.
  EXPECT_EQ(f.stream.GetRemaining(), 0u) << valueHex;
  auto p = std::make_unique<CC5SpecProperty>(0);
  CC5SpecProperty::SetName(p.get(), name);
  p->SetKind(230 + record->length);
  p->SetData(record);
  return p;
}

// Decoded display values of one record. The start values are ones the tests never expect from a
// successful decode, so a field the getters left alone can be told from a decoded 0 or -1.
struct Visual {
  int layer = -2;  // -2: untouched
  int show = 0;
  int rgb[3] = {-9, -9, -9};
  int transparency = -9;
  // Return code of GetTransparency, kept apart from the value: -1 no opacity byte, 2 a plain
  // record with one, 1 or 0 an extended record whose last byte does or does not mark it.
  int transparencyResult = -9;
  int lineType = -9;
  int thickness = -9;
};

// Runs the current decoders over one record. The layer stays -2 without the layer bit but becomes
// -1 for a number out of range, so the two cases remain distinct. The result is a plain copy that
// does not depend on the property's lifetime.
Visual Read(const CC5SpecProperty* p) {
  Visual v;
  CC5SpecProperty::GetLayer(p, &v.layer);
  v.show = CC5SpecProperty::GetShowState(p);
  if (CC5SpecProperty::HasColorFlag(p)) CC5SpecProperty::GetColor(p, v.rgb);
  v.transparencyResult = CC5SpecProperty::GetTransparency(p, &v.transparency);
  // The line getters write -1 when they return false, so the field is put back to -9, the mark the
  // tests use for "not set".
  if (!CC5SpecProperty::GetLineType(p, &v.lineType)) v.lineType = -9;
  if (!CC5SpecProperty::GetLineThickness(p, &v.thickness)) v.thickness = -9;
  return v;
}

}  // namespace

// Kind 237 is 230 + 7 bytes. Flags 0x11 are colour (1) plus thickness (16): the colour takes bytes
// 2 to 4, C8 being 200. The current decoder reads the thickness right after it, at byte 5 (FF),
// while the legacy one leaves room for an opacity byte and reads byte 6 (03).
TEST(CC5SpecPropertyTest, LineRecordCurrentAndLegacyDecoders) {
  auto p = Property("VPLine", 237, Hex("01 11 C8 00 00 FF 03"));
  int rgb[3] = {0, 0, 0};
  CC5SpecProperty::GetColor(p.get(), rgb);
  EXPECT_EQ(rgb[0], 200);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
  int value = 0;
  EXPECT_TRUE(CC5SpecProperty::GetLineThickness(p.get(), &value));
  EXPECT_EQ(value, 255);
  EXPECT_TRUE(CC5SpecProperty::GetLegacyLineThickness(p.get(), &value));
  EXPECT_EQ(value, 3);
  // With no line type bit both getters return false yet still write: -1 from the current one, 1
  // from the legacy one. A caller must test the result before using the value.
  EXPECT_FALSE(CC5SpecProperty::GetLineType(p.get(), &value));
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(CC5SpecProperty::GetLegacyLineType(p.get(), &value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(CC5SpecProperty::CheckColorKind(p.get()), 0);
  EXPECT_EQ(CC5SpecProperty::CheckGlobalKind(p.get()), -1);
  // The answer points into the property's own record, at the first colour byte after the flags; it
  // is no copy.
  EXPECT_EQ(CC5SpecProperty::GetColorBytes(p.get()), CUtByteArray::GetData(CC5SpecProperty::GetData(p.get())) + 2);
}

// A layer number has ten bits: the top two bits of the flags byte count 256 each step, and the
// layer byte adds the rest. C4 05 gives 3 * 256 + 5 = 773 and 44 F0 gives 256 + 240 = 496. The
// last number accepted is 1000.
TEST(CC5SpecPropertyTest, LayersOfGlobalRecords) {
  const struct {
    const char* record;
    int layer;
  } cases[] = {
      {"00 C4 05", 773},
      {"00 44 F0", 496},
      {"00 C4 E9", -1},   // 233 + 768 = 1001
      {"00 C4 E8", 1000},
      {"00 04 00", 0},
      {"00 03 05", -2},   // no layer bit: untouched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    auto p = Property("VPGlobal", 233, Hex(c.record));
    int layer = -2;
    CC5SpecProperty::GetLayer(p.get(), &layer);
    EXPECT_EQ(layer, c.layer);
    // The flag reports the layer bit alone, so it is also true for 1001, where GetLayer answers
    // -1.
    EXPECT_EQ(CC5SpecProperty::HasLayerFlag(p.get()), c.layer != -2);
    EXPECT_EQ(CC5SpecProperty::CheckGlobalKind(p.get()), 0);
  }
}

// The stored byte is opacity, and the getter answers 255 minus it: 0x40 gives 255 - 64 = 191. It
// sits at byte 2, or at byte 5 when the three colour bytes come first. Bit 32 with other flags
// makes the record extended, and its last byte then says which of the stored fields count.
TEST(CC5SpecPropertyTest, TransparencyShowStateAndFlags) {
  const struct {
    const char* record;
    int transparency, result, show, flagByte, extended;
  } cases[] = {
      {"00 02 40", 191, 2, 1, 2, -1},
      {"00 03 01 02 03 40", 191, 2, 1, 3, -1},
      {"00 01 01 02 03", 0, -1, 0, 1, -1},
      {"00 09 01", 0, -1, 2, 9, -1},
      {"00 22 40 02", 191, 1, 0, 2, 2},       // F = 34: extended, last byte marks opacity
      {"00 22 40 01", 191, 0, 0, 1, 1},
      {"00 3B 0A 14 1E C8 01 02 03", 55, 1, 2, 3, 3},  // F mod 16 = 11: bits 3 and 0
      {"00 20 40 07", 0, -1, 0, 7, -1},       // F = 32: the flag byte is the last byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    auto p = Property("VPMesh", 235, Hex(c.record));
    // Starting from -9 shows that the getter writes 0 itself when the record has no opacity, even
    // though it returns -1.
    int t = -9;
    EXPECT_EQ(CC5SpecProperty::GetTransparency(p.get(), &t), c.result);
    EXPECT_EQ(t, c.transparency);
    EXPECT_EQ(CC5SpecProperty::GetShowState(p.get()), c.show);
    EXPECT_EQ(CC5SpecProperty::GetFlagByte(p.get()), c.flagByte);
    EXPECT_EQ(CC5SpecProperty::GetExtendedFlags(p.get()), c.extended);
  }
  // F = 32 is plain for the line getters: flags 32 carry no line bits.
  auto f32 = Property("VPLine", 234, Hex("00 20 05 1F"));
  int v = 0;
  // The last byte 1F has both line bits (8 and 16) set, but with flags of exactly 32 it is not
  // taken as a mask, so no line type is found.
  EXPECT_FALSE(CC5SpecProperty::GetLineType(f32.get(), &v));
  EXPECT_EQ(CC5SpecProperty::GetFlagByte(f32.get()), 0x1F);
  // An extended record takes the line flags from its last byte.
  auto ext = Property("VPLine", 234, Hex("00 38 07 0D 18"));
  // Flags 0x38 are 32 + 16 + 8, so type and thickness are stored at bytes 2 and 3; the last byte
  // 0x18 (16 + 8) marks both as set.
  EXPECT_TRUE(CC5SpecProperty::GetLineType(ext.get(), &v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(CC5SpecProperty::GetLineThickness(ext.get(), &v));
  EXPECT_EQ(v, 13);
  auto ext8 = Property("VPLine", 234, Hex("00 38 07 0D 08"));
  EXPECT_TRUE(CC5SpecProperty::GetLineType(ext8.get(), &v));
  // The thickness byte 0D is still stored, but the mask 08 lacks bit 16, so it counts as unset.
  EXPECT_FALSE(CC5SpecProperty::GetLineThickness(ext8.get(), &v));
}

// The current decoder starts at byte 2 and skips three bytes for colour (1), one for opacity (2)
// and, for thickness, one for line type (8). Flags 27 give type at 2 + 3 + 1 = 6 and thickness at
// 7. The legacy decoder skips four bytes whenever colour is present, so flags 25 give 6 and 7
// where the current one gives 5 and 6, and it finds nothing when opacity comes without colour.
TEST(CC5SpecPropertyTest, LineFieldPositionsByLayout) {
  // Record bytes 0..8 hold 10..18, so a position p reads 10 + p.
  const struct {
    int flags;
    int type, thickness, legacyType, legacyThickness;
  } cases[] = {
      {16, -9, 12, -9, 12}, {17, -9, 15, -9, 16}, {18, -9, 13, -9, -9}, {19, -9, 16, -9, 16},
      {24, 12, 13, 12, 13}, {25, 15, 16, 16, 17}, {26, 13, 14, -9, -9}, {27, 16, 17, 16, 17},
      {8, 12, -9, 12, -9},  {9, 15, -9, 16, -9},  {10, 13, -9, -9, -9}, {11, 16, -9, 16, -9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Byte 1 holds the case's flags instead of 11; no field is expected there. Nine bytes make the
    // kind 230 + 9 = 239.
    Bytes record{10, static_cast<std::uint8_t>(c.flags), 12, 13, 14, 15, 16, 17, 18};
    auto p = Property("VPLine", 239, record);
    int v = 0;
    // The getter runs before v is read, and -9 stands for a false result, so a value left by the
    // call before cannot pass as an answer.
    EXPECT_EQ(CC5SpecProperty::GetLineType(p.get(), &v) ? v : -9, c.type);
    EXPECT_EQ(CC5SpecProperty::GetLineThickness(p.get(), &v) ? v : -9, c.thickness);
    EXPECT_EQ(CC5SpecProperty::GetLegacyLineType(p.get(), &v) ? v : -9, c.legacyType);
    EXPECT_EQ(CC5SpecProperty::GetLegacyLineThickness(p.get(), &v) ? v : -9, c.legacyThickness);
  }
}

// Kind 128 stores the colour in reverse after one leading byte: blue at 1, green at 2, red at 3.
// GetColorBytes then points at byte 1, so code using the raw bytes must look at the kind to know
// their order and start.
TEST(CC5SpecPropertyTest, ColourByKindAndAssemblyColour) {
  auto word = Property("VPAsm", 128, Hex("00 10 20 30"));
  int rgb[3] = {0, 0, 0};
  CC5SpecProperty::GetColor(word.get(), rgb);
  EXPECT_EQ(rgb[0], 0x30);
  EXPECT_EQ(rgb[1], 0x20);
  EXPECT_EQ(rgb[2], 0x10);
  EXPECT_EQ(CC5SpecProperty::CheckColorKind(word.get()), 0);
  EXPECT_EQ(CC5SpecProperty::GetColorBytes(word.get()), CUtByteArray::GetData(CC5SpecProperty::GetData(word.get())) + 1);
  // "VPAsm" colour: byte 0 = 132 for a plain record, bit 0 of the last byte for an extended one.
  EXPECT_TRUE(CC5SpecProperty::HasAssemblyColor(Property("VPAsm", 235, Hex("84 01 01 02 03")).get()));
  EXPECT_FALSE(CC5SpecProperty::HasAssemblyColor(Property("VPAsm", 235, Hex("85 01 01 02 03")).get()));
  // The same bytes under another name give no assembly colour: the name is part of the condition.
  EXPECT_FALSE(CC5SpecProperty::HasAssemblyColor(Property("VPMesh", 235, Hex("84 01 01 02 03")).get()));
  EXPECT_TRUE(CC5SpecProperty::HasAssemblyColor(Property("VPAsm", 239, Hex("84 3B 0A 14 1E C8 01 02 03")).get()));
  EXPECT_FALSE(CC5SpecProperty::HasAssemblyColor(Property("VPAsm", 239, Hex("84 3B FF FF FF FF 01 02 00")).get()));
  // The mask 03 has bit 0, but flags 3A lack the colour bit, so the answer is false. An extended
  // record needs both, as the case before shows from the other side with mask 00.
  EXPECT_FALSE(CC5SpecProperty::HasAssemblyColor(Property("VPAsm", 239, Hex("84 3A 0A 14 1E C8 01 02 03")).get()));
}

// A property without data and a null pointer must answer alike. The casts give both list elements
// one type, which the braced list in the loop needs.
TEST(CC5SpecPropertyTest, AnswersWithoutRecordAndOnNull) {
  CC5SpecProperty p(1);
  ASSERT_NE(p.GetOffsets(), nullptr);
  EXPECT_EQ(p.GetKind(), -1);
  EXPECT_EQ(p.GetIntValue(), -1);
  int v = 7;
  int rgb[3] = {7, 7, 7};
  for (const CC5SpecProperty* q : {static_cast<const CC5SpecProperty*>(&p), static_cast<const CC5SpecProperty*>(nullptr)}) {
    EXPECT_EQ(CC5SpecProperty::CheckColorKind(q), -1);
    EXPECT_FALSE(CC5SpecProperty::HasColorFlag(q));
    EXPECT_FALSE(CC5SpecProperty::HasLayerFlag(q));
    CC5SpecProperty::GetColor(q, rgb);
    EXPECT_EQ(rgb[0], 7);
    EXPECT_EQ(CC5SpecProperty::GetColorBytes(q), nullptr);
    v = 7;
    CC5SpecProperty::GetLayer(q, &v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(CC5SpecProperty::GetShowState(q), 0);
    EXPECT_EQ(CC5SpecProperty::GetTransparency(q, &v), -1);
    // Without a record the value is left untouched, unlike a record lacking opacity, where 0 is
    // written. The line getters below write their defaults (-1 current, 1 legacy) even here.
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(CC5SpecProperty::GetLineType(q, &v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(CC5SpecProperty::GetLegacyLineThickness(q, &v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(CC5SpecProperty::GetFlagByte(q), -1);
    EXPECT_EQ(CC5SpecProperty::GetExtendedFlags(q), -1);
    EXPECT_FALSE(CC5SpecProperty::HasAssemblyColor(q));
  }
  EXPECT_EQ(CC5SpecProperty::GetName(nullptr), nullptr);
  EXPECT_EQ(CC5SpecProperty::GetText(nullptr), nullptr);
  CC5SpecProperty::SetText(&p, "Owner");
  EXPECT_STREQ(CC5SpecProperty::GetText(&p), "Owner");
  // A one-byte record has no flag byte.
  auto one = Property("VPGlobal", 231, Hex("84"));
  EXPECT_EQ(CC5SpecProperty::GetFlagByte(one.get()), -1);
  EXPECT_EQ(CC5SpecProperty::GetShowState(one.get()), 0);
}

// The product writer's "VPAsm" and "VPGlobal" values decode back.
TEST(CC5SpecPropertyTest, FixedWriterRecordsDecode) {
  // EF announces nine bytes: 84, flags 3B, colour 0A 14 1E, opacity C8 (255 - 200 = 55), line type
  // 01, thickness 02 and mask 03. The legacy getters ignore the mask and so still report 1 and 2.
  auto asmRecord = Decode("VPAsm", "8EEF843B0A141EC8010203");
  Visual v = Read(asmRecord.get());
  EXPECT_EQ(v.rgb[0], 10);
  EXPECT_EQ(v.rgb[1], 20);
  EXPECT_EQ(v.rgb[2], 30);
  EXPECT_EQ(v.transparency, 55);
  EXPECT_EQ(v.transparencyResult, 1);
  EXPECT_EQ(CC5SpecProperty::GetExtendedFlags(asmRecord.get()), 3);
  int value = 0;
  EXPECT_TRUE(CC5SpecProperty::GetLegacyLineType(asmRecord.get(), &value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(CC5SpecProperty::GetLegacyLineThickness(asmRecord.get(), &value));
  EXPECT_EQ(value, 2);
  // The mask 3 leaves line type and thickness unset for the current decoder.
  EXPECT_EQ(v.lineType, -9);
  EXPECT_EQ(v.thickness, -9);
  EXPECT_TRUE(CC5SpecProperty::HasAssemblyColor(asmRecord.get()));

  // Flags 44 hold the layer bit and one step of 256, and 2C adds 44, giving layer 300.
  auto shown = Decode("VPGlobal", "8EEA84442C00");
  EXPECT_EQ(Read(shown.get()).layer, 300);
  EXPECT_EQ(Read(shown.get()).show, 0);
  // Flags 0D have bits 0 and 3 set, which together read as show state 2, hidden; the top two bits
  // are clear, so the layer is just 05.
  auto hidden = Decode("VPGlobal", "8EEA840D0500");
  EXPECT_EQ(Read(hidden.get()).layer, 5);
  EXPECT_EQ(Read(hidden.get()).show, 2);
}

namespace {

class CC5SpecPropertyPartTest : public setup_test::SetupTest {};

// First record of that name, or null. Records may have no name, hence the check before the
// comparison. The pointer refers into the entry, so it must not outlive it.
const SpecPropertyRecord* Find(const SpecObjectEntry& e, const char* name) {
  for (const SpecPropertyRecord& p : e.Properties) {
    if (p.Name && *p.Name == name) return &p;
  }
  return nullptr;
}

}  // namespace

// Bodies and geometrical sets: layer, show state, colour, line type and thickness.
TEST_F(CC5SpecPropertyPartTest, BodyRecordsDecodeToWhatWasSet) {
  // In this table -1 means not set. The layers cover 0, the step over one byte (256) and 999; the
  // line values cover both ends of the ranges, 1 to 7 for types and 1 to 55 for thicknesses.
  const struct {
    int layer;
    K7RVisibility visibility;
    int red, green, blue;
    int lineType, lineThickness, edgeType, edgeThickness;
  } cases[] = {
      {300, K7R_SHOW, -1, -1, -1, -1, -1, -1, -1},
      {5, K7R_HIDE, -1, -1, -1, -1, -1, -1, -1},
      {-1, K7R_SHOW, 255, 0, 128, 3, -1, -1, 2},
      {0, K7R_SHOW, 1, 2, 3, 3, 2, 7, 55},
      {999, K7R_HIDE, 10, 20, 30, 7, 55, 1, 1},
      {256, K7R_SHOW, 0, 0, 0, -1, 9, 4, -1},
  };
  for (int r : {6, 7, 18}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("release " + std::to_string(r) + " layer " + std::to_string(c.layer));
      auto part = SetUpPart(r, 2);
      K7RBodyProp p;
      p.layer = c.layer;
      p.visibility = c.visibility;
      p.red = c.red;
      p.green = c.green;
      p.blue = c.blue;
      p.curveLineType = c.lineType;
      p.curveLineThickness = c.lineThickness;
      p.edgeLineType = c.edgeType;
      p.edgeLineThickness = c.edgeThickness;
      const int hybrid = part->AddHybridBody(&p, 0, 0);
      ASSERT_GT(hybrid, 0);
      const SpecObjectEntry& e = Entry(*part, hybrid);

      const SpecPropertyRecord* global = Find(e, "VPGlobal");
      ASSERT_NE(global, nullptr);
      // The decoded property is a temporary that lives to the end of this statement, long enough
      // for Read to copy its values out.
      const Visual g = Read(Decode("VPGlobal", global->Value).get());
      // An unset layer is expected as -1, not -2: the record still carries the layer bit, with a
      // number the decoder rejects.
      EXPECT_EQ(g.layer, c.layer >= 0 && c.layer <= 999 ? c.layer : -1);
      EXPECT_EQ(g.show, c.visibility == K7R_HIDE ? 2 : 0);

      const bool colour = c.red >= 0;
      const SpecPropertyRecord* mesh = Find(e, "VPMesh");
      // Checks both directions: a colour must produce the record, and no colour must leave it out.
      ASSERT_EQ(mesh != nullptr, colour);
      if (colour) {
        const Visual m = Read(Decode("VPMesh", mesh->Value).get());
        EXPECT_EQ(m.rgb[0], c.red);
        EXPECT_EQ(m.rgb[1], c.green);
        EXPECT_EQ(m.rgb[2], c.blue);
      }
      const struct {
        const char* name;
        int type, thickness;
      } lines[] = {{"VPLine", c.lineType, c.lineThickness}, {"VPEdge", c.edgeType, c.edgeThickness}};
      for (const auto& line : lines) {
        const bool typeSet = line.type >= 1 && line.type <= 7;
        const bool thicknessSet = line.thickness >= 1 && line.thickness <= 55;
        const SpecPropertyRecord* record = Find(e, line.name);
        // Either value is enough for a record. Edge type -1 with thickness 2 still writes
        // "VPEdge", which then decodes to no type and thickness 2.
        ASSERT_EQ(record != nullptr, typeSet || thicknessSet) << line.name;
        if (record == nullptr) continue;
        const Visual l = Read(Decode(line.name, record->Value).get());
        EXPECT_EQ(l.lineType, typeSet ? line.type : -9) << line.name;
        EXPECT_EQ(l.thickness, thicknessSet ? line.thickness : -9) << line.name;
      }
    }
  }
}

// The part's own display properties: hidden root and its transparency.
TEST_F(CC5SpecPropertyPartTest, PartDisplayRecordsDecodeToWhatWasSet) {
  // Both ends matter: 0 is stored as opacity 255 and 255 as opacity 0. Result code 1 tells a
  // transparency set to 0 from one not set.
  for (int transparency : {0, 55, 200, 255}) {
    SCOPED_TRACE(transparency);
    auto part = SetUpPart(18, 2);
    part->m_displayProperties.visibility = 0;
    part->m_displayProperties.transparency = transparency;
    ASSERT_EQ(part->AddPartDisplayProperties(), 0);
    const SpecObjectEntry* root = nullptr;
    for (const auto& entry : part->m_partSpecObjects) {
      if (Find(*entry, "VPAsm") != nullptr) root = entry.get();
    }
    ASSERT_NE(root, nullptr);
    const Visual a = Read(Decode("VPAsm", Find(*root, "VPAsm")->Value).get());
    EXPECT_EQ(a.transparency, transparency);
    EXPECT_EQ(a.transparencyResult, 1);
    const SpecPropertyRecord* global = nullptr;
    // Find would stop at the first "VPGlobal", so the loop runs to the end to keep the last.
    for (const SpecPropertyRecord& p : root->Properties) {
      if (p.Name && *p.Name == "VPGlobal") global = &p;  // the last one is the display state
    }
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(Read(Decode("VPGlobal", global->Value).get()).show, 2);
  }
}

namespace {

class CC5SpecPropertyProductTest : public test::SessionTest {
protected:
  // Builds a new product and spec container with its opening objects. The order of the writes
  // fixes their positions: the tests reach the root product as m_objects[1], after the catalogue
  // manager.
  void Start(int r) {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  }
  // The spec holds plain pointers to the product. Members are destroyed in reverse order of
  // declaration, so the spec goes first at the end of a test.
  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

}  // namespace

TEST_F(CC5SpecPropertyProductTest, AssemblyAndShowRecordsDecodeToWhatWasSet) {
  // Most rows set a single value, to show that the others then decode as unset; the row with 0, 7
  // and 55 sets them all at the ends of their ranges.
  const struct {
    K7RColor colour;
    int transparency, lineType, lineThickness;
  } cases[] = {
      {{255, 0, 0}, -1, -1, -1}, {{-1, -1, -1}, 100, -1, -1}, {{-1, -1, -1}, -1, 2, -1},
      {{-1, -1, -1}, -1, -1, 4}, {{1, 2, 3}, 0, 7, 55},      {{10, 20, 30}, 55, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    Start(11);
    ASSERT_EQ(spec->SetAssemblyGraphicProperty(1, &c.colour, c.transparency, c.lineType, c.lineThickness), 0);
    // The new record is expected last in the root's list, so it is read from the back, after its
    // name is checked.
    SpecObjectEntry& root = *spec->m_objects[1];
    ASSERT_TRUE(root.Properties.back().Name && *root.Properties.back().Name == "VPAsm");
    auto p = Decode("VPAsm", root.Properties.back().Value);
    const Visual v = Read(p.get());
    const bool colour = c.colour.red >= 0;
    EXPECT_EQ(CC5SpecProperty::HasAssemblyColor(p.get()), colour);
    if (colour) {
      EXPECT_EQ(v.rgb[0], c.colour.red);
      EXPECT_EQ(v.rgb[1], c.colour.green);
      EXPECT_EQ(v.rgb[2], c.colour.blue);
    }
    // An unset transparency gives 0 rather than -1: the opacity byte is still in the extended
    // record and only its mask bit is clear.
    EXPECT_EQ(v.transparencyResult, c.transparency >= 0 ? 1 : 0);
    if (c.transparency >= 0) {
      EXPECT_EQ(v.transparency, c.transparency);
    }
    EXPECT_EQ(v.lineType, c.lineType >= 0 ? c.lineType : -9);
    EXPECT_EQ(v.thickness, c.lineThickness >= 0 ? c.lineThickness : -9);
  }
  for (int shown : {1, 0}) {
    // A new container for each state, so the last record comes from this call alone. The argument
    // and the decoded state run opposite ways: 1 decodes to 0 (shown), 0 to 2 (hidden).
    Start(11);
    ASSERT_EQ(spec->SetShowState(0, shown), 0);
    SpecObjectEntry& root = *spec->m_objects[1];
    ASSERT_TRUE(root.Properties.back().Name && *root.Properties.back().Name == "VPGlobal");
    EXPECT_EQ(Read(Decode("VPGlobal", root.Properties.back().Value).get()).show, shown ? 0 : 2);
  }
}
