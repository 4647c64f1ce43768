// Formatting helpers shared by the journal records.
#include "journal/JournalFormat.h"

#include <cstdio>
#include <string_view>

#include "core/document/CatiaV5File.h"
#include "core/document/JournalText.h"

namespace catv5::journal {

namespace {

// A "%0.16f" double can run to several hundred characters, so the size is
// measured first and the text never cut.
void AppendDouble(std::string& out, const char* format, double value) {
  char small[64];
  const int length = std::snprintf(small, sizeof small, format, value);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof small) {
    out.append(small, static_cast<std::size_t>(length));
    return;
  }
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(large.data(), large.size(), format, value);
  large.resize(static_cast<std::size_t>(length));
  out += large;
}

bool IsDroppedControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

void AppendInt(std::string& out, int value) { out += std::to_string(value); }

void AppendReal(std::string& out, double value) { AppendDouble(out, "%0.16f", value); }

void AppendFloat(std::string& out, double value) { AppendDouble(out, "%f", value); }

void AppendHostText(std::string& out, const char* text) {
  if (text == nullptr) return;
  std::string kept;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!IsDroppedControl(static_cast<unsigned char>(*p))) kept += *p;
  }
  AppendXmlEscaped(out, kept);
}

void AppendIntElement(std::string& out, const char* tag, int value) {
  out += '<';
  out += tag;
  out += '>';
  AppendInt(out, value);
  out += "</";
  out += tag;
  out += '>';
}

void AppendRealElement(std::string& out, const char* tag, double value) {
  out += '<';
  out += tag;
  out += '>';
  AppendReal(out, value);
  out += "</";
  out += tag;
  out += '>';
}

void AppendWordElement(std::string& out, const char* tag, const char* word) {
  out += '<';
  out += tag;
  out += '>';
  out += word;
  out += "</";
  out += tag;
  out += '>';
}

void AppendTextElement(std::string& out, const char* tag, const char* text) {
  out += '<';
  out += tag;
  out += '>';
  AppendHostText(out, text);
  out += "</";
  out += tag;
  out += '>';
}

void AppendRgbElement(std::string& out, const char* tag, int red, int green, int blue) {
  out += '<';
  out += tag;
  out += '>';
  AppendInt(out, red);
  out += ',';
  AppendInt(out, green);
  out += ',';
  AppendInt(out, blue);
  out += "</";
  out += tag;
  out += '>';
}

void WriteRecord(CCatiaV5File* document, const char* type, int eid, const std::string& extra,
                 const std::string& body) {
  if (document == nullptr) return;
  document->WriteJournalRecord(type, eid, extra.c_str(), body.c_str());
}

}  // namespace catv5::journal
