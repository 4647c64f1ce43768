// The folder and the files of the library's temporary streams.
#pragma once

#include <cstdio>
#include <string>

// The directory set by CK7RSetTemporaryDir (empty when none).
const std::string& GetTemporaryDir();
// The folder the temporary files go to: the set directory, else TMP, TEMP,
// TMPDIR, else "/tmp".
std::string ResolveTemporaryDir();

// "pid_tid" of the calling thread, the process text of temporary names.
std::string TemporaryProcessText();

// Creates a new temporary file stem + [n] + ".tmp" ("wb+", owner only), taking
// the next n while a name exists already; a file the library did not create is
// never removed or reused. Null when no file could be made. The stream writes
// through a large buffer of its own, freed by CloseTemporaryFile.
std::FILE* CreateTemporaryFile(const std::string& stem, std::string& path);
// Closes a stream of CreateTemporaryFile and frees its buffer; fclose's result.
int CloseTemporaryFile(std::FILE* stream);
