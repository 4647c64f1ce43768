// v5info --standards: the standards container "CATStdCont" of each document:
// its header texts, the retained enumerations, types and values with their
// type codes, the layers, the filters, the current layer and filter.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/product/CC5StdBlock.h"

namespace {

// The stored bytes, with \xNN for bytes that are not part of valid UTF-8.
std::string Printable(const char* text) {
  // Callers may pass null straight from a getter; it prints as (none), which differs from the
  // empty text of an empty string.
  if (text == nullptr) return "(none)";
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  char hex[8];
  while (*s != 0) {
    // The sequence length comes from the leading bits: 0x41 gives 1, 0xC3 (>> 5 is 6) gives 2,
    // 0xE2 (>> 4 is 14) gives 3 and 0xF0 (>> 3 is 30) gives 4. A lone continuation byte such as
    // 0x80 gives 0 and is escaped.
    int n = *s < 0x80 ? 1 : (*s >> 5) == 6 ? 2 : (*s >> 4) == 14 ? 3 : (*s >> 3) == 30 ? 4 : 0;
    bool ok = n > 0;
    // The terminating zero fails this test, so a sequence cut short by the end of the text stops
    // there and nothing past the end is read.
    for (int i = 1; ok && i < n; ++i) ok = (s[i] & 0xC0) == 0x80;
    // Control bytes below 0x20 are escaped too, so a stored newline prints as \x0A and cannot
    // break the line.
    if (ok && (n > 1 || *s >= 0x20)) {
      out.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(n));
      s += n;
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", *s);
      out += hex;
      // Moves on by one byte only, so the bytes after a bad lead byte are each tried as a new
      // start.
      ++s;
    }
  }
  return out;
}

// Finishes a line that the caller has begun with a name, and ends it on the null path too.
void PrintList(const StdValueList* list) {
  if (list == nullptr) {
    std::printf(" (no list)\n");
    return;
  }
  std::printf(" type %u, %d item(s):", static_cast<unsigned>(list->type), list->GetCount());
  for (const StdValueList::Item& item : list->items) {
    // The list's type tells which member of an item holds its value, so it must be asked before
    // the item is read.
    if (list->IsIntegerType()) {
      std::printf(" %d", item.i);
    } else if (list->IsDoubleType()) {
      // Seventeen digits are enough to read the same double back: 0.1 prints as
      // 0.10000000000000001.
      std::printf(" %.17g", item.d);
    } else if (list->IsTextType()) {
      std::printf(" \"%s\"", Printable(StdTextRecord::GetText(item.text)).c_str());
    } else if (list->IsRowType()) {
      // A null row passes null on to Printable and shows as [row (none)].
      std::printf(" [row %s]", Printable(item.row != nullptr ? StdTextRecord::GetText(item.row->className) : nullptr).c_str());
    }
  }
  std::printf("\n");
}

// The header texts, read as the loader reads them.
void PrintHeader(const unsigned char* bytes, int size) {
  CC5StdStream stream(bytes, size);
  try {
    stream.Skip(4);
    // This integer is read only to get past it to the count that follows.
    stream.ReadInt();
    const int count = stream.ReadInt();
    std::printf("  header: %d text(s) declared\n", count);
    // With a count of zero there is no text to read, and the loop below would read one before
    // testing for the end.
    if (count == 0) return;
    // The loop ends at a byte 0x5F after a text, not after count texts; the count is only printed
    // and tested for zero.
    for (;;) {
      StdTextRecord* text = stream.ReadText();
      std::printf("    \"%s\"\n", Printable(StdTextRecord::GetText(text)).c_str());
      delete text;
      // Asks for one byte before the next line looks at it without consuming it.
      stream.Require(1);
      if (*stream.GetCurrentPointer() == 0x5F) break;
    }
  } catch (CC5Exception* exception) {
    std::printf("  header: %s\n", exception->message);
    // The exception is caught as a pointer, so it is deleted here. The function returns nothing,
    // and a header that fails leaves the caller's status alone.
    delete exception;
  }
}

}  // namespace

// 0 when the file's standards container was found and read, 1 otherwise.
int DescribeStandards(const char* path) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileOpen(path, &context, 1) != 0) {
    std::fprintf(stderr, "%s: cannot be opened as a V5 document\n", path);
    V5FileClose(&context);
    return 1;
  }
  unsigned char* bytes = nullptr;
  // The sign tells three cases apart: 0 for no stream, below 0 for a failed read, above 0 for the
  // number of bytes.
  const int size = V5FileReadStdContainer(&bytes, &context);
  V5FileClose(&context);
  if (size == 0) {
    std::printf("%s: no \"CATStdCont\" stream\n", path);
    return 0;
  }
  if (size < 0) {
    std::fprintf(stderr, "%s: its \"CATStdCont\" stream cannot be read\n", path);
    return 1;
  }
  int status = 0;
  std::printf("%s: \"CATStdCont\", %d bytes\n", path, size);
  PrintHeader(bytes, size);
  CC5StdBlock block(&context, 0);
  try {
    block.ReadLayersAndFilters(bytes, size);
  } catch (CC5Exception* exception) {
    std::printf("  layers and filters: %s\n", exception->message);
    delete exception;
    // The failure is kept for the return value, but the standards are still loaded and whatever
    // the block holds is printed.
    status = 1;
  }
  block.LoadStandards(bytes, size);
  std::printf("  standards %s: %d enumeration(s), %d type(s), %d value(s) declared\n",
              block.IsLoaded() ? "loaded" : "not loaded", block.GetEnumerationCount(), block.GetTypeCount(),
              block.GetValueCount());
  for (const auto& [key, entry] : block.Enumerations()) {
    // The temporary string supplies a zero-ended text and lives until the printf is done.
    std::printf("  enumeration \"%s\":", Printable(std::string(key).c_str()).c_str());
    for (const StdTextRecord* value : entry->values) std::printf(" \"%s\"", Printable(StdTextRecord::GetText(value)).c_str());
    std::printf("\n");
  }
  for (const auto& [key, entry] : block.Types()) {
    std::printf("  type \"%s\": %zu attribute(s)\n", Printable(std::string(key).c_str()).c_str(), entry->attributes.size());
    for (const auto& [name, list] : entry->attributes) {
      std::printf("    \"%s\"", Printable(std::string(name).c_str()).c_str());
      PrintList(list);
    }
  }
  for (const auto& [key, entry] : block.Values()) {
    std::printf("  value \"%s\":", Printable(std::string(key).c_str()).c_str());
    PrintList(entry->list);
  }
  std::printf("  layers: %d\n", block.GetLayerCount());
  for (int i = 0; i < block.GetLayerCount(); ++i) {
    // The position i and the layer's number are separate values, which is why the current layer is
    // printed below with both.
    std::printf("    %d \"%s\"\n", block.GetLayerNumber(i), Printable(block.GetLayerName(i)).c_str());
  }
  std::printf("  filters: %d\n", block.GetFilterCount());
  for (int i = 0; i < block.GetFilterCount(); ++i) {
    std::printf("    \"%s\" \"%s\"\n", Printable(block.GetFilterName(i)).c_str(),
                Printable(block.GetFilterValue(i)).c_str());
  }
  std::printf("  current layer: %d (index %d)\n", block.GetCurrentLayerNumber(), block.GetCurrentLayerIndex());
  std::printf("  current filter: \"%s\" (index %d)\n", Printable(block.GetCurrentFilterName()).c_str(),
              block.GetCurrentFilterIndex());
  // Freed after the last getter call on the block, which was filled from these bytes.
  std::free(bytes);
  return status;
}
