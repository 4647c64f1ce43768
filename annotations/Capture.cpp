// A capture of a part: the "CATTPSCapture" feature N in the part spec list,
// made from a checked copy of the host's capture, with placeholders that the
// save fills with the captured annotations and bodies; from release index 6
// also its "DrwText" body in the first annotation list (the capture's name as
// rich text), its activity and, for a capture acting in 3D, its leader and frame.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/HexFields.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// A named view is referenced by this head, the host's view id plus one as a U32, and the tail
// below. AddTPSCapture puts the three together when the id is 1 or more and writes "FE" otherwise.
constexpr const char* kNamedViewHead = "E5330000001103225861540000096C46D255EC000005FF07000000050009";
constexpr const char* kNamedViewTail = "0543415449410C00000000000000000000040000000081";
// Closes the link to the drafting body, after kDraftingLinkPrefix and the body's number. It is
// used from index 6 on, when there is a body to link to.
constexpr const char* kBodyLinkTail = "0543415449410C000000000000000000000406F1EB4B81";
constexpr double kDefaultCaptureHeight = 3.5;
// From this release index a capture copies its display fields and has a drafting body.
constexpr int kFirstFullIndex = 6;
// Layer numbers a capture may name, and the longest layer name it keeps.
constexpr int kLastLayer = 999;
// The test against this limit is strict, so 255 characters is the longest name kept. A longer name
// is dropped whole, not cut, while its layer number still counts.
constexpr std::size_t kLayerNameLimit = 256;

using catv5::annotations::hex::U32;
constexpr auto& Byte = catv5::annotations::hex::B8;

// The copy comes from strdup, so it must be released with std::free, as AddTPSCapture does when it
// replaces the name. Null stays null, which lets callers keep telling "no text" from an empty
// text.
char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  char* copy = strdup(text);
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

bool Channel(int value) { return value >= 0 && value <= 255; }

// The checked copy the writer works on. Of the view set only the scalar fields
// are taken: the capture never writes leaders, and the host keeps its own.
std::unique_ptr<K7RCapture> CheckedCopy(const K7RCapture& given, int releaseIndex, int viewCounter) {
  // A field that is not assigned below keeps the default that K7RCapture starts with. This is how
  // a rejected value, or one that the release index does not use, is kept from the writer.
  auto copy = std::make_unique<K7RCapture>();
  copy->currentState = given.currentState;
  K7RViewSet& v = copy->viewSet;
  const K7RViewSet& g = given.viewSet;
  std::memcpy(v.viewPlane, g.viewPlane, sizeof v.viewPlane);
  v.leaderPosition[0] = g.leaderPosition[0];
  v.leaderPosition[1] = g.leaderPosition[1];
  v.shiftDistance = g.shiftDistance;
  v.annotationPosition[0] = g.annotationPosition[0];
  v.annotationPosition[1] = g.annotationPosition[1];
  v.anchorPosition = g.anchorPosition;
  v.leaderFlag = g.leaderFlag;
  v.parallelToScreen = g.parallelToScreen;
  copy->namedViewId = given.namedViewId;
  copy->name = CopyText(given.name);
  if (releaseIndex >= kFirstFullIndex) {
    copy->threeDState = given.threeDState;
    copy->visibility = given.visibility;
    // Number and name are checked together: a layer outside 0..999 also loses its name, because a
    // name is looked at only once its number has passed.
    if (given.layer >= 0 && given.layer <= kLastLayer) {
      copy->layer = given.layer;
      if (given.layerName != nullptr && given.layerName[0] != '\0' &&
          std::strlen(given.layerName) < kLayerNameLimit) {
        copy->layerName = CopyText(given.layerName);
      }
    }
    copy->hiddenText = CopyText(given.hiddenText);
    const K7RTextProperties& gp = given.textProperties;
    K7RTextProperties& p = copy->textProperties;
    p.bold = gp.bold;
    p.italic = gp.italic;
    p.underline = gp.underline;
    // A colour is taken as a whole or not at all. For example, 255, 0, 300 fails on the last
    // channel, so all three text channels keep their defaults.
    if (Channel(gp.textRed) && Channel(gp.textGreen) && Channel(gp.textBlue)) {
      p.textRed = gp.textRed;
      p.textGreen = gp.textGreen;
      p.textBlue = gp.textBlue;
    }
    p.fontName = CopyText(gp.fontName);
    // Written as "greater than zero" so that zero, negative and not-a-number heights all end up at
    // the default.
    p.characterHeight = gp.characterHeight > 0.0 ? gp.characterHeight : kDefaultCaptureHeight;
    p.frameType = gp.frameType;
    if (Channel(gp.frameRed) && Channel(gp.frameGreen) && Channel(gp.frameBlue)) {
      p.frameRed = gp.frameRed;
      p.frameGreen = gp.frameGreen;
      p.frameBlue = gp.frameBlue;
    }
    copy->manageHideShowBody = given.manageHideShowBody;
  }
  // The active state and the clipping plane are taken only once the part's annotation view counter
  // is above zero. Before that a capture is written with the default states, whatever the host
  // asked for.
  if (viewCounter > 0) {
    copy->activeViewState = given.activeViewState;
    copy->clippingPlane = given.clippingPlane;
  }
  return copy;
}

// The layer value of "VPGlobal"; a layer of 0..999 also joins the part's layers.
std::string LayerValue(CCatV5Part& part, const K7RCapture& copy) {
  // For a capture with a body this runs twice, first for the body in AddDrwCaptureText and then
  // for the feature, so AddLayer receives the same layer both times.
  const int visibility = static_cast<int>(copy.visibility);
  if (copy.layer < 0 || copy.layer > kLastLayer) return visibility != 0 ? "8EEA84C4FF00" : "8EEA84CDFF00";
  // Both tables are indexed by the layer divided by 256. With 999 as the last layer the index is
  // at most 3; a last layer above 1023 would read past their ends.
  static constexpr const char* kShown[] = {"04", "44", "84", "C4"};
  static constexpr const char* kHidden[] = {"0D", "4D", "8D", "CD"};
  const int high = copy.layer / 256;
  // The layer is split into a table entry and a low byte. Layer 300 with visibility 1 gives high 1
  // and remainder 44, so the value is "8EEA84", "44", Byte(44) and "00".
  std::string value = std::string("8EEA84") + (visibility == 1 ? kShown[high] : kHidden[high]) + Byte(copy.layer % 256) + "00";
  if (copy.layerName != nullptr && copy.layerName[0] != '\0') {
    // Control characters are blanked in a local string, so the name held by the capture copy is
    // not changed.
    std::string name = copy.layerName;
    BlankControlCharacters(name.data(), true);
    part.AddLayer(copy.layer, name.c_str());
  } else {
    part.AddLayer(copy.layer, nullptr);
  }
  return value;
}

}  // namespace

// Returns the number of the new feature. The capture is dereferenced at once and must not be null;
// a view of 0 means that the capture belongs to no view.
int CCatV5Part::AddTPSCapture(const K7RCapture* capture, std::uint32_t view) {
  const int r = m_releaseIndex;
  std::unique_ptr<K7RCapture> copy = CheckedCopy(*capture, r, m_annotationViewCounter);

  // Named captures count too: if the first two have names and the third has none, the third is
  // called "Capture.3".
  const int counter = ++m_captureCount;
  NewObject object = BeginObject(m_partSpecObjects);
  const std::uint32_t n = object.number;
  std::string name;
  if (copy->name != nullptr) {
    // A name already in use gets a suffix from its use count. If "Front" is found with a negative
    // count, the new capture becomes "Front_2" and 3 is stored, so the next one becomes "Front_3".
    const int id = FindFeatureName(copy->name);
    if (id >= 0) {
      int uses = GetNameUseCount(id);
      if (uses < 0) uses = 2;
      name = std::string(copy->name) + "_" + std::to_string(uses);
      SetNameUseCount(id, uses + 1);
    } else {
      name = copy->name;
    }
  } else {
    name = "Capture." + std::to_string(counter);
  }
  // The final name must be in the copy before AddDrwCaptureText runs, because the body shows
  // copy->name as its rich text. Without this step the text would lack the suffix, or a generated
  // name would be missing.
  std::free(copy->name);
  copy->name = CopyText(name.c_str());
  // Registered so that a later feature asking for the same name finds it and gets a suffix.
  AddFeatureName(name.c_str());

  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = name;
  h.EarlyType = "CATTPSCapture";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";
  AddPartSpecName("Capture");

  const bool active = copy->activeViewState == 1;
  const std::string a = active ? "82" : "81";
  const std::string c = copy->clippingPlane == 1 ? "82" : "81";
  const bool current = copy->currentState == 1;
  h.DataBlocks.push_back(Block("CaptureBloc", "CATTPSCaptureData",
                              r <= 6 ? (current ? "828281" : "828181")
                                     : (current ? "818181828281811081" : "818181828181811081")));
  h.DataBlocks.push_back(Block("CaptureViewBloc", "CATTPSCaptureViewData",
                               r <= 5 ? "8481" + a + c + "8181"
                                      : (r == 6 ? "8481" + a + c + "81" : "8181818481" + a + c + "81811081")));
  if (r >= kFirstFullIndex) {
    const bool threeD = copy->threeDState == 1;
    h.DataBlocks.push_back(
        Block("3DView", "CATTPSCaptureView3DData",
              r == 6 ? (threeD ? "8AE8E8E8E8E8E8E8E8E8828281" : "8AE8E8E8E8E8E8E8E8E8828181")
                     : (threeD ? "818AE8E8E8E8E8E8E8E8E881828281811481" : "818AE8E8E8E8E8E8E8E8E881828181811481")));
    h.DataBlocks.push_back(Block("AnnotBloc", "CATTPSAnnotData", r == 6 ? "82E882FE81" : "8182E881818182FE814481"));
    h.DataBlocks.push_back(Block("PartBodyBloc", "CATTPSCapturePartInstAndBodyData", ""));
    const bool hidden = copy->hiddenText != nullptr;
    // At index 6 a hidden text splits the value into "82" and "D50082828181"; without one, a
    // single value holds the same two parts with "01" between them. From index 7 the tail is the
    // same in both cases and only the end of the value changes.
    SpecLinkRecord text = Block("TextBloc", "CATTPSTextData", "");
    if (hidden) text.Text = copy->hiddenText;
    if (r == 6) {
      text.ValueHex = hidden ? "82" : "8201D50082828181";
      if (hidden) text.TailHex = "D50082828181";
    } else {
      text.ValueHex = std::string("818182") + (hidden ? "" : (r <= 8 ? "36" : "37"));
      text.TailHex = "81818108D50082828181";
    }
    h.DataBlocks.push_back(std::move(text));
  }

  // The body is made while the feature is still open, since the references below need its number.
  // The 0 used before index 6 is never written, because every use of b lies behind a test for
  // index 6 or later.
  const std::uint32_t b = r >= kFirstFullIndex ? static_cast<std::uint32_t>(AddDrwCaptureText(copy.get())) : 0;

  // The view reference: E(3) with a view (E(2) without), the named view or
  // "FE", then the view (twice when it is the active one) or "FE".
  const std::string withView = EncodeIntHex(view != 0 ? 3 : 2);
  const std::string namedView =
      copy->namedViewId >= 1 ? kNamedViewHead + U32(static_cast<std::uint32_t>(copy->namedViewId) + 1) + kNamedViewTail
                             : std::string("FE");
  const std::string v = EncodeIntHex(static_cast<int>(view));
  // Take view 12: an active capture writes E(12) twice, an inactive one "FE" and then E(12).
  // Without a view a single "FE" remains, matching the 2 in withView.
  const std::string viewPart = view != 0 ? (active ? v : std::string("FE")) + v : std::string("FE");
  SpecObjectData& d = object.D();
  if (r <= 6) {
    d.Path = "FEFE";
    d.Attributes.emplace_back();
    // In all four cases type code and value joined together read "83", withView, namedView,
    // viewPart and "81". The cases differ only in where the cut falls: without a named view, the
    // leading "FE" entries belong to the type code.
    SpecAttributeRecord reference;
    if (copy->namedViewId >= 1) {
      reference.TypeCode = "83" + withView;
      reference.Value = namedView + viewPart;
    } else if (view != 0 && active) {
      reference.TypeCode = "83" + withView + "FE";
      reference.Value = v + v;
    } else if (view != 0) {
      reference.TypeCode = "83" + withView + "FEFE";
      reference.Value = v;
    } else {
      reference.TypeCode = "83" + withView + "FEFE";
    }
    // Each reference list ends with the count of its second list (none), as from index 7.
    reference.Value += "81";
    d.Attributes.push_back(std::move(reference));
    if (r == 6) {
      SpecAttributeRecord body;
      body.TypeCode = "8582";
      body.Value = std::string(kDraftingLinkPrefix) + U32(b) + kBodyLinkTail + "81";
      d.Attributes.push_back(std::move(body));
    }
  } else {
    d.ClassSlot = r == 7 ? 0 : 16;
    const std::string set = EncodeIntHex(m_annotationReleaseObjectId);
    d.Path = r <= 10 ? "FE" + set : set;
    // One value for each of the six data blocks, in the order they were added above. The second
    // holds the view reference for "CaptureViewBloc" and the fourth the body link for "AnnotBloc",
    // so adding or moving a block means changing this list as well.
    for (std::string value : {std::string(), withView + namedView + viewPart + "8102", std::string(),
                              "82" + std::string(kDraftingLinkPrefix) + U32(b) + kBodyLinkTail + "8102", std::string(),
                              std::string()}) {
      SpecLinkRecord block;
      block.ValueHex = std::move(value);
      d.BlockValues.push_back(std::move(block));
    }
  }

  if (r >= kFirstFullIndex) {
    SpecPropertyRecord manage;
    manage.Name = "TPSManageHideShowBody";
    manage.Value = copy->manageHideShowBody == 1 ? "8382" : "8381";
    object.entry->Properties.push_back(std::move(manage));
    SpecPropertyRecord global;
    global.Name = "VPGlobal";
    global.Value = LayerValue(*this, *copy);
    object.entry->Properties.push_back(std::move(global));
    // The count is 129 plus the number of properties: 131 with the two added here, 129 with none.
    // A further property has to raise it.
    object.entry->PropertyCount = 131;
  } else {
    object.entry->PropertyCount = 129;
  }
  Append(m_partSpecObjects, std::move(object));
  // These five lists grow together, one entry per capture, so the same index means the same
  // capture in each. Skipping one push would shift all later captures in that list.
  m_captureObjectIds.push_back(static_cast<int>(n));
  m_captureAnnotationLists.emplace_back();
  m_captureBodyLists.emplace_back();
  m_captureAnnotationSets.emplace_back();
  m_captureBodySets.emplace_back();

  if (r >= kFirstFullIndex) {
    // The order of these calls is fixed by the links already written in the body: the activity is
    // expected at b + 1, the leader at b + 2, and the frame after whichever of them came last.
    AddActivity();
    if (copy->threeDState == 1) {
      if (copy->viewSet.leaderFlag == 1) {
        const double origin[] = {0.0};
        AddDrwLeader(1, origin, origin, static_cast<int>(b), b, 0, 0, nullptr, 0, 1, 1);
      }
      if (copy->textProperties.frameType != 0) AddDrwAnnFrame(copy->textProperties.frameType, b);
    }
  }
  copy.reset();
  // The journal receives the host's own capture with its original name and values, not the checked
  // copy, which is gone by now.
  if (m_journalOn != 0) JournalCapture(capture, view);
  return static_cast<int>(n);
}

// Expects a checked copy whose name is already final and not null. The returned body number is
// what the caller links to and what the activity, leader and frame follow.
int CCatV5Part::AddDrwCaptureText(const K7RCapture* copy) {
  DraftingSubObject o(*this, "DrwText", "72", 21);
  const int r = o.R();
  const std::uint32_t body = o.Number();
  const K7RViewSet& v = copy->viewSet;
  const K7RTextProperties& p = copy->textProperties;
  const bool leader = v.leaderFlag == 1;
  const bool framed = p.frameType != 0;
  // The leader and the frame exist only for a capture acting in 3D; the links
  // name only objects that are made.
  const bool threeD = copy->threeDState == 1;
  const int anchor = v.anchorPosition >= 0 && v.anchorPosition <= 8 ? v.anchorPosition : kDefaultAnchorPosition;

  if (leader) {
    o.Attribute("AnnPositionY", "80381B0000E8C007", EncodeRealHex(v.annotationPosition[1]) + "FE");
    o.Attribute("AnnPositionX", "80371B0000E8C007", EncodeRealHex(v.annotationPosition[0]) + "FE");
  }
  o.Attribute("AssocPos", "80321B0000E8C41A", "FEFE");
  o.Attribute("AssocOri", "D9A0E9D41A04", "FEFE");
  o.Attribute("AnchorLeaderDelta", "80FD1A0000E8E007", "8381E60000000000000840E60000000000000840FE");
  o.Attribute("LeaderList", "800A1B0000E8E41A", "FEFE");
  if (framed) o.Attribute("GlobalTextFrame", "8094160000E8C01A", "FEFE");
  o.Attribute("InactivationFlag", "808A2F0000E8D41A", "FEFE");

  // The capture's name as rich text, in the capture's style.
  const RichTextProperties rtfProperties(p, true);
  K7RText line;
  line.text = copy->name;
  const std::string rtf = BuildRtfTextLines(rtfProperties.value, 1, &line);
  // Added with an empty value that is filled in further down through Attributes.back(). No other
  // attribute may be added in between, or the text would land in the wrong one.
  o.Attribute("RTFString", "80271B0000E8C012", "");
  // From index 7 the text joins the string table first, so the lookup below finds it and an id is
  // written. Earlier indexes write a text in full at its first use and add it afterwards, so only
  // a repeat of the same text is written as an id.
  if (r >= 7 && FindAnnotationString(rtf.c_str()) < 0) AddAnnotationString(rtf.c_str());
  const int id = FindAnnotationString(rtf.c_str());
  std::string rtfValue;
  if (id >= 1) {
    rtfValue = EncodeLengthHex(id) + "FE";
  } else {
    rtfValue = "00" + U32(static_cast<std::uint32_t>(rtf.size())) + EncodeTextHex(rtf.c_str()).value_or("") + "FE";
    AddAnnotationString(rtf.c_str());
  }
  o.Header().Attributes.back().Value = rtfValue;

  // The anchor is 0..8 here and is written counting from 1, so anchor 0 becomes E(1) and anchor 8
  // becomes E(9).
  o.Attribute("AnchorPos", "80FB1A0000E8C01C", o.E(anchor + 1) + "FE");
  // "TextGlobalParameter" shares the type code of "AnchorPos".
  o.Attribute("TextGlobalParameter", "80FB1A0000E8C01C", "800000000CFE");
  o.Attribute("VariableList", "D750E9F40B04", "FEFE");
  o.Attribute("DefinitionList", "80F51A0000E9E01204", "FEFE");
  o.Attribute("ObjectList", "80F71A0000E8F417", r <= 1 ? "FEFEFE" : "FEFE");
  o.Attribute("ENOVIATimeStamp", "8074390000E8E01C", "FEFEFE");

  if (r >= 8) o.Data(18, o.E(o.TypeId()) + o.E(body - 1));
  else o.Data(o.ClassSlot(8), o.E(body - 1) + "FE");
  const bool leaderMade = threeD && leader;
  // With body 40 the activity is 41, the leader 42 and the frame 43; without a leader the frame
  // moves up to 42. These numbers must agree with the order in which AddTPSCapture makes the
  // objects.
  if (leaderMade) o.Link("LeaderList", "8281" + o.E(body + 2) + (r >= 7 ? "81" : ""));
  if (threeD && framed) o.Link("GlobalTextFrame", o.E(leaderMade ? body + 3 : body + 2));
  o.Link("InactivationFlag", o.E(body + 1) + "FE");

  // A negative channel means that no full frame colour is set, and "FFFFFF" is written in its
  // place.
  const bool frameOk = p.frameRed >= 0 && p.frameGreen >= 0 && p.frameBlue >= 0;
  const std::string line8 = "8EEB8401" + (frameOk ? Byte(p.frameRed) + Byte(p.frameGreen) + Byte(p.frameBlue)
                                                  : std::string("FFFFFF"));
  return static_cast<int>(o.Finish({{"VPGlobal", LayerValue(*this, *copy)}, {"VPLine", line8}}));
}
