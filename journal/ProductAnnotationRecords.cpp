// The product's journal records of its annotations: "K7RDrwDatumElement",
// "K7RDrwDatumTarget", "K7RDrwFlagNote", "K7RDrwGeometricalTolerance",
// "K7RDrwRoughness" and "K7RDrwText", entity id 0. Host texts are escaped for
// the markup; numbers are written as in the "C" locale.
#include <algorithm>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

constexpr int kProductEntityId = 0;

// Which closing the view set's shift distance takes: the text record keeps
// the line feed inside the closing tag.
enum class ShiftClose { kPlain, kText };

// Which end the text-properties block takes.
enum class PropertiesEnd { kPlain, kFlagNote, kText };

void AppendViewSet(std::string& out, const K7RViewSet& v, bool withParallel, ShiftClose shift) {
  out += "<ViewSet><ViewPlane>";
  AppendRealList(out, v.viewPlane);
  out += "</ViewPlane>\n<ShiftDist>";
  AppendReal(out, v.shiftDistance);
  out += shift == ShiftClose::kText ? "</ShiftDist\n>" : "</ShiftDist>\n";
  out += "<LeaderPos>";
  AppendRealList(out, v.leaderPosition);
  out += "</LeaderPos>\n<AnnotPos>";
  AppendRealList(out, v.annotationPosition);
  out += "</AnnotPos>\n";
  AppendIntElement(out, "AnchorPos", v.anchorPosition);
  out += '\n';
  AppendIntElement(out, "IsLeader", v.leaderFlag);
  out += '\n';
  if (withParallel) {
    AppendIntElement(out, "IsParallelToScreen", v.parallelToScreen);
    out += '\n';
  }
  out += "</ViewSet>";
}

void AppendTextProperties(std::string& out, const K7RTextProperties& p, PropertiesEnd end) {
  out += "<TextProperties><Font>";
  AppendReal(out, p.characterHeight);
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
  out += '\n';
  if (end == PropertiesEnd::kPlain) {
    out += "\n</TextProperties>\n";
    return;
  }
  AppendIntElement(out, "Frame_Type", p.frameType);
  out += end == PropertiesEnd::kFlagNote ? "\n</TextProperties>\n" : "\n</TextProperties>";
}

// "<open> Size = " DQ, the count, DQ ">" and a line feed, the texts, then
// closing. The count is written as given; entries only for a positive count
// with an array.
void AppendTextList(std::string& out, const std::string& open, int count, const K7RText* texts,
                    const std::string& closing) {
  out += '<';
  out += open;
  out += " Size = \"";
  std::vector<JournalText> items;
  if (texts != nullptr && count > 0) {
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back({texts[i].symbolFlag, texts[i].text});
  }
  out += CCatiaV5File::BuildJournalTextRecord(count, items.empty() ? nullptr : items.data());
  out += closing;
}

void AppendLabel(std::string& out, const char* label) { AppendTextElement(out, "DatumLabel", label); }

}  // namespace

int CLogFile::SetK7RDrwDatumElementLogFile(const K7RDrwDatumElement* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  std::string body;
  AppendLabel(body, annotation->datumLabel);
  AppendViewSet(body, annotation->viewSet, false, ShiftClose::kPlain);
  AppendTextProperties(body, annotation->textProperties, PropertiesEnd::kPlain);
  WriteRecord(document, "K7RDrwDatumElement", kProductEntityId, "", body);
  return 0;
}

int CLogFile::SetK7RDrwDatumTargetLogFile(const K7RDrwDatumTarget* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  const K7RDrwDatumTarget& t = *annotation;
  std::string body;
  AppendLabel(body, t.datumLabel);
  AppendViewSet(body, t.viewSet, false, ShiftClose::kPlain);
  AppendTextProperties(body, t.textProperties, PropertiesEnd::kPlain);
  AppendIntElement(body, "TargetType", t.targetType);
  body += "\n<Semantic>";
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
  WriteRecord(document, "K7RDrwDatumTarget", kProductEntityId, "", body);
  return 0;
}

int CLogFile::SetK7RDrwFlagNoteLogFile(const K7RDrwFlagNote* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  const K7RDrwFlagNote& n = *annotation;
  std::string body;
  AppendTextList(body, "Name", n.nameLineCount, n.nameLines, "</Name>\n");
  AppendViewSet(body, n.viewSet, true, ShiftClose::kPlain);
  AppendTextProperties(body, n.textProperties, PropertiesEnd::kFlagNote);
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
  WriteRecord(document, "K7RDrwFlagNote", kProductEntityId, "", body);
  return 0;
}

int CLogFile::SetK7RDrwGDTLogFile(const K7RDrwGeometricalTolerance* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  const K7RDrwGeometricalTolerance& g = *annotation;
  std::string body;
  AppendViewSet(body, g.viewSet, true, ShiftClose::kPlain);
  AppendTextProperties(body, g.textProperties, PropertiesEnd::kPlain);
  body += "<ToleranceDetails>";
  AppendTextList(body, "UpperText", g.upperTextLineCount, g.upperTextLines, "</UpperText>\n");
  AppendTextList(body, "LowerText", g.lowerTextLineCount, g.lowerTextLines, "</LowerText>\n");
  AppendIntElement(body, "NRows", g.toleranceRowCount);
  body += '\n';
  const int rows = g.toleranceRows != nullptr ? g.toleranceRowCount : 0;
  for (int i = 0; i < rows; ++i) {
    const K7RToleranceDetails& row = g.toleranceRows[i];
    const std::string index = std::to_string(i + 1);
    body += "<Row" + index + ">";
    AppendIntElement(body, "ToleranceType", row.toleranceType);
    body += '\n';
    AppendTextList(body, "ToleranceValve", row.valueLineCount, row.valueLines, "</ToleranceValve>\n");
    for (int k = 0; k < 3; ++k) {
      const std::string tag = "Reference" + std::to_string(k + 1);
      AppendTextList(body, tag, row.referenceLineCounts[k], row.referenceLines[k], "</" + tag + ">\n");
    }
    body += "</Row" + index + ">";
  }
  body += "\n</ToleranceDetails>";
  WriteRecord(document, "K7RDrwGeometricalTolerance", kProductEntityId, "", body);
  return 0;
}

int CLogFile::SetK7RDrwRoughnessLogFile(const K7RDrwRoughness* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  const K7RDrwRoughness& r = *annotation;
  std::string body;
  AppendViewSet(body, r.viewSet, true, ShiftClose::kPlain);
  AppendTextProperties(body, r.textProperties, PropertiesEnd::kPlain);
  body += "<Roughness_Details>\n";
  AppendIntElement(body, "SurfaceLay", r.surfaceLay);
  body += '\n';
  AppendIntElement(body, "RoughnessContact", r.roughnessContact);
  body += '\n';
  AppendIntElement(body, "RoughnessType", r.roughnessType);
  body += '\n';
  for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
    const std::string tag = "Field" + std::to_string(i + 1);
    AppendTextList(body, tag, r.fieldLineCounts[i], r.fieldLines[i], "</" + tag + ">");
  }
  body += "</Roughness_Details>\n";
  WriteRecord(document, "K7RDrwRoughness", kProductEntityId, "", body);
  return 0;
}

int CLogFile::SetK7RDrwTextLogFile(const K7RDrwText* annotation, CCatiaV5File* document) {
  if (annotation == nullptr) return 0;
  std::string body;
  AppendTextList(body, "Text", annotation->lineCount, annotation->lines, "</Text>\n");
  AppendViewSet(body, annotation->viewSet, true, ShiftClose::kText);
  AppendTextProperties(body, annotation->textProperties, PropertiesEnd::kText);
  WriteRecord(document, "K7RDrwText", kProductEntityId, "", body);
  return 0;
}
