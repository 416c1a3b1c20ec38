// WFM files: a 64-byte head (58 bytes of header text padded with spaces, then the length, the
// clock code and the reserved word, each 16-bit little-endian), the samples stored upside down
// as 255 - sample, and a closing 0x00.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell/text_dialog.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/replace_file.h"

namespace {

constexpr int header_field = 58;
constexpr int head_size = 64;
constexpr int length_at = 58, clock_at = 60, reserved_at = 62;

void put_word(std::vector<unsigned char>& bytes, int value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

int get_word(const unsigned char* bytes) { return bytes[0] | bytes[1] << 8; }

std::vector<unsigned char> wfm_bytes(const dataclass& wave) {
    std::vector<unsigned char> bytes(header_field, ' ');
    const char* header_end = std::find(wave.header, wave.header + header_field, '\0');
    std::copy(wave.header, header_end, bytes.begin());
    const int n = wave.vmark[2];
    put_word(bytes, n);
    put_word(bytes, wave.clock_speed);
    put_word(bytes, wave.reserved);
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<unsigned char>(255 - wave.data[i]));
    bytes.push_back(0);
    return bytes;
}

// Reads a WFM file into `wave`. A file that cannot be opened, ends inside its head or claims
// more samples than the store holds changes nothing.
void read_wfm(dataclass& wave, const char* filename) {
    std::ifstream in(filename, std::ios::binary);
    unsigned char head[head_size];
    if (!in.read(reinterpret_cast<char*>(head), head_size)) return;
    const int n = get_word(head + length_at);
    if (n > last_sample) return;
    std::vector<unsigned char> stored(static_cast<size_t>(n));
    in.read(reinterpret_cast<char*>(stored.data()), n);
    const int present = static_cast<int>(in.gcount());

    wave.clear(0, last_sample);
    std::memset(wave.header, 0, sizeof wave.header);
    for (int i = 0; i < header_field && head[i] != 0; ++i) wave.header[i] = static_cast<char>(head[i]);
    wave.vmark[2] = static_cast<std::int16_t>(n);
    wave.clock_speed = static_cast<std::int16_t>(get_word(head + clock_at));
    wave.reserved = static_cast<std::int16_t>(get_word(head + reserved_at));
    // A file cut short repeats its last sample; with no sample at all that is the zero line.
    std::uint8_t sample = 127;
    for (int i = 0; i < n; ++i) {
        if (i < present) sample = static_cast<std::uint8_t>(255 - stored[static_cast<size_t>(i)]);
        wave.data[i] = sample;
    }
    wave.vmark[0] = 0;
    wave.vmark[1] = static_cast<std::int16_t>(n / 2);
}

}  // namespace

void dataclass::save() {
    // The name less its extension; a name too short to have one offers nothing.
    const size_t name_length = std::strlen(file_name);
    const std::string default_name(file_name, name_length >= 4 ? name_length - 4 : 0);
    const char* typed = get_string("SAVE WAVEFORM", "Enter file name:", 8, default_name.c_str());
    if (std::strcmp(typed, cancel_sentinel) == 0 || typed[0] == '\0') return;
    std::snprintf(file_name, sizeof file_name, "%s.wfm", typed);
    if (!replace_file(file_name, wfm_bytes(*this))) report_on_help_line((std::string("Could not write ") + file_name).c_str());
}

void dataclass::load(const char* filename) {
    std::snprintf(file_name, sizeof file_name, "%s", filename);
    read_wfm(*this, filename);
    zoom = 1.0f;
    start = 0;
    while (x_2_screenx(vmark[2]) > 640 && screenx_2_x(640) < 16350) zoom *= 2;
}
