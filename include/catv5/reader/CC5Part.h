// The public face of an opened part document: its top-level geometry (groups,
// axis systems, cloud bodies), feature-tree nodes, cameras, layers and
// filters, materials, mass properties, user parameters, design tables,
// publications, selection sets, annotations, the visualisation object and a
// few document facts. Every operation forwards to the part's implementation.
// Objects and texts handed out are new and belong to the caller unless said
// otherwise (delete the objects, release texts and arrays with free).
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Axis.h"
#include "catv5/reader/CC5Clouds.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Group.h"

class CC5Callback;
class CC5Cgr;
class CC5ConstraintElement;
class CC5DesignTable;
class CC5ExportFactory;
class CC5Filter;
class CC5Layer;
class CC5MassProperty;
class CC5MaterialFeature;
class CC5NamedView;
class CC5PartProductInfo;
class CC5PublicationManager;
class CC5SelectionSetFactory;
class CC5TPSSet;
class CC5Tesselation;
class CC5UserParameter;

class CATV5_API CC5Part : public CC5Entity {
public:
  // The number of top-level geometry records and a new group entity for one.
  int GetGroupCount() const;
  CC5Group* GetGroup(int index) const;
  // Every group in a new array (malloc) of GetGroupCount entries; null when
  // there are none. The caller deletes the groups and frees the array.
  CC5Group** GetGroups();
  // Axis systems: a new axis entity by index, null out of range.
  int GetAxisCount() const;
  CC5Axis* GetAxis(int index);
  CC5Axis** GetAxes();
  int GetCloudBodyCount() const;
  CC5CloudBody* GetCloudBody(int index);
  // Root children of the feature tree: a new node by index, null when none.
  int GetNodeCount() const;
  CC5Entity* GetNode(int index);
  // The cameras, collected again by every count; the view by index and the
  // current view are new, and the caller deletes them.
  int GetNamedViewCount();
  CC5NamedView* GetNamedView(int index) const;
  int GetCurrentView(CC5NamedView** out) const;
  // New layer and filter objects over the standards block; null without one.
  CC5Layer* GetLayers();
  CC5Filter* GetFilters();
  // The part-level applied material: 0 with a new object, -1 without one.
  int GetMaterial(CC5MaterialFeature** out) const;
  bool HasMaterial() const;
  int GetMassPropertyCount() const;
  int GetMassProperty(int index, CC5MassProperty** out) const;
  // Always 2 with a null measure.
  int GetMeasure(CC5Object** out) const;
  // User parameters: the count (result 1), then each one's full name, type,
  // value count, values and tolerance (result 1), or a new parameter object.
  int GetParameterCount(int* count);
  int GetParameter(int index, char** name, int* type, int* count, void** values, double* tolerance);
  int GetParameterObject(int index, CC5UserParameter** out);
  int GetDesignTableCount();
  // A new design table the caller deletes, or null.
  CC5DesignTable* GetDesignTable(int index);
  // A new reader of the product properties (part number, revision ...).
  CC5PartProductInfo* GetPartProductInfo() const;
  // A new publication manager when the part has publications (true), else
  // false with null; the caller deletes it.
  bool GetPublicationManager(CC5PublicationManager** out);
  // A new selection-set factory (true; null when memory runs out), false
  // without selection sets or B-rep map; the caller deletes it.
  bool GetSelectionSetFactory(CC5SelectionSetFactory** out);
  // A new annotation set the caller deletes (before releasing the part);
  // null when the part has no annotations.
  CC5TPSSet* GetAnnotationSet();
  // The visualisation object, kept by the part: 1, or -1 with null.
  int GetCgr(CC5Cgr** out) const;
  // The same object as the interface a host reads it through (its tessellated
  // bodies, rep tree and 3D annotations): 1, or -1 with null.
  int GetCgr(CC5Tesselation** out) const;
  // The container identifier as a new 17-byte text: 1; else 0.
  int GetContainerIdentifier(char** text) const;
  const char* GetVersionText() const;
  const char* GetPlatformText() const;
  // Copies the companion name given at opening into a 256-byte buffer; true
  // when it is not empty.
  bool GetOpenName(char* buffer) const;
  // Five values of the decoded document header: its two untyped 8-byte
  // fields (a, e) as stored, the two model values (b, c) and the CGR header
  // value (d); 1, or 0 when the header was not read.
  int GetHeaderValues(std::uint64_t* a, double* b, double* c, double* d, std::uint64_t* e) const;
  bool IsSheetMetalPart() const;
  // The geometric entity a constraint element names (new) and its kind.
  int ResolveConstraintElement(const CC5ConstraintElement* element, CC5Entity** entity, int* kind);
  int CompleteLoad();
  int ReadCgrFile(const char* path);
  // The process-wide progress callback of part traversals.
  static CC5Callback* GetCallback();
  static CC5Callback* SetCallback(CC5Callback* callback);
  // The process-wide handler factory of part traversals (the host's): every
  // entity visited asks it for a handler of its type id. The setter returns
  // the factory before.
  static CC5ExportFactory* GetDefaultCallback();
  static CC5ExportFactory* SetDefaultCallback(CC5ExportFactory* factory);

protected:
  // Only the part's implementation makes one.
  CC5Part() = default;
};
