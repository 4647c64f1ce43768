// The camera container's stream: the part's named-view cameras and their
// catalog, serialised with the camera stream strings at close.
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "product/ListStream.h"

int CCatV5Part::WriteCameraStream() {
  if (m_output == nullptr) return kSaveStepFailed;
  const int size =
      catv5::product::WriteListStream(*this, m_cameraSpecObjects, catv5::product::ListStreamKind::PartCameras);
  if (size < 0) {
    TraceLine("WriteCameraStream: stream not written\n");
    return kSaveStepFailed;
  }
  StreamSize(kCameraStreamSize) = size;
  return 0;
}
