// The document-property stream of a V5 document: a header, one record per
// property (the first gives the document's title, the path it was saved
// under), then an id section that numbers the other records. Texts are handed
// out on request; a record's decoded text (a link path looked up anew) is
// decoded once and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Object.h"

class CC5Buffer;
struct V5FileContext;

// One property record.
struct DocumPropStruct {
  std::int32_t firstWord = 0;       // the 32-bit value of the record's body
  char* text = nullptr;             // the record's value as stored (malloc)
  unsigned char identifier[17] = {};  // byte 0 unused, 1..16 the linked container's identifier
  unsigned char hasIdentifier = 0;
  unsigned char flag1 = 0, flag2 = 0, decoded = 0;
  unsigned char textKept = 0;       // 1: text lies in a reader's text blocks, not freed with the record
  char* decodedText = nullptr;      // malloc
  DocumPropStruct() = default;
  DocumPropStruct(const DocumPropStruct&) = delete;
  DocumPropStruct& operator=(const DocumPropStruct&) = delete;
  ~DocumPropStruct();
};

// Decodes a record's text: sets *out (malloc) and the two flags (found,
// valid). The default one looks the link path up beside the document; the
// manager's link lookup replaces it.
using CC5DocPropTextDecoder = void (*)(const char* title, const DocumPropStruct* record, const char* documentPath,
                                       char** out, unsigned char* found, unsigned char* valid);
// HOOK (reader manager): installs the decoder of linked-document paths; null
// restores the default. Returns the one before.
CC5DocPropTextDecoder CC5SetDocPropTextDecoder(CC5DocPropTextDecoder decoder);
// The default decoder: the path as stored when that file exists; else the
// same place relative to where the document lies now (the stored path taken
// relative to the title's directory), else the file name beside the document.
// Only paths the reader's path policy allows for the document are probed; a
// refused path is not found.
void CC5DecodeLinkPath(const char* title, const DocumPropStruct* record, const char* documentPath, char** out,
                       unsigned char* found, unsigned char* valid);

// The header of a literal dictionary's stream, as read: the kind byte, three
// length-and-text pairs, the bytes of the fourth length and 2 more, then three
// byte-length texts with the bytes that follow each (16 + 2, 11 + 2, none).
struct CC5LiteralHeader {
  unsigned char kind = 0;
  std::string texts[3];
  std::string raw;
  std::string rawPair;
  std::string groupTexts[3];
  std::string groupRaw[3];
};

// One literal entry: the byte that led its record, its locator name and file
// name, and the lead byte and width in bytes (4, or 2 when the reader stepped
// back) of its id in the id section.
struct CC5LiteralEntry {
  unsigned char leadByte = 0;
  std::string name;
  std::string fileName;
  unsigned char idLead = 0;
  int idFormat = 0;
};

// What a literal dictionary keeps besides its records: the header, the
// literal entries in read order (the title's first), and a raw copy of the
// stream from the start of its id section to its end.
struct CC5LiteralFile {
  CC5LiteralHeader header;
  std::vector<CC5LiteralEntry> entries;
  std::string idSection;
};

// Room for the texts of one stream's records, taken a block at a time (a
// record holds one or two short texts, a stream a few dozen records); a text
// keeps its place until the blocks go.
class CC5DocPropTexts {
 public:
  CC5DocPropTexts() = default;
  CC5DocPropTexts(const CC5DocPropTexts&) = delete;
  CC5DocPropTexts& operator=(const CC5DocPropTexts&) = delete;
  ~CC5DocPropTexts();
  // A copy of n bytes and a NUL; null without memory.
  char* Keep(const char* text, std::size_t n);

 private:
  std::vector<char*> m_blocks;
  char* m_next = nullptr;
  std::size_t m_left = 0;
  std::size_t m_blockSize = 0;
};

class CC5DocProp : public CC5Object {
 public:
  // An empty reader (status 1).
  explicit CC5DocProp(int mode);
  // Reads the stream: mode 1 a literal dictionary, any other mode document
  // properties. Throws CC5Exception* on a header length outside the buffer
  // and, for document properties, on an id section that does not progress
  // ("Problem While Reading DocProp") or whose count differs from the
  // records' ("Error while reading Document Property"). A body that ends
  // before its id section does: status -1.
  CC5DocProp(CC5Buffer* buffer, int mode);
  ~CC5DocProp() override;
  CC5DocProp(const CC5DocProp&) = delete;
  CC5DocProp& operator=(const CC5DocProp&) = delete;

  // The decoded text of the record with that id (owned by the reader), or null.
  // The status is the lookup's mode: 1 (a product's, or a reader no part
  // took) reports the last place looked at for a link not found, any other
  // value the text as stored.
  const char* GetLiteral(std::int32_t id, unsigned char* flag1, unsigned char* flag2);
  // id 0: the title; negative: null; else the record's stored text or null.
  const char* GetEntryText(std::int32_t id) const;
  std::int32_t GetEntryValue(std::int32_t id) const;
  // The record with that id, or null.
  const DocumPropStruct* FindEntry(std::int32_t id) const;
  static int GetEntryCount(const CC5DocProp* d) { return d != nullptr ? d->m_recordCount : 0; }
  static int GetStatus(const CC5DocProp* d) { return d != nullptr ? d->m_status : -1; }
  void SetStatus(int value) { m_status = static_cast<signed char>(value); }
  void SetFileContext(const V5FileContext* context) { m_context = context; }
  // The path the document was opened from: links are looked up from there.
  void SetDocumentPath(const char* path);
  const std::string& GetDocumentPath() const { return m_documentPath; }
  const char* GetTitle() const { return m_title; }
  int GetIdCount() const { return static_cast<int>(m_ids.size()); }
  // 1 when a literal entry names "CATIA" with the file name "Literals.feat".
  int GetLiteralDictionaryFlag() const { return m_literalDictionary; }
  // The literal dictionary's header, entries and id section; null in the
  // document-property mode.
  const CC5LiteralFile* GetLiteralFile() const { return m_literals.get(); }

 private:
  void ReadHeader(CC5Buffer& b, CC5LiteralHeader* keep);
  int ReadBody(CC5Buffer& b);
  int ReadLiteralBody(CC5Buffer& b);
  // Where the next record is read: the title's scratch for the first, else a
  // new entry at the end.
  DocumPropStruct& NextRecord(DocumPropStruct& title);
  // Takes the title from the first record once it is read.
  void AddRecord(DocumPropStruct& e);

  unsigned char m_literalDictionary = 0;
  // The records' texts (declared before the records, so that they go after them).
  CC5DocPropTexts m_texts;
  // The records after the title, in read order; a deque keeps the places
  // that m_ids points at and takes its records a chunk at a time.
  std::deque<DocumPropStruct> m_entries;
  std::vector<std::pair<std::int32_t, DocumPropStruct*>> m_ids;  // sorted by id
  const V5FileContext* m_context = nullptr;
  std::unique_ptr<CC5LiteralFile> m_literals;
  unsigned char m_mode = 0;
  int m_recordCount = 0;
  signed char m_status = 1;
  char* m_title = nullptr;
  std::string m_documentPath;
};

// Reads one property record at the buffer's offset into the entry (the part
// of the record format the document-property reader needs).
void CC5ReadDocPropRecord(CC5Buffer& buffer, DocumPropStruct* entry);
