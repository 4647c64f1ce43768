// Formatting helpers shared by the journal records: numbers in the journal's
// printf conventions, host texts made safe for the markup, and the record hand-off.
#pragma once

#include <string>

class CCatiaV5File;

namespace catv5::journal {

// Appends the value in printf's "%d", "%0.16f" or "%f" form, whole.
void AppendInt(std::string& out, int value);
void AppendReal(std::string& out, double value);
void AppendFloat(std::string& out, double value);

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

// Hands one record to the document's journal; nothing happens without a document.
void WriteRecord(CCatiaV5File* document, const char* type, int eid, const std::string& extra,
                 const std::string& body);

}  // namespace catv5::journal
