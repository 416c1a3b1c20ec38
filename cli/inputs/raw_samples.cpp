#include "cli/inputs/raw_samples.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "cli/tool_error.h"

static_assert(std::endian::native == std::endian::little, "raw little-endian samples are read and written in place");

const raw_format* raw_format_named(std::string_view spelling) {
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

template <typename sample>
double number_at(const unsigned char* at) {
    sample value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename sample>
void append_sample(std::vector<unsigned char>& out, sample value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

}  // namespace

imported_values read_raw_samples(std::span<const unsigned char> bytes, const std::string& source,
                                 const std::string& format_name) {
    const raw_format* format = raw_format_named(format_name);
    if (!format) throw bad_input("unknown --raw format '" + format_name + "': use " + raw_formats_text());
    const std::size_t width = format->width;
    if (bytes.size() % width != 0)
        throw bad_input(source + ": " + std::to_string(bytes.size()) + " bytes are not whole " + std::to_string(width) +
                        "-byte samples");
    imported_values result;
    result.source = source;
    result.exact_values = format->values;
    result.units_per_level = format->units_per_level;
    result.values.resize(bytes.size() / width);
    for (std::size_t i = 0; i < result.values.size(); ++i) {
        const unsigned char* at = bytes.data() + i * width;
        switch (format->type) {
            case raw_sample_type::u8:
                result.values[i] = number_at<std::uint8_t>(at);
                break;
            case raw_sample_type::s8:
                result.values[i] = number_at<std::int8_t>(at);
                break;
            case raw_sample_type::s16:
                result.values[i] = number_at<std::int16_t>(at);
                break;
            case raw_sample_type::f32:
                result.values[i] = number_at<float>(at);
                if (!std::isfinite(result.values[i])) throw bad_input(result.locate(i) + ": not a finite number");
                break;
        }
    }
    return result;
}

std::vector<unsigned char> encode_raw_samples(const wfm_waveform& wave, const raw_format& format,
                                              std::span<const double> f32_values) {
    std::vector<unsigned char> out;
    out.reserve(wave.samples.size() * format.width);
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const int level = level_of_row(wave.samples[i]);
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
                append_sample(out, static_cast<float>(f32_values[i]));
                break;
        }
    }
    return out;
}
