#include "cli/inputs/raw_samples.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cli/tool_error.h"

imported_values read_raw_samples(std::span<const unsigned char> bytes, const std::string& source,
                                 const std::string& format) {
    static_assert(std::endian::native == std::endian::little, "raw little-endian samples are read in place");
    const std::size_t width = format == "u8" || format == "s8" ? 1 : format == "s16le" ? 2 : format == "f32le" ? 4 : 0;
    if (width == 0) throw bad_input("unknown --raw format '" + format + "': use u8, s8, s16le or f32le");
    if (bytes.size() % width != 0)
        throw bad_input(source + ": " + std::to_string(bytes.size()) + " bytes are not whole " + std::to_string(width) +
                        "-byte samples");
    imported_values result;
    result.source = source;
    result.values.resize(bytes.size() / width);
    for (std::size_t i = 0; i < result.values.size(); ++i) {
        const unsigned char* at = bytes.data() + i * width;
        if (format == "u8") {
            result.values[i] = at[0];
        } else if (format == "s8") {
            result.values[i] = static_cast<std::int8_t>(at[0]);
        } else if (format == "s16le") {
            std::int16_t value;
            std::memcpy(&value, at, sizeof value);
            result.values[i] = value;
        } else {
            float value;
            std::memcpy(&value, at, sizeof value);
            if (!std::isfinite(value)) throw bad_input(result.locate(i) + ": not a finite number");
            result.values[i] = value;
        }
    }
    return result;
}
