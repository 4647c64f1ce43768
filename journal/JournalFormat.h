// Formatting helpers shared by the journal records: numbers in the journal's
// printf conventions, host texts made safe for the markup, the written forms of
// vectors, limits, transforms, names and flags, and the record hand-off.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "catv5/K7RTessellation.h"
#include "catv5/K7RTypes.h"

class CCatiaV5File;
class K7RMaterial;

namespace catv5::journal {

// Appends the value in printf's "%d", "%u" (a byte), "%0.16f" or "%f" form,
// whole and as in the "C" locale, whatever the process or thread locale.
void AppendInt(std::string& out, int value);
void AppendByte(std::string& out, std::uint8_t value);
void AppendReal(std::string& out, double value);
void AppendFloat(std::string& out, double value);

// Values joined by "," with nothing after the last; an empty list appends nothing.
// Integers "%d", doubles "%0.16f", single-precision values "%f".
void AppendIntList(std::string& out, std::span<const int> values);
void AppendRealList(std::string& out, std::span<const double> values);
void AppendFloatList(std::string& out, std::span<const float> values);

// x, y, z, and a limit's (or 2D point's) two values, "%0.16f" joined by ",".
void AppendVector(std::string& out, const K7RVector& vector);
void AppendLimit(std::string& out, const K7RLimit& limit);

// "<Transform>" the 16 values row after row as "%f" joined by " , "
// "</Transform>"; "No Transform" between the tags for a null transform.
void AppendTransform(std::string& out, const K7RTransform* transform);

// The extra line of a named creation: "<EN>" name "</EN>", "Default" for a null
// name and nothing between the tags for an empty one.
std::string EntityNameLine(const char* name);

// Appends a host text: C0 control characters other than tab, line feed and
// carriage return are dropped and the markup characters escaped. Null appends nothing.
void AppendHostText(std::string& out, const char* text);

// "<tag>" value "</tag>" for an integer, a "%0.16f" double or a fixed word.
void AppendIntElement(std::string& out, const char* tag, int value);
void AppendRealElement(std::string& out, const char* tag, double value);
void AppendWordElement(std::string& out, const char* tag, const char* word);
// The same for a host text (an empty element for null).
void AppendTextElement(std::string& out, const char* tag, const char* text);

// "<tag>" red, green, blue as "%d" joined by "," "</tag>".
void AppendRgbElement(std::string& out, const char* tag, int red, int green, int blue);

// Fixed words of flags and enumerations. The two-valued flags take their first
// word exactly when the value is 1.
const char* YesNoWord(int flag);             // "Yes" / "No"
const char* TrueFalseWord(int flag);         // "true" / "false"
const char* OnOffWord(int flag);             // "ON" / "OFF"
// A file-property boolean: "FALSE" for 0, "TRUE" otherwise.
const char* BooleanWord(int value);
// "K7R_HIDE" for 0, "K7R_SHOW" for any other value.
const char* VisibilityWord(int visibility);
// "K7R_SHOW" for 1, "K7R_HIDE" for any other value (scene states).
const char* ShownAtOneWord(int visibility);
// "K7R_INFINITELINE_BOTHDIRECTION" for 0, "K7R_INFINITELINE_ONEDIRECTION" otherwise.
const char* InfiniteLineWord(int lineType);
// "K7R_PARALLEL" for 1, "K7R_PERSPECTIVE" otherwise.
const char* CameraTypeWord(int cameraType);
// "K7R_MADE" for 1, "K7R_BOUGHT" for 2, "K7R_UNKNOWN" otherwise.
const char* PartSourceWord(int source);

// The analysis and rendering elements of the part's "K7RMaterial" record: the
// material text of the body properties, with the orthotropic 2D's last limit
// named "ShearStressLimit".
void AppendMaterialRecordText(const K7RMaterial& material, std::string& text);

// Hands one record to the document's journal; nothing happens without a document.
void WriteRecord(CCatiaV5File* document, const char* type, int eid, const std::string& extra,
                 const std::string& body);

// "<tag>" and "</tag>" appended to out.
void OpenTag(std::string& out, const char* tag);
void CloseTag(std::string& out, const char* tag);

// "<tag>" a float as "%f" "</tag>", and floats as "%f" joined by ",".
void AppendFloatElement(std::string& out, const char* tag, double value);
void AppendFloatListElement(std::string& out, const char* tag, std::span<const float> values);
// The coefficients, texture flag, colours and texture planes of a CGR
// material, shared by the body material and CGR material records.
void AppendCgrMaterialFields(std::string& out, const K7RCGRMaterial& material);

}  // namespace catv5::journal
