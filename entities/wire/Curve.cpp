#include "entities/wire/Curve.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "catv5/CatiaV5Session.h"
#include "catv5/K7RTessellation.h"
#include "cgr/BodyCGR.h"
#include "cgr/TessellationCopy.h"
#include "core/document/CatiaV5File.h"

namespace {

// The visual record kinds the CGR writer tells apart; a polyline's holder face has kind 0.
constexpr std::uint32_t kPointRecord = 0;
constexpr std::uint32_t kPolylineRecord = 1;
constexpr std::uint8_t kPolylineHolderFace = 0;

// Colour bytes 1 to 3 (blue, green, red) unless the host's colour is black,
// which keeps the default word 0xFFFF00FF.
void TakeColour(const K7REdgeTess& tess, std::uint8_t (&colour)[4]) {
  if (tess.red == 0 && tess.green == 0 && tess.blue == 0) return;
  colour[1] = tess.blue;
  colour[2] = tess.green;
  colour[3] = tess.red;
}

}  // namespace

CCurve::CCurve() : m_document(dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject())) {}
CCurve::CCurve(CCatiaV5File* document) : m_document(document) {}
CCurve::~CCurve() = default;

int CCurve::SetVisualData(K7REdgeTess* tessellation) {
  // Only a CGR document releases the entities of its visual map.
  if (m_document == nullptr || m_document->m_isCgrDocument == 0) return kErrNotCgr;
  try {
    m_document->RegisterVisualData(m_document->m_visualCounter++, this);
    if (tessellation == nullptr) return kErrTessellation;
    const K7REdgeTess& tess = *tessellation;
    if (tess.coordinates == nullptr) return kErrTessellation;
    auto record = std::make_unique<BodyTessRecord>();
    if (tess.pointCount >= 2) {
      // The coordinates are taken as given, whatever the index flag says.
      K7REdgeTess plain = tess;
      plain.indexed = 0;
      auto polyline = std::make_unique<EdgeTessRecord>();
      if (!CopyEdgeTess(plain, *polyline)) return kErrTessellation;
      TakeColour(tess, polyline->colour);
      auto holder = std::make_unique<FaceTessRecord>();
      holder->kind = kPolylineHolderFace;
      holder->polylines.push_back(std::move(polyline));
      record->kind = kPolylineRecord;
      record->body.faces.push_back(std::move(holder));
    } else {
      if (tess.pointCount < 1) return kErrTessellation;
      record->kind = kPointRecord;
      std::copy(tess.coordinates, tess.coordinates + 3, record->point);
      TakeColour(tess, record->colour);
      record->pointWord = 0;
    }
    m_document->m_visualRecords.push_back(std::move(record));
    return 0;
  } catch (const std::bad_alloc&) {
    return kErrCopyFailed;
  }
}
