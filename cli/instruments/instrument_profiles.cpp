// The profile table. Marks follow the sources read for each fact: verified (several sources or
// the maker's guide), one_source, unverified (no source seen, or a family analogy). Rates and
// frequencies are what the loop may be set to; where no source read gave an arbitrary-waveform
// range, the figure is a data-sheet value not checked against a source, marked unverified.
#include "cli/instruments/instrument_profiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/tool_error.h"
#include "waveform/clock_ranges.h"
#include "waveform/wfm_codec.h"

namespace {

using enum fact_mark;

// Copies the rates in the order of clock_ranges, neither sorted nor stripped of repeats. The
// pulsora row finds its limits with min_element and max_element and dereferences the results, so
// clock_ranges must hold at least one entry.
std::vector<double> wfm_clock_rates() {
    std::vector<double> rates;
    for (const clock_range& range : clock_ranges) rates.push_back(range.rate);
    return rates;
}

// Builds every row afresh, so callers go through instrument_profiles(), which keeps one copy. Row
// order matters: profile_named lists names in it and profile_of_identity takes the first match.
// Designated initializers must follow the order of the struct's members, while the inner braces
// are positional: the FY6900's serial transport spells out `false` for `greets` only to reach its
// 2 stop bits.
std::vector<instrument_profile> make_profiles() {
    // Held in one vector because the pulsora row uses it several times, and the begin and end
    // handed to min_element must come from the same vector; two calls to wfm_clock_rates() would
    // give iterators into different ones.
    const std::vector<double> wfm_rates = wfm_clock_rates();
    return {
        {.name = "keysight-33500",
         .instruments = "Keysight 33500B / 33600A Trueform",
         .files = {file_format::keysight_arb},
         .points = {8, 65536, 1, one_source},
         .codes = {{-32767, 32767}, verified},
         // 160 MSa/s is the slowest model's top rate (3351xB); 3352xB 250 M, 3361xA 660 M, 3362xA 1 G.
         .setting = {setting_kind::sample_rate, 1e-6, 160e6, {}, one_source},
         .transports = {{transport_kind::tcp, 5025, "newline-terminated SCPI", unverified},
                        {transport_kind::vxi11, 0, "", verified}},
         .identities = {{"Agilent Technologies", "335..B"}, {"Keysight Technologies", "335..B"},
                        {"Agilent Technologies", "336..A"}, {"Keysight Technologies", "336..A"}},
         .store = {12, 0, 0, unverified},
         // Its default load is 50 ohms: the settings are those into 50 ohms.
         .output = {10, 5, unverified},
         .unverified_notes = {"arbitrary memory size (1 MSa, 16 MSa option)",
                              "the .arb header order (from third-party writers; no maker's page seen)",
                              "the literal +0,\"No error\" reply"}},
        {.name = "siglent-sdg",
         .instruments = "Siglent SDG1000X / SDG2000X / SDG6000X",
         .files = {file_format::siglent_bin, file_format::siglent_csv},
         .points = {8, 16384, 1, one_source},
         .codes = {{-32767, 32767}, verified},
         // TrueArb: every point at the rate set. 30 M is the SDG1032X's table output.
         .setting = {setting_kind::sample_rate, 1e-6, 30e6, {}, unverified},
         .transports = {{transport_kind::tcp, 5025, "raw SCPI, no banner", unverified},
                        {transport_kind::tcp, 5024, "telnet-style, greets with a banner", verified, true}},
         .identities = {{"Siglent Technologies", "SDG*X*"}},
         .store = {16, 0, 0, unverified},
         .output = {20, 10, unverified},
         .unverified_notes = {"point and rate limits beyond the SDG1032X; the least point count",
                              "the error query (SYST:ERR?)"}},
        {.name = "rigol-dg",
         .instruments = "Rigol DG800 / DG900 / DG1000Z",
         .files = {file_format::rigol_raf},
         .points = {8, 16384, 1, verified},
         .codes = {{0, 16383}, verified},
         .setting = {setting_kind::frequency, 1e-6, 10e6, {}, unverified},
         .transports = {{transport_kind::tcp, 5555, "raw SCPI (seen on Rigol scopes)", unverified},
                        {transport_kind::vxi11, 0, "", verified},
                        {transport_kind::usbtmc, 0, "", verified}},
         .identities = {{"Rigol Technologies", "DG8*"}, {"Rigol Technologies", "DG9*"},
                        {"Rigol Technologies", "DG10.2Z"}},
         .store = {},  // the channel's volatile memory
         .output = {20, 10, unverified},
         .unverified_notes = {"the APPL:ARB and sample-rate command forms",
                              "little-endian upload blocks (one DG5000 driver)",
                              "memory size per model (2 to 16 Mpts)"}},
        {.name = "tek-afg3000",
         .instruments = "Tektronix AFG3000",
         .files = {file_format::tek_tfw},
         .points = {2, 131072, 1, verified},
         .codes = {{0, 16382}, verified},
         .setting = {setting_kind::frequency, 1e-3, 50e6, {}, unverified},
         .transports = {{transport_kind::vxi11, 0, "", verified}, {transport_kind::usbtmc, 0, "", verified}},
         .identities = {{"TEKTRONIX", "AFG3*"}},
         .store = {0, 1, 4, verified},
         // Its default load is 50 ohms: the settings are those into 50 ohms.
         .output = {10, 5, unverified},
         .unverified_notes = {"the most points of the smaller models", "whether a raw socket exists",
                              "the .tfw layout (one public writer) and its 20050114 word",
                              "the error query (SYST:ERR?)"}},
        {.name = "feeltech-fy6900",
         .instruments = "FeelTech FY6800 / FY6900",
         .files = {},
         .points = {8192, 8192, 1, verified},
         .codes = {{0, 16383}, verified},
         .setting = {setting_kind::frequency, 1e-6, 10e6, {}, unverified},
         .transports = {{transport_kind::serial, 115200, "8N2, no flow control", one_source, false, 2}},
         .identities = {},  // UMO answers the model, but not as *IDN? does
         .store = {0, 1, 64, verified},
         .output = {},  // set on the instrument: its commands for that are not known here
         .unverified_notes = {"the exact reply bytes beyond a line W / HN"}},
        {.name = "jds6600",
         .instruments = "JDS6600 / JDS6900",
         .files = {},
         .points = {2048, 2048, 1, verified},
         .codes = {{0, 4095}, verified},
         .setting = {setting_kind::frequency, 1e-6, 15e6, {}, unverified},
         .transports = {{transport_kind::serial, 115200, "8N1", verified}},
         .identities = {},  // :r00=0. answers the top frequency, but not as *IDN? does
         .store = {0, 1, 60, verified},
         .output = {},  // set on the instrument: its commands for that are not known here
         .unverified_notes = {}},
        {.name = "hantek-dso2000",
         .instruments = "Hantek DSO2000 series (built-in generator)",
         .files = {file_format::hantek_arb},
         .points = {4096, 4096, 1, verified},
         .codes = {{0, 4095}, verified},
         .setting = {setting_kind::frequency, 1e-6, 10e6, {}, unverified},
         .transports = {},
         .identities = {},
         .store = {},
         .output = {},
         .unverified_notes = {"the meaning of header byte 0x11"}},
        {.name = "pulsora",
         .instruments = "Pulsora WFM files (this editor's generator)",
         .files = {file_format::wfm},
         .points = {1, wfm_max_length, 1, verified},
         .codes = {{0, 255}, verified},
         .setting = {setting_kind::sample_rate, *std::min_element(wfm_rates.begin(), wfm_rates.end()),
                     *std::max_element(wfm_rates.begin(), wfm_rates.end()), wfm_rates, verified},
         .transports = {},
         .identities = {},
         .store = {},
         .output = {},
         .unverified_notes = {}},
    };
}

}  // namespace

// The table is built on the first call and kept until the program exits. The reference from
// profile_named and the pointer from profile_of_identity lead into it, so callers may hold them
// without copying the row; a vector built on each call would leave them dangling.
std::span<const instrument_profile> instrument_profiles() {
    static const std::vector<instrument_profile> profiles = make_profiles();
    return profiles;
}

// The name must match exactly, letter case included, unlike the patterns in profile_of_identity.
const instrument_profile& profile_named(const std::string& name) {
    std::string names;
    for (const instrument_profile& profile : instrument_profiles()) {
        if (profile.name == name) return profile;
        // Names are gathered during the search, so a miss can list them without a second pass. The
        // separator is made a std::string first because two character pointers cannot be added.
        names += std::string(names.empty() ? "" : ", ") + profile.name;
    }
    throw bad_input("no profile '" + name + "'; the profiles are " + names);
}

// The step is mentioned only when it restricts the count: {2, 131072, 1} gives "2..131072", and
// {2048, 2048, 1} gives just "2048".
std::string points_text(const point_limits& points) {
    if (points.fixed()) return std::to_string(points.min);
    std::string text = std::to_string(points.min) + ".." + std::to_string(points.max);
    if (points.step > 1) text += " in steps of " + std::to_string(points.step);
    return text;
}

namespace {

// '.' any one character, '*' any run of them, letters in any case.
bool matches_pattern(std::string_view text, std::string_view pattern) {
    // An exhausted pattern matches only exhausted text, so the whole string has to fit: "335..B"
    // takes "33522B" but not "33522BX". A pattern that allows a tail must end in '*'.
    if (pattern.empty()) return text.empty();
    // A '*' either stands for nothing and is dropped, or takes one character and stays for the
    // next. For "SDG*X*" and "SDG1032X", the first '*' takes "1032", 'X' meets 'X', and the last
    // '*' stands for nothing.
    if (pattern[0] == '*')
        return matches_pattern(text, pattern.substr(1)) || (!text.empty() && matches_pattern(text.substr(1), pattern));
    // Comes after the '*' case, since '*' may match empty text, and before text[0] is read below,
    // which needs at least one character.
    if (text.empty()) return false;
    // The casts keep bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined. A '.' in a pattern cannot demand a literal dot, as it accepts any
    // character.
    const bool same = pattern[0] == '.' || std::tolower(static_cast<unsigned char>(pattern[0])) ==
                                               std::tolower(static_cast<unsigned char>(text[0]));
    // Both sides advance by one character, and the && stops the recursion at the first mismatch.
    return same && matches_pattern(text.substr(1), pattern.substr(1));
}

}  // namespace

// Maker and model must both match within the same pattern pair, so a maker alone never picks a
// profile. Rows with no identities, such as the serial generators, cannot be returned from here
// and have to be chosen by name.
const instrument_profile* profile_of_identity(const std::string& maker, const std::string& model) {
    // The first match wins: a new pattern that overlaps one in an earlier row would never be
    // reached for the models they share.
    for (const instrument_profile& profile : instrument_profiles())
        for (const identity_pattern& identity : profile.identities)
            if (matches_pattern(maker, identity.maker) && matches_pattern(model, identity.model)) return &profile;
    // An unknown instrument is an ordinary result here, not an error as in profile_named, so
    // callers must test for null.
    return nullptr;
}

// The enumerators need no prefix because of the `using enum` above. With no default case,
// compilers can warn when a new mark is added without a name.
const char* mark_name(fact_mark mark) {
    switch (mark) {
    case verified: return "verified";
    case one_source: return "one source";
    case unverified: return "unverified";
    }
    // Reached only by a value that is none of the enumerators; it also gives every path a return
    // value.
    return "";
}

// Whatever is not sample_rate is called a frequency, so a third kind would need its own branch
// here.
const char* setting_name(setting_kind kind) {
    return kind == setting_kind::sample_rate ? "sample rate" : "frequency";
}

// Like mark_name, it leaves out a default case so that a new transport kind without a name can
// draw a compiler warning.
const char* transport_name(transport_kind kind) {
    switch (kind) {
    case transport_kind::tcp: return "tcp";
    case transport_kind::vxi11: return "vxi11";
    case transport_kind::usbtmc: return "usbtmc";
    case transport_kind::serial: return "serial";
    }
    // The fallback is an empty string rather than null, so the result can always be printed or
    // joined to other text.
    return "";
}
