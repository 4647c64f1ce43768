/*
 * Turns a list of object records into the byte stream of one list kind; a table row per kind
 * selects the version byte, the name pool and the format switches. BuildListStream checks the
 * entire list, then passes over it three times, for headers, data parts and property lists, with
 * ListWriter appending to one buffer. Between the first two passes "CATCatalogManager" enters the
 * list's name pool, and its id shifts the property ids of the last pass. Headers and data parts
 * are released once written, so records must be complete beforehand. WriteListStream hands the
 * finished bytes to the document.
 */
#include "product/ListStream.h"

#include <string>
#include <string_view>

#include "core/document/CatiaV5File.h"
#include "part/SpecStream.h"

namespace catv5::product {
namespace {

// How one list is written.
struct ListStreamRow {
  ListStreamKind kind;
  std::uint8_t version;
  // A pointer to member, so that the constant table can name a pool while the document that owns
  // it is supplied at each build.
  NamePool CCatiaV5File::*names;
  bool newScene;          // the 0xFE after the header, kind 3 objects, the zero byte, the short trailer
  bool everySequence;     // the sequence number of every object, not only of the first
  bool referenceNames;    // attribute reference names into the product structure table
};

const ListStreamRow kListStreams[] = {
    {ListStreamKind::NamedViews, 0x92, &CCatiaV5File::m_poolNamedViewName, false, false, true},
    {ListStreamKind::Sections, 0x92, &CCatiaV5File::m_poolSectionName, false, true, false},
    {ListStreamKind::Scenes, 0x92, &CCatiaV5File::m_poolSceneName, false, false, false},
    {ListStreamKind::WorkScenes, 0x92, &CCatiaV5File::m_poolWorkSceneName, false, false, false},
    {ListStreamKind::NewScenes, 0x95, &CCatiaV5File::m_poolNewSceneName, true, true, false},
    // A part's camera list: the named-view form with the camera stream strings.
    {ListStreamKind::PartCameras, 0x92, &CCatiaV5File::m_poolCameraStreamName, false, false, true},
};

// A name written as text with its length byte alone (attribute and property names).
void ShortText(SpecStreamBuffer& out, std::string_view text) {
  // The length byte is the text size plus one: "Identifier", 10 characters, is preceded by 11. One
  // byte holds this for texts of up to 254 characters.
  out.U8(static_cast<std::uint8_t>(text.size() + 1));
  out.Raw(text);
}

// A name by id, or as a stream string.
void NameOrText(SpecStreamBuffer& out, std::uint32_t id, const std::optional<std::string>& text) {
  // Id 0 stands for "no id". A record with neither id nor text still writes an empty string, so
  // the field keeps its place in the stream.
  if (id != 0) {
    out.CompactIndex(id);
  } else {
    out.InlineString(text.value_or(std::string()));
  }
}

// Differs from NameOrText in the text form, which here has the length byte alone; the two are not
// interchangeable.
void AttributeName(SpecStreamBuffer& out, const SpecAttributeRecord& attribute) {
  if (attribute.NameId != 0) {
    out.CompactIndex(attribute.NameId);
  } else {
    ShortText(out, attribute.Name.value_or(std::string()));
  }
}

class ListWriter {
public:
  ListWriter(CCatiaV5File& document, const ListStreamRow& row, SpecStreamBuffer& out)
      : document_(document), row_(row), out_(out) {}

  void Header(const SpecObjectRecord& h, bool first) {
    // Kind 3 has its own layout only in a new-scene list; in the other lists such an object is
    // written like the rest.
    const bool listForm = row_.newScene && h.Kind == 3;
    out_.U8(h.Kind);
    if (listForm && h.TypeFlagsA == 1) out_.U8(h.TypeFlagsB);
    if (h.NameId != 0) {
      out_.CompactIndex(h.NameId);
    } else {
      out_.InlineString(h.TypeName.value_or(std::string()));
    }
    if (listForm && h.TypeFlagsA != 1) NameOrText(out_, h.TypeNameId, h.LateTypeName);
    if (!listForm) {
      AppendHeaderLinkFields(out_, h, row_.newScene);
      // With instance numbers 1, 2 and 3, a scene list writes only the 1, while a section list
      // writes all three. A number of 0 is left out in either case.
      if (h.InstanceNumber != 0 && (first || row_.everySequence)) out_.CompactInt(h.InstanceNumber);
    }
    out_.U8(h.IdPrefix);
    out_.U32(h.ObjectId);
    if (listForm) {
      // Any form but 1 writes an item count and then every item. Form 1 writes no count and at
      // most the front item.
      if (h.TypeFlagsA != 1) {
        out_.Hex(h.ClassTag);
        out_.Hex(h.Stamp1);
        out_.CompactInt(static_cast<std::int64_t>(h.DataBlocks.size()));
        for (const SpecLinkRecord& item : h.DataBlocks) Item(item);
      } else {
        out_.Hex(h.ExtraHex);
        if (!h.DataBlocks.empty()) Item(h.DataBlocks.front());
      }
      return;
    }
    out_.U8(h.LateTypeMode);
    out_.U8(h.DescriptorMode);
    out_.Hex(h.TypeDescriptor);
    for (const SpecAttributeRecord& attribute : h.Attributes) {
      AttributeName(out_, attribute);
      out_.Hex(attribute.TypeCode);
      // The reference name belongs between the type code and the value. Text is ignored for lists
      // whose row does not ask for reference names.
      if (row_.referenceNames && attribute.Text) ReferenceName(*attribute.Text);
      out_.Hex(attribute.Value);
    }
  }

  void Data(const SpecObjectData& d) {
    if (d.ClassSlot != 0) out_.CompactLength(d.ClassSlot);
    out_.Hex(d.Path);
    for (const SpecAttributeRecord& attribute : d.Attributes) {
      AttributeName(out_, attribute);
      out_.Hex(attribute.TypeCode);
      out_.Hex(attribute.Value);
    }
  }

  void Properties(const SpecObjectEntry& entry, std::uint32_t catalog) {
    // The count byte comes from PropertyCount but the loop runs over Properties, so the two must
    // agree for the stream to be readable.
    if (entry.PropertyCount == 0) return;
    out_.U8(entry.PropertyCount);
    for (const SpecPropertyRecord& property : entry.Properties) {
      if (property.NameId != 0) {
        // Property ids count on from the catalog name's id: property id 3 with the catalog name at
        // 40 is written as 43.
        out_.CompactIndex(property.NameId + catalog);
      } else {
        ShortText(out_, property.Name.value_or(std::string()));
      }
      out_.Hex(property.Value);
    }
  }

private:
  void Item(const SpecLinkRecord& item) {
    NameOrText(out_, item.NameId, item.Name);
    NameOrText(out_, item.ClassNameId, item.ClassName);
    out_.Hex(item.ValueHex);
  }

  // The reference name's id in the product structure table, or the text,
  // which then enters that table.
  void ReferenceName(const std::string& name) {
    // The lookup happens while writing, so a name repeated in the list is text at its first use
    // and an id afterwards. Here an id of 0 counts as found too.
    const int id = document_.FindProductStructureName(name.c_str());
    if (id >= 0) {
      out_.CompactIndex(static_cast<std::uint32_t>(id));
    } else {
      out_.InlineString(name);
      document_.AddProductStructureName(name.c_str());
    }
  }

  CCatiaV5File& document_;
  const ListStreamRow& row_;
  SpecStreamBuffer& out_;
};

const ListStreamRow* RowOf(ListStreamKind kind) {
  for (const ListStreamRow& row : kListStreams) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

int BuildListStream(CCatiaV5File& document, SpecObjectList& objects, ListStreamKind kind,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  const ListStreamRow* row = RowOf(kind);
  if (row == nullptr) return -1;
  // Checked before anything is written, released or entered in a name table, so a refused list
  // leaves objects and document as they were.
  for (const auto& entry : objects) {
    if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return -1;
  }
  SpecStreamBuffer buffer;
  buffer.Raw("SPEC");
  buffer.U8(row->version);
  buffer.U8(0x82);
  if (row->newScene) buffer.U8(0xFE);
  buffer.CompactInt(static_cast<std::int64_t>(objects.size()));

  ListWriter writer(document, *row, buffer);
  bool first = true;
  for (auto& entry : objects) {
    writer.Header(*entry->Header, first);
    first = false;
    entry->Header->Release();
  }
  NamePool& names = document.*(row->names);
  // Has to be in the pool before the Find below, whose result is the base of the property ids.
  names.Add("CATCatalogManager");
  for (auto& entry : objects) {
    writer.Data(*entry->Data);
    entry->Data->Release();
  }
  const int catalog = names.Find("CATCatalogManager");
  for (const auto& entry : objects) writer.Properties(*entry, static_cast<std::uint32_t>(catalog));
  if (row->newScene) {
    buffer.U8(0xFE);
  } else {
    buffer.Hex("81FE");
  }
  out = buffer.Take();
  return static_cast<int>(out.size());
}

int WriteListStream(CCatiaV5File& document, SpecObjectList& objects, ListStreamKind kind) {
  std::vector<std::uint8_t> bytes;
  const int n = BuildListStream(document, objects, kind, bytes);
  if (n < 0) return -1;
  // Anything but the full byte count is a failure. The same objects cannot be written again after
  // it, because building has consumed their headers and data parts.
  if (document.WriteBlock(bytes.data(), bytes.size()) != n) return -1;
  return n;
}

}  // namespace catv5::product
