// Deep copy of a host's file properties.
#include "core/data/FilePropertiesCopy.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/K7RDataClasses.h"

namespace {

// A malloc'ed copy (the file properties release their texts with free).
char* CopyText(const char* text) {
  // The added 1 takes in the terminator, so "AB" needs 3 bytes and an empty text still gets a
  // block of 1. The text must not be null, since strlen reads it at once.
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(n));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

std::unique_ptr<K7RFileProperties> CopyFilePropertiesRecord(const K7RFileProperties& source, bool dropEmptyTexts) {
  const auto copyIfGiven = [dropEmptyTexts](const char* text) -> char* {
    // With dropEmptyTexts an empty text gives null; without it, a one-byte copy holding just the
    // terminator.
    if (text == nullptr || (dropEmptyTexts && *text == '\0')) return nullptr;
    return CopyText(text);
  };
  // The record owns each text as soon as it is assigned, so a bad_alloc further down destroys it
  // and frees the earlier copies.
  auto copy = std::make_unique<K7RFileProperties>();
  copy->partNumber = copyIfGiven(source.partNumber);
  copy->revision = copyIfGiven(source.revision);
  copy->definition = copyIfGiven(source.definition);
  copy->nomenclature = copyIfGiven(source.nomenclature);
  copy->description = copyIfGiven(source.description);
  copy->source = source.source;
  // The sign is tested before the cast below, where a count of -1 would turn into a huge size.
  if (source.addedPropertyCount > 0 && source.addedProperties != nullptr) {
    const auto count = static_cast<std::size_t>(source.addedPropertyCount);
    // Zeroed memory gives every entry null text pointers, so an entry left half filled by a throw
    // can still be released. It must come from the malloc family because the record's destructor
    // frees it.
    auto* entries = static_cast<AddedPropertyEntry*>(std::calloc(count, sizeof(AddedPropertyEntry)));
    if (entries == nullptr) throw std::bad_alloc();
    copy->addedProperties = entries;
    for (std::size_t i = 0; i < count; ++i) {
      const AddedPropertyEntry& from = source.addedProperties[i];
      AddedPropertyEntry& to = entries[i];
      // Counted as it fills, so a failed allocation releases what was copied.
      copy->addedPropertyCount = static_cast<int>(i) + 1;
      to.name = CopyText(from.name);
      to.magnitude = from.magnitude;
      to.value.boolValue = from.value.boolValue;
      to.value.intValue = from.value.intValue;
      to.value.realValue = from.value.realValue;
      // dropEmptyTexts does not reach added properties: their empty values stay empty texts.
      to.value.textValue = CopyText(from.value.textValue != nullptr ? from.value.textValue : "");
    }
  }
  return copy;
}
