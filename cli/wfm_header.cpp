#include "cli/wfm_header.h"

#include "cli/tool_error.h"
#include "waveform/wfm_codec.h"

std::string checked_header(const std::string& text, const std::string& what) {
    if (text.size() > static_cast<std::size_t>(wfm_header_field))
        throw bad_input(what + " has " + std::to_string(text.size()) + " characters; a header holds " +
                        std::to_string(wfm_header_field));
    return text;
}

std::string trimmed_header(const std::string& header) { return header.substr(0, header.find_last_not_of(' ') + 1); }
