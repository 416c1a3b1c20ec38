#pragma once
// A header text given on the command line, for the 58 characters a WFM file holds.
#include <string>

// The text itself; a tool_error, naming it as `what`, when it is longer than a header holds.
std::string checked_header(const std::string& text, const std::string& what);
