#include "part/StreamCopy.h"

#include <algorithm>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"

bool CopyStream(CCatiaV5File& document, std::FILE* stream, std::int64_t size) {
  if (size <= 0) return size == 0;
  if (stream == nullptr) return false;
  // Inside the system first; what it could not copy goes through a buffer.
  if (document.m_output != nullptr) {
    const std::int64_t copied = catv5::platform::CopyInSystem(stream, document.m_output, size);
    if (copied < 0) return false;
    size -= copied;
    if (size == 0) return true;
  }
  const auto bufferSize = static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(kCopyPiece)));
  std::vector<std::uint8_t> buffer(bufferSize);
  std::int64_t left = size;
  while (left > 0) {
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(kCopyPiece)));
    if (std::fread(buffer.data(), 1, piece, stream) != piece) return false;
    if (document.WriteBlock(buffer.data(), piece) != static_cast<int>(piece)) return false;
    left -= static_cast<std::int64_t>(piece);
  }
  return true;
}
