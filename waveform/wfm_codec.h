#pragma once
// The WFM byte layout, with no file, screen or editor state behind it: a 64-byte head (58 bytes
// of header text padded with spaces, then the length, the clock code and the reserved word, each
// 16-bit little-endian), the samples stored upside down as 255 - sample, and a closing 0x00.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "waveform/clock_ranges.h"

constexpr int wfm_header_field = 58;
constexpr int wfm_head_size = 64;
constexpr int wfm_max_length = 32700;  // the most samples the editor holds or writes

// A waveform as the editor holds it: samples in screen rows (0 top, 255 bottom, 127 zero line).
struct wfm_waveform {
    std::string header;                 // the header field up to its first 0 byte, padding kept
    std::vector<std::uint8_t> samples;  // one loop of the generator's output
    int clock_code = clock_ranges[0].code;
    int reserved = 1;
};

// Encodes a waveform; a header over 58 characters is cut there.
std::vector<unsigned char> encode_wfm(const wfm_waveform& wave);

// What the bytes of a WFM file hold. `wave.samples` has the declared length, with the editor's
// rule for a file cut short applied: the last sample read repeats, and with no sample at all
// the missing ones are 127.
struct wfm_decoded {
    bool has_head = false;          // false: the bytes end inside the head, nothing else is set
    wfm_waveform wave;
    int declared_length = 0;        // the length word, 0 to 65535
    std::size_t samples_present = 0;  // how many of those samples the bytes hold
    bool has_closing_byte = false;  // a 0x00 follows the samples
    std::size_t extra_bytes = 0;    // bytes after the closing byte (or after the samples)
};

wfm_decoded decode_wfm(std::span<const unsigned char> bytes);

// Why the editor does not load these bytes, or empty when it does: "ends inside its 64-byte
// head", "length 32701 is over 32700".
std::string wfm_load_problem(const wfm_decoded& decoded);

// What a strict reader objects to in bytes the editor would load: every way they differ from a
// file the editor writes (size against length, closing byte, a 0 byte in the header field,
// clock code). Empty when none.
std::vector<std::string> wfm_strict_problems(const wfm_decoded& decoded);
