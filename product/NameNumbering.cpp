// Name numbering of named views, scenes and sections: the user-name tables
// with their counters, the use counts, and the "_k" rule that keeps names unique.
#include "product/NameNumbering.h"

#include <climits>

#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::product {

std::string SuffixedName(std::string_view name, int useCount, const std::function<bool(const std::string&)>& isUsed,
                         int& nextUseCount) {
  // A negative count means the name has not been numbered yet. A second "A" therefore becomes
  // "A_2" and leaves 3 to be stored, and a third becomes "A_3" and leaves 4.
  int k = useCount < 0 ? 2 : useCount;
  std::string candidate;
  // A host may itself have given "A_2" before the second "A": take the next k
  // until the numbered name is free.
  for (;;) {
    candidate.assign(name);
    candidate += '_';
    candidate += std::to_string(k);
    // Without an isUsed test the first candidate is taken. At INT_MAX the loop stops even on a
    // used name, since raising k further would overflow.
    if (!isUsed || !isUsed(candidate) || k == INT_MAX) break;
    ++k;
  }
  nextUseCount = k == INT_MAX ? k : k + 1;
  return candidate;
}

std::optional<std::string> CleanHostName(const char* name) {
  if (name == nullptr || *name == '\0') return std::nullopt;
  return CopyNameBlankControls(name);
}

}  // namespace catv5::product

namespace {

// The result also stays in the caller's scratch member, reset to -1 first so that a null or
// unknown name never shows an earlier hit.
int FindUserName(const std::map<std::string, int>& names, const char* name, int& scratch) {
  scratch = -1;
  if (name != nullptr) {
    const auto it = names.find(name);
    if (it != names.end()) scratch = it->second;
  }
  return scratch;
}

// A repeated name keeps its first number, yet the counter advances on every call, null included.
// From 0, adding "A", "A", "B" numbers A as 0 and B as 2.
bool AddUserName(std::map<std::string, int>& names, int& counter, const char* name) {
  if (name != nullptr) names.emplace(name, counter);
  ++counter;
  return true;
}

// Uses find rather than operator[], which would insert a count of 0; the -1 is what makes
// SuffixedName start at 2.
int UseCount(const std::map<int, int>& counts, int key) {
  const auto it = counts.find(key);
  return it == counts.end() ? -1 : it->second;
}

}  // namespace

int CCatV5Product::FindNamedViewUserName(const char* name) {
  return FindUserName(m_namedViewUserNames, name, m_namedViewUserNameScratch);
}

int CCatV5Product::GetNamedViewNameUseCount(int nameId) const { return UseCount(m_namedViewNameUseCounts, nameId); }

bool CCatV5Product::AddSceneUserName(const char* name) {
  return AddUserName(m_sceneUserNames, m_sceneUserNameCounter, name);
}

int CCatV5Product::FindSceneUserName(const char* name) {
  return FindUserName(m_sceneUserNames, name, m_sceneUserNameScratch);
}

int CCatV5Product::GetSceneNameUseCount(int number) const { return UseCount(m_sceneNameUseCounts, number); }

void CCatV5Product::SetSceneNameUseCount(int number, int count) { m_sceneNameUseCounts[number] = count; }

bool CCatV5Product::AddSectionUserName(const char* name) {
  return AddUserName(m_sectionUserNames, m_sectionUserNameCounter, name);
}

int CCatV5Product::FindSectionUserName(const char* name) {
  return FindUserName(m_sectionUserNames, name, m_sectionUserNameScratch);
}

int CCatV5Product::GetSectionNameUseCount(int number) const { return UseCount(m_sectionNameUseCounts, number); }

void CCatV5Product::SetSectionNameUseCount(int number, int count) { m_sectionNameUseCounts[number] = count; }
