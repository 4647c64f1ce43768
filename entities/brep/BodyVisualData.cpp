// Visual data of solid and sheet bodies in a CGR document, and the CGR view
// planes and annotations that a solid body hands to its document.
#include <exception>
#include <memory>
#include <utility>

#include "catv5/K7RTessellation.h"
#include "cgr/BodyCGR.h"
#include "cgr/TessellationCopy.h"
#include "core/document/CatiaV5File.h"
#include "entities/brep/Bodies.h"

namespace {

constexpr int kErrNotCgr = -1;
constexpr int kErrTessellation = -5006;
constexpr int kErrNoFaces = -7001;
constexpr int kErrCopyFailed = -5603;
constexpr int kErrCgrRelease = -6220;
constexpr int kErrViewPlane = -5302;
constexpr int kErrAnnotation = -5303;
constexpr int kErrAnnotationViewPlane = -5304;
// From this CGR release index on, bodies' visual data goes to the surfacic
// streams and CGR annotations exist.
constexpr int kCgrFeatureRelease = 4;

CCatiaV5File* DocumentOf(CSolidBody* body) { return body != nullptr ? body->Document() : WorkPartDocument(); }

bool IsCgr(const CCatiaV5File* document) { return document != nullptr && document->m_isCgrDocument != 0; }

// The steps both body kinds share. The visual id is taken and the entity
// registered before any check, so a refused call still uses an id.
int StoreVisualData(CCatiaV5File* document, CCatV5Entity* entity, const K7RBodyTess* tess, bool sheet) {
  // Only a CGR document takes visual data (the handles refuse the others first).
  if (!IsCgr(document)) return kErrNotCgr;
  try {
    if (document->m_cgrReleaseIndex >= kCgrFeatureRelease) document->m_visualDataFlag = 1;
    document->RegisterVisualData(document->m_visualCounter++, entity);
    if (tess == nullptr) return kErrTessellation;
    const bool vertexArray = tess->vertices != nullptr;
    // A solid may come without vertices (count 0); a sheet may not.
    const bool verticesAccepted = sheet ? vertexArray && tess->vertexCount >= 1
                                        : (vertexArray ? tess->vertexCount >= 1 : tess->vertexCount == 0);
    if (!verticesAccepted) return kErrTessellation;
    if (tess->faceCount < 1) return kErrNoFaces;
    auto record = std::make_unique<BodyTessRecord>();
    if (!CopyBodyTess(*tess, record->body)) return kErrTessellation;
    document->m_visualRecords.push_back(std::move(record));
    return 0;
  } catch (const std::exception&) {
    return kErrCopyFailed;
  }
}

// The document of a CGR annotation operation, or null when it takes none.
CCatiaV5File* AnnotationDocument(CSolidBody* body) {
  CCatiaV5File* document = DocumentOf(body);
  return IsCgr(document) && document->m_cgrReleaseIndex >= kCgrFeatureRelease ? document : nullptr;
}

}  // namespace

int CSolidBody::SetVisualData(CSolidBody* body, K7RBodyTess* tess) {
  return StoreVisualData(DocumentOf(body), body, tess, false);
}

int CSheetBody::SetVisualData(K7RBodyTess* tess) { return StoreVisualData(m_document, this, tess, true); }

int CSolidBody::CreateCGRAnnotViewPlane(CSolidBody* body, K7RCGRViewPlane* viewPlane) {
  CCatiaV5File* document = AnnotationDocument(body);
  if (document == nullptr) return kErrCgrRelease;
  if (viewPlane == nullptr) return kErrViewPlane;
  try {
    std::unique_ptr<K7RCGRViewPlane> copy = CopyCGRViewPlane(*viewPlane);
    if (copy == nullptr) return kErrViewPlane;
    const int id = document->m_cgrViewPlaneCounter + 1;
    document->RegisterCgrViewPlane(id, std::move(copy));
    document->m_cgrViewPlaneCounter = id;
    return id;
  } catch (const std::exception&) {
    return kErrCopyFailed;
  }
}

int CSolidBody::SetCGRAnnotation(CSolidBody* body, K7RCGRAnnotation* annotation) {
  CCatiaV5File* document = AnnotationDocument(body);
  if (document == nullptr) return kErrCgrRelease;
  if (annotation == nullptr) return kErrAnnotation;
  if (annotation->viewPlaneId < 1 || annotation->viewPlaneId > document->m_cgrViewPlaneCounter) {
    return kErrAnnotationViewPlane;
  }
  try {
    // A primitive of a kind outside 0..6 has no copy: the annotation is refused whole.
    std::unique_ptr<K7RCGRAnnotation> copy = CopyCGRAnnotation(*annotation);
    if (copy == nullptr) return kErrAnnotation;
    const int number = document->m_cgrAnnotationCounter + 1;
    document->RegisterCgrAnnotation(number, std::move(copy));
    document->m_cgrAnnotationCounter = number;
    document->m_hasCgrAnnotations = 1;
    return 0;
  } catch (const std::exception&) {
    return kErrCopyFailed;
  }
}
