// Rigol .RAF: no header, one unsigned 16-bit little-endian code per point, of which the low 14
// bits are used; a code with the top bits set is not one the generator wrote.
#include "cli/instruments/native_format_codecs.h"

#include "cli/tool_error.h"

native_wave read_rigol_raf(native_bytes bytes, const std::string& source, const instrument_profile& profile) {
    if (bytes.empty()) throw_no_points(source);
    if (bytes.size() % 2 != 0)
        throw bad_input(source + ": truncated: " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of 2-byte points");
    field_reader fields(bytes, byte_order::little, source);
    native_wave wave;
    wave.values = read_codes(fields, bytes.size() / 2, false, profile.codes.codes, source);
    return wave;
}

std::vector<unsigned char> write_rigol_raf(const native_wave& wave) {
    field_writer fields(byte_order::little);
    write_codes(fields, wave.values, false);
    return fields.take();
}
