// The part's journal records of its annotations: "K7RDrwDatumElement",
// "K7RDrwDatumTarget", "K7RDrwFlagNote", "K7RDrwGeometricalTolerance",
// "K7RDrwRoughness" and "K7RDrwText", each with its view set and text
// properties. Host texts are escaped for the markup; numbers are written as in
// the "C" locale.
#include <algorithm>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;

namespace {

constexpr char kQuote = '"';

// "<ViewSet>" ... "</IsLeader>\n", then for the B form the parallel-to-screen flag, then "</ViewSet>".
void AppendViewSet(std::string& out, const K7RViewSet& v, bool withParallel) {
  out += "<ViewSet><ViewPlane>";
  AppendRealList(out, v.viewPlane);
  out += "</ViewPlane>\n";
  AppendRealElement(out, "ShiftDist", v.shiftDistance);
  out += "\n<LeaderPos>";
  AppendRealList(out, v.leaderPosition);
  out += "</LeaderPos>\n<AnnotPos>";
  AppendRealList(out, v.annotationPosition);
  out += "</AnnotPos>\n";
  AppendIntElement(out, "AnchorPos", v.anchorPosition);
  out += "\n";
  AppendIntElement(out, "IsLeader", v.leaderFlag);
  out += "\n";
  if (withParallel) {
    AppendIntElement(out, "IsParallelToScreen", v.parallelToScreen);
    out += "\n";
  }
  out += "</ViewSet>";
}

enum class PropertiesForm { kPlain, kFlagNote, kText };

void AppendTextProperties(std::string& out, const K7RTextProperties& p, PropertiesForm form) {
  out += "<TextProperties><Font>";
  AppendReal(out, p.characterHeight);
  for (unsigned char style : {p.bold, p.italic, p.underline}) {
    out += ',';
    AppendInt(out, style);
  }
  out += "</Font>\n";
  AppendTextElement(out, "Font_Type", p.fontName);
  out += "\n";
  AppendRgbElement(out, "TextColor", p.textRed, p.textGreen, p.textBlue);
  out += "\n";
  AppendRgbElement(out, "FrameColor", p.frameRed, p.frameGreen, p.frameBlue);
  out += "\n";
  if (form == PropertiesForm::kPlain) {
    out += "\n</TextProperties>\n";
    return;
  }
  AppendIntElement(out, "Frame_Type", p.frameType);
  out += form == PropertiesForm::kFlagNote ? "\n</TextProperties>\n" : "\n</TextProperties>";
}

// "<Tag Size = " DQ, the text array, "</Tag>"; an array of texts given by count.
void AppendTextArray(std::string& out, const char* tag, int count, const K7RText* texts) {
  out += '<';
  out += tag;
  out += " Size = ";
  out += kQuote;
  std::vector<JournalText> items;
  if (texts != nullptr && count > 0) {
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back({texts[i].symbolFlag, texts[i].text});
  }
  out += CCatiaV5File::BuildJournalTextRecord(texts != nullptr ? count : 0, items.empty() ? nullptr : items.data());
  out += "</";
  out += tag;
  out += '>';
}

}  // namespace

int CCatV5Part::JournalDatumElement(const K7RDrwDatumElement* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    AppendTextElement(body, "DatumLabel", annotation->datumLabel);
    AppendViewSet(body, annotation->viewSet, false);
    AppendTextProperties(body, annotation->textProperties, PropertiesForm::kPlain);
  }
  WriteRecord(this, "K7RDrwDatumElement", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalDatumTarget(const K7RDrwDatumTarget* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    const K7RDrwDatumTarget& t = *annotation;
    AppendTextElement(body, "DatumLabel", t.datumLabel);
    AppendViewSet(body, t.viewSet, false);
    AppendTextProperties(body, t.textProperties, PropertiesForm::kPlain);
    AppendIntElement(body, "TargetType", t.targetType);
    body += "\n<Semantic>";
    AppendIntElement(body, "DatumID", t.targetType == 1 ? t.semantic.datumId : -1);
    body += "\n";
    AppendIntElement(body, "TargetForm", t.semantic.targetForm);
    body += "\n<Dimensions>";
    const double dimensions[] = {t.semantic.firstDimension, t.semantic.secondDimension};
    AppendRealList(body, dimensions);
    body += "</Dimensions>\n</Semantic>\n<NonSemantic>";
    AppendTextElement(body, "UpperText", t.nonSemantic.upperText);
    body += "\n";
    AppendIntElement(body, "Has_Diameter", t.nonSemantic.hasDiameter);
    body += "\n";
    AppendIntElement(body, "SymbolType", static_cast<int>(t.nonSemantic.symbolType));
    body += "\n</NonSemantic>\n";
  }
  WriteRecord(this, "K7RDrwDatumTarget", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalFlagNote(const K7RDrwFlagNote* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    const K7RDrwFlagNote& n = *annotation;
    AppendTextArray(body, "Name", n.nameLineCount, n.nameLines);
    body += "\n";
    AppendViewSet(body, n.viewSet, true);
    AppendTextProperties(body, n.textProperties, PropertiesForm::kFlagNote);
    AppendIntElement(body, "NLinks", n.linkCount);
    body += "\n<Links>";
    // Only the slots that exist, whatever the count says.
    const int links = std::clamp(n.linkCount, 0, K7RDrwFlagNote::kLinkSlots);
    for (int i = 0; i < links; ++i) {
      if (i > 0) body += ',';
      AppendHostText(body, n.links[i]);
    }
    body += "</Links>\n";
    AppendTextElement(body, "Hidden_Text", n.hiddenText);
    body += "\n";
  }
  WriteRecord(this, "K7RDrwFlagNote", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalGeometricalTolerance(const K7RDrwGeometricalTolerance* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    const K7RDrwGeometricalTolerance& g = *annotation;
    AppendViewSet(body, g.viewSet, true);
    AppendTextProperties(body, g.textProperties, PropertiesForm::kPlain);
    body += "<ToleranceDetails>";
    AppendTextArray(body, "UpperText", g.upperTextLineCount, g.upperTextLines);
    body += "\n";
    AppendTextArray(body, "LowerText", g.lowerTextLineCount, g.lowerTextLines);
    body += "\n";
    AppendIntElement(body, "NRows", g.toleranceRowCount);
    body += "\n";
    const int rows = g.toleranceRows != nullptr ? g.toleranceRowCount : 0;
    for (int i = 0; i < rows; ++i) {
      const K7RToleranceDetails& row = g.toleranceRows[i];
      const std::string index = std::to_string(i + 1);
      body += "<Row" + index + ">";
      AppendIntElement(body, "ToleranceType", row.toleranceType);
      body += "\n";
      AppendTextArray(body, "ToleranceValve", row.valueLineCount, row.valueLines);
      body += "\n";
      for (int k = 0; k < 3; ++k) {
        const std::string tag = "Reference" + std::to_string(k + 1);
        AppendTextArray(body, tag.c_str(), row.referenceLineCounts[k], row.referenceLines[k]);
        body += "\n";
      }
      body += "</Row" + index + ">";
    }
    body += "\n</ToleranceDetails>";
  }
  WriteRecord(this, "K7RDrwGeometricalTolerance", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalRoughness(const K7RDrwRoughness* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    const K7RDrwRoughness& g = *annotation;
    AppendViewSet(body, g.viewSet, true);
    AppendTextProperties(body, g.textProperties, PropertiesForm::kPlain);
    body += "<Roughness_Details>\n";
    AppendIntElement(body, "SurfaceLay", g.surfaceLay);
    body += "\n";
    AppendIntElement(body, "RoughnessContact", g.roughnessContact);
    body += "\n";
    AppendIntElement(body, "RoughnessType", g.roughnessType);
    body += "\n";
    for (int i = 0; i < K7RDrwRoughness::kTextFields; ++i) {
      const std::string tag = "Field" + std::to_string(i + 1);
      AppendTextArray(body, tag.c_str(), g.fieldLineCounts[i], g.fieldLines[i]);
    }
    body += "</Roughness_Details>\n";
  }
  WriteRecord(this, "K7RDrwRoughness", entityId, "", body);
  return 0;
}

int CCatV5Part::JournalText(const K7RDrwText* annotation, int entityId) {
  std::string body;
  if (annotation != nullptr) {
    AppendTextArray(body, "Text", annotation->lineCount, annotation->lines);
    body += "\n";
    AppendViewSet(body, annotation->viewSet, true);
    AppendTextProperties(body, annotation->textProperties, PropertiesForm::kText);
  }
  WriteRecord(this, "K7RDrwText", entityId, "", body);
  return 0;
}
