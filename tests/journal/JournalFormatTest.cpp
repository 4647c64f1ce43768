// The journal's number formats and written forms, also under a process or
// thread locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

namespace journal = catv5::journal;

// One appender call and the text it should add. The text leaves out the marker that ExpectTexts
// puts in front.
struct TextCase {
  const char* label;
  std::function<void(std::string&)> append;
  std::string text;
};

// The output starts with "|" so that an appender which assigns or clears the string fails, even if
// its own text is right. Journal text is built up by successive calls, so earlier content has to
// survive.
void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out = "|";
    c.append(out);
    EXPECT_EQ(out, "|" + c.text);
  }
}

// The offsets sit at indices 3, 7 and 11, the last column of a matrix stored row by row. The
// elements not set here are expected to be zero from construction.
K7RTransform Placement() {
  K7RTransform t;
  t.m[0] = t.m[5] = t.m[10] = t.m[15] = 1.0;
  t.m[3] = 1.5;
  t.m[7] = -20.25;
  t.m[11] = 0.125;
  return t;
}

// The elements in index order. Transforms use six decimals and " , " between values, whereas
// vectors use sixteen decimals and a bare comma.
const char kPlacementText[] =
    "<Transform>1.000000 , 0.000000 , 0.000000 , 1.500000 , 0.000000 , 1.000000 , 0.000000 , -20.250000 , "
    "0.000000 , 0.000000 , 1.000000 , 0.125000 , 0.000000 , 0.000000 , 0.000000 , 1.000000</Transform>";

// The number texts whose decimal point a comma locale would change.
std::vector<TextCase> NumberCases() {
  // Shared by the plain number test and the locale test, so a case added here is checked under
  // both. AppendReal writes 16 decimals and AppendFloat 6, which is enough to hide the error of
  // 0.1f, about 0.1000000015 as a double.
  return {
      {"geometry 1.5", [](std::string& o) { journal::AppendReal(o, 1.5); }, "1.5000000000000000"},
      {"tessellation 1.5", [](std::string& o) { journal::AppendFloat(o, 1.5); }, "1.500000"},
      {"negative real", [](std::string& o) { journal::AppendReal(o, -1234.5); }, "-1234.5000000000000000"},
      {"float of a float", [](std::string& o) { journal::AppendFloat(o, 0.1f); }, "0.100000"},
      {"vector", [](std::string& o) { journal::AppendVector(o, K7RVector{1.5, -2.0, 0.25}); },
       "1.5000000000000000,-2.0000000000000000,0.2500000000000000"},
      {"limit", [](std::string& o) { journal::AppendLimit(o, K7RLimit{0.0, 6.5}); },
       "0.0000000000000000,6.5000000000000000"},
      {"transform", [](std::string& o) { K7RTransform t = Placement(); journal::AppendTransform(o, &t); },
       kPlacementText},
  };
}

}  // namespace

TEST(JournalFormatTest, NumbersAreWrittenWhole) {
  std::vector<TextCase> cases = NumberCases();
  // Edge cases of the same appenders: negative zero keeps its sign, infinity and NaN are written
  // as words without decimals, and 2.0000006 rounds up to 2.000001 at the sixth decimal.
  const std::vector<TextCase> more = {
      {"count 7", [](std::string& o) { journal::AppendInt(o, 7); }, "7"},
      {"negative int", [](std::string& o) { journal::AppendInt(o, -6204); }, "-6204"},
      {"lowest int", [](std::string& o) { journal::AppendInt(o, std::numeric_limits<int>::min()); }, "-2147483648"},
      {"colour byte 255", [](std::string& o) { journal::AppendByte(o, 255); }, "255"},
      {"colour byte 0", [](std::string& o) { journal::AppendByte(o, 0); }, "0"},
      {"real 0.1", [](std::string& o) { journal::AppendReal(o, 0.1); }, "0.1000000000000000"},
      {"negative zero", [](std::string& o) { journal::AppendReal(o, -0.0); }, "-0.0000000000000000"},
      {"float rounds", [](std::string& o) { journal::AppendFloat(o, 2.0000006); }, "2.000001"},
      {"1e20", [](std::string& o) { journal::AppendReal(o, 1e20); }, "100000000000000000000.0000000000000000"},
      {"infinity", [](std::string& o) { journal::AppendFloat(o, -std::numeric_limits<double>::infinity()); },
       "-inf"},
      {"not a number", [](std::string& o) { journal::AppendReal(o, std::numeric_limits<double>::quiet_NaN()); },
       "nan"},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  ExpectTexts(cases);

  // The largest double: all 309 digits before the point, none cut.
  std::string out;
  journal::AppendReal(out, -std::numeric_limits<double>::max());
  // One sign, 309 digits, the point and 16 decimals make 327 characters. Any fixed buffer behind
  // AppendReal has to allow for that length.
  EXPECT_EQ(out.size(), 1u + 309u + 1u + 16u);
  // The sign and the 17 leading digits of the largest double.
  EXPECT_EQ(out.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(out.substr(out.size() - 17), ".0000000000000000");
}

TEST(JournalFormatTest, ListsAndTransforms) {
  const int ints[] = {4, -1, 0};
  const double reals[] = {0.5};
  const float floats[] = {1.0f, 0.5f};
  // The lambdas capture the arrays by reference, which is fine because they run before this call
  // returns. A null transform still yields an element, with words in place of numbers, and the
  // colour parts are signed, so -1 is written as it is.
  ExpectTexts({
      {"int list", [&](std::string& o) { journal::AppendIntList(o, ints); }, "4,-1,0"},
      {"one value, no comma", [&](std::string& o) { journal::AppendRealList(o, reals); }, "0.5000000000000000"},
      {"float list", [&](std::string& o) { journal::AppendFloatList(o, floats); }, "1.000000,0.500000"},
      {"empty list", [](std::string& o) { journal::AppendIntList(o, {}); }, ""},
      {"no transform", [](std::string& o) { journal::AppendTransform(o, nullptr); },
       "<Transform>No Transform</Transform>"},
      {"rgb", [](std::string& o) { journal::AppendRgbElement(o, "Color", 255, -1, 0); }, "<Color>255,-1,0</Color>"},
  });
}

TEST(JournalFormatTest, EntityNameLine) {
  struct Case {
    const char* name;
    const char* line;
  };
  // A null name is replaced by "Default", while a given name is kept and only escaped for XML.
  const Case cases[] = {
      {nullptr, "<EN>Default</EN>"},
      {"", "<EN></EN>"},
      {"Point.1", "<EN>Point.1</EN>"},
      {"a<b & \"c\">", "<EN>a&lt;b &amp; &quot;c&quot;&gt;</EN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(journal::EntityNameLine(c.name), c.line);
  }

  // The name is the record's extra line, between the EID line and the body.
  test::JournalFile file;
  // WriteRecord numbers the records itself, as Entity1 and Entity2, and the number passed in goes
  // to the EID line even when it is negative. The second call has no body, yet the space and line
  // feed before its end tag remain.
  journal::WriteRecord(file.doc(), "CK7RPoint3D", 5, journal::EntityNameLine(nullptr), "<Pt>1</Pt>");
  journal::WriteRecord(file.doc(), "CK7RPoint3D", -5201, journal::EntityNameLine(""), "");
  EXPECT_EQ(file.Records(),
            "<Entity1 Type = \"CK7RPoint3D\">\n<EID>5</EID>\n<EN>Default</EN>\n<Pt>1</Pt> \n</Entity1>"
            "<Entity2 Type = \"CK7RPoint3D\">\n<EID>-5201</EID>\n<EN></EN>\n \n</Entity2>");
}

TEST(JournalFormatTest, FlagAndEnumerationWords) {
  using Word = const char* (*)(int);
  struct Case {
    const char* label;
    Word word;
    int value;
    const char* text;
  };
  // Each function singles out one or two values and gives every other one its fallback word.
  // VisibilityWord and ShownAtOneWord are not interchangeable: the first hides only 0 and the
  // second shows only 1, so they disagree on 2.
  const Case cases[] = {
      {"yes", journal::YesNoWord, 1, "Yes"},
      {"no", journal::YesNoWord, 0, "No"},
      {"yes only for 1", journal::YesNoWord, 2, "No"},
      {"true", journal::TrueFalseWord, 1, "true"},
      {"false", journal::TrueFalseWord, 0, "false"},
      {"true only for 1", journal::TrueFalseWord, -1, "false"},
      {"on", journal::OnOffWord, 1, "ON"},
      {"off", journal::OnOffWord, 2, "OFF"},
      {"boolean 1", journal::BooleanWord, 1, "TRUE"},
      {"boolean 0", journal::BooleanWord, 0, "FALSE"},
      {"hidden", journal::VisibilityWord, 0, "K7R_HIDE"},
      {"shown", journal::VisibilityWord, 1, "K7R_SHOW"},
      {"visibility 2 shown", journal::VisibilityWord, 2, "K7R_SHOW"},
      {"scene 1 shown", journal::ShownAtOneWord, 1, "K7R_SHOW"},
      {"scene 2 hidden", journal::ShownAtOneWord, 2, "K7R_HIDE"},
      {"both directions", journal::InfiniteLineWord, 0, "K7R_INFINITELINE_BOTHDIRECTION"},
      {"one direction", journal::InfiniteLineWord, 1, "K7R_INFINITELINE_ONEDIRECTION"},
      {"one direction, other value", journal::InfiniteLineWord, -3, "K7R_INFINITELINE_ONEDIRECTION"},
      {"parallel", journal::CameraTypeWord, 1, "K7R_PARALLEL"},
      {"perspective", journal::CameraTypeWord, 0, "K7R_PERSPECTIVE"},
      {"perspective, other value", journal::CameraTypeWord, 2, "K7R_PERSPECTIVE"},
      {"made", journal::PartSourceWord, 1, "K7R_MADE"},
      {"bought", journal::PartSourceWord, 2, "K7R_BOUGHT"},
      {"unknown", journal::PartSourceWord, 0, "K7R_UNKNOWN"},
      {"unknown, other value", journal::PartSourceWord, 3, "K7R_UNKNOWN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The functions return const char*, so the characters have to be compared and not the
    // pointers.
    EXPECT_STREQ(c.word(c.value), c.text);
  }
}

namespace {

// A locale whose decimal separator is a comma, set for the process (setlocale)
// or only for the calling thread (uselocale) for the scope. Empty name when the
// system has none of the candidates (scripts/deps.sh generates de_DE.UTF-8).
class CommaLocale {
 public:
  // The name is copied into a string because the storage setlocale returns may be overwritten by
  // the next call.
  explicit CommaLocale(bool threadOnly) : previous_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"}) {
      // newlocale doubles as the test for an installed locale: it returns null for a missing one,
      // and the loop goes on to the next candidate.
      locale_t made = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
      if (made == nullptr) continue;
      name_ = name;
      if (threadOnly) {
        // The handle is in use by the thread from here on, so it is kept and freed only in the
        // destructor.
        thread_ = made;
        previousThread_ = uselocale(thread_);
      } else {
        // For the process the handle has served its purpose as a probe, since setlocale works from
        // the name.
        freelocale(made);
        std::setlocale(LC_ALL, name);
      }
      break;
    }
  }
  ~CommaLocale() {
    if (thread_ != nullptr) {
      // The old thread locale has to be back in place first, because freeing a locale that is
      // still in use is undefined behaviour.
      uselocale(previousThread_);
      freelocale(thread_);
    }
    std::setlocale(LC_ALL, previous_.c_str());
  }
  // A copy would free the same handle twice and restore the locales a second time.
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string previous_;
  std::string name_;
  locale_t thread_ = nullptr;
  locale_t previousThread_ = nullptr;
};

}  // namespace

TEST(JournalLocaleTest, NumbersKeepTheirPointUnderACommaLocale) {
  // The process and thread settings are tried in turn. The CommaLocale object lives for one pass,
  // so the first setting is undone before the second is made.
  for (bool threadOnly : {false, true}) {
    SCOPED_TRACE(threadOnly ? "thread locale" : "process locale");
    CommaLocale locale(threadOnly);
    // GTEST_SKIP returns from the whole test, which is why the text reports a skip and not a
    // silent pass.
    if (locale.name().empty()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The locale really writes a comma where printf is asked.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    // Proves that the comma is in force. Without this check the expectations below would also pass
    // under an ordinary locale and show nothing.
    ASSERT_STREQ(probe, "1,500000") << locale.name();

    ExpectTexts(NumberCases());

    // A whole material text: every number with its point, the lists still joined by ",".
    K7RMaterial material;
    material.analysis = test::MakeAnalysis(0);
    test::SetRendering(material.rendering);
    std::string text;
    CLogFile::MaterialPropAnalysRendering(&material, text);
    // The analysis element and the rendering text are joined by one line feed. The commas between
    // list values are written by the journal and must not be confused with decimal ones.
    EXPECT_EQ(text, "<Analysis Type = \"Isotropic\">" + test::Vals({1, 2, 3, 4, 5}) + "</Analysis>\n" +
                        test::kRendering);

    // The trace log's "%14.8f" numbers as well.
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    // The trace stream is shared session state, so the old one is saved here and put back before
    // the asserts further down can leave the test. Otherwise later trace lines would go to a
    // closed file.
    std::FILE* previousLog = SessionState().m_traceLog;
    SessionState().m_traceLog = log;
    TraceLine("Radius: %14.8f\n", 1.5);
    SessionState().m_traceLog = previousLog;
    // Switching a stream from writing to reading needs a repositioning call in between; rewind
    // does that and returns to the start.
    std::rewind(log);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    std::fclose(log);
    // 1.50000000 is ten characters, padded to a width of 14 by four spaces. The space in the
    // format makes it five after the colon.
    EXPECT_STREQ(line, "Radius:     1.50000000\n");
    // The host's locale is left as it was.
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    EXPECT_STREQ(probe, "1,500000");
  }
}
