#include "cli/wfm_header.h"

#include "cli/tool_error.h"
#include "waveform/wfm_codec.h"

std::string checked_header(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(wfm_header_field))
        throw bad_input("the header has " + std::to_string(text.size()) + " characters, over the " +
                        std::to_string(wfm_header_field) + " a WFM file holds");
    return text;
}
