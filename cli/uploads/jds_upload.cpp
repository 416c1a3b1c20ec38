// JDS6600 / JDS6900: ":a<NN>=v0,...,v2047." answered ":ok", then 100 ms before anything else
// is written (a write sooner corrupts the next waveform); ":b<NN>=0." reads a slot back.
#include <chrono>
#include <thread>

#include "cli/uploads/upload_families.h"

namespace {

constexpr auto settle_after_ok = std::chrono::milliseconds(100);

std::string slot_text(const std::string& slot) { return slot.size() < 2 ? "0" + slot : slot; }

std::string codes_text(std::span<const int> codes) {
    std::string text;
    for (const int code : codes) text += (text.empty() ? "" : ",") + std::to_string(code);
    return text;
}

void settle(const upload_session& session) {
    if (!session.dry_run()) std::this_thread::sleep_for(settle_after_ok);
}

}  // namespace

void upload_jds(upload_session& session) {
    if (session.plan.codes.size() != session.profile.points.min)
        throw std::logic_error("a JDS upload of " + std::to_string(session.plan.codes.size()) + " points");
    const std::string slot = slot_text(session.request.name);
    session.send_data(":a" + slot + "=", codes_text(session.plan.codes), ".\r\n");
    session.expect_reply(":ok", "the waveform's data");
    settle(session);
    tell_to_select(session, slot);
    if (!session.request.verify) return;
    const std::string read_back = ":b" + slot + "=0.";
    if (const auto reply = session.ask(read_back + "\r", "for the slot's values")) {
        std::string values = *reply;
        const std::string prefix = ":b" + slot + "=";
        if (!values.starts_with(prefix))
            throw transport_error(transport_failure::bad_reply, read_back + " answered '" + values.substr(0, 40) + "'");
        values.erase(0, prefix.size());
        if (values.ends_with(',')) values.pop_back();
        if (values != codes_text(session.plan.codes))
            session.verify_failed("slot " + slot + " holds other values than were sent");
    }
    settle(session);
}
