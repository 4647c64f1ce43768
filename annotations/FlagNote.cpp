// A flag note of a part: the TPS feature "CATTPSFlagNote" in the part spec
// list, its URLs as document link templates (one per URL, reused through the
// URL map) and, in the first annotation list, its "DrwText" body (the name
// lines as rich text), activity, implicit leader, annotation position, frame
// and leaders. The body cites its companions by number before they exist, so
// the order of the writes is part of the format. The feature writer is shared
// with the product (ProductFlagNote.cpp), which passes its own lists and numbers.
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "annotations/HexFields.h"
#include "catv5/K7RAnnotation.h"
#include "core/document/DocumentUtilities.h"
#include "core/document/SpecValueEncoders.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// The 23 bytes that open a part's URL template and close a product's.
constexpr const char* kUrlTemplateHead = "9F2200000000220000000023010000002100002100009F";
constexpr const char* kUrlTemplateLocation = "E00200000000220A000000E0030000000022";
// The release index that names the first flag note "Flag Note.1".
constexpr int kShortNameIndex = 2;
// The "FlagNoteBloc" has a slot per URL, this many in all.
constexpr int kFlagNoteSlots = 50;

constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};

using catv5::annotations::hex::U32;

std::string U16(std::size_t value) {
  std::string hex;
  AppendHexU16(static_cast<std::uint16_t>(value), hex);
  return hex;
}

// A name with its one-byte length before it.
std::string CountedName(std::string_view name) {
  std::string hex;
  AppendHexByte(static_cast<std::uint8_t>(name.size()), hex);
  return hex + TextHex(name);
}

const char* UrlOf(const K7RDrwFlagNote& note, int i) { return note.links[i] != nullptr ? note.links[i] : ""; }

}  // namespace

namespace catv5::annotations {

std::string FlagNoteLinkTemplate(const char* url, bool product) {
  const std::string_view text = url != nullptr ? url : "";
  const std::size_t lk = text.size();
  // Each length counts the bytes after its own field.
  const std::string file = "01" + CountedName("File") + CountedName("CATUnloadable") + U16(lk) +
                           ::EncodeTextHex(std::string(text).c_str()).value_or("");
  const std::string afterDocId = CountedName("DocId") + U16(lk + 22) + file;
  const std::string record = "016F00000000" + CountedName("GenericLocate") + U32(static_cast<std::uint32_t>(lk + 30)) +
                             afterDocId;
  const std::string location =
      std::string(kUrlTemplateLocation) + U32(static_cast<std::uint32_t>(lk + 54)) + PrefixHexBytes(record);
  return product ? location + kUrlTemplateHead : kUrlTemplateHead + location;
}

std::string FlagNoteBlocValue(const CCatiaV5File& document, const int* numbers, int count, bool late, bool first) {
  if (numbers == nullptr || count < 0) count = 0;
  if (count > K7RDrwFlagNote::kLinkSlots) count = K7RDrwFlagNote::kLinkSlots;
  std::string value = late ? "8181818181B3" : "B3";
  for (int i = 0; i < count; ++i) value += document.EncodeIntHex(numbers[i]) + (late ? "E8016F81" : "E8016F");
  for (int i = count; i < kFlagNoteSlots; ++i) value += late ? "FE81" : "FE";
  return value + (late ? "4081" : first ? "8181" : "81");
}

bool FlagNoteUrlsFit(const K7RDrwFlagNote& note) {
  for (int i = 0; i < note.linkCount && i < K7RDrwFlagNote::kLinkSlots; ++i) {
    if (note.links[i] != nullptr && std::strlen(note.links[i]) > kMaxUrlLength) return false;
  }
  return true;
}

int WriteFlagNoteOnGeometry(CCatV5Part& part, K7RDrwFlagNote* copy, const GeometryTarget&) {
  return part.AddTPSFlagNote(copy, false);
}

std::uint32_t WriteFlagNoteFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwFlagNote& copy, int r,
                                   const std::string& typeName, bool standalone, int set, const char* draftingPrefix,
                                   const std::function<int(const char* url)>& urlNumber,
                                   const std::function<std::uint32_t()>& body) {
  NewObject object = BeginObject(specs);
  const std::uint32_t n = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = typeName;
  h.EarlyType = "CATTPSFlagNote";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";

  const std::string shift = document.EncodeRealHex(copy.viewSet.shiftDistance);
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  h.DataBlocks.push_back(
      Block("AnnotBloc", "CATTPSAnnotData", r <= 6 ? "82" + shift + "82FE81" : "8182" + shift + "81818182FE814481"));

  // Each URL's template is written once; later flag notes cite its number.
  int links = copy.linkCount;
  if (links < 0) links = 0;
  if (links > K7RDrwFlagNote::kLinkSlots) links = K7RDrwFlagNote::kLinkSlots;
  int numbers[K7RDrwFlagNote::kLinkSlots] = {};
  for (int i = 0; i < links; ++i) numbers[i] = urlNumber(UrlOf(copy, i));
  h.DataBlocks.push_back(
      Block("FlagNoteBloc", "CATTPSFlagNoteData", FlagNoteBlocValue(document, numbers, links, r >= 7, r == 0)));

  if (r >= 1) {
    SpecLinkRecord text = Block("TextBloc", "CATTPSTextData", std::string());
    const bool hidden = copy.hiddenText != nullptr;
    if (hidden) text.Text = std::string(copy.hiddenText);
    if (r >= 7) {
      text.ValueHex = hidden ? "818182" : "81818236";
      text.TailHex = "8181810881";
    } else if (hidden) {
      text.ValueHex = "82";
      text.TailHex = "81";
    } else {
      text.ValueHex = "820181";
    }
    h.DataBlocks.push_back(std::move(text));
    h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", NonSemanticReleaseValue(r)));
  }

  const std::uint32_t d = body();

  const std::string geometry = standalone ? std::string("FE") : document.EncodeIntHex(static_cast<int>(n) - 2);
  FinishTpsFeature(specs, std::move(object), r, geometry, d, "FEFE", set, 3, copy.viewSet.parallelToScreen != 0,
                   draftingPrefix);
  return n;
}

}  // namespace catv5::annotations

int CCatV5Part::AddTPSFlagNote(K7RDrwFlagNote* copy, bool standalone) {
  const int r = m_releaseIndex;
  const int counter = ++m_annotationCounters[kFlagNoteCounter];
  const std::string typeName =
      (r == kShortNameIndex ? std::string("Flag Note.") : std::string("75a60f98400611d3a92c006094b99c4b.")) +
      std::to_string(counter);
  AddPartSpecName("AnnotationFlag");
  // A new URL's template joins the document's list; its number is its place + 10.
  const auto urlNumber = [this](const char* url) {
    auto found = m_flagNoteUrlNumbers.find(std::string_view(url));
    if (found == m_flagNoteUrlNumbers.end()) {
      m_linkEntries.push_back(FlagNoteLinkTemplate(url, false));
      found = m_flagNoteUrlNumbers.emplace(url, static_cast<int>(m_linkEntries.size()) + 10).first;
    }
    return found->second;
  };
  std::uint32_t d = 0;
  const std::uint32_t n = WriteFlagNoteFeature(
      *this, m_partSpecObjects, *copy, r, typeName, standalone, m_annotationReleaseObjectId, kDraftingLinkPrefix,
      urlNumber, [&] { return d = static_cast<std::uint32_t>(AddDrwFlagNote(copy)); });
  AddActivity();
  WriteAnnotationCompanions(PartDraftingList(*this), copy->viewSet, copy->textProperties.frameType, n, d);
  return static_cast<int>(n);
}

int CCatV5Part::AddDrwFlagNote(K7RDrwFlagNote* copy) {
  // The text's body of the name lines, without the orientation link.
  return AddDrwTextBody(copy->textProperties, copy->viewSet, copy->nameLineCount, copy->nameLines, false);
}
