// Formatting helpers shared by the journal records.
#include "journal/JournalFormat.h"

#include <charconv>
#include <string_view>

#include "core/document/CatiaV5File.h"
#include "core/document/JournalText.h"

namespace catv5::journal {

namespace {

// Fixed notation with the given decimals, as printf's "%.Nf" gives it in the
// "C" locale (to_chars never reads the locale). The largest double takes 309
// digits before the point, so the buffer always holds the whole text.
void AppendFixed(std::string& out, double value, int decimals) {
  // The longest text is a sign, 309 digits, a point and the 16 decimals of AppendReal, 327
  // characters in all. A caller asking for far more decimals would need a larger buffer.
  char text[400];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A failed conversion appends nothing, so the caller's tags would enclose an empty value.
  // Infinity and NaN are not failures: they come out as words instead of digits.
  if (result.ec == std::errc()) out.append(text, result.ptr);
}

// The separator goes in front of each value except the first, so none is left at the end: 1, 2 and
// 3 give "1,2,3", and one value has no separator.
template <typename T, typename Append>
void AppendJoined(std::string& out, std::span<const T> values, std::string_view separator, Append append) {
  bool first = true;
  for (const T& value : values) {
    if (!first) out += separator;
    first = false;
    append(out, value);
  }
}

// The unsigned parameter matters: as a signed char, a byte from 0x80 up would be negative, fall
// below 0x20 and be dropped, which would damage multi-byte text.
bool IsDroppedControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

void AppendInt(std::string& out, int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code needs no check.
  char text[16];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void AppendByte(std::string& out, std::uint8_t value) { AppendInt(out, value); }

// Sixteen decimals is an absolute precision: 1e-20 is written as zero.
void AppendReal(std::string& out, double value) { AppendFixed(out, value, 16); }

// Takes a double, so a float argument is widened, which loses nothing, before it is rounded to six
// decimals.
void AppendFloat(std::string& out, double value) { AppendFixed(out, value, 6); }

void AppendIntList(std::string& out, std::span<const int> values) {
  AppendJoined(out, values, ",", [](std::string& o, int v) { AppendInt(o, v); });
}

void AppendRealList(std::string& out, std::span<const double> values) {
  AppendJoined(out, values, ",", [](std::string& o, double v) { AppendReal(o, v); });
}

void AppendFloatList(std::string& out, std::span<const float> values) {
  AppendJoined(out, values, ",", [](std::string& o, float v) { AppendFloat(o, v); });
}

void AppendVector(std::string& out, const K7RVector& vector) {
  const double values[] = {vector.x, vector.y, vector.z};
  AppendRealList(out, values);
}

void AppendLimit(std::string& out, const K7RLimit& limit) {
  const double values[] = {limit.first, limit.second};
  AppendRealList(out, values);
}

void AppendTransform(std::string& out, const K7RTransform* transform) {
  OpenTag(out, "Transform");
  if (transform == nullptr) {
    out += "No Transform";
  } else {
    // The separator has a space on each side, unlike the bare comma of the other lists, and the
    // values have six decimals instead of sixteen.
    AppendJoined(out, std::span<const double>(transform->m), " , ",
                 [](std::string& o, double v) { AppendFloat(o, v); });
  }
  CloseTag(out, "Transform");
}

std::string EntityNameLine(const char* name) {
  std::string line = "<EN>";
  if (name == nullptr) {
    line += "Default";
  } else {
    AppendHostText(line, name);
  }
  line += "</EN>";
  return line;
}

void AppendHostText(std::string& out, const char* text) {
  if (text == nullptr) return;
  // Control characters are removed before the escaping because XML 1.0 does not allow them even as
  // character references, so escaping could not rescue them.
  std::string kept;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!IsDroppedControl(static_cast<unsigned char>(*p))) kept += *p;
  }
  AppendXmlEscaped(out, kept);
}

void AppendIntElement(std::string& out, const char* tag, int value) {
  OpenTag(out, tag);
  AppendInt(out, value);
  CloseTag(out, tag);
}

void AppendRealElement(std::string& out, const char* tag, double value) {
  OpenTag(out, tag);
  AppendReal(out, value);
  CloseTag(out, tag);
}

void AppendWordElement(std::string& out, const char* tag, const char* word) {
  OpenTag(out, tag);
  // The word goes in without escaping and must not be null. Fixed words belong here; text from the
  // host goes through AppendTextElement.
  out += word;
  CloseTag(out, tag);
}

void AppendTextElement(std::string& out, const char* tag, const char* text) {
  OpenTag(out, tag);
  AppendHostText(out, text);
  CloseTag(out, tag);
}

void AppendRgbElement(std::string& out, const char* tag, int red, int green, int blue) {
  const int values[] = {red, green, blue};
  OpenTag(out, tag);
  AppendIntList(out, values);
  CloseTag(out, tag);
}

const char* YesNoWord(int flag) { return flag == 1 ? "Yes" : "No"; }

const char* TrueFalseWord(int flag) { return flag == 1 ? "true" : "false"; }

const char* OnOffWord(int flag) { return flag == 1 ? "ON" : "OFF"; }

// Tests against 0, whereas the flag words above test against 1: a value of 2 is "TRUE" here but
// "false" from TrueFalseWord.
const char* BooleanWord(int value) { return value == 0 ? "FALSE" : "TRUE"; }

const char* VisibilityWord(int visibility) { return visibility == 0 ? "K7R_HIDE" : "K7R_SHOW"; }

// Differs from VisibilityWord for values other than 0 and 1: 2 gives K7R_HIDE here and K7R_SHOW
// there, so the two cannot be exchanged.
const char* ShownAtOneWord(int visibility) { return visibility == 1 ? "K7R_SHOW" : "K7R_HIDE"; }

const char* InfiniteLineWord(int lineType) {
  return lineType == 0 ? "K7R_INFINITELINE_BOTHDIRECTION" : "K7R_INFINITELINE_ONEDIRECTION";
}

const char* CameraTypeWord(int cameraType) { return cameraType == 1 ? "K7R_PARALLEL" : "K7R_PERSPECTIVE"; }

const char* PartSourceWord(int source) {
  switch (source) {
    case 1: return "K7R_MADE";
    case 2: return "K7R_BOUGHT";
    default: return "K7R_UNKNOWN";
  }
}

void WriteRecord(CCatiaV5File* document, const char* type, int eid, const std::string& extra,
                 const std::string& body) {
  if (document == nullptr) return;
  // The texts are passed as C strings, so a zero byte inside one would end it early. The pointers
  // belong to the caller's strings and hold for the duration of this call.
  document->WriteJournalRecord(type, eid, extra.c_str(), body.c_str());
}

void OpenTag(std::string& out, const char* tag) {
  out += '<';
  out += tag;
  out += '>';
}

void CloseTag(std::string& out, const char* tag) {
  out += "</";
  out += tag;
  out += '>';
}

// The six-decimal counterpart of AppendRealElement. Swapping the two changes the number of digits
// in the record, not its tags.
void AppendFloatElement(std::string& out, const char* tag, double value) {
  OpenTag(out, tag);
  AppendFloat(out, value);
  CloseTag(out, tag);
}

void AppendFloatListElement(std::string& out, const char* tag, std::span<const float> values) {
  OpenTag(out, tag);
  AppendFloatList(out, values);
  CloseTag(out, tag);
}

// The order of the calls is the order of the fields in the output, and both kinds of material
// record inherit any change made here.
void AppendCgrMaterialFields(std::string& out, const K7RCGRMaterial& m) {
  AppendFloatElement(out, "AmbientCoef", m.ambientCoefficient);
  AppendFloatElement(out, "SpecularExpt", m.specularExponent);
  AppendFloatElement(out, "SpecularCoef", m.specularCoefficient);
  AppendFloatElement(out, "DiffuseCoef", m.diffuseCoefficient);
  AppendFloatElement(out, "TransparencyCoef", m.transparencyCoefficient);
  AppendFloatElement(out, "ReflectivityCoef", m.reflectivityCoefficient);
  // The texture planes further down are written whatever this flag says, so a "No" does not
  // shorten the record.
  AppendWordElement(out, "IsTexture", YesNoWord(m.textureFlag));
  AppendFloatListElement(out, "AmbientColor", m.ambient);
  AppendFloatListElement(out, "DiffuseColor", m.diffuse);
  AppendFloatListElement(out, "SpecularColor", m.specular);
  AppendFloatListElement(out, "BlendColor", m.blend);
  AppendFloatListElement(out, "PlanarS", m.texturePlaneS);
  AppendFloatListElement(out, "PlanarT", m.texturePlaneT);
  AppendFloatListElement(out, "PlanarR", m.texturePlaneR);
  AppendFloatListElement(out, "PlanarQ", m.texturePlaneQ);
}

}  // namespace catv5::journal
