// Building blocks of the objects of a product's scene and section lists: names,
// types, attributes and properties by id when the list's tables hold them, else
// as text and entered; stamps and container links.
#include "core/document/CatiaV5File.h"
#include "core/platform/Clock.h"
#include "product/ProductScenes.h"

namespace catv5::product {

// Filled by position: each Find stands beside the Add of the same table, for names, then types,
// then attributes. ListObjectBuilder looks up with one and enters with the other, so a mixed pair
// would enter a name where the next lookup does not search.
const ListTables kSectionTables = {&CCatiaV5File::FindSectionName,         &CCatiaV5File::AddSectionName,
                                   &CCatiaV5File::FindSectionTypeName,     &CCatiaV5File::AddSectionTypeName,
                                   &CCatiaV5File::FindSectionAttributeName, &CCatiaV5File::AddSectionAttributeName};
const ListTables kSceneTables = {&CCatiaV5File::FindSceneName,         &CCatiaV5File::AddSceneName,
                                 &CCatiaV5File::FindSceneTypeName,     &CCatiaV5File::AddSceneTypeName,
                                 &CCatiaV5File::FindSceneAttributeName, &CCatiaV5File::AddSceneAttributeName};
const ListTables kWorkSceneTables = {&CCatiaV5File::FindWorkSceneName,         &CCatiaV5File::AddWorkSceneName,
                                     &CCatiaV5File::FindWorkSceneTypeName,     &CCatiaV5File::AddWorkSceneTypeName,
                                     &CCatiaV5File::FindWorkSceneAttributeName, &CCatiaV5File::AddWorkSceneAttributeName};
const ListTables kNewSceneTables = {&CCatiaV5File::FindNewSceneName,         &CCatiaV5File::AddNewSceneName,
                                    &CCatiaV5File::FindNewSceneTypeName,     &CCatiaV5File::AddNewSceneTypeName,
                                    &CCatiaV5File::FindNewSceneAttributeName, &CCatiaV5File::AddNewSceneAttributeName};

// Only ids above 0 count as found. A name not found goes into the header as text and is entered in
// the table at once, so that a later object with the same name can refer to it by id.
void ListObjectBuilder::Name(SpecObjectRecord& header, const std::string& name) const {
  const int id = (m_document.*m_tables.findName)(name.c_str());
  if (id > 0) {
    header.NameId = static_cast<std::uint32_t>(id);
    // ListWriter::Header writes the id whenever NameId is not 0 and the text otherwise, so exactly
    // one of the two is left set, even in a header used before.
    header.TypeName.reset();
  } else {
    header.NameId = 0;
    header.TypeName = name;
    (m_document.*m_tables.addName)(name.c_str());
  }
}

// Returns true when the type was not yet in the table and the given descriptor went into the
// header, false when the header only refers to the type by its id. The mode byte must match the
// form of the descriptor beside it.
bool ListObjectBuilder::Type(SpecObjectRecord& header, const char* typeName, const std::string& descriptor) const {
  const int id = (m_document.*m_tables.findType)(typeName);
  if (id > 0) {
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = m_document.EncodeIntHex(id);
    return false;
  }
  header.DescriptorMode = 0xE5;
  header.TypeDescriptor = descriptor;
  (m_document.*m_tables.addType)(typeName);
  return true;
}

// Attribute names share the table of object names (findName); the attribute table serves Property
// instead. An id from one table means nothing in the other.
SpecAttributeRecord ListObjectBuilder::Attribute(const char* name, std::string code, std::string value) const {
  SpecAttributeRecord attribute;
  const int id = (m_document.*m_tables.findName)(name);
  if (id > 0) {
    attribute.NameId = static_cast<std::uint32_t>(id);
  } else {
    attribute.Name = name;
    (m_document.*m_tables.addName)(name);
  }
  attribute.TypeCode = std::move(code);
  attribute.Value = std::move(value);
  return attribute;
}

SpecAttributeRecord ListObjectBuilder::Link(const char* name, std::string code, std::string value) const {
  return Attribute(name, std::move(code), std::move(value));
}

// Ids here come from the attribute table and are not final: ListWriter::Properties adds the id of
// "CATCatalogManager" when it writes them.
SpecPropertyRecord ListObjectBuilder::Property(const char* name, std::string value) const {
  SpecPropertyRecord property;
  const int id = (m_document.*m_tables.findAttribute)(name);
  if (id > 0) {
    property.NameId = static_cast<std::uint32_t>(id);
  } else {
    property.Name = name;
    (m_document.*m_tables.addAttribute)(name);
  }
  property.Value = std::move(value);
  return property;
}

// Appends to Properties without touching PropertyCount. The writer skips the whole property list
// when that count is 0, so the caller has to set it.
void ListObjectBuilder::StandardProperties(SpecObjectEntry& entry) const {
  for (const char* name : {"CreationDate", "Identifier", "OwnerName"}) entry.Properties.push_back(Property(name, "81"));
}

void ListObjectBuilder::Stamps(SpecObjectRecord& header, std::int64_t time) const {
  // Keeps the low 32 bits of the time, passed on as an int with the same bit pattern: 0x100000005
  // becomes 5.
  header.Stamp1 = m_document.EncodeIntHex(static_cast<int>(static_cast<std::uint32_t>(time & 0xFFFFFFFF)));
  header.Stamp2 = header.Stamp1;
}

void ListObjectBuilder::ContainerLink(SpecObjectRecord& header, int container, std::uint32_t code, const char* id,
                                      std::int64_t time) const {
  std::optional<std::string> full;
  m_document.BuildContainerLinkHex(header.LinkField, header.LinkByte, full, container,
                                   static_cast<std::uint64_t>(time), code, id);
  // The link text stays empty unless the call filled the optional; the link field and byte are
  // filled in the header directly.
  header.LinkText = full.value_or(std::string());
}

std::int64_t ObjectTime() { return static_cast<std::int64_t>(catv5::platform::GetClock().Now()); }

}  // namespace catv5::product
