// Helpers that let an 8-bit path, which may be UTF-8 or in the caller's code
// page, reach the platform's UTF-16 file functions. Callers fall back to the
// 8-bit function with the unchanged path when the wide form fails.
#pragma once

#include <cstdio>
#include <fstream>

// The file layer's decoder: UTF-8 (BMP only) to a new zero-terminated UTF-16
// text (malloc); the character count, or -1 with *out untouched.
int V5FileDecodeUtf8(const char* text, char16_t** out);

namespace catv5::reader {

// Share flag of Utf8OpenShared: other readers and writers may open the file too.
inline constexpr int kShareDenyNone = 64;

// 0 for a null text, 1 for an empty text; otherwise 1 when the first character's
// byte sequence is complete within the text and well-formed UTF-8, else 0.
int IsUtf8Lead(const char* text);

// UTF-8 text to a new zero-terminated UTF-16 text (malloc, n + 1 units), handed
// out through `out`. Returns its length in units, or -1 (null text, bad first
// character, ill-formed or truncated sequence) with `out` unchanged. An encoded
// value that is no scalar value becomes U+FFFD.
int Utf8ToUtf16(const char* text, char16_t** out);

// The other conversions between UTF-8, UTF-16 and UTF-32, in the same form: a new
// zero-terminated buffer through `out` and its length in units, or -1 with `out`
// unchanged. An unpaired surrogate is carried over; ill-formed UTF-8 fails.
int Utf8ToUtf32(const char* text, char32_t** out);
int Utf16ToUtf8(const char16_t* text, char** out);
int Utf16ToUtf32(const char16_t* text, char32_t** out);
int Utf32ToUtf16(const char32_t* text, char16_t** out);
int Utf32ToUtf8(const char32_t* text, char** out);
// Text in code page 932, 936, 949, 950 or 1250 to 1258 to UTF-16 or UTF-8, in the
// same form; -1 for a null text, another code page or bytes it does not define.
int CodePageToUtf16(const char* text, char16_t** out, int codePage);
int CodePageToUtf8(const char* text, char** out, int codePage);
// Frees a buffer handed out by a conversion.
void FreeConverted(void* buffer);

// Set `out` to null, then convert as the file layer's decoder and the BMP-only
// UTF-16 encoder do.
int V5FileUtf8ToUtf16(const char* text, char16_t** out);
int V5FileUtf16ToUtf8(const char16_t* text, unsigned char** out);

// 1 when the text is well-formed, non-empty UTF-8 of the Basic Multilingual Plane, else 0.
int CC5IsUtf8Text(const char* text);

// Access test by the UTF-16 form of a UTF-8 path (mode 0 existence, 2 write,
// 4 read, 6 both): 0 or -1; -1 also when the path cannot be converted.
int Utf8TestPermission(const char* path, int mode);
// Stream open by the UTF-16 form of path and mode; null when either cannot be
// converted or the open fails. The platform's opens always allow sharing, so
// every share flag behaves as kShareDenyNone.
std::FILE* Utf8OpenShared(const char* path, const char* mode, int shareFlag);
// Removes a file by the UTF-16 form of its path: 0, or -1.
int Utf8Remove(const char* path);
// Folders by the UTF-16 form of the path: 0, or -1.
int Utf8ChangeDirectory(const char* path);
int Utf8MakeDirectory(const char* path);
int Utf8RemoveDirectory(const char* path);
// Low-level open (the system's open flags and permission bits): the descriptor, or -1.
int Utf8OpenDescriptor(const char* path, int openFlags, int shareFlag, int permission);
// Opens the input stream by the UTF-16 form of the path; the stream's fail state
// tells the outcome, and false also when the path cannot be converted.
bool Utf8OpenInputStream(const char* path, std::ios_base::openmode mode, std::ifstream& stream);
// The current folder in UTF-8, copied into `buffer`; with size 0 into a new
// 261-byte buffer (malloc) that the caller frees. Null on any failure, also when
// the folder does not fit.
char* Utf8GetCurrentDirectory(char* buffer, int size);

// Whether the file exists with the permission that the mode asks (0, 2, 4, 6):
// 0 or -1. A null path or any other mode gives -1 without touching the file
// system. The UTF-16 form is tested first, then the unchanged path.
int V5FileAccess(const char* path, int mode);

}  // namespace catv5::reader
