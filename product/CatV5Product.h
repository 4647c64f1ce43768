// The CATProduct document object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "catv5/MerolinExtension.h"
#include "core/document/CatiaV5File.h"

// Stored copy of an instance spec attribute; owns its name, string and list values.
struct InstanceAttributeRecord {
  std::string name;
  int kind = 0;
  int level = 0;
  int intValue = 0;
  double realValue = 0.0;
  std::string stringValue;
  std::vector<int> intList;
  std::vector<double> realList;
  std::vector<std::string> stringList;
};

class CCatV5Product : public CCatiaV5File {
public:
  // Opens the output ("wb"); when it opens and registerDocument is set, the
  // document takes the next session id and becomes the work part.
  CCatV5Product(const char* path, K7RV5Rx release, bool sceneSwitch, bool keepIdentifier,
                const char* identifier, bool registerDocument);
  ~CCatV5Product() override;

  // Stores a copy of the attribute on the object of the component's instance
  // path that its level names: 0, -11000 or -11001.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);
  // Deep copy of a host's attribute.
  static void CopyInstanceAttribute(const MerolinExtension::SPECAttributeType& source,
                                    InstanceAttributeRecord& destination);

  // Component and sub-component overrides. Components are numbered 1 to the
  // component count; an index outside gives the operation's refusal code.
  int SetComponentColor(int componentId, const K7RColor& color) override;
  int SetComponentVisibility(int componentId, K7RVisibility visibility) override;
  int SetComponentTransparency(int componentId, const int& transparency) override;
  int SetComponentLineType(int componentId, const int& lineType) override;
  int SetComponentLineThickness(int componentId, const int& lineThickness) override;
  int SetComponentMaterial(int componentId, K7RMaterial* material) override;
  int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) override;
  int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) override;
  int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) override;
  int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) override;
  int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) override;
  int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) override;
  int SetComponentProductProp(int componentId, const K7RFileProperties* properties) override;
  int SetComponentInstanceName(int componentId, const char* name) override;
  int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) override;

  // Adds an existing CATPart or CATProduct file as a component: its id or a
  // negative code.
  int LinkExistingComponent(const char* fileName, K7RTransform* placement, int parentComponentId);

  // Number of components of the product (components are added by linking files
  // or creating new documents in it).
  int ComponentCount() const { return m_componentCount; }

  int m_productReleaseIndex = 0;
  int m_componentCount = 0;
  bool m_sceneSwitch = false;
  bool m_keepIdentifier = false;
  std::string m_keptIdentifier;
  // Attribute map: object number -> attributes in call order.
  std::map<int, std::vector<std::unique_ptr<InstanceAttributeRecord>>> m_instanceAttributes;
};
