// Write-out of registered container contents and of the few streams that are
// written without a container.
#include <vector>

#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"
#include "core/output/HexText.h"

// Returns -1 and leaves the output and m_runningLength alone when no container stands under the
// number, so a caller can tell this from empty content.
int CCatiaV5File::WriteRegisteredContent(ContainerRegistry registry, int number) {
  CContainerObject* container = FindContainer(registry, number);
  if (container == nullptr) return -1;
  int written;
  if (container->m_contentIsBytes) {
    written = WriteRaw(m_output, container->m_content.data(), container->m_content.size());
  } else {
    written = WriteHexAsBytes(container->m_content);
  }
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}

int CCatiaV5File::WriteStorageProperty2Texts(std::string_view first, std::string_view second, int releaseIndex) {
  int written = WriteHexAsBytes(first);
  // Above index 9 the stream ends after the first text: name and second text are both left out.
  if (releaseIndex <= 9) {
    PathParts parts;
    // When SplitPath refuses the path, parts stays empty and a zero length byte is written with no
    // name. An accepted name may still reach 259 + 19 = 278 bytes, more than the length byte can
    // state.
    SplitPath(m_fileName, parts);
    std::string name = parts.name + parts.extension;
    // The length is one byte: a longer name is cut to 255 bytes so the stream stays readable.
    if (name.size() > 255) name.resize(255);
    written += WriteU8(static_cast<std::uint8_t>(name.size()));
    written += WriteRaw(m_output, name.data(), name.size());
    written += WriteHexAsBytes(second);
  }
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}

int CCatiaV5File::WritePreviewContainer() {
  if (!m_hasPreview) return -1;
  const std::uint8_t zeros[4] = {0, 0, 0, 0};
  int written = WriteRaw(m_output, zeros, 4);
  written += WriteRaw(m_output, m_previewImage.data(), m_previewImage.size());
  // Swapping with a temporary gives the image's memory back at once. The preview goes out a single
  // time: with the flag cleared, another call returns -1.
  std::string().swap(m_previewImage);
  m_hasPreview = false;
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}

int CCatiaV5File::WritePadByte() {
  int written = WriteU8(0);
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}

int CCatiaV5File::WriteBufferedHex() {
  // m_hexText is not cleared here, and its bytes join the running length like the other writes.
  int written = WriteHexAsBytes(m_hexText);
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}
