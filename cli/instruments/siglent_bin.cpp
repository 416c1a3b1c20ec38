// Siglent .bin: no header, one signed 16-bit little-endian code per point. The generator takes
// the whole int16 range, so -32768 reads (as level -128) though the profile writes -32767..32767.
#include "cli/instruments/native_format_codecs.h"

native_wave read_siglent_bin(native_bytes bytes, const std::string& source, const instrument_profile&) {
    native_wave wave;
    wave.values = read_headerless_codes(bytes, source, true, {-32768, 32767});
    return wave;
}

std::vector<unsigned char> write_siglent_bin(const native_wave& wave) {
    field_writer fields(byte_order::little);
    write_codes(fields, wave.values, true);
    return fields.take();
}
