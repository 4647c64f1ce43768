#include "reader/names/CC5LabelNames.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The terms of text from `from` on: each run of characters that ends where a
// ")" brings the depth back to 0; a depth below 0 ends the walk.
std::vector<std::string_view> TermsFrom(std::string_view text, std::size_t from, std::size_t end) {
  std::vector<std::string_view> terms;
  int depth = 0;
  std::size_t cut = from;
  for (std::size_t i = from; i < end && i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      if (--depth < 0) break;
      if (depth == 0) {
        terms.push_back(text.substr(cut, i + 1 - cut));
        cut = i + 1;
      }
    }
  }
  return terms;
}

}  // namespace

int MatchTopoNames(const char* a, const char* b) {
  if (a == nullptr || b == nullptr || *a == 0 || *b == 0) return 0;
  const std::string_view x(a), y(b);
  if (x.size() == y.size()) return x == y ? 1 : 0;
  const std::string_view longer = x.size() > y.size() ? x : y;
  const std::string_view shorter = x.size() > y.size() ? y : x;
  // Texts of fewer than 4 characters have no term to share.
  if (shorter.size() < 4) return 0;
  const std::size_t group = longer.find("S(");
  if (group == std::string_view::npos) return 0;
  std::vector<std::string> alternatives;
  if (longer[2] == 'S') {
    for (std::string_view t : TermsFrom(longer, 3, longer.size() - 1)) alternatives.emplace_back(t);
  } else if (group >= 2) {
    // The text before the group, its "2" and the "(" opening the group left
    // out, stands before each member.
    const std::string_view prefix = longer.substr(1, group - 2);
    for (std::string_view m : TermsFrom(longer, group + 1, longer.size()))
      alternatives.push_back(std::string(prefix).append(m).append(")"));
  }
  std::sort(alternatives.begin(), alternatives.end());
  const std::size_t from = shorter[2] == 'S' ? 3 : 1;
  for (std::string_view t : TermsFrom(shorter, from, shorter.size()))
    if (std::binary_search(alternatives.begin(), alternatives.end(), t,
                           [](const auto& p, const auto& q) { return std::string_view(p) < std::string_view(q); }))
      return 1;
  return 0;
}
