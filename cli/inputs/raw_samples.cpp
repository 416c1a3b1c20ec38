/*
 * Converts headerless samples to doubles for import and back to bytes for export, guided by the
 * raw_formats table. Both readers look up the format, check that the size is whole samples and
 * return an imported_values whose stream converts one block per call. One stream holds the bytes
 * in memory, the other reads an open file as it goes. Each keeps its own count of samples given,
 * which places the next block and numbers samples in errors.
 */
#include "cli/inputs/raw_samples.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/inputs/input_file.h"
#include "cli/tool_error.h"

// Samples are copied with memcpy and no byte swap, so a big-endian machine would read the s16
// bytes 01 00 as 256 instead of 1.
static_assert(std::endian::native == std::endian::little, "raw little-endian samples are read and written in place");

const raw_format* raw_format_named(std::string_view spelling) {
    // Without the test for an empty `ordered`, an empty spelling would match u8.
    for (const raw_format& format : raw_formats)
        if (spelling == format.name || (!format.ordered.empty() && spelling == format.ordered)) return &format;
    return nullptr;
}

std::vector<std::string> raw_format_spellings() {
    std::vector<std::string> spellings;
    for (const raw_format& format : raw_formats) {
        spellings.emplace_back(format.name);
        if (!format.ordered.empty()) spellings.emplace_back(format.ordered);
    }
    return spellings;
}

std::string raw_formats_text() {
    std::string text;
    for (const raw_format& format : raw_formats) {
        if (!text.empty()) text += ", ";
        text += format.name;
        if (!format.ordered.empty()) text += " or " + std::string(format.ordered);
        text += " (" + std::string(format.meaning) + ")";
    }
    return text;
}

namespace {

// The reference points into the raw_formats table, which lasts for the whole program, so the
// streams can keep it after the reader returns.
const raw_format& format_named(const std::string& name) {
    const raw_format* format = raw_format_named(name);
    if (!format) throw usage_error("unknown --raw format '" + name + "': use " + raw_formats_text());
    return *format;
}

void check_whole(std::uintmax_t bytes, std::size_t width, const std::string& source) {
    // Seven bytes of s16 leave a remainder of 1 and are refused; no bytes at all pass as zero
    // samples.
    if (bytes % width != 0)
        throw bad_input(source + ": " + std::to_string(bytes) + " bytes are not whole " + std::to_string(width) +
                        "-byte samples");
}

template <typename sample>
double number_at(const unsigned char* at) {
    sample value;
    // memcpy, because `at` need not be aligned for the sample type.
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename sample>
void append_sample(std::vector<unsigned char>& out, sample value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// `out.size()` samples from `bytes` as values; `first` is the first one's index in the input.
void convert(const raw_format& format, const unsigned char* bytes, std::span<double> out, std::size_t first,
             const std::string& source) {
    const std::size_t width = format.width;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char* at = bytes + i * width;
        switch (format.type) {
            case raw_sample_type::u8:
                out[i] = number_at<std::uint8_t>(at);
                break;
            case raw_sample_type::s8:
                out[i] = number_at<std::int8_t>(at);
                break;
            case raw_sample_type::s16:
                out[i] = number_at<std::int16_t>(at);
                break;
            case raw_sample_type::f32:
                out[i] = number_at<float>(at);
                // Only floats can hold infinity or NaN. The index counts from the start of the
                // input: i = 3 in a block that begins at sample 4096 is reported as 4099.
                if (!std::isfinite(out[i]))
                    throw bad_input(source + ": sample " + std::to_string(first + i) + ": not a finite number");
                break;
        }
    }
}

// What every raw input says of its values, before the stream is given.
imported_values raw_values(const std::string& source, const raw_format& format, std::uintmax_t bytes) {
    // Checked before the division below, which is then exact: 6 bytes of s16 are 3 values.
    check_whole(bytes, format.width, source);
    imported_values result;
    result.source = source;
    result.exact_values = format.values;
    result.units_per_level = format.units_per_level;
    result.stream_count = static_cast<std::size_t>(bytes / format.width);
    return result;
}

}  // namespace

imported_values read_raw_samples(std::vector<unsigned char> bytes, const std::string& source,
                                 const std::string& format_name) {
    const raw_format& format = format_named(format_name);
    imported_values result = raw_values(source, format, bytes.size());
    // The bytes sit behind a shared pointer, so copying the stream does not copy them, and they
    // live as long as a stream that uses them.
    result.stream = [held = std::make_shared<std::vector<unsigned char>>(std::move(bytes)), source, &format,
                     given = std::size_t{0}](std::span<double> block) mutable {
        // `given` never passes the number of samples held, so the subtraction cannot wrap. Ten
        // samples asked for in blocks of 4 come as 4, 4, 2 and then 0, which marks the end.
        const std::size_t count = std::min(block.size(), held->size() / format.width - given);
        convert(format, held->data() + given * format.width, block.first(count), given, source);
        given += count;
        return count;
    };
    return result;
}

imported_values read_raw_file(const std::string& path, const std::string& format_name) {
    const raw_format& format = format_named(format_name);
    // The stream below shares this handle; the file is closed when its last owner goes.
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "rb"), file_closer{});
    if (!file) throw bad_input(path + ": " + std::strerror(errno));
    // The end position gives the size; the position must go back to 0 before the stream's first
    // read.
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    if (size < 0) throw bad_input(path + ": " + std::strerror(errno));
    imported_values result = raw_values(path, format, static_cast<std::uintmax_t>(size));
    result.stream = [file, path, &format, bytes = std::vector<unsigned char>(),
                     given = std::size_t{0}](std::span<double> block) mutable {
        // The buffer belongs to the stream, so later blocks can reuse its memory.
        bytes.resize(block.size() * format.width);
        const std::size_t got = std::fread(bytes.data(), format.width, block.size(), file.get());
        // A short count alone is the end of the file; only with the error flag set is it a
        // failure.
        if (got < block.size() && std::ferror(file.get())) throw bad_input(path + ": " + std::strerror(errno));
        convert(format, bytes.data(), block.first(got), given, path);
        given += got;
        return got;
    };
    return result;
}

std::vector<unsigned char> encode_raw_samples(const wfm_waveform& wave, const raw_format& format,
                                              std::span<const double> f32_values) {
    std::vector<unsigned char> out;
    out.reserve(wave.samples.size() * format.width);
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const int level = level_of_row(wave.samples[i]);
        // Level 5 becomes 133 as a u8 stored byte, 5 as s8 and 1280 as s16. The f32 case does not
        // use this number.
        const int number = static_cast<int>((format.values == value_kind::byte ? level + 128 : level) *
                                            format.units_per_level);
        switch (format.type) {
            case raw_sample_type::u8:
                append_sample(out, static_cast<std::uint8_t>(number));
                break;
            case raw_sample_type::s8:
                append_sample(out, static_cast<std::int8_t>(number));
                break;
            case raw_sample_type::s16:
                append_sample(out, static_cast<std::int16_t>(number));
                break;
            case raw_sample_type::f32:
                // Indexed by sample, so `f32_values` must be as long as the waveform; the other
                // formats do not look at it.
                append_sample(out, static_cast<float>(f32_values[i]));
                break;
        }
    }
    return out;
}
