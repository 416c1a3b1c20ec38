// Tektronix AFG3000 .tfw, all fields big-endian: "TEKAFG3000", 6 zero bytes, the word 20050114,
// the point count, the envelope flag, a min/max preview for the instrument's screen, zeros to
// byte 512, then one unsigned 16-bit code per point (14 bits, 0..16382).
#include "cli/instruments/native_format_codecs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cli/tool_error.h"

namespace {

constexpr std::string_view magic = "TEKAFG3000";
constexpr std::uint32_t format_word = 20050114;
constexpr std::size_t data_at = 512;
constexpr std::size_t preview_segments = 206;  // each a (min, max) byte pair of code >> 6

void write_preview(field_writer& fields, const std::vector<unsigned>& codes) {
    const std::size_t segments = std::min(codes.size(), preview_segments);
    for (std::size_t segment = 0; segment < segments; ++segment) {
        const auto first = codes.begin() + static_cast<std::ptrdiff_t>(segment * codes.size() / segments);
        const auto last = codes.begin() + static_cast<std::ptrdiff_t>((segment + 1) * codes.size() / segments);
        const auto [low, high] = std::minmax_element(first, last);
        fields.u8(static_cast<std::uint8_t>(*low >> 6));
        fields.u8(static_cast<std::uint8_t>(*high >> 6));
    }
}

}  // namespace

bool is_tek_tfw(native_bytes bytes) {
    return begins_with(bytes, magic);
}

native_wave read_tek_tfw(native_bytes bytes, const std::string& source, const instrument_profile& profile) {
    if (!is_tek_tfw(bytes)) throw bad_input(source + ": not a .tfw file: it does not begin with TEKAFG3000");
    field_reader fields(bytes, byte_order::big, source);
    fields.skip(magic.size() + 6, "the header");
    fields.u32("the header");  // the format word: its meaning is not known, so any value reads
    const std::uint32_t count = fields.u32("the point count");
    fields.skip(data_at - fields.position(), "the header");
    if (count == 0) throw_no_points(source);
    if (fields.remaining() != 2 * static_cast<std::size_t>(count))
        throw bad_input(source + ": the header says " + std::to_string(count) + " points but " +
                        std::to_string(fields.remaining()) + " bytes of points follow it (" +
                        std::to_string(2 * static_cast<std::size_t>(count)) + " expected)");
    native_wave wave;
    wave.values = read_codes(fields, count, false, profile.codes.codes, source);
    return wave;
}

std::vector<unsigned char> write_tek_tfw(const native_wave& wave) {
    std::vector<unsigned> codes;
    for (const double value : wave.values) codes.push_back(static_cast<unsigned>(std::lround(value)) & 0x3FFF);
    field_writer fields(byte_order::big);
    fields.text(magic);
    fields.zeros_to(magic.size() + 6);
    fields.u32(format_word);
    fields.u32(static_cast<std::uint32_t>(codes.size()));
    fields.u32(1);  // the envelope flag: the preview below is present
    write_preview(fields, codes);
    fields.zeros_to(data_at);
    for (const unsigned code : codes) fields.u16(static_cast<std::uint16_t>(code));
    return fields.take();
}
