#pragma once
// What each family of generators is: the files it takes, its point counts, codes, clock and
// transports, one row per profile in instrument_profiles.cpp. Every fact carries how sure we
// are of it, so the listing and the help can say which are unverified and a correction is one
// line of the table.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "cli/instruments/level_codes.h"
#include "cli/instruments/native_formats.h"
#include "cli/transport_kind.h"

// verified: from the maker or from several independent sources; one_source: verified from one
// public source only; unverified: hearsay, a family analogy, or conflicting sources.
enum class fact_mark { verified, one_source, unverified };

// How many points a loop may have: min..max in steps of `step` (from min); fixed when min == max.
struct point_limits {
    std::size_t min = 1;
    std::size_t max = 1;
    std::size_t step = 1;
    fact_mark mark = fact_mark::verified;
    bool fixed() const { return min == max; }
};

struct marked_codes {
    code_range codes;
    fact_mark mark = fact_mark::verified;
};

// What the instrument is told: the rate at which it plays each point, or the frequency of the
// whole loop (a DDS generator, which steps through its table at any rate).
enum class setting_kind { sample_rate, frequency };

struct setting_limits {
    setting_kind kind = setting_kind::sample_rate;
    double min = 0;  // Sa/s or Hz
    double max = 0;
    // A generator with a few fixed rates (the WFM's clock table) lists them; empty for a
    // continuous range min..max.
    std::vector<double> rates;
    fact_mark mark = fact_mark::verified;
};

struct profile_transport {
    transport_kind kind;
    int port = 0;             // tcp: the port; serial: the baud rate; otherwise 0
    const char* detail = "";  // framing or behaviour worth knowing ("8N2", "greets with a banner")
    fact_mark mark = fact_mark::verified;
    bool greets = false;      // tcp: sends a banner on connect, which an upload reads past
    int stop_bits = 1;        // serial
};

// What *IDN? says of an instrument of the profile: the maker (any case) and a model pattern in
// which '.' is any one character and '*' any run of them.
struct identity_pattern {
    const char* maker;
    const char* model;
};

// Where an upload stores the waveform: under a name of at most `name_length` characters, or in
// a numbered slot first_slot..last_slot; neither: the channel's volatile memory.
struct waveform_store {
    std::size_t name_length = 0;
    int first_slot = 0, last_slot = 0;
    fact_mark mark = fact_mark::verified;
};

// The most the output may be set to (into a high impedance): --amplitude up to max_vpp and
// --offset within +-max_offset.
struct output_limits {
    double max_vpp = 0;
    double max_offset = 0;
    fact_mark mark = fact_mark::unverified;
};

struct instrument_profile {
    const char* name;         // "keysight-33500"
    const char* instruments;  // "Keysight 33500B / 33600A Trueform"
    std::vector<file_format> files;  // its native files, the one it is exported to first
    point_limits points;
    marked_codes codes;
    setting_limits setting;
    std::vector<profile_transport> transports;  // empty: file only
    std::vector<identity_pattern> identities;   // empty: *IDN? does not identify it
    waveform_store store;
    output_limits output;
    // Facts the table does not hold as numbers but users should know are unverified.
    std::vector<const char*> unverified_notes;
};

// "8..65536", "8..16384 in steps of 4", or "4096" for a fixed count.
std::string points_text(const point_limits& points);

std::span<const instrument_profile> instrument_profiles();
// The profile of that name, or a tool_error (exit 1) that lists the names.
const instrument_profile& profile_named(const std::string& name);

// The profile whose identity patterns match *IDN?'s maker and model, if any.
const instrument_profile* profile_of_identity(const std::string& maker, const std::string& model);

const char* mark_name(fact_mark mark);  // "verified", "one source", "unverified"
const char* setting_name(setting_kind kind);  // "sample rate", "frequency"
const char* transport_name(transport_kind kind);  // "tcp", "vxi11", "usbtmc", "serial"
