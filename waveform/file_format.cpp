// Saving and loading the waveform as a WFM file; the byte layout is the codec's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "waveform/dataclass.h"
#include "waveform/file_access.h"
#include "waveform/record_wfm.h"
#include "waveform/wfm_codec.h"

// Only the samples before END are saved, indices 0 to vmark[2] - 1.
wfm_waveform as_wfm(const dataclass& wave) {
    wfm_waveform wfm;
    // The length is bounded because a header that fills its field may have no terminating zero.
    wfm.header.assign(wave.header, strnlen(wave.header, wfm_header_field));
    wfm.samples.assign(wave.data, wave.data + wave.vmark[2]);
    wfm.clock_code = wave.clock_speed;
    wfm.reserved = wave.reserved;
    return wfm;
}

void take_wfm(dataclass& wave, const wfm_waveform& wfm) {
    const int n = static_cast<int>(wfm.samples.size());
    // Cleared first, so a shorter waveform leaves none of the old samples beyond its end.
    wave.clear(0, last_sample);
    // string::copy adds no terminator, so these zeros end the header text.
    std::memset(wave.header, 0, sizeof wave.header);
    wfm.header.copy(wave.header, wfm_header_field);
    wave.vmark[2] = static_cast<std::int16_t>(n);
    // Only the code changes here; the rate and label stay old until update_clock_readout runs.
    wave.clock_speed = static_cast<std::int16_t>(wfm.clock_code);
    wave.reserved = static_cast<std::int16_t>(wfm.reserved);
    std::copy(wfm.samples.begin(), wfm.samples.end(), wave.data);
    wave.vmark[0] = 0;
    // The selection becomes the first half: 1001 samples put Marker 2 at 500.
    wave.vmark[1] = static_cast<std::int16_t>(n / 2);
}

bool write_wfm_file(const dataclass& wave, std::string& why) {
    return replace_file(wave.file_name, encode_wfm(as_wfm(wave)), why);
}

std::string load_wfm_contents(dataclass& wave, const char* filename, const file_contents& file) {
    // The name is taken, cut to 12 characters, even when loading then fails; samples, header and
    // markers change only on success.
    std::snprintf(wave.file_name, sizeof wave.file_name, "%s", filename);
    std::string problem = file.problem;
    if (problem.empty()) {
        const wfm_decoded decoded = decode_wfm(file.bytes);
        problem = wfm_load_problem(decoded);
        if (problem.empty()) take_wfm(wave, decoded.wave);
    }
    // The view is reset on failure too. Zoom then doubles until END fits within column 640 or that
    // column reaches sample 16350.
    wave.zoom = 1.0f;
    wave.start = 0;
    while (wave.x_2_screenx(wave.vmark[2]) > 640 && wave.screenx_2_x(640) < 16350) wave.zoom *= 2;
    return problem;
}

std::string dataclass::load(const char* filename) {
    // No more than a waveform of the greatest length can use: the head, the samples and the 0.
    return load_wfm_contents(*this, filename, read_regular_file(filename, wfm_head_size + wfm_max_length + 1));
}
