// Small routines beside the document object: hex-text and byte helpers, files by
// UTF-8 path and the bounded path splitter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Every byte (two hex digits) of the text preceded by "3B01". A trailing odd digit is dropped.
std::string PrefixHexBytes(std::string_view hex);

// Reverses the first n bytes in place.
void ReverseBytes(std::uint8_t* bytes, int n);

// Opens or removes a file by UTF-8 path (its UTF-16 form first).
std::FILE* OpenFile(const char* path, const char* mode);
int RemoveFile(const char* path);

// Parts of a path: drive ("C:"), directory with its trailing separator, base
// name, extension with its dot. Both '/' and '\\' separate.
struct PathParts {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};

// Splits a path; false when a part is longer than its buffer allows (drive 9,
// directory 259, name 259, extension 19 characters), and then parts is untouched.
bool SplitPath(std::string_view path, PathParts& parts);

// The low 32 bits of the current calendar time.
void GetTime(std::uint32_t* time);
