// Comparing a face label's name text with a B-rep node's name text: equal
// texts match, and a text that lists alternatives (an "S(" group) matches a
// shorter text that shares one of them.
#pragma once

// 1 when the texts match, else 0 (also for a missing or empty text).
int MatchTopoNames(const char* a, const char* b);
