// The part's public operations: each forwards to the implementation of the
// same name. The annotation set handed out here is a new one the caller
// deletes, unlike the one the part keeps for its own readers.
#include <new>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Part.h"
#include "catv5/reader/CC5Reader.h"
#include "catv5/reader/CC5TPSSet.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"

namespace {

constexpr int kDrawingSlot = 2;
constexpr int kAnnotationSlot = 3;

// The static_cast checks nothing at run time: it relies on the CC5Part being the base of a
// CC5PartInside, and on another subclass the behaviour would be undefined. The cast also decides
// which method runs, because a name looked up in CC5PartInside finds its own member, which hides
// the one of the same name in CC5Part.
CC5PartInside* Inside(CC5Part* part) { return static_cast<CC5PartInside*>(part); }
const CC5PartInside* Inside(const CC5Part* part) { return static_cast<const CC5PartInside*>(part); }

}  // namespace

// Builds a set anew on each call and keeps no pointer to it, so two calls give two independent
// objects. The order is: last error, then the blocks, then the set itself, which is asked whether
// it found its feature.
CC5TPSSetInside* CC5PartInside::GetAnnotationSet() {
  const int e = CC5GetLastError();
  // The last error is read before anything is built. Only these four codes stop the call; any
  // other error, 2001 for instance, lets it go on.
  if (e == 2002 || e == 2003 || e == 2004 || e == 1101) return nullptr;
  CC5SpecBlock** table = m_brep.blocks.blockTable;
  CC5SpecBlock* drawing = CC5GetBlock(&m_brep.blocks, kDrawingSlot);
  // Slot 2 is required, while slot 3 is not tested: its block is passed to the set as CC5GetBlock
  // returns it, null included.
  if (table == nullptr || drawing == nullptr) return nullptr;
  auto* set = new (std::nothrow)
      CC5TPSSetInside(this, table, drawing, CC5GetBlock(&m_brep.blocks, kAnnotationSlot), nullptr, 0, nullptr, nullptr);
  if (set == nullptr) return nullptr;
  // The set can tell whether it has a set feature only once it is constructed, so an empty one is
  // deleted here and the caller sees the same null as for a part without drawing block.
  if (!set->HasSetFeature()) {
    delete set;
    return nullptr;
  }
  return set;
}

int CC5Part::GetGroupCount() const { return Inside(this)->GetGroupCount(); }
CC5Group* CC5Part::GetGroup(int index) const { return Inside(this)->GetGroup(index); }
CC5Group** CC5Part::GetGroups() { return Inside(this)->GetGroups(); }
int CC5Part::GetAxisCount() const { return Inside(this)->GetAxisCount(); }
CC5Axis* CC5Part::GetAxis(int index) { return Inside(this)->GetAxis(index); }
CC5Axis** CC5Part::GetAxes() { return Inside(this)->GetAxes(); }
int CC5Part::GetCloudBodyCount() const { return Inside(this)->GetCloudBodyCount(); }
CC5CloudBody* CC5Part::GetCloudBody(int index) { return Inside(this)->GetCloudBody(index); }
int CC5Part::GetNodeCount() const { return Inside(this)->GetNodeCount(); }
CC5Entity* CC5Part::GetNode(int index) { return Inside(this)->GetNode(index); }
int CC5Part::GetNamedViewCount() { return Inside(this)->GetNamedViewCount(); }
// Works on the cameras collected by the last GetNamedViewCount; before a first count every index
// gives null.
CC5NamedView* CC5Part::GetNamedView(int index) const { return Inside(this)->GetNamedView(index); }
int CC5Part::GetCurrentView(CC5NamedView** out) const { return Inside(this)->GetCurrentView(out); }
CC5Layer* CC5Part::GetLayers() { return Inside(this)->GetLayers(); }
CC5Filter* CC5Part::GetFilters() { return Inside(this)->GetFilters(); }
int CC5Part::GetMaterial(CC5MaterialFeature** out) const { return Inside(this)->GetMaterial(out); }
bool CC5Part::HasMaterial() const { return Inside(this)->HasMaterial(); }
int CC5Part::GetMassPropertyCount() const { return Inside(this)->GetMassPropertyCount(); }
int CC5Part::GetMassProperty(int index, CC5MassProperty** out) const { return Inside(this)->GetMassProperty(index, out); }
int CC5Part::GetMeasure(CC5Object** out) const { return Inside(this)->GetMeasure(out); }
// This call fills the list that GetParameter and GetParameterObject index, so it has to come
// before them. Each call registers the parameters anew, so an index taken from an earlier count
// should not be carried over.
int CC5Part::GetParameterCount(int* count) { return Inside(this)->GetParameterCount(count); }
int CC5Part::GetParameter(int index, char** name, int* type, int* count, void** values, double* tolerance) {
  return Inside(this)->GetParameter(index, name, type, count, values, tolerance);
}
int CC5Part::GetParameterObject(int index, CC5UserParameter** out) { return Inside(this)->GetParameterObject(index, out); }
int CC5Part::GetDesignTableCount() { return Inside(this)->GetDesignTableCount(); }
// The index refers to the list made by GetDesignTableCount, which must run first. The return
// converts the reader's class to its public base, which needs the full class definition from the
// included header.
CC5DesignTable* CC5Part::GetDesignTable(int index) { return Inside(this)->GetDesignTable(index); }
CC5PartProductInfo* CC5Part::GetPartProductInfo() const { return Inside(this)->GetPartProductInfo(); }
// A pointer to a derived pointer does not convert to a pointer to a base pointer, so the result is
// received in a local of the reader's type and converted on assignment. A null out is passed on as
// null, leaving the implementation to deal with it. Since the local starts null, the caller's
// value is overwritten on failure as well and never keeps an old pointer.
bool CC5Part::GetPublicationManager(CC5PublicationManager** out) {
  CC5PublicationManagerInside* made = nullptr;
  const bool result = Inside(this)->GetPublicationManager(out != nullptr ? &made : nullptr);
  if (out != nullptr) *out = made;
  return result;
}
// Same pattern as GetPublicationManager: a typed local, a null out passed through, and the
// caller's pointer written whatever the result.
bool CC5Part::GetSelectionSetFactory(CC5SelectionSetFactory** out) {
  CC5SelectionSetFactoryInside* made = nullptr;
  const bool result = Inside(this)->GetSelectionSetFactory(out != nullptr ? &made : nullptr);
  if (out != nullptr) *out = made;
  return result;
}
CC5TPSSet* CC5Part::GetAnnotationSet() { return Inside(this)->GetAnnotationSet(); }
int CC5Part::GetCgr(CC5Cgr** out) const { return Inside(this)->GetCgr(out); }
// Gives the same CGR document as the overload above, seen through its CC5Tesselation base. The
// part goes on owning it, so the caller must not delete it. A null out is allowed here, because
// the implementation writes to the local; the call then serves as a plain test, 1 for a usable
// document and -1 for none.
int CC5Part::GetCgr(CC5Tesselation** out) const {
  CC5Cgr* cgr = nullptr;
  const int result = Inside(this)->GetCgr(&cgr);
  if (out != nullptr) *out = cgr;
  return result;
}
int CC5Part::GetContainerIdentifier(char** text) const { return Inside(this)->GetContainerIdentifier(text); }
const char* CC5Part::GetVersionText() const { return Inside(this)->GetVersionText(); }
const char* CC5Part::GetPlatformText() const { return Inside(this)->GetPlatformText(); }
bool CC5Part::GetOpenName(char* buffer) const { return Inside(this)->GetOpenName(buffer); }
int CC5Part::GetHeaderValues(std::uint64_t* a, double* b, double* c, double* d, std::uint64_t* e) const {
  return Inside(this)->GetHeaderValues(a, b, c, d, e);
}
bool CC5Part::IsSheetMetalPart() const { return Inside(this)->IsSheetMetalPart(); }
int CC5Part::ResolveConstraintElement(const CC5ConstraintElement* element, CC5Entity** entity, int* kind) {
  // An element of another kind than the reader's own is treated as none.
  return Inside(this)->ResolveConstraintElement(dynamic_cast<const CC5ConstraintElementInside*>(element), entity, kind);
}
int CC5Part::CompleteLoad() { return Inside(this)->CompleteLoad(); }
int CC5Part::ReadCgrFile(const char* path) { return Inside(this)->ReadCgrFile(path); }
CC5Callback* CC5Part::GetCallback() { return CC5PartInside::GetCallback(); }
CC5Callback* CC5Part::SetCallback(CC5Callback* callback) { return CC5PartInside::SetCallback(callback); }
// Despite the similar name this is not the progress callback of GetCallback: it is the
// process-wide export factory, which a part falls back on when it has none of its own.
CC5ExportFactory* CC5Part::GetDefaultCallback() { return CC5GetDefaultCallback(); }
CC5ExportFactory* CC5Part::SetDefaultCallback(CC5ExportFactory* factory) { return CC5SetDefaultCallback(factory); }
