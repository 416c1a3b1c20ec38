// pulsora-wfm send and discover, run as processes against fake instruments on 127.0.0.1 and
// on pseudo-terminals: what each profile's instrument stores and is set to, and each way an
// upload fails, said as the user meets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include "cli/instruments/instrument_profiles.h"
#include "cli/instruments/playback_plan.h"
#include "cli/signal/loop_resampling.h"
#include "cli/signal/sample_scaling.h"
#include "tests/support/fake_instruments.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_namespace.h"
#include "tests/support/serial_fake.h"
#include "tests/support/tool_runner.h"
#include "tests/support/vxi11_fake.h"
#include "waveform/wfm_codec.h"

using namespace std::chrono_literals;

namespace {

std::string url_of(const scpi_fake& fake) { return "tcp://127.0.0.1:" + std::to_string(fake.port()); }

// A 64-point sine at 1 kHz's worth of clock: the loop every case sends.
void make_sine() {
    // ASSERT returns only from this helper, not from the test that called it; the failure is
    // recorded and the test goes on.
    const auto run = run_tool({"gen", "sin(2*pi*x)", "--length", "64", "-o", "sine.wfm"});
    ASSERT_EQ(run.status, 0) << run.err;
}

// The longest loop a WFM holds.
void make_long() {
    // At two bytes a point this makes 65400 bytes of data, against 128 for the sine.
    const auto run = run_tool({"gen", "sin(2*pi*x)", "--length", "32700", "-o", "long.wfm"});
    ASSERT_EQ(run.status, 0) << run.err;
}

// The codes the profile's instrument must end up holding for sine.wfm at 1 kHz.
std::vector<int> expected_codes(const std::string& profile) {
    // Calls plan_playback instead of holding a table of numbers, so the tests compare what arrived
    // with the plan and do not check the plan's own arithmetic. make_sine must have run first in
    // the same directory. Amplitude and offset are not passed: the codes have to be the same
    // whatever levels a case asks for, as those are set by separate commands or fields.
    const wfm_waveform wave = decode_wfm(read_file_bytes("sine.wfm")).wave;
    std::vector<double> levels;
    for (const std::uint8_t row : wave.samples) levels.push_back(level_of_row(row));
    plan_options options;
    options.frequency = 1000;
    return plan_playback(levels, std::nullopt, profile_named(profile), options, resample_loop).codes;
}

// Joins each pair of bytes into one 16-bit code. Bytes 00 0C are 3072 with the low byte first and
// 12 with the high byte first; FF FF is 65535, or -1 when signed. An odd byte at the end is
// ignored, so a comparison with the expected codes shows missing points but not a stray last byte.
std::vector<int> decoded_codes(const std::string& data, bool little_endian, bool is_signed) {
    std::vector<int> codes;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto low = static_cast<unsigned char>(data[i + (little_endian ? 0 : 1)]);
        const auto high = static_cast<unsigned char>(data[i + (little_endian ? 1 : 0)]);
        const int code = low | high << 8;
        codes.push_back(is_signed ? static_cast<int16_t>(code) : code);
    }
    return codes;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket never listens and is closed before the return, so a connection to that port is refused.
int unused_tcp_port() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// One upload and what the instrument must hold after it. The two flags say how to decode the
// block's bytes, block_arguments is the text that precedes the data in the command, and settings
// are looked up by the pattern the fake's definition uses.
struct scpi_case {
    const char* profile;  // empty: *IDN? picks it
    scpi_fake_definition (*definition)();
    fake_endpoint endpoint;  // pty: the instrument is reached as usbtmc://
    std::vector<std::string> options;
    bool little_endian, is_signed;
    std::string block_arguments;
    std::vector<std::pair<std::string, std::string>> settings;  // pattern → value after the upload
};

}  // namespace

TEST(tool_send, each_scpi_profile_stores_the_codes_selects_and_sets_the_channel) {
    const std::vector<std::string> levels = {"--freq", "1000", "--amplitude", "2", "--offset", "0.5"};
    // Puts the shared frequency, amplitude and offset in front of a case's own options. It takes a
    // copy, so the shared list stays as it is.
    const auto with = [&levels](std::vector<std::string> more) {
        more.insert(more.begin(), levels.begin(), levels.end());
        return more;
    };
    // The sample rate of 64000 is 64 points times 1000 Hz; the two instruments without a rate here
    // are checked for the frequency itself. The Rigol case gives no profile, so its identity has
    // to select one, and no --output, so its channel must be off at the end. The Tektronix is the
    // one that takes the high byte first.
    const scpi_case cases[] = {
        {"keysight-33500", fake_keysight, fake_endpoint::tcp, with({"--output", "on", "--verify"}), true, true, "sine,",
         {{"FORMat:BORDer", "SWAP"}, {"[SOURce1:]FUNCtion", "ARB"}, {"[SOURce1:]FUNCtion:ARBitrary", "sine"},
          {"[SOURce1:]FUNCtion:ARBitrary:SRATe", "64000"}, {"[SOURce1:]VOLTage", "2"},
          {"[SOURce1:]VOLTage:OFFSet", "0.5"}, {"OUTPut1", "ON"}}},
        // WVDT repeats the amplitude: the channel's present one (4 V) when none is given.
        {"siglent-sdg", fake_siglent, fake_endpoint::tcp, {"--freq", "1000", "--offset", "0.25", "--output", "on"}, true, true,
         "WVNM,sine,FREQ,1000,AMPL,4,OFST,0.25,PHASE,0,WAVEDATA,",
         {{"C1:ARWV", "NAME,sine"}, {"C1:SRATE", "MODE,TARB,VALUE,64000,INTER,LINE"}, {"C1:OUTP", "ON"}}},
        {"", fake_rigol, fake_endpoint::pty, levels, true, false, "VOLATILE,END,",
         {{"[SOURce1:]FREQuency", "1000"}, {"[SOURce1:]VOLTage", "2"}, {"[SOURce1:]VOLTage:OFFSet", "0.5"},
          {"OUTPut1", "OFF"}}},
        {"tek-afg3000", fake_tek, fake_endpoint::tcp, with({"--verify"}), false, false, "EMEM,",
         {{"DATA:DEFine", "EMEM,64"}, {"[SOURce1:]FUNCtion[:SHAPe]", "USER1"}, {"[SOURce1:]FREQuency[:CW]", "1000Hz"},
          {"[SOURce1:]VOLTage[:LEVel][:IMMediate][:AMPLitude]", "2"},
          {"[SOURce1:]VOLTage[:LEVel][:IMMediate]:OFFSet", "0.5"}}},
    };
    scratch_directory scratch;
    make_sine();
    for (const scpi_case& upload : cases) {
        SCOPED_TRACE(upload.profile);
        // A new fake for each case, so blocks, settings and received commands hold nothing from
        // the upload before.
        scpi_fake fake(upload.definition(), upload.endpoint);
        const std::string url = upload.endpoint == fake_endpoint::pty ? "usbtmc://" + fake.tty_path() : url_of(fake);
        std::vector<std::string> args = {"send", "sine.wfm", "--to", url};
        // Tests the first character: an empty profile leaves the option out, and the tool has to
        // ask the instrument who it is.
        if (*upload.profile) args.insert(args.end(), {"--profile", upload.profile});
        args.insert(args.end(), upload.options.begin(), upload.options.end());
        const auto run = run_tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const auto blocks = fake.blocks();
        // Exactly one block: a repeated upload would fail here too. ASSERT, because the next lines
        // index the first element.
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].arguments, upload.block_arguments);
        // For the case without a profile, this is the one that the answer to *IDN? must lead to.
        const std::string profile = *upload.profile ? upload.profile : "rigol-dg";
        EXPECT_EQ(decoded_codes(blocks[0].data, upload.little_endian, upload.is_signed), expected_codes(profile));
        for (const auto& [pattern, value] : upload.settings) EXPECT_EQ(fake.setting(pattern), value) << pattern;
        // *RST would reset settings of the instrument that the user never asked to change.
        for (const std::string& command : fake.received()) EXPECT_FALSE(command.starts_with("*RST")) << command;
    }
}

// Slot 1 is where the waveform must land when no --name is given; slot 7 is asked for by number
// and also read back with --verify. Comparing the whole vector checks the number of points as well
// as their values.
TEST(tool_send, the_serial_generators_get_exactly_their_count_in_the_slot) {
    scratch_directory scratch;
    make_sine();
    for (const auto& [protocol, profile, slot] :
         {std::tuple{serial_protocol::feeltech, "feeltech-fy6900", 1}, std::tuple{serial_protocol::jds6600, "jds6600", 7}}) {
        SCOPED_TRACE(profile);
        serial_fake fake(protocol);
        std::vector<std::string> args = {"send", "sine.wfm", "--to", "serial://" + fake.tty_path(), "--profile", profile,
                                         "--freq", "1000"};
        if (slot != 1) args.insert(args.end(), {"--name", std::to_string(slot), "--verify"});
        const auto run = run_tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto slots = fake.slots();
        // Stops here if the slot is empty, since at() below would throw.
        ASSERT_EQ(slots.count(slot), 1u);
        EXPECT_EQ(slots.at(slot), expected_codes(profile));
        // Checked in both directions: the line needs two stop bits for the one protocol and must
        // not have them for the other.
        EXPECT_EQ(fake.tty_two_stop_bits(), protocol == serial_protocol::feeltech);
    }
}

// Each way an upload fails, once: exit 1 with a message that says which and how far it got,
// well within the timeout plus a second.
TEST(tool_send, faults_say_which_and_how_far) {
    scratch_directory scratch;
    make_sine();
    make_long();
    // arrange prepares the running fake before the upload, options go to the tool, and every entry
    // of words must appear somewhere in its error output.
    struct fault {
        const char* name;
        std::function<void(scpi_fake&)> arrange;
        std::vector<std::string> options;
        std::vector<std::string> words;
        bool nothing_sent = false;
    };
    // The 128 bytes are 64 points of two bytes, and 1 s is the --timeout every case passes. An
    // amplitude beyond the profile's limit has to be refused before a single command goes out.
    const fault faults[] = {
        {"silent", [](scpi_fake& fake) { fake.go_silent(); }, {}, {"timed out after 1 s", "after all 128 bytes"}},
        // A block long enough to arrive in pieces, so that the fake hangs up inside it.
        {"closed mid-block", [](scpi_fake& fake) { fake.close_mid_block(20); }, {"--input-is-long"}, {"closed"}},
        {"an error in the queue", [](scpi_fake& fake) { fake.push_error(-222, "Data out of range"); }, {},
         {"error -222, \"Data out of range\""}},
        {"amplitude out of range", [](scpi_fake&) {}, {"--amplitude", "50"}, {"--amplitude 50", "up to 10 Vpp"}, true},
        {"a read-back that differs", [](scpi_fake&) {}, {"--verify", "--name", "other"},
         {"holds 8 points under other, 64 were sent"}},
    };
    for (const fault& each : faults) {
        SCOPED_TRACE(each.name);
        scpi_fake_definition definition = fake_keysight();
        // The fake takes its replies when it is built, so this one is changed beforehand. It
        // claims 8 points where 64 were sent, which --verify must notice.
        if (std::string(each.name) == "a read-back that differs") definition.replies["[SOURce1:]DATA:ATTRibute:POINts?"] = "+8";
        scpi_fake fake(definition);
        each.arrange(fake);
        std::vector<std::string> args = {"send", "sine.wfm", "--to", url_of(fake), "--profile", "keysight-33500",
                                         "--timeout", "1"};
        for (const std::string& option : each.options) {
            // A marker for this loop only, never passed to the tool: it swaps the input file,
            // which is args[1].
            if (option == "--input-is-long") args[1] = "long.wfm";
            else args.push_back(option);
        }
        const auto started = std::chrono::steady_clock::now();
        const auto run = run_tool(args);
        // With --timeout 1 this leaves 1.5 s for starting the process and everything else, so a
        // second full timeout would not fit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
        EXPECT_EQ(run.status, 1) << run.err;
        for (const std::string& words : each.words) EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
        if (each.nothing_sent) {
            // Not even an identity query may have been sent.
            EXPECT_TRUE(fake.received().empty());
        }
    }
}

TEST(tool_send, a_refused_connection_and_an_unknown_identity_are_errors) {
    scratch_directory scratch;
    make_sine();
    const auto refused = run_tool({"send", "sine.wfm", "--to", "tcp://127.0.0.1:" + std::to_string(unused_tcp_port()),
                                   "--profile", "keysight-33500"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;

    scpi_fake_definition stranger = fake_keysight();
    // The whole identity string is expected in the message, so the user can see what answered. As
    // no profile is given and none matches, no waveform data may be sent.
    stranger.replies["*IDN?"] = "Acme Instruments,WG-1,0001,1.0";
    scpi_fake fake(stranger);
    const auto unknown = run_tool({"send", "sine.wfm", "--to", url_of(fake)});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("unknown instrument 'Acme Instruments,WG-1,0001,1.0'"), std::string::npos) << unknown.err;
    EXPECT_TRUE(fake.blocks().empty());
}

TEST(tool_send, a_host_that_does_not_resolve_says_so) {
    // The lookup runs where it cannot leave the machine.
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    scratch_directory scratch;
    make_sine();
    // An empty string is the result that passes. The function given captures nothing, so it finds
    // sine.wfm by name, and the file has to exist before the call. Names under .invalid are
    // reserved and never resolve.
    EXPECT_EQ(run_in_loopback_namespace([] {
        const auto run = run_tool({"send", "sine.wfm", "--to", "tcp://awg.invalid:5025", "--profile", "keysight-33500",
                                   "--timeout", "1"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("awg.invalid"), std::string::npos) << run.err;
    }), "");
}

TEST(tool_send, over_vxi11_the_identity_picks_the_tek_and_a_refused_link_says_so) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    scratch_directory scratch;
    make_sine();
    EXPECT_EQ(run_in_loopback_namespace([] {
        // Under a sanitized build's leak checker, the 4 bytes liblxi keeps of a link to the end
        // are not the tool's to free.
        std::ofstream("leaks.supp") << "leak:liblxi.so\n";
        // The tool inherits this variable from the test process. The absolute path stays right
        // whatever directory the tool runs in.
        setenv("LSAN_OPTIONS", ("suppressions=" + std::filesystem::absolute("leaks.supp").string()).c_str(), 1);
        scpi_fake instrument(fake_tek());
        {
            // This link passes commands on to the SCPI fake's port, so the usual checks on blocks
            // and settings apply. The braces end its life before the refusing one is built,
            // because both serve the same address.
            vxi11_fake link(instrument.port(), false);
            const auto run = run_tool({"send", "sine.wfm", "--to", "vxi11://127.0.0.1", "--freq", "1000"});
            EXPECT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(instrument.blocks().size(), 1u);
            EXPECT_EQ(decoded_codes(instrument.blocks()[0].data, false, false), expected_codes("tek-afg3000"));
            EXPECT_EQ(instrument.setting("[SOURce1:]FUNCtion[:SHAPe]"), "USER1");
        }
        vxi11_fake refusing(instrument.port(), true);
        const auto run = run_tool({"send", "sine.wfm", "--to", "vxi11://127.0.0.1", "--profile", "tek-afg3000",
                                   "--timeout", "2"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("refused the link"), std::string::npos) << run.err;
        // The message must also say that the failure came before any data, so the user knows the
        // instrument's waveform was not touched.
        EXPECT_NE(run.err.find("before the waveform's data"), std::string::npos) << run.err;
    }), "");
}

TEST(tool_send, a_dry_run_prints_the_conversation_and_opens_nothing) {
    scratch_directory scratch;
    make_sine();
    // Nothing listens on this port, so a tool that tried to connect would be refused and could not
    // end with status 0.
    const auto run = run_tool({"send", "sine.wfm", "--to", "tcp://127.0.0.1:" + std::to_string(unused_tcp_port()),
                               "--profile", "siglent-sdg", "--freq", "1000", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind with position 0 is a test for the start of the text. The query comes first because
    // neither --amplitude nor --offset is given, and its answers are shown as placeholders in the
    // WVDT command below.
    EXPECT_EQ(run.out.rfind("> C1:BSWV?\n  (asks for the present amplitude and offset", 0), 0u) << run.out;
    // 64 points of two bytes make 128. With the low byte first, 00 00 00 0c are the codes 0 and
    // 3072, the first two points of the sine.
    EXPECT_NE(run.out.find("> C1:WVDT WVNM,sine,FREQ,1000,AMPL,<present amplitude>,OFST,<present offset>,PHASE,0,"
                           "WAVEDATA,<128 bytes: 00 00 00 0c"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("> C1:SRATE MODE,TARB,VALUE,64000,INTER,LINE\n"), std::string::npos) << run.out;
    // Asking nobody, it cannot tell the profile.
    EXPECT_EQ(run_tool({"send", "sine.wfm", "--to", "tcp://127.0.0.1:5025", "--dry-run"}).status, 2);
}

TEST(tool_send, a_trace_logs_both_directions) {
    scratch_directory scratch;
    make_sine();
    scpi_fake fake(fake_keysight());
    // No --profile, so the log has to contain the identity query and the instrument's answer as
    // well as the upload.
    const auto run = run_tool({"send", "sine.wfm", "--to", url_of(fake), "--trace", "upload.log"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::stringstream log;
    log << std::ifstream("upload.log").rdbuf();
    EXPECT_NE(log.str().find("*IDN?"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("Keysight Technologies,33522B"), std::string::npos) << log.str();
    // In an IEEE 488.2 block header, the digit after # says how many digits of length follow: 3,
    // then 128. The data itself is logged as a short hex summary.
    EXPECT_NE(log.str().find("> SOUR1:DATA:ARB:DAC sine,#3128\n"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("> <128 bytes: 00 00 00 0c"), std::string::npos) << log.str();
}

TEST(tool_send, sigint_during_the_data_says_the_waveform_may_be_partial) {
    // A listener that never accepts, in a namespace whose socket buffers are too small for the
    // waveform: the data stops in the full socket.
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    scratch_directory scratch;
    make_long();
    EXPECT_EQ(run_in_loopback_namespace([] {
        // The three numbers are the minimum, default and maximum size. With all of them at 4096,
        // the 65400 bytes of the long waveform cannot fit into the buffers of both ends.
        for (const char* buffers : {"/proc/sys/net/ipv4/tcp_wmem", "/proc/sys/net/ipv4/tcp_rmem"})
            std::ofstream(buffers) << "4096 4096 4096\n";
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        const int small = 2048;
        // Has to be set before listen, so that the connection the kernel sets up starts with the
        // small window.
        setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The kernel completes the handshake for a listening socket even if accept is never
        // called, so the tool connects and starts to send.
        ASSERT_EQ(listen(listener, 1), 0);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        const std::string url = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        int err_pipe[2];
        ASSERT_EQ(pipe(err_pipe), 0);
        // Started by hand instead of with run_tool, which returns only when the tool has ended,
        // whereas the signal must arrive while it is running.
        const pid_t child = fork();
        if (child == 0) {
            dup2(err_pipe[1], STDERR_FILENO);
            close(err_pipe[0]);
            execl(PULSORA_WFM_PATH, PULSORA_WFM_PATH, "send", "long.wfm", "--to", url.c_str(), "--profile", "keysight-33500",
                  "--timeout", "5", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit ends the copy of the test process at once,
            // without running its exit handlers or flushing its output twice.
            _exit(127);
        }
        // The parent gives up its copy of the write end; otherwise the read below would wait
        // forever if the child had written nothing.
        close(err_pipe[1]);
        // Long enough for the data to fill the buffers and stall, and well short of the 5 s
        // timeout, which would end the upload with a different error.
        std::this_thread::sleep_for(700ms);
        kill(child, SIGINT);
        int status = 0;
        waitpid(child, &status, 0);
        std::string err(4096, '\0');
        // The child has ended, so its message is already in the pipe. A failed read returns -1,
        // which max turns into an empty string.
        err.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(err_pipe[0], err.data(), err.size()))));
        close(err_pipe[0]);
        close(listener);
        // The tool must catch the signal and exit by itself; if the signal killed it, WIFEXITED
        // would be false. Status 130 is the shell's convention of 128 plus the signal's number, 2
        // for SIGINT.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 130);
        EXPECT_NE(err.find("may now hold a partial waveform"), std::string::npos) << err;
    }), "");
}

TEST(tool_discover, lists_what_it_sees_on_the_loopback_only) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        const auto started = std::chrono::steady_clock::now();
        const auto run = run_tool({"discover", "--timeout", "0.5"});
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_EQ(run.status, 0) << run.err;
        std::istringstream lines(run.out);
        // No network instrument runs in the namespace, so a vxi11 line would be an invention.
        // Other kinds of line are allowed, because devices attached to the machine may be listed,
        // and each must name a profile; no output at all passes too.
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(line.starts_with("vxi11://")) << line;
            EXPECT_NE(line.find("\tprofile: "), std::string::npos) << line;
        }
    }), "");
}
