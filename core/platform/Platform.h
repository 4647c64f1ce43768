// Thin layer over the operating system: process and thread numbers, environment
// lookup, files by UTF-16 name, 64-bit positions. The writer and reader call only
// this layer for these services, so the rest of the code stays platform-neutral.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace catv5::platform {

// Numbers of the calling process and thread (used in temporary file names).
std::uint32_t CurrentProcessId();
std::uint32_t CurrentThreadId();

// Environment lookup. The wide form takes and returns UTF-16 text.
std::optional<std::string> GetEnv(const char* name);
std::optional<std::u16string> GetEnvWide(std::u16string_view name);

// Files by 8-bit name (passed to the system unchanged).
std::FILE* OpenNarrow(const char* path, const char* mode);
// Removes a file or a link; anything else (a device, a pipe, a folder) stays: -1.
int RemoveNarrow(const char* path);
// Access test: mode 0 existence, 2 write, 4 read, 6 read and write. 0 or -1.
int AccessNarrow(const char* path, int mode);

// Creates a new file for reading and writing ("wb+"), readable and writable by
// the owner only; null when the name exists already (a link included) or the
// file cannot be made.
std::FILE* CreateExclusive(const char* path);

// Files by UTF-16 name. The name is turned into the system's UTF-8 form; a name
// that holds an unpaired surrogate cannot be spelt and fails. Opening allows
// other readers and writers of the same file.
std::FILE* OpenWide(const char16_t* path, const char16_t* mode);
int RemoveWide(const char16_t* path);
int AccessWide(const char16_t* path, int mode);
// Folders by UTF-16 name, and the low-level open (the system's open flags and
// permission bits): 0 or the descriptor, else -1.
int ChangeDirectoryWide(const char16_t* path);
int MakeDirectoryWide(const char16_t* path);
int RemoveDirectoryWide(const char16_t* path);
int OpenDescriptorWide(const char16_t* path, int flags, int permission);
// The current folder as UTF-16, or nothing.
std::optional<std::u16string> CurrentDirectoryWide();
// The current folder in the system's own bytes, or nothing.
std::optional<std::string> CurrentDirectoryNative();

// 64-bit stream positions. Tell64 gives -1 on failure; Seek64 gives 0 or -1.
std::int64_t Tell64(std::FILE* stream);
int Seek64(std::FILE* stream, std::int64_t offset, int origin);
// Cuts the stream's file to its first `size` bytes and puts the position there;
// false on failure.
bool TruncateStream(std::FILE* stream, std::int64_t size);
// False when the open file has lost its last name (its folder or the file was
// removed meanwhile): what is written to it is gone at its close.
bool StillNamed(std::FILE* stream);

// What names a file: its device and file numbers; with its size and whether it
// is a regular file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::int64_t size = -1;
  std::uint64_t links = 0;  // names the file has in its file system (0: removed)
  bool regular = false;
  // Last change of the contents and of the file's record, in nanoseconds since
  // 1970 as the file system keeps them (its clock's granularity, often coarse).
  std::int64_t modified = 0;
  std::int64_t changed = 0;
};
// The system's wall clock in nanoseconds since 1970, the clock file times are taken from.
std::int64_t WallClockNanoseconds();
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) { return a.device == b.device && a.file == b.file; }
// The file of an open stream: false when there is none.
bool IdentifyStream(std::FILE* stream, FileIdentity& out);
// n bytes at that offset, read by position (the stream's own position and
// buffer are left alone): true when all n were read.
bool ReadAt64(std::FILE* stream, std::int64_t offset, void* buffer, std::size_t n);
// n bytes written at that offset by position, likewise (write what the
// stream buffers first): true when all n were written.
bool WriteAt64(std::FILE* stream, std::int64_t offset, const void* buffer, std::size_t n);

// Copies n bytes from the position of `from` to the end of what was written
// to `to`, inside the system (no pass through the process's memory); both
// streams then stand after the bytes copied. The bytes copied, which are fewer
// than n when `from` ends early or the system cannot copy between these files
// (the caller then copies the rest itself; with none copied, both streams are
// left as they were); -1 when the streams cannot be set after the bytes copied.
std::int64_t CopyInSystem(std::FILE* from, std::FILE* to, std::int64_t n);

// Asks the system to back the whole 2 MiB pages inside a block of memory with
// huge pages (fewer page faults for a large, densely used block); a hint only.
void AdviseHugePages(void* block, std::size_t bytes);

// Tells the system that the whole pages inside a block of memory kept for
// later hold nothing needed: it may take them back when memory runs short
// (they read as zeros then); while it has not, writing them again costs no
// page fault. Their bytes must be written before they are read again.
void ReleasePagesLazily(void* block, std::size_t bytes);

// UTF-16 text in the system's 8-bit (UTF-8) form, or nothing when it holds an
// unpaired surrogate.
std::optional<std::string> NativeFromWide(std::u16string_view text);
// UTF-8 text as UTF-16, or nothing when it is not well-formed.
std::optional<std::u16string> WideFromNative(std::string_view text);
// Text in a Windows code page (932, 936, 949, 950, 1250 to 1258) as UTF-16, or
// nothing for another code page or bytes the code page does not define.
std::optional<std::u16string> WideFromCodePage(std::string_view text, unsigned codePage);

}  // namespace catv5::platform
