/*
 * Answers queries on the feature, the drawing annotation and the application object that the
 * caller passes in; nothing is kept between calls. SingleLinkDrawing resolves the drawing
 * annotation from the feature, and the leader, view, axis and frame functions take such an object
 * as their input. Most results are a status with the value in an output argument, whereas the two
 * frame functions fill a caller's CC5TPSTextFrame and report no status. TextPair stands apart and
 * works on a rich text alone.
 */
#include "reader/annotations/TPSFrameQueries.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/text/RtfParser.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "catv5/reader/CC5Group.h"
#include "reader/spec/CC5SpecProperty.h"

namespace tps {

namespace {

constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;
constexpr int kAxisFamily = 12;
constexpr int kAxisCode = 11;

}  // namespace

CC5SpecObject* SingleLinkDrawing(const CC5SpecObject* feature, const CC5SpecBlock* drawingContainer) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  // Zero links or several links give tag 0, which is still looked up, so the result is then
  // whatever the container holds under 0.
  const std::int32_t tag =
      CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawingContainer, tag);
}

int LeaderCount(CC5SpecObject* drawing, std::int32_t* out) {
  *out = 0;
  if (drawing == nullptr) return kTPSMissingObject;
  CC5SpecVal* v = Value(drawing, "LeaderList");
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject) *out = v->GetCount();
  return kTPSAnswered;
}

// Checks the index against LeaderCount before it reads the list, so a null drawing gives
// kTPSOutOfRange. Unlike CC5TPSDrawingLeader, it uses kTPSMissingObject for every later failure,
// including a leader that could not be made.
int Leader(CC5SpecObject* drawing, CC5TPSAppInside* app, int index, CC5TPSLeader** out) {
  *out = nullptr;
  std::int32_t count = 0;
  LeaderCount(drawing, &count);
  if (index < 0 || index >= count) return kTPSOutOfRange;
  const CC5SpecValSpecObject* list = Objects(drawing, "LeaderList");
  CC5SpecObject* leader = list != nullptr ? CC5SpecValSpecObject::GetAt(list, index) : nullptr;
  if (leader == nullptr) return kTPSMissingObject;
  CC5TPSReference reference(leader);
  *out = reference.CreateLeader(1, app);
  return *out != nullptr ? kTPSAnswered : kTPSMissingObject;
}

int View(CC5SpecObject* feature, CC5SpecObject* drawing, CC5TPSAppInside* app, const CC5TPSContext& context,
         CC5TPSShape** out) {
  *out = nullptr;
  // The feature is only tested for presence; the view itself is found from the drawing and the
  // application object.
  if (feature == nullptr || drawing == nullptr || app == nullptr) return kTPSMissingObject;
  CC5SpecObject* view = CC5SpecBlock::GetDataObjectById(context.annotationContainer, app->FindViewTag(drawing));
  if (view == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(view, context);
  return *out != nullptr ? kTPSAnswered : kTPSMissingObject;
}

int ViewAxis(CC5SpecObject* drawing, double out[9]) {
  for (int i = 0; i < 9; ++i) out[i] = 0.0;
  if (drawing == nullptr) return kTPSMissingObject;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(drawing);
  if (dressUp == nullptr) return kTPSMissingObject;
  // A dress-up, view or axis of another kind is answered with the zeros set at the start; only a
  // missing drawing or owner is an error.
  if (!IsOf(dressUp, kDrawingFamily, kDressUpCode)) return kTPSAnswered;
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  if (view == nullptr) return kTPSMissingObject;
  if (!IsOf(view, kDrawingFamily, kDrawingViewCode)) return kTPSAnswered;
  CC5SpecObject* axis = CC5SpecObject::GetAttributeObject(view, "AbsoluteAxis", 0);
  if (!IsOf(axis, kAxisFamily, kAxisCode)) return kTPSAnswered;
  const CC5SpecValDouble* data = Reals(axis, "DataBloc");
  if (data == nullptr) return kTPSAnswered;
  const int n = data->GetCount() < 9 ? data->GetCount() : 9;
  for (int i = 0; i < n; ++i) out[i] = CC5SpecValDouble::GetAt(data, i);
  return kTPSAnswered;
}

// Counts components when the last argument is exactly 1, and user surfaces for other values. A
// collector result of -1 means absent and is also left in *out, so the caller must look at the
// status before using the count.
int SurfaceCount(CC5SpecObject* feature, CC5TPSAppInside* app, std::int32_t* out, int components) {
  *out = 0;
  if (feature == nullptr || app == nullptr) return kTPSMissingObject;
  const int n = components == 1 ? app->CollectComponents() : app->CollectUserSurfaces(0);
  *out = n;
  return n == -1 ? kTPSAbsent : kTPSAnswered;
}

int Surface(CC5TPSAppInside* app, int index, CC5UserSurface** out) {
  if (app == nullptr) {
    *out = nullptr;
    return kTPSAbsent;
  }
  return app->GetUserSurface(index, out, 0);
}

int Geometry(CC5SpecObject* feature, CC5TPSAppInside* app, CC5Object* document, int index, CC5Entity** out) {
  *out = nullptr;
  if (feature == nullptr || app == nullptr) return kTPSMissingObject;
  std::int32_t cell = 0;
  const int status = app->GetComponentCellTag(index, &cell);
  if (status == kTPSConstructionGeometry) return status;
  CC5PartInside* part = CC5TPSAsPart(document);
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  if (context == nullptr) return kTPSAbsent;
  // Kept by the feature-interpretation context: the caller does not delete it.
  *out = context->FindKeptGroupChild(cell);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

// Without a "VPLine" property the frame keeps what the caller put in it. With the property, each
// field is written, from the record or from its default.
void FrameLine(CC5SpecObject* drawing, int colourByte, int typeByte, int thicknessByte, CC5TPSTextFrame* out) {
  CC5SpecProperty* line = CC5SpecObject::FindProperty(drawing, "VPLine");
  if (line == nullptr) return;
  const CUtByteArray* record = CC5SpecProperty::GetData(line);
  const unsigned char* b = record != nullptr ? record->data : nullptr;
  // A missing record, missing data or a length that is not positive all become 0, so the tests
  // below pick the defaults and b is not read.
  const int n = b != nullptr && record->length > 0 ? record->length : 0;
  // The colour is taken whole or not at all. With colourByte 4 the record needs 7 bytes; at 6
  // bytes all three components are 255, although two of them are stored.
  if (n < colourByte + 3) {
    out->Color[0] = out->Color[1] = out->Color[2] = 255;
  } else {
    out->Color[0] = b[colourByte];
    out->Color[1] = b[colourByte + 1];
    out->Color[2] = b[colourByte + 2];
  }
  // A field at byte k needs a record of at least k + 1 bytes. Type and thickness are tested
  // separately, so one can be read while the other gets its default.
  out->LineType = n > typeByte ? b[typeByte] : 1;
  out->LineThickness = n > thicknessByte ? b[thicknessByte] : 1;
}

// Leaves both anchor fields untouched unless the attribute holds exactly one integer.
void FrameAnchor(CC5SpecObject* drawing, CC5TPSTextFrame* out) {
  const CC5SpecValInt* v = Ints(drawing, "AnchorPosition");
  if (v == nullptr || v->GetCount() != 1) return;
  const std::int32_t a = CC5SpecValInt::GetAt(v, 0);
  // C++ division truncates towards zero and the remainder takes the sign of a, which is why the
  // tens need a correction. 13 gives units 3 and tens 1, -13 gives units -3 and tens -2, and -20
  // gives units 0 and tens -2.
  out->AnchorUnits = a % 10;
  // Floor division: the quotient rounds down for negative values.
  out->AnchorTens = a / 10 - (a % 10 < 0 ? 1 : 0);
}

// The parser returns one text in which character and flag bytes alternate, and
// CC5SplitAlternateBytes separates them. The outputs are set together or both stay null, so a
// caller never gets characters without flags.
void TextPair(const char* rtf, char** characters, char** flags) {
  *characters = nullptr;
  *flags = nullptr;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  if (parser == nullptr) return;
  char* flagged = parser->ParseWithStyle(rtf, nullptr, 1);
  delete parser;
  if (flagged == nullptr) return;
  if (flagged[0] != 0) {
    // Half the bytes are flags, plus one for the terminator: 6 alternating bytes need room for 3
    // flags and the end, 4 in all.
    char* second = static_cast<char*>(std::malloc(std::strlen(flagged) / 2 + 1));
    if (second != nullptr) {
      *characters = CC5SplitAlternateBytes(flagged, second);
      if (*characters == nullptr) {
        // The flag buffer was not handed out when the split failed, so it is released here.
        std::free(second);
      } else {
        *flags = second;
      }
    }
  }
  std::free(flagged);
}

}  // namespace tps
