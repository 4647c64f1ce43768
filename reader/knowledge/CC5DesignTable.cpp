/*
 * Reads design tables and their sheets from spec objects, and names the parameters a table drives.
 * Most queries look up a named attribute on demand; names, paths and text lists are copied into
 * members so that the pointers handed out last as long as the object. A table creates its sheet on
 * first request and owns it. GetParameter turns an index into an object or a linked tag, then
 * either decodes a proxy's raw bytes or climbs the owners to build a path. That climb passes its
 * results through m_segments and m_origin, which are reset for each parameter.
 */
#include "reader/knowledge/CC5DesignTable.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/knowledge/CC5KnowledgeValues.h"
#include "reader/names/CC5BodyNames.h"
#include "reader/names/CC5Names.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// On failure *out keeps its old value, which lets callers preset a default.
bool FirstInt(const CC5SpecObject* o, const char* attribute, int* out) {
  const CC5SpecVal* v = CC5KnowValue(o, attribute, kCC5SpecValInt);
  if (CC5SpecVal::GetCount(v) < 1) return false;
  *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

// Reads four bytes, lowest first: 05 00 00 00 gives 5, while FF FF FF FF gives -1 and is refused.
// The offset is a long long because callers add up lengths taken from the data, and such sums
// could overflow an int.
bool ReadLength(const unsigned char* data, int length, long long at, long long* value) {
  if (at < 0 || at + 4 > length) return false;
  const auto* p = data + at;
  *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
  return *value >= 0;
}

// Null means the name has no key or no translation, and callers then fall back on the untranslated
// name.
const char* Localised(const char* name, int language) {
  std::int32_t group = -1, index = -1;
  CC5FindNameKey(name, &group, &index);
  if (group <= 0) return nullptr;
  return CC5GetLocalizedName(group, index, language);
}

bool IsBody(const CC5SpecObject* o) {
  if (CC5SpecObject::GetTypeFamily(o) != 8) return false;
  const int code = CC5SpecObject::GetTypeCode(o);
  return code == 62 || code == 77 || code == 106;
}

}  // namespace

// The results share their numbering with CC5ReadProxyParameter, so a parameter gets the same kind
// of number by either route. 0 marks a code without a kind.
int CC5DesignTableValueKind(int typeCode) {
  switch (typeCode) {
    case 3: return 5;
    case 4: return 4;
    case 5: return 3;
    case 44: return 6;
    case 56: return 1;
    case 60: return 2;
    default: return 0;
  }
}

// *valueKind is written only for the names recognised here, so the caller must set it first.
// GetParameter passes 0 and reads 0 afterwards as undecided. "mode_integer" becomes "mode" with
// kind 3; an unknown name comes back unchanged.
std::string CC5DesignTableAttributeName(const char* name, int* valueKind) {
  const std::string n = name != nullptr ? name : "";
  if (n == "activity_boolean" || n == "Activity") {
    *valueKind = 6;
    return "Activity";
  }
  if (n == "mode_integer") {
    *valueKind = 3;
    return "mode";
  }
  return n;
}

// The record starts with a value whose size b depends on the class, then 13 bytes, a four-byte
// name length and the name. For an integer b is 4, so the length is at 17 and the name at 21. Use
// the outputs only after a true result, since a later failure can leave them partly filled.
bool CC5ReadProxyParameter(const char* className, const unsigned char* data, int length, std::string* name,
                           int* valueKind) {
  name->clear();
  if (data == nullptr || length <= 0) return false;
  const std::string c = className != nullptr ? className : "";
  long long b = 1;
  *valueKind = 6;
  if (c == "CATProxyStringParm") {
    // A string value has its own length in front, so a six-byte value gives b = 10 and puts the
    // name length at 23.
    long long first = 0;
    if (!ReadLength(data, length, 0, &first)) return false;
    b = 4 + first;
    *valueKind = 3;
  } else if (c == "CATProxyDimensionParm") {
    b = 8;
  } else if (c == "CATProxyIntegerParm") {
    b = 4;
    *valueKind = 4;
  }
  long long n = 0;
  if (!ReadLength(data, length, b + 13, &n) || b + 17 + n > length) return false;
  name->assign(reinterpret_cast<const char*>(data + b + 17), static_cast<std::size_t>(n));
  if (c != "CATProxyDimensionParm") return true;
  long long m = 0, k = 0;
  // A dimension has two more length-prefixed texts after the name, with seven bytes between them.
  // With b = 8, n = 3 and m = 2, the name starts at 25, m is read at 28, k at 41, and the last
  // text starts at 45.
  if (!ReadLength(data, length, b + 17 + n, &m) || !ReadLength(data, length, b + 17 + n + m + 11, &k)) return false;
  const long long at = b + 17 + n + m + 15;
  if (at + k > length) return false;
  const std::string magnitude(reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(k));
  *valueKind = magnitude == "LENGTH" ? 1 : 2;
  return true;
}

CC5DTTextSheetInside::CC5DTTextSheetInside(const CC5SpecObject* sheet, CC5PartInside* part)
    : m_sheet(sheet), m_part(part) {}

CC5DTTextSheetInside::~CC5DTTextSheetInside() = default;

bool CC5DTTextSheetInside::IsCopyMode() const {
  int v = 0;
  return FirstInt(m_sheet, "copymode", &v) && v != 0;
}

int CC5DTTextSheetInside::GetRowCount(int* count) {
  // -1 means not read yet. A failed read restores it, so a later call looks again.
  if (m_rows < 0 && !FirstInt(m_sheet, "rowsNb", &m_rows)) m_rows = -1;
  if (m_rows < 0) return 0;
  if (count != nullptr) *count = m_rows;
  return 1;
}

int CC5DTTextSheetInside::GetColumnCount(int* count) {
  if (m_columns < 0 && !FirstInt(m_sheet, "columnsNb", &m_columns)) m_columns = -1;
  if (m_columns < 0) return 0;
  if (count != nullptr) *count = m_columns;
  return 1;
}

int CC5DTTextSheetInside::GetFilePath(const char** path) {
  if (path == nullptr) return 0;
  if (!m_pathRead) {
    // Set before the lookup, so a lookup that fails is not repeated; later calls find m_path empty
    // and return 0.
    m_pathRead = true;
    int id = 0;
    // Both sources give the id of a literal, not the path itself. The literal comes from the
    // part's document properties, so a sheet without a part has no path.
    if (!FirstInt(m_sheet, "filepath", &id) &&
        !FirstInt(CC5SpecObject::GetAttributeObject(m_sheet, "excelSheet", 0), "CATInsertedObject", &id))
      return 0;
    CC5DocProp* properties = m_part != nullptr ? m_part->GetDocProp() : nullptr;
    unsigned char f1 = 0, f2 = 0;
    const char* literal = properties != nullptr ? properties->GetLiteral(id, &f1, &f2) : nullptr;
    if (literal != nullptr) m_path = literal;
  }
  if (m_path.empty()) return 0;
  *path = m_path.c_str();
  return 1;
}

int CC5DTTextSheetInside::GetVerticalColumns() const {
  int v = 1;
  return FirstInt(m_sheet, "verticalColumns", &v) ? v : 1;
}

int CC5DTTextSheetInside::GetSheetCopy(int* count, const char* const** texts) {
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m_sheet, "sheetCopy");
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  const int n = CC5SpecVal::GetCount(v);
  if (a == nullptr || n == 0) return 0;
  if (m_copy.empty()) {
    const bool strings = CC5SpecVal::GetKind(v) == kCC5SpecValString;
    for (int i = 0; i < n; ++i) {
      // A value of another kind still gives n entries, all empty, so the count agrees with the
      // stored value.
      const char* t = strings ? CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), i) : nullptr;
      m_copy.emplace_back(t != nullptr ? t : "");
    }
    // The pointers are taken only after all strings are in place. Growing the vector moves its
    // strings, which could leave earlier pointers dangling.
    for (const std::string& s : m_copy) m_copyTexts.push_back(s.c_str());
  }
  if (count != nullptr) *count = static_cast<int>(m_copyTexts.size());
  if (texts != nullptr) *texts = m_copyTexts.data();
  return 1;
}

CC5DesignTableInside::CC5DesignTableInside(const CC5SpecObject* table, CC5PartInside* part)
    : m_table(table), m_part(part) {}

// With m_node set and no part, GetParameter resolves linked tags as proxies in the product block.
CC5DesignTableInside::CC5DesignTableInside(const CC5SpecObject* table, const CC5ProdAsm* node,
                                           const CC5SpecBlock* block)
    : m_table(table), m_part(nullptr), m_node(node), m_productBlock(block) {}

// A sheet obtained from GetSheet dies with its table, so callers must not delete it or use it
// afterwards.
CC5DesignTableInside::~CC5DesignTableInside() { delete m_sheet; }

const char* CC5DesignTableInside::GetName() {
  if (!m_nameRead) {
    m_nameRead = true;
    const char* alias = CC5KnowFirstString(m_table, "CkeAliasName");
    const char* own = CC5SpecObject::GetName(m_table);
    if (CC5SpecObject::FindAttribute(m_table, "CkeAliasName") != nullptr && alias != nullptr) m_name = alias;
    else if (own != nullptr) m_name = own;
  }
  return m_name.empty() ? nullptr : m_name.c_str();
}

int CC5DesignTableInside::IsActive(unsigned char* active) {
  if (active != nullptr) *active = 0;
  if (m_active < 0) {
    const CC5SpecObject* b = CC5SpecObject::GetAttributeObject(m_table, "active", 0);
    if (!CC5IsKnowledgeType(b, 5, kCC5KnowBoolean)) return 0;
    const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(b);
    if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || CC5SpecVal::GetCount(v) < 1) return 0;
    // Only a stored 2 counts as active; a stored 1, for example, gives 0. The result is kept,
    // whereas the failures above are not and are checked again on the next call.
    m_active = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0) == 2 ? 1 : 0;
  }
  if (active != nullptr) *active = static_cast<unsigned char>(m_active);
  return 1;
}

int CC5DesignTableInside::GetComment(const char** text) {
  const char* c = CC5KnowFirstString(m_table, "comment");
  if (c == nullptr || c[0] == '\0') return 0;
  if (text != nullptr) *text = c;
  return 1;
}

// Returns the number of texts, not a plain status. The array belongs to the table.
int CC5DesignTableInside::GetAssociations(const char* const** texts) {
  const CC5SpecVal* v = CC5KnowValue(m_table, "associations", kCC5SpecValString);
  if (CC5SpecVal::GetCount(v) == 0) return 0;
  if (m_associations.empty()) {
    for (int i = 0; i < v->GetCount(); ++i) {
      const char* t = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), i);
      m_associations.emplace_back(t != nullptr ? t : "");
    }
    for (const std::string& s : m_associations) m_associationTexts.push_back(s.c_str());
  }
  if (texts != nullptr) *texts = m_associationTexts.data();
  return static_cast<int>(m_associationTexts.size());
}

int CC5DesignTableInside::GetConfigurationRow(int* row) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_table, "configrow"));
  // A value of another kind returns 1 without writing *row, so set *row before the call.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt) return 1;
  if (CC5SpecVal::GetCount(v) == 0) return 0;
  if (row != nullptr) *row = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return 1;
}

CC5DTTextSheet::~CC5DTTextSheet() = default;
CC5DesignTable::~CC5DesignTable() = default;

int CC5DesignTableInside::GetSheet(CC5DTTextSheet** sheet) {
  CC5DTTextSheetInside* kept = nullptr;
  // A base class pointer cannot be passed to the other overload, so the result goes through a
  // local. A null argument is passed on as null and still creates the sheet.
  const int status = GetSheet(sheet != nullptr ? &kept : nullptr);
  if (sheet != nullptr) *sheet = kept;
  return status;
}

// The status is 1 even when the table has no sheet or the allocation failed, so test the pointer.
int CC5DesignTableInside::GetSheet(CC5DTTextSheetInside** sheet) {
  if (m_sheet == nullptr) {
    const CC5SpecObject* s = CC5SpecObject::GetAttributeObject(m_table, "sheet", 0);
    if (s != nullptr) m_sheet = new (std::nothrow) CC5DTTextSheetInside(s, m_part);
  }
  if (sheet != nullptr) *sheet = m_sheet;
  return 1;
}

// Owners are visited before an object adds its own segment, so the path runs from the outermost
// name inward. The climb ends at a body, at an object without a knowledge type name, or beyond
// depth 64, which bounds it should owners form a loop.
void CC5DesignTableInside::BuildParameterPath(const CC5SpecObject* o, int language, int depth) {
  if (o == nullptr || CC5KnowledgeTypeName(o) == nullptr || depth > 64) return;
  const char* alias = CC5KnowFirstString(o, "MMAlias");
  const char* name = CC5SpecObject::GetName(o);
  const int number = o->GetInstanceNumber();
  // "Pad" with instance number 2 becomes "Pad.2"; with number 0 it stays "Pad".
  const auto numbered = [&](const std::string& text) {
    return number != 0 ? text + "." + std::to_string(number) : text;
  };
  if (IsBody(o)) {
    const CC5SpecObject* owner = CC5SpecObject::GetOwner(o);
    if (owner != nullptr && CC5SpecObject::GetName(owner) != nullptr) m_segments.emplace_back(CC5SpecObject::GetName(owner));
    const char* body = alias != nullptr ? alias : CC5GetLocalizedBodyName(o, language);
    m_segments.emplace_back(body != nullptr ? body : (name != nullptr ? name : ""));
    return;
  }
  BuildParameterPath(CC5SpecObject::GetOwner(o), language, depth + 1);
  if (CC5IsKnowledgeType(o, 5, kCC5KnowParameterSet)) {
    // A parameter set adds no segment and only marks the origin, unless GetParameter has already
    // set it to 2 for a linked object.
    if (m_origin == 0) m_origin = 3;
    return;
  }
  if (alias != nullptr) {
    // An alias is used as it stands, without an instance number; only objects of type 9, 9 have it
    // translated, and only for a non-zero language.
    const char* local = CC5SpecObject::IsOfType(o, 9, 9) && language != 0 ? Localised(alias, language) : nullptr;
    m_segments.emplace_back(local != nullptr ? local : alias);
    return;
  }
  if (CC5SpecObject::IsOfType(o, 8, 29) || CC5SpecObject::IsOfType(o, 8, 30)) {
    m_segments.push_back(numbered("ConstraintDYS"));
    return;
  }
  // A literal without a name of its own falls through to the general naming below.
  if (CC5SpecObject::GetRecordKind(o) == kCC5RecordLiteral) {
    if (const char* own = CC5KnowFirstString(o, "name")) {
      m_segments.emplace_back(own);
      return;
    }
  }
  const char* local = name != nullptr ? Localised(name, language) : nullptr;
  m_segments.push_back(numbered(local != nullptr ? local : (name != nullptr ? name : "")));
}

int CC5DesignTableInside::GetParameter(int index, int language, char** text, int* valueKind, int* origin) {
  int kind = 0;
  m_origin = 0;
  if (text != nullptr) *text = nullptr;
  if (valueKind != nullptr) *valueKind = 0;
  if (origin != nullptr) *origin = 0;
  const CC5SpecAttribute* out = CC5SpecObject::FindAttribute(m_table, "paramout");
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(out);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || index < 0) return 0;
  const auto* objects = static_cast<const CC5SpecValSpecObject*>(v);
  // Literals take up an index but are left out of the link numbering, so their count is the offset
  // between the two: with 2 literals, index 5 reads link 3. The count is made once and stops at
  // the first null object.
  if (m_literalCount < 0) {
    m_literalCount = 0;
    for (int i = 0; i < objects->GetCount(); ++i) {
      const CC5SpecObject* o = CC5SpecValSpecObject::GetAt(objects, i);
      if (o == nullptr) break;
      if (CC5SpecObject::GetRecordKind(o) == kCC5RecordLiteral) ++m_literalCount;
    }
  }
  const CC5SpecObject* p = CC5SpecValSpecObject::GetAt(objects, index);
  if (p == nullptr) {
    // A link record beyond the objects: the parameter's tag at byte 25.
    const std::int32_t tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(out, index - m_literalCount));
    if (m_node != nullptr) {
      // A proxy parameter of the product container: its name and raw bytes
      // give the parameter's name and value kind.
      const CC5SpecObject* proxy = CC5SpecBlock::GetObjectById(m_productBlock, tag);
      const CUtByteArray* bytes = CC5SpecObject::GetIdListBytes(proxy);
      std::string name;
      if (bytes == nullptr ||
          !CC5ReadProxyParameter(CC5SpecObject::GetName(proxy), bytes->data, bytes->length, &name, &kind))
        return 0;
      if (text != nullptr) *text = CC5KnowNewText(name);
      if (valueKind != nullptr) *valueKind = kind;
      if (origin != nullptr) *origin = 4;
      return 1;
    }
    p = CC5SpecBlock::GetObjectById(m_part != nullptr ? m_part->GetSpecBlock() : nullptr, tag);
    if (p == nullptr) return 0;
    // 3 is the starting kind for a linked object. As it is not 0, the attribute's type code is not
    // consulted further down.
    kind = 3;
    m_origin = 2;
  }
  m_segments.clear();
  BuildParameterPath(p, language, 0);
  // Origin 1 is an object of the part's own table, 2 a linked object or one of a product table, 3
  // a member of a parameter set, and 4 a proxy.
  if (m_origin == 0) m_origin = m_node != nullptr ? 2 : 1;
  std::string joined;
  for (const std::string& segment : m_segments) joined += segment + "\\";
  m_segments.clear();
  // A non-zero record kind means the object is itself the parameter, so the last separator goes:
  // "Part1\Pad.1\" becomes "Part1\Pad.1". Otherwise the parameter is an attribute of the object
  // and its name follows the separator, as in "Part1\Pad.1\Activity".
  if (CC5SpecObject::GetRecordKind(p) != 0) {
    if (!joined.empty()) joined.pop_back();
    kind = CC5DesignTableValueKind(CC5KnowledgeTypeCode(p));
  } else {
    const char* attribute = CC5SpecAttribute::GetLinkName(out, index);
    int named = 0;
    std::string display = CC5DesignTableAttributeName(attribute, &named);
    if (const char* local = attribute != nullptr ? Localised(display.c_str(), language) : nullptr) display = local;
    if (named != 0) kind = named;
    // The attribute's type code decides only when neither the link nor the attribute name has set
    // a kind; an unlisted code leaves 0.
    if (kind == 0) {
      switch (CC5SpecAttribute::GetTypeCode(CC5SpecObject::FindAttribute(p, attribute))) {
        case 7: kind = 5; break;
        case 8: kind = 6; break;
        case 18: kind = 3; break;
        case 28: kind = 4; break;
        default: break;
      }
    }
    joined += display;
  }
  if (text != nullptr) *text = CC5KnowNewText(joined);
  if (valueKind != nullptr) *valueKind = kind;
  if (origin != nullptr) *origin = m_origin;
  return 1;
}
