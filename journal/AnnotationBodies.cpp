/*
 * Builds the markup bodies of the annotation records as strings and leaves writing the record
 * itself to the callers. Each body function starts an empty string, appends its own elements and
 * calls the shared view-set and text-properties writers, whose switches choose between the small
 * layout differences of the records. Multi-line texts go through one list helper, which hands the
 * lines to CCatiaV5File::BuildJournalTextRecord. Nothing is kept between calls, so a body depends
 * only on the annotation and the form passed in. Line feeds are part of the record layout and
 * differ from one body to the next, so they can't be evened out without changing the output.
 */
#include "journal/AnnotationBodies.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"

namespace catv5::journal {

// The block ends without a line feed, so a caller that needs one adds it, as the capture record
// does. The other callers let the text properties follow directly on the closing tag.
void AppendViewSet(std::string& out, const K7RViewSet& v, bool withParallel, bool shiftInsideClose) {
  out += "<ViewSet><ViewPlane>";
  AppendRealList(out, v.viewPlane);
  out += "</ViewPlane>\n<ShiftDist>";
  AppendReal(out, v.shiftDistance);
  out += shiftInsideClose ? "</ShiftDist\n>" : "</ShiftDist>\n";
  out += "<LeaderPos>";
  AppendRealList(out, v.leaderPosition);
  out += "</LeaderPos>\n<AnnotPos>";
  AppendRealList(out, v.annotationPosition);
  out += "</AnnotPos>\n";
  AppendIntElement(out, "AnchorPos", v.anchorPosition);
  out += '\n';
  AppendIntElement(out, "IsLeader", v.leaderFlag);
  out += '\n';
  // Datum elements, datum targets and captures pass false here; flag notes, tolerances, roughness
  // and texts pass true.
  if (withParallel) {
    AppendIntElement(out, "IsParallelToScreen", v.parallelToScreen);
    out += '\n';
  }
  out += "</ViewSet>";
}

// The four endings share everything up to the frame colour and then part ways, so the order of the
// early returns matters: only kFlagNote and kText get as far as the frame type.
void AppendTextProperties(std::string& out, const K7RTextProperties& p, PropertiesEnd end) {
  out += "<TextProperties><Font>";
  AppendReal(out, p.characterHeight);
  // The three style flags follow the height in this fixed order, separated by commas: a bold,
  // upright text without underline adds ",1,0,0".
  for (const unsigned char style : {p.bold, p.italic, p.underline}) {
    out += ',';
    AppendInt(out, style);
  }
  out += "</Font>\n";
  AppendTextElement(out, "Font_Type", p.fontName);
  out += '\n';
  AppendRgbElement(out, "TextColor", p.textRed, p.textGreen, p.textBlue);
  out += '\n';
  AppendRgbElement(out, "FrameColor", p.frameRed, p.frameGreen, p.frameBlue);
  if (end == PropertiesEnd::kCapture) {
    out += "\n</TextProperties>\n";
    return;
  }
  // For kPlain this feed and the one that starts the closing text make the empty line before the
  // end tag; for the other two it separates the frame colour from the frame type.
  out += '\n';
  if (end == PropertiesEnd::kPlain) {
    out += "\n</TextProperties>\n";
    return;
  }
  AppendIntElement(out, "Frame_Type", p.frameType);
  out += end == PropertiesEnd::kFlagNote ? "\n</TextProperties>\n" : "\n</TextProperties>";
}

namespace {

// "<Tag Size = " DQ, the text record, "</Tag>"; entries only for a positive
// count with an array.
void AppendTextList(std::string& out, const std::string& tag, int count, const K7RText* texts,
                    AnnotationBodyForm form) {
  out += '<';
  out += tag;
  out += " Size = \"";
  std::vector<JournalText> items;
  if (texts != nullptr && count > 0) {
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back({texts[i].symbolFlag, texts[i].text});
  }
  // The number written can differ from the number of items: without an array, a count of 3 stays 3
  // when countAsGiven is set and becomes 0 otherwise. With an array the count is passed on
  // unchanged, even when it is zero or negative and no items were collected.
  const int written = form.countAsGiven || texts != nullptr ? count : 0;
  out += CCatiaV5File::BuildJournalTextRecord(written, items.empty() ? nullptr : items.data());
  out += "</";
  out += tag;
  out += '>';
}

}  // namespace

std::string DatumElementBody(const K7RDrwDatumElement& d) {
  std::string body;
  AppendTextElement(body, "DatumLabel", d.datumLabel);
  AppendViewSet(body, d.viewSet, false, false);
  AppendTextProperties(body, d.textProperties, PropertiesEnd::kPlain);
  return body;
}

std::string DatumTargetBody(const K7RDrwDatumTarget& t) {
  std::string body;
  AppendTextElement(body, "DatumLabel", t.datumLabel);
  AppendViewSet(body, t.viewSet, false, false);
  AppendTextProperties(body, t.textProperties, PropertiesEnd::kPlain);
  AppendIntElement(body, "TargetType", t.targetType);
  body += "\n<Semantic>";
  // The datum id is written only for target type 1; every other type gets -1 in its place,
  // whatever the semantic data holds.
  AppendIntElement(body, "DatumID", t.targetType == 1 ? t.semantic.datumId : -1);
  body += '\n';
  AppendIntElement(body, "TargetForm", t.semantic.targetForm);
  body += "\n<Dimensions>";
  const double dimensions[] = {t.semantic.firstDimension, t.semantic.secondDimension};
  AppendRealList(body, dimensions);
  body += "</Dimensions>\n</Semantic>\n<NonSemantic>";
  AppendTextElement(body, "UpperText", t.nonSemantic.upperText);
  body += '\n';
  AppendIntElement(body, "Has_Diameter", t.nonSemantic.hasDiameter);
  body += '\n';
  AppendIntElement(body, "SymbolType", static_cast<int>(t.nonSemantic.symbolType));
  body += "\n</NonSemantic>\n";
  return body;
}

std::string FlagNoteBody(const K7RDrwFlagNote& n, AnnotationBodyForm form) {
  std::string body;
  AppendTextList(body, "Name", n.nameLineCount, n.nameLines, form);
  body += '\n';
  AppendViewSet(body, n.viewSet, true, false);
  AppendTextProperties(body, n.textProperties, PropertiesEnd::kFlagNote);
  // NLinks gives the count as stored, while the list below is cut to the table: a count of 60 is
  // written as 60 but followed by 49 texts, and a negative count by none.
  AppendIntElement(body, "NLinks", n.linkCount);
  body += "\n<Links>";
  // The link table has 49 slots: a larger count lists them all and no more.
  const int links = std::clamp(n.linkCount, 0, K7RDrwFlagNote::kLinkSlots);
  for (int i = 0; i < links; ++i) {
    if (i > 0) body += ',';
    AppendHostText(body, n.links[i]);
  }
  body += "</Links>\n";
  AppendTextElement(body, "Hidden_Text", n.hiddenText);
  body += '\n';
  return body;
}

std::string GeometricalToleranceBody(const K7RDrwGeometricalTolerance& g, AnnotationBodyForm form) {
  std::string body;
  AppendViewSet(body, g.viewSet, true, false);
  AppendTextProperties(body, g.textProperties, PropertiesEnd::kPlain);
  body += "<ToleranceDetails>";
  AppendTextList(body, "UpperText", g.upperTextLineCount, g.upperTextLines, form);
  body += '\n';
  AppendTextList(body, "LowerText", g.lowerTextLineCount, g.lowerTextLines, form);
  body += '\n';
  AppendIntElement(body, "NRows", g.toleranceRowCount);
  body += '\n';
  // Without a row array no row elements are written, though NRows above still shows the stored
  // count.
  const int rows = g.toleranceRows != nullptr ? g.toleranceRowCount : 0;
  for (int i = 0; i < rows; ++i) {
    const K7RToleranceDetails& row = g.toleranceRows[i];
    // Row tags count from 1, so the first array entry becomes Row1 and its closing tag has to use
    // the same number. The references inside are numbered the same way, Reference1 to Reference3.
    const std::string index = std::to_string(i + 1);
    body += "<Row" + index + ">";
    AppendIntElement(body, "ToleranceType", row.toleranceType);
    body += '\n';
    AppendTextList(body, "ToleranceValve", row.valueLineCount, row.valueLines, form);
    body += '\n';
    for (int k = 0; k < 3; ++k) {
      AppendTextList(body, "Reference" + std::to_string(k + 1), row.referenceLineCounts[k], row.referenceLines[k],
                     form);
      body += '\n';
    }
    body += "</Row" + index + ">";
  }
  body += "\n</ToleranceDetails>";
  return body;
}

std::string RoughnessBody(const K7RDrwRoughness& r, AnnotationBodyForm form) {
  std::string body;
  AppendViewSet(body, r.viewSet, true, false);
  AppendTextProperties(body, r.textProperties, PropertiesEnd::kPlain);
  body += "<Roughness_Details>\n";
  AppendIntElement(body, "SurfaceLay", r.surfaceLay);
  body += '\n';
  AppendIntElement(body, "RoughnessContact", r.roughnessContact);
  body += '\n';
  AppendIntElement(body, "RoughnessType", r.roughnessType);
  body += '\n';
  // All the fields are written, even those without lines, as Field1 onwards. Unlike the references
  // of a tolerance row, they follow each other without line feeds.
  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    AppendTextList(body, "Field" + std::to_string(i + 1), r.fieldLineCounts[i], r.fieldLines[i], form);
  }
  body += "</Roughness_Details>\n";
  return body;
}

std::string TextBody(const K7RDrwText& t, AnnotationBodyForm form) {
  std::string body;
  AppendTextList(body, "Text", t.lineCount, t.lines, form);
  body += '\n';
  // The text body is the only one here that takes the shift-distance layout from the form; the
  // others pass false.
  AppendViewSet(body, t.viewSet, true, form.textShiftInsideClose);
  AppendTextProperties(body, t.textProperties, PropertiesEnd::kText);
  return body;
}

}  // namespace catv5::journal
