// Spec object records: the in-memory form of one object of a spec (feature)
// container. Builders fill the fields with stream-ready fragments (hex text of
// digit pairs, or plain names that the stream writer numbers); the container
// stream writer (part/SpecStream.h) turns a list of entries into a stream.
//
// Conventions: a hex field is a std::string of digit pairs, empty meaning "none";
// a name is a std::optional<std::string>, nullopt meaning "none" (an empty name is
// a real, numbered string). An object's number is its list position + 1.
//
// Field names and the other names the writers use for them
// (stream term = the word of the stream grammar; alias = the set-up writers' name):
//
//   SpecObjectEntry      stream term                   alias
//   Header               header                        Header
//   Data                 data                          Data
//   PropertyCount        property count byte           PropertyCountByte
//   Properties           properties                    Properties
//
//   SpecObjectRecord     stream term                   alias
//   Kind                 kind                          Kind
//   NameId               name id                       -
//   TypeName             name (object's own/type name) Name  (NOT the alias TypeName)
//   ClassTag             code 1                        IdHexA
//   Stamp1               code 2                        IdHexB
//   Stamp2               code 3                        IdHexC
//   LinkField            code 4                        IdHexD
//   LinkByte             flag byte                     StampIndexByte
//   LinkText             flag value                    StampHex
//   HeaderFlags          option byte                   ObjectFlags
//   ExtraHex             option value                  AggregateHex
//   InstanceNumber       option number                 AggregateCount
//   IdPrefix             type byte                     ObjectTag
//   ObjectId             object number                 ObjectId
//   LateTypeMode         link kind                     NameForm
//   LateTypeName         link name                     AltName
//   DescriptorMode       link byte                     LateTypeForm
//   TypeDescriptor       link header                   LateTypeHex
//   TypeCatalogue        type index                    LateTypeCode
//   TypeNameId           link number                   LateTypeId
//   LiteralHex           literal value                 ValueTypeHex
//   LiteralText          literal name                  ValueText
//   LiteralReal          literal real                  RealValue
//   HasLiteralReal       its presence flag             HasRealValue
//   ParameterInt         literal integer               IntValue
//   HasParameterInt      its presence flag             HasIntValue
//   ParameterText        literal text                  StringValue
//   HasParameterText     its presence flag             HasStringValue
//   HasNamedBlock        data form (1 = named)         EarlyForm
//   DataByte             data version byte             EarlyFlag
//   DataPrefix           data header                   EarlyHeaderHex
//   DataBlockNameId      first data name id word       -
//   DataBlockName        first data name               EarlyDataName
//   DataBlockClassId     second data name id word      -
//   DataBlockClass       second data name              EarlyDataType
//   DataBlockHex         data value                    EarlyDataHex
//   TypeFlagsA           late level                    TypeFlags
//   TypeFlagsB           late flags                    TypeClass
//   SecondTypeName       late type                     TypeName  (the late type)
//   EarlyType            class name                    EarlyClassName
//   DataBlocks           link records                  Links
//   Attributes           attributes                    Attributes
//
//   SpecObjectData       stream term                   alias
//   ClassSlot            length                        ClassSlot
//   Path                 link value                    ClassHex
//   DataHex              second link value             ClassHexR17
//   Attributes           records                       Attributes
//   BlockValues          data-block values             Links
//
//   SpecAttributeRecord  stream term                   alias
//   NameId               id word                       AttrWord
//   Name                 name                          AttrName
//   TypeCode             type code                     AttrCode
//   Value                value                         AttrValueHex
//   TextFlag             text flag                     -
//   DetailFlag           (registers parameter names)   PreRegisterNames
//   Text                 second text                   AttrExtraName
//   Text2                value name                    AttrValueName
//
//   SpecPropertyRecord   stream term                   alias
//   NameId               id word                       PropWord
//   Name                 name                          PropName
//   Value                value                         PropValueHex
//   Text                 second name                   PropExtraName
//
//   SpecLinkRecord       stream term                   alias (block-record name)
//   NameId               id word                       word
//   Name                 name                          LinkName
//   ClassNameId          second id word                word
//   ClassName            target name                   LinkRole
//   ValueHex             link value                    LinkHexA
//   TailHex              extra value                   LinkHexB
//   Text                 text                          LinkText
//
// The material writers (materials/) name the same fields by the material texts:
//   SpecObjectEntry:  PropertyCount = propertyCount
//   SpecObjectRecord: Kind = recordKind, NameId = typeNameId, TypeName = typeName,
//     ClassTag = classTag, Stamp1 = stamp1, Stamp2 = stamp2, LinkField = originTag,
//     LinkByte = originKind, LinkText = originHex, HeaderFlags = levelByte,
//     ExtraHex = versionHex, InstanceNumber = versionNumber, IdPrefix = markByte,
//     ObjectId = objectNumber, LateTypeMode = linkByte1, DescriptorMode = linkByte2,
//     TypeDescriptor = typeLink, LiteralHex = valueHex, TypeFlagsA = lateFlag,
//     TypeFlagsB = lateKind, SecondTypeName = lateTypeName,
//     TypeNameId = lateTypeNameId (the late type's string id; the material
//     stream writes no link number)
//   SpecObjectData:   ClassSlot = classSlot, Path = dataHex, Attributes = attributes
//   SpecAttributeRecord / SpecPropertyRecord: NameId = nameId, Name = name,
//     TypeCode = typeCode, Value = value
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCatiaV5File;

// One link record of a data object in the listed form, or the data-block value
// paired with it by position in the data part.
struct SpecLinkRecord {
  std::uint32_t NameId = 0;
  std::uint32_t ClassNameId = 0;
  std::optional<std::string> Name;
  std::optional<std::string> ClassName;
  std::string ValueHex;
  std::string TailHex;
  std::optional<std::string> Text;

  // Frees the texts and clears the record.
  void Release();
};
// The block records of a data object are link records.
using SpecDataBlockRecord = SpecLinkRecord;

// One named attribute of a header or record of a data part.
struct SpecAttributeRecord {
  std::uint32_t NameId = 0;
  std::uint8_t TextFlag = 0;
  std::uint8_t DetailFlag = 0;
  std::optional<std::string> Name;
  std::string TypeCode;
  // Hex text; a plain text when TextFlag is set.
  std::string Value;
  std::optional<std::string> Text;
  std::optional<std::string> Text2;
};

// One property of an object ("VPGlobal", "CreationDate" ...).
struct SpecPropertyRecord {
  std::uint32_t NameId = 0;
  std::optional<std::string> Name;
  std::string Value;
  std::optional<std::string> Text;
};

// The header of one object. Member initialisers are the constructor defaults.
struct SpecObjectRecord {
  // The numbers and flags first, packed together: every feature keeps its
  // headers until the part is written, and strings between one-byte fields
  // would pad each header by 56 bytes.
  std::uint8_t Kind = 0;
  std::uint8_t LinkByte = 0;
  std::uint8_t HeaderFlags = 0;
  std::uint8_t IdPrefix = 234;
  std::uint32_t NameId = 0;
  std::uint32_t InstanceNumber = 0;
  std::uint32_t ObjectId = 0;
  std::uint8_t LateTypeMode = 0x81;
  std::uint8_t DescriptorMode = 0xE5;
  std::uint8_t HasLiteralReal = 0;
  std::uint8_t HasParameterInt = 0;
  std::uint32_t TypeCatalogue = 0;
  std::uint32_t TypeNameId = 0;
  std::uint32_t ParameterInt = 0;
  std::uint8_t HasParameterText = 0;
  std::uint8_t HasNamedBlock = 0;
  std::uint8_t DataByte = 0;
  std::uint8_t TypeFlagsA = 0;
  std::uint8_t TypeFlagsB = 0;
  std::uint32_t DataBlockNameId = 0;
  std::uint32_t DataBlockClassId = 0;
  // Extension objects in a product's list of annotation objects: the early
  // link number (0: none) and the extension name id (-1: none).
  std::uint32_t EarlyLinkNumber = 0;
  std::int32_t ExtensionId = -1;
  double LiteralReal = 0.0;

  std::optional<std::string> TypeName;
  std::string ClassTag = "81";
  std::string Stamp1 = "81";
  std::string Stamp2 = "81";
  std::string LinkField = "81";
  std::string LinkText;
  std::string ExtraHex;
  std::optional<std::string> LateTypeName;
  std::string TypeDescriptor;

  std::string LiteralHex;
  std::optional<std::string> LiteralText;
  std::optional<std::string> ParameterText;

  std::string DataPrefix = "828182";
  std::optional<std::string> DataBlockName;
  std::optional<std::string> DataBlockClass;
  std::string DataBlockHex;

  std::optional<std::string> SecondTypeName;
  std::optional<std::string> EarlyType;

  std::vector<SpecLinkRecord> DataBlocks;
  std::vector<SpecAttributeRecord> Attributes;

  // Frees every text and list the header owns and clears its flags; the record
  // itself stays.
  void Release();
};

// The data part of one object.
struct SpecObjectData {
  std::uint32_t ClassSlot = 0;
  std::string Path;
  std::string DataHex;
  std::vector<SpecAttributeRecord> Attributes;
  std::vector<SpecLinkRecord> BlockValues;

  // Frees every text and list the data part owns.
  void Release();
};

// One object of a spec container.
struct SpecObjectEntry {
  std::unique_ptr<SpecObjectRecord> Header = std::make_unique<SpecObjectRecord>();
  std::unique_ptr<SpecObjectData> Data = std::make_unique<SpecObjectData>();
  // Stream form of the property count (0x81 + n); 0x84 for a new entry, and 0
  // means no count byte is written.
  std::uint8_t PropertyCount = 0x84;
  std::vector<SpecPropertyRecord> Properties;
};

using SpecObjectList = std::vector<std::unique_ptr<SpecObjectEntry>>;

// Frees the properties of an entry, the list's storage included.
void FreeSpecPropertyRecords(std::vector<SpecPropertyRecord>& properties);

// What a builder supplies to fill the header of a new feature object.
struct SpecHeaderFill {
  std::uint32_t objectId = 0;
  std::uint32_t creationTime = 0;     // seconds since 1970
  std::string classTag;               // e.g. "808B2A0000"
  std::string typeName;               // e.g. "GSMPoint"
  std::string typeDescriptor;         // full descriptor, used for the first object of the type
  std::uint32_t typeCatalogue = 0;    // type-table number of the first object of the type
  std::uint8_t headerFlags = 0;
  std::uint32_t instanceNumber = 0;
  std::uint8_t typeFlagsB = 0;        // written from release index 9
  int releaseIndex = 0;
  // False: class tag, time ids and time-stamp link keep their defaults.
  bool stamped = true;
};

// Fills a header the way every feature writer starts an object: class tag, the
// creation time twice, the time-stamp link, the late type (full descriptor for
// the first object of a type, else a back reference to its id), flags, instance
// and object numbers. Registers the type name in the document's object-name and
// part spec name pools.
void FillSpecObjectHeader(CCatiaV5File& document, SpecObjectRecord& header, const SpecHeaderFill& fill);
