// Captures of a part through the module (on the work part) and the part
// handle (on its own document): the checks in their order, the view the
// capture is seen through, and the lists of annotations and bodies a capture
// shows. A refused call changes nothing and leaves no journal record.
#include <set>
#include <string>
#include <vector>

#include "catv5/K7RViews.h"
#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

namespace {

constexpr int kErrNoArray = -1;
constexpr int kErrNotPart = -6203;
constexpr int kErrNamedView = -8111;
constexpr int kErrCaptureNumber = -8112;
constexpr int kErrBodiesRelease = -8113;
constexpr int kErrOperationFailed = -5603;
// Captures take views, bodies and their display fields from this release index.
constexpr int kFirstViewIndex = 6;
// The plane of a capture without camera or named view: the XY plane.
constexpr double kDefaultPlane[9] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
constexpr double kNoCamera = -1.0;

CCatV5Part* AsPart(CCatiaV5File* document) {
  return document != nullptr && document->m_documentKind == kDocumentKindPart ? dynamic_cast<CCatV5Part*>(document)
                                                                              : nullptr;
}

// The named view's plane (from release index 6 the part keeps one per view),
// or the default plane when the part holds none for it.
const double* NamedViewPlane(const CCatV5Part& part, int namedViewId) {
  const std::size_t index = static_cast<std::size_t>(namedViewId) - 1;
  return index < part.m_cameraFrames.size() ? part.m_cameraFrames[index].data() : kDefaultPlane;
}

// "<tag>" the ids joined by "," "</tag>\n".
void AppendIds(std::string& body, const char* tag, int count, const int* ids) {
  body += '<';
  body += tag;
  body += '>';
  for (int i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    body += std::to_string(ids[i]);
  }
  body += "</";
  body += tag;
  body += ">\n";
}

std::string ListRecord(const char* idTag, const char* countTag, const char* listTag, int capture, int count,
                       const int* ids) {
  std::string body;
  catv5::journal::AppendIntElement(body, idTag, capture);
  body += '\n';
  catv5::journal::AppendIntElement(body, countTag, count);
  body += '\n';
  AppendIds(body, listTag, count, ids);
  return body;
}

}  // namespace

int CCatiaV5File::CreateCapture(const K7RCapture* capture) { return CreateCaptureIn(WorkPartDocument(), capture); }

int CCatiaV5File::UpdateCaptureWithBodies(int captureNumber, int count, const int* bodyIds) {
  return UpdateCaptureWithBodiesIn(WorkPartDocument(), captureNumber, count, bodyIds);
}

int CCatiaV5File::UpdateCaptureWithAnnotations(int captureNumber, int count, const int* annotationNumbers) {
  return UpdateCaptureWithAnnotationsIn(WorkPartDocument(), captureNumber, count, annotationNumbers);
}

int CCatiaV5File::CreateCaptureIn(CCatiaV5File* document, const K7RCapture* capture) {
  CCatV5Part* part = AsPart(document);
  if (part == nullptr) return kErrNotPart;
  // A missing capture has nothing to write.
  if (capture == nullptr) return kErrOperationFailed;
  const int named = capture->namedViewId;
  if (named > 0 && named > part->m_namedViewCounter) return kErrNamedView;
  try {
    part->RunAnnotationSetup();
    part->m_annotationContainerFlag = 1;
    const int r = part->m_releaseIndex;
    const double* plane = capture->viewSet.viewPlane;
    const bool noCamera = plane[3] == kNoCamera && plane[4] == kNoCamera && plane[5] == kNoCamera;
    std::uint32_t view = 0;
    if (noCamera) {
      if (r >= kFirstViewIndex) {
        const double* chosen = named > 0 ? NamedViewPlane(*part, named) : kDefaultPlane;
        view = static_cast<std::uint32_t>(part->AddTPSView(chosen, true));
      }
    } else {
      const bool fromNamedView = named > 0 && r >= kFirstViewIndex && capture->threeDState == 1;
      const double* chosen = fromNamedView ? NamedViewPlane(*part, named) : plane;
      view = static_cast<std::uint32_t>(part->AddTPSView(chosen, r >= kFirstViewIndex));
    }
    part->AddTPSCapture(capture, view);
    return part->m_captureCount;
  } catch (...) {
    return kErrOperationFailed;
  }
}

int CCatiaV5File::UpdateCaptureWithBodiesIn(CCatiaV5File* document, int captureNumber, int count, const int* bodyIds) {
  if (bodyIds == nullptr) return kErrNoArray;
  if (document != nullptr && document->m_releaseIndex < kFirstViewIndex) return kErrBodiesRelease;
  CCatV5Part* part = AsPart(document);
  if (part == nullptr) return kErrNotPart;
  if (captureNumber < 1 || captureNumber > part->m_captureCount) return kErrCaptureNumber;
  try {
    const std::size_t index = static_cast<std::size_t>(captureNumber) - 1;
    std::vector<std::uint32_t>& list = part->m_captureBodyLists.at(index);
    std::set<std::uint32_t>& listed = part->m_captureBodySets.at(index);
    for (int i = 0; i < count; ++i) {
      const int object = part->LookupBodyObjectId(bodyIds[i]);
      if (object < 0) continue;
      const auto value = static_cast<std::uint32_t>(object);
      if (listed.insert(value).second) list.push_back(value);
    }
    if (part->m_journalOn != 0) {
      catv5::journal::WriteRecord(part, "CAPTUREWITHBODIES", -1, "",
                                  ListRecord("CAPTUREID", "NOOFBODIES", "BODYIDS", captureNumber, count, bodyIds));
    }
    return 0;
  } catch (...) {
    return kErrOperationFailed;
  }
}

int CCatiaV5File::UpdateCaptureWithAnnotationsIn(CCatiaV5File* document, int captureNumber, int count,
                                                 const int* annotationNumbers) {
  if (annotationNumbers == nullptr) return kErrNoArray;
  CCatV5Part* part = AsPart(document);
  if (part == nullptr) return kErrNotPart;
  if (captureNumber < 1 || captureNumber > part->m_captureCount) return kErrCaptureNumber;
  try {
    const std::size_t index = static_cast<std::size_t>(captureNumber) - 1;
    std::vector<int>& list = part->m_captureAnnotationLists.at(index);
    std::set<int>& listed = part->m_captureAnnotationSets.at(index);
    const int annotations = part->GetAnnotationCount();
    for (int i = 0; i < count; ++i) {
      const int number = annotationNumbers[i];
      if (number < 1 || number > annotations) continue;
      if (listed.insert(number).second) list.push_back(number);
    }
    if (part->m_journalOn != 0) {
      catv5::journal::WriteRecord(part, "CAPTUREWITHANNOTATIONS", -1, "",
                                  ListRecord("CaptureId", "NoOfAnnotations", "AnnotationIds", captureNumber, count,
                                             annotationNumbers));
    }
    return 0;
  } catch (...) {
    return kErrOperationFailed;
  }
}
