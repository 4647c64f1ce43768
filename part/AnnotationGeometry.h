// The geometry ("CGMGeom") and B-rep ("CATMFBRP") streams of an annotation group,
// a part's or a product's: one default plane with its B-rep scope and nodes, in
// the layout of the document's release.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The group's geometry stream: the plane's 33 records, no body shown, and the
// global block with the time of the save and an identifier made from the
// document's own (documentId, 32 hex digits). Empty for a release index outside 0 to 18.
std::vector<std::uint8_t> AnnotationGeometryStream(int releaseIndex, const std::string& documentId, std::uint32_t saved);

// The group's B-rep stream: the plane's scope, made at the given time, its five
// nodes and the closing records. Empty for a release index outside 0 to 18.
std::vector<std::uint8_t> AnnotationBRepStream(int releaseIndex, std::uint32_t saved, std::uint32_t microseconds);
