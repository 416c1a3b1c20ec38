// The instruments' own files: every format written and read back, what the readers make of
// files from elsewhere, and what each says of a broken one.
#include <gtest/gtest.h>

#include <numeric>

#include "cli/instruments/native_formats.h"
#include "cli/instruments/playback_plan.h"
#include "cli/tool_error.h"
#include "waveform/wfm_codec.h"

namespace {

std::vector<unsigned char> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Every level once, repeated up to the profile's count where it takes a fixed one.
std::vector<double> every_level(const instrument_profile& profile) {
    // A fixed count is read from points.min. Other profiles get 256 points, one per level, while a
    // fixed 4096 runs through -128..127 sixteen times.
    const std::size_t length = profile.points.fixed() ? profile.points.min : 256;
    std::vector<double> levels(length);
    for (std::size_t i = 0; i < length; ++i) levels[i] = static_cast<double>(i % 256) - 128;
    return levels;
}

// Goes the whole way from levels to file bytes: plan_playback makes the codes for the format's
// profile, native_wave_of puts them in the form the format holds, and write turns that into bytes.
// No resampler is passed, which is why every_level supplies a fixed-count profile with the count
// it takes.
std::vector<unsigned char> written(const native_format& format, const std::vector<double>& levels,
                                   const plan_options& options = {}) {
    const instrument_profile& profile = profile_named(format.profile);
    // A loop frequency the WFM's first clock plays exactly.
    const double frequency = clock_ranges[0].rate / static_cast<double>(levels.size());
    const playback_plan plan = plan_playback(levels, frequency, profile, options, {});
    return format.write(native_wave_of(plan, format, options));
}

}  // namespace

TEST(instrument_files, every_format_reads_back_what_it_wrote) {
    plan_options options;
    options.amplitude = 2.5;
    options.offset = -0.25;
    for (const native_format& format : native_formats()) {
        SCOPED_TRACE(format.name);
        const instrument_profile& profile = profile_named(format.profile);
        const std::vector<double> levels = every_level(profile);
        const auto bytes = written(format, levels, options);
        // A format without a recognises function can't be told from its bytes. Its file must then
        // give null, and not be claimed by one of the other formats.
        EXPECT_EQ(recognised_format(bytes), format.recognises ? &format : nullptr);
        const native_wave back = read_native(format, bytes, "out");
        const std::vector<int> read_levels = levels_of(back, format);
        // The codes are turned back into levels before comparing, so this covers the writer, the
        // reader and the level mapping together.
        ASSERT_EQ(std::vector<double>(read_levels.begin(), read_levels.end()), levels);
        if (format.states_clock) {
            // A file states its clock as a sample rate or as a loop frequency. The frequency times
            // the number of points is the same rate, so one check serves both, and a file that
            // gave neither would yield 0 and fail.
            EXPECT_DOUBLE_EQ(back.sample_rate.value_or(back.frequency.value_or(0) * static_cast<double>(levels.size())),
                             clock_ranges[0].rate);
        }
        if (format.format == file_format::keysight_arb || format.holds_volts) {
            EXPECT_DOUBLE_EQ(back.amplitude.value(), 2.5);
            EXPECT_DOUBLE_EQ(back.offset.value(), -0.25);
        }
    }
}

TEST(instrument_files, keysight_header_in_any_order_with_crlf_bom_and_optional_lines) {
    const auto bytes = bytes_of(
        "\xEF\xBB\xBF" "Copyright: \xC2\xA9 2010 Keysight Technologies, Inc.\r\nFile Format:1.10\r\nData Type:\"Short\"\r\n"
        "Checksum:0\r\nSample Rate:1000000\r\nFilter:\"OFF\"\r\nMarker Point:2\r\nLow Level:-1\r\nHigh Level:3\r\n"
        "Column Char:TAB\r\nData Points:3\r\nData:\r\n-32767\r\n0\r\n32767\r\n\r\n");
    const native_format* format = recognised_format(bytes);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->format, file_format::keysight_arb);
    const native_wave wave = read_native(*format, bytes, "k.arb");
    EXPECT_EQ(wave.values, (std::vector<double>{-32767, 0, 32767}));
    EXPECT_EQ(wave.sample_rate, 1e6);
    // The levels -1 and 3 give an amplitude of 3 - (-1) = 4 and an offset of (3 + (-1)) / 2 = 1.
    EXPECT_EQ(wave.amplitude, 4);
    EXPECT_EQ(wave.offset, 1);
    // Data Type "float" holds -1..1 for the whole code range.
    const auto floats = bytes_of("File Format:1.10\nData Type:\"float\"\nData Points:2\nData:\n-1\n0.5\n");
    // 0.5 * 32767 is 16383.5, which rounds to 16384.
    EXPECT_EQ(read_native(*format, floats, "f.arb").values, (std::vector<double>{-32767, 16384}));
}

TEST(instrument_files, broken_files_say_where_and_what) {
    const native_format& keysight = native_format_of(file_format::keysight_arb);
    const native_format& bin = native_format_of(file_format::siglent_bin);
    const native_format& csv = native_format_of(file_format::siglent_csv);
    const native_format& raf = native_format_of(file_format::rigol_raf);
    const native_format& tfw = native_format_of(file_format::tek_tfw);
    const native_format& hantek = native_format_of(file_format::hantek_arb);
    const native_format& wfm = native_format_of(file_format::wfm);
    const std::vector<double> four = {-128, -1, 0, 127};
    const std::string csv_head = "data length,2\nfrequency,1000\namp,1\noffset,0\nphase,0\n,\n,\n,\n,\n,\n,\n,\nxpos,value\n";
    // Drops bytes from the end. The subtraction is unsigned, so drop must not exceed the size.
    auto cut = [](std::vector<unsigned char> bytes, std::size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    // Overwrites bytes in place and never lengthens the file, so the patch has to end within it.
    auto patched = [](std::vector<unsigned char> bytes, std::size_t at, std::vector<unsigned char> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // Four points of 2 bytes follow a 512-byte header, 520 bytes in all. Cutting 300 leaves part
    // of the header, while cutting 2 leaves 6 bytes of points. The patch at 512 replaces point 0,
    // high byte first: 3F FF is 16383, one above the top code.
    const auto tek_file = written(tfw, four);
    // The points start at byte 8 and take 4096 * 2 = 8192 bytes, so cutting 2 leaves 8190. They
    // are stored low byte first: 88 13 is 0x1388, or 5000.
    const auto hantek_file = written(hantek, every_level(profile_named("hantek-dso2000")));
    struct broken {
        const native_format& format;
        std::vector<unsigned char> bytes;
        // Part of the expected text, looked up with find, so a case can stop once it has named the
        // place and the fault.
        const char* message;
    };
    const broken cases[] = {
        {keysight, bytes_of("File Format:1.10\nData Points:2\n"), "in: truncated: no 'Data:' line ends the header"},
        {keysight, bytes_of("File Format:1.10\nnonsense\nData:\n1\n"), "in:2: garbled header line"},
        {keysight, bytes_of("File Format:1.10\nData Points:3\nData:\n1\n2\n"), "in:2: the header says Data Points 3 but 2"},
        {keysight, bytes_of("File Format:1.10\nData Points:2\nData:\n1\n40000\n"), "in:5: 40000 is outside -32767..32767"},
        {keysight, bytes_of("File Format:1.10\nData Points:2\nData:\n1\nx7\n"), "in:5: 'x7' is not a number"},
        {keysight, bytes_of("File Format:1.10\nChannel Count:2\nData Points:1\nData:\n1\n"), "in:2: Channel Count 2"},
        {keysight, bytes_of("File Format:1.10\nData Points:0\nData:\n"), "in: no points"},
        {bin, {1, 2, 3}, "in: truncated: 3 bytes"},
        {bin, {}, "in: no points"},
        {csv, bytes_of("data length,2\nfrequency,1000\n"), "in: truncated: the header ends at line 2"},
        {csv, bytes_of("data length,2\nfrequency,1000\nampl,1\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n"), "in:3: garbled header"},
        {csv, bytes_of(csv_head + ",0.1\n"), "in:1: the header says data length 2 but 1 values follow"},
        {csv, bytes_of(csv_head + ",0.1\n,0.7\n"), "in:15: 0.7 V is outside -0.5..0.5 V"},
        {csv, bytes_of(csv_head + ",0.1\n,\n"), "in:15: no value in column 2"},
        {raf, {0, 0, 0xFF, 0xFF}, "in: point 1: code 65535 is outside 0..16383"},
        {raf, {0, 0, 0}, "in: truncated"},
        {tfw, cut(tek_file, 300), "in: truncated"},
        {tfw, cut(tek_file, 2), "in: the header says 4 points but 6 bytes of points follow it"},
        {tfw, patched(tek_file, 512, {0x3F, 0xFF}), "in: point 0: code 16383 is outside 0..16382"},
        {tfw, patched(tek_file, 0, {'X'}), "in: not a .tfw file"},
        {hantek, cut(hantek_file, 2), "in: truncated: holds 8190 bytes of points where a Hantek .arb holds 4096"},
        {hantek, patched(hantek_file, 8, {0x88, 0x13}), "in: point 0: code 5000 is outside 0..4095"},
        {wfm, cut(written(wfm, four), 3), "in: truncated: the header says 4 samples, the file holds 2"},
    };
    for (const broken& input : cases) {
        SCOPED_TRACE(std::string(input.format.name) + ": " + input.message);
        try {
            read_native(input.format, input.bytes, "in");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "read without an error";
        } catch (const tool_error& error) {
            EXPECT_EQ(error.exit_code, exit_bad_input);
            EXPECT_NE(std::string(error.what()).find(input.message), std::string::npos) << error.what();
        }
    }
}

TEST(instrument_files, formats_by_extension_and_by_profile) {
    const auto& siglent = profile_named("siglent-sdg");
    // The extension is that of the file name, whatever its case: the ".bin" in the directory's
    // name must not win over ".CSV".
    EXPECT_EQ(profile_format_for(siglent, "dir.bin/OUT.CSV"), &native_format_of(file_format::siglent_csv));
    EXPECT_EQ(profile_format_for(siglent, "out.bin"), &native_format_of(file_format::siglent_bin));
    EXPECT_EQ(profile_format_for(siglent, "out.arb"), nullptr);
    EXPECT_EQ(profile_format_for(profile_named("rigol-dg"), "wave.raf"), &native_format_of(file_format::rigol_raf));
    EXPECT_EQ(profile_format_for(profile_named("jds6600"), "wave.arb"), nullptr);  // upload only
    EXPECT_EQ(headerless_format_of(siglent), &native_format_of(file_format::siglent_bin));
    // The Keysight format is recognised by its header, so its profile has no headerless one.
    EXPECT_EQ(headerless_format_of(profile_named("keysight-33500")), nullptr);
    EXPECT_EQ(wfm_clock_code_for(250000), 0);
    // Only an exact clock rate has a code; a rate 1 Hz away is not rounded to it.
    EXPECT_EQ(wfm_clock_code_for(250001), std::nullopt);
}
