#pragma once
// The header of a WFM file as the tool takes and gives it.
#include <string>

// The text itself; a tool_error, naming it as `what`, when it is longer than a header holds.
std::string checked_header(const std::string& text, const std::string& what);

// The header as the tool shows and exports it: without the spaces that pad it to 58 characters.
std::string trimmed_header(const std::string& header);
