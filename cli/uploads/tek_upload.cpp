// Tektronix AFG3000: edit memory sized to the points, the codes as one big-endian block into
// it, copied to the USER slot and that slot selected as the channel's shape, then its frequency.
#include "cli/uploads/upload_families.h"

void upload_tek(upload_session& session) {
    const std::string source = "SOUR" + std::to_string(session.request.channel);
    const std::string slot = "USER" + session.request.name;
    const std::size_t points = session.plan.codes.size();
    session.command("DATA:DEF EMEM," + std::to_string(points));
    session.send_data("DATA:DATA EMEM," + block_header(points * 2), code_bytes(session.plan.codes, false), "\n");
    session.command("DATA:COPY " + slot + ",EMEM");
    session.command(source + ":FUNC:SHAP " + slot);
    session.command(source + ":FREQ:CW " + number_text(*session.plan.setting) + "Hz");
    // VOLTage:AMPLitude and :OFFSet are the SCPI standard's; not seen in an AFG source (unverified).
    if (session.request.amplitude) session.command(source + ":VOLT:AMPL " + number_text(*session.request.amplitude));
    if (session.request.offset) session.command(source + ":VOLT:OFFS " + number_text(*session.request.offset));
    if (session.request.output)
        session.command("OUTP" + std::to_string(session.request.channel) + (*session.request.output ? " ON" : " OFF"));
    if (!session.request.verify) return;
    // DATA:POINts? (the AFG programmer manual's; unverified) of the slot it was copied to.
    const std::string points_query = "DATA:POIN? " + slot;
    if (const auto reply = session.ask(points_query, "for the stored point count")) {
        const long stored = integer_reply(*reply, points_query);
        if (stored != static_cast<long>(points))
            session.verify_failed("the instrument holds " + std::to_string(stored) + " points in " + slot + ", " +
                                  std::to_string(points) + " were sent");
    }
}
