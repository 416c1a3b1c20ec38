// The WFM as the pulsora profile's native file, through the editor's own codec: the codes are
// the stored bytes (128 + level) and the sample rate is the clock's.
#include <cmath>

#include "cli/instruments/native_format_codecs.h"
#include "cli/tool_error.h"
#include "waveform/wfm_codec.h"

native_wave read_wfm(native_bytes bytes, const std::string& source, const instrument_profile&) {
    const wfm_decoded decoded = decode_wfm(bytes);
    if (const std::string problem = wfm_load_problem(decoded); !problem.empty())
        throw bad_input(source + ": " + problem);
    if (decoded.samples_present < decoded.wave.samples.size())
        throw bad_input(source + ": truncated: the header says " + std::to_string(decoded.declared_length) +
                        " samples, the file holds " + std::to_string(decoded.samples_present));
    if (decoded.wave.samples.empty()) throw_no_points(source);
    native_wave wave;
    wave.header = decoded.wave.header;
    for (const std::uint8_t row : decoded.wave.samples) wave.values.push_back(255 - row);
    if (const double rate = clock_range_of(decoded.wave.clock_code).rate; rate > 0) wave.sample_rate = rate;
    return wave;
}

// The clock is the one whose rate is the wave's sample rate; the default clock when it has none.
std::vector<unsigned char> write_wfm(const native_wave& wave) {
    wfm_waveform out;
    if (wave.header) out.header = *wave.header;
    for (const double code : wave.values) out.samples.push_back(static_cast<std::uint8_t>(255 - std::lround(code)));
    if (wave.sample_rate) {
        const auto clock = wfm_clock_code_for(*wave.sample_rate);
        if (!clock) throw bad_input("no WFM clock plays " + std::to_string(*wave.sample_rate) + " Sa/s");
        out.clock_code = *clock;
    }
    return encode_wfm(out);
}
