/*
 * Manages the life cycle of the per-file context: it sets the start state, releases what the
 * context holds, and gives access to the read options and the error word. Process-wide options are
 * gathered into a record, and that record is then copied into one context, so two contexts can
 * read with different options. Initialise a context first, apply options after that, and free it
 * last. Freeing ends in the initialiser with the options kept, so the same context can take
 * another file. The accessors use the context pointer unchecked.
 */
#include "reader/file/V5FileContext.h"

#include <cstdlib>

#include "reader/file/C5Errors.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"

// Overwrites pointers without releasing them, so on a context that still holds memory or an open
// file use V5FileFreeContext, which ends by calling this.
int V5FileInitContext(V5FileContext* context, int keepOptions) {
  V5FileContext& c = *context;
  c.ModelValueA = -1.0;
  c.ModelValueB = -1.0;
  c.Path = nullptr;
  c.WidePath = nullptr;
  c.CompanionName = nullptr;
  c.CgmLevel = 0;
  c.ModellerVersion = 0;
  c.Platform = -1;
  c.DocumentType = -1;
  c.DirEntryCount = 0;
  c.DirEntries = nullptr;
  c.StreamEntries = nullptr;
  // Directory indexes start at 0, so -1 stands for a stream that has not been found.
  c.HeaderStream = -1;
  c.IndexStream = -1;
  c.DataStream = -1;
  c.PreviewStream = -1;
  c.HeaderData = nullptr;
  c.IndexData = nullptr;
  c.DataData = nullptr;
  c.PropertyEntryCount = 0;
  c.ContainerCount = 0;
  c.Containers = nullptr;
  c.TailRecordCount = 0;
  c.RecordCount = 0;
  c.Records = nullptr;
  c.RecordsScratch = nullptr;
  c.RecordBlocks = nullptr;
  c.DecodedNext = nullptr;
  c.DecodedLeft = 0;
  c.DecodedBlockBytes = 0;
  c.BlocksOnlyMark = 0;
  c.OutsideRecords = nullptr;
  c.OutsideCount = 0;
  c.Type500Count = 0;
  c.Type500Records = nullptr;
  c.Type400Count = 0;
  c.Type400Records = nullptr;
  c.SeeBodyData = nullptr;
  c.SeeBodySize = 0;
  c.SeeBodySorted = 0;
  c.MagicOffset = 0;
  c.PropertyStream = -1;
  c.IdLists = nullptr;
  c.IdListCount = 0;
  // Any nonzero keepOptions leaves this block alone. The defaults are not all 0: geometry and the
  // CGR scene graph start at 1 and ReadOption10 at -1.
  if (keepOptions == 0) {
    c.ReadSpecifications = 0;
    c.ReadGeometry = 1;
    c.ReadGraphicProperties = 0;
    c.ReadAnnotations = 0;
    c.ReadMaterials = 0;
    c.ReadOption4 = 0;
    c.ExtendedRead = 0;
    c.ReadSelectionSets = 0;
    c.ReadOption2 = 0;
    c.ReadOption12 = 0;
    c.ReadOption7 = 0;
    c.ReadCgrSceneGraph = 1;
    c.DocPropertyMode = 0;
    c.ReadOption10 = -1;
  }
  // From here on fields are cleared whatever keepOptions is. GraphicsOnly is among them, so it
  // does not survive a V5FileFreeContext as the read options do.
  c.StreamListCount = 0;
  c.StreamList = nullptr;
  c.SwapBytes = 0;
  c.GraphicsOnly = 0;
  c.RecordOffsets = nullptr;
  c.Error = 0;
  c.FormatWord = 65535;
  c.CloudBindings = nullptr;
  c.KeptFile = nullptr;
  c.OpenedForLoad = 0;
  return 0;
}

// Null is accepted and gives 0. The context structure itself is not freed and stays with the
// caller.
int V5FileFreeContext(V5FileContext* context) {
  if (context == nullptr) return 0;
  V5FileCloseKeptFile(context);
  std::free(context->Path);
  std::free(context->WidePath);
  std::free(context->CompanionName);
  // Needs DirEntryCount as well as the two arrays, so the count must not be reset before this
  // call.
  V5FileFreeDirectory(context->DirEntries, context->StreamEntries, context->DirEntryCount);
  std::free(context->HeaderData);
  V5FileFreeIndexTable(context->IndexData, context);
  V5FileFreeDataTable(context->DataData, context);
  std::free(context->IndexData);
  std::free(context->DataData);
  V5FileFreeContainerTable(context);
  std::free(context->StreamList);
  // Works from the context's own fields, so it has to run before the initialiser clears the record
  // pointers and counts.
  V5FileFreeCgmTable(context);
  // Nulls the pointers just released, so they cannot be used or freed again. It also sets Error to
  // 0: read V5FileGetError before freeing.
  return V5FileInitContext(context, 1);
}

// Copies the values unchecked. ExtendedRead and DocPropertyMode are not taken from the record and
// keep their values. Call it after an initialisation with keepOptions 0, which would otherwise
// overwrite the applied options, apart from ReadOption11.
void V5FileApplyReadOptions(const CC5ReadOptions& o, V5FileContext* c) {
  c->ReadAnnotations = o.ReadAnnotations;
  c->ReadMaterials = o.ReadMaterials;
  c->ReadOption2 = o.ReadOption2;
  c->ReadSelectionSets = o.ReadSelectionSets;
  c->ReadOption4 = o.ReadOption4;
  c->ReadGraphicProperties = o.ReadGraphicProperties;
  c->ReadCgrSceneGraph = o.ReadCgrSceneGraph;
  c->ReadOption7 = o.ReadOption7;
  c->ReadGeometry = o.ReadGeometry;
  c->ReadSpecifications = o.ReadSpecifications;
  c->ReadOption10 = o.ReadOption10;
  c->ReadOption11 = o.ReadOption11;
  c->ReadOption12 = o.ReadOption12;
}

// Takes a snapshot: a later change to the process-wide values does not alter a record already
// returned.
CC5ReadOptions V5FileProcessReadOptions() {
  CC5ReadOptions o;
  o.ReadAnnotations = CC5GetReadAnnotations();
  o.ReadMaterials = CC5GetReadMaterials();
  o.ReadOption2 = CC5GetReadOption2();
  o.ReadSelectionSets = CC5GetReadSelectionSets();
  o.ReadOption4 = CC5GetReadOption4();
  o.ReadGraphicProperties = CC5GetReadGraphicProperties();
  o.ReadCgrSceneGraph = CC5GetReadCgrSceneGraph();
  o.ReadOption7 = CC5GetReadOption7();
  o.ReadGeometry = CC5GetReadGeometry();
  o.ReadSpecifications = CC5GetReadSpecifications();
  o.ReadOption10 = CC5GetReadOption10();
  o.ReadOption11 = CC5GetReadOption11();
  o.ReadOption12 = CC5GetReadOption12();
  return o;
}

int V5FileGetReadSpecifications(const V5FileContext* c) { return c->ReadSpecifications; }
int V5FileGetReadGeometry(const V5FileContext* c) { return c->ReadGeometry; }
int V5FileGetReadGraphicProperties(const V5FileContext* c) { return c->ReadGraphicProperties; }
int V5FileGetReadAnnotations(const V5FileContext* c) { return c->ReadAnnotations; }
int V5FileGetReadMaterials(const V5FileContext* c) { return c->ReadMaterials; }
int V5FileGetReadOption4(const V5FileContext* c) { return c->ReadOption4; }
int V5FileGetExtendedRead(const V5FileContext* c) { return c->ExtendedRead; }
int V5FileGetReadSelectionSets(const V5FileContext* c) { return c->ReadSelectionSets; }
int V5FileGetReadOption2(const V5FileContext* c) { return c->ReadOption2; }
int V5FileGetReadOption12(const V5FileContext* c) { return c->ReadOption12; }
int V5FileGetReadOption7(const V5FileContext* c) { return c->ReadOption7; }
int V5FileGetReadCgrSceneGraph(const V5FileContext* c) { return c->ReadCgrSceneGraph; }
int V5FileGetDocPropertyMode(const V5FileContext* c) { return c->DocPropertyMode; }
int V5FileGetReadOption10(const V5FileContext* c) { return c->ReadOption10; }
int V5FileGetError(const V5FileContext* c) { return c->Error; }

int V5FileSetReadAnnotations(int v, V5FileContext* c) { c->ReadAnnotations = v; return 0; }
int V5FileSetReadMaterials(int v, V5FileContext* c) { c->ReadMaterials = v; return 0; }
int V5FileSetReadOption2(int v, V5FileContext* c) { c->ReadOption2 = v; return 0; }
int V5FileSetReadSelectionSets(int v, V5FileContext* c) { c->ReadSelectionSets = v; return 0; }
int V5FileSetReadOption7(int v, V5FileContext* c) { c->ReadOption7 = v; return 0; }
int V5FileSetReadOption12(int v, V5FileContext* c) { c->ReadOption12 = v; return 0; }
// This setter and the next three return the stored value, not a status: V5FileSetReadOption10(-1,
// c) returns -1 although it succeeded.
int V5FileSetReadGraphicProperties(int v, V5FileContext* c) { return c->ReadGraphicProperties = v; }
int V5FileSetReadCgrSceneGraph(int v, V5FileContext* c) { return c->ReadCgrSceneGraph = v; }
int V5FileSetDocPropertyMode(int v, V5FileContext* c) { return c->DocPropertyMode = v; }
int V5FileSetReadOption10(int v, V5FileContext* c) { return c->ReadOption10 = v; }
int V5FileEnableReadSpecifications(V5FileContext* c) { c->ReadSpecifications = 1; return 0; }
int V5FileDisableReadSpecifications(V5FileContext* c) { c->ReadSpecifications = 0; return 0; }
int V5FileEnableReadGeometry(V5FileContext* c) { c->ReadGeometry = 1; return 0; }
int V5FileDisableReadGeometry(V5FileContext* c) { c->ReadGeometry = 0; return 0; }
int V5FileEnableReadOption4(V5FileContext* c) { c->ReadOption4 = 1; return 0; }
// Returns the context instead of a status. The flag survives V5FileFreeContext and goes back to 0
// through V5FileInitContext with keepOptions 0.
V5FileContext* V5FileEnableExtendedRead(V5FileContext* c) { c->ExtendedRead = 1; return c; }

// Passes Error by reference, so the shared rule decides whether code is stored: a later error does
// not replace the first one.
void V5FileSetError(int code, V5FileContext* c) { catv5::reader::KeepFirstError(c->Error, code); }
