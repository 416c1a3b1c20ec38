// Rigol DG800 / DG900 / DG1000Z: the codes as little-endian DAC16 packets into volatile memory,
// CON for each packet but the last and END for the last, each of 8..16384 points; after END the
// channel plays the arb by itself. Frequency, amplitude and offset by the SOURce subsystem.
#include <algorithm>

#include "cli/uploads/upload_families.h"

namespace {

constexpr std::size_t packet_min = 8, packet_max = 16384;

// Packet sizes covering `points`, each packet_min..packet_max: full packets, and a short tail
// is balanced with the packet before it so that neither falls under packet_min.
std::vector<std::size_t> packet_sizes(std::size_t points) {
    std::vector<std::size_t> sizes(points / packet_max, packet_max);
    const std::size_t rest = points % packet_max;
    if (rest == 0) return sizes;
    if (rest < packet_min && !sizes.empty()) {
        const std::size_t pair = sizes.back() + rest;
        sizes.back() = pair - pair / 2;
        sizes.push_back(pair / 2);
    } else {
        sizes.push_back(rest);
    }
    return sizes;
}

}  // namespace

void upload_rigol(upload_session& session) {
    const std::string source = ":SOUR" + std::to_string(session.request.channel);
    const std::string data = code_bytes(session.plan.codes, true);
    const std::vector<std::size_t> sizes = packet_sizes(session.plan.codes.size());
    session.expect_data(data.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t bytes = sizes[i] * 2;
        session.send_data(source + ":TRAC:DATA:DAC16 VOLATILE," + (i + 1 == sizes.size() ? "END," : "CON,") +
                              block_header(bytes),
                          std::string_view(data).substr(at, bytes), "\n");
        at += bytes;
    }
    // The standard SCPI forms; the DG guides' ARB-specific forms were not seen (unverified).
    session.command(source + ":FREQ " + number_text(*session.plan.setting));
    if (session.request.amplitude) session.command(source + ":VOLT " + number_text(*session.request.amplitude));
    if (session.request.offset) session.command(source + ":VOLT:OFFS " + number_text(*session.request.offset));
    if (session.request.output)
        session.command(":OUTP" + std::to_string(session.request.channel) + (*session.request.output ? " ON" : " OFF"));
    if (session.request.verify) session.verify_failed("the rigol-dg has no read-back query known to this tool: nothing was verified");
}
