// Rigol .RAF: no header, one unsigned 16-bit little-endian code per point, of which the low 14
// bits are used; a code with the top bits set is not one the generator wrote.
#include "cli/instruments/native_format_codecs.h"

native_wave read_rigol_raf(native_bytes bytes, const std::string& source, const instrument_profile& profile) {
    native_wave wave;
    wave.values = read_headerless_codes(bytes, source, false, profile.codes.codes);
    return wave;
}

std::vector<unsigned char> write_rigol_raf(const native_wave& wave) {
    field_writer fields(byte_order::little);
    write_codes(fields, wave.values, false);
    return fields.take();
}
