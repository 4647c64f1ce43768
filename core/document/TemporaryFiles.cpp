#include "core/document/TemporaryFiles.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "catv5/CatiaV5Session.h"
#include "core/platform/Platform.h"

namespace {

// Candidate numbers tried for one temporary name before giving up.
constexpr int kMaxTempCandidates = 100000;

std::string& TemporaryDirBuffer() {
  static std::string dir;
  return dir;
}

// The stdio buffer of a temporary stream. The streams take many small
// records; setvbuf without a buffer of the caller's keeps the block size of
// the file system (4 KiB), so each stream gets a large one of its own, which
// must outlive the stream.
constexpr std::size_t kTemporaryBufferSize = 256 * 1024;
// Buffers of closed streams kept for the next ones (a part opens three): the
// next document takes them without asking the heap or touching fresh pages.
constexpr std::size_t kSpareBuffers = 3;

struct TemporaryBuffers {
  std::mutex mutex;
  std::unordered_map<std::FILE*, std::unique_ptr<char[]>> byStream;
  std::vector<std::unique_ptr<char[]>> spare;
};

// Never destroyed: a stream still open at exit is flushed after the static
// destructors have run.
TemporaryBuffers& Buffers() {
  static auto* buffers = new TemporaryBuffers();
  return *buffers;
}

}  // namespace

void CK7RSetTemporaryDir(const char* dir) {
  std::string& buffer = TemporaryDirBuffer();
  buffer = dir != nullptr ? dir : "";
  if (!buffer.empty() && (buffer.back() == '/' || buffer.back() == '\\')) buffer.pop_back();
}

const std::string& GetTemporaryDir() { return TemporaryDirBuffer(); }

std::string ResolveTemporaryDir() {
  if (!GetTemporaryDir().empty()) return GetTemporaryDir();
  for (const char16_t* name : {u"TMP", u"TEMP", u"TMPDIR"}) {
    if (auto wide = catv5::platform::GetEnvWide(name)) {
      if (auto value = catv5::platform::NativeFromWide(*wide); value && !value->empty()) return *value;
    }
  }
  return "/tmp";
}

std::string TemporaryProcessText() {
  return std::to_string(catv5::platform::CurrentProcessId()) + "_" +
         std::to_string(catv5::platform::CurrentThreadId());
}

std::FILE* CreateTemporaryFile(const std::string& stem, std::string& path) {
  for (int n = 0; n < kMaxTempCandidates; ++n) {
    path = stem + (n == 0 ? std::string() : std::to_string(n)) + ".tmp";
    if (std::FILE* stream = catv5::platform::CreateExclusive(path.c_str())) {
      // The streams take many small records: large blocks keep the writes few.
      TemporaryBuffers& buffers = Buffers();
      std::unique_ptr<char[]> buffer;
      {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        if (!buffers.spare.empty()) {
          buffer = std::move(buffers.spare.back());
          buffers.spare.pop_back();
        }
      }
      if (buffer == nullptr) buffer.reset(new (std::nothrow) char[kTemporaryBufferSize]);
      if (buffer != nullptr && std::setvbuf(stream, buffer.get(), _IOFBF, kTemporaryBufferSize) == 0) {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        // A stream of this address closed with plain fclose left its buffer here.
        buffers.byStream[stream] = std::move(buffer);
      }
      return stream;
    }
    // Only an existing name moves on to the next number; any other failure ends the search.
    if (catv5::platform::AccessNarrow(path.c_str(), 0) != 0) break;
  }
  path.clear();
  return nullptr;
}

int CloseTemporaryFile(std::FILE* stream) {
  if (stream == nullptr) return 0;
  std::unique_ptr<char[]> buffer;
  {
    TemporaryBuffers& buffers = Buffers();
    const std::lock_guard<std::mutex> lock(buffers.mutex);
    if (auto it = buffers.byStream.find(stream); it != buffers.byStream.end()) {
      buffer = std::move(it->second);
      buffers.byStream.erase(it);
    }
  }
  // The buffer goes only after the stream has written its last bytes through
  // it; a few stay for the next streams.
  const int result = std::fclose(stream);
  if (buffer != nullptr) {
    TemporaryBuffers& buffers = Buffers();
    const std::lock_guard<std::mutex> lock(buffers.mutex);
    if (buffers.spare.size() < kSpareBuffers) {
      try {
        buffers.spare.push_back(std::move(buffer));
      } catch (const std::bad_alloc&) {
        // Without room in the list the buffer simply goes.
      }
    }
  }
  return result;
}
