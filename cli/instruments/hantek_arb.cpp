// Hantek .arb for the DSO2000's generator: the 8 bytes "arb" 00 00 11 00 00 (the public reader
// checks only "arb"; what 0x11 means is not known), then the fixed count of signed 16-bit
// little-endian codes.
#include "cli/instruments/native_format_codecs.h"

#include <algorithm>
#include <string_view>

#include "cli/tool_error.h"

namespace {

constexpr std::string_view magic("arb", 3);
constexpr std::string_view header("arb\0\0\x11\0\0", 8);

}  // namespace

bool is_hantek_arb(native_bytes bytes) {
    return begins_with(bytes, magic);
}

native_wave read_hantek_arb(native_bytes bytes, const std::string& source, const instrument_profile& profile) {
    if (!is_hantek_arb(bytes)) throw bad_input(source + ": not a Hantek .arb file: it does not begin with \"arb\"");
    field_reader fields(bytes, byte_order::little, source);
    fields.skip(header.size(), "the 8-byte header");
    const std::size_t count = profile.points.max;
    if (fields.remaining() != 2 * count)
        throw bad_input(source + ": " + (fields.remaining() < 2 * count ? "truncated: " : "") + "holds " +
                        std::to_string(fields.remaining()) + " bytes of points where a Hantek .arb holds " +
                        std::to_string(count) + " points (" + std::to_string(2 * count) + " bytes)");
    native_wave wave;
    wave.values = read_codes(fields, count, true, profile.codes.codes, source);
    return wave;
}

std::vector<unsigned char> write_hantek_arb(const native_wave& wave) {
    field_writer fields(byte_order::little);
    fields.text(header);
    write_codes(fields, wave.values, true);
    return fields.take();
}
