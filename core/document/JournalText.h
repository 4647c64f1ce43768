// Text helpers of the XML journal.
#pragma once

#include <string>
#include <string_view>

struct PathParts;

// Appends text with '&', '<', '>' and '"' written as character references, so a
// host's names cannot break the journal's markup.
void AppendXmlEscaped(std::string& out, std::string_view text);

// Name of the journal's root element: the base name with blanks (and any other
// character that may not stand in an XML name) turned into '_', a '_' in front
// when it does not start with a letter, then the extension with its dot.
std::string JournalRootName(const PathParts& parts);
