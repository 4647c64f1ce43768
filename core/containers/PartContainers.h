// Container objects of the feature containers of a CATPart (and, for the classes
// that serve both, of a CATProduct): each builds its storage-property stream,
// property-sets stream and storage block and registers under its number.
#pragma once

#include <string>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

// Feature-container numbers.
enum : int {
  kPartSpecContainer = 1,
  kSeeBodyContainer = 4,
  kBRepModeContainer = 5,
  kStdContainer = 6,
  kCgrContainer = 7,
  kDrwContainer = 8,
  kMaterialContainer = 9,
  kCameraContainer = 10,
};

// A container whose content is its parts joined in order.
class CPartContainer : public CContainerObject {
public:
  // The parts in the order the write-out joins them.
  std::string m_storageProperty;
  std::string m_propertySets;
  std::string m_storageBlock;

protected:
  void Register(CCatiaV5File& document, int number);
};

class CPartSPEC : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

class CSeeBody : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

class CBRepMode : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

class CMaterialCont : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

class CCameraCont : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

// Bytes of the property-sets streams of the part spec, see-body and camera
// containers by release index: their entries follow the constant blocks' lengths.
int PartSpecPropertySetsBytes(int release);
int SeeBodyPropertySetsBytes(int release);
int CameraPropertySetsBytes(int release);

class CDrwSPEC : public CPartContainer {
public:
  int BuildContent(CCatiaV5File& document);
};

// The standard container: byte records of the layers and filters, built in four steps.
class CStdCont : public CContainerObject {
public:
  CStdCont() { m_contentIsBytes = true; }
  int BuildValueRecords(CCatiaV5File& document);
  int BuildLayersRecord(CCatiaV5File& document);
  int BuildLayersFiltersRecord(CCatiaV5File& document);
  int BuildContainerBlocks(CCatiaV5File& document);

  // "_STD" (61 bytes), "_ENM" (8), "_TYP" (267), "_VAL" (149).
  std::string m_std, m_enm, m_typ, m_val;
  std::string m_layersRecord;
  std::string m_layersFiltersRecord;
  // Current-layer record, storage-property stream and storage block.
  std::string m_containerBlocks;
};

// The offset g of a product's optional containers: 4 per flag among cameras,
// materials and sections, and 11 (release index below 3) or 8 for scenes.
int ProductContainerOffset(const CCatiaV5File& document);
