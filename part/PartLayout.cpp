// Layout of a CATPart file at close: the first block, every stream in file
// order, the property streams; the table of contents follows (TableOfContents.cpp).
#include <array>
#include <memory>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "core/containers/ConstantBlocks.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "core/platform/Platform.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"

namespace {

// A write-out's count, or the failure it reported.
bool Wrote(int count) { return count >= 0; }

// The output stands where the counted bytes say: nothing was lost or counted twice.
bool InStep(CCatV5Part& part) {
  // The flush comes first so that buffered bytes reach the output and a write error held back
  // until then shows here. A missing output also counts as out of step.
  if (part.m_output == nullptr || std::fflush(part.m_output) != 0) return false;
  return catv5::platform::Tell64(part.m_output) == static_cast<std::int64_t>(part.m_runningLength);
}

}  // namespace

int CCatV5Part::WriteFirstBlock() {
  // The initialiser gives the first twelve bytes and zero-fills the rest, so bytes 24 to 59 stay
  // zero once the assignments below are done.
  std::uint8_t block[64] = {'V', '5', '_', 'C', 'F', 'V', '2', 0, 0x00, 0x00, 0x62, 0xB5};
  const std::uint32_t length = TableOfContentsLength(m_hasPreview);
  // Most significant byte first: a length of 0x1234 puts 00 00 12 34 in bytes 12 to 15.
  for (int i = 0; i < 4; ++i) block[12 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  for (int i = 16; i < 24; ++i) block[i] = 0xFF;
  block[60] = 0x5F;
  block[61] = 0x0D;
  block[62] = 0x0A;
  block[63] = 0x00;
  // The count goes up before the write. A short write returns something other than 64, and
  // SaveDocument stops on that, so the two cannot drift apart unnoticed.
  m_runningLength += 64;
  return WriteBlock(block, sizeof block);
}

// Returns 1 when every step succeeds and -5604 otherwise, with exceptions turned into the same
// code. InStep after each group of writes ties a miscounted length to the containers just written.
// The order of the calls is the order of the bytes in the output.
int CCatV5Part::SaveDocument() {
  try {
    // Set before any container is written, because WritePartStreams reads this flag to decide on
    // the camera start-up container.
    m_cameraStartupFlag = PartHoldsCameraStartup(m_releaseIndex) ? 1 : 0;
    LayoutIndex();
    if (WriteFirstBlock() != 64 || !InStep(*this)) return -5604;
    if (!Wrote(WriteFormatContainer()) || !Wrote(WriteGesTolerContainer()) || !InStep(*this)) return -5604;
    const int index = WriteIndexeContainer();
    if (!Wrote(index) || !InStep(*this)) return -5604;
    StreamSize(kIndexStreamSize) = index;
    const int directory = WriteContainerDirectory();
    if (!Wrote(directory) || !InStep(*this)) return -5604;
    StreamSize(kDirectorySize) = directory;
    if (!Wrote(WriteProjectContainer()) || !Wrote(WriteProjectHeaderContainer()) ||
        !Wrote(WriteTimeStampContainer()) || !InStep(*this)) {
      return -5604;
    }
    if (WritePartStreams() < 0 || !InStep(*this)) return -5604;
    return WriteFailed() ? -5604 : 1;
  } catch (...) {
    return -5604;
  }
}

int CCatV5Part::SaveStreams() {
  try {
    if (!Wrote(WriteStorageProperty1Container()) || !InStep(*this)) return -5605;
    const int property = WriteDocPropertyContainer();
    if (!Wrote(property) || !InStep(*this)) return -5605;
    StreamSize(kDocumentPropertySize) = property;
    if (!Wrote(WritePropertySetsContainer()) || !InStep(*this)) return -5605;
    const int storage2 = WriteStorageProperty2Container();
    if (!Wrote(storage2) || !InStep(*this)) return -5605;
    StreamSize(kStorageProperty2Size) = storage2;
    // The preview is the one step here whose negative result does not end the save: its byte count
    // becomes 0 and the work goes on, provided that the output position still agrees with the
    // running length.
    m_previewFlag = m_hasPreview ? 1 : 0;
    const int preview = WritePreviewContainer();
    m_previewByteCount = preview > 0 ? preview : 0;
    if (!InStep(*this)) return -5605;
    const int catia1 = WriteCATIA1Container();
    if (!Wrote(catia1) || !InStep(*this)) return -5605;
    StreamSize(kCatia1Size) = catia1;
    if (!Wrote(WriteGuidFileContainer()) || !InStep(*this)) return -5605;
    return WriteFailed() ? -5605 : 1;
  } catch (...) {
    return -5605;
  }
}

// Completes the product object list, serialises it and appends the container's storage blocks. The
// list must hold just the catalog manager on entry, because AddProductRootObject refuses any other
// length.
int CCatV5Part::WriteProductContainer(int releaseIndex) {
  // The product objects, from the document's file properties (blanked copies)
  // and the part's publications.
  std::unique_ptr<K7RFileProperties> properties = TakeProductFileProperties();
  // Stands in when the document has no file properties, so AddProductObjects gets a valid
  // reference either way.
  const K7RFileProperties empty;
  if (AddProductObjects(properties ? *properties : empty) < 0) return kSaveStepFailed;
  m_publications.clear();
  m_publicationIndex = {};
  properties.reset();
  // Position 1 is the product root. Its class tag was set a moment ago by SetObjectOrigin, so the
  // replacement has to come after AddProductObjects and before the stream is built.
  if (releaseIndex <= 6 && m_annotationContainerFlag && m_productSpecObjects.size() >= 2 &&
      m_productSpecObjects[1]->Header != nullptr) {
    m_productSpecObjects[1]->Header->ClassTag = "80992C0000";
  }

  SpecStreamOptions options;
  options.releaseIndex = releaseIndex;
  options.kind = SpecStreamKind::Product;
  options.names = &kProductSpecStreamNames;
  std::vector<std::uint8_t> stream;
  m_swap = 0;
  if (BuildSpecStream(*this, m_productSpecObjects, options, stream) < 0) return kSaveStepFailed;

  // Storage-property, property-set and storage blocks of the product container.
  m_swap = 1;
  std::array<std::uint8_t, 16> identifier{};
  HexToBytes(m_idB, identifier.data(), identifier.size());
  std::string blocks = StoragePropertyStream("CATProdCont", "CATProdCont", identifier,
                                             StoragePropertyFormsAt(releaseIndex).productCont, releaseIndex);
  blocks += PropertySetsStream({12}, ConstantBlockHex(ConstantBlockId::ProductContainerPropertySets, releaseIndex));
  blocks += StorageBlock(11, {{14, "CATPropertySets"}, {13, "CATStorageProperty"}, {12, "Cont_" + m_idTextB}});
  // The blocks are hex text with two digits per byte, hence half the size.
  std::vector<std::uint8_t> blockBytes(blocks.size() / 2);
  HexToBytes(blocks, blockBytes.data(), blockBytes.size());

  const std::size_t total = stream.size() + blockBytes.size();
  if (WriteBlock(stream.data(), stream.size()) != static_cast<int>(stream.size()) ||
      WriteBlock(blockBytes.data(), blockBytes.size()) != static_cast<int>(blockBytes.size())) {
    return kSaveStepFailed;
  }
  // The recorded size covers the object stream and the storage blocks together, and the running
  // length grows by the same total, which the next InStep compares with the output position.
  StreamSize(kProductContainerSize) = static_cast<int>(total);
  m_runningLength += static_cast<std::uint32_t>(total);
  return 0;
}

int CCatV5Part::WriteProductStream(const char*) { return WriteProductContainer(m_releaseIndex <= 6 ? m_releaseIndex : 6); }

int CCatV5Part::WriteProductStreamR17(const char*, int releaseIndex) { return WriteProductContainer(releaseIndex); }

// BuildProductStructure must run first: the product stream adds the root, bag and shape objects
// behind the catalog manager it creates. Release indices up to 6 and from 7 take different
// writers, each of which checks its own range. Optional containers follow at the end, each
// controlled by its flag.
int CCatV5Part::WritePartStreams() {
  const int r = m_releaseIndex;
  if (BuildProductStructure() < 0) return kSaveStepFailed;
  if (r <= 6) {
    if (WriteProductStream(m_fileNameCopy.c_str()) < 0 || WritePartSpecStream() < 0) return kSaveStepFailed;
  } else {
    if (WriteProductStreamR17(m_fileNameCopy.c_str(), r) < 0 || WritePartSpecStreamR17(r) < 0) return kSaveStepFailed;
  }
  if (!Wrote(WritePartContainer()) || !InStep(*this)) return kSaveStepFailed;
  // Entities created after the last body are written now, so "cgm" holds every
  // record that the geometry totals count.
  FlushWriteQueue();
  if (WriteGeometryStream() < 0 || WriteBRepStreams() < 0) return kSaveStepFailed;
  if (BuildSeeBodyStream() < 0 || !Wrote(WriteSeeBodyContainer())) return kSaveStepFailed;
  if (BuildBRepModeStream() < 0 || !Wrote(WriteBRepModeContainer())) return kSaveStepFailed;
  if (WriteStdStream() < 0 || !Wrote(WriteStdContainer())) return kSaveStepFailed;
  if (WriteCgrContainer() < 0 || !InStep(*this)) return kSaveStepFailed;
  if (m_selectionSetContainerFlag && (WriteSelectionSetContainer() < 0 || !InStep(*this))) return kSaveStepFailed;
  if (m_materialContainerFlag) {
    const int stream = r <= 6 ? WriteMaterialStream() : WriteMaterialStreamR17(r);
    if (stream < 0 || !Wrote(WriteMaterialContainer()) || !InStep(*this)) return kSaveStepFailed;
  }
  if (m_cameraContainerFlag) {
    if (WriteCameraStream() < 0 || !Wrote(WriteCameraContainer()) || !InStep(*this)) return kSaveStepFailed;
  }
  if (m_cameraStartupFlag && (WriteCameraStartupContainer() < 0 || !InStep(*this))) return kSaveStepFailed;
  if (m_annotationContainerFlag && (WriteAnnotationContainers() < 0 || !InStep(*this))) return kSaveStepFailed;
  return 0;
}
