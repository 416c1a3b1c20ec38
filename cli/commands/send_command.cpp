// send: a WFM file's loop onto an instrument over TCP, VXI-11, USBTMC or a serial port, as the
// instrument's family takes it, and the truth about what arrived.
#include <CLI/CLI.hpp>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/commands/profile_conversion.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/number_range.h"
#include "cli/signal/loop_resampling.h"
#include "cli/tool_error.h"
#include "cli/transports/open_transport.h"
#include "cli/transports/recorded_transport.h"
#include "cli/transports/transport_url.h"
#include "cli/uploads/upload_families.h"

namespace {

// The optionals keep "not given" apart from zero: --offset 0 is a setting to send, while an unset
// offset leaves the instrument's own. An empty output likewise means that the switch is not
// mentioned.
struct send_options {
    std::string input, url, profile, name, output, trace;
    int channel = 1;
    std::optional<double> frequency, amplitude, offset;
    double timeout = 10;
    bool verify = false, dry_run = false;
};

// The WFM's base name as a store name: letters, digits and '_', starting with a letter (so no
// character of it can end or quote the SCPI command it travels in), cut to the store's length.
std::string default_store_name(const std::string& input, std::size_t length) {
    // For example "my wave-1.wfm" loses its extension and becomes "my_wave_1". Standard input has
    // no file name, so a fixed word stands in.
    std::string name = input == "-" ? "stdin" : std::filesystem::path(input).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The prefix also covers a leading digit or '_'. It is added before the cut, so it counts
    // towards the length: "1khz" with room for 4 characters becomes "W1kh".
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) name = "W" + name;
    return name.substr(0, length);
}

// --name as the profile's store takes it: a name or a slot number; the default when not given.
std::string store_name(const send_options& options, const instrument_profile& profile) {
    // A store is one of three kinds, tested in this order: numbered slots when last_slot is above
    // zero, no name at all when name_length is zero, and otherwise names of up to name_length
    // characters.
    const waveform_store& store = profile.store;
    if (store.last_slot > 0) {
        if (options.name.empty()) return std::to_string(store.first_slot);
        const std::string slots = std::to_string(store.first_slot) + ".." + std::to_string(store.last_slot);
        int slot = 0;
        try {
            std::size_t used = 0;
            slot = std::stoi(options.name, &used);
            if (used != options.name.size()) slot = 0;
        } catch (const std::logic_error&) {
        }
        if (slot < store.first_slot || slot > store.last_slot)
            throw usage_error(std::string("--name: the ") + profile.name + " stores in slots " + slots + ", not '" +
                              options.name + "'");
        // Written back from the parsed number and not from the user's text, so "03" or "+3" goes
        // out as "3".
        return std::to_string(slot);
    }
    if (store.name_length == 0) {
        if (!options.name.empty())
            throw usage_error(std::string("--name: the ") + profile.name + " plays from volatile memory, which has no name");
        return {};
    }
    // Only the default name is altered to fit. A name the user typed is refused when it does not
    // fit, so the waveform is not stored under a name nobody asked for.
    if (options.name.empty()) return default_store_name(options.input, store.name_length);
    bool plain = std::isalpha(static_cast<unsigned char>(options.name[0]));
    for (const char c : options.name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain || options.name.size() > store.name_length)
        throw usage_error("--name '" + options.name + "': the " + profile.name + " takes up to " +
                          std::to_string(store.name_length) + " letters, digits and '_', starting with a letter");
    return options.name;
}

// Amplitude and offset within what the profile's output takes, and only where its family sets them.
void check_output_settings(const send_options& options, const instrument_profile& profile) {
    const output_limits& limits = profile.output;
    // A max_vpp of zero marks a profile whose upload sets no output values. Any of the three
    // settings is then an error, even "--output off", instead of being dropped silently.
    const bool settable = limits.max_vpp > 0;
    const std::string unverified = limits.mark == fact_mark::unverified ? " (a data-sheet figure, unverified)" : "";
    if (!settable && (options.amplitude || options.offset || !options.output.empty()))
        throw usage_error(std::string("the ") + profile.name +
                          " upload stores the waveform only: set amplitude, offset and output on the instrument");
    // A value equal to the limit passes. The lower end is left to the option's own check, as this
    // test looks at the upper limit alone.
    if (options.amplitude && *options.amplitude > limits.max_vpp)
        throw bad_input("--amplitude " + number_text(*options.amplitude) + " V: the " + profile.name + " takes up to " +
                        number_text(limits.max_vpp) + " Vpp" + unverified + "; nothing was sent");
    if (options.offset && std::abs(*options.offset) > limits.max_offset)
        throw bad_input("--offset " + number_text(*options.offset) + " V: the " + profile.name + " takes -" +
                        number_text(limits.max_offset) + ".." + number_text(limits.max_offset) + " V" + unverified +
                        "; nothing was sent");
}

// run_send keeps the address of the result, so this must go on returning a reference to a profile
// that outlives the send, never to a local copy.
const instrument_profile& uploading_profile(const std::string& name) {
    const instrument_profile& profile = profile_named(name);
    if (!can_upload(profile)) throw bad_input(std::string("the ") + profile.name + " profile is for files only (see export)");
    return profile;
}

// Takes connection defaults from the profile. Without a profile the defaults of transport_options
// stand, and run_send has by then refused the URLs that would need more.
transport_options transport_options_of(const instrument_profile* profile, const transport_url& where) {
    transport_options options;
    if (!profile) return options;
    for (const profile_transport& link : profile->transports) {
        // The first TCP entry with a port wins, because later ones find the default already set. A
        // serial entry overwrites the one before, and its port field holds the baud rate.
        if (link.kind == transport_kind::tcp && options.default_tcp_port == 0)
            options.default_tcp_port = static_cast<uint16_t>(link.port);
        if (link.kind == transport_kind::serial) {
            options.default_baud = link.port;
            options.framing = link.stop_bits == 2 ? serial_framing::eight_n_two : serial_framing::eight_n_one;
        }
    }
    // Port 0 means that the URL named none. With no default from the profile either there is
    // nothing to connect to, so this fails before anything is opened.
    if (where.kind == transport_kind::tcp && where.port == 0 && options.default_tcp_port == 0)
        throw usage_error(std::string("--to: the ") + profile->name + " has no raw socket known; use vxi11:// or usbtmc://, "
                          "or name the port");
    return options;
}

// Whether the port the URL reaches greets with a banner that comes before any answer.
bool greets(const instrument_profile& profile, const transport_url& where, uint16_t default_port) {
    // The port is settled first, since the banner belongs to one port and not to the whole
    // instrument: a URL that names a port other than the greeting one gives false.
    const uint16_t port = where.port ? where.port : default_port;
    for (const profile_transport& link : profile.transports)
        if (link.kind == transport_kind::tcp && link.port == port && link.greets) return true;
    return false;
}

// Reads the WFM, takes its loop and fits it to the profile. It throws when the loop cannot be
// fitted or timed, so a returned plan has a setting and needs no other length.
playback_plan plan_of(const send_options& options, const instrument_profile& profile) {
    const auto [levels, loop_frequency] = loop_of(read_wfm_input(options.input));
    plan_options planning;
    planning.frequency = options.frequency;
    // Amplitude and offset are copied only when given, so the planner's own defaults stay in force
    // otherwise.
    if (options.amplitude) planning.amplitude = *options.amplitude;
    if (options.offset) planning.offset = *options.offset;
    playback_plan plan = plan_playback(levels, loop_frequency, profile, planning, resample_loop);
    const point_limits& points = profile.points;
    // The length is judged before the frequency, so a loop with both problems is reported for its
    // point count first.
    if (plan.needs_length)
        throw bad_input(input_name(options.input) + ": " + std::to_string(levels.size()) + " points; the " + profile.name +
                        " takes " + std::to_string(points.min) + ".." + std::to_string(points.max) +
                        " (make the loop fit with import --length)");
    if (!plan.setting) throw bad_input(input_name(options.input) + ": its clock gives no loop frequency; give --freq");
    // Warnings go to stderr because a dry run prints its conversation on stdout.
    for (const std::string& warning : plan.warnings) std::cerr << "send: warning: " << warning << "\n";
    return plan;
}

// Checks run from cheap to costly: URL, option combinations, output limits, then the waveform, and
// only after that the connection. Without --profile the last checks have to wait until the
// instrument has said what it is, but they still come before the upload.
void run_send(const send_options& options) {
    transport_url where;
    try {
        where = parse_transport_url(options.url);
    } catch (const url_error& error) {
        throw usage_error(std::string("--to: ") + error.what());
    }
    // A null profile means "ask the instrument" from here on. It is filled in after the identity
    // query, and code before that point must test it.
    const instrument_profile* profile = options.profile.empty() ? nullptr : &uploading_profile(options.profile);
    if (!profile && options.dry_run)
        throw usage_error("--dry-run asks the instrument nothing, so it needs --profile");
    // Baud rate and framing come from the profile's serial entry, so without a profile there would
    // be no line settings from it to open the port with.
    if (!profile && where.kind == transport_kind::serial)
        throw usage_error("--to: a serial port's instrument cannot be asked who it is: give --profile");
    if (!profile && where.kind == transport_kind::tcp && where.port == 0)
        throw usage_error("--to: without --profile, name the port (tcp://HOST:PORT)");
    if (profile) check_output_settings(options, *profile);

    const std::chrono::milliseconds timeout = timeout_of_seconds(options.timeout);
    const transport_options opening = transport_options_of(profile, where);
    // With the profile known, everything is checked before the instrument is reached.
    upload_request request;
    std::optional<playback_plan> plan;
    // The lambda captures by reference and reads the profile when it is called. That lets one body
    // serve both the early call and the one after the identity query; calling it while the profile
    // is null would dereference null.
    const auto prepare = [&] {
        request.name = store_name(options, *profile);
        plan = plan_of(options, *profile);
    };
    if (profile) prepare();
    // These stand outside the try block because the handler and the reports after it use them. The
    // order matters too: destruction runs backwards, so the session goes before the wire, plan and
    // request it was built from.
    std::unique_ptr<transport> wire;
    std::optional<upload_session> session;
    std::vector<instrument_error> errors;
    catch_upload_interrupts();
    try {
        if (options.dry_run) {
            wire = make_dry_run_transport(options.url, std::cout);
        } else {
            wire = open_transport(options.url, opening, deadline::after(timeout));
            // The trace wraps the real connection and takes ownership of it, so the later code
            // talks to one transport either way. A dry run does not read the trace option.
            if (!options.trace.empty()) wire = make_trace_transport(std::move(wire), options.trace);
        }
        if (!profile) {
            const instrument_identity identity = query_identity(*wire, deadline::after(timeout));
            profile = profile_of_identity(identity.maker, identity.model);
            if (!profile || !can_upload(*profile))
                throw bad_input("unknown instrument '" + identity.maker + "," + identity.model + "," + identity.serial + "," +
                                identity.firmware + "': give --profile");
            // The same checks as for a named profile, made as soon as one is known. The instrument
            // has been asked its identity by now, but no waveform or setting has been sent.
            check_output_settings(options, *profile);
            prepare();
        } else if (!options.dry_run && greets(*profile, where, opening.default_tcp_port)) {
            // Takes in the greeting first, allowing 300 ms for it; left unread, it would be taken
            // for the answer to the first query. A dry run has no instrument to greet it.
            wire->read_pending(std::chrono::milliseconds(300));
        }
        request.channel = options.channel;
        request.amplitude = options.amplitude;
        request.offset = options.offset;
        // Assigned only when --output was given, so the request can tell "off" from "leave it
        // alone".
        if (!options.output.empty()) request.output = options.output == "on";
        request.verify = options.verify;

        // VXI-11 and USBTMC keep message boundaries, so one write can be one message. TCP and
        // serial are plain byte streams, where the boundaries have to come from the data itself.
        const bool message_per_write = where.kind == transport_kind::vxi11 || where.kind == transport_kind::usbtmc;
        session.emplace(*wire, *profile, *plan, request, timeout, message_per_write,
                        options.dry_run ? &std::cout : nullptr);
        errors = run_upload(*session);
    } catch (const transport_error& error) {
        // The session exists only once the upload is set up, so its presence tells a failed
        // connection or identity query from a transfer that broke off, where the progress is worth
        // reporting.
        throw bad_input(std::string(error.what()) + " (" +
                        (session ? session->progress_text() : "before the upload began") + ")");
    }
    for (const instrument_error& error : errors)
        std::cerr << "send: the instrument reports error " << error.code << ", \"" << error.text << "\"\n";
    for (const std::string& failure : session->verify_failures) std::cerr << "send: --verify: " << failure << "\n";
    // The session is always set here, since each path that skips its creation has thrown. The
    // details are already printed line by line, so the exception carries no text and serves to
    // make the command fail.
    if (!errors.empty() || !session->verify_failures.empty()) throw bad_input("");
}

}  // namespace

void add_send_command(CLI::App& app) {
    // Shared with the callback, which runs after this function has returned; CLI11 also holds
    // references to its members while parsing.
    auto options = std::make_shared<send_options>();
    auto* command = app.add_subcommand(
        "send",
        "Upload a WFM file's loop to an instrument: tcp://HOST[:PORT], vxi11://HOST, usbtmc:///dev/usbtmcN or "
        "serial:///dev/ttyUSB0[?baud=N]. The loop is fitted to the profile's points and codes as export --profile "
        "does, stored under --name, selected as the channel's output and set to its frequency or sample rate; "
        "amplitude, offset and output change only when given. Without --profile an SCPI instrument's *IDN? picks "
        "the profile. An SCPI upload ends by reading the error queue; any error exits 1. SIGINT during the "
        "transfer exits 130. Facts marked unverified in 'profiles' (Siglent's raw port 5025 and end of data by "
        "a pause, Rigol's port 5555 and FREQ/VOLT forms, the read-back queries of Keysight and Tektronix, every "
        "output limit) are used as written there.");
    add_input_argument(*command, "IN", options->input, "WFM file");
    command->add_option("--to", options->url, "The instrument's URL")->required()->option_text("URL");
    command->add_option("--profile", options->profile, "Instrument profile (see profiles); else from *IDN?")
        ->option_text("NAME");
    command->add_option("--channel", options->channel, "Output channel, 1 or 2 (default 1)")
        ->check(CLI::IsMember({1, 2}))
        ->option_text("N");
    command->add_option("--name", options->name,
                        "Name to store it under (default: the file's base name, cut to the instrument's length), or "
                        "the slot number for instruments with slots (default the first)")
        ->option_text("NAME");
    command->add_option("--freq", options->frequency, "Loop frequency in Hz (default: the WFM's own)")
        ->check(finite_above(0, 1e12))
        ->option_text("HZ");
    // The bounds here are a first screen for any instrument. The profile's own limit is applied in
    // check_output_settings, once the profile is known.
    command->add_option("--amplitude", options->amplitude, "Peak-to-peak volts; refused beyond the profile's range")
        ->check(finite_above(0, 1000))
        ->option_text("VPP");
    command->add_option("--offset", options->offset, "Offset in volts; refused beyond the profile's range")
        ->check(finite_above(-1000, 1000))
        ->option_text("V");
    // run_send takes any text other than "on" as off, so it depends on this check letting through
    // just the two words.
    command->add_option("--output", options->output, "Switch the channel's output on or off")
        ->check(CLI::IsMember({"on", "off"}))
        ->option_text("on|off");
    command->add_option("--timeout", options->timeout, "Seconds for every connect and read (default 10)")
        ->check(finite_above(0, 3600))
        ->option_text("S");
    command->add_flag("--verify", options->verify,
                      "Read back what the instrument can tell (stored points, or the data) and compare; exit 1 when "
                      "it differs or cannot be read back");
    // The need for --profile is enforced in run_send, not by the option parser.
    command->add_flag("--dry-run", options->dry_run, "Open nothing; print the conversation (needs --profile)");
    command->add_option("--trace", options->trace, "Log the conversation, with times, to FILE")->option_text("FILE");
    command->callback([options] { run_send(*options); });
}
