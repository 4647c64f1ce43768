// The small fixed streams that describe a CATPart or CATProduct file: "Format",
// "GesToler", "Indexe", "Project", "ProjectHeader", "TimeStamp" and the stream
// list of the property storage. Each builds hex text and registers under its
// number; a document of another kind registers nothing.
#pragma once

#include "core/document/ContainerObject.h"

class CCatiaV5File;

// Fixed-container numbers, and the file-container number of CGUID_File.
enum : int {
  kFormatContainer = 0,
  kGesTolerContainer = 1,
  kIndexeContainer = 2,
  kProjectContainer = 4,
  kProjectHeaderContainer = 5,
  kTimeStampContainer = 6,
  kGuidFileContainer = 4,
};

// Each BuildContent returns 0, or -1 when nothing was registered.
class CFormat : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CGesToler : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CGUID_File : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CIndexe : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CProject : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CProjectHeader : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

class CTimeStamp : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

// Release-dependent values of a CATPart's fixed streams (release index 0 to 18):
// the format level and the number N of 10-byte project entries. Out of range: -1.
int PartFormatLevel(int releaseIndex);
// Whether a CATPart saved at the release holds the camera start-up group.
bool PartHoldsCameraStartup(int releaseIndex);
// Whether a CATProduct saved at the release holds the camera start-up group.
bool ProductHoldsCameraStartup(int releaseIndex);
// Whether the document holds the camera start-up group: its flag, set at save,
// or scenes (only products hold them), which always come with it.
bool HoldsCameraStartupGroup(const CCatiaV5File& d);
int PartProjectTenCount(int releaseIndex);
