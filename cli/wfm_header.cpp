#include "cli/wfm_header.h"

#include <cstdio>
#include <iostream>

#include "cli/tool_error.h"
#include "platform/code_page_437.h"
#include "waveform/wfm_codec.h"

namespace {

std::string in_code_page(const std::string& utf8, const std::string& command, const std::string& what) {
    const cp437_text text = cp437_from_utf8(utf8, '?');
    if (text.missing > 0)
        std::cerr << command << ": " << what << ": " << text.missing
                  << (text.missing == 1 ? " character has" : " characters have")
                  << " no glyph in the editor's font (code page 437), written as '?'\n";
    return text.codes;
}

std::string length_problem(const std::string& what, std::size_t characters) {
    return what + " has " + std::to_string(characters) + " characters; a header holds " +
           std::to_string(wfm_header_field);
}

}  // namespace

std::string checked_header(const std::string& utf8, const std::string& command, const std::string& what) {
    std::string codes = in_code_page(utf8, command, what);
    if (codes.size() > static_cast<std::size_t>(wfm_header_field)) throw bad_input(length_problem(what, codes.size()));
    return codes;
}

std::string fitted_header(const std::string& utf8, const std::string& command, const std::string& what) {
    // Earlier versions wrote a WAV's title as the code page's bytes, which are seldom UTF-8.
    std::string codes = is_utf8(utf8) ? in_code_page(utf8, command, what) : utf8;
    if (codes.size() > static_cast<std::size_t>(wfm_header_field)) {
        std::cerr << command << ": " << length_problem(what, codes.size()) << ": cut to the first "
                  << wfm_header_field << '\n';
        codes.resize(wfm_header_field);
    }
    return codes;
}

std::string trimmed_header(const std::string& header) { return header.substr(0, header.find_last_not_of(' ') + 1); }

std::string header_utf8(const std::string& header) { return utf8_from_cp437(trimmed_header(header)); }

std::string shown_header(const std::string& header) {
    std::string shown;
    for (const char c : header_utf8(header)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}
