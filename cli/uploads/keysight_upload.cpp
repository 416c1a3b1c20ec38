// Keysight 33500B / 33600A: the codes as one little-endian block into volatile memory under
// the name, the arb selected and its sample rate set; amplitude and offset after selecting it,
// which resets them.
#include "cli/uploads/upload_families.h"

void upload_keysight(upload_session& session) {
    const std::string source = "SOUR" + std::to_string(session.request.channel);
    const std::string& name = session.request.name;
    session.command("FORM:BORD SWAP");
    session.command(source + ":DATA:VOL:CLE");
    session.send_data(source + ":DATA:ARB:DAC " + name + "," + block_header(session.plan.codes.size() * 2),
                      code_bytes(session.plan.codes, true), "\n");
    session.command(source + ":FUNC:ARB " + name);
    session.command(source + ":FUNC ARB");
    session.command(source + ":FUNC:ARB:SRAT " + number_text(*session.plan.setting));
    if (session.request.amplitude) session.command(source + ":VOLT " + number_text(*session.request.amplitude));
    if (session.request.offset) session.command(source + ":VOLT:OFFS " + number_text(*session.request.offset));
    if (session.request.output) session.command("OUTP" + std::to_string(session.request.channel) + (*session.request.output ? " ON" : " OFF"));
    if (!session.request.verify) return;
    // The stored arb's point count (DATA:ATTRibute:POINts?, from the programming guide; unverified).
    const std::string points_query = source + ":DATA:ATTR:POIN? " + name;
    if (const auto reply = session.ask(points_query, "for the stored point count")) {
        const long points = integer_reply(*reply, points_query);
        if (points != static_cast<long>(session.plan.points))
            session.verify_failed("the instrument holds " + std::to_string(points) + " points under " + name + ", " +
                                  std::to_string(session.plan.points) + " were sent");
    }
}
