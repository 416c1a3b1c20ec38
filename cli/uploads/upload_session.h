#pragma once
// One upload as a family's code sees it: the wire, the profile and plan, what the user asked
// for, a fresh timeout for every exchange, and the waveform's data sent in pieces so that
// progress shows and a failure or SIGINT says how far it got. In a dry run nothing answers: a
// query is recorded with a note and gives no answer.
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/instruments/instrument_profiles.h"
#include "cli/instruments/playback_plan.h"
#include "cli/transports/transport.h"

struct upload_request {
    int channel = 1;
    std::string name;  // checked against the profile's store: a name, or a slot number as text
    std::optional<double> amplitude, offset;
    std::optional<bool> output;
    bool verify = false;
};

class upload_session {
public:
    // `message_per_write`: the wire ends a message at each write (VXI-11's device_write,
    // USBTMC's transfers), so a command and its data must go in one write, not in pieces.
    upload_session(transport& wire, const instrument_profile& profile, const playback_plan& plan,
                   const upload_request& request, std::chrono::milliseconds timeout, bool message_per_write,
                   std::ostream* dry_run_record);

    transport& wire;
    const instrument_profile& profile;
    const playback_plan& plan;
    const upload_request& request;

    deadline next() const { return deadline::after(timeout); }
    bool dry_run() const { return record != nullptr; }
    // A line of the dry run's record that is not sent: what would be asked, or why.
    void note(const std::string& text);
    // What the user must do on the instrument itself, on standard error (a note in a dry run).
    void tell(const std::string& text);

    void command(std::string_view text);
    // The reply line; in a dry run the query is recorded with `why` and there is no answer.
    std::optional<std::string> ask(std::string_view query, const std::string& why);
    // A reply that must be `expected` (a serial handshake), else a bad_reply naming both.
    void expect_reply(std::string_view expected, std::string_view after);
    // `head`, the waveform's data and `tail` as one message, in pieces where the wire allows.
    void send_data(std::string_view head, std::string_view data, std::string_view tail);
    // For a family that sends the waveform's data in several messages: the bytes of all of
    // them, so that progress and an interruption count the whole waveform, not one message.
    void expect_data(std::size_t total) { data_total = total; }
    // What --verify found wrong; the command reports each and exits 1.
    void verify_failed(const std::string& what) { verify_failures.push_back(what); }

    std::vector<std::string> verify_failures;
    // How far the transfer got, for a message about a failure: "before the waveform's data",
    // "after 4096 of 16384 bytes of the waveform", "after all 16384 bytes of the waveform".
    std::string progress_text() const;

private:
    std::chrono::milliseconds timeout;
    bool message_per_write;
    std::ostream* record;
    std::size_t data_total = 0, data_sent = 0;
    bool data_started = false;
};

// From here on SIGINT ends the process at once (exit 130) with a message that says how far the
// upload had got: before, during (the instrument may now hold a partial waveform) or after the
// waveform's data.
void catch_upload_interrupts();
