/*
 * Turns a waveform into WFM bytes and back, and judges what was read. decode_wfm only records what
 * the bytes hold; wfm_load_problem and wfm_strict_problems then work from that record. The strict
 * check runs the load check first and, if that fails, reports nothing else.
 */
#include "waveform/wfm_codec.h"

#include <algorithm>

namespace {

// Byte offsets in the head; encode_wfm reaches the same places by appending its three words in
// this order after the 58 characters.
constexpr int length_at = 58, clock_at = 60, reserved_at = 62;

// Low byte first: 1000 (0x03E8) becomes E8 03. Bits above the lowest 16 are dropped.
void put_word(std::vector<unsigned char>& bytes, int value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The shift is done before the OR: E8 03 gives 0xE8 | 0x300 = 1000. Both bytes must exist.
int get_word(std::span<const unsigned char> bytes, int at) { return bytes[at] | bytes[at + 1] << 8; }

}  // namespace

std::vector<unsigned char> encode_wfm(const wfm_waveform& wave) {
    std::vector<unsigned char> bytes(wfm_header_field, ' ');
    std::copy_n(wave.header.begin(), std::min<std::size_t>(wave.header.size(), wfm_header_field), bytes.begin());
    put_word(bytes, static_cast<int>(wave.samples.size()));
    put_word(bytes, wave.clock_code);
    put_word(bytes, wave.reserved);
    bytes.reserve(bytes.size() + wave.samples.size() + 1);
    for (const std::uint8_t sample : wave.samples) bytes.push_back(static_cast<unsigned char>(255 - sample));
    bytes.push_back(0);
    return bytes;
}

wfm_decoded decode_wfm(std::span<const unsigned char> bytes) {
    wfm_decoded decoded;
    // The fixed offsets read below rely on this check.
    if (bytes.size() < wfm_head_size) return decoded;
    decoded.has_head = true;
    const auto header_end = std::find(bytes.begin(), bytes.begin() + wfm_header_field, 0);
    decoded.wave.header.assign(bytes.begin(), header_end);
    decoded.declared_length = get_word(bytes, length_at);
    decoded.wave.clock_code = get_word(bytes, clock_at);
    decoded.wave.reserved = get_word(bytes, reserved_at);

    const auto stored = bytes.subspan(wfm_head_size);
    const auto n = static_cast<std::size_t>(decoded.declared_length);
    decoded.samples_present = std::min(n, stored.size());
    // Up to 65535 samples can be built here, since the 32700 limit is applied only in
    // wfm_load_problem.
    decoded.wave.samples.resize(n);
    // A file cut short repeats its last sample; with no sample at all that is the zero line.
    std::uint8_t sample = 127;
    for (std::size_t i = 0; i < n; ++i) {
        // With a declared length of 4 and stored bytes 155 and 128, the samples become 100, 127,
        // 127, 127.
        if (i < decoded.samples_present) sample = static_cast<std::uint8_t>(255 - stored[i]);
        decoded.wave.samples[i] = sample;
    }
    const auto after = stored.subspan(decoded.samples_present);
    decoded.has_closing_byte = !after.empty() && after[0] == 0;
    // With 3 samples declared and 5 bytes stored, a 0 in fourth place leaves 1 extra byte; another
    // value there leaves 2.
    decoded.extra_bytes = after.size() - (decoded.has_closing_byte ? 1 : 0);
    return decoded;
}

std::string wfm_load_problem(const wfm_decoded& decoded) {
    if (!decoded.has_head) return "ends inside its 64-byte head";
    if (decoded.declared_length > wfm_max_length)
        return "length " + std::to_string(decoded.declared_length) + " is over " + std::to_string(wfm_max_length);
    return {};
}

std::vector<std::string> wfm_strict_problems(const wfm_decoded& decoded) {
    if (const std::string problem = wfm_load_problem(decoded); !problem.empty()) return {problem};
    std::vector<std::string> problems;
    const auto n = static_cast<std::size_t>(decoded.declared_length);
    // Missing samples imply a missing closing byte, so only the first is reported.
    if (decoded.samples_present < n)
        problems.push_back("holds " + std::to_string(decoded.samples_present) + " of its " + std::to_string(n) +
                           " samples");
    else if (!decoded.has_closing_byte)
        problems.push_back("has no closing 0 byte");
    if (decoded.extra_bytes > 0)
        problems.push_back(std::to_string(decoded.extra_bytes) + " bytes follow the waveform");
    // The editor pads its header with spaces; a 0 byte hides whatever follows it.
    if (decoded.wave.header.size() < static_cast<std::size_t>(wfm_header_field))
        problems.push_back("a 0 byte ends the header after " + std::to_string(decoded.wave.header.size()) + " characters");
    // A rate of 0 marks an unknown code; the load check does not test this.
    if (clock_range_of(decoded.wave.clock_code).rate == 0)
        problems.push_back("unknown clock code " + std::to_string(decoded.wave.clock_code));
    return problems;
}
