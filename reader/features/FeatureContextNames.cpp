// Display names of features, bodies and sets as CATIA shows them: "PartBody",
// "Body.2", "Geometrical Set.1", "xy plane", "Absolute Axis System",
// "Result (2) of Copy of Pad.1". Every name is built in a growable buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/names/CUtCharBuffer.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5TypeDictionary.h"

using namespace c5features;

namespace {

constexpr int kSolidGroupType = 4;
constexpr int kSolidType = 1320;
// Which naming operation composes: the suffix rule differs for elements.
constexpr int kVariantBody = 0;
constexpr int kVariantTool = 1;
constexpr int kVariantElement = 2;

// Allocates with malloc because names are released with std::free, as GetElementFeatureName does
// with the ones it gets from its helpers. Null text or a failed allocation gives null.
char* Copy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(std::malloc(n));
  if (out != nullptr) std::memcpy(out, text, n);
  return out;
}

void AppendSuffix(CUtCharBuffer* buffer, std::int32_t number) {
  // The longest suffix, ".-2147483648", takes 13 bytes with its terminator.
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%d", number);
  buffer->Append(suffix);
}

// A set without "_Type" reads as 0 and is named as an unordered one.
const char* SetName(const CC5SpecObject* set) {
  return IntOr(set, "_Type", 0) == 1 ? "Ordered Geometrical Set" : "Geometrical Set";
}

bool StartsWithGsm(const char* name) { return name != nullptr && std::strncmp(name, "GSM", 3) == 0; }

// A copy with the hyphen replaced by a blank ("xy-plane" -> "xy plane").
char* PlaneName(const char* name) {
  // The blanks are written into the copy, so the object's own name keeps its hyphen.
  char* out = Copy(name);
  if (out != nullptr)
    for (char* p = out; *p != 0; ++p)
      if (*p == '-') *p = ' ';
  return out;
}

}  // namespace

bool FeatureInterpretationContext::IsMainBody(const CC5SpecObject* o) const {
  // The null test keeps a null object from matching when the block yields no main tool.
  return o != nullptr && o == CC5SpecBlock::GetMainTool(m_features);
}

// Position of the object in the root's plane list, compared by pointer, or -1. A null object gives
// -1 even if the list holds a null entry.
int FeatureInterpretationContext::ReferencePlaneIndex(const CC5SpecObject* o) const {
  const CC5SpecValSpecObject* planes = List(Root(), "_ReferencePlanes");
  for (int i = 0; o != nullptr && i < ListCount(planes); ++i)
    if (ListAt(planes, i) == o) return i;
  return -1;
}

// "_MMListOfInt" holds pairs of flag and count, one for each copy step. The integers 0, 1, 1, 2
// with source "Pad.1" give "Result (2) of Copy of Pad.1": the second pair is written first, and a
// count of 1 is left out. Without usable pairs or a source the plain "MMAlias" is the result, so
// callers also get the user's alias from here.
char* FeatureInterpretationContext::GetCopyName(const CC5SpecObject* f) {
  const CC5SpecVal* pairs = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(f, "_MMListOfInt"));
  const char* source = Text(f, "_MMCopyAlias");
  if (CC5SpecVal::GetKind(pairs) == kCC5SpecValInt && pairs->GetCount() >= 2 && source != nullptr) {
    const auto* ints = static_cast<const CC5SpecValInt*>(pairs);
    // A last integer without a partner is ignored: five integers make two pairs.
    const int n = pairs->GetCount() / 2;
    // Each later prefix goes in front of the text built so far: the last pair
    // comes first.
    CUtCharBuffer text("");
    for (int i = n - 1; i >= 0; --i) {
      const std::int32_t flag = CC5SpecValInt::GetAt(ints, 2 * i);
      const std::int32_t count = CC5SpecValInt::GetAt(ints, 2 * i + 1);
      // Large enough for the longest prefix, "Result (2147483647) of ", which needs 24 bytes with
      // its terminator.
      char prefix[25];
      if (count > 1) std::snprintf(prefix, sizeof prefix, "%s(%d) of ", flag != 0 ? "Result " : "Copy ", count);
      else std::snprintf(prefix, sizeof prefix, "%sof ", flag != 0 ? "Result " : "Copy ");
      if (text.Append(prefix) != 0) return nullptr;
    }
    if (text.Append(source) != 0) return nullptr;
    return text.Duplicate();
  }
  return Copy(Text(f, "MMAlias"));
}

char* FeatureInterpretationContext::GetVisibleGroupAlias(const CC5SpecObject* f) {
  const CC5SpecValSpecObject* groups = List(f, "VisGrp");
  for (int i = 0; i < ListCount(groups); ++i) {
    const CC5SpecObject* g = ListAt(groups, i);
    // An active group without an alias does not end the search; the first that has both is used.
    if (g != nullptr && IntOr(g, "VisGrpActi", 0) == 1 && Text(g, "MMAlias") != nullptr) return Copy(Text(g, "MMAlias"));
  }
  return nullptr;
}

// Follows the single link of "PrdInput" into the block of slot 11 and puts the target's "PubName"
// in parentheses. No link, several links or an unnamed target give null, meaning no suffix.
char* FeatureInterpretationContext::GetPublicationSuffix(const CC5SpecObject* f) {
  const CC5SpecAttribute* input = CC5SpecObject::FindAttribute(f, "PrdInput");
  if (input == nullptr || CC5SpecAttribute::GetLinkCount(input) != 1 || m_part == nullptr) return nullptr;
  const CC5SpecBlock* links = CC5GetBlock(m_part->GetBlockHolder(), 11);
  const CC5SpecObject* target = CC5SpecBlock::GetFeatureById(links, CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(input, 0)));
  const char* name = Text(target, "PubName");
  if (name == nullptr) return nullptr;
  CUtCharBuffer text("(");
  if (text.Append(name) != 0 || text.Append(")") != 0) return nullptr;
  return text.Duplicate();
}

// The dictionary's display name is preferred, with the internal name as the fallback. Null means
// that the attribute has no named first object.
char* FeatureInterpretationContext::GetTypeSuffix(const CC5SpecObject* f, const char* attribute) {
  const CC5SpecObject* first = First(f, attribute);
  if (first == nullptr || CC5SpecObject::GetName(first) == nullptr) return nullptr;
  char* display = nullptr;
  CC5TypeNameDictionary::FindDisplayName(GetTypeNameDictionary(), &display, Family(first), CC5SpecObject::GetName(first));
  CUtCharBuffer text(" (");
  const int failed = text.Append(display != nullptr ? display : CC5SpecObject::GetName(first)) | text.Append(")");
  // The dictionary's string is released with delete[], unlike the names returned here, which go to
  // std::free.
  delete[] display;
  return failed != 0 ? nullptr : text.Duplicate();
}

// Leaves the buffer untouched when "VisuGraph" cannot be read or its selector is above 2, so the
// caller must fill it beforehand.
void FeatureInterpretationContext::GetLoftName(char* buffer, int size, const CC5SpecObject* f) {
  if (buffer == nullptr || size < 1) return;
  const auto write = [&](const char* text) { std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text); };
  if (CC5SpecBlock::GetStreamVersion(m_features) <= 18) {
    write("Loft");
    return;
  }
  const std::int32_t context = IntOr(f, "Context", 0);
  std::int32_t visu = 0;
  if (!Int(f, "VisuGraph", &visu)) return;
  // Bits 16 to 23 select the wording: a value of 0x00020000 gives 2, the solid, and 0x00010000
  // gives 1, the surface or volume.
  const int v = (static_cast<std::uint32_t>(visu) >> 16) & 0xFF;
  const char* open = context < 1 ? "Multi-sections Surface" : "Multi-sections Volume";
  // Selector 0 leaves the choice open, and the owner settles it: inside an object of type 8/62 the
  // loft is a solid.
  if (v == 2) write("Multi-sections Solid");
  else if (v == 1) write(open);
  else if (v == 0) write(Is(CC5SpecObject::GetOwner(f), 8, 62) ? "Multi-sections Solid" : open);
}

// True only for the first axis system, with its origin at zero, the expected mode bits and its
// axes tied to the three reference planes. Each test can only reject, so a missing attribute leads
// to an ordinary name.
bool FeatureInterpretationContext::IsAbsoluteAxisSystem(const CC5SpecObject* x) {
  if (x == nullptr || CC5SpecObject::GetTag(x) != GetFirstAxisSystem()) return false;
  const CC5SpecValSpecObject* coord = List(x, "_Coord");
  if (ListCount(coord) < 3) return false;
  bool zero = false;
  for (int i = 0; i < ListCount(coord); ++i)
    if (!Is(ListAt(coord, i), 5, 56)) return false;
  for (int i = 0; i < 3; ++i) {
    const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(ListAt(coord, i));
    // A coordinate without a readable double is passed over, but at least one real zero must be
    // found. Zero, unreadable, zero is accepted; 0, 0, 5 is not.
    if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() < 1) continue;
    if (CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0) != 0.0) return false;
    zero = true;
  }
  if (!zero) return false;
  std::int32_t mode = 0;
  // Bits 1, 2, 3 and 7 must be set and bit 20 clear; other bits do not matter. 0x8F passes,
  // 0x10008E fails.
  if (!Int(x, "_Mode", &mode) || (static_cast<std::uint32_t>(mode) & 0x10008Eu) != 0x8Eu) return false;
  const CC5SpecValSpecObject* planes = List(Root(), "_ReferencePlanes");
  if (ListCount(planes) != 3) return false;
  // Axes and planes are paired with a shift: X belongs to plane 1, Y to plane 2 and Z to plane 0.
  const CC5SpecObject* p0 = ListAt(planes, 0);
  const CC5SpecObject* p1 = ListAt(planes, 1);
  const CC5SpecObject* p2 = ListAt(planes, 2);
  const CC5SpecValSpecObject* elements = List(x, "_Elts");
  // Compares tags instead of pointers, and a null on either side never matches.
  const auto tagIs = [](const CC5SpecObject* a, const CC5SpecObject* b) {
    return a != nullptr && b != nullptr && CC5SpecObject::GetTag(a) == CC5SpecObject::GetTag(b);
  };
  if (ListCount(elements) == 3)
    return tagIs(ListAt(elements, 0), p1) && tagIs(ListAt(elements, 1), p2) && tagIs(ListAt(elements, 2), p0);
  return First(x, "_XAxis") == p1 && First(x, "_YAxis") == p2 && First(x, "_ZAxis") == p0 && p0 != nullptr;
}

// The result depends on which list was asked for, 1 or 2, and is 0 unless the root lists the
// object by tag and its "MMAlias" is present but empty. An object without that attribute gives 0
// too.
int FeatureInterpretationContext::GetExternalReferenceKind(const CC5SpecObject* f, const char* attribute) {
  const CC5SpecValSpecObject* list = List(Root(), attribute);
  bool listed = false;
  for (int i = 0; i < ListCount(list) && !listed; ++i)
    listed = ListAt(list, i) != nullptr && CC5SpecObject::GetTag(ListAt(list, i)) == CC5SpecObject::GetTag(f);
  const CC5SpecAttribute* alias = CC5SpecObject::FindAttribute(f, "MMAlias");
  if (!listed || alias == nullptr || CC5SpecVal::GetCount(CC5SpecAttribute::GetValue(alias)) != 0) return 0;
  if (SameText(attribute, "BodyForExternalReferences")) return 1;
  if (SameText(attribute, "BodyForIsolatedExternalReferences")) return 2;
  return 0;
}

// Builds a name from the internal type name and the instance number; the first matching branch
// decides the wording. Aliases are not looked at here, so callers must try them first.
char* FeatureInterpretationContext::Compose(const CC5SpecObject* n, int volume, std::uint8_t plain, int variant,
                                            int mode) {
  const char* name = CC5SpecObject::GetName(n);
  if (name == nullptr) return nullptr;
  const std::int32_t instance = n->GetInstanceNumber();
  // Elements take only positive numbers, the other variants any number but 0. An instance of -1 is
  // thus shown as ".-1" on a body and not at all on an element.
  const bool suffix = variant == kVariantElement ? instance > 0 : instance != 0;
  CUtCharBuffer text;
  bool withSuffix = true;
  if (SameText(name, "PartBody") && IsMainBody(n)) {
    // Returns at once, so the main body never gets an instance suffix.
    return Copy("PartBody");
  } else if (SameText(name, "PartBody") && Is(n, 8, 62)) {
    text.Append("Body");
  } else if (SameText(name, "Open_body")) {
    text.Append(SetName(n));
  } else if (SameText(name, "CATSt3DCurveFeatureName")) {
    text.Append("3D Curve");
  } else if (SameText(name, "GSMAxisExplicit") && IntOr(n, "AxisReferenceNumber", 0) >= 1 &&
             IntOr(n, "AxisReferenceNumber", 0) <= 3) {
    static const char* const kAxes[] = {"X Axis", "Y Axis", "Z Axis"};
    // The condition has limited the number to 1 to 3, which makes the index 0 to 2.
    text.Append(kAxes[IntOr(n, "AxisReferenceNumber", 0) - 1]);
    withSuffix = false;
  } else if (Is(n, 0, 59)) {
    // Cleared because GetLoftName may write nothing; the name then consists of the suffix alone,
    // if there is one.
    char loft[32] = {0};
    GetLoftName(loft, sizeof loft, n);
    text.Append(loft);
  } else {
    char* display = nullptr;
    CC5TypeNameDictionary::FindDisplayName(GetTypeNameDictionary(), &display, Family(n), name);
    const char* shown = display != nullptr ? display : name;
    // The prefix is for GSM types with volume set and plain 0, except when a body name is asked
    // for in mode 1.
    if (StartsWithGsm(name) && plain == 0 && volume != 0 && (variant != kVariantBody || mode != 1)) text.Append("Volume ");
    text.Append(shown);
    // Must follow the append, since shown may point into this string.
    delete[] display;
  }
  if (withSuffix && suffix) AppendSuffix(&text, instance);
  return text.Duplicate();
}

// Names the body or set that contains the object, or the object itself if it is one. The order of
// the sources matters: alias of an active visible group, copy name or own alias, main body, then
// the type name with its number.
char* FeatureInterpretationContext::GetToolName(std::int32_t tag) {
  if (ErrorSetForNames() || m_features == nullptr) return nullptr;
  CC5SpecObject* f = ObjectOf(tag);
  if (f == nullptr) f = CC5SpecBlock::GetLiteralById(m_features, tag);
  if (f == nullptr) return nullptr;
  // Reference planes have no containing tool, so they end here before any owner is looked up.
  if (ReferencePlaneIndex(f) >= 0) return nullptr;
  if (CC5SpecObject::GetOwner(f) == Root() && Root() != nullptr) {
    if (Family(f) == 3) return nullptr;
    const CC5Entity* g = FindGroup(FindTopLevelBody(tag));
    // An object directly under the root whose group is neither of the two solid types belongs to
    // no named set and gets this fixed text.
    if (g != nullptr && g->GetType() != kSolidGroupType && g->GetType() != kSolidType) return Copy("Reference Elements");
  }
  if (!IsBodyOrSet(f)) {
    // From here on f is the owning body, and all that follows names that body instead of the
    // object asked for.
    f = ObjectOf(CC5SpecObject::GetOwningBodyTag(f));
    if (f == nullptr) return nullptr;
  }
  if (char* alias = GetVisibleGroupAlias(f)) return alias;
  // Comes before the main body test, so a renamed main body shows its alias and not "PartBody".
  if (char* copy = GetCopyName(f)) return copy;
  if (IsMainBody(f)) return Copy("PartBody");
  const char* name = CC5SpecObject::GetName(f);
  if (name == nullptr) return nullptr;
  CUtCharBuffer text;
  if ((SameText(name, "PartBody") && Is(f, 8, 62)) || SameText(name, "MechanicalTool") || SameText(name, "HybridBody")) {
    text.Append("Body");
  } else if (SameText(name, "Open_body")) {
    // Both special wordings need an empty alias; a filled one has already been returned by
    // GetCopyName.
    if (GetExternalReferenceKind(f, "BodyForExternalReferences") == 1) text.Append("External References");
    else if (GetExternalReferenceKind(f, "BodyForIsolatedExternalReferences") == 2) text.Append("Isolated External References");
    else text.Append(SetName(f));
  } else {
    text.Append(name);
  }
  // Also follows the external reference wordings. "Body" with instance 2 becomes "Body.2".
  if (f->GetInstanceNumber() != 0) AppendSuffix(&text, f->GetInstanceNumber());
  return text.Duplicate();
}

// Only 0 and 2009 let naming go on; on other pending errors the public name calls return null.
bool FeatureInterpretationContext::ErrorSetForNames() const {
  const int e = CC5GetLastError();
  return e != 0 && e != 2009;
}

// Tries the sources from most to least specific and returns the first hit. In modes 1 and 2, or
// directly under the root, the object names itself; otherwise an owner may lend its name. Null
// means that there is no name to show.
char* FeatureInterpretationContext::GetBodyFeatureName(std::int32_t tag, int volume, std::uint8_t plain, int mode) {
  if (ErrorSetForNames() || m_features == nullptr) return nullptr;
  CC5SpecObject* f = ObjectOf(tag);
  // A tag may also belong to a literal, which is looked up separately in the feature block.
  if (f == nullptr) f = CC5SpecBlock::GetLiteralById(m_features, tag);
  if (f == nullptr) return nullptr;
  if (char* alias = GetVisibleGroupAlias(f)) return alias;
  if (char* copy = GetCopyName(f)) return copy;
  const CC5SpecAttribute* alias = CC5SpecObject::FindAttribute(f, "MMAlias");
  // The attribute has to exist and be empty; an object without "MMAlias" skips this source.
  if (mode == 1 && alias != nullptr && CC5SpecVal::GetCount(CC5SpecAttribute::GetValue(alias)) == 0) {
    if (char* own = CC5SpecObject::GetBodyDisplayName(f)) return own;
  }
  if (IsAbsoluteAxisSystem(f)) return Copy("Absolute Axis System");
  if (CC5SpecObject::GetName(f) == nullptr) return nullptr;
  if (ReferencePlaneIndex(f) >= 0) return PlaneName(CC5SpecObject::GetName(f));
  if (Family(f) == 11 && plain == 1) return CC5SpecObject::GetBodyDisplayName(f);
  CC5SpecObject* n = f;
  if (CC5SpecObject::GetOwner(f) != Root() && mode != 1 && mode != 2) {
    // The owners are climbed until one carries the name; each owner once.
    n = nullptr;
    std::unordered_set<const CC5SpecObject*> seen;
    CC5SpecObject* at = f;
    for (CC5SpecObject* owner = CC5SpecObject::GetOwner(f); owner != nullptr; owner = CC5SpecObject::GetOwner(owner)) {
      // Families 3 and 14 end the climb without being considered, as does an owner met before,
      // which would otherwise loop forever.
      if (Family(owner) == 3 || Family(owner) == 14 || !seen.insert(owner).second) break;
      // Receives the step just left as well as the owner, so at has to trail one level behind.
      n = CC5SpecBlock::SelectBodyNameObject(m_features, at, owner, f);
      if (n != nullptr) break;
      at = owner;
    }
  }
  if (n == nullptr) return nullptr;
  // n may now be an owner, whose alias has not been tried yet.
  if (const char* own = Text(n, "MMAlias")) return Copy(own);
  if (IsMainBody(n)) return Copy("PartBody");
  return Compose(n, volume, plain, kVariantBody, mode);
}

// Joins up to three parts: the name, a type in parentheses for type 0/147, and the publication
// name of an external source. The helper strings external and own belong to this method, so each
// way out has to free those it already holds.
char* FeatureInterpretationContext::GetElementFeatureName(std::int32_t tag, int volume, std::uint8_t plain) {
  if (ErrorSetForNames() || m_features == nullptr) return nullptr;
  CC5SpecObject* f = ObjectOf(tag);
  if (f == nullptr) f = CC5SpecBlock::GetLiteralById(m_features, tag);
  if (f == nullptr) return nullptr;
  char* external = nullptr;
  if (Has(f, "FromExternalSpecification")) {
    external = GetPublicationSuffix(First(f, "FromExternalSpecification"));
  } else if (IntOr(f, "HasADatum", 0) == 1) {
    const CC5SpecValSpecObject* list = Features(f);
    for (int i = 0; i < ListCount(list); ++i)
      if (Is(ListAt(list, i), 12, 34)) {
        external = GetPublicationSuffix(First(ListAt(list, i), "FromExternalSpecification"));
        // The first entry of type 12/34 decides, even if it yields no publication name.
        break;
      }
  }
  CUtCharBuffer text;
  // A copy name or alias replaces the composed name together with its value and type additions;
  // only the external suffix still follows it.
  char* own = GetCopyName(f);
  if (own == nullptr) {
    if (CC5SpecObject::GetName(f) == nullptr) {
      std::free(external);
      return nullptr;
    }
    if (ReferencePlaneIndex(f) >= 0) {
      // Planes, like the main body below, are named without the external suffix, so it is dropped
      // here.
      std::free(external);
      return PlaneName(CC5SpecObject::GetName(f));
    }
    if (IsMainBody(f)) {
      std::free(external);
      return Copy("PartBody");
    }
    own = Compose(f, volume, plain, kVariantElement, 0);
    if (own == nullptr) {
      std::free(external);
      return nullptr;
    }
    const CC5SpecVal* value = CC5SpecObject::GetLiteralValue(f);
    // Only string parameters that hold a value take this form: own text "String.1" with value
    // "steel" becomes `String.1`=steel.
    if (CC5IsKnowledgeType(f, 5, kCC5KnowString) && CC5SpecVal::GetKind(value) == kCC5SpecValString && value->GetCount() > 0) {
      // `name`=value
      text.Append("`");
      text.Append(own);
      text.Append("`=");
      text.Append(CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(value), 0));
    } else {
      text.Append(own);
    }
    if (Is(f, 0, 147)) {
      char* type = GetTypeSuffix(f, "_FtrList");
      text.Append(type);
      std::free(type);
    }
  } else {
    text.Append(own);
  }
  std::free(own);
  text.Append(external);
  std::free(external);
  return text.Duplicate();
}

// A simpler scheme than the ones above: the alias, then a fixed table, without copy names, visible
// groups or the type dictionary. GetOwnerPathNames takes its names from here.
char* FeatureInterpretationContext::GetLegacyFeatureName(std::int32_t tag, int volume) {
  if (ErrorSetForNames() || m_features == nullptr) return nullptr;
  CC5SpecObject* f = ObjectOf(tag);
  if (f == nullptr) f = CC5SpecBlock::GetLiteralById(m_features, tag);
  if (f == nullptr) return nullptr;
  if (const char* alias = Text(f, "MMAlias")) return Copy(alias);
  const char* name = CC5SpecObject::GetName(f);
  if (name == nullptr) return nullptr;
  // Keeps the hyphen, as in "xy-plane", where the other name methods show a blank.
  if (ReferencePlaneIndex(f) >= 0) return Copy(name);
  if (IsMainBody(f)) return Copy("PartBody");
  static const struct {
    const char* internal;
    const char* shown;
  } kTable[] = {{"PartBody", "PartBody"}, {"MechanicalTool", "Body"},     {"HybridBody", "Body"},
                {"GSMRevol", "Revolute"}, {"CATSt3DCurveFeatureName", "3D Curve"}, {"GSMCurve", "Spline"},
                {"GSMAssemble", "Join"},  {"GSMBiDim", "Surface"}};
  const char* shown = name;
  if (SameText(name, "Open_body")) shown = SetName(f);
  for (const auto& row : kTable)
    if (SameText(name, row.internal)) shown = row.shown;
  CUtCharBuffer text(shown);
  if (f->GetInstanceNumber() != 0) AppendSuffix(&text, f->GetInstanceNumber());
  const char* built = text.GetText();
  // Tested on the finished text, so the cut spares the number: "GSMExtrude.2" becomes "Extrude.2",
  // or "Volume Extrude.2" with volume set. Types the table has renamed, such as "Join", no longer
  // start with GSM and get no "Volume ".
  if (StartsWithGsm(built)) {
    CUtCharBuffer cut(volume != 0 ? "Volume " : "");
    cut.Append(built + 3);
    return cut.Duplicate();
  }
  return text.Duplicate();
}

int FeatureInterpretationContext::GetOwnerPathNames(std::int32_t tag, char*** names, std::int32_t** tags) {
  // Both results are cleared before the argument check, so the caller finds null in whichever it
  // passed when 0 is returned.
  if (names != nullptr) *names = nullptr;
  if (tags != nullptr) *tags = nullptr;
  if (names == nullptr || tags == nullptr) return 0;
  std::vector<char*> collected;
  std::vector<std::int32_t> owners;
  // Seeded with the starting tag, so a chain that leads back to the object ends before listing it.
  std::unordered_set<std::int32_t> seen{tag};
  // Every owner from the nearest upward, each once (a cycle ends the climb).
  for (CC5SpecObject* o = GetFeatureOwner(tag); o != nullptr; o = GetFeatureOwner(CC5SpecObject::GetTag(o))) {
    const std::int32_t t = CC5SpecObject::GetTag(o);
    if (!seen.insert(t).second) break;
    // A name may be null; the owner is still listed, which keeps names and tags at matching
    // positions.
    collected.push_back(GetLegacyFeatureName(t, 0));
    owners.push_back(t);
  }
  if (owners.empty()) return 0;
  auto* nameArray = static_cast<char**>(std::calloc(owners.size(), sizeof(char*)));
  auto* tagArray = static_cast<std::int32_t*>(std::calloc(owners.size(), sizeof(std::int32_t)));
  if (nameArray == nullptr || tagArray == nullptr) {
    std::free(nameArray);
    std::free(tagArray);
    // The collected names are still owned here and have no other holder, so they are freed along
    // with the arrays.
    for (char* n : collected) std::free(n);
    return 0;
  }
  for (std::size_t i = 0; i < owners.size(); ++i) {
    // Only the pointers move: the caller now owns both arrays and each name, all made for release
    // with std::free.
    nameArray[i] = collected[i];
    tagArray[i] = owners[i];
  }
  *names = nameArray;
  *tags = tagArray;
  return static_cast<int>(owners.size());
}
