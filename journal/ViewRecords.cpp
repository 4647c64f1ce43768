// Journal records of named views, scenes and section planes: the product's
// "K7RProductNamedView", "K7RScene" and "K7RSectionPlane" and the part's
// "K7RPartNamedView".
#include <span>
#include <string>

#include "catv5/K7RViews.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;

namespace {

// "<tag>" x,y,z "</tag>", "%0.16f" each.
void AppendXyzElement(std::string& out, const char* tag, const double* xyz) {
  OpenTag(out, tag);
  // The span has a fixed length, so xyz must point to three doubles; there is no null test here as
  // there is in Values.
  AppendRealList(out, std::span<const double>(xyz, 3));
  CloseTag(out, tag);
}

}  // namespace

void CLogFile::ProductNamedViews(K7RProductNamedView* view, int eid, CCatiaV5File* document) {
  std::string body;
  std::string extra;
  if (view != nullptr) {
    // The name is kept out of the details and passed to WriteRecord as its own line. Without a
    // view that line stays empty and so does the body, but the record is still written.
    extra = EntityNameLine(view->name);
    body = "<NamedViewsDetails>";
    AppendWordElement(body, "Type", CameraTypeWord(view->type));
    AppendXyzElement(body, "Origin", view->origin);
    AppendXyzElement(body, "Zenith", view->zenith);
    AppendXyzElement(body, "Sight", view->sight);
    AppendRealElement(body, "Param", view->param);
    AppendRealElement(body, "Focus", view->focus);
    // The view has no camera visibility of its own: the element shows the view's.
    AppendWordElement(body, "CameraVisib", VisibilityWord(view->visibility));
    AppendIntElement(body, "Layer", view->layer);
    AppendWordElement(body, "Visibility", VisibilityWord(view->visibility));
    AppendRgbElement(body, "Color", view->red, view->green, view->blue);
    body += "</NamedViewsDetails>";
  }
  WriteRecord(document, "K7RProductNamedView", eid, extra, body);
}

void CLogFile::Scenes(const K7RScene* scene, int eid, CCatiaV5File* document) {
  std::string body;
  // EntityNameLine is called even without a scene, with a null name, unlike in the view and
  // section records, which leave the line empty in that case.
  const std::string extra = EntityNameLine(scene != nullptr ? scene->name : nullptr);
  if (scene != nullptr) {
    body = "<Scene>";
    // The camera is optional. Without one the whole CameraData block is absent, so a reader must
    // not expect it before CompCount.
    if (const K7RSceneCamera* camera = scene->camera) {
      body += "<CameraData>";
      AppendRealElement(body, "Focus", camera->focus);
      AppendXyzElement(body, "Origin", camera->origin);
      AppendXyzElement(body, "Sight", camera->sight);
      AppendXyzElement(body, "Zenith", camera->zenith);
      AppendWordElement(body, "Type", CameraTypeWord(camera->type));
      AppendRealElement(body, "Param", camera->param);
      body += "</CameraData>";
    }
    AppendIntElement(body, "CompCount", scene->componentCount);
    // CompCount above is the host's number. A null component array or a count below 1 gives no
    // ComponentDetails, whatever that number says.
    for (const K7RSceneComp& state : Values(scene->components, scene->componentCount)) {
      body += "<ComponentDetails>";
      AppendIntElement(body, "ID", state.componentId);
      AppendIntElement(body, "SubCompID", state.subComponentId);
      AppendWordElement(body, "TargetComponent", TrueFalseWord(state.targetComponent));
      AppendRgbElement(body, "Color", state.red, state.green, state.blue);
      AppendIntElement(body, "Transparency", state.transparency);
      AppendWordElement(body, "CompVisib", ShownAtOneWord(state.visibility));
      // A component without a transformation gets no Transform element; no identity matrix is
      // written in its place.
      if (state.transformation != nullptr) {
        OpenTag(body, "Transform");
        // All 16 entries of the matrix are written in storage order with a comma between them, so
        // the order of m decides how the numbers are to be read.
        for (int i = 0; i < 16; ++i) {
          if (i > 0) body += ',';
          AppendFloat(body, state.transformation->m[i]);
        }
        CloseTag(body, "Transform");
      }
      body += "</ComponentDetails>";
    }
    AppendWordElement(body, "Visibility", ShownAtOneWord(scene->visibility));
    body += "</Scene>";
  }
  WriteRecord(document, "K7RScene", eid, extra, body);
}

void CLogFile::SectionPlane(K7RSectionPlane* section, int eid, CCatiaV5File* document) {
  std::string body;
  std::string extra;
  if (section != nullptr) {
    extra = EntityNameLine(section->name);
    body = "<SectionPlaneDetails>";
    AppendWordElement(body, "CutMode", OnOffWord(section->cutMode));
    AppendWordElement(body, "ResultWindow", OnOffWord(section->resultsWindowFlag));
    AppendIntElement(body, "Layer", section->layer);
    AppendXyzElement(body, "Origin", section->origin);
    AppendXyzElement(body, "U-dir", section->uDirection);
    AppendXyzElement(body, "V-dir", section->vDirection);
    AppendXyzElement(body, "W-dir", section->wDirection);
    AppendRealElement(body, "Height", section->height);
    AppendRealElement(body, "Width", section->width);
    // The section contributes only the number of its components here; their ids are not written.
    AppendIntElement(body, "nCompIDs", section->componentCount);
    // The ResultWindow word above comes from a flag of its own, while this block depends on the
    // pointer, so either can be present without the other. The grid block inside depends on its
    // own pointer in turn.
    if (const K7RResultsWindow* window = section->resultsWindow) {
      body += "<ResultWindowDetails>";
      AppendWordElement(body, "ClashDetection", OnOffWord(window->clashDetection));
      AppendWordElement(body, "GridMode", OnOffWord(window->gridMode));
      if (const K7RGridDetails* grid = window->gridDetails) {
        body += "<GridDetails>";
        AppendRealElement(body, "Height", grid->height);
        AppendRealElement(body, "Width", grid->width);
        AppendWordElement(body, "Mode", grid->mode == 1 ? "K7RRelative;" : "K7RAbsolute");
        // Style 1 selects the crosses, and every other value is written as lines.
        AppendWordElement(body, "Style", grid->style == 1 ? "K7RCrosses" : "K7RLines");
        AppendWordElement(body, "AutomaticFiltering", OnOffWord(grid->automaticFiltering));
        body += "</GridDetails>";
      }
      body += "</ResultWindowDetails>";
    }
    body += "<InterferenceDetails>";
    AppendIntElement(body, "nInterferences", section->interferenceCount);
    // The curves are not wrapped one by one: each starts at its CompID element and runs through
    // PointsOnEachSegment.
    for (const K7RInterference& curve : Values(section->interferences, section->interferenceCount)) {
      AppendIntElement(body, "CompID", curve.componentId);
      AppendRgbElement(body, "Color", curve.red, curve.green, curve.blue);
      AppendIntElement(body, "nPoints", curve.pointCount);
      OpenTag(body, "PointCoord");
      // A null point array or a negative count becomes 0 for the loop only. nPoints keeps the
      // host's value, and the PointCoord element stays in place with nothing in it.
      const int pointCount = curve.points != nullptr && curve.pointCount > 0 ? curve.pointCount : 0;
      for (int i = 0; i < pointCount; ++i) {
        if (i > 0) body += ",\n";
        // The points lie one after another as x, y, z, so the array needs 3 * pointCount doubles:
        // point 2 is read from entries 6, 7 and 8. A comma and a line break separate one point
        // from the next.
        AppendRealList(body, std::span<const double>(curve.points + 3 * i, 3));
      }
      CloseTag(body, "PointCoord");
      AppendIntElement(body, "nSegments", curve.segmentCount);
      OpenTag(body, "PointsOnEachSegment");
      // One entry is read per segment, so this array is sized by segmentCount, independently of
      // the number of points.
      AppendIntList(body, Values(curve.pointsOnEachSegment, curve.segmentCount));
      CloseTag(body, "PointsOnEachSegment");
    }
    body += "</InterferenceDetails></SectionPlaneDetails>";
  }
  WriteRecord(document, "K7RSectionPlane", eid, extra, body);
}

int CCatV5Part::JournalNamedView(const K7RPartNamedView* view, int entityId) {
  std::string body;
  if (view != nullptr) {
    // The part's record carries the name as an element of the body and passes an empty name line,
    // the reverse of the product's named view.
    AppendTextElement(body, "Name", view->name);
    AppendWordElement(body, "Type", CameraTypeWord(view->type));
    // The line breaks are part of the recorded text: one follows Type and one follows each of the
    // three vectors, while Param and Focus share the last line.
    body += '\n';
    AppendXyzElement(body, "Origin", view->origin);
    body += '\n';
    AppendXyzElement(body, "Zenith", view->zenith);
    body += '\n';
    AppendXyzElement(body, "Sight", view->sight);
    body += '\n';
    AppendRealElement(body, "Param", view->param);
    AppendRealElement(body, "Focus", view->focus);
  }
  // The part passes itself as the document, so no document argument is needed. A null view is
  // still recorded, with an empty body, and the method returns 0 in either case.
  WriteRecord(this, "K7RPartNamedView", entityId, "", body);
  return 0;
}
