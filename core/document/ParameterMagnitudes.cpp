#include "core/document/ParameterMagnitudes.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/session/TraceLog.h"

namespace catv5::magnitudes {

namespace {

// Identifier prefixes of the named rows, by the row's prefix number.
constexpr const char* kIdentifierPrefixes[3] = {
    "11EAD4E400000F70452BC6F7",
    "5E6445FC00000CEC47F1E2B1",
    "11EAD4E400001F7C45DDBB48",
};

// What the extended rows (and rows beyond the table) share.
constexpr const char* kExtendedEnumerator = "K7R_ELECTRICALCONDUCTIVITY_END";
constexpr const char* kExtendedCode = "0800";
constexpr const char* kExtendedIdentifier = "11EAD4E400000F70452BC6F700000025";

struct NamedRow {
  int index;
  const char* name;
  const char* enumerator;  // null: "K7R_" + the name without underscores
  const char* code;
  int prefix;
  unsigned suffix;
};

constexpr NamedRow kNamedRows[] = {
#define CATV5_NAMED_MAGNITUDE(index, name, enumerator, code, prefix, suffix) {index, name, enumerator, code, prefix, suffix},
#include "core/document/ParameterMagnitudes.def"
};

constexpr const char* kExtendedNames[] = {
#define CATV5_EXTENDED_MAGNITUDE(index, name) name,
#include "core/document/ParameterMagnitudes.def"
};

static_assert(std::size(kNamedRows) == kFirstExtendedMagnitude);
static_assert(std::size(kExtendedNames) == kMagnitudeCount - kFirstExtendedMagnitude);

constexpr bool RowsInOrder() {
  for (int i = 0; i < kFirstExtendedMagnitude; ++i) {
    if (kNamedRows[i].index != i) return false;
  }
  return true;
}
static_assert(RowsInOrder());

std::string DerivedEnumerator(const char* name) {
  std::string text = "K7R_";
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c != '_') text += *c;
  }
  return text;
}

std::string Identifier(const NamedRow& row) {
  char suffix[9];
  std::snprintf(suffix, sizeof suffix, "%08X", row.suffix);
  return std::string(kIdentifierPrefixes[row.prefix]) + suffix;
}

}  // namespace

bool LookupMagnitude(int magnitude, int releaseIndex, MagnitudeInfo& info) {
  info = MagnitudeInfo{};
  if (magnitude < 0) return false;
  const bool identifier = releaseIndex >= kFirstIdentifierRelease;
  if (magnitude < kFirstExtendedMagnitude) {
    const NamedRow& row = kNamedRows[magnitude];
    info.enumeratorText = row.enumerator != nullptr ? std::string(row.enumerator) : DerivedEnumerator(row.name);
    info.magnitudeName = row.name;
    info.hasName = true;
    info.typeReference = identifier ? Identifier(row) : std::string(row.code);
    return true;
  }
  info.enumeratorText = kExtendedEnumerator;
  info.typeReference = identifier ? kExtendedIdentifier : kExtendedCode;
  if (magnitude < kMagnitudeCount) {
    info.magnitudeName = kExtendedNames[magnitude - kFirstExtendedMagnitude];
    info.hasName = true;
  }
  return true;
}

}  // namespace catv5::magnitudes

namespace {

constexpr int kParameterRefused = -13000;
constexpr int kCgrRefused = -14000;
constexpr int kOperationFailed = -5603;

char* MallocText(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

template <typename T>
T* MallocArray(const T* source, int count) {
  if (source == nullptr || count <= 0) return nullptr;
  auto* copy = static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(count)));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, source, sizeof(T) * static_cast<std::size_t>(count));
  return copy;
}

// The checks of the copy: a name on every parameter, a magnitude of the table,
// a value count that is not negative.
bool IsAcceptable(const K7RParameterSet& set) {
  if (set.count < 0 || (set.count > 0 && set.parameters == nullptr)) return false;
  for (int i = 0; i < set.count; ++i) {
    const K7RParameter& p = set.parameters[i];
    if (p.name == nullptr || p.name[0] == '\0') return false;
    if (p.magnitude < 0 || p.magnitude >= catv5::magnitudes::kMagnitudeCount) return false;
    if (p.value.count < 0) return false;
  }
  return true;
}

void CopyParameter(const K7RParameter& from, K7RParameter& to) {
  to.name = MallocText(from.name);
  to.magnitude = from.magnitude;
  const int count = from.value.count;
  to.value.count = count;
  if (from.value.type != 0) to.value.type = from.value.type;
  to.value.intValues = MallocArray(from.value.intValues, count);
  to.value.realValues = MallocArray(from.value.realValues, count);
  if (from.value.stringValues != nullptr && count > 0) {
    auto** strings = static_cast<char**>(std::calloc(static_cast<std::size_t>(count), sizeof(char*)));
    if (strings == nullptr) throw std::bad_alloc();
    to.value.stringValues = strings;
    for (int i = 0; i < count; ++i) {
      if (from.value.stringValues[i] != nullptr) strings[i] = MallocText(from.value.stringValues[i]);
    }
  }
  to.currentValue = from.currentValue;
  to.rangeFlag = from.rangeFlag;
  to.firstFlag = from.firstFlag;
  to.secondFlag = from.secondFlag;
  to.lowerBound = from.lowerBound;
  to.upperBound = from.upperBound;
}

}  // namespace

int CCatiaV5File::GetMagnitudeInfo(int magnitude, char** enumeratorText, char** magnitudeName, char** typeReference,
                                   int releaseIndex) {
  if (enumeratorText != nullptr) *enumeratorText = nullptr;
  if (magnitudeName != nullptr) *magnitudeName = nullptr;
  if (typeReference != nullptr) *typeReference = nullptr;
  catv5::magnitudes::MagnitudeInfo info;
  if (!catv5::magnitudes::LookupMagnitude(magnitude, releaseIndex, info)) return -1;
  // Each output is its own allocation; a failure leaves none behind.
  std::unique_ptr<char, decltype(&std::free)> enumerator(MallocText(info.enumeratorText), &std::free);
  std::unique_ptr<char, decltype(&std::free)> name(info.hasName ? MallocText(info.magnitudeName) : nullptr, &std::free);
  std::unique_ptr<char, decltype(&std::free)> reference(MallocText(info.typeReference), &std::free);
  if (enumeratorText != nullptr) *enumeratorText = enumerator.release();
  if (magnitudeName != nullptr) *magnitudeName = name.release();
  if (typeReference != nullptr) *typeReference = reference.release();
  return 0;
}

int CCatiaV5File::StoreParameterDetails(const K7RParameterSet& parameters) {
  if (m_isCgrDocument != 0 || m_documentKind == kDocumentKindCgr) return kCgrRefused;
  if (m_hasParameters != 0 || !IsAcceptable(parameters)) return kParameterRefused;
  const int count = parameters.count;
  std::shared_ptr<K7RParameter[]> copy;
  if (count > 0) copy.reset(new K7RParameter[static_cast<std::size_t>(count)]);
  for (int i = 0; i < count; ++i) CopyParameter(parameters.parameters[i], copy[i]);
  m_parameterStorage = std::move(copy);
  m_parameterRecord.parameters = m_parameterStorage.get();
  m_parameterRecord.count = count;
  m_hasParameters = 1;
  return 0;
}

int CCatiaV5File::SetParameterDetails(const K7RParameterSet& parameters) {
  try {
    TraceLine("CCatV5Module::SetParameterDetails\n");
    CCatiaV5File* work = WorkPartDocument();
    if (work == nullptr) work = this;
    const int result = work->StoreParameterDetails(parameters);
    if (result == kCgrRefused) return result;
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    return kOperationFailed;
  }
}
