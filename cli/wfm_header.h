#pragma once
// The header of a WFM file as the tool takes and gives it. The file holds code page 437, the
// editor's font; the command line, tables and sound files hold UTF-8.
#include <string>

// What --header says of itself in --help.
inline constexpr const char* header_option_help =
    "Header text, at most 58 characters, in the editor's code page 437 (what it lacks becomes ?)";

// A header given as UTF-8, in the editor's code page. What the code page has no glyph for
// becomes '?', and standard error says so ("COMMAND: WHAT: ..."); a tool_error naming it as
// `what` when it is longer than a header holds.
std::string checked_header(const std::string& utf8, const std::string& command, const std::string& what);
// The same for a header an input file carries: cut to what a header holds, with a note on
// standard error, instead of refused; one that is not UTF-8 at all is taken as the code
// page's bytes, as earlier versions wrote a WAV's title.
std::string fitted_header(const std::string& utf8, const std::string& command, const std::string& what);

// The header without the spaces that pad it to 58 characters, still in the code page: as the
// editor's font draws it.
std::string trimmed_header(const std::string& header);
// The same as UTF-8, as the tool exports it.
std::string header_utf8(const std::string& header);
// The same for a terminal: control characters escaped as \x1b, so that a file cannot send
// escape sequences to whoever looks at it.
std::string shown_header(const std::string& header);
