// The part handle's document operations. Each adds the handle's own checks and
// trace lines and hands the work to the document operation of the same name,
// on the handle's own document. Those whose writers are not built yet return -1
// and change nothing.
#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/session/TraceLog.h"

namespace {

// Results share one int: values below come from the handle's own checks or from a caught
// exception, and anything else is the document operation's result, passed on unchanged. Here -1
// answers an annotation call on a null document or on one that is neither a CGR nor a part.
constexpr int kNotAvailable = -1;
constexpr int kErrOperationFailed = -5603;
constexpr int kErrParameterRefused = -13000;
constexpr int kErrCgrRefused = -14000;

// Hands its argument back, so a return statement can trace and return in one step.
// SetParameterDetails uses it for the -13000 refusal and for the stored result.
int TracedReturn(int result) {
  TraceLine("Return: %d\n", result);
  return result;
}

}  // namespace

// The result is 0 whatever the document call did, so a caller learns nothing from it about the
// planes.
int CK7RCATPartInside::SetDefaultPlanesOff() {
  CCatiaV5File::TurnDefaultPlanesOff(m_document);
  return 0;
}

int CK7RCATPartInside::CreateBody(K7RBodyProp* properties, int parentBodyId) {
  try {
    // BodyCallForm::Handle goes along with the arguments to mark the call as one made through a
    // handle.
    return CCatiaV5File::CreateBodyIn(m_document, properties, parentBodyId, CCatiaV5File::BodyCallForm::Handle);
  } catch (...) {
    // Any exception type ends here as -5603, so the caller sees a code and not an exception.
    return kErrOperationFailed;
  }
}

int CK7RCATPartInside::CreateLayers(int count, int* layerNumbers, char** layerNames) {
  return CCatiaV5File::CreateLayersIn(m_document, count, layerNumbers, layerNames);
}

int CK7RCATPartInside::GetDatumElementID(char* datumLabel) {
  return CCatiaV5File::GetDatumElementIDIn(m_document, datumLabel);
}
int CK7RCATPartInside::CreateNamedView(K7RPartNamedView* view) {
  return CCatiaV5File::CreatePartNamedViewIn(m_document, view);
}

int CK7RCATPartInside::SetPreview(char* bytes, int size) { return CCatiaV5File::SetPreviewIn(m_document, bytes, size); }

int CK7RCATPartInside::CreateSelectionSet(const char* name) {
  try {
    return CCatiaV5File::CreateSelectionSetIn(m_document, name);
  } catch (...) {
    return kErrOperationFailed;
  }
}

int CK7RCATPartInside::CreateCapture(const K7RCapture* capture) {
  return CCatiaV5File::CreateCaptureIn(m_document, capture);
}
int CK7RCATPartInside::UpdateCaptureWithBodies(int captureId, int count, const int* bodyIds) {
  return CCatiaV5File::UpdateCaptureWithBodiesIn(m_document, captureId, count, bodyIds);
}
int CK7RCATPartInside::UpdateCaptureWithAnnotations(int captureId, int count, const int* annotationNumbers) {
  return CCatiaV5File::UpdateCaptureWithAnnotationsIn(m_document, captureId, count, annotationNumbers);
}

int CK7RCATPartInside::PublishBody(int bodyId, const char* publicationName) {
  return CCatiaV5File::PublishBodyIn(m_document, bodyId, publicationName);
}

int CK7RCATPartInside::CreateFilter(int layerCount, int* layerNumbers, char* filterName, K7RVisibility visibility) {
  try {
    return CCatiaV5File::CreateFilterIn(m_document, layerCount, layerNumbers, filterName, visibility);
  } catch (...) {
    return kErrOperationFailed;
  }
}

int CK7RCATPartInside::SetFileProperties(const K7RFileProperties& properties) {
  return CCatiaV5File::SetFilePropertiesIn(m_document, properties);
}

int CK7RCATPartInside::SetParameterDetails(const K7RParameterSet& parameters) {
  try {
    // Either mark is enough to make the document a CGR. The test must come first: a CGR whose kind
    // is not part would otherwise get -13000 from the next check instead of -14000. This refusal
    // leaves no trace line.
    if (m_document != nullptr && (m_document->m_documentKind == kDocumentKindCgr || m_document->m_isCgrDocument != 0)) {
      return kErrCgrRefused;
    }
    // Parameters are taken once, and only by a part.
    if (m_document == nullptr || m_document->m_documentKind != kDocumentKindPart || m_document->m_hasParameters != 0) {
      return TracedReturn(kErrParameterRefused);
    }
    // m_hasParameters is only read in this method, so the once-only rule depends on the flag being
    // set elsewhere.
    return TracedReturn(m_document->StoreParameterDetails(parameters));
  } catch (...) {
    return kErrOperationFailed;
  }
}

// 3D annotations go to the part document's own operation: -14000 for a CGR,
// -1 for any other document that is not a part, -5603 when the work fails
// with an exception (a failed allocation, say).
template <typename Annotation>
static int PartAnnotation(CCatiaV5File* document, Annotation* annotation) {
  // A null document passes this test and is answered with -1 by the next one. A document of kind
  // part with m_isCgrDocument set is still refused as a CGR.
  if (document != nullptr && (document->m_documentKind == kDocumentKindCgr || document->m_isCgrDocument != 0)) {
    return kErrCgrRefused;
  }
  if (document == nullptr || document->m_documentKind != kDocumentKindPart) return kNotAvailable;
  try {
    // The pointer type deduced for Annotation picks the matching SetAnnotation overload of the
    // document.
    return document->SetAnnotation(annotation);
  } catch (...) {
    return kErrOperationFailed;
  }
}
// The six overloads differ only in the annotation type; checks and codes belong in PartAnnotation,
// so that a change reaches all of them.
int CK7RCATPartInside::SetAnnotation(K7RDrwDatumTarget* a) { return PartAnnotation(m_document, a); }
int CK7RCATPartInside::SetAnnotation(K7RDrwDatumElement* a) { return PartAnnotation(m_document, a); }
int CK7RCATPartInside::SetAnnotation(K7RDrwRoughness* a) { return PartAnnotation(m_document, a); }
int CK7RCATPartInside::SetAnnotation(K7RDrwGeometricalTolerance* a) { return PartAnnotation(m_document, a); }
int CK7RCATPartInside::SetAnnotation(K7RDrwFlagNote* a) { return PartAnnotation(m_document, a); }
int CK7RCATPartInside::SetAnnotation(K7RDrwText* a) { return PartAnnotation(m_document, a); }
