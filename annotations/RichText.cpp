// Rich texts (RTF) of annotation texts: a font and colour table, then one
// paragraph group per line in the annotation's size, font, colour and styles.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"

namespace {

constexpr double kMaxHeight = 2147483.647;

// The size text: height x 1000 truncated toward zero, the height limited so
// that the product fits an int.
std::string SizeText(double height) {
  if (!(height <= kMaxHeight)) height = kMaxHeight;  // NaN too
  if (height < -kMaxHeight) height = -kMaxHeight;
  return std::to_string(static_cast<int>(std::trunc(height * 1000.0)));
}

// Host text with the RTF control characters escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
}

std::string StylePrefix(const K7RTextProperties& p, const std::string& size, bool withUnderline) {
  std::string f = "{\\ql\\fs" + size + "\\f1\\cf1";
  if (p.bold) f += "\\b";
  if (p.italic) f += "\\i";
  if (withUnderline && p.underline) f += "\\ul";
  return f;
}

// "{" "{\fonttbl" "{\f1 " font ";}" fontTableEnd "{\colortbl\red..;}".
std::string Header(const K7RTextProperties& p, const char* fontTableEnd) {
  std::string out = "{{\\fonttbl{\\f1 ";
  if (p.fontName != nullptr) AppendEscaped(out, p.fontName);
  out += ";}";
  out += fontTableEnd;
  out += "{\\colortbl\\red" + std::to_string(p.textRed) + "\\green" + std::to_string(p.textGreen) + "\\blue" +
         std::to_string(p.textBlue) + ";}";
  return out;
}

struct EntryForm {
  const char* symbolFonts;
  const char* fieldOpening;
};
// The symbol font entry keeps its space after the number: read without it,
// the font is named "YM2" and no reader takes the field for symbol text.
constexpr EntryForm kWithSymbols = {"{\\f2 SYM2;}}", "{\\field{\\*\\dsindex-2}{\\fldrslt {\\ql\\fs"};
constexpr EntryForm kLines = {"{\\f2 SYM2;}{\\f3 SYM1;}}", "{\\field{\\*\\dsindex-3}{\\fldrslt {\\ql\\fs"};

std::string BuildEntries(const K7RTextProperties& p, const K7RText* entries, int count, const EntryForm& form) {
  bool anySymbol = false;
  for (int i = 0; i < count; ++i) {
    if (entries[i].symbolFlag == 1) anySymbol = true;
  }
  std::string out = Header(p, anySymbol ? form.symbolFonts : "}");
  const std::string size = SizeText(p.characterHeight);
  const std::string f = StylePrefix(p, size, true);
  // The style flags as the field's inner group writes them.
  const std::string styles = f.substr(std::string("{\\ql\\fs").size() + size.size() + std::string("\\f1\\cf1").size());
  for (int i = 0; i < count; ++i) {
    const K7RText& entry = entries[i];
    if (entry.text == nullptr || entry.symbolFlag > 1) continue;
    std::string_view text(entry.text);
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      const bool last = end == std::string_view::npos;
      const std::string_view line = text.substr(start, last ? std::string_view::npos : end - start);
      if (entry.symbolFlag == 0) {
        out += f + " ";
        AppendEscaped(out, line);
        out += last ? "}" : "\\par}";
      } else {
        out += form.fieldOpening + size + "\\f1\\cf1" + styles + " ";
        AppendEscaped(out, line);
        out += "}}}";
        if (!last) out += f + " \\par}";
      }
      if (last) break;
      start = end + 1;
    }
  }
  out += "}";
  return out;
}

}  // namespace

std::string CCatiaV5File::BuildRtfText(const K7RTextProperties& properties, const K7RText* lines, int symbol) const {
  std::string out = Header(properties, "}");
  const std::string f = StylePrefix(properties, SizeText(properties.characterHeight), false);
  // Only the diameter (1) and the square (2) have a symbol text.
  if (symbol == 1 || symbol == 2) out += f + " \\symb " + (symbol == 1 ? "<DIAMETER>}" : "<SQUARE>}");
  out += f + " ";
  if (lines != nullptr && lines[0].text != nullptr) AppendEscaped(out, lines[0].text);
  out += "\\par}";
  if (lines != nullptr && lines[1].text != nullptr) {
    out += f + " ";
    AppendEscaped(out, lines[1].text);
    out += "}";
  }
  out += "}";
  return out;
}

std::string CCatiaV5File::BuildRtfTextWithSymbols(const K7RTextProperties& properties,
                                                  const std::vector<K7RText>& entries) const {
  return BuildEntries(properties, entries.data(), static_cast<int>(entries.size()), kWithSymbols);
}

std::string CCatiaV5File::BuildRtfTextLines(const K7RTextProperties& properties, int count,
                                            const K7RText* entries) const {
  if (entries == nullptr || count < 0) count = 0;
  return BuildEntries(properties, entries, count, kLines);
}
