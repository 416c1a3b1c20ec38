// FeelTech FY6800 / FY6900: DDS_WAVE<slot> answered W, then exactly 8192 points of two raw bytes
// (low 8 bits, then the top 6) answered HN. A wrong length hangs the instrument until it is
// switched off, so the count is checked before the first byte goes.
#include "cli/uploads/upload_families.h"

void upload_feeltech(upload_session& session) {
    if (session.plan.codes.size() != session.profile.points.min)
        throw std::logic_error("a FeelTech upload of " + std::to_string(session.plan.codes.size()) + " points");
    const std::string announce = "DDS_WAVE" + session.request.name;
    session.wire.write(announce + "\n", session.next());
    session.expect_reply("W", announce);
    session.send_data("", code_bytes(session.plan.codes, true), "");
    session.expect_reply("HN", "the waveform's data");
    tell_to_select(session, session.request.name);
    if (session.request.verify) session.verify_failed("the feeltech-fy6900 cannot read a slot back: nothing was verified");
}
