/*
 * Frees the storage of spec object records and fills the header of a new feature object. The
 * release methods empty a record in place, so the object that holds it stays usable as a
 * container. The header fill depends on the document's name pool: whether a type name is already
 * there decides between a full descriptor and a back reference, so the order in which objects are
 * filled shapes the result.
 */
#include "part/SpecObjectRecords.h"

#include <utility>

#include "core/document/CatiaV5File.h"

namespace {

// Empties a string or a vector and gives its storage back.
template <typename T>
void FreeStorage(T& value) {
  // Clearing alone may keep the capacity; swapping with a temporary hands the old storage to it,
  // and it is freed at the end of the statement.
  T().swap(value);
}

void FreeText(std::optional<std::string>& text) { text.reset(); }

// The time-stamp link of every feature points into the part's own container.
constexpr int kTimeStampLinkKey = 1;
constexpr std::uint32_t kTimeStampLinkCode = 0x8E020000u;
constexpr const char* kTimeStampContainerId = "F04075B50000052C";

}  // namespace

void SpecLinkRecord::Release() {
  NameId = 0;
  ClassNameId = 0;
  FreeText(Name);
  FreeText(ClassName);
  FreeStorage(ValueHex);
  FreeStorage(TailHex);
  FreeText(Text);
}

void SpecObjectRecord::Release() {
  FreeText(TypeName);
  FreeStorage(LinkText);
  FreeStorage(TypeDescriptor);
  FreeStorage(ExtraHex);
  FreeStorage(Attributes);
  FreeText(LateTypeName);
  FreeText(DataBlockName);
  FreeText(DataBlockClass);
  FreeStorage(DataBlockHex);
  FreeStorage(DataBlocks);
  FreeText(EarlyType);
  FreeStorage(LiteralHex);
  FreeText(LiteralText);
  FreeText(ParameterText);
  FreeText(SecondTypeName);
  // The flags drop with the values they announce; the literal numbers themselves keep their last
  // content.
  HasLiteralReal = 0;
  HasParameterInt = 0;
  HasParameterText = 0;
  HasNamedBlock = 0;
}

void SpecObjectData::Release() {
  FreeStorage(Path);
  FreeStorage(DataHex);
  FreeStorage(Attributes);
  FreeStorage(BlockValues);
}

void FreeSpecPropertyRecords(std::vector<SpecPropertyRecord>& properties) { FreeStorage(properties); }

void FillSpecObjectHeader(CCatiaV5File& document, SpecObjectRecord& header, const SpecHeaderFill& fill) {
  if (fill.stamped) {
    header.ClassTag = fill.classTag;
    header.Stamp1 = document.EncodeIntHex(static_cast<int>(fill.creationTime));
    header.Stamp2 = header.Stamp1;
    std::optional<std::string> linkText;
    document.BuildContainerLinkHex(header.LinkField, header.LinkByte, linkText, kTimeStampLinkKey,
                                   fill.creationTime, kTimeStampLinkCode, kTimeStampContainerId);
    // No link text becomes an empty string, which means "none" for this field.
    header.LinkText = linkText.value_or(std::string());
  }

  if (fill.releaseIndex >= 9) {
    header.TypeFlagsB = fill.typeFlagsB;
    header.SecondTypeName = fill.typeName;
  }

  header.TypeName = fill.typeName;
  // Look up before registering, or the first object of a type would pass for a later one.
  int typeId = document.FindPartSpecObjectName(fill.typeName.c_str());
  if (typeId == -1) {
    // The first object of a type carries its descriptor and its type-table row.
    header.TypeDescriptor = fill.typeDescriptor;
    document.AddPartSpecObjectName(fill.typeName.c_str());
    typeId = document.FindPartSpecObjectName(fill.typeName.c_str());
    header.TypeCatalogue = fill.typeCatalogue;
  } else {
    // A later object replaces the default mode 0xE5 and carries just the encoded id of its type.
    // Its type catalogue number stays as it was.
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = document.EncodeIntHex(typeId);
  }
  // The id is unsigned in the header, so a lookup that still gives -1 is stored as 0.
  header.TypeNameId = typeId < 0 ? 0u : static_cast<std::uint32_t>(typeId);
  document.AddPartSpecName(fill.typeName.c_str());

  header.HeaderFlags = fill.headerFlags;
  header.InstanceNumber = fill.instanceNumber;
  header.ObjectId = fill.objectId;
}
