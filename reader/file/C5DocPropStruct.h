// The records of a document's property stream and of its literal dictionary,
// and the lookup that turns the path a linked document was saved under into a
// file that exists now: as recorded, beside the document, moved along with
// the document, or in one of the known folders. A candidate counts only when
// it holds a container with the recorded identifier.
#pragma once

#include <cstdint>
#include <string>

#include "catv5/reader/CC5Object.h"
#include "core/util/CUtString.h"

class CC5Buffer;
struct V5FileContext;

// One record of a property stream. The caller allocates it zeroed and owns it;
// CC5FreeDocPropEntry frees it with its texts.
struct CC5DocPropEntry {
  char* Identifier;  // the 17 bytes after a lead byte 17 (1..16: the container identifier), plus NUL
  char* Text;        // the record's value (for a link, the recorded path)
  unsigned char Flag1;
  unsigned char Flag2;
  unsigned char Resolved;  // 1 when Text came from the short form
  char* ResolvedText;
};
void CC5FreeDocPropEntry(CC5DocPropEntry* entry);

// One record of the literal dictionary, field by field as it was read.
struct CC5LiteralRecord {
  CC5LiteralRecord() = default;
  CC5LiteralRecord(const CC5LiteralRecord&) = delete;
  CC5LiteralRecord& operator=(const CC5LiteralRecord&) = delete;

  unsigned char Kind = 0;
  std::int32_t RecordId = 0;
  unsigned char Flag = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::int32_t BodyLength = 0;
  std::int32_t LongFormLength = 0;
  unsigned char LeadByte = 0;
  std::string LeadData;  // the identifier copy or the lead bytes
  std::int32_t Value = 0;
  unsigned char NameLength = 0;
  CUtString Name;
  std::int32_t Length = 0;  // L
  unsigned char SecondNameLength = 0;
  CUtString SecondName;
  std::uint16_t S = 0;
  unsigned char F = 0;
  unsigned char OwnerLength = 0;
  CUtString Owner;
  unsigned char ValueLength = 0;
  CUtString ValueText;
  std::uint16_t TextLength = 0;
  CUtString Text;
  std::string Trailer;  // the trailer's bytes, from its 0x9F on
  int TrailerLength = 0;
  unsigned char EmptyBody = 0;
};

// A product's lookup state: the folder its links were last found in and the cut position.
struct CC5DocPropLookupState {
  CUtString Directory;
  int Cut = 0;
};

class CC5DocPropStruct : public CC5Object {
public:
  CC5DocPropStruct();
  explicit CC5DocPropStruct(unsigned char mode);
  ~CC5DocPropStruct() override;

  // One record at the buffer's offset: kind 3 only; its body parsed into the
  // entry, then its trailer. Never throws; a record that does not fit leaves
  // the entry with what was read.
  void ReadPropertyRecord(CC5Buffer* buffer, CC5DocPropEntry** entry);
  void ReadLiteralRecord(CC5Buffer* buffer, CC5DocPropEntry** entry, CC5LiteralRecord* literal);
  void ParsePropertyBody(CC5Buffer* body, CC5DocPropEntry** entry, int n);
  void ParseLiteralBody(CC5Buffer* body, CC5DocPropEntry** entry, int n, CC5LiteralRecord* literal);
  // The tag byte read, after skipping its 2 ('!') or 4 ('"', '#') bytes.
  static int SkipTaggedValue(CC5Buffer* buffer);
  // 1, or -1 when the first byte is not 0x9F or the object is null.
  static int SkipRecordTrailer(CC5DocPropStruct* self, CC5Buffer* buffer);
  static int ReadRecordTrailer(CC5DocPropStruct* self, CC5Buffer* buffer, CC5LiteralRecord* literal);

  // Looks for the linked document of the entry: 1 when a file was found (path
  // is then the path to use), else 0. valid: whether the file found holds the
  // recorded container (always 1 for files other than parts and products).
  int ResolveLinkPath(const char* recordedDocumentPath, CUtString& path, const CC5DocPropEntry* entry, int* valid);
  // 1 when the file is a V5 file with a container whose identifier equals bytes
  // 1..16 of the identifier, else 0. The document's own context is untouched.
  static int CheckLinkedDocument(const char* path, const char* identifier);

  V5FileContext* Context = nullptr;
  CC5DocPropLookupState* LookupState = nullptr;
  unsigned char Mode = 1;
  // Whether the recorded and relocated paths are probed (the process-wide
  // CC5GetLinkPathLookup() when made).
  int RecordedPathLookup = 1;

private:
  void ReadRecord(CC5Buffer* buffer, CC5DocPropEntry** entry, CC5LiteralRecord* literal);
  void ParseBody(CC5Buffer* body, CC5DocPropEntry** entry, int n, CC5LiteralRecord* literal);
};

// Relocates a link with its document: A the path the document was saved
// under, B the link's recorded path, C the document's folder now. 1 with the
// count of B's leading characters to drop (linkCut) and of C's to keep
// (directoryCut), or 0 when the link needs no relocation or cannot be placed.
int RebaseLinkPath(const char* recordedDocumentPath, const char* linkPath, int* linkCut, const char* currentDirectory,
                   int* directoryCut);
// Replaces every '/' by '\'.
void ToBackslashes(CUtString& text);
