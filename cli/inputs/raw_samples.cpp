#include "cli/inputs/raw_samples.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/tool_error.h"

namespace {

std::size_t width_of(const std::string& format) {
    const std::size_t width = format == "u8" || format == "s8" ? 1 : format == "s16le" ? 2 : format == "f32le" ? 4 : 0;
    if (width == 0) throw bad_input("unknown --raw format '" + format + "': use u8, s8, s16le or f32le");
    return width;
}

void check_whole(std::uintmax_t bytes, std::size_t width, const std::string& source) {
    if (bytes % width != 0)
        throw bad_input(source + ": " + std::to_string(bytes) + " bytes are not whole " + std::to_string(width) +
                        "-byte samples");
}

// `out.size()` samples from `bytes` as values; `first` is the first one's index in the input.
void convert(const std::string& format, const unsigned char* bytes, std::span<double> out, std::size_t first,
             const std::string& source) {
    static_assert(std::endian::native == std::endian::little, "raw little-endian samples are read in place");
    if (format == "u8") {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = bytes[i];
    } else if (format == "s8") {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int8_t>(bytes[i]);
    } else if (format == "s16le") {
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::int16_t value;
            std::memcpy(&value, bytes + 2 * i, sizeof value);
            out[i] = value;
        }
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) {
            float value;
            std::memcpy(&value, bytes + 4 * i, sizeof value);
            if (!std::isfinite(value))
                throw bad_input(source + ": sample " + std::to_string(first + i) + ": not a finite number");
            out[i] = value;
        }
    }
}

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

imported_values read_raw_samples(std::vector<unsigned char> bytes, const std::string& source,
                                 const std::string& format) {
    const std::size_t width = width_of(format);
    check_whole(bytes.size(), width, source);
    imported_values result;
    result.source = source;
    result.stream_count = bytes.size() / width;
    result.stream = [held = std::make_shared<std::vector<unsigned char>>(std::move(bytes)), source, format, width,
                     given = std::size_t{0}](std::span<double> block) mutable {
        const std::size_t count = std::min(block.size(), held->size() / width - given);
        convert(format, held->data() + given * width, block.first(count), given, source);
        given += count;
        return count;
    };
    return result;
}

imported_values read_raw_file(const std::string& path, const std::string& format) {
    const std::size_t width = width_of(format);
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "rb"), file_closer{});
    if (!file) throw bad_input(path + ": " + std::strerror(errno));
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    if (size < 0) throw bad_input(path + ": " + std::strerror(errno));
    check_whole(static_cast<std::uintmax_t>(size), width, path);
    imported_values result;
    result.source = path;
    result.stream_count = static_cast<std::size_t>(size) / width;
    result.stream = [file, path, format, width, bytes = std::vector<unsigned char>(), given = std::size_t{0}](
                        std::span<double> block) mutable {
        bytes.resize(block.size() * width);
        const std::size_t got = std::fread(bytes.data(), width, block.size(), file.get());
        if (got < block.size() && std::ferror(file.get())) throw bad_input(path + ": " + std::strerror(errno));
        convert(format, bytes.data(), block.first(got), given, path);
        given += got;
        return got;
    };
    return result;
}
