#pragma once
// The instruments' own files: what one holds, and the list of formats, each a reader and a
// writer side by side in a source of its own (keysight_arb.cpp, tek_tfw.cpp, ...).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/instruments/level_codes.h"

struct instrument_profile;

enum class file_format { wfm, keysight_arb, siglent_bin, siglent_csv, rigol_raf, tek_tfw, hantek_arb };

// The WFM clock code (waveform/clock_ranges.h) whose rate is exactly `sample_rate`, or none.
std::optional<int> wfm_clock_code_for(double sample_rate);

// One loop as a native file holds it, with the settings the file states.
struct native_wave {
    std::vector<double> values;         // one per point: codes (whole numbers), or volts where
                                        // the format holds volts
    std::optional<double> sample_rate;  // Sa/s: Keysight .arb, WFM (its clock)
    std::optional<double> frequency;    // Hz of the loop: Siglent CSV
    std::optional<double> amplitude;    // Vpp: Keysight .arb (High - Low Level), Siglent CSV
    std::optional<double> offset;       // V: Keysight .arb, Siglent CSV
    std::optional<std::string> header;  // the waveform's own text: WFM
};

struct native_format {
    file_format format;
    const char* name;          // "keysight-arb", as messages and listings call it
    const char* extension;     // ".arb", compared without regard to case
    const char* profile;       // the profile whose instruments take it
    bool holds_volts;          // values are volts, scaled by amplitude and offset, not codes
    bool states_clock;         // the file states its sample rate or frequency
    // Whether bytes begin as this format's do; null for a format with no header of its own
    // (.bin, .RAF, WFM), which is chosen by profile or extension instead.
    bool (*recognises)(std::span<const unsigned char> bytes);
    // Bytes to wave: a tool_error "SOURCE[:LINE]: what is wrong" for a truncated or garbled
    // file, a header that disagrees with the data, or a code outside the profile's codes.
    native_wave (*read)(std::span<const unsigned char> bytes, const std::string& source,
                        const instrument_profile& profile);
    // Wave to bytes; the wave's values fit the format (the planner's codes or volts).
    std::vector<unsigned char> (*write)(const native_wave& wave);
};

std::span<const native_format> native_formats();
const native_format& native_format_of(file_format format);
// The format whose header the bytes begin with, or none (a headerless file, or not native).
const native_format* recognised_format(std::span<const unsigned char> bytes);
// Of the profile's files, the one whose extension `path` ends with (without regard to case),
// or null: export's check of -o against --profile.
const native_format* profile_format_for(const instrument_profile& profile, std::string_view path);
// The profile's file that has no header, which import reads by --profile; null when it has none.
const native_format* headerless_format_of(const instrument_profile& profile);

// The format's reader, checking codes against its profile's range.
native_wave read_native(const native_format& format, std::span<const unsigned char> bytes,
                        const std::string& source);
