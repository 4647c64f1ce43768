// The attribute section at the end of a "CGMGeom" stream: its class and record
// tables, the coordinate-system records made from it, and the cloud attribute
// bindings that stay with the context.
#pragma once

#include <cstddef>
#include <cstdint>

struct V5FileContext;
struct CgmRecord;

struct CgmAttributeClass {
  std::uint32_t Word;
  std::uint16_t Words[2];
  std::uint32_t TotalLength;
  std::uint32_t NameLength;
  char* Name;                 // zero-terminated copy (malloc)
  std::uint32_t SecondNameLength;
  char* SecondName;           // zero-terminated copy (malloc)
  std::uint32_t Value;
};

struct CgmAttributeRecord {
  std::uint32_t Id;
  std::uint16_t TypeWord;
  std::uint16_t SecondWord;
  std::uint32_t DataLength;
  std::uint32_t ClassIndex;   // 1-based into the class table
  unsigned char* Data;        // DataLength bytes (malloc), null when empty
};

// The section's temporary tables.
struct CgmAttributeClassTable {
  std::int32_t Count = 0;
  CgmAttributeClass* Classes = nullptr;
};
struct CgmAttributeRecordTable {
  std::int32_t Count = 0;
  CgmAttributeRecord* Records = nullptr;
};

// The two names of a class, as the cloud table keeps them.
struct CgmCloudClassName {
  std::uint32_t NameLength;
  char* Name;
  std::uint32_t SecondNameLength;
  char* SecondName;
};

// One cloud attribute attached to geometry records by their tags.
struct CgmCloudAttributeBinding {
  std::int32_t ClassIndex;      // 0-based into the table's class names
  std::uint32_t Id;
  std::int32_t DataLength;
  unsigned char* Data;          // DataLength + 1 zeroed bytes (malloc)
  std::int32_t OwnerTagCount;
  std::uint32_t* OwnerTags;     // the tags of the records the attribute is attached to
  std::int32_t SecondTagCount;
  std::uint32_t* SecondTags;
  std::int32_t HeaderLength;    // data bytes taken by the two tag lists
  void* Decoded;                // the decoded attribute, by the binding's kind
};

struct CgmCloudAttributeTable {
  std::int32_t ClassCount;
  CgmCloudClassName* Classes;
  std::int32_t BindingCount;
  CgmCloudAttributeBinding** Bindings;
};

// Kinds of cloud attribute classes.
inline constexpr int kCgmCloudNone = 0;
inline constexpr int kCgmCloudDisplayModes = 1;
inline constexpr int kCgmCloudCellAttributes = 2;
inline constexpr int kCgmCloudVectorsModes = 3;

inline constexpr char kCgmCoordSystemClass[] = "CATCGMCoordSystemBodyAttr";

// Parses the section (its bytes up to the section end): 0, or -1 for a short
// section or no memory (the tables are then empty).
int V5FileParseCgmAttributes(const unsigned char* section, std::size_t length, CgmAttributeClassTable* classes,
                             CgmAttributeRecordTable* records, V5FileContext* context);
// New type-703 records (calloc'ed CgmRecord, payload copied) for the records of
// the coordinate-system class: 0 (also for none) or -1.
int V5FileMakeCoordSystemRecords(const CgmAttributeClassTable* classes, const CgmAttributeRecordTable* records,
                                 int* count, CgmRecord*** made, const V5FileContext* context);
// Fills the context's cloud bindings: 0, or -1 when memory runs out.
int V5FileBindCloudAttributes(const CgmAttributeClassTable* classes, const CgmAttributeRecordTable* records,
                              V5FileContext* context);
// 1 display modes, 2 cell attributes, 3 vectors modes, 0 otherwise.
int V5FileClassifyCloudAttribute(const CgmAttributeClassTable* classes, int classIndex);
void V5FileFreeCgmAttributes(CgmAttributeClassTable* classes, CgmAttributeRecordTable* records);
// 1 and the name's length when the text (of `available` bytes, at most 31 looked
// at) starts with a known attribute name; 0 otherwise.
int V5FileIsKnownAttributeName(const unsigned char* text, std::size_t available, int* nameLength);
// 0 and the first binding whose class has exactly these names and whose owner
// tags hold the tag; -1 otherwise.
int V5FileFindCloudAttributeBinding(std::uint32_t ownerTag, const char* className, const char* secondName,
                                    CgmCloudAttributeBinding** binding, const V5FileContext* context);
// Frees the cloud table with its bindings and their decoded attributes.
void V5FileFreeCloudBindings(CgmCloudAttributeTable* table);
