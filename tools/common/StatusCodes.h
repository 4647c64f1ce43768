// The status-code table of the tools (StatusCodes.def): a code's meaning, for
// messages such as "-5001: the output file cannot be written".
#pragma once

#include <string>

namespace catv5::tools {

enum class StatusKind { Writer, LastError, Manager, Identify };

// The meaning of a code of that kind, or null when the table has none.
const char* StatusMeaning(StatusKind kind, int code);

// "-5001: the output file cannot be written"; "-5001" alone for a code the table lacks.
std::string DescribeStatus(int code, StatusKind kind = StatusKind::Writer);

}  // namespace catv5::tools
