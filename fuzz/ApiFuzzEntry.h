// One round of the public interface driven by arbitrary bytes: the bytes decode
// into a sequence of calls of the session, the module, the document handles,
// every entity, topology and body handle, the representation collections and
// the data classes, with arguments taken from the bytes. Every document closed
// leaves either no output or one that the library's own reader opens whole.
// Shared by the fuzz target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace catv5::fuzz {

// Runs the calls the bytes decode into in a session of their own, in a
// temporary folder of this process that is emptied afterwards. Empty when every
// output check held, else what failed.
std::string DriveApi(const std::uint8_t* data, std::size_t size);

// The library's trace log on (written into the process's temporary folder)
// for every later session of the process.
void EnableApiTraceLog();

}  // namespace catv5::fuzz
