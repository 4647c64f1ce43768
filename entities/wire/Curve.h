// The tessellated curve of a CGR document: no feature and no geometry, only
// visual records that the CGR writer writes at save. A polyline is a
// BodyTessRecord holding one FaceTessRecord of kind 0 holding one
// EdgeTessRecord (the curve texts' "WireTessRecord": colour word, point count,
// coordinates, the two zero words extraWord and indexed).
#pragma once

#include "core/entity/CatV5Entity.h"

class CCatiaV5File;
class K7REdgeTess;

class CCurve : public CCatV5Entity {
public:
  // The document is the session's current work part.
  CCurve();
  // The document of a CGR handle.
  explicit CCurve(CCatiaV5File* document);
  ~CCurve() override;

  // Registers the curve under the next visual id (every call, before any check;
  // the document then owns it) and appends one visual record: a polyline for
  // two points or more, else a single point. 0; kErrTessellation for a null
  // tessellation, a polyline without coordinates or a point without
  // coordinates or with a count below 1; kErrNotCgr (nothing registered) when
  // the document is not a CGR document.
  int SetVisualData(K7REdgeTess* tessellation);

  CCatiaV5File* Document() const { return m_document; }

  static constexpr int kErrNotCgr = -1;
  static constexpr int kErrTessellation = -5006;
  static constexpr int kErrCopyFailed = -5603;

private:
  CCatiaV5File* m_document = nullptr;
};
