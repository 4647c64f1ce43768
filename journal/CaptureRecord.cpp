// The part's "K7RCAPTURE" journal record: the capture as the host gave it,
// with its view set and text properties; always entity id -1. The capture's
// annotation and body lists are not part of it.
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "journal/AnnotationBodies.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;

namespace {

constexpr int kCaptureEntityId = -1;

}  // namespace

int CCatV5Part::JournalCapture(const K7RCapture* capture, std::uint32_t /*view*/) {
  std::string body;
  if (capture != nullptr) {
    AppendTextElement(body, "Name", capture->name);
    body += '\n';
    AppendTextElement(body, "HiddenText", capture->hiddenText);
    body += '\n';
    AppendViewSet(body, capture->viewSet, false, false);
    body += '\n';
    AppendTextProperties(body, capture->textProperties, PropertiesEnd::kCapture);
    AppendWordElement(body, "Visibility", VisibilityWord(static_cast<int>(capture->visibility)));
    body += '\n';
    const std::pair<const char*, int> states[] = {{"ThreeDState", capture->threeDState},
                                                  {"ActiveViewState", capture->activeViewState},
                                                  {"ClippingPlane", capture->clippingPlane},
                                                  {"CurrentState", capture->currentState},
                                                  {"ManageHideShowBody", capture->manageHideShowBody}};
    for (const auto& [tag, value] : states) {
      AppendIntElement(body, tag, value);
      body += '\n';
    }
    AppendTextElement(body, "LayerName", capture->layerName);
    body += '\n';
    AppendIntElement(body, "Layer", capture->layer);
    body += '\n';
    AppendIntElement(body, "NamedViewId", capture->namedViewId);
    body += '\n';
  }
  WriteRecord(this, "K7RCAPTURE", kCaptureEntityId, "", body);
  return 0;
}
