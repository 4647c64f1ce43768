/*
 * Finds the meaning of a status code in a table expanded from a macro list, and builds message
 * text from it.
 */
#include "tools/common/StatusCodes.h"

namespace catv5::tools {
namespace {

struct StatusRow {
  StatusKind kind;
  int code;
  const char* meaning;
  const char* calls;
};

constexpr StatusRow kStatusCodes[] = {
#define CATV5_STATUS(kind, code, meaning, calls) {StatusKind::kind, code, meaning, calls},
#include "tools/common/StatusCodes.def"
#undef CATV5_STATUS
};

}  // namespace

const char* StatusMeaning(StatusKind kind, int code) {
  for (const StatusRow& row : kStatusCodes) {
    // The kind must match too, so one number can have a separate meaning under each kind; the
    // first matching row wins.
    if (row.kind == kind && row.code == code) return row.meaning;
  }
  return nullptr;
}

std::string DescribeStatus(int code, StatusKind kind) {
  std::string text = std::to_string(code);
  if (const char* meaning = StatusMeaning(kind, code); meaning != nullptr) {
    text += ": ";
    text += meaning;
  }
  return text;
}

}  // namespace catv5::tools
