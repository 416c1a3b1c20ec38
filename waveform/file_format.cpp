// Saving and loading the waveform as a WFM file; the byte layout is the codec's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/text_dialog.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/file_access.h"
#include "waveform/record_wfm.h"
#include "waveform/wfm_codec.h"

namespace {

// Reads a WFM file into `wave`. A file that cannot be read, ends inside its head or claims
// more samples than the store holds changes nothing; the result says why.
std::string read_wfm(dataclass& wave, const char* filename) {
    // No more than a waveform of the greatest length can use: the head, the samples and the 0.
    const file_contents file = read_regular_file(filename, wfm_head_size + wfm_max_length + 1);
    if (!file.problem.empty()) return file.problem;
    const wfm_decoded decoded = decode_wfm(file.bytes);
    if (std::string problem = wfm_load_problem(decoded); !problem.empty()) return problem;

    take_wfm(wave, decoded.wave);
    return {};
}

}  // namespace

wfm_waveform as_wfm(const dataclass& wave) {
    wfm_waveform wfm;
    wfm.header.assign(wave.header, strnlen(wave.header, wfm_header_field));
    wfm.samples.assign(wave.data, wave.data + wave.vmark[2]);
    wfm.clock_code = wave.clock_speed;
    wfm.reserved = wave.reserved;
    return wfm;
}

void take_wfm(dataclass& wave, const wfm_waveform& wfm) {
    const int n = static_cast<int>(wfm.samples.size());
    wave.clear(0, last_sample);
    std::memset(wave.header, 0, sizeof wave.header);
    wfm.header.copy(wave.header, wfm_header_field);
    wave.vmark[2] = static_cast<std::int16_t>(n);
    wave.clock_speed = static_cast<std::int16_t>(wfm.clock_code);
    wave.reserved = static_cast<std::int16_t>(wfm.reserved);
    std::copy(wfm.samples.begin(), wfm.samples.end(), wave.data);
    wave.vmark[0] = 0;
    wave.vmark[1] = static_cast<std::int16_t>(n / 2);
}

void dataclass::save() {
    // The name less its extension; a name too short to have one offers nothing.
    const size_t name_length = std::strlen(file_name);
    const std::string default_name(file_name, name_length >= 4 ? name_length - 4 : 0);
    const char* typed = get_string("SAVE WAVEFORM", "Enter file name:", 8, default_name.c_str());
    if (std::strcmp(typed, cancel_sentinel) == 0 || typed[0] == '\0') return;
    std::snprintf(file_name, sizeof file_name, "%s.wfm", typed);
    std::string why;
    if (!replace_file(file_name, encode_wfm(as_wfm(*this)), why)) report_on_help_line((std::string("Could not write ") + file_name).c_str());
}

void dataclass::load(const char* filename) {
    std::snprintf(file_name, sizeof file_name, "%s", filename);
    const std::string problem = read_wfm(*this, filename);
    zoom = 1.0f;
    start = 0;
    while (x_2_screenx(vmark[2]) > 640 && screenx_2_x(640) < 16350) zoom *= 2;
    // The name has changed all the same: the next Save offers it, so the user must know.
    if (!problem.empty()) report_on_help_line(("Could not load " + std::string(filename) + ": " + problem).c_str());
}
