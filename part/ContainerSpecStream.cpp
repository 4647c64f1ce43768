#include "part/ContainerSpecStream.h"

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "core/document/CatiaV5File.h"
#include "core/session/TraceLog.h"

const ContainerStringTable kMaterialStringTable = {
    [](const CCatiaV5File& d, const char* s) { return d.FindMaterialString(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddMaterialString(s); },
    [](const CCatiaV5File& d, int i) { return d.GetMaterialString(i); },
    [](const CCatiaV5File& d) { return d.GetMaterialStringCount(); },
};

const ContainerStringTable kAnnotationStringTable = {
    [](const CCatiaV5File& d, const char* text) { return d.FindAnnotationString(text); },
    [](CCatiaV5File& d, const char* text) { return d.AddAnnotationString(text); },
    [](const CCatiaV5File& d, int i) { return d.GetAnnotationString(i); },
    [](const CCatiaV5File& d) { return d.GetAnnotationStringCount(); },
};
const ContainerStringTable kDrawingStringTable = {
    [](const CCatiaV5File& d, const char* text) { return d.FindDrawingString(text); },
    [](CCatiaV5File& d, const char* text) { return d.AddDrawingString(text); },
    [](const CCatiaV5File& d, int i) { return d.GetDrawingString(i); },
    [](const CCatiaV5File& d) { return d.GetDrawingStringCount(); },
};
const ContainerStringTable kCatalogStringTable = {
    [](const CCatiaV5File& d, const char* text) { return d.FindCatalogString(text); },
    [](CCatiaV5File& d, const char* text) { return d.AddCatalogString(text); },
    [](const CCatiaV5File& d, int i) { return d.GetCatalogString(i); },
    [](const CCatiaV5File& d) { return d.GetCatalogStringCount(); },
};

ContainerStreamSettings MaterialStreamSettings(int releaseIndex) {
  ContainerStreamSettings settings;
  settings.releaseIndex = releaseIndex;
  settings.strings = &kMaterialStringTable;
  settings.catalogStep = true;
  settings.propertyMark = true;
  settings.propertyNameOnce = true;
  return settings;
}

namespace {

constexpr const char* kCatalogManager = "CATCatalogManager";

// The compact body by release index.
struct CompactForm {
  int first;
  int last;
  bool headerMark;    // the byte 0xFE after the header
  bool optionZero;    // one zero byte after the option byte
  bool propertyMark;  // the byte 0x84 may follow the first property name
  std::string_view trailer;
};
constexpr CompactForm kCompactForms[] = {
    {0, 0, false, false, false, "\x81\xFE"},
    {1, 1, false, false, true, "\x81\xFE"},
    {2, 2, true, true, true, "\x81\xFE"},
    {3, 6, true, true, false, "\xFE"},
};

// The sectioned body by release index.
struct SectionedForm {
  int first;
  int last;
  int headerRelease;          // whose version byte and build text the header carries
  std::string_view tail;      // after the build text
  bool lateHeader;            // late level, late flags and late type lead the header
  std::uint8_t attributeMark;  // after an attribute's type code
  bool compactDataLength;     // compact data length, the catalog number between FE FE pairs
  // After the build text of a header that carries the release's own stamp:
  // derived from the feature containers of CATIA-saved products and parts (one
  // byte block, then from V5R25 on, stream version 37, the four bytes "LS=0").
  std::string_view stampedTail;
};
constexpr SectionedForm kSectionedForms[] = {
    {7, 7, 7, "", false, 0x36, true, ""},
    {8, 8, 8, "\xE7\x05", false, 0x36, false, "\xE7\x05"},
    {9, 9, 9, "\xE7\x05", true, 0x37, false, "\xE7\x05"},
    {10, 10, 10, "\xE7\x05", true, 0x37, false, "\xE7\x05"},
    {11, 14, 10, "\xE7\x05", true, 0x37, false, "\xE7\x04"},
    {15, 18, 10, "\xE7\x05", true, 0x37, false, "\xE7\x04LS=0"},
};

// From release index 11 (stream version 35) a stamped stream lists the type
// descriptors in a table of its own, objects name theirs by number, and every
// object record ends in an object id.
constexpr int kDescriptorTableRelease = 11;

// The byte count of a byte block's body that follows its lead byte (229 to 252):
// the u32 length word and its bytes for 229, lead - 230 bytes for the others;
// -1 when the hex is too short.
std::int64_t BlockBodyBytes(std::uint8_t lead, std::string_view hex) {
  if (lead == 229) {
    if (hex.size() < 8) return -1;
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
      std::uint32_t byte = 0;
      for (int k = 0; k < 2; ++k) {
        const char c = hex[static_cast<std::size_t>(2 * i + k)];
        const int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (nibble < 0) return -1;
        byte = (byte << 4) | static_cast<std::uint32_t>(nibble);
      }
      length = (length << 8) | byte;
    }
    const std::int64_t total = 4 + static_cast<std::int64_t>(length);
    return 2 * total <= static_cast<std::int64_t>(hex.size()) ? total : -1;
  }
  const std::int64_t total = static_cast<std::int64_t>(lead) - 230;
  return total >= 0 && 2 * total <= static_cast<std::int64_t>(hex.size()) ? total : -1;
}

template <typename Form, std::size_t N>
const Form* FindForm(const Form (&forms)[N], int releaseIndex) {
  for (const Form& form : forms) {
    if (releaseIndex >= form.first && releaseIndex <= form.last) return &form;
  }
  return nullptr;
}

bool IsNamed(const std::optional<std::string>& text, const char* name) { return text.has_value() && *text == name; }

class ContainerStreamWriter {
public:
  ContainerStreamWriter(CCatiaV5File& document, SpecObjectList& objects, const ContainerStreamSettings& settings)
      : doc_(document), objects_(objects), settings_(settings), table_(*settings.strings) {}

  void Write() {
    out_.Reserve(64 + objects_.size() * 128);
    if (const CompactForm* form = FindForm(kCompactForms, settings_.releaseIndex)) {
      WriteCompact(*form);
    } else if (const SectionedForm* late = FindForm(kSectionedForms, settings_.releaseIndex)) {
      WriteSectioned(*late);
    }
  }

  SpecStreamBuffer& Buffer() { return out_; }

private:
  // The string table.

  int Find(const std::string& text) const { return table_.find(doc_, text.c_str()); }
  void Add(const std::string& text) { table_.add(doc_, text.c_str()); }

  // The number of a text, entered first when the table lacks it. The builders
  // enter the texts of their records; one they left out is traced, and entered
  // all the same so that its number resolves in the stream's table.
  std::uint32_t Number(const std::string& text, bool registeredByBuilder = true) {
    int id = Find(text);
    if (id < 0) {
      if (registeredByBuilder) TraceLine("container stream: \"%s\" was not in the string table\n", text.c_str());
      Add(text);
      id = Find(text);
    }
    return id < 0 ? 0u : static_cast<std::uint32_t>(id);
  }

  // Compact body: the id word when it is not 0, else the name inline; a name
  // the grammar always writes is the empty text when the record has none.
  void IdOrInline(std::uint32_t idWord, const std::optional<std::string>& name) {
    if (idWord != 0) out_.CompactIndex(idWord);
    else out_.InlineString(name.value_or(std::string()));
  }
  void IdOrInlineWhenNamed(std::uint32_t idWord, const std::optional<std::string>& name) {
    if (idWord != 0) out_.CompactIndex(idWord);
    else if (name) out_.InlineString(*name);
  }

  // Sectioned body: the name by number, the id word when there is no name text.
  void NumberOrId(const std::optional<std::string>& name, std::uint32_t idWord) {
    out_.CompactIndex(name ? Number(*name) : idWord);
  }

  // Compact body (release indexes 0 to 6).

  void WriteCompact(const CompactForm& form) {
    AppendCompactStreamHeader(out_, settings_.releaseIndex);
    if (form.headerMark) out_.U8(0xFE);
    out_.CompactInt(static_cast<std::int64_t>(objects_.size()));
    for (auto& entry : objects_) {
      WriteCompactHeader(*entry->Header, form);
      entry->Header.reset();
    }
    std::uint32_t base = 0;
    if (settings_.catalogStep) {
      Add(kCatalogManager);
      base = Number(kCatalogManager, false);
    }
    for (auto& entry : objects_) {
      WriteCompactData(*entry->Data);
      entry->Data.reset();
    }
    const bool mark = settings_.propertyMark && form.propertyMark;
    for (const auto& entry : objects_) WriteCompactProperties(*entry, base, mark);
    out_.Raw(form.trailer);
  }

  void WriteCompactHeader(const SpecObjectRecord& h, const CompactForm& form) {
    const bool data = h.Kind == 3;
    const bool named = data && h.HasNamedBlock == 1;
    out_.U8(h.Kind);
    if (named) out_.U8(h.DataByte);
    IdOrInline(h.NameId, h.TypeName);
    // The record keeps no id word for a data object's class name.
    if (data && !named) IdOrInline(0, h.EarlyType);
    if (!data) {
      AppendHeaderLinkFields(out_, h, form.optionZero);
      if (h.InstanceNumber != 0) out_.CompactInt(h.InstanceNumber);
    }
    out_.U8(h.IdPrefix);
    out_.U32(h.ObjectId);
    if (named) {
      out_.Hex(h.DataPrefix);
      IdOrInline(h.DataBlockNameId, h.DataBlockName);
      IdOrInline(h.DataBlockClassId, h.DataBlockClass);
      out_.Hex(h.DataBlockHex);
      return;
    }
    if (data) {
      out_.Hex(h.ClassTag);
      out_.Hex(h.Stamp1);
      out_.CompactInt(static_cast<std::int64_t>(h.DataBlocks.size()));
      for (const SpecLinkRecord& link : h.DataBlocks) {
        IdOrInline(link.NameId, link.Name);
        IdOrInline(link.ClassNameId, link.ClassName);
        out_.Hex(link.ValueHex);
      }
      return;
    }
    out_.U8(h.LateTypeMode);
    out_.U8(h.DescriptorMode);
    out_.Hex(h.TypeDescriptor);
    for (const SpecAttributeRecord& a : h.Attributes) {
      IdOrInlineWhenNamed(a.NameId, a.Name);
      out_.Hex(a.TypeCode);
      out_.U8(0x01);
      out_.Hex(a.Value);
    }
  }

  void WriteCompactData(const SpecObjectData& d) {
    if (d.ClassSlot != 0) out_.CompactLength(d.ClassSlot);
    out_.Hex(d.Path);
    for (const SpecAttributeRecord& record : d.Attributes) {
      IdOrInlineWhenNamed(record.NameId, record.Name);
      out_.Hex(record.TypeCode);
      out_.Hex(record.Value);
    }
  }

  void WriteCompactProperties(const SpecObjectEntry& entry, std::uint32_t base, bool mark) {
    if (entry.PropertyCount != 0) out_.U8(entry.PropertyCount);
    const std::size_t count = entry.Properties.size();
    for (std::size_t i = 0; i < count; ++i) {
      const SpecPropertyRecord& p = entry.Properties[i];
      if (p.NameId != 0) out_.CompactIndex(p.NameId + base);
      else if (p.Name) out_.InlineString(*p.Name);
      if (mark && i == 0 && count >= 2) out_.U8(0x84);
      out_.Hex(p.Value);
    }
  }

  // Sectioned body (release indexes 7 and later).

  void WriteSectioned(const SectionedForm& form) {
    std::string_view tail =
        settings_.releaseBytes != nullptr && !form.tail.empty() ? std::string_view(settings_.releaseBytes) : form.tail;
    if (settings_.stampOfRelease) tail = form.stampedTail;
    const int headerRelease = settings_.stampOfRelease ? settings_.releaseIndex : form.headerRelease;
    descriptorTable_ = headerRelease >= kDescriptorTableRelease;
    const std::size_t offsetField = AppendSectionedStreamHeader(out_, headerRelease, tail);
    if (descriptorTable_) WriteDescriptorTable();
    else out_.Raw(std::string_view("\x7C\x03\x07\x00\x00\x00\xFE", 7));
    out_.CompactInt(static_cast<std::int64_t>(objects_.size()));

    const std::size_t objectsSection = out_.BeginSection(0x04);
    for (std::size_t i = 0; i < objects_.size(); ++i) WriteObjectSection(*objects_[i]->Header, form, i == 0);
    out_.U8(0xDE);
    out_.EndSection(objectsSection);

    const std::size_t dataSection = out_.BeginSection(0x08);
    for (auto& entry : objects_) {
      WriteDataSection(*entry->Data, form);
      entry->Data.reset();
      entry->Header.reset();
    }
    out_.EndSection(dataSection);

    // Property id words count from the table's size before the properties.
    const int listed = table_.count(doc_);
    const std::uint32_t base = static_cast<std::uint32_t>(listed > 0 ? listed : 0) + 51;
    const std::size_t propertySection = out_.BeginSection(0x0B);
    for (const auto& entry : objects_) {
      out_.CompactInt(static_cast<std::int64_t>(entry->Properties.size()));
      for (const SpecPropertyRecord& p : entry->Properties) {
        if (p.NameId != 0) {
          out_.CompactIndex(p.NameId + base);
        } else if (p.Name) {
          if (!settings_.propertyNameOnce || Find(*p.Name) < 0) Add(*p.Name);
          out_.CompactIndex(Number(*p.Name, false));
        }
        out_.Hex(p.Value);
      }
    }
    out_.EndSection(propertySection);
    out_.U8(0xFE);

    const std::size_t tableOffset = out_.Size();
    const std::size_t tableSection = out_.BeginSection(0x02);
    const int count = table_.count(doc_);
    out_.CompactInt(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
      const char* text = table_.get(doc_, i);
      out_.InlineString(text != nullptr ? std::string_view(text) : std::string_view());
    }
    out_.EndSection(tableSection);
    out_.PatchU32(offsetField, static_cast<std::uint32_t>(tableOffset));
  }

  // The descriptor table: a row per object that brings a descriptor of its own
  // (its number, the descriptor's byte block, E6 and 0), numbered from 1 in
  // object order; the number follows the block in the record, or is the
  // record's type index when the record leaves it out.
  void WriteDescriptorTable() {
    const std::size_t section = out_.BeginSection(0x0C);
    std::size_t rows = 0;
    for (const auto& entry : objects_) {
      if (OwnDescriptorBytes(*entry->Header) >= 0) ++rows;
    }
    if (rows == 0) {
      out_.U8(0xFE);
      out_.EndSection(section);
      return;
    }
    out_.CompactInt(static_cast<std::int64_t>(rows));
    for (const auto& entry : objects_) {
      const SpecObjectRecord& h = *entry->Header;
      const std::int64_t body = OwnDescriptorBytes(h);
      if (body < 0) continue;
      const std::string_view hex(h.TypeDescriptor);
      const std::string_view number = hex.substr(static_cast<std::size_t>(2 * body));
      if (!number.empty()) out_.Hex(number);
      else out_.CompactInt(h.TypeCatalogue);
      out_.U8(h.DescriptorMode);
      out_.Hex(hex.substr(0, static_cast<std::size_t>(2 * body)));
      out_.U8(0xE6);
      out_.U8(0x81);
    }
    out_.EndSection(section);
  }

  // The byte count of the descriptor block a record brings, or -1 for none.
  static std::int64_t OwnDescriptorBytes(const SpecObjectRecord& h) {
    if (h.Kind == 3 || h.DescriptorMode < 229 || h.DescriptorMode > 252) return -1;
    return BlockBodyBytes(h.DescriptorMode, h.TypeDescriptor);
  }

  // The object's descriptor in a header with a descriptor table: its row's
  // number, the number of the row given (a reference, 253) or the record's
  // own type word (0 for none).
  void DescriptorReference(const SpecObjectRecord& h) {
    if (OwnDescriptorBytes(h) >= 0) {
      out_.CompactInt(++descriptorRows_);
    } else if (h.DescriptorMode == 253) {
      out_.Hex(h.TypeDescriptor);
    } else {
      out_.U8(h.DescriptorMode);
      out_.Hex(h.TypeDescriptor);
    }
  }

  void WriteObjectSection(const SpecObjectRecord& h, const SectionedForm& form, bool first) {
    const std::size_t objectSection = out_.BeginSection(0x05);
    out_.U8(h.Kind);
    const std::size_t headerSection = out_.BeginSection(0x06);
    if (form.lateHeader) WriteLateHeader(h);
    else WriteEarlyHeader(h);
    out_.EndSection(headerSection);

    const std::size_t attributeSection = out_.BeginSection(0x07);
    if (h.Attributes.empty()) out_.U8(0xFE);
    for (const SpecAttributeRecord& a : h.Attributes) {
      NumberOrId(a.Name, a.NameId);
      out_.Hex(a.TypeCode);
      out_.U8(form.attributeMark);
      if (a.Text) out_.CompactIndex(Number(*a.Text));
      out_.Hex(a.Value);
    }
    out_.EndSection(attributeSection);

    if (h.Kind == 2) {
      out_.Hex(h.LiteralHex);
      if (h.LiteralText) out_.CompactIndex(Number(*h.LiteralText));
      if (h.HasLiteralReal != 0) out_.Real(h.LiteralReal);
    }
    if (descriptorTable_) {
      // The first object's id in full (zero), every later one as the first's.
      if (first) {
        out_.U8(0xFE);
        out_.U8(0xF6);
        for (int i = 0; i < 16; ++i) out_.U8(0x00);
      } else {
        out_.U8(0x81);
        out_.U8(0x49);
      }
    }
    out_.EndSection(objectSection);
  }

  // The link name that follows the link kind byte, entered first when missing.
  void LinkName(const SpecObjectRecord& h) {
    if (h.LateTypeName) out_.CompactIndex(Number(*h.LateTypeName, false));
  }

  // Header of release indexes 7 and 8.
  void WriteEarlyHeader(const SpecObjectRecord& h) {
    NumberOrId(h.TypeName, h.NameId);
    AppendEarlyObjectHeader(out_, h, 0x00, [&] { LinkName(h); });
  }

  // Header from release index 9 on.
  void WriteLateHeader(const SpecObjectRecord& h) {
    AppendLateObjectHeader(
        out_, h, 0x00,
        [&] {
          NumberOrId(h.SecondTypeName, h.TypeNameId);
          NumberOrId(h.TypeName, h.NameId);
        },
        [&] {
          if (!h.ExtraHex.empty()) out_.Hex(h.ExtraHex);
          else out_.U8(0x82);
        },
        [&] { LinkName(h); });
    if (descriptorTable_) {
      DescriptorReference(h);
      return;
    }
    out_.U8(h.DescriptorMode);
    out_.Hex(h.TypeDescriptor);
  }

  // A data part's code from stream version 35: codes 1, 5 and 85 as they are,
  // every other one raised by 2 and followed by the byte 01, as the part's own
  // container writes them (3 and 83 have no raised form and stay).
  void DataCode(std::uint8_t code) {
    if (code == 1 || code == 3 || code == 5 || code == 83 || code == 85 || code >= 253) {
      out_.U8(code);
      return;
    }
    out_.U8(static_cast<std::uint8_t>(code + 2));
    out_.U8(0x01);
  }

  void WriteDataSection(const SpecObjectData& d, const SectionedForm& form) {
    const std::size_t section = out_.BeginSection(0x09);
    if (form.compactDataLength) out_.CompactLength(d.ClassSlot);
    else if (descriptorTable_) DataCode(static_cast<std::uint8_t>(d.ClassSlot & 0xFF));
    else out_.U8(static_cast<std::uint8_t>(d.ClassSlot & 0xFF));
    if (!d.Path.empty()) {
      out_.Hex(d.Path);
    } else {
      if (form.compactDataLength) out_.Raw("\xFE\xFE");
      out_.CompactIndex(Number(kCatalogManager, false));
      if (form.compactDataLength) out_.Raw("\xFE\xFE");
    }
    const std::size_t records = out_.BeginSection(0x0A);
    if (d.Attributes.empty()) out_.U8(0xFE);
    for (std::size_t j = 0; j < d.Attributes.size(); ++j) {
      const SpecAttributeRecord& record = d.Attributes[j];
      if (j == 0 && IsNamed(record.Name, kCatalogManager)) {
        out_.U8(0xFE);
        continue;
      }
      // Records go by their id word; one without it by the number of its name.
      if (record.NameId != 0) out_.CompactIndex(record.NameId);
      else NumberOrId(record.Name, 0);
      out_.Hex(record.TypeCode);
      out_.Hex(record.Value);
    }
    out_.EndSection(records);
    out_.EndSection(section);
  }

  CCatiaV5File& doc_;
  SpecObjectList& objects_;
  const ContainerStreamSettings& settings_;
  const ContainerStringTable& table_;
  SpecStreamBuffer out_;
  bool descriptorTable_ = false;
  std::int64_t descriptorRows_ = 0;
};

bool TableComplete(const ContainerStringTable* table) {
  return table != nullptr && table->find != nullptr && table->add != nullptr && table->get != nullptr &&
         table->count != nullptr;
}

}  // namespace

int BuildContainerSpecStream(CCatiaV5File& document, SpecObjectList& objects, const ContainerStreamSettings& settings,
                             std::vector<std::uint8_t>& out) {
  out.clear();
  if (settings.releaseIndex < 0 || settings.releaseIndex > 18) return kSpecStreamBadRelease;
  if (!TableComplete(settings.strings)) return kSpecStreamBadNames;
  for (const auto& entry : objects) {
    if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return kSpecStreamBadEntry;
  }
  ContainerStreamWriter writer(document, objects, settings);
  writer.Write();
  if (writer.Buffer().Size() > static_cast<std::size_t>(INT_MAX)) return kSpecStreamTooLong;
  out = writer.Buffer().Take();
  return static_cast<int>(out.size());
}
