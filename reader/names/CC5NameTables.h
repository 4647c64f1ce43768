// The constant tables of the localised names, generated from the UTF-8 texts in
// reader/names/tables by generate_name_tables.py into CC5NameTables.cpp (checked
// in, and checked against the generator at every build). Every text is stored in
// the code page of its language and handed out as it is.
#pragma once

#include <cstdint>

// One group of name keys with its display names. Names[language] is null when
// the language has no such group; an entry of a present list is null when the
// key has no display name, and may be the empty text.
struct CC5NameGroupTable {
  std::int32_t Count;
  const char* const* Keys;
  const char* const* Names[8];
};

// Group g (1 to 14) at position g - 1.
extern const CC5NameGroupTable kCC5NameGroupTables[14];
// Per language: the main-body, ordered-geometrical-set and geometrical-set names.
extern const char* const* const kCC5BodyNameTables[8];
// Per language: the constraint-type names of types 0 to 21; types 20 and 21
// are null in every language but English.
extern const char* const* const kCC5ConstraintNameTables[8];
