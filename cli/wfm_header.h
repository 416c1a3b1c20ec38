#pragma once
// A header text given on the command line, for the 58 characters a WFM file holds.
#include <string>

// The text itself; a tool_error when it is longer than the file can hold.
std::string checked_header(const std::string& text);
