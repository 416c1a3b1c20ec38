// Siglent .bin: no header, one signed 16-bit little-endian code per point. The generator takes
// the whole int16 range, so -32768 reads (as level -128) though the profile writes -32767..32767.
#include "cli/instruments/native_format_codecs.h"

#include "cli/tool_error.h"

native_wave read_siglent_bin(native_bytes bytes, const std::string& source, const instrument_profile&) {
    if (bytes.empty()) throw_no_points(source);
    if (bytes.size() % 2 != 0)
        throw bad_input(source + ": truncated: " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of 2-byte points");
    field_reader fields(bytes, byte_order::little, source);
    native_wave wave;
    wave.values = read_codes(fields, bytes.size() / 2, true, {-32768, 32767}, source);
    return wave;
}

std::vector<unsigned char> write_siglent_bin(const native_wave& wave) {
    field_writer fields(byte_order::little);
    write_codes(fields, wave.values, true);
    return fields.take();
}
