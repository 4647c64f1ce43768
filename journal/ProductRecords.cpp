// Journal records of the product operations: component and sub-component
// overrides, the sub-component query and the addition of an existing component.
#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

// The component and sub-component ids that open every sub-component record.
std::string SubComponentHead(int componentId, int subComponentId) {
  std::string body;
  // The ids are tagged CompID and SubCompID here, while the records of a whole component use
  // ComponentID. Where both kinds share a record name, such as K7RColor, these tags tell them
  // apart.
  AppendIntElement(body, "CompID", componentId);
  AppendIntElement(body, "SubCompID", subComponentId);
  return body;
}

}  // namespace

void CLogFile::AddedExistingCompDetails(const char* fileName, K7RTransform* placement, int parentComponentId,
                                        int eid, CCatiaV5File* document) {
  std::string body = "<AddedExistingCompDetails>";
  // A null file name leaves out its element, but the placement, the parent id and the record
  // itself are still written.
  if (fileName != nullptr) AppendTextElement(body, "FileName", fileName);
  AppendTransform(body, placement);
  AppendIntElement(body, "ParentCompID", parentComponentId);
  body += "</AddedExistingCompDetails>";
  WriteRecord(document, "AddExistingComponent", eid, "", body);
}

// The componentId goes into the body, while eid is handed to WriteRecord as the entity id of the
// record. The other component records keep the two apart in the same way.
void CLogFile::ComponentColor(int componentId, const K7RColor& color, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  AppendRgbElement(body, "Color", color.red, color.green, color.blue);
  WriteRecord(document, "K7RColor", eid, "", body);
}

void CLogFile::ComponentLineThickness(int componentId, const int& lineThickness, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  AppendIntElement(body, "LineThickness", lineThickness);
  WriteRecord(document, "SetComponentLineThickness", eid, "", body);
}

void CLogFile::ComponentLineType(int componentId, const int& lineType, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  AppendIntElement(body, "LineType", lineType);
  WriteRecord(document, "SetComponentLineType", eid, "", body);
}

void CLogFile::ComponentMatlProperties(int componentId, K7RMaterial* material, int eid, CCatiaV5File* document) {
  std::string body;
  // Without a material the record is still written, with an empty body that does not name the
  // component either.
  if (material != nullptr) {
    body += "<MaterialProp>";
    AppendIntElement(body, "ComponentID", componentId);
    AppendTextElement(body, "Name", material->name);
    AppendIntElement(body, "InheritanceMode", material->inheritanceMode);
    // Appends to body in place, so the returned copy is dropped. This route uses the tag
    // ShearStressLimit_XY for a 2D orthotropic material, unlike the part's own material record.
    MaterialPropAnalysRendering(material, body);
    body += "</MaterialProp>";
  }
  WriteRecord(document, "K7RMaterial", eid, "", body);
}

// A negative transparency means none was given: only the id is recorded.
void CLogFile::ComponentTransparency(int componentId, const int& transparency, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  // Zero is a given value and is written. With -1 the body holds the ComponentID element alone.
  if (transparency >= 0) AppendIntElement(body, "Value", transparency);
  WriteRecord(document, "Transparency", eid, "", body);
}

void CLogFile::ComponentVisibility(int componentId, K7RVisibility visibility, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  AppendWordElement(body, "Visibility", VisibilityWord(visibility));
  WriteRecord(document, "K7RVisibility", eid, "", body);
}

// The out-values as the query left them; a missing array lists nothing, and
// zero ids and levels and null names are left out.
void CLogFile::GetSubCompData(int componentId, int& count, char**& names, int*& levels, int*& ids, int eid,
                              CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "ComponentID", componentId);
  // The count is written as the query left it. A zero or negative count skips the loop and leaves
  // SubCompData empty.
  AppendIntElement(body, "nSubComp", count);
  body += "<SubCompData>";
  // The three arrays run in parallel, and each one present must hold at least count entries.
  for (int i = 0; i < count; ++i) {
    // Omitted fields leave no placeholder, and no tag separates the entries. With ids {5, 0},
    // levels {1, 2} and names A and B, the text lists ID 5, Level 1, Name A, Level 2, Name B.
    if (ids != nullptr && ids[i] != 0) AppendIntElement(body, "ID", ids[i]);
    if (levels != nullptr && levels[i] != 0) AppendIntElement(body, "Level", levels[i]);
    if (names != nullptr && names[i] != nullptr) AppendTextElement(body, "Name", names[i]);
  }
  body += "</SubCompData>";
  WriteRecord(document, "GetSubCompData", eid, "", body);
}

// Shares the record name K7RColor with ComponentColor, but the colour is tagged SubCompColor
// instead of Color.
void CLogFile::SubComponentColor(int componentId, int subComponentId, const K7RColor& color, int eid,
                                 CCatiaV5File* document) {
  std::string body = SubComponentHead(componentId, subComponentId);
  AppendRgbElement(body, "SubCompColor", color.red, color.green, color.blue);
  WriteRecord(document, "K7RColor", eid, "", body);
}

// Uses the same record name and LineThickness tag as the component's record, so the ids at the
// head of the body are what mark it as a sub-component's.
void CLogFile::SubComponentLineThickness(int componentId, int subComponentId, const int& lineThickness, int eid,
                                         CCatiaV5File* document) {
  std::string body = SubComponentHead(componentId, subComponentId);
  AppendIntElement(body, "LineThickness", lineThickness);
  WriteRecord(document, "SetComponentLineThickness", eid, "", body);
}

void CLogFile::SubComponentLineType(int componentId, int subComponentId, const int& lineType, int eid,
                                    CCatiaV5File* document) {
  std::string body = SubComponentHead(componentId, subComponentId);
  AppendIntElement(body, "LineType", lineType);
  WriteRecord(document, "SetComponentLineType", eid, "", body);
}

// Unlike colour, line type and visibility, transparency has a record name of its own for
// sub-components: SetSubCompTransparency, against Transparency for a component.
void CLogFile::SubComponentTransparency(int componentId, int subComponentId, const int& transparency, int eid,
                                        CCatiaV5File* document) {
  std::string body = SubComponentHead(componentId, subComponentId);
  // The same rule as for a component: a negative value leaves just the two ids, and zero is
  // written.
  if (transparency >= 0) AppendIntElement(body, "Value", transparency);
  WriteRecord(document, "SetSubCompTransparency", eid, "", body);
}

// The record name K7RVisibility is shared with ComponentVisibility, while the tag changes to
// SubCompVisibility. The word itself comes from the same VisibilityWord call in both.
void CLogFile::SubComponentVisibility(int componentId, int subComponentId, K7RVisibility visibility, int eid,
                                      CCatiaV5File* document) {
  std::string body = SubComponentHead(componentId, subComponentId);
  AppendWordElement(body, "SubCompVisibility", VisibilityWord(visibility));
  WriteRecord(document, "K7RVisibility", eid, "", body);
}
