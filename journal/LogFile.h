// Records of the document's XML journal: one static function per journalled
// API operation, each building the record body from the call's arguments and
// handing it to the document's record writer.
#pragma once

#include <string>

#include "catv5/Export.h"
#include "catv5/K7RForward.h"
#include "catv5/K7RTypes.h"

class CCatiaV5File;
class K7RBodyTess;

class CATV5_API CLogFile {
 public:
  // Texts shared by other records; they write no record and return a copy of
  // the whole text after the append.
  static std::string MaterialPropAnalysRendering(K7RMaterial* material, std::string& text);
  static std::string BodyProp_LogFile(K7RBodyProp* bodyProp, std::string& text, int parentId);
  static std::string BodyMaterialData(const K7RBodyTess* bodyTess, std::string& text);

  // Product and component records.
  static void AddedExistingCompDetails(const char* fileName, K7RTransform* placement, int parentComponentId,
                                       int eid, CCatiaV5File* document);
  static void ComponentColor(int componentId, const K7RColor& color, int eid, CCatiaV5File* document);
  static void ComponentLineThickness(int componentId, const int& lineThickness, int eid, CCatiaV5File* document);
  static void ComponentLineType(int componentId, const int& lineType, int eid, CCatiaV5File* document);
  static void ComponentMatlProperties(int componentId, K7RMaterial* material, int eid, CCatiaV5File* document);
  static void ComponentTransparency(int componentId, const int& transparency, int eid, CCatiaV5File* document);
  static void ComponentVisibility(int componentId, K7RVisibility visibility, int eid, CCatiaV5File* document);
  static void GetSubCompData(int componentId, int& count, char**& names, int*& levels, int*& ids, int eid,
                             CCatiaV5File* document);
  // Declared for the product writer; not built until their data classes exist.
  static void ProductNamedViews(K7RProductNamedView* view, int eid, CCatiaV5File* document);
  static void Scenes(const K7RScene* scene, int eid, CCatiaV5File* document);
  static void SectionPlane(K7RSectionPlane* section, int eid, CCatiaV5File* document);
  static void SubComponentColor(int componentId, int subComponentId, const K7RColor& color, int eid,
                                CCatiaV5File* document);
  static void SubComponentLineThickness(int componentId, int subComponentId, const int& lineThickness, int eid,
                                        CCatiaV5File* document);
  static void SubComponentLineType(int componentId, int subComponentId, const int& lineType, int eid,
                                   CCatiaV5File* document);
  static void SubComponentTransparency(int componentId, int subComponentId, const int& transparency, int eid,
                                       CCatiaV5File* document);
  static void SubComponentVisibility(int componentId, int subComponentId, K7RVisibility visibility, int eid,
                                     CCatiaV5File* document);

  // Document records.
  static void InitCatpart(K7RV5Rx release, K7RBodyProp* bodyProp, CCatiaV5File* document);
  static int SetFilePropLogFile(const K7RFileProperties& properties, int eid, CCatiaV5File* document);
};
