// The character style and the short texts of a drafting body that does not
// carry its own text: "DrwTextStyle" (B + 2), then per sub-text a
// "DrwSubText" and the "LittSubText" string literal that holds its characters.
// The objects find each other by this order.
#include <algorithm>
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "catv5/K7RAnnotation.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

constexpr const char* kSubTextClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF00000001070000000500093A000000000C0000000000000000000004C52E8039";
constexpr const char* kLittSubTextClassBlock =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C000000000000000000000400000000";
// The font of a text style whose properties name none.
// From this release index the font name is entered into the string table for every style.
constexpr int kFirstFontEntryIndex = 7;
// The class index after the part's first "LittSubText" class block.
constexpr int kPartLiteralClassIndex = 9;

// The literal form of a string value: its length + 1 (one byte) and its characters.
std::string LiteralForm(const CCatiaV5File& part, const char* text) {
  std::string hex;
  AppendHexByte(static_cast<std::uint8_t>((std::char_traits<char>::length(text) + 1) & 0xFF), hex);
  return hex + part.EncodeTextHex(text).value_or("");
}

// A string value: the back reference to its string id, or the literal form
// when it has none (the string is then registered).
std::string StringValue(CCatiaV5File& part, const char* text) {
  const int id = part.FindAnnotationString(text);
  if (id > 0) return part.EncodeLengthHex(id);
  part.AddAnnotationString(text);
  return LiteralForm(part, text);
}

}  // namespace

namespace catv5::annotations {

std::uint32_t WriteTextStyle(const DraftingList& target, const K7RTextProperties* properties) {
  CCatiaV5File& document = target.document;
  DraftingSubObject o(target, "DrwTextStyle", "3B", 0x25);
  const int r = o.R();
  const char* font = properties != nullptr && properties->fontName != nullptr ? properties->fontName : kDefaultAnnotationFont;
  const double height = properties != nullptr ? properties->characterHeight : 0.2;
  const auto low = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
  std::string color = "80FF";
  if (properties != nullptr) {
    AppendHexByte(low(properties->textBlue), color);
    AppendHexByte(low(properties->textGreen), color);
    AppendHexByte(low(properties->textRed), color);
  } else {
    color += "000000";
  }
  if (r >= kFirstFontEntryIndex) document.AddAnnotationString(font);
  o.Attribute("CharHeight", "80FC1A0000E8C407", document.EncodeRealHex(height) + "FE");
  o.Attribute("CharSpacing", "80FF1A0000E8C407", "E6000000000000D03FFE");
  o.Attribute("PoliceName", "80FB1A0000E8C412", StringValue(document, font) + "FE");
  o.Attribute("CharWidth", "80FD1A0000E8C407", "E60000000000000840FE");
  o.Attribute("Color", "80061B0000E8C41C", color + "FE");
  o.Attribute("CharSlant", "80FE1A0000E8C407", "E8FE");
  o.Attribute("CharFixedRatioMode", "80001B0000E8C41C", "82FE");
  o.Attribute("Bold", "80011B0000E8C408", o.E(properties != nullptr ? properties->bold : 0) + "FE");
  o.Attribute("Italic", "80021B0000E8C408", o.E(properties != nullptr ? properties->italic : 0) + "FEFE");
  const long long body = static_cast<long long>(o.Number()) - 2;
  if (r <= 6) o.Data(o.ClassSlot(16), o.E(body) + "FEFE");
  else if (r == 7) o.Data(o.ClassSlot(16), o.E(body) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(body));
  return o.Finish({});
}

void WriteSubText(const DraftingList& target, std::uint32_t owner) {
  const bool newType = target.document.FindAnnotationTypeName("DrwSubText") < 1;
  DraftingSubObject o(target, "DrwSubText", "3A", 0x35);
  // Its class block ends in "C52E8039" where the other drafting types end in zeros.
  if (newType) o.Header().TypeDescriptor = kSubTextClassBlock + o.E(target.classIndex);
  const int r = o.R();
  o.Attribute("TextString", "80D71A0000E8C41A", "FEFEFE");
  if (r <= 7) o.Data(o.ClassSlot(17), o.E(owner) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(owner));
  o.Link("TextString", o.E(static_cast<long long>(o.Number()) + 1) + "FE");
  o.Finish({});
}

void WriteLittSubText(const DraftingList& target, const char* text, int literalClassIndex) {
  CCatiaV5File& document = target.document;
  CCatV5Part* part = target.part;
  // A product has no class slots: it writes the latest forms.
  const int r = part != nullptr ? target.releaseIndex : std::max(target.releaseIndex, 9);
  NewObject object = BeginObject(target.list);
  const std::uint32_t n = object.number;
  SpecObjectRecord& h = object.H();
  if (r >= 9) {
    if (const int id = document.FindAnnotationString("String"); id > 0) {
      h.TypeNameId = static_cast<std::uint32_t>(id);
    } else {
      h.SecondTypeName = "String";
      document.AddAnnotationString("String");
    }
  }
  h.Kind = 2;
  if (const int id = document.FindAnnotationString("LittSubText"); id > 0) {
    h.NameId = static_cast<std::uint32_t>(id);
  } else {
    h.TypeName = "LittSubText";
    document.AddAnnotationString("LittSubText");
  }
  if (document.FindAnnotationTypeName("LittSubText") < 1) {
    h.DescriptorMode = 229;
    h.TypeDescriptor = std::string(kLittSubTextClassBlock) + document.EncodeIntHex(literalClassIndex);
    document.AddAnnotationTypeName("LittSubText");
  } else {
    h.DescriptorMode = 253;
    h.TypeDescriptor = document.EncodeIntHex(document.FindAnnotationTypeName("LittSubText"));
  }
  if (r <= 6) {
    // The value follows the class descriptor; the empty string's literal is "01".
    h.TypeDescriptor += text == nullptr ? std::string("FE849382FE01") : "FE849382FE" + StringValue(document, text);
  } else if (text == nullptr) {
    // The empty string's id in the set-up string table (7-8: 0x36, 9 and later: 0x37).
    h.LiteralHex = r <= 8 ? "849382FE36" : "849382FE37";
  } else {
    h.LiteralHex = "849382FE";
    h.LiteralText = text;
    if (document.FindAnnotationString(text) < 1) document.AddAnnotationString(text);
  }
  h.LinkByte = 0;
  h.HeaderFlags = 0;
  document.AddAnnotationObjectName("LittSubText");

  SpecObjectData& d = object.D();
  const int subText = static_cast<int>(n) - 1;
  if (r <= 7 && part != nullptr) {
    part->AddAnnotationClassSlot(18);
    d.ClassSlot = static_cast<std::uint32_t>(part->GetAnnotationClassSlot(18));
    d.Path = document.EncodeIntHex(subText) + (r <= 6 ? "FEFE" : "FE");
    if (r <= 6) AppendStandardProperties(*part, *object.entry, false, "81");
  } else {
    d.ClassSlot = 18;
    d.Path = document.EncodeIntHex(document.FindAnnotationTypeName("LittSubText")) + document.EncodeIntHex(subText);
  }
  Append(target.list, std::move(object));
}

}  // namespace catv5::annotations

int CCatV5Part::AddDrwTextStyle(const K7RTextProperties* properties) {
  return static_cast<int>(WriteTextStyle(PartDraftingList(*this), properties));
}

int CCatV5Part::AddDrwSubText(std::uint32_t owner) {
  WriteSubText(PartDraftingList(*this), owner);
  return 0;
}

int CCatV5Part::AddLittSubText(const char* text) {
  WriteLittSubText(PartDraftingList(*this), text, kPartLiteralClassIndex);
  return 0;
}
