/*
 * Renders the instrument profile table in three forms: an indented text block per profile, a run
 * of sentences holding just the facts not marked verified, and a JSON array. Each form walks
 * instrument_profiles() afresh, and no state is kept between calls. The two text forms share the
 * helpers below, so a setting or a transport reads the same in both. The JSON carries raw values
 * instead and states the marks even where they are verified.
 */
#include "cli/instruments/profile_listing.h"

#include <cstdio>

#include "cli/instruments/instrument_profiles.h"

namespace {

// Ten significant digits without trailing zeros: 200000000 stays "200000000", while 1e10 needs an
// eleventh digit and turns into "1e+10".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// " (one source)" after a fact that is not verified; nothing after one that is.
std::string mark_suffix(fact_mark mark) {
    return mark == fact_mark::verified ? "" : std::string(" (") + mark_name(mark) + ")";
}

// A list of rates wins over min and max, which are then not shown. The unit comes once at the end,
// as in "100, 200 Sa/s" or "1..50 Hz".
std::string setting_text(const setting_limits& setting) {
    const char* unit = setting.kind == setting_kind::sample_rate ? " Sa/s" : " Hz";
    if (setting.rates.empty()) return number(setting.min) + ".." + number(setting.max) + unit;
    std::string text;
    for (const double rate : setting.rates) text += (text.empty() ? "" : ", ") + number(rate);
    return text + unit;
}

// A port of 0 and an empty detail are left out. The detail is dereferenced, so it must point to a
// string even when there is nothing to say.
std::string transport_text(const profile_transport& link) {
    std::string text = transport_name(link.kind);
    if (link.port) text += " " + std::to_string(link.port);
    if (*link.detail) text += std::string(" ") + link.detail;
    return text + mark_suffix(link.mark);
}

}  // namespace

std::string profiles_text() {
    std::string text;
    for (const instrument_profile& profile : instrument_profiles()) {
        std::string files, links, notes;
        for (const file_format file : profile.files) {
            const native_format& format = native_format_of(file);
            files += (files.empty() ? "" : ", ") + std::string(format.name) + " (" + format.extension + ")";
        }
        for (const profile_transport& link : profile.transports) links += (links.empty() ? "" : ", ") + transport_text(link);
        for (const char* note : profile.unverified_notes) notes += (notes.empty() ? "" : "; ") + std::string(note);
        text += std::string(profile.name) + ": " + profile.instruments + "\n";
        // An empty list of files or transports is spelled out, whereas the line of unverified
        // notes further down is dropped when there are none.
        text += "  files: " + (files.empty() ? "none (upload only)" : files) + "\n";
        text += "  points: " + points_text(profile.points) + (profile.points.fixed() ? " fixed" : "") +
                mark_suffix(profile.points.mark) + "\n";
        text += "  codes: " + std::to_string(profile.codes.codes.lo) + ".." + std::to_string(profile.codes.codes.hi) +
                mark_suffix(profile.codes.mark) + "\n";
        text += std::string("  ") + setting_name(profile.setting.kind) + ": " + setting_text(profile.setting) +
                mark_suffix(profile.setting.mark) + "\n";
        text += "  transports: " + (links.empty() ? "none (file only)" : links) + "\n";
        if (!notes.empty()) text += "  unverified: " + notes + "\n";
    }
    return text;
}

// A profile whose facts are all verified and that has no notes adds nothing, so the result can be
// empty.
std::string unverified_facts_text() {
    std::string text;
    for (const instrument_profile& profile : instrument_profiles()) {
        std::string facts;
        // Drops verified facts and joins the others with "; ". It writes into this profile's own
        // string, which starts empty on each turn of the loop.
        const auto add = [&facts](const std::string& fact, fact_mark mark) {
            if (mark != fact_mark::verified) facts += (facts.empty() ? "" : "; ") + fact + mark_suffix(mark);
        };
        add("points " + points_text(profile.points), profile.points.mark);
        add("codes", profile.codes.mark);
        add(setting_name(profile.setting.kind) + std::string(" range ") + setting_text(profile.setting),
            profile.setting.mark);
        // transport_text already ends with the mark, so going through add would print it twice.
        for (const profile_transport& link : profile.transports)
            if (link.mark != fact_mark::verified) facts += (facts.empty() ? "" : "; ") + transport_text(link);
        // Notes carry no mark of their own; passing unverified gets them past the filter in add
        // and gives them the suffix.
        for (const char* note : profile.unverified_notes) add(note, fact_mark::unverified);
        if (!facts.empty()) text += (text.empty() ? "" : " ") + std::string(profile.name) + ": " + facts + ".";
    }
    return text;
}

nlohmann::json profiles_json() {
    nlohmann::json profiles = nlohmann::json::array();
    for (const instrument_profile& profile : instrument_profiles()) {
        nlohmann::json files = nlohmann::json::array(), links = nlohmann::json::array();
        for (const file_format file : profile.files) {
            const native_format& format = native_format_of(file);
            // Each inner pair begins with a string, so nlohmann builds an object from the braces,
            // not an array of arrays.
            files.push_back({{"format", format.name}, {"extension", format.extension}});
        }
        for (const profile_transport& link : profile.transports) {
            nlohmann::json entry = {{"kind", transport_name(link.kind)}, {"mark", mark_name(link.mark)}};
            // The one port field holds a TCP port or a serial baud rate depending on the kind, so
            // the key is chosen here. Other kinds get neither key.
            if (link.kind == transport_kind::tcp) entry["port"] = link.port;
            if (link.kind == transport_kind::serial) entry["baud"] = link.port;
            if (*link.detail) entry["detail"] = link.detail;
            links.push_back(entry);
        }
        nlohmann::json setting = {{"kind", setting_name(profile.setting.kind)},
                                  {"min", profile.setting.min},
                                  {"max", profile.setting.max},
                                  {"mark", mark_name(profile.setting.mark)}};
        // min and max are present in either case; the rates key appears only for a profile that
        // lists them.
        if (!profile.setting.rates.empty()) setting["rates"] = profile.setting.rates;
        profiles.push_back({{"name", profile.name},
                            {"instruments", profile.instruments},
                            {"files", files},
                            {"points",
                             {{"min", profile.points.min},
                              {"max", profile.points.max},
                              {"step", profile.points.step},
                              {"fixed", profile.points.fixed()},
                              {"mark", mark_name(profile.points.mark)}}},
                            {"codes",
                             {{"lo", profile.codes.codes.lo},
                              {"hi", profile.codes.codes.hi},
                              {"mark", mark_name(profile.codes.mark)}}},
                            {"setting", setting},
                            {"transports", links},
                            {"unverified", profile.unverified_notes}});
    }
    return profiles;
}
