#include "cli/uploads/upload_families.h"

#include <cstring>

namespace {

struct upload_family {
    const char* profile;
    void (*upload)(upload_session&);
};

const upload_family families[] = {
    {"keysight-33500", upload_keysight}, {"siglent-sdg", upload_siglent},     {"rigol-dg", upload_rigol},
    {"tek-afg3000", upload_tek},         {"feeltech-fy6900", upload_feeltech}, {"jds6600", upload_jds},
};

const upload_family* family_of(const instrument_profile& profile) {
    for (const upload_family& family : families)
        if (std::strcmp(family.profile, profile.name) == 0) return &family;
    return nullptr;
}

}  // namespace

bool can_upload(const instrument_profile& profile) { return family_of(profile) != nullptr; }

bool speaks_scpi(const instrument_profile& profile) {
    return !profile.transports.empty() && profile.transports.front().kind != transport_kind::serial;
}

std::vector<instrument_error> run_upload(upload_session& session) {
    family_of(session.profile)->upload(session);
    if (!speaks_scpi(session.profile)) return {};
    if (session.dry_run()) {
        session.ask("SYST:ERR?", "for the error queue, until it answers code 0");
        return {};
    }
    return read_error_queue(session.wire, session.next());
}

void tell_to_select(upload_session& session, const std::string& slot) {
    session.tell("stored in slot " + slot + ": select it on channel " + std::to_string(session.request.channel) +
                 " and set " + hertz_text(*session.plan.setting) + " on the instrument");
}

std::string code_bytes(std::span<const int> codes, bool little_endian) {
    std::string bytes(codes.size() * 2, '\0');
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto code = static_cast<std::uint16_t>(codes[i]);
        const char low = static_cast<char>(code & 0xff), high = static_cast<char>(code >> 8);
        bytes[2 * i] = little_endian ? low : high;
        bytes[2 * i + 1] = little_endian ? high : low;
    }
    return bytes;
}

long integer_reply(const std::string& reply, const std::string& query_text) {
    try {
        std::size_t used = 0;
        const long value = std::stol(reply, &used);
        if (used == reply.size()) return value;
    } catch (const std::logic_error&) {
    }
    throw transport_error(transport_failure::bad_reply, query_text + " answered '" + reply + "', not a number");
}
