// What a document open reads, and the process-wide values from which such a
// record is built when a caller gives none.
#pragma once

#include "catv5/Export.h"

class CC5Callback;
class CC5ExportFactory;

class CATV5_API CC5ReadOptions {
public:
  // Sets the defaults.
  CC5ReadOptions();
  // Writes the defaults again; no other effect.
  ~CC5ReadOptions();
  CC5ReadOptions(const CC5ReadOptions&) = default;
  CC5ReadOptions& operator=(const CC5ReadOptions&) = default;

  int ReadAnnotations;
  int ReadMaterials;
  int ReadOption2;
  int ReadSelectionSets;
  int ReadOption4;
  int ReadGraphicProperties;
  int ReadCgrSceneGraph;
  int ReadOption7;
  int ReadGeometry;
  int ReadSpecifications;
  int ReadOption10;
  int ReadOption11;
  int ReadOption12;

private:
  void SetDefaults();
};

// Process-wide option values.
CATV5_API int CC5GetReadAnnotations();
CATV5_API void CC5SetReadAnnotations(int value);
CATV5_API int CC5GetReadMaterials();
CATV5_API void CC5SetReadMaterials(int value);
CATV5_API int CC5GetReadOption2();
CATV5_API void CC5SetReadOption2(int value);
CATV5_API int CC5GetReadSelectionSets();
CATV5_API void CC5SetReadSelectionSets(int value);
CATV5_API int CC5GetReadOption4();
CATV5_API int CC5SetReadOption4(int value);
CATV5_API int CC5GetReadGraphicProperties();
CATV5_API void CC5SetReadGraphicProperties(int value);
CATV5_API int CC5GetReadCgrSceneGraph();
CATV5_API void CC5SetReadCgrSceneGraph(int value);
CATV5_API int CC5GetReadOption7();
CATV5_API void CC5SetReadOption7(int value);
// 1 for any non-zero stored value.
CATV5_API int CC5GetReadGeometry();
CATV5_API int CC5EnableReadGeometry();
CATV5_API int CC5DisableReadGeometry();
CATV5_API int CC5GetReadSpecifications();
CATV5_API int CC5EnableReadSpecifications();
CATV5_API int CC5DisableReadSpecifications();
CATV5_API int CC5GetReadOption10();
CATV5_API int CC5SetReadOption10(int value);
CATV5_API int CC5GetReadOption11();
CATV5_API int CC5SetReadOption11(int value);
CATV5_API int CC5GetReadOption12();
CATV5_API int CC5SetReadOption12(int value);

// Default entity callback and default progress callback: the setters store the
// new pointer and return the previous one. Both start null. The entity
// callback is the host's handler factory (catv5/reader/CC5Entity.h): a part
// that has no factory of its own makes its entities' handlers with it.
CATV5_API CC5ExportFactory* CC5GetDefaultCallback();
CATV5_API CC5ExportFactory* CC5SetDefaultCallback(CC5ExportFactory* factory);
CATV5_API CC5Callback* CC5GetDefaultProgress();
CATV5_API CC5Callback* CC5SetDefaultProgress(CC5Callback* progress);

// "29.0.0  20180702".
CATV5_API const char* CC5GetReaderVersion();
