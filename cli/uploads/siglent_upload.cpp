// Siglent SDG X series: WVDT carries the name, frequency, amplitude and offset before the codes,
// which follow WAVEDATA as raw little-endian bytes with no block header and no line end; ARWV
// selects the wave and SRATE makes it play every point (TrueArb) at the sample rate.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "cli/uploads/upload_families.h"

namespace {

// The data has no length: the instrument takes a pause as its end (the public drivers send the
// next command as a separate write; over a raw socket only time separates them). Unverified.
constexpr auto end_of_data_pause = std::chrono::milliseconds(300);

// The value after `key,` in a BSWV? reply ("C1:BSWV WVTP,SINE,FRQ,100HZ,AMP,2V,OFST,0V,..."),
// its unit dropped.
std::optional<double> basic_wave_value(const std::string& reply, const std::string& key) {
    const auto space = reply.find(' ');
    std::string fields = "," + reply.substr(space == std::string::npos ? 0 : space + 1) + ",";
    const auto at = fields.find("," + key + ",");
    if (at == std::string::npos) return std::nullopt;
    const char* start = fields.c_str() + at + key.size() + 2;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return value;
}

}  // namespace

void upload_siglent(upload_session& session) {
    const std::string channel = "C" + std::to_string(session.request.channel);
    const upload_request& request = session.request;
    std::string amplitude = request.amplitude ? number_text(*request.amplitude) : "",
                offset = request.offset ? number_text(*request.offset) : "";
    // WVDT sets both: the channel's present values unless given, so that nothing changes unasked.
    if (!request.amplitude || !request.offset) {
        const std::string present_query = channel + ":BSWV?";
        if (const auto reply = session.ask(present_query, "for the present amplitude and offset, which WVDT repeats")) {
            const auto present_amplitude = basic_wave_value(*reply, "AMP"), present_offset = basic_wave_value(*reply, "OFST");
            if (!present_amplitude || !present_offset)
                throw transport_error(transport_failure::bad_reply,
                                      present_query + " answered '" + *reply + "', without AMP and OFST");
            if (!request.amplitude) amplitude = number_text(*present_amplitude);
            if (!request.offset) offset = number_text(*present_offset);
        } else {
            if (!request.amplitude) amplitude = "<present amplitude>";
            if (!request.offset) offset = "<present offset>";
        }
    }
    session.send_data(channel + ":WVDT WVNM," + request.name + ",FREQ," + number_text(*session.plan.frequency) +
                          ",AMPL," + amplitude + ",OFST," + offset + ",PHASE,0,WAVEDATA,",
                      code_bytes(session.plan.codes, true), "");
    if (!session.dry_run()) std::this_thread::sleep_for(end_of_data_pause);
    session.command(channel + ":ARWV NAME," + request.name);
    session.command(channel + ":SRATE MODE,TARB,VALUE," + number_text(*session.plan.setting) + ",INTER,LINE");
    if (request.output) session.command(channel + ":OUTP " + (*request.output ? "ON" : "OFF"));
    if (request.verify) session.verify_failed("the siglent-sdg has no read-back query known to this tool: nothing was verified");
}
