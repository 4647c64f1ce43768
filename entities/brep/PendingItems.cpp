// What the host attached to the faces and edges of a shell waits in the part's
// pending maps until the next solid or sheet body: that body turns it into
// selection-set members, publications and colour features that name the face or
// edge through the body result object, lists the features it built in the
// result object's "_FtrList" and empties every pending map.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catv5/K7RTypes.h"
#include "annotations/Annotations.h"
#include "core/session/TraceLog.h"
#include "entities/brep/AccessFeatures.h"
#include "entities/brep/Bodies.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"

namespace {

// Kinds of the references to a face or an edge of a body.
constexpr int kFaceReference = 2;      // a face; also a published sheet edge
constexpr int kEdgeByFaces = 3;        // an edge of a solid, named by its two faces
constexpr int kSheetEdgeMember = 4;    // an edge of a sheet in a set, named by its label

// The shell builder's face pairs of the edges in selection sets and of the
// published edges.
constexpr int kPublicationFacePairs = 6;
constexpr int kSelectionSetFacePairs = 8;

// The pair of an edge that the shell builder recorded no faces for.
constexpr std::pair<double, double> kNoFaces{-1.0, -1.0};

// A sheet edge is named by its edge number plus one.
constexpr long long kSheetEdgeLabelOffset = 1;

// Position of the numbers in a member record: kind, object, holding body object,
// then the two references, each a count and five digits.
constexpr std::size_t kFirstNumberWord = 3;
constexpr std::size_t kSecondNumberWord = 9;

// A reference to a face or an edge: its kind and its two numbers (the second one
// 0, no digit, where the kind has none).
struct Reference {
  int kind;
  long long first;
  long long second;
};

bool Fits(long long number) { return number >= 0 && number <= kMaxSubElementNumber; }

// The number a face pair value names: the integer part of x + 0.5; -1 for a value
// that names none (NaN included), which no reference accepts.
long long Nearest(double x) {
  const double shifted = x + 0.5;
  if (!(shifted > -1.0 && shifted < kMaxSubElementNumber + 1.0)) return -1;
  return static_cast<long long>(shifted);
}

// The two references in the given digit form; nothing when a number does not fit.
std::optional<std::pair<SubElementReference, SubElementReference>> Numbers(const Reference& reference,
                                                                          SubElementDigitForm form) {
  if (!Fits(reference.first) || !Fits(reference.second)) return std::nullopt;
  auto first = FormSubElementReference(static_cast<int>(reference.first), form);
  auto second = FormSubElementReference(static_cast<int>(reference.second), form);
  if (!first || !second) return std::nullopt;
  return std::make_pair(*first, *second);
}

void TraceLeftOut(const char* what, long long key, const Reference& reference) {
  TraceLine("pending %s %lld left out: %lld and %lld are not both numbers of up to five digits\n", what, key,
            reference.first, reference.second);
}

// Files the reference as a member of the set, under the body result object.
void FileMember(CCatV5Part& part, int setId, int resultObject, const Reference& reference, const char* what,
                long long key) {
  const auto numbers = Numbers(reference, SubElementDigitForm::CharacterCode);
  if (!numbers) {
    TraceLeftOut(what, key, reference);
    return;
  }
  SelectionSetMemberRecord member;
  member.words[0] = reference.kind;
  member.words[1] = resultObject;
  member.words[2] = 0;
  for (std::size_t i = 0; i < numbers->first.size(); ++i) {
    member.words[kFirstNumberWord + i] = numbers->first[i];
    member.words[kSecondNumberWord + i] = numbers->second[i];
  }
  part.AddSelectionSetMember(setId, member);
}

// Appends the reference to the part's publications under its own copy of the name.
void Publish(CCatV5Part& part, int resultObject, const Reference& reference, const std::string& name,
             const char* what, long long key) {
  const auto numbers = Numbers(reference, SubElementDigitForm::Value);
  if (!numbers) {
    TraceLeftOut(what, key, reference);
    return;
  }
  PublicationRecord record;
  record.kind = reference.kind;
  record.objectId = resultObject;
  record.bodyId = 0;
  record.subElements.assign(numbers->first.begin(), numbers->first.end());
  record.subElements.insert(record.subElements.end(), numbers->second.begin(), numbers->second.end());
  record.name = name;
  part.m_publications.push_back(std::move(record));
}

std::pair<double, double> FacesOf(const CCatV5Part& part, int pairs, int edgeId) {
  const auto& map = part.ShellEdgeFaces(pairs);
  const auto found = map.find(edgeId);
  return found != map.end() ? found->second : kNoFaces;
}

// The reference to the k-th edge (from 0) of a map: by its two faces on a solid,
// by the k-th number of the edge list on a sheet (-1 when the list is shorter).
Reference EdgeReference(const CCatV5Part& part, bool sheet, int pairs, int edgeId, std::size_t k,
                        const std::vector<int>& edgeNumbers, int sheetKind) {
  if (sheet) {
    const long long label =
        k < edgeNumbers.size() ? static_cast<long long>(edgeNumbers[k]) + kSheetEdgeLabelOffset : -1;
    return {sheetKind, label, 0};
  }
  const std::pair<double, double> faces = FacesOf(part, pairs, edgeId);
  return {kEdgeByFaces, Nearest(faces.first), Nearest(faces.second)};
}

// The order in which a body writes the annotations of its faces and edges, with
// the shell builder's face pairs of each edge kind.
struct AnnotationDrain {
  CCatV5Part::AnnotationKind kind;
  bool edge;
  int pairs;
};
constexpr AnnotationDrain kAnnotationDrainOrder[] = {
    {CCatV5Part::kAnnotationText, false, 0},
    {CCatV5Part::kAnnotationFlagNote, false, 0},
    {CCatV5Part::kAnnotationGeometricalTolerance, false, 0},
    {CCatV5Part::kAnnotationRoughness, false, 0},
    {CCatV5Part::kAnnotationText, true, 3},
    {CCatV5Part::kAnnotationFlagNote, true, 4},
    {CCatV5Part::kAnnotationGeometricalTolerance, true, 5},
    {CCatV5Part::kAnnotationRoughness, true, 7},
    {CCatV5Part::kAnnotationDatumElement, true, 1},
    {CCatV5Part::kAnnotationDatumElement, false, 0},
    {CCatV5Part::kAnnotationDatumTarget, true, 2},
    {CCatV5Part::kAnnotationDatumTarget, false, 0},
};

// Geometry types of the annotation's component and user surface.
constexpr int kFaceGeometry = 10;
constexpr int kEdgeGeometry = 12;

bool LabelFits(long long label) {
  return label >= catv5::brep::kMinLocationLabel && label <= catv5::brep::kMaxLocationLabel;
}

// One annotation of a face or an edge: the set-up of the part's first
// annotation, the access chain, then the annotation with its geometry links.
// The geometric component's number, or -1 with nothing written.
int DrainAnnotation(CBodyEntity& body, CCatV5Part& part, bool sheet, const AnnotationDrain& row, int key, int edgeId,
                    AnnotationCopy& copy, int number, int resultObject) {
  const int s = resultObject;
  std::pair<double, double> faces = kNoFaces;
  long long first = key;
  long long second = 1;
  if (row.edge && !sheet) {
    faces = FacesOf(part, row.pairs, edgeId);
    first = Nearest(faces.first);
    second = Nearest(faces.second);
  } else if (row.edge) {
    faces = FacesOf(part, row.pairs, edgeId);
    first = static_cast<long long>(key) + kSheetEdgeLabelOffset;
  }
  if (!LabelFits(first) || !LabelFits(second)) {
    TraceLine("pending annotation of %s %d left out: %lld and %lld are not both numbers of up to five digits\n",
              row.edge ? "edge" : "face", key, first, second);
    return -1;
  }
  // The set-up comes first, so that the geometric component follows the chain.
  part.RunAnnotationSetup();
  int chain = -1;
  if (!row.edge) {
    chain = catv5::brep::BuildFaceChain(part, s, static_cast<int>(first),
                                        sheet ? catv5::brep::kSheetFaceFeatureFlags
                                              : catv5::brep::kSolidFaceFeatureFlags);
  } else if (!sheet) {
    chain = catv5::brep::BuildSolidEdgeChain(part, s, static_cast<int>(first), static_cast<int>(second));
  } else {
    const bool border = faces.first == -1.0 || faces.second == -1.0;
    chain = catv5::brep::BuildSheetEdgeChain(part, s, static_cast<int>(first), border);
  }
  if (chain < 1) return -1;
  // The access feature's own group over the face or edge.
  if (!row.edge && first <= static_cast<long long>(part.m_faceIds.size())) {
    body.AddAccessGroup(chain, static_cast<int>(first), part.m_faceIds[static_cast<std::size_t>(first - 1)]);
  } else if (row.edge) {
    body.AddAccessGroup(chain, 0, edgeId);
  }
  catv5::annotations::GeometryTarget target;
  target.componentType = row.edge ? kEdgeGeometry : kFaceGeometry;
  // A text on a solid's edge is tied to an edge-like user surface.
  target.surfaceType = row.edge && !sheet && row.kind == CCatV5Part::kAnnotationText ? kEdgeGeometry : kFaceGeometry;
  target.reference = static_cast<std::uint32_t>(chain);
  target.feature = static_cast<std::uint32_t>(s);
  int component = 0;
  const int feature = catv5::annotations::WriteDrainedAnnotation(part, target, row.kind, copy, component);
  if (feature < 1) return -1;
  part.m_annotationObjectIds.emplace(number, feature);
  return component;
}

// Runs fn(key, edge id, copy, number) over the kind's pending annotations, the
// companion maps read in step.
template <typename F>
void ForPending(const CCatV5Part& part, const AnnotationDrain& row, F fn) {
  const auto& copies = row.edge ? part.BuiltEdgeAnnotations(row.kind) : part.BuiltFaceAnnotations(row.kind);
  const auto& numbers =
      row.edge ? part.BuiltEdgeAnnotationNumbers(row.kind) : part.BuiltFaceAnnotationNumbers(row.kind);
  const auto& byId = part.BuiltEdgeAnnotationsByIndex(row.kind);
  auto number = numbers.begin();
  auto id = byId.begin();
  for (auto it = copies.begin(); it != copies.end(); ++it) {
    const int n = number != numbers.end() ? (number++)->second : 0;
    int edgeId = 0;
    if (row.edge && id != byId.end()) edgeId = (id++)->first;
    if (it->second != nullptr) fn(it->first, edgeId, *it->second, n);
  }
}

}  // namespace

void CBodyEntity::HandlePendingFaceEdgeItems(int resultObject) {
  if (Part() == nullptr) return;
  CCatV5Part& part = *Part();
  const int s = resultObject;
  // The same test that gave the header its "_FtrList".
  const bool listed = part.HasPendingFaceEdgeItems();

  for (const auto& [face, setId] : part.BuiltFaceSelectionSets()) {
    FileMember(part, setId, s, {kFaceReference, face, 0}, "face in a selection set", face);
  }
  for (const auto& [face, name] : part.BuiltFacePublications()) {
    Publish(part, s, {kFaceReference, face, 0}, name, "published face", face);
  }
  std::size_t k = 0;
  for (const auto& [edgeId, setId] : part.BuiltEdgeSelectionSets()) {
    const Reference reference =
        EdgeReference(part, m_sheet, kSelectionSetFacePairs, edgeId, k++, part.m_selectedEdges, kSheetEdgeMember);
    FileMember(part, setId, s, reference, "edge in a selection set", edgeId);
  }
  k = 0;
  for (const auto& [edgeId, name] : part.BuiltEdgePublications()) {
    const Reference reference =
        EdgeReference(part, m_sheet, kPublicationFacePairs, edgeId, k++, part.m_publishedEdges, kFaceReference);
    Publish(part, s, reference, name, "published edge", edgeId);
  }

  // Colour features: a face's colour takes its transparency along; transparencies
  // of faces without a colour follow. Each chain built counts one item.
  part.m_featureListMemberCount = 0;
  const bool sectioned = part.m_releaseIndex >= 7;
  std::string list;
  auto colourChain = [&](const K7RColor& colour, int face, int transparency) {
    if (!Fits(face) || face < catv5::brep::kMinLocationLabel) {
      TraceLine("pending colour of face %d left out: its number does not fit five digits\n", face);
      return;
    }
    const int feature = catv5::brep::BuildColourChain(part, &colour, s, transparency, face);
    if (feature < 0) return;
    ++part.m_featureListMemberCount;
    list += part.EncodeIntHex(feature);
    if (sectioned) list += "81";
  };
  std::multimap<int, int> transparencies = part.BuiltFaceTransparencies();
  for (const auto& [face, colour] : part.BuiltFaceColors()) {
    int transparency = -1;
    if (const auto own = transparencies.find(face); own != transparencies.end()) {
      transparency = own->second;
      transparencies.erase(own);
    }
    colourChain(colour, face, transparency);
  }
  const K7RColor noColour{-1, -1, -1};
  for (const auto& [face, transparency] : transparencies) colourChain(noColour, face, transparency);

  // Annotations: a chain, a component and the annotation each, kind by kind.
  std::size_t leftOut = 0;
  for (const AnnotationDrain& row : kAnnotationDrainOrder) {
    ForPending(part, row, [&](int key, int edgeId, AnnotationCopy& copy, int number) {
      if (!catv5::annotations::WrittenOnGeometry(row.kind, copy)) {
        ++leftOut;
        return;
      }
      const int component = DrainAnnotation(*this, part, m_sheet, row, key, edgeId, copy, number, s);
      if (component < 1) return;
      ++part.m_featureListMemberCount;
      list += part.EncodeIntHex(component);
      if (sectioned) list += "81";
    });
  }
  if (leftOut > 0) {
    TraceLine("pending annotations of body object %d left out: %zu (no annotation writer)\n", s, leftOut);
  }

  m_featureListItems = part.m_featureListMemberCount;
  if (listed) AddFeatureList(list.c_str(), s);
  part.ClearPendingFaceEdgeItems();
}

int CBodyEntity::AddFeatureList(const char* listText, int objectId) {
  if (Part() == nullptr || objectId < 1 || static_cast<std::size_t>(objectId) > Part()->m_partSpecObjects.size()) {
    return 0;
  }
  SpecObjectEntry& entry = *Part()->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1];
  SpecObjectData& data = *entry.Data;
  // Up to release index 6 the list takes the place of the placeholder attribute.
  if (Part()->m_releaseIndex > 6 || data.Attributes.empty()) data.Attributes.emplace_back();
  SpecAttributeRecord& attribute = Part()->m_releaseIndex > 6 ? data.Attributes.back() : data.Attributes.front();
  attribute.Name = "_FtrList";
  attribute.TypeCode = Part()->EncodeIntHex(Part()->m_featureListMemberCount) + "81";
  attribute.Value = std::string(listText != nullptr ? listText : "") + "FE";
  return 0;
}
