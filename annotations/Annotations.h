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
// Not here yet: the product's set-up objects, set and views; the drawing
// resources of the second list (it is written empty); the 80-byte view
// directory records of the container directory (m_viewDirectoryRecords).
//
// Kinds without a writer yet: their SetAnnotation operations keep returning -1
// after the intake (nothing recorded, no copy kept, no counter moved, the
// container flag unchanged). The annotation-standard and standard-settings
// blocks of the directory are still placeholder rows of the constant-block
// table: a file with annotations is well-formed but not proven to open.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

class CCatiaV5File;
class K7RDrwDatumElement;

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
// for a frame kind other than 0. A text with leaders is refused with -1 after
// the intake until its leader lists are written.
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

// --- datum elements and datum targets (TextStyle.cpp, DatumBodies.cpp) ---
// The datum element's V4 element as hex, numbered `element`, citing the font
// reference number; its first word W counts it in 8-byte words with the word
// written before it.
std::string DatumElementV4(const CCatiaV5File& document, const K7RDrwDatumElement& datum, std::uint32_t element,
                           int fontReference);

}  // namespace catv5::annotations
