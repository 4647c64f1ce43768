// Copying a temporary stream into the document's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CCatiaV5File;

// Temporary streams go into the output in pieces of at most 5 MiB.
inline constexpr std::size_t kCopyPiece = 0x500000;

// Copies the rewound stream of the measured size to the output through one
// buffer of at most one piece; false on a short read or write.
bool CopyStream(CCatiaV5File& document, std::FILE* stream, std::int64_t size);
