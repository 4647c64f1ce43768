// The public product interface: each operation forwards to the reader's
// product document object, the one class that implements it.
#include "catv5/reader/CC5Product.h"

#include "catv5/reader/CC5TPSSet.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5Publication.h"

namespace {

// The cast is unchecked, so it holds only while the object behind a CC5Product really is a
// CC5ProductInside; another subclass would make the forwards undefined. It also selects the
// derived member that hides the one of the same name here. If such a member were removed from
// CC5ProductInside, its forward would still compile, find itself again and recurse without end.
const CC5ProductInside* In(const CC5Product* p) { return static_cast<const CC5ProductInside*>(p); }

}  // namespace

int CC5Product::GetComponentCount() const { return In(this)->GetComponentCount(); }
// The new object comes back as a base pointer. Deleting it through that pointer is correct because
// the destructor is virtual.
CC5Product* CC5Product::GetComponent(int index) const { return In(this)->GetComponent(index); }
int CC5Product::GetComponentType() const { return In(this)->GetComponentType(); }
int CC5Product::GetComponentNumber() const { return In(this)->GetComponentNumber(); }
const char* CC5Product::GetFilePath(int* status) const { return In(this)->GetFilePath(status); }
const char* CC5Product::GetPartNumber() const { return In(this)->GetPartNumber(); }
const char* CC5Product::GetInstanceName() const { return In(this)->GetInstanceName(); }
const char* CC5Product::GetInstanceDescription() const { return In(this)->GetInstanceDescription(); }
CC5PartProductInfo* CC5Product::GetPartProductInfo() const { return In(this)->GetPartProductInfo(); }
// A return of 1 does not mean that records was set: with no properties, count is 0 and records
// keeps the caller's value.
int CC5Product::GetProperties(int* count, CC5BomRecord** records) const {
  return In(this)->GetProperties(count, records);
}
int CC5Product::GetParameterCount(int* count) const { return In(this)->GetParameterCount(count); }
int CC5Product::GetParameter(int index, CC5UserParameter** parameter) const {
  return In(this)->GetParameter(index, parameter);
}
int CC5Product::GetDesignTableCount() const { return In(this)->GetDesignTableCount(); }
// The reader returns its own derived class, so this conversion needs the full class definition
// from CC5DesignTable.h; a forward declaration would not compile.
CC5DesignTable* CC5Product::GetDesignTable(int index) const { return In(this)->GetDesignTable(index); }

int CC5Product::GetRepresentationCount() const { return In(this)->GetRepresentationCount(); }
// Both out pointers may be null. The word is written only for an id above 0, so a caller should
// give it a starting value.
const char* CC5Product::GetRepresentationAt(int index, int* isDefault, int* word) const {
  return In(this)->GetRepresentationAt(index, isDefault, word);
}
// Unlike the status of GetFilePath, kind and status are written without a null test, so both must
// point to storage.
const char* CC5Product::GetRepresentation(int* kind, int* status) const {
  return In(this)->GetRepresentation(kind, status);
}
int CC5Product::GetRepresentationTexts(char** title, int* count, char*** names) const {
  return In(this)->GetRepresentationTexts(title, count, names);
}
int CC5Product::HasPositionedRepresentations(int* flag) const { return In(this)->HasPositionedRepresentations(flag); }

int CC5Product::GetPositions(double second[12], int* differ, double first[12]) const {
  return In(this)->GetPositions(second, differ, first);
}
bool CC5Product::GetInstancePath(int* count, int** ids) const { return In(this)->GetInstancePath(count, ids); }
int CC5Product::GetLastInstanceId() const { return In(this)->GetLastInstanceId(); }
int CC5Product::GetReferenceInfo(int* word) const { return In(this)->GetReferenceInfo(word); }
int CC5Product::GetLayer() const { return In(this)->GetLayer(); }
int CC5Product::IsActive() const { return In(this)->IsActive(); }
int CC5Product::IsShown() const { return In(this)->IsShown(); }
int CC5Product::GetNodeFlag() const { return In(this)->GetNodeFlag(); }
int CC5Product::IsLoaded() const { return In(this)->IsLoaded(); }
char* CC5Product::GetVersionText() const { return In(this)->GetVersionText(); }
int CC5Product::GetDocumentIdentifier(char** text) const { return In(this)->GetDocumentIdentifier(text); }
CC5MaterialFeature* CC5Product::GetMaterial() const { return In(this)->GetMaterial(); }

int CC5Product::GetColor(int rgb[3]) const { return In(this)->GetColor(rgb); }
int CC5Product::GetTransparency(int* value) const { return In(this)->GetTransparency(value); }
int CC5Product::GetLineType(int* value) const { return In(this)->GetLineType(value); }
int CC5Product::GetLineThickness(int* value) const { return In(this)->GetLineThickness(value); }
int CC5Product::GetShow() const { return In(this)->GetShow(); }
void CC5Product::GetTransformation(double matrix[12]) const { In(this)->GetTransformation(matrix); }

// Here and in the sibling queries below, this node's override list is asked about sub, not sub
// about itself. Callers must compare with 1, since 18 (no override) is nonzero too.
int CC5Product::GetComponentColor(const CC5Product* sub, int rgb[3]) const {
  return In(this)->GetComponentColor(sub, rgb);
}
int CC5Product::GetComponentTransparency(const CC5Product* sub, int* value) const {
  return In(this)->GetComponentTransparency(sub, value);
}
int CC5Product::GetComponentLineType(const CC5Product* sub, int* value) const {
  return In(this)->GetComponentLineType(sub, value);
}
int CC5Product::GetComponentLineThickness(const CC5Product* sub, int* value) const {
  return In(this)->GetComponentLineThickness(sub, value);
}
int CC5Product::GetComponentTransformation(const CC5Product* sub, double matrix[12]) const {
  return In(this)->GetComponentTransformation(sub, matrix);
}
int CC5Product::GetComponentShow(const CC5Product* sub, unsigned char* shown) const {
  return In(this)->GetComponentShow(sub, shown);
}

int CC5Product::GetNamedViewCount() const { return In(this)->GetNamedViewCount(); }
CC5NamedView* CC5Product::GetNamedView(int index) const { return In(this)->GetNamedView(index); }
int CC5Product::GetCurrentView(CC5NamedView** view) const { return In(this)->GetCurrentView(view); }
CC5TPSSet* CC5Product::GetAnnotationSet() const { return In(this)->GetAnnotationSet(); }

// The reader fills a pointer to its derived manager class, and the address of a base pointer
// cannot stand in for the address of a derived one. The local receives the object and the
// assignment afterwards does the conversion.
bool CC5Product::GetPublicationManager(CC5PublicationManager** manager) const {
  CC5PublicationManagerInside* made = nullptr;
  // The const_cast is needed because the reader's method is not const. A null manager is passed on
  // as null.
  const bool result = const_cast<CC5ProductInside*>(In(this))->GetPublicationManager(manager != nullptr ? &made : nullptr);
  // This runs for a false result too, so the caller's pointer is overwritten and does not keep a
  // stale value.
  if (manager != nullptr) *manager = made;
  return result;
}
// The reader takes a reference to the pointer, so manager is dereferenced here and must not be
// null. The same holds for the joint, scenes and section-plane getters below.
int CC5Product::GetConstraintManager(CC5ConstraintManager** manager) const {
  return In(this)->GetConstraintManager(*manager);
}
bool CC5Product::GetAssemblyJointManager(CC5AssemblyJointManager** manager) const {
  return In(this)->GetAssemblyJointManager(*manager);
}
// The reader's method takes the address itself here, so nothing is dereferenced on the way.
int CC5Product::GetOverrideManager(CC5OverrideManager** manager) const {
  return In(this)->GetOverrideManager(manager);
}
bool CC5Product::GetScenesManager(CC5ScenesManager** manager) const { return In(this)->GetScenesManager(*manager); }
int CC5Product::GetSectionPlaneFactory(CC5SectionPlaneFactory** factory) const {
  return In(this)->GetSectionPlaneFactory(*factory);
}
// The reader ignores both arguments and answers -1.
int CC5Product::Unused(int a, int b) const { return In(this)->Unused(a, b); }
