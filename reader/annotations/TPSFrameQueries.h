// Queries that geometrical tolerances and roughness symbols answer the same
// way from their feature and drawing annotation: leaders, view and view axis,
// toleranced surfaces and geometry, the frame line of a text frame and the
// split of a rich text into characters and symbol flags.
#pragma once

#include <cstdint>

#include "reader/annotations/CC5TPSShapeInside.h"

class CC5Entity;
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextFrame;

namespace tps {

// The feature of the drawing container named by the single link tag of the
// feature's "AnnotBloc"; tag 0 for another number of links; null without it.
CC5SpecObject* SingleLinkDrawing(const CC5SpecObject* feature, const CC5SpecBlock* drawingContainer);

// "LeaderList": 4 without drawing annotation, else 1 with its object count.
int LeaderCount(CC5SpecObject* drawing, std::int32_t* out);
// A new leader (the caller deletes it): 3 out of range, 4 when missing or not made.
int Leader(CC5SpecObject* drawing, CC5TPSAppInside* app, int index, CC5TPSLeader** out);
// The annotation's view built by the factory: 4 when anything is missing.
int View(CC5SpecObject* feature, CC5SpecObject* drawing, CC5TPSAppInside* app, const CC5TPSContext& context,
         CC5TPSShape** out);
// The "AbsoluteAxis" data of the view that owns the drawing annotation's dress-up.
int ViewAxis(CC5SpecObject* drawing, double out[9]);
int SurfaceCount(CC5SpecObject* feature, CC5TPSAppInside* app, std::int32_t* out, int components);
int Surface(CC5TPSAppInside* app, int index, CC5UserSurface** out);
// The single child entity of the component's group; the caller owns it.
int Geometry(CC5SpecObject* feature, CC5TPSAppInside* app, CC5Object* document, int index, CC5Entity** out);

// The "VPLine" record of the drawing annotation: colour from bytes
// colour..colour+2, line type and thickness from their bytes; a byte beyond
// the record gives the default (255 for the colour, 1 for type and thickness).
void FrameLine(CC5SpecObject* drawing, int colourByte, int typeByte, int thicknessByte, CC5TPSTextFrame* out);
// "AnchorPosition" as exactly one integer v: units v % 10 (sign of v), tens floor(v / 10).
void FrameAnchor(CC5SpecObject* drawing, CC5TPSTextFrame* out);

// The rich text parsed with symbol decoding: characters and flags as two new
// texts (malloc, the caller's); both null when nothing was parsed.
void TextPair(const char* rtf, char** characters, char** flags);

}  // namespace tps
