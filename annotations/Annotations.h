// The 3D annotation writer: what every annotation kind (texts, datum elements,
// datum targets, flag notes, geometrical tolerances, roughness) and every
// capture of a part or product builds on.
//
// What is here
// - Intake (CCatiaV5File::CheckAndCopy*, CCatiaV5File::CopyLeaders;
//   AnnotationIntake.cpp). Each intake checks the host's annotation, then makes
//   the writer's deep copy; every refusal comes before anything is copied or
//   changed. The checks in their order (the first that fails returns):
//     datum element   null or no label -5098; text colour -5080; label already
//                     in m_datumLabelMap (flag 0) -5099; full leader test -5087
//     product datum   as the datum element without the label-map test
//     datum target    null -5089; colour -5080; full leader test -5087
//     flag note       null -5086; colour -5080; short leader test -5087
//     geom. tolerance null -5090; first row of type 0 -5091; no row (or a row
//                     count without rows) -5093; colour -5080; short leader test -5087
//     roughness       null -5095; colour -5080
//     text            null, no line, no line with a string -5078; colour -5080;
//                     short leader test -5087
//   The full leader test refuses more than 32 leaders, a leader of 16 points
//   or more, gaps and nested leaders; the short one only a positive count
//   without leaders. The frame colour is never tested. Then, for every kind,
//   refusals made for the writers' sake:
//     - a leader tree the copy cannot follow (a positive point, gap or nested
//       count without its array at any level, nesting deeper than 32, more than
//       a million leaders) -5087;
//     - a string written with a one-byte length that is 254 bytes or longer
//       (font names, datum labels, datum-target upper texts): the kind's first
//       code (-5098, -5089, -5086, -5090, -5095, -5078);
//     - a flag note with a link count outside 0..49 -5086; a datum target of a
//       type other than 1 or 2 -5089; a roughness lay outside 1..8 -5095; a text
//       line whose symbol flag is above 2 -5078.
//   Only then the in-place edits: a text of height 0 or less gets 0.2 in the
//   caller's object; the geometrical tolerance and roughness texts lose their
//   control characters in the caller's object. The copies: height 0.2 for
//   flag notes, tolerances, roughness and texts of height 0 or less; an anchor
//   position outside 0..8 becomes the view-set default 0; a flag note keeps the
//   links below its count; lines without a string become empty strings (not in
//   roughness, whose copy has no leaders); a datum target's symbol -1 becomes 1
//   with the diameter flag when the flag is 1, else 0.
// - Rich text (CCatiaV5File::BuildRtf*; RichText.cpp): owned strings; "{", "}"
//   and "\" of host texts are escaped.
// - Part set-up (AnnotationSetup.cpp): RunAnnotationSetup, which the first
//   annotation or capture of a part calls before its view: AddTPSReleaseData
//   (MechanicalPart patch, the five link templates, the annotation link index
//   m_annotationLinkIndex, the annotation set), InitializeAnnotationContainers
//   (annotation catalog manager, drafting standard), AddTPSCatalogManager; it
//   sets m_firstAnnotationFlag and m_hasAnnotations. AddActivity follows each
//   annotation's feature.
// - Annotation set (AnnotationSet.cpp): created by AddTPSReleaseData, its
//   number kept in m_annotationSetObject; completed at save by
//   AddTPSAnnotationSet from that number (never by a name search) with the
//   annotation, view and capture lists.
// - Views (AnnotationView.cpp, DraftingObjects.cpp): AddTPSView(plane, text
//   link) appends "CATTPSView" at V to the part spec list and its seven
//   drafting objects W..W+6 to the first annotation list; the annotation's TPS
//   feature that follows is V + 1 and its first drafting object W + 7.
// - Streams (AnnotationStreams.cpp): the three annotation containers' streams,
//   written by the container stream procedure of part/ContainerSpecStream.h.
//
// - Save (AnnotationStreams.cpp): WriteAnnotationContainers, after the
//   material container when m_annotationContainerFlag is set: the first
//   stream, the container's property blocks, the second and third streams,
//   the release-tag records, the release block and the group's storage block.
//
// - Product (ProductAnnotationSetup.cpp, ProductAnnotationView.cpp, the
//   product twins in DraftingObjects.cpp; product/ProductAnnotations.cpp):
//   from release index 9 a product keeps the intake's copies and writes them
//   at close into its ProductAnnotationContext: the eight one-time objects
//   (RunAnnotationSetup), per annotation its view, and at the streams the
//   completed set (CompleteTPSAnnotationSet). No kind has a product writer
//   yet, so the product's SetAnnotation refuses every kind with -1 after the
//   checks; its drawing resources are not written yet.
// - Fonts (Fonts.cpp): the drawing resources of the second list at save; each
//   font registered adds its V4 font descriptor to the container directory's
//   80-byte records (m_viewDirectoryRecords), which the directory and the
//   object index are sized by.
//
// - Geometry links (GeometryLinks.cpp, EntityAnnotations.cpp): an annotation
//   on a wireframe entity, face or edge curve gets a geometric component, a
//   user surface and a view before its own feature; wireframe entities write
//   it at once, faces and edge curves keep the part's copy for the body that
//   takes them (see "annotations on geometry" below).
//
// Kinds without a writer yet: their SetAnnotation operations keep returning -1
// after the intake (nothing recorded, no copy kept, no counter moved, the
// container flag unchanged). The annotation-standard and standard-settings
// blocks of the directory are still placeholder rows of the constant-block
// table: a file with annotations is well-formed but not proven to open. Our
// reader reads every directory record but the standard-settings one: its
// given first bytes declare three items, and the heads of the second and
// third fall in the zero-filled rest of the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>

class CCatiaV5File;
class CCatV5Part;
struct AnnotationCopy;
class K7RDrwText;
class K7RDrwFlagNote;
class K7RDrwGeometricalTolerance;
class K7RDrwDatumElement;
class K7RDrwDatumTarget;
class K7RDrwRoughness;
class K7RText;
class K7RTextProperties;
class K7RToleranceDetails;

namespace catv5::annotations {

// Intake codes.
inline constexpr int kCodeText = -5078;
inline constexpr int kCodeColour = -5080;
inline constexpr int kCodeFlagNote = -5086;
inline constexpr int kCodeLeader = -5087;
inline constexpr int kCodeDatumTarget = -5089;
inline constexpr int kCodeTolerance = -5090;
inline constexpr int kCodeToleranceType = -5091;
inline constexpr int kCodeToleranceRows = -5093;
inline constexpr int kCodeRoughness = -5095;
inline constexpr int kCodeDatumElementLabel = -5098;
inline constexpr int kCodeDatumElementLabelUsed = -5099;

// Strings written with a one-byte length stay below this many bytes.
inline constexpr std::size_t kMaxShortTextLength = 254;
// The view set's default anchor position.
inline constexpr int kDefaultAnchorPosition = 0;

// The eight per-kind counters of a part (CCatV5Part::m_annotationCounters),
// each incremented by its writer before use. Other names they go by: the
// datum element's is the datum name counter, the tolerance's the GDT name
// counter, the roughness's the roughness name counter; the two datum-target
// counters together are the target counter.
enum AnnotationCounter : int {
  kTextCounter = 0,
  kDatumElementCounter = 1,
  kSemanticDatumTargetCounter = 2,
  kNonSemanticDatumTargetCounter = 3,
  kFlagNoteCounter = 4,
  kGeometricalToleranceCounter = 5,
  kRoughnessCounter = 6,
  kCaptureCounter = 7,
};

// Replaces TAB, BEL, BS, FF, CR and VT (and LF when lineFeedToo) by blanks.
void BlankControlCharacters(char* text, bool lineFeedToo);

// --- texts, frames, positions and leaders (TextAnnotation.cpp, FramePosition.cpp,
// Leaders.cpp, PartAnnotationOps.cpp) ---
// A part's text goes to CCatV5Part::AddTPSText: the "CATTPSText" feature F,
// then in the first annotation list the "DrwText" body B, its "Activity"
// (B + 1), with the leader flag and no leaders an implicit "DrwLeader" and
// its position (B + 2, B + 3), the annotation position, and a "DrwAnnFrame"
// for a frame kind other than 0, then its leaders. CCatV5Part::AddTPSLeaderList
// writes an annotation's leaders (nested ones too when asked) as "DrwLeader"
// objects, the first with its position, and links them from the owner's
// "LeaderList"; every annotation kind with leaders calls it.
// The "DescriptNo" value of a frame kind: 11, 12, 13 and 60..63 trade codes,
// 1-10, 14-20, 51-59 and 64-70 keep their own, every other kind gives "81".
std::string FrameCode(const CCatiaV5File& document, int frameKind);

// --- annotation fonts (Fonts.cpp) ---
// One row of the annotation font table.
struct AnnotationFontRecord {
  const char* fontFile;    // e.g. "arial.ttf"
  const char* v4FontName;  // 8 characters
  int fontNumber;
};
// Display name -> font, exact and case-sensitive lookups.
using AnnotationFontTable = std::map<std::string, AnnotationFontRecord, std::less<>>;
// A font the document's annotations use: its name as first spelled and the
// first two style bytes of its first user.
struct AnnotationFontUse {
  std::string fontName;
  unsigned char bold = 0;
  unsigned char italic = 0;
};
// Inserts the 76 fixed fonts into an empty table.
void FillAnnotationFontTable(AnnotationFontTable& table);
// The row of the display name, or the default font ("Monos.pfb", "1AA197QQ", 176).
AnnotationFontRecord LookUpAnnotationFont(const AnnotationFontTable& table, const std::string& displayName);
// The 80-byte V4 font descriptor (160 hex digits) of a display name.
std::string V4FontDescriptor(const AnnotationFontTable& table, const std::string& displayName);
// Registers a text's font in a document's font table and list, adding its V4
// font descriptor for a new font: the font reference (49 + its place).
int RegisterFont(AnnotationFontTable& table, std::vector<AnnotationFontUse>& fonts,
                 std::vector<std::string>& descriptors, const K7RTextProperties& properties);

// --- datum elements and datum targets (TextStyle.cpp, DatumBodies.cpp,
// DatumAnnotations.cpp, DatumTarget.cpp, V4AnnotationContainer.cpp) ---
// A datum element is "CATTPSNonSemanticDatum" (on the part) or "CATTPSDatum"
// (on geometry) D with its "DrwDatumFeature" body F, then F + 1 activity, text
// style, sub-text and label literal, the implicit leader and its position, the
// label position and the leaders. Its label takes the next datum number in
// m_datumLabelMap (a label is unique in the part; -5099 otherwise) and D is
// recorded under that number in m_datumObjectIds. A datum target is
// "CATTPSNonSemanticTarget" or "CATTPSTarget" N (a semantic one only on
// geometry; one whose datum is missing takes the non-semantic name and
// counter) with its "DrwDatumTarget" ("DftDatumTarget" from release index 16)
// object D; a bound semantic target gets "FirstDim", "SecondDim" and its label
// after it. Every datum element and target appends a V4 element; at save they
// follow the second annotation stream, each behind a zero 32-bit word.
// The datum element's V4 element as hex, numbered `element`, citing the font
// reference number; its first word W counts it in 8-byte words with the word
// written before it.
std::string DatumElementV4(const CCatiaV5File& document, const K7RDrwDatumElement& datum, std::uint32_t element,
                           int fontReference);
// A datum-target dimension: 0 below 1e-6 (and for NaN), 1e12 above 1e12.
double ClampDimension(double value);
// The target's first text: a semantic target's dimension text ("%0.7g" of
// the clamped dimensions, the two of form 3 joined by "x"), else the upper
// text; false when it has none.
bool DatumTargetFirstText(const K7RDrwDatumTarget& target, std::string& text);
// The datum target's V4 element as hex, numbered `element`, its two texts in
// the font of the font reference number.
std::string DatumTargetV4(const CCatiaV5File& document, const K7RDrwDatumTarget& target, std::uint32_t element,
                          int fontReference);

// --- roughness symbols (Roughness.cpp, RoughnessV4.cpp) ---
// A roughness is "CATTPSRoughness" T and its body B ("DrwRough" below release
// index 3, "DftRough" from 3); below 3 the body's text style and six sub-text
// pairs follow its activity, and its V4 element joins m_v4AnnotationElements.
// Field string 1..6: the strings of the field's plain lines (symbol flag 0),
// joined without separator; fields 7 and 8 have none.
std::string RoughnessFieldString(const K7RDrwRoughness& roughness, int field);
// The roughness's V4 element as hex, numbered `element`, its texts in the font
// of the font reference number.
std::string RoughnessV4Element(const CCatiaV5File& document, const K7RDrwRoughness& roughness, std::uint32_t element,
                               int fontReference);

// --- flag notes and geometrical tolerances (FlagNote.cpp, GeometricalTolerance.cpp) ---
// A flag note is "CATTPSFlagNote" N with a "DrwText" body (no "AssocOri");
// each URL gets one document link template, numbered through the URL map
// (CCatV5Part::m_flagNoteUrlNumbers) and cited by every flag note using it.
// A geometrical tolerance is "CATTPSNonSemanticGDT" T with a "DftGDT" body B.
// The link template of a URL: the part form puts its 23-byte head first, the
// product form last.
std::string FlagNoteLinkTemplate(const char* url, bool product);
// The longest URL whose template lengths (a 16-bit length of URL + 22 bytes) fit.
inline constexpr std::size_t kMaxUrlLength = 65535 - 22;
// False when a URL below the link count is longer (the flag note is refused).
bool FlagNoteUrlsFit(const K7RDrwFlagNote& note);
// The writers on geometry: the TPS feature with standalone false.
struct GeometryTarget;
int WriteFlagNoteOnGeometry(CCatV5Part& part, K7RDrwFlagNote* copy, const GeometryTarget& target);
int WriteToleranceOnGeometry(CCatV5Part& part, K7RDrwGeometricalTolerance* copy, const GeometryTarget& target);
// The "FlagNoteBloc" value of the URL numbers (at most 49 are written) in
// the early (index 0-6, `first` true at index 0) or late form.
std::string FlagNoteBlocValue(const CCatiaV5File& document, const int* numbers, int count, bool late, bool first);
// The "CATIARelease" value of flag notes and tolerances (release index 1 and
// later; 51801 at index 8, where the other kinds write 51803).
const char* NonSemanticReleaseValue(int releaseIndex);
// A text value of an annotation body: from release index 7 registered first;
// then its string id ("32" + U(id - 51) from 254), or, when not registered,
// "00" + U(length) + the text, registered after.
std::string AnnotationStringValue(CCatiaV5File& document, const std::string& text);
// The boxes of a tolerance row: 0 without a value line, else the value box and
// the reference boxes (none for types 1-4; reference 3 only after reference 2).
int ToleranceBoxCount(const K7RToleranceDetails& row);
// The rich text of a tolerance text: bold and italic of the properties, never
// underlined, their colour, height and font ("Monospac821 BT" when none).
std::string ToleranceRichText(const CCatiaV5File& document, const K7RTextProperties& properties, int count,
                              const K7RText* lines);

// --- annotations on geometry (GeometryLinks.cpp, EntityAnnotations.cpp) ---
// An annotation on a wireframe entity, or on a face or edge when its body is
// made, is written as: geometric component G, user surface G + 1, view G + 2,
// then the kind's writer (its feature G + 3, free argument false).
struct GeometryTarget {
  int componentType = 0;            // the entity's type code; 10 a face, 12 an edge
  int surfaceType = 0;              // the user surface's type: 10 for faces and edges, 12 for a text on a solid's edge
  std::uint32_t reference = 0;      // the face's or edge's access feature; 0 for an entity
  std::uint32_t feature = 0;        // the entity's spec object, or the body result object
  const double* representatives[3] = {nullptr, nullptr, nullptr};  // point, line, plane (six doubles each)
  bool labelNamesPrevious = true;   // false on a point: a semantic target's label names the target
};
// A kind's writer on geometry, called after the component, user surface and
// view: its feature's object number. Its extras (labels, dimension
// parameters, datum maps) follow inside it.
template <typename Annotation>
using GeometryWriter = int (*)(CCatV5Part& part, Annotation* copy, const GeometryTarget& target);
// Once the checks passed and before anything is written or kept (the datum
// counter and label map of a datum element).
template <typename Annotation>
using GeometryPrepare = void (*)(CCatV5Part& part, Annotation* copy);
int WriteTextOnGeometry(CCatV5Part& part, K7RDrwText* copy, const GeometryTarget& target);
int WriteRoughnessOnGeometry(CCatV5Part& part, K7RDrwRoughness* copy, const GeometryTarget& target);
// Datum elements and targets on geometry (DatumAnnotations.cpp, DatumTarget.cpp):
// the label takes its datum number before anything is written or kept; the
// semantic datum is recorded in the datum map and gets its label literal; a
// semantic target bound to its datum gets its parameters and label.
void PrepareDatumElementOnGeometry(CCatV5Part& part, K7RDrwDatumElement* copy);
int WriteDatumElementOnGeometry(CCatV5Part& part, K7RDrwDatumElement* copy, const GeometryTarget& target);
int WriteDatumTargetOnGeometry(CCatV5Part& part, K7RDrwDatumTarget* copy, const GeometryTarget& target);

// An annotation on a wireframe entity (entity id `geometryId`): the running
// annotation number, the intake's code, or -1 with nothing recorded for a kind
// without a writer on geometry.
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, K7RDrwDatumElement* annotation);
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, K7RDrwDatumTarget* annotation);
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, K7RDrwFlagNote* annotation);
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId,
                   K7RDrwGeometricalTolerance* annotation);
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, K7RDrwRoughness* annotation);
int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, K7RDrwText* annotation);

// An annotation on the face or edge curve created last (kind 0 face, 1 edge
// curve): kept by the part for the body that takes it. The value to return:
// the running number, the intake's code, or -1 (nothing kept: no face or edge
// curve is the topology entity created last, or the kind has no writer on
// geometry). `traced` is what the trace line shows (0 when kept).
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwDatumElement* annotation, int& traced);
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwDatumTarget* annotation, int& traced);
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwFlagNote* annotation, int& traced);
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwGeometricalTolerance* annotation, int& traced);
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwRoughness* annotation, int& traced);
int AnnotateTopology(CCatV5Part& part, int topologyKind, K7RDrwText* annotation, int& traced);

// The copy the shell builder hands to the face or edge it builds: the kept
// copy through the kind's intake once more; null when it does not pass.
std::shared_ptr<AnnotationCopy> CarryTopologyAnnotation(CCatV5Part& part, int annotationKind,
                                                        const AnnotationCopy& kept);
// Whether the body can write the copy: the kind has a writer on geometry and
// the copy is the part's own copy of that kind.
bool WrittenOnGeometry(int annotationKind, const AnnotationCopy& copy);
// A drained face or edge annotation after its access chain: component,
// surface, view and the kind's writer; the annotation's object number and the
// component's (`component`), or -1 with nothing written for a kind without writer.
int WriteDrainedAnnotation(CCatV5Part& part, const GeometryTarget& target, int annotationKind, AnnotationCopy& copy,
                           int& component);

}  // namespace catv5::annotations
