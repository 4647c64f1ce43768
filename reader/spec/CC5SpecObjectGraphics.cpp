// Graphic attributes of spec objects: which visual records of which objects
// answer colour, transparency, layer, line type and thickness and show state.
#include <cstring>

#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

using Obj = CC5SpecObject;
using Prop = CC5SpecProperty;

// A null first argument compares unequal; the second one must be a real string, as it goes
// straight to strcmp.
bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// Steps a climb may take: links read from a file may loop.
int Limit(const Obj* o) {
  // An owner chain without a loop visits an object at most once, so the block's object count plus
  // one is enough steps: 10 objects allow 11. Without a block the climb gets 64 steps.
  const CC5SpecBlock* b = Obj::GetBlock(o);
  return b != nullptr ? CC5SpecBlock::GetObjectCount(b) + 1 : 64;
}

// The block of the part container the object's queries consult. Objects of a
// document's part container carry it as their own block.
const CC5SpecBlock* PartBlock(const Obj* o) { return Obj::GetBlock(o); }

int Version(const Obj* o) { return CC5SpecBlock::GetStreamVersion(PartBlock(o)); }
int DocumentFlag(const Obj* o) { return o != nullptr ? o->GetDocumentFlag() : 0; }

bool IsMechanicalTool(const Obj* o) { return Obj::IsOfType(o, 8, 62); }
bool IsHybridBody(const Obj* o) { return Obj::IsOfType(o, 8, 106); }
bool IsOpenBody(const Obj* o) { return Obj::IsOfType(o, 8, 77); }
bool IsPart(const Obj* o) { return Obj::IsOfType(o, 8, 4); }
bool IsBody(const Obj* o) { return IsMechanicalTool(o) || IsHybridBody(o); }
// Open bodies count here but not in IsBody, so VisibleBody passes them through unchanged while the
// climbs that follow tool paths do include them.
bool IsToolKind(const Obj* o) { return IsBody(o) || IsOpenBody(o); }
bool IsProductPart(const Obj* o) { return Obj::IsOfType(o, 10, 31); }

// The first property, in order, whose name is one of the names and which the
// test accepts; a nameless property ends the scan.
template <typename Test>
const Prop* FirstRecord(const Obj* o, std::initializer_list<const char*> names, Test accept) {
  // The object's property order decides, not the order of the names: asked for "VPMesh" and
  // "VPGlobal", an object holding a "VPGlobal" first answers with that one if the test accepts it.
  for (int i = 0; i < Obj::GetPropertyCount(o); ++i) {
    const Prop* p = Obj::GetProperty(o, i);
    const char* name = Prop::GetName(p);
    if (name == nullptr) return nullptr;
    for (const char* n : names) {
      // A record the test refuses does not end the scan, so a later record of the same name can
      // still answer. Callers that want only the very first record pass Any and test the result
      // themselves.
      if (std::strcmp(name, n) == 0 && accept(p)) return p;
    }
  }
  return nullptr;
}

bool Any(const Prop*) { return true; }
// The check reports a match with 0, hence the comparison. GlobalKind follows the same convention.
bool ColourKind(const Prop* p) { return Prop::CheckColorKind(p) == 0; }
bool GlobalKind(const Prop* p) { return Prop::CheckGlobalKind(p) == 0; }

int Length(const Prop* p) { return CUtByteArray::GetLength(Prop::GetData(p)); }
bool HasBytes(const Prop* p) { return Prop::GetData(p) != nullptr && Length(p) > 0; }
int Byte(const Prop* p, int i) { return CUtByteArray::GetAt(Prop::GetData(p), i); }

// The single integer of a non-empty "VisuOnOff" list, -1 otherwise.
bool VisuOnOffFirst(const Obj* o, std::int32_t* value) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(Obj::FindAttribute(o, "VisuOnOff"));
  // On false the output is left untouched, so callers must not read it without testing the result.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() == 0) return false;
  *value = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

// A hidden body stands for the first visible tool of its path.
const Obj* VisibleBody(const Obj* o) {
  std::int32_t visu = 1;
  // Anything that is not a body, has no usable "VisuOnOff" or has a non-zero one stands for
  // itself. Only an explicit 0 starts the search for a substitute.
  if (!IsBody(o) || !VisuOnOffFirst(o, &visu) || visu != 0) return o;
  CC5SpecBlock* b = Obj::GetBlock(o);
  const std::int32_t tag = CC5SpecBlock::FindVisibleToolInPath(b, Obj::GetTag(o));
  const Obj* visible = tag != -1 ? CC5SpecBlock::GetFeatureById(b, tag) : nullptr;
  // When the path names no visible tool (tag -1) or its feature can't be fetched, the hidden body
  // itself is returned, so a non-null argument never gives null.
  return visible != nullptr ? visible : o;
}

// The feature of the last tool of the object's tool path; null without a path.
const Obj* LastPathTool(const Obj* o) {
  const CC5SpecBlock* b = PartBlock(o);
  const int n = CC5SpecBlock::GetToolPathLength(b, Obj::GetTag(o));
  if (n <= 0) return nullptr;
  return CC5SpecBlock::GetFeatureById(b, CC5SpecBlock::GetToolPathTag(b, Obj::GetTag(o), n - 1));
}

// The ancestor whose owner is the top (the object itself when its owner is).
const Obj* OutermostBelowTop(const Obj* o) {
  const Obj* at = o;
  // The test looks two owners ahead. For A owned by B owned by the top C, A's second owner is C,
  // so the climb moves to B; B's second owner is null, so B is returned.
  for (int step = Limit(o); step > 0 && Obj::GetOwner(Obj::GetOwner(at)) != nullptr; --step) at = Obj::GetOwner(at);
  return at;
}

const Obj* Topmost(const Obj* o) {
  const Obj* at = o;
  for (int step = Limit(o); step > 0 && Obj::GetOwner(at) != nullptr; --step) at = Obj::GetOwner(at);
  return at;
}

void SetRgb(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

// The first "VPMesh" (and, when asked, "MeshVisuAttr1") record whose opacity is present.
bool OwnMeshTransparency(const Obj* o, int* value, bool attr1) {
  // The output is written only on success. A matching record without a positive answer is skipped
  // and the scan goes on, while a nameless property ends it.
  for (int i = 0; i < Obj::GetPropertyCount(o); ++i) {
    const Prop* p = Obj::GetProperty(o, i);
    const char* name = Prop::GetName(p);
    if (name == nullptr) return false;
    if (Is(name, "VPMesh") || (attr1 && Is(name, "MeshVisuAttr1"))) {
      int v = 0;
      if (Prop::GetTransparency(p, &v) > 0) {
        *value = v;
        return true;
      }
    }
  }
  return false;
}

using LineDecoder = bool (*)(const Prop*, int*);

}  // namespace

// ---- own records ----

bool CC5SpecObject::GetMeshColor(const CC5SpecObject* o, int rgb[3], bool climb) {
  // Without climb only the object itself is asked; with it, the nearest owner holding a colour
  // record answers. A null object or a failed search gives false and leaves rgb as it was, which
  // GetColor and BodyColourClimb rely on to keep their default colours.
  const Obj* at = o;
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    const Prop* p = FirstRecord(at, {"VPMesh", "MeshVisuAttr1"}, ColourKind);
    if (p != nullptr) {
      Prop::GetColor(p, rgb);
      return true;
    }
    if (!climb) return false;
    at = at->m_owner;
  }
  return false;
}

bool CC5SpecObject::GetMeshTransparency(const CC5SpecObject* o, int* value, bool climb) {
  const Obj* at = o;
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    // Each object is asked for both record names before its owner is, so a near record wins over
    // one further up.
    if (OwnMeshTransparency(at, value, true)) return true;
    if (!climb) return false;
    at = at->m_owner;
  }
  return false;
}

bool CC5SpecObject::GetMeshColorIfColorKind(const CC5SpecObject* o, int rgb[3]) {
  const Prop* p = FirstRecord(o, {"VPMesh"}, ColourKind);
  if (p == nullptr) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::GetMeshAttr1Color(const CC5SpecObject* o, int rgb[3]) {
  const Prop* p = FirstRecord(o, {"MeshVisuAttr1"}, ColourKind);
  if (p == nullptr) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::GetLineRecordColor(const CC5SpecObject* o, int rgb[3]) {
  if (o == nullptr) return false;
  // After a failure rgb reads -1, -1, -1, except for a null object, which leaves it untouched.
  // Only the first "VPLine" is considered: if it is not of colour kind, later ones are not tried.
  SetRgb(rgb, -1, -1, -1);
  const Prop* p = FirstRecord(o, {"VPLine"}, Any);
  if (p == nullptr || !ColourKind(p)) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::GetLineColor(const CC5SpecObject* o, int rgb[3]) {
  if (o == nullptr) return false;
  // Differs from GetLineRecordColor in the default, white instead of -1, and in the test, which is
  // the record's colour flag and not its kind.
  SetRgb(rgb, 255, 255, 255);
  const Prop* p = FirstRecord(o, {"VPLine"}, Any);
  if (p == nullptr || !Prop::HasColorFlag(p)) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::GetAssemblyColor(const CC5SpecObject* o, int rgb[3]) {
  if (o == nullptr) return false;
  SetRgb(rgb, 255, 255, 255);
  // The test is part of the scan here, so a "VPAsm" without colour is passed over in favour of a
  // later one. HasAssemblyColor below looks at the first "VPAsm" only.
  const Prop* p = FirstRecord(o, {"VPAsm"}, Prop::HasAssemblyColor);
  if (p == nullptr) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::HasAssemblyColor(const CC5SpecObject* o) {
  return Prop::HasAssemblyColor(FirstRecord(o, {"VPAsm"}, Any));
}

bool CC5SpecObject::GetAnyColor(const CC5SpecObject* o, int rgb[3]) {
  // Whichever of the four comes first among the object's properties and is of colour kind wins. On
  // failure rgb is unchanged, so a default set by the caller survives.
  const Prop* p = FirstRecord(o, {"VPPoint", "VPLine", "VPMesh", "VPGlobal"}, ColourKind);
  if (p == nullptr) return false;
  Prop::GetColor(p, rgb);
  return true;
}

bool CC5SpecObject::GetMeshOrGlobalTransparency(const CC5SpecObject* o, int* value) {
  // The lambda both tests and reads: the accepted record has already filled the output. Any
  // non-zero answer is accepted, negative ones too; 0 moves on to the next record.
  return FirstRecord(o, {"VPMesh", "VPGlobal"}, [value](const Prop* p) { return Prop::GetTransparency(p, value) != 0; }) !=
         nullptr;
}

int CC5SpecObject::GetAssemblyTransparency(const CC5SpecObject* o, int* value) {
  *value = 0;
  // The record's own result code is passed on, because GetAssemblyTransparencyUp treats 1 and 2
  // differently and the inherited variant ignores 0 and -1. With no record at all the result is -1
  // and the value 0.
  const Prop* p = FirstRecord(o, {"VPAsm", "VPMesh"}, Any);
  return p != nullptr ? Prop::GetTransparency(p, value) : -1;
}

bool CC5SpecObject::GetLayer(const CC5SpecObject* o, int* layer) {
  const Prop* p = FirstRecord(o, {"VPGlobal"}, GlobalKind);
  if (p == nullptr) return false;
  Prop::GetLayer(p, layer);
  return true;
}

bool CC5SpecObject::GetLayerChecked(const CC5SpecObject* o, int* layer) {
  const Prop* p = FirstRecord(o, {"VPGlobal"}, GlobalKind);
  // The length is tested after the record is chosen: a first global-kind record shorter than 4
  // bytes fails the call even if a longer one follows.
  if (p == nullptr || Length(p) < 4) return false;
  Prop::GetLayer(p, layer);
  return true;
}

bool CC5SpecObject::GetFirstGlobalLayer(const CC5SpecObject* o, int* layer) {
  const Prop* p = FirstRecord(o, {"VPGlobal"}, Any);
  // Stricter than GetLayerChecked: the very first "VPGlobal" must itself be of global kind,
  // otherwise the call fails without trying the next.
  if (p == nullptr || !GlobalKind(p) || Length(p) < 4) return false;
  Prop::GetLayer(p, layer);
  return true;
}

bool CC5SpecObject::GetLayerIfFlagged(const CC5SpecObject* o, int* layer) {
  if (o == nullptr) return false;
  *layer = -1;
  // Selects by the record's layer flag, not by its kind. When no record carries the flag the layer
  // stays at -1.
  const Prop* p = FirstRecord(o, {"VPGlobal"}, Prop::HasLayerFlag);
  if (p == nullptr) return false;
  Prop::GetLayer(p, layer);
  return true;
}

bool CC5SpecObject::GetLineThickness(const CC5SpecObject* o, int* value) {
  if (o == nullptr) return false;
  *value = 1;
  // The default of 1 is stored before the record is read; the result tells whether the record
  // supplied a value.
  return Prop::GetLegacyLineThickness(FindProperty(o, "VPLine"), value);
}

bool CC5SpecObject::GetLineType(const CC5SpecObject* o, int* value) {
  if (o == nullptr) return false;
  *value = 1;
  return Prop::GetLegacyLineType(FindProperty(o, "VPLine"), value);
}

int CC5SpecObject::GetShowState(const CC5SpecObject* o) {
  if (o == nullptr) return 4;
  for (int i = 0; i < o->m_properties.Count(); ++i) {
    const Prop* p = o->m_properties.GetAt(i, nullptr);
    const char* name = Prop::GetName(p);
    if (name == nullptr) return 4;
    // The first "VPGlobal" settles the state. A nameless property met before it ends the scan with
    // 4, the same answer as for a null object.
    if (std::strcmp(name, "VPGlobal") == 0) return Prop::GetShowState(p);
  }
  // With no "VPGlobal" among the properties the answer depends on the stream version: 4 for
  // version 28, 0 for the others.
  return CC5SpecBlock::GetStreamVersion(o->m_block) == 28 ? 4 : 0;
}

namespace {

int ShownByLineicBytes(const Prop* p, bool element) {
  if (Length(p) == 4) {
    // In the four-byte form an element reads only bit 0 of the first byte, while an object is
    // shown if any one of four byte tests holds. Bytes 1, 1, 1, 1 therefore show an element but
    // hide an object.
    if (element) return (Byte(p, 0) & 1) != 0 ? 1 : 0;
    return Byte(p, 0) == 2 || Byte(p, 1) == 0 || Byte(p, 2) == 2 || Byte(p, 3) == 0 ? 1 : 0;
  }
  // The one-byte form has the opposite sense: a set bit 0 hides. Lengths other than 1 and 4 count
  // as shown.
  if (Length(p) == 1) return (Byte(p, 0) & 1) == 0 ? 1 : 0;
  return 1;
}

int Shown(const Obj* o, bool element) {
  // Records are consulted in a fixed order: "VPGlobal", "LineicVisuAttr", "MeshVisuAttr",
  // "PointVisuAttr". A "VPGlobal" settles the answer even when it is empty, whereas an empty
  // "LineicVisuAttr" is passed over.
  if (const Prop* global = Obj::FindProperty(o, "VPGlobal")) {
    if (!HasBytes(global)) return 1;
    // Hidden needs both bits 0 and 3 of the second byte: 11 & 9 is 9, so hidden; 8 & 9 is 8, so
    // shown.
    return (Byte(global, 1) & 9) == 9 ? 0 : 1;
  }
  const Prop* lineic = Obj::FindProperty(o, "LineicVisuAttr");
  if (HasBytes(lineic)) return ShownByLineicBytes(lineic, element);
  const Prop* mesh = Obj::FindProperty(o, "MeshVisuAttr");
  const Prop* point = Obj::FindProperty(o, "PointVisuAttr");
  // A four-byte mesh record decides before the point record is looked at, through bit 1: set means
  // shown.
  if (mesh != nullptr && Length(mesh) == 4) return (Byte(mesh, 0) & 2) != 0 ? 1 : 0;
  // Shorter mesh records matter only for elements without a point record, and there only a single
  // byte with bit 0 set hides. For an object such a record is ignored.
  if (element && mesh != nullptr && point == nullptr) {
    return Length(mesh) == 1 && (Byte(mesh, 0) & 1) != 0 ? 0 : 1;
  }
  if (point != nullptr) {
    if (!HasBytes(point)) return 1;
    // Kind 128 reverses the meaning of bit 0: set shows there, while in other kinds it hides.
    if (point->GetKind() == 128) return (Byte(point, 0) & 1) != 0 ? 1 : 0;
    return (Byte(point, 0) & 1) == 0 ? 1 : 0;
  }
  return 1;
}

}  // namespace

int CC5SpecObject::IsShown(const CC5SpecObject* o) { return Shown(o, false); }
int CC5SpecObject::IsElementShown(const CC5SpecObject* o) { return Shown(o, true); }

// ---- climbs over owners and the tool tree ----

bool CC5SpecObject::FindMeshColorInParents(const CC5SpecObject* o, int rgb[3]) {
  const Obj* at = GetOwner(o);
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    if (GetMeshColor(at, rgb, false)) return true;
    // The open body is asked for its own colour first; only then does it end the climb, so nothing
    // above the nearest open body is reached.
    if (IsOpenBody(at)) return false;
  }
  return false;
}

bool CC5SpecObject::FindMeshTransparencyInOpenBodies(const CC5SpecObject* o, int* value) {
  const Obj* at = GetOwner(o);
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    if (GetMeshTransparency(at, value, false)) return true;
    // The climb passes only through open bodies, but the first ancestor of another type is still
    // asked before it ends. For an object in open body O1, in open body O2, in a body B, the order
    // is O1, O2, B, and B's owner is not asked.
    if (!IsOpenBody(at)) return false;
  }
  return false;
}

bool CC5SpecObject::GetColor(const CC5SpecObject* o, int rgb[3]) {
  if (o == nullptr) return false;
  // Entry 0 of "_FtrList" comes before the object's own records, which come before the parents.
  // When none of them answers, the result is false and rgb holds the default set below.
  if (GetMeshColor(GetAttributeObject(o, "_FtrList", 0), rgb, false)) return true;
  SetRgb(rgb, 243, 254, 177);
  if (GetAnyColor(o, rgb)) return true;
  return FindMeshColorInParents(o, rgb);
}

bool CC5SpecObject::GetTransparency(const CC5SpecObject* o, int* value) {
  if (o == nullptr) return false;
  // The same order as GetColor: the "_FtrList" entry, the object's own records, then the owners,
  // here limited to the chain of open bodies.
  if (GetMeshTransparency(GetAttributeObject(o, "_FtrList", 0), value, false)) return true;
  *value = 0;
  // A record without opacity answers -1: it ends the search with 0.
  if (FirstRecord(o, {"VPPoint", "VPLine", "VPMesh"}, [value](const Prop* p) { return Prop::GetTransparency(p, value) != 0; }) !=
      nullptr) {
    return true;
  }
  return FindMeshTransparencyInOpenBodies(o, value);
}

namespace {

bool BodyColourClimb(const Obj* o, int rgb[3], int* found, bool own) {
  if (o == nullptr) return false;
  SetRgb(rgb, 210, 210, 255);
  // The result tells whether to go on searching, not whether a colour was found: true means the
  // climb ended without one and rgb holds the default. False covers a hit, a null object and a
  // found flag already set on entry, so callers need the flag, cleared beforehand, to tell these
  // apart.
  if (found != nullptr && *found != 0) return false;
  if (own && Obj::GetMeshColor(o, rgb, false)) {
    if (found != nullptr) *found = 1;
    return false;
  }
  const Obj* at = Obj::GetOwner(o);
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = Obj::GetOwner(at)) {
    // A hidden body lends its place to its visible tool for the colour only; the climb itself goes
    // on from the body's own owner.
    if (IsBody(at) && Obj::GetMeshColor(VisibleBody(at), rgb, false)) {
      if (found != nullptr) *found = 1;
      return false;
    }
  }
  return true;
}

}  // namespace

bool CC5SpecObject::GetBodyMeshColor(const CC5SpecObject* o, int rgb[3], int* found) {
  return BodyColourClimb(o, rgb, found, true);
}

bool CC5SpecObject::GetOwnerMeshColor(const CC5SpecObject* o, int rgb[3], int* found) {
  return BodyColourClimb(o, rgb, found, false);
}

bool CC5SpecObject::GetOwnerMeshTransparency(const CC5SpecObject* o, int* value) {
  if (o == nullptr) return false;
  *value = 0;
  const Obj* at = o->m_owner;
  // An object without owner succeeds with 0. With owners but no body among them that has an
  // opacity, the value is also 0 but the result is false.
  if (at == nullptr) return true;
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    if (IsBody(at) && GetMeshTransparency(VisibleBody(at), value, false)) return true;
  }
  return false;
}

namespace {

// The inherited mesh colour or transparency: first the object's own "VPMesh",
// then, climbing, "MeshVisuAttr1" too; a hidden operand body hands over to
// the tool that consumes it.
template <typename Own, typename Any>
bool InheritedMesh(const Obj* o, Own own, Any any) {
  if (o == nullptr) return false;
  const CC5SpecBlock* part = PartBlock(o);
  const Obj* main = CC5SpecBlock::GetMainTool(part);
  const bool document = DocumentFlag(o) != 0;
  const Obj* at = o;
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    // Outside a document the search is confined to what lies below the main tool: without a main
    // tool, or once the climb stands on it, there is no answer. A document object gets past this
    // test but leaves after its own record, at the owner check below.
    if (!document && (main == nullptr || at == main)) return false;
    if (own(at)) return true;
    const Obj* owner = Obj::GetOwner(at);
    // This check comes before the wider test, so an object directly under the main tool can answer
    // only through its own "VPMesh".
    if (owner == nullptr || document || owner == main) return false;
    if (any(at)) return true;
    std::int32_t visu = -1;
    Obj::GetAttributeInt(owner, "VisuOnOff", &visu);
    // Only a mechanical tool that reads 0 and has no "VPMesh" is bypassed; visu starts at -1 so
    // that it does not pass for hidden by itself. With a "VPMesh" of its own, even a hidden tool
    // stays in the climb.
    if (!Obj::HasProperty(owner, "VPMesh") && IsMechanicalTool(owner) && visu == 0) {
      at = CC5SpecBlock::GetToolObjectForOperand(part, const_cast<Obj*>(owner));
    } else {
      at = owner;
    }
  }
  return false;
}

}  // namespace

bool CC5SpecObject::GetInheritedMeshColor(const CC5SpecObject* o, int rgb[3]) {
  return InheritedMesh(
      o, [rgb](const Obj* at) { return GetMeshColorIfColorKind(at, rgb); },
      [rgb](const Obj* at) { return GetMeshColor(at, rgb, false); });
}

bool CC5SpecObject::GetInheritedMeshTransparency(const CC5SpecObject* o, int* value) {
  return InheritedMesh(
      o, [value](const Obj* at) { return OwnMeshTransparency(at, value, false); },
      [value](const Obj* at) { return OwnMeshTransparency(at, value, true); });
}

bool CC5SpecObject::GetInheritedColor(const CC5SpecObject* o, std::int32_t tag, const char* name, int rgb[3],
                                      const char* secondName) {
  if (o == nullptr || DocumentFlag(o) != 0 || name == nullptr) return false;
  const CC5SpecBlock* part = PartBlock(o);
  // The climb starts at the object with the given tag; o supplies only the block and the step
  // limit. A tag that resolves to null gives false.
  const Obj* at = CC5SpecBlock::GetObjectById(part, tag);
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    std::int32_t type = -1;
    GetAttributeInt(at, "_Type", &type);
    // An open body whose "_Type" is 1 hands over to the last tool of its path without its own
    // records being read. Without such a tool it is treated like any other object.
    if (IsOpenBody(at) && type == 1) {
      if (const Obj* last = LastPathTool(at)) {
        at = last;
        continue;
      }
    }
    const Prop* p = FindProperty(at, name);
    // The second name is tried on the same object before climbing, so a near secondary record wins
    // over a primary one further up.
    if (!ColourKind(p) && secondName != nullptr) p = FindProperty(at, secondName);
    if (ColourKind(p)) {
      Prop::GetColor(p, rgb);
      return true;
    }
    // Tool kinds continue with the last tool of their path, not with their owner; without a path
    // the null ends the search.
    at = IsToolKind(at) ? LastPathTool(at) : at->m_owner;
  }
  return false;
}

void CC5SpecObject::GetBodyLayer(const CC5SpecObject* o, int* layer) {
  if (o == nullptr) return;
  *layer = -1;
  const CC5SpecBlock* part = PartBlock(o);
  const Obj* at = o->m_owner;
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    // The flag belongs to o and does not change during the climb, so a document object leaves on
    // the first step with -1.
    if (DocumentFlag(o) != 0) {
      *layer = -1;
      return;
    }
    if (IsOpenBody(at)) {
      // Under an open body the object's own layer counts, not the body's. The object is looked up
      // again by its tag, and o serves when that finds nothing.
      const Obj* self = CC5SpecBlock::GetObjectById(part, o->m_tag);
      GetLayerChecked(self != nullptr ? self : o, layer);
      return;
    }
    // Before stream version 30 a hybrid body answers like a mechanical tool, through its visible
    // body. From 30 on it goes through its "_FtrList" below.
    if (IsMechanicalTool(at) || (IsHybridBody(at) && Version(o) < 30)) {
      GetLayer(VisibleBody(at), layer);
      return;
    }
    if (IsHybridBody(at)) {
      const CC5SpecVal* v = CC5SpecAttribute::GetValue(FindAttribute(at, "_FtrList"));
      if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || v->GetCount() == 0) return;
      const auto* list = static_cast<const CC5SpecValSpecObject*>(v);
      const Obj* pick = nullptr;
      for (int i = 0; i < list->GetCount() && pick == nullptr; ++i) {
        const Obj* e = CC5SpecValSpecObject::GetAt(list, i);
        // The first list entry of type family 9 supplies the layer, otherwise the last entry.
        // Families 8, 9, 9 pick index 1; families 8, 0 pick index 1 too, this time as the last.
        if (GetTypeFamily(e) == 9) pick = e;
      }
      if (pick == nullptr) pick = CC5SpecValSpecObject::GetAt(list, list->GetCount() - 1);
      GetLayer(pick, layer);
      return;
    }
  }
}

bool CC5SpecObject::GetEntityLayer(const CC5SpecObject* o, int* layer, int* found) {
  if (o == nullptr) return false;
  *found = 0;
  const Obj* at = o->m_owner;
  if (at == nullptr) return false;
  const bool family0 = GetTypeFamily(o) == 0;
  const int code = GetTypeCode(o);
  // Read the result together with the flag: false with found 1 means a deciding ancestor was
  // reached, true means a document object or a climb that ran out. An object without owner gives
  // false with found 0. GetLayer leaves the output alone when it finds no record, even though
  // found becomes 1, so the caller's initial value shows through.
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    if (DocumentFlag(o) != 0) return true;
    const bool hybrid = IsHybridBody(at);
    // From version 24 on, a hybrid body takes this branch unless the object is of family 0 with a
    // code outside 73 to 76. Family 0, code 74 uses the visible body here; family 0, code 40 falls
    // through to the hybrid case below.
    if (IsMechanicalTool(at) ||
        (hybrid && (Version(o) < 24 || !family0 || (family0 && code >= 73 && code <= 76)))) {
      const Obj* body = VisibleBody(at);
      const Obj* owner = body->m_owner;
      // The body itself answers if its owner has type code 0 or is the top; when nested deeper,
      // the outermost ancestor below the top answers in its place.
      const Obj* answer = GetTypeCode(owner) != 0 && GetOwner(owner) != nullptr ? OutermostBelowTop(body) : body;
      GetLayer(answer, layer);
      *found = 1;
      return false;
    }
    if (IsOpenBody(at)) {
      GetLayer(OutermostBelowTop(at), layer);
      *found = 1;
      return false;
    }
    if (hybrid) {
      // A hybrid body directly in a part uses its own layer; a nested one defers to the outermost
      // ancestor below the top.
      GetLayer(IsPart(at->m_owner) ? at : OutermostBelowTop(at), layer);
      *found = 1;
      return false;
    }
  }
  return true;
}

bool CC5SpecObject::GetAssemblyTransparencyUp(const CC5SpecObject* o, int* value) {
  if (o == nullptr) return false;
  *value = -1;
  // Result 1 at the topmost object overrides everything below it, so it must be tested first. Only
  // then does the climb from o look for the nearest result 2.
  if (GetAssemblyTransparency(Topmost(o), value) == 1) return true;
  const Obj* at = o;
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    if (GetAssemblyTransparency(at, value) == 2) return true;
    // Tool kinds go to the last tool of their path if there is one; document objects and those
    // without a path go to the owner.
    const Obj* last = IsToolKind(at) && DocumentFlag(o) == 0 ? LastPathTool(at) : nullptr;
    at = last != nullptr ? last : at->m_owner;
  }
  return false;
}

namespace {

bool EffectiveLine(const Obj* o, bool edge, int* value, bool thickness) {
  if (o == nullptr) return false;
  const char* name = edge ? "VPEdge" : "VPLine";
  const LineDecoder decode = thickness ? Prop::GetLineThickness : Prop::GetLineType;
  const int fallback = thickness && edge ? 2 : 1;
  const int limit = Limit(o);
  bool open = false;
  const Obj* at = o;
  // This first pass only finds the nearest tool-kind object, o included, and notes whether it is
  // an open body. The second pass starts again from o.
  for (int step = limit; at != nullptr && step > 0; --step, at = Obj::GetOwner(at)) {
    if (IsToolKind(at)) {
      open = IsOpenBody(at);
      break;
    }
  }
  bool detoured = false;
  at = o;
  for (int step = limit; at != nullptr && step > 0; --step) {
    if (decode(Obj::FindProperty(at, name), value) && *value != -1) return true;
    *value = fallback;
    // Inside an open body nothing is inherited: if the object's own record gave no value, the
    // fallback is a successful answer.
    if (open) return true;
    const Obj* remembered = IsMechanicalTool(at) && DocumentFlag(o) == 0 ? LastPathTool(at) : nullptr;
    const Obj* next = Obj::GetOwner(at);
    if (next == nullptr) return false;
    // The jump to the path's last tool is taken once. Climbing from there may lead back to the
    // same mechanical tool, and a second jump would circle until the steps run out.
    if (remembered != nullptr && remembered != next && !detoured) {
      next = remembered;
      detoured = true;
    }
    if (thickness) {
      // Thickness skips one open body, line type a whole run of them. If the next object is open
      // body O1 in open body O2 in B, thickness goes on at O2 and type at B.
      if (IsOpenBody(next)) next = Obj::GetOwner(next);
    } else {
      for (int skip = limit; skip > 0 && IsOpenBody(next); --skip) next = Obj::GetOwner(next);
    }
    if (next == nullptr) return false;
    if (IsPart(next)) {
      *value = fallback;
      return true;
    }
    at = next;
  }
  return false;
}

bool LineForKind(const Obj* o, bool edge, int kind, int* value, bool thickness) {
  if (o == nullptr) return false;
  const char* name = edge ? "VPEdge" : "VPLine";
  const LineDecoder decode = thickness ? Prop::GetLineThickness : Prop::GetLineType;
  const bool curve = Obj::IsOfType(o, 0, 40);
  const bool special = Obj::IsOfType(o, 11, 2);
  // These kinds get 1 without any record being read, so a stored value has no effect on them.
  if (kind == 3 || (kind == 2 && edge)) {
    *value = 1;
    return true;
  }
  if (edge) {
    if (curve || special) {
      *value = 1;
      return true;
    }
    *value = thickness ? 2 : 1;
  } else {
    *value = 1;
    // For lines of kind 1 or 4, records count only if the object is of type (0, 40) or (11, 2);
    // others end here with 1.
    if ((kind == 1 || kind == 4) && !special && !curve) return true;
  }
  const Obj* at = o;
  for (int step = Limit(o); at != nullptr && step > 0; --step) {
    if (decode(Obj::FindProperty(at, name), value) && *value != -1) return true;
    int fallback = 1;
    if (thickness) {
      if (Obj::IsOfType(at, 0, 40)) {
        fallback = 1;
        // For edge thickness, reaching a type (0, 40) object without a usable record ends the
        // climb with 1 instead of the usual edge fallback of 2.
        if (edge) {
          *value = fallback;
          return true;
        }
      } else {
        fallback = edge ? 2 : 1;
      }
    }
    *value = fallback;
    // A type (11, 2) object is asked for its own record but never passes the question to its
    // owners; the fallback just stored is the answer.
    if (Obj::IsOfType(at, 11, 2)) return true;
    const Obj* next = Obj::GetOwner(at);
    if (next == nullptr) return false;
    // Mechanical tools are stepped over without their record being read. For an object in tool M,
    // in hybrid body H, in a part, H is asked next; if H has no record, the part is reached and
    // the fallback stands.
    if (IsMechanicalTool(next)) {
      next = Obj::GetOwner(next);
      if (next == nullptr) return false;
    }
    if (IsHybridBody(next)) {
      const Prop* record = Obj::FindProperty(next, name);
      // Only a hybrid body directly in a part answers with its record, and it ends the climb even
      // if that record is unreadable or -1, giving the fallback. A nested one is stepped over.
      if (IsPart(Obj::GetOwner(next)) && record != nullptr) {
        if (!decode(record, value) || *value == -1) *value = fallback;
        return true;
      }
      next = Obj::GetOwner(next);
      if (next == nullptr) return false;
    }
    if (IsPart(next)) return true;
    at = next;
  }
  return false;
}

}  // namespace

bool CC5SpecObject::GetEffectiveLineThickness(const CC5SpecObject* o, bool edge, int* value) {
  return EffectiveLine(o, edge, value, true);
}

bool CC5SpecObject::GetEffectiveLineType(const CC5SpecObject* o, bool edge, int* value) {
  return EffectiveLine(o, edge, value, false);
}

bool CC5SpecObject::GetLineThicknessForKind(const CC5SpecObject* o, bool edge, int geometryKind, int* value) {
  return LineForKind(o, edge, geometryKind, value, true);
}

bool CC5SpecObject::GetLineTypeForKind(const CC5SpecObject* o, bool edge, int geometryKind, int* value) {
  return LineForKind(o, edge, geometryKind, value, false);
}

// ---- product structure ----

bool CC5SpecObject::GetInheritedAssemblyColor(const CC5SpecObject* o, int rgb[3], int* found) {
  if (o == nullptr) return false;
  SetRgb(rgb, 255, 255, 255);
  *found = GetAssemblyColor(o, rgb) ? 1 : 0;
  // Outside family 10 only the object's own colour counts and the result mirrors the flag. For
  // products the flag carries the answer: one without owner returns false even when its own colour
  // was found.
  if (GetTypeFamily(o) != 10) return *found != 0;
  const Obj* at = o->m_owner;
  if (at == nullptr) return false;
  for (int step = Limit(o); at != nullptr && step > 0; --step, at = at->m_owner) {
    if (!IsProductPart(at)) return true;
    int own[3] = {255, 255, 255};
    const bool has = GetAssemblyColor(at, own);
    // An ancestor with a colour overwrites what was gathered so far, so the outermost one wins: a
    // red object under an uncoloured owner under a blue one ends blue.
    if (has || own[0] != 255 || own[1] != 255 || own[2] != 255) {
      SetRgb(rgb, own[0], own[1], own[2]);
      *found = has ? 1 : 0;
    }
  }
  return false;
}

namespace {

// The climb over type-31 product objects: each answers through the first
// "VPAsm" record of itself or of its nearest ancestor that has one.
template <typename Use>
int AssemblyClimb(const Obj* o, int* value, Use use) {
  if (o == nullptr) return 0;
  *value = -1;
  // The result is 1 when the object is not of family 10 or the climb meets something other than a
  // type-31 product, and 0 for a null object or when the owners run out. The value stays -1 unless
  // a holder supplied one, so it must be checked separately.
  if (Obj::GetTypeFamily(o) != 10) return 1;
  const int limit = Limit(o);
  // The holder found for one object stays the nearest for its owner unless it
  // is that object itself, so the searches together climb each link once.
  const Obj* holder = nullptr;
  bool search = true;
  const Obj* at = o;
  for (int step = limit; at != nullptr && step > 0; --step, at = Obj::GetOwner(at)) {
    if (Obj::GetTypeFamily(at) != 10 || Obj::GetTypeCode(at) != 31) return 1;
    if (search) {
      holder = nullptr;
      const Obj* up = at;
      for (int k = limit; up != nullptr && k > 0; --k, up = Obj::GetOwner(up)) {
        if (Obj::FindProperty(up, "VPAsm") != nullptr) {
          holder = up;
          break;
        }
      }
    }
    if (holder != nullptr) use(holder, value);
    // With only C holding a "VPAsm" in the chain A, B, C, the search from A finds C, B reuses it,
    // and after C itself a new search starts at its owner. A search that found nothing is not
    // repeated, since the owners above were already covered.
    search = holder != nullptr && holder == at;
  }
  return 0;
}

}  // namespace

int CC5SpecObject::GetInheritedAssemblyLineThickness(const CC5SpecObject* o, int* value) {
  return AssemblyClimb(o, value, [](const Obj* holder, int* v) {
    int read = -1;
    Prop::GetLineThickness(Obj::FindProperty(holder, "VPAsm"), &read);
    // Holders are visited from the object outwards and each readable value replaces the last, so
    // the outermost wins. A holder that leaves -1 does not erase a value found nearer.
    if (read != -1) *v = read;
  });
}

int CC5SpecObject::GetInheritedAssemblyLineType(const CC5SpecObject* o, int* value) {
  return AssemblyClimb(o, value, [](const Obj* holder, int* v) {
    int read = -1;
    Prop::GetLineType(Obj::FindProperty(holder, "VPAsm"), &read);
    if (read != -1) *v = read;
  });
}

int CC5SpecObject::GetInheritedAssemblyTransparency(const CC5SpecObject* o, int* value) {
  return AssemblyClimb(o, value, [](const Obj* holder, int* v) {
    int read = 0;
    const int result = GetAssemblyTransparency(holder, &read);
    // Results 0 and -1 mean no usable opacity, and the value from a nearer holder is kept.
    if (result != 0 && result != -1) *v = read;
  });
}

namespace {

// False when the object or a type-31 product ancestor has a "VPGlobal" whose
// show state is one of the two given.
bool AssemblyShowTest(const Obj* o, int a, int b) {
  if (Obj::GetTypeFamily(o) != 10) return true;
  const int limit = Limit(o);
  const Obj* at = o;
  for (int step = limit; at != nullptr && step > 0; --step) {
    // The object itself is tested whatever its type code within family 10; its owners only as long
    // as they are type-31 products. One failing state on the way is enough for false, and an
    // object without "VPGlobal" is neutral.
    if (const Prop* p = Obj::FindProperty(at, "VPGlobal")) {
      const int s = Prop::GetShowState(p);
      if (s == a || s == b) return false;
    }
    at = Obj::GetOwner(at);
    if (!IsProductPart(at)) break;
  }
  return true;
}

}  // namespace

// The two queries share state 3: it fails both, 2 fails only this one and 1 only the pickable
// test. Other states pass both.
bool CC5SpecObject::IsShownInAssembly(const CC5SpecObject* o) { return AssemblyShowTest(o, 2, 3); }

bool CC5SpecObject::IsPickableInAssembly(const CC5SpecObject* o) {
  return o != nullptr && AssemblyShowTest(o, 1, 3);
}
