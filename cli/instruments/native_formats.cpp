/*
 * Holds the table of native formats, the lookups over it, and the 16-bit point helpers for binary
 * codecs. Callers find a row by enum, by content, or through a profile, then read and write
 * through the row's function pointers. A null recogniser marks a row that content cannot identify,
 * and the lookups rely on that. Rows are handed out by address from a static array, so they stay
 * valid for the whole run and can be compared by pointer.
 */
#include "cli/instruments/native_formats.h"

#include <algorithm>
#include <cmath>

#include "cli/instruments/native_format_codecs.h"
#include "cli/letter_case.h"
#include "cli/tool_error.h"
#include "waveform/clock_ranges.h"

namespace {

// Values follow the member order of native_format. The two flags are holds_volts and then
// states_clock, and swapping them would still compile. Two rows share .arb and two share
// siglent-sdg, so neither an extension nor a profile alone names a row.
constexpr native_format formats[] = {
    {file_format::wfm, "wfm", ".wfm", "pulsora", false, true, nullptr, read_wfm, write_wfm},
    {file_format::keysight_arb, "keysight-arb", ".arb", "keysight-33500", false, true, is_keysight_arb,
     read_keysight_arb, write_keysight_arb},
    {file_format::siglent_bin, "siglent-bin", ".bin", "siglent-sdg", false, false, nullptr, read_siglent_bin,
     write_siglent_bin},
    {file_format::siglent_csv, "siglent-csv", ".csv", "siglent-sdg", true, true, is_siglent_csv, read_siglent_csv,
     write_siglent_csv},
    {file_format::rigol_raf, "rigol-raf", ".RAF", "rigol-dg", false, false, nullptr, read_rigol_raf, write_rigol_raf},
    {file_format::tek_tfw, "tek-tfw", ".tfw", "tek-afg3000", false, false, is_tek_tfw, read_tek_tfw, write_tek_tfw},
    {file_format::hantek_arb, "hantek-arb", ".arb", "hantek-dso2000", false, false, is_hantek_arb, read_hantek_arb,
     write_hantek_arb},
};

}  // namespace

std::span<const native_format> native_formats() { return formats; }

const native_format& native_format_of(file_format format) {
    // The result is dereferenced without a test for the end, so each file_format enumerator must
    // have a row in the table. Add both together.
    return *std::find_if(std::begin(formats), std::end(formats),
                         [&](const native_format& row) { return row.format == format; });
}

const native_format* recognised_format(std::span<const unsigned char> bytes) {
    // The first match wins, so if two recognisers could accept the same bytes, the order of the
    // rows would decide.
    for (const native_format& format : formats)
        if (format.recognises && format.recognises(bytes)) return &format;
    return nullptr;
}

std::optional<int> wfm_clock_code_for(double sample_rate) {
    // The comparison is exact, so a rate that is off by a rounding error finds no code here, and
    // wfm_clock_nearest then goes by ratio.
    for (const clock_range& range : clock_ranges)
        if (range.rate == sample_rate) return range.code;
    return std::nullopt;
}

const native_format* profile_format_for(const instrument_profile& profile, std::string_view path) {
    for (const file_format file : profile.files) {
        const std::string_view extension = native_format_of(file).extension;
        // The length test has to come first: for a path shorter than the extension the unsigned
        // subtraction would wrap around and substr would throw.
        if (path.size() >= extension.size() && same_name(path.substr(path.size() - extension.size()), extension))
            return &native_format_of(file);
    }
    return nullptr;
}

const native_format* headerless_format_of(const instrument_profile& profile) {
    for (const file_format file : profile.files)
        if (!native_format_of(file).recognises) return &native_format_of(file);
    return nullptr;
}

native_wave read_native(const native_format& format, std::span<const unsigned char> bytes,
                        const std::string& source) {
    return format.read(bytes, source, profile_named(format.profile));
}

std::vector<double> read_codes(field_reader& fields, std::size_t count, bool is_signed, code_range codes,
                               const std::string& source) {
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t point = 0; point < count; ++point) {
        const int code = is_signed ? fields.s16("a point") : fields.u16("a point");
        // A code outside the range ends the whole read instead of being clamped. Points are
        // counted from 0 in the message.
        if (code < codes.lo || code > codes.hi)
            throw bad_input(source + ": point " + std::to_string(point) + ": code " + std::to_string(code) +
                            " is outside " + std::to_string(codes.lo) + ".." + std::to_string(codes.hi));
        values.push_back(code);
    }
    return values;
}

void write_codes(field_writer& fields, std::span<const double> codes, bool is_signed) {
    for (const double code : codes) {
        // Rounding keeps a value such as 2.9999999 from being cut to 2. The casts below keep only
        // 16 bits, so codes must already fit: 40000 written as signed would become -25536.
        const long whole = std::lround(code);
        if (is_signed) fields.s16(static_cast<std::int16_t>(whole));
        else fields.u16(static_cast<std::uint16_t>(whole));
    }
}

std::vector<double> read_headerless_codes(native_bytes bytes, const std::string& source, bool is_signed,
                                          code_range codes) {
    // Zero bytes would pass the parity test below and come back as a loop without points, so this
    // test is separate.
    if (bytes.empty()) throw_no_points(source);
    if (bytes.size() % 2 != 0)
        throw bad_input(source + ": truncated: " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of 2-byte points");
    field_reader fields(bytes, byte_order::little, source);
    return read_codes(fields, bytes.size() / 2, is_signed, codes, source);
}

bool begins_with(native_bytes bytes, std::string_view start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

void throw_no_points(const std::string& source) { throw bad_input(source + ": no points"); }
