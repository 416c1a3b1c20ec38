#include "cli/inputs/wfm_probe.h"

#include "cli/inputs/input_file.h"
#include "cli/tool_error.h"

namespace {

bool is_other_format(const wfm_decoded& decoded) {
    // One wrong byte after the samples is a damaged closing byte; more are another format.
    if (!decoded.has_closing_byte && decoded.extra_bytes > 1) return true;
    const auto declared = static_cast<std::size_t>(decoded.declared_length);
    if (decoded.samples_present == declared) return false;
    // decode_wfm keeps the header up to its first 0 byte.
    const std::string& header = decoded.wave.header;
    return header.size() < static_cast<std::size_t>(wfm_header_field) ||
           header.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

wfm_decoded probed_wfm(const std::string& path) {
    const std::string name = input_name(path);
    const wfm_decoded decoded = decode_wfm(read_input(path));
    if (!decoded.has_head) throw bad_input(name + ": " + wfm_load_problem(decoded));
    if (is_other_format(decoded)) throw bad_input(name + ": not a WFM file");
    return decoded;
}
