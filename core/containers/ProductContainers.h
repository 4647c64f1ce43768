// Blocks of a CATProduct's optional feature containers: storage-property stream,
// property-sets stream, storage block and (camera start-up) the constant spec
// stream, each at a fixed place of one buffer. The product writer reads them there.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

enum : int {
  kProductCameraContainer = 10,
  kProductCamStUpContainer = 12,
  kProductWorkSceneContainer = 13,
  kProductWorkSceneProdContainer = 14,
  kTTRSContainer = 16,
};

// One part of a buffer: start and capacity in characters (text and its zero).
struct BufferPart {
  std::size_t start;
  std::size_t capacity;
};

// Which text a part holds.
enum class ProductBlock { StorageProperty, PropertySets, StorageBlock, SpecStream };

class CProductContainer : public CContainerObject {
public:
  // The hex text of a block, empty when the class has none.
  std::string_view Block(ProductBlock block) const;
  // The whole buffer, parts in place with their zero terminators.
  const std::string& Buffer() const { return m_buffer; }

protected:
  struct Layout {
    std::size_t bufferSize;
    BufferPart storageProperty, propertySets, storageBlock, specStream;  // capacity 0: absent
  };
  explicit CProductContainer(const Layout& layout) : m_layout(layout) {}
  // Places the text in its part; false when it does not fit.
  bool Place(ProductBlock block, const std::string& text);
  // Allocates the buffer, places the parts and registers; -1 when a part does not fit.
  int Fill(CCatiaV5File& document, int number, const std::string& storageProperty, const std::string& propertySets,
           const std::string& storageBlock, const std::string& specStream);

private:
  const BufferPart& PartOf(ProductBlock block) const;
  Layout m_layout;
  std::string m_buffer;
};

// Each BuildContent returns 0, or -1 when nothing was registered.
class CProductCameraCont : public CProductContainer {
public:
  CProductCameraCont();
  int BuildContent(CCatiaV5File& document);
};

// Bytes of the camera start-up spec stream at a release index (703 up to V5R19,
// 698 at V5R20, 715 at V5R21 to V5R24, the long form from V5-6R2015), and the
// most any release index takes.
std::size_t CameraStartupStreamBytes(int release);
constexpr std::size_t kCameraStartupStreamCapacity = 4096;

// The camera start-up spec stream as hex text, its per-file bytes filled in;
// empty when the table's row has another length. A part's short form keeps the
// value most saved parts hold after the camera's data block (8A), a product's
// takes 85.
std::string CameraStartupStream(int release, bool product = true);

// The camera start-up group as written: the spec stream, the storage property
// (270 bytes), the property sets (70) and the storage block (190) whose own
// entry number is own; empty when the release has no stream.
std::string CameraStartupGroupHex(int own, int release, bool product);
constexpr std::size_t kCameraStartupGroupBlocks = 530;

class CProductCamStUp : public CProductContainer {
public:
  CProductCamStUp();
  int BuildContent(CCatiaV5File& document);
};

class CProductWorkScene : public CProductContainer {
public:
  CProductWorkScene();
  int BuildContent(CCatiaV5File& document);
};

class CProductWorkSceneProd : public CProductContainer {
public:
  CProductWorkSceneProd();
  int BuildContent(CCatiaV5File& document);
};

// Built only for a CATProduct.
class CTTRSCont : public CProductContainer {
public:
  CTTRSCont();
  int BuildContent(CCatiaV5File& document);
};
