/*
 * Stores the process-wide reading options with the default callback and progress objects, and
 * gives each CC5ReadOptions object its starting values. The two sets are independent: the setters
 * change the globals alone, while an object is filled from constants. After
 * CC5SetReadMaterials(1), a new CC5ReadOptions still has ReadMaterials 0.
 */
#include "catv5/reader/CC5ReadOptions.h"

namespace {
// These starting values are repeated by hand in SetDefaults, so a changed default has to be
// changed in both places. Geometry and the CGR scene graph start at 1, option 10 at -1, the others
// at 0.
int g_readAnnotations = 0;
int g_readMaterials = 0;
int g_readOption2 = 0;
int g_readSelectionSets = 0;
int g_readOption4 = 0;
int g_readGraphicProperties = 0;
int g_readCgrSceneGraph = 1;
int g_readOption7 = 0;
int g_readGeometry = 1;
int g_readSpecifications = 0;
int g_readOption10 = -1;
int g_readOption11 = 0;
int g_readOption12 = 0;
// Borrowed pointers: nothing here deletes them, so the objects must outlive their time as
// defaults.
CC5ExportFactory* g_defaultCallback = nullptr;
CC5Callback* g_defaultProgress = nullptr;
}  // namespace

CC5ReadOptions::CC5ReadOptions() { SetDefaults(); }
CC5ReadOptions::~CC5ReadOptions() { SetDefaults(); }

// Serves the constructor and the destructor, and brings a used object back to its starting state.
void CC5ReadOptions::SetDefaults() {
  ReadAnnotations = 0;
  ReadMaterials = 0;
  ReadOption2 = 0;
  ReadSelectionSets = 0;
  ReadOption4 = 0;
  ReadGraphicProperties = 0;
  ReadCgrSceneGraph = 1;
  ReadOption7 = 0;
  ReadGeometry = 1;
  ReadSpecifications = 0;
  ReadOption10 = -1;
  ReadOption11 = 0;
  ReadOption12 = 0;
}

int CC5GetReadAnnotations() { return g_readAnnotations; }
void CC5SetReadAnnotations(int value) { g_readAnnotations = value; }
int CC5GetReadMaterials() { return g_readMaterials; }
void CC5SetReadMaterials(int value) { g_readMaterials = value; }
int CC5GetReadOption2() { return g_readOption2; }
void CC5SetReadOption2(int value) { g_readOption2 = value; }
int CC5GetReadSelectionSets() { return g_readSelectionSets; }
void CC5SetReadSelectionSets(int value) { g_readSelectionSets = value; }
int CC5GetReadOption4() { return g_readOption4; }
int CC5SetReadOption4(int value) { return g_readOption4 = value; }
int CC5GetReadGraphicProperties() { return g_readGraphicProperties; }
void CC5SetReadGraphicProperties(int value) { g_readGraphicProperties = value; }
int CC5GetReadCgrSceneGraph() { return g_readCgrSceneGraph; }
void CC5SetReadCgrSceneGraph(int value) { g_readCgrSceneGraph = value; }
int CC5GetReadOption7() { return g_readOption7; }
void CC5SetReadOption7(int value) { g_readOption7 = value; }
// Gives exactly 0 or 1, whereas the plain getters return the stored number as it is.
int CC5GetReadGeometry() { return g_readGeometry != 0 ? 1 : 0; }
// The return value is the new setting, not the previous one: 1 here, 0 from the disabling call.
int CC5EnableReadGeometry() { return g_readGeometry = 1; }
int CC5DisableReadGeometry() { return g_readGeometry = 0; }
int CC5GetReadSpecifications() { return g_readSpecifications; }
int CC5EnableReadSpecifications() { return g_readSpecifications = 1; }
int CC5DisableReadSpecifications() { return g_readSpecifications = 0; }
int CC5GetReadOption10() { return g_readOption10; }
int CC5SetReadOption10(int value) { return g_readOption10 = value; }
int CC5GetReadOption11() { return g_readOption11; }
int CC5SetReadOption11(int value) { return g_readOption11 = value; }
int CC5GetReadOption12() { return g_readOption12; }
int CC5SetReadOption12(int value) { return g_readOption12 = value; }

CC5ExportFactory* CC5GetDefaultCallback() { return g_defaultCallback; }
// Returns the factory replaced, so a caller can install its own for a while and put the old one
// back; null removes the default.
CC5ExportFactory* CC5SetDefaultCallback(CC5ExportFactory* factory) {
  CC5ExportFactory* previous = g_defaultCallback;
  g_defaultCallback = factory;
  return previous;
}
CC5Callback* CC5GetDefaultProgress() { return g_defaultProgress; }
CC5Callback* CC5SetDefaultProgress(CC5Callback* progress) {
  CC5Callback* previous = g_defaultProgress;
  g_defaultProgress = progress;
  return previous;
}

// Points to a string literal, which the caller must not free.
const char* CC5GetReaderVersion() { return "29.0.0  20180702"; }
