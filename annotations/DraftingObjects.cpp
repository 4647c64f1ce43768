// The seven drafting objects of an annotation view in the first annotation
// list: the drafting "View" (W), its "SolveManager" (W + 1), its plane support
// (W + 2: "AbsoluteAxis" at release index 0-1, "SketchSupport" from 2), the
// 2D axis "Origin", "HDirection", "VDirection" (W + 3 .. W + 5) and the
// "DrwDressUp" (W + 6). Each writer derives W from its own number. A
// product's views take the same objects into its drafting list, with the
// product's drawing type numbers in new class descriptors and no standard
// properties (it writes them only from release index 9).
#include <string>

#include "annotations/AnnotationObjects.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// A new type's class block is this head or the drafting one (58 hex digits), the type's classByte
// (2) and the shared tail (40): 100 digits in all, followed by the encoded class number.
constexpr const char* kSketchBlockHead = "2E000000110309DC6411000000EB35DC48000000000107000000050009";
constexpr const char* kDraftingBlockHead = "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009";
constexpr const char* kClassBlockTail = "000000000C000000000000000000000400000000";

// Picks both the block head and which of the target's two class numbers ends a new descriptor, so
// the two stay paired.
enum class Family { Sketch, Drafting };

// What the header table gives an object.
struct DraftingHeader {
  const char* name;
  // Copied into HeaderFlags; headerText2 goes to ExtraHex and headerIndex to InstanceNumber.
  std::uint8_t headerByte2;
  const char* headerText2;  // null: none
  std::uint32_t headerIndex;
  Family family;
  const char* classByte;
  // Null skips the whole value-type step, secondByte12 included, as for AbsoluteAxis.
  const char* valueTypeName;   // from release index 9: by string id, or literal when lacking
  bool valueTypeLiteralOk;     // the 2D axis names are written literally when the table lacks them
  bool secondByte12;
  // Set for Origin and VDirection, which carry no header attribute at index 0-1, so the closing
  // "FE" has to sit on the descriptor. HDirection writes "_FtrList" there, whose value ends the
  // header instead.
  bool closesEarlyDescriptor;  // "FE" after the descriptor at release index 0-1
};

constexpr DraftingHeader kView = {"View", 21, "80FFFFFFFF", 0, Family::Drafting, "10", "View", false, true, false};
constexpr DraftingHeader kSolveManager = {"SolveManager", 5, nullptr, 1, Family::Sketch, "0A", "SolveManager", false,
                                          true, false};
constexpr DraftingHeader kAbsoluteAxis = {"AbsoluteAxis", 0, nullptr, 0, Family::Sketch, "0B", nullptr, false, false,
                                          false};
constexpr DraftingHeader kSketchSupport = {"SketchSupport", 0, nullptr, 0, Family::Sketch, "0B", "SketchSupport",
                                           false, false, false};
constexpr DraftingHeader kOrigin = {"Origin", 0, nullptr, 0, Family::Sketch, "1C", "2DAxis_Origin", true, false, true};
constexpr DraftingHeader kHDirection = {"HDirection", 0, nullptr, 0, Family::Sketch, "08", "2DAxis_HDirection", true,
                                        false, false};
constexpr DraftingHeader kVDirection = {"VDirection", 0, nullptr, 0, Family::Sketch, "09", "2DAxis_VDirection", true,
                                        false, true};
constexpr DraftingHeader kDressUp = {"DrwDressUp", 5, nullptr, 1, Family::Drafting, "0D", "DrwDressUp", false, true,
                                     false};

// Where a view's drafting objects go: the document's registries, the list,
// the numbers a new class descriptor ends with, and the part (for its
// standard properties below release index 7; null for a product).
struct DraftingTarget {
  CCatiaV5File& document;
  SpecObjectList& list;
  int releaseIndex;
  int sketchClassIndex;
  int draftingClassIndex;
  CCatV5Part* part;
};

DraftingTarget Target(CCatV5Part& part) {
  // The sketch family ends its descriptors with L and the drafting family with L - 1: with L = 7,
  // a new "Origin" block ends in E(7) and a new "View" block in E(6).
  const int L = part.AnnotationLinkIndex();
  return {part, part.m_annotationSpecObjects1, part.m_releaseIndex, L, L - 1, &part};
}

// The product's drafting list; its caller has checked the context.
DraftingTarget Target(CCatV5Product& product) {
  // Drawing type 5 serves the sketch family and 3 the drafting family. The context is dereferenced
  // here, so it must not be null.
  return {product, product.m_annotationContext->draftingObjects, product.m_releaseIndex,
          product.GetDrawingTypeIndex(5), product.GetDrawingTypeIndex(3), nullptr};
}

// One drafting object under construction.
class DraftingObject {
 public:
  // BeginObject gives the number before Finish appends the object, which is what lets the writers
  // work out W and compose their links while the object is still being built.
  DraftingObject(const DraftingTarget& target, const DraftingHeader& header)
      : part_(target.document), target_(target), object_(BeginObject(target.list)), r_(target.releaseIndex) {
    CCatiaV5File& part = part_;
    SpecObjectRecord& h = object_.H();
    SetName(header.name, h.NameId, h.TypeName);
    const int typeId = part.FindAnnotationTypeName(header.name);
    // The first object of a type in the document writes the full class block (mode 229) and
    // registers the type; later ones, such as those of a second view, write only the type id (mode
    // 253).
    if (typeId < 0) {
      h.DescriptorMode = 229;
      h.TypeDescriptor = std::string(header.family == Family::Sketch ? kSketchBlockHead : kDraftingBlockHead) +
                         header.classByte + kClassBlockTail +
                         part.EncodeIntHex(header.family == Family::Sketch ? target.sketchClassIndex
                                                                           : target.draftingClassIndex);
      part.AddAnnotationTypeName(header.name);
    } else {
      h.DescriptorMode = 253;
      h.TypeDescriptor = part.EncodeIntHex(typeId);
    }
    if (header.closesEarlyDescriptor && r_ <= 1) h.TypeDescriptor += "FE";
    h.LinkByte = 0;
    h.HeaderFlags = header.headerByte2;
    if (header.headerText2 != nullptr) h.ExtraHex = header.headerText2;
    h.InstanceNumber = header.headerIndex;
    part.AddAnnotationObjectName(header.name);
    if (r_ >= 9 && header.valueTypeName != nullptr) {
      // For View, SolveManager, SketchSupport and DrwDressUp the value type is the object's own
      // name, which SetName has just looked up or added. The 2D axis names differ ("2DAxis_Origin"
      // for "Origin"), so their first use writes the literal and registers it for the next view.
      const int id = part.FindAnnotationString(header.valueTypeName);
      if (id > 0) {
        h.TypeNameId = static_cast<std::uint32_t>(id);
      } else if (header.valueTypeLiteralOk) {
        h.SecondTypeName = header.valueTypeName;
        part.AddAnnotationString(header.valueTypeName);
      } else {
        h.TypeNameId = static_cast<std::uint32_t>(id);
      }
      if (header.secondByte12) h.TypeFlagsB = 12;
    }
    // Kept for Data, which looks up the type id from release index 8 on; the constructor has
    // registered the type by then. Only the pointer is stored, so the name must outlive the
    // object, as the string literals in the header table do.
    typeName_ = header.name;
  }

  int R() const { return r_; }
  std::uint32_t Number() const { return object_.number; }
  std::string E(int value) const { return part_.EncodeIntHex(value); }
  std::string Real(double value) const { return part_.EncodeRealHex(value); }
  // "81" from release index 7, nothing below.
  const char* Mark() const { return r_ >= 7 ? "81" : ""; }

  // Adds to the record header and registers the name if it is new. Link and StringId only look
  // names up, so an attribute has to be written before the link that refers to it.
  void Attribute(const char* name, std::string typeCode, std::string value) {
    SpecAttributeRecord attribute;
    SetName(name, attribute.NameId, attribute.Name);
    attribute.TypeCode = std::move(typeCode);
    attribute.Value = std::move(value);
    object_.H().Attributes.push_back(std::move(attribute));
  }
  // Data part: the index 0-7 code and text, or from 8 the later code with the
  // type-name id before the text.
  void Data(std::uint32_t earlyCode, std::string earlyText, std::uint32_t lateCode, std::string lateText) {
    SpecObjectData& d = object_.D();
    // This switch comes one index later than those of Mark and ByForm: at index 7 an object has
    // the "81" marks and the late type codes but still the early data code. At 8, a text E(w) +
    // E(w) becomes E(type id) + E(w) + E(w).
    if (r_ <= 7) {
      d.ClassSlot = earlyCode;
      d.Path = std::move(earlyText);
    } else {
      d.ClassSlot = lateCode;
      d.Path = E(part_.FindAnnotationTypeName(typeName_)) + lateText;
    }
  }
  // A link: the name's string id, the link text in the type-code field.
  void Link(std::uint32_t nameId, std::string text, std::string value = {}) {
    // Goes to the data part's attributes, not the header's. The name is passed as an id, so
    // nothing is registered here.
    SpecAttributeRecord link;
    link.NameId = nameId;
    link.TypeCode = std::move(text);
    link.Value = std::move(value);
    object_.D().Attributes.push_back(std::move(link));
  }
  std::uint32_t StringId(const char* name) const {
    const int id = part_.FindAnnotationString(name);
    // A missing name gives 0, never a negative id cast to unsigned.
    return id > 0 ? static_cast<std::uint32_t>(id) : 0;
  }
  // The standard properties below index 7, then "VPGlobal" and "FromArtToShape" as asked.
  std::uint32_t Finish(bool vpGlobal, bool fromArtToShape) {
    SpecObjectEntry& entry = *object_.entry;
    // Both conditions matter: a product has no part to take the standard properties from, and from
    // index 7 a part does not write them either.
    const bool standard = r_ <= 6 && target_.part != nullptr;
    if (standard) AppendStandardProperties(*target_.part, entry, false, "81");
    if (vpGlobal) Property("VPGlobal", "8EEA84C4FF00");
    if (fromArtToShape) Property("FromArtToShape", "8382");
    // Counted last because it covers the standard and the requested properties together: four
    // entries give 133. The byte holds the sum for up to 126 entries. Without standard properties
    // the count is left as it was.
    if (standard) entry.PropertyCount = static_cast<std::uint8_t>(129 + entry.Properties.size());
    // The object is moved into the list, so nothing may be added to it or read from it after
    // Finish.
    return Append(target_.list, std::move(object_));
  }

 private:
  template <typename Name>
  void SetName(const char* name, std::uint32_t& id, Name& text) {
    // Either the id or the text is filled, never both. The template lets the same code serve the
    // type-name field of the record and the name field of an attribute.
    const int found = part_.FindAnnotationString(name);
    if (found > 0) {
      id = static_cast<std::uint32_t>(found);
    } else {
      text = name;
      part_.AddAnnotationString(name);
    }
  }
  void Property(const char* name, const char* value) {
    SpecPropertyRecord property;
    // Property names have their own registry; an id from the string registry would not be valid
    // here.
    const int id = part_.FindAnnotationAttributeName(name);
    if (id > 0) {
      property.NameId = static_cast<std::uint32_t>(id);
    } else {
      property.Name = name;
      part_.AddAnnotationAttributeName(name);
    }
    property.Value = value;
    object_.entry->Properties.push_back(std::move(property));
  }

  CCatiaV5File& part_;
  DraftingTarget target_;
  NewObject object_;
  int r_;
  const char* typeName_ = nullptr;
};

// version(i): E(1000 + 100 x min(i, 9)).
std::string VersionText(const DraftingObject& o) {
  // Index 3 gives E(1300); 9 and everything above give E(1900).
  const int i = o.R() < 9 ? o.R() : 9;
  return o.E(1000 + 100 * i);
}

// Chooses the type code by release: early up to index 6, late from 7.
const char* ByForm(int r, const char* early, const char* late) { return r <= 6 ? early : late; }

int WritePlaneSupport(const DraftingTarget& target, const double* plane, bool sketch) {
  DraftingObject o(target, sketch ? kSketchSupport : kAbsoluteAxis);
  const int r = o.R();
  // The support is the third object of its view: number 12 means W = 10. This holds only while the
  // view's objects are appended in order with nothing between them.
  const int w = static_cast<int>(o.Number()) - 2;
  std::string dataBloc = "8A81";
  // The plane must hold nine doubles. Elements 3 to 8 are written first and 0 to 2 last, so the
  // order differs from the array's.
  for (int i : {3, 4, 5, 6, 7, 8, 0, 1, 2}) dataBloc += o.Real(plane[i]);
  dataBloc += "FE";
  o.Attribute("_FtrList", "80E21A0000E8E01A", "FEFE");
  o.Attribute("GenerElts", ByForm(r, "D440E9141704", "D440E9D41704"), "FEFE");
  o.Attribute("GenerSense", ByForm(r, "80E61A0000E8141C", "8040659899A518A0"), "82FE");
  if (sketch) {
    o.Attribute("SupportElts", "805C390000E9F41704", "FEFE");
    o.Attribute("SupportMode", "8003220000E8D41C", "86FE");
    o.Attribute("OriginElts", "80F9210000E9F41704", "FEFE");
    o.Attribute("OriginMode", "80FA210000E9D41C04", "FEFE");
    o.Attribute("OrientElts", "80FB210000E9F41704", "FEFE");
    o.Attribute("OrientMode", "80FD210000E9D41C04", "FEFE");
    o.Attribute("OrientDirection", "80FE210000E9D41C04", "FEFE");
    o.Attribute("InvOrientElts", "80FC210000E9F41C04", "FEFE");
    o.Attribute("Version", "80ED210000E8C01C", VersionText(o) + "FE");
  }
  o.Attribute("DataBloc", "80F01A0000E8F407", dataBloc);
  // The last header attribute ends with one "FE" more than it would in the middle of the list; the
  // other writers follow the same pattern. An attribute added after this one has to take over the
  // longer ending.
  o.Attribute("PlanarSupport", "D540E9D41704", "FEFEFE");
  o.Data(68, o.E(w) + o.E(w), 82, o.E(w) + o.E(w));
  const std::string m = o.Mark();
  if (sketch) {
    // Points ahead to the three axis objects, which are not written yet; with W = 10 they must
    // become 13, 14 and 15. Below index 7 the marks are empty and this text equals the one in the
    // other branch.
    o.Link(o.StringId("_FtrList"), "8481" + o.E(w + 3) + m + o.E(w + 4) + m + o.E(w + 5) + m + "FE");
  } else {
    o.Link(o.StringId("_FtrList"), "8481" + o.E(w + 3) + o.E(w + 4) + o.E(w + 5) + "FE");
  }
  return static_cast<int>(o.Finish(true, true));
}

// The three 2D axis objects: offset 3, 4 or 5 from W, and their data code.
int Write2DAxisObject(const DraftingTarget& target, const DraftingHeader& header, int offset, std::uint32_t code) {
  DraftingObject o(target, header);
  const int r = o.R();
  const int w = static_cast<int>(o.Number()) - offset;
  // Only HDirection (offset 4) has this attribute. At index 0-1 "PlanarSupport" is not written, so
  // this is the last attribute and takes the longer ending.
  if (offset == 4) o.Attribute("_FtrList", "80E01A0000E8E01A", r <= 1 ? "FEFEFE" : "FEFE");
  if (r >= 2) o.Attribute("PlanarSupport", "8070210000E8C417", "FEFEFE");
  const std::string pair = o.E(w + 2) + o.E(w + 2);
  // Both numbers are the plane support, W + 2. At index 0-1 no link follows, so the early text
  // carries the closing "FE" itself. The code passed in (84, 100 or 116) is used only up to index
  // 7; later all three axis objects use 82.
  o.Data(code, pair + (r <= 1 ? "FE" : ""), 82, pair);
  if (r >= 2) o.Link(o.StringId("PlanarSupport"), o.E(w + 2) + "FE");
  return static_cast<int>(o.Finish(true, true));
}

int WriteView(const DraftingTarget& target) {
  DraftingObject o(target, kView);
  const int r = o.R();
  // The view is the first of the seven, so its own number is W and every link below points
  // forward. With W = 10 the solve manager must become 11, the support 12 and the dress-up 16.
  const int w = static_cast<int>(o.Number());
  o.Attribute("_FtrList", "80DE1A0000E8E01A", "FEFE");
  o.Attribute("Type", "80F11A0000E8C01C", "82FE");
  o.Attribute("DrwDressUp", "80EF1A0000E8C41A", "FEFE");
  o.Attribute("OLESiteList", "80D21A0000E8E41A", "FEFE");
  o.Attribute("Operator", "80D31A0000E8E41A", "FEFE");
  o.Attribute("DrwCalloutList", "80D41A0000E8E41A", "FEFE");
  o.Attribute("DocStamp", "80E81A0000E8C01C", "81FE");
  o.Attribute("PictureList", "80D51A0000E8E41A", "FEFE");
  o.Attribute("SolveManager", ByForm(r, "80D81A0000E80417", "806F11FE76C79BB3"), "FEFE");
  o.Attribute("AbsoluteAxis", ByForm(r, "80E51A0000E80017", "805EE08B1A609914"), "FEFE");
  o.Attribute("Geometries", ByForm(r, "80DA1A0000E82417", "80CB77CD06BAE4FC"), "FEFE");
  o.Attribute("Version", "80ED210000E8C01C", VersionText(o) + "FEFE");
  o.Data(32, "FE", 2, "");
  const std::string m = o.Mark();
  o.Link(o.StringId("_FtrList"), "8381" + o.E(w + 1) + m + o.E(w + 2) + m);
  o.Link(o.StringId("DrwDressUp"), o.E(w + 6));
  o.Link(o.StringId("SolveManager"), o.E(w + 1));
  // The name stays "AbsoluteAxis" even when object W + 2 is a "SketchSupport"; the same holds in
  // the solve manager.
  o.Link(o.StringId("AbsoluteAxis"), o.E(w + 2));
  const std::uint32_t geometries = o.StringId("Geometries");
  o.Link(geometries, "FD" + o.E(w + 1));
  // Named by the id that follows "Geometries", whatever string holds it.
  o.Link(geometries + 1, "FE");
  return static_cast<int>(o.Finish(true, false));
}

int WriteSolveManager(const DraftingTarget& target) {
  DraftingObject o(target, kSolveManager);
  const int r = o.R();
  const int w = static_cast<int>(o.Number()) - 1;
  o.Attribute("OutputGeoms", ByForm(r, "81E9281704", "81E9E81704"), "FEFE");
  o.Attribute("AbsoluteAxis", ByForm(r, "80E71A0000E80417", "80D90D66A23CA054"), "FEFE");
  // This attribute and the "OutputGeoms" link below are both left out at index 0-1, while the
  // "OutputGeoms" attribute itself is written at every index.
  if (r >= 2) o.Attribute("Version", "80ED210000E8C01C", VersionText(o) + "FE");
  o.Attribute("_AlgorithmConfiguration", "80E41A0000E8E00A", "96B2DE846A18030A33BB2597B740445633507FA7F4BEBDBB9D");
  o.Data(52, o.E(w) + o.E(w), 82, o.E(w) + o.E(w));
  const std::string m = o.Mark();
  if (r >= 2) o.Link(o.StringId("OutputGeoms"), "8481" + o.E(w + 3) + m + o.E(w + 4) + m + o.E(w + 5) + m);
  // Being the last link, this one carries the closing "FE"; the "OutputGeoms" link before it has
  // none.
  o.Link(o.StringId("AbsoluteAxis"), o.E(w + 2) + "FE");
  return static_cast<int>(o.Finish(false, false));
}

int WriteDressUp(const DraftingTarget& target, bool textLink) {
  DraftingObject o(target, kDressUp);
  const int r = o.R();
  const int w = static_cast<int>(o.Number()) - 6;
  o.Attribute("DimensionList", "80E91A0000E8E41A", "FEFE");
  o.Attribute("CenterAxisLine", "80EA1A0000E8E41A", "FEFE");
  o.Attribute("DrwArrowList", "80EB1A0000E8E41A", "FEFE");
  o.Attribute("DrwTextList", "80FE1A0000E8E41A", "FEFE");
  // "DimSystemList" exists only from index 4. Up to index 3 this is the last attribute and needs
  // the longer ending, so the two conditions must change together.
  o.Attribute("AreaFillList", "80ED1A0000E8E41A", r <= 3 ? "FEFEFE" : "FEFE");
  if (r >= 4) o.Attribute("DimSystemList", "8069390000E8E41A", "FEFEFE");
  o.Data(132, o.E(w) + "FE", 18, o.E(w));
  // With textLink, W + 7 is named: the object appended right after the dress-up has to be the
  // text. Without it, "FE" stands in place of the number. Unlike the other links, the target goes
  // into the value field.
  o.Link(o.StringId("DrwTextList"), "8281", (textLink ? o.E(w + 7) : std::string("FE")) + o.Mark() + "FE");
  return static_cast<int>(o.Finish(false, false));
}

}  // namespace

// Call the seven in the order view, solve manager, one plane support, origin, H direction, V
// direction, dress-up. Each later writer subtracts a fixed offset from its own number, so a call
// left out or moved makes it refer to the wrong objects.
int CCatV5Part::AddDrwView() { return WriteView(Target(*this)); }

int CCatV5Part::AddDrwSolveManager() { return WriteSolveManager(Target(*this)); }

// The plane is not checked for null here or in AddDrwSketchSupport, unlike in the product's
// version.
int CCatV5Part::AddDrwAbsoluteAxis(const double* viewPlane) {
  return WritePlaneSupport(Target(*this), viewPlane, false);
}

int CCatV5Part::AddDrwSketchSupport(const double* viewPlane) {
  return WritePlaneSupport(Target(*this), viewPlane, true);
}

int CCatV5Part::AddDrw2DAxisOrigin() { return Write2DAxisObject(Target(*this), kOrigin, 3, 84); }

int CCatV5Part::AddDrw2DAxisHDirection() { return Write2DAxisObject(Target(*this), kHDirection, 4, 100); }

int CCatV5Part::AddDrw2DAxisVDirection() { return Write2DAxisObject(Target(*this), kVDirection, 5, 116); }

int CCatV5Part::AddDrwDressUp(bool textLink) { return WriteDressUp(Target(*this), textLink); }

// The product's twins run only from release index 9, where every form above
// is already the late one; without an annotation context they write nothing.
int CCatV5Product::AddDrwView() { return m_annotationContext != nullptr ? WriteView(Target(*this)) : 0; }

int CCatV5Product::AddDrwSolveManager() {
  return m_annotationContext != nullptr ? WriteSolveManager(Target(*this)) : 0;
}

int CCatV5Product::AddDrwSketchSupport(const double* viewPlane) {
  // A null plane also returns 0 and appends nothing. The view must not be continued after that,
  // since the axis objects would count back to a wrong W.
  return m_annotationContext != nullptr && viewPlane != nullptr ? WritePlaneSupport(Target(*this), viewPlane, true) : 0;
}

int CCatV5Product::AddDrw2DAxisOrigin() {
  return m_annotationContext != nullptr ? Write2DAxisObject(Target(*this), kOrigin, 3, 84) : 0;
}

int CCatV5Product::AddDrw2DAxisHDirection() {
  return m_annotationContext != nullptr ? Write2DAxisObject(Target(*this), kHDirection, 4, 100) : 0;
}

int CCatV5Product::AddDrw2DAxisVDirection() {
  return m_annotationContext != nullptr ? Write2DAxisObject(Target(*this), kVDirection, 5, 116) : 0;
}

int CCatV5Product::AddDrwDressUp(bool textLink) {
  return m_annotationContext != nullptr ? WriteDressUp(Target(*this), textLink) : 0;
}
