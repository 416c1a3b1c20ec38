// The real program in its window, over SDL's memory-only video driver and under a virtual X
// server: SIGTERM and SIGHUP end it as the close button does, with status 0 and the final
// waveform in the undo file, also while it sleeps waiting for input; clicks, keys and strokes
// reach it, and it sees the state the pointer rests in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/palette.h"
#include "platform/sdl/letterbox.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"

namespace {

using namespace std::chrono_literals;

// Tests `holds` every 10 ms until it is true or `limit` has passed; whether it came true.
template <typename condition>
bool comes_true(condition holds, std::chrono::seconds limit = 10s) {
    for (const auto end = std::chrono::steady_clock::now() + limit; !holds();) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// True once the process has a handler for the signal: before that, the signal would kill it.
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// Waits for the child to end; kills it and returns -1 if it takes longer than ten seconds.
int wait_for_exit(pid_t pid) {
    int status = 0;
    if (comes_true([&] { return waitpid(pid, &status, WNOHANG) != 0; })) return status;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Starts the program in the scratch directory with these variables set (an empty value unsets).
pid_t start_program(const std::vector<std::pair<const char*, std::string>>& environment) {
    // Under the leak checker of a sanitized build, what the system's D-Bus library keeps to
    // the end is not the program's to free.
    std::ofstream("leaks.supp") << "leak:libdbus-1.so\n";
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("LSAN_OPTIONS", "suppressions=leaks.supp", 1);
    for (const auto& [name, value] : environment) {
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    }
    if (!freopen("output.txt", "w", stdout) || !freopen("errors.txt", "w", stderr)) _exit(126);
    execl(PULSORA_PROGRAM, "pulsora", static_cast<char*>(nullptr));
    _exit(127);
}

// Sends the signal once the window host has started, and checks the way it ends. The program
// takes SIGTERM and SIGHUP in hand first thing, but lets SIGTERM go back to its default while
// SDL starts, for SDL to put in its own handler; SDL's handler for SIGINT comes with it, so
// both caught means that moment is over and any signal now ends the program like the close
// button.
void expect_signal_ends_it_like_the_close_button(pid_t child, int signal) {
    const auto started = [&] { return catches(child, signal) && catches(child, SIGINT); };
    EXPECT_TRUE(comes_true(started)) << "the program never took the signal in hand";
    // Most likely by then it waits on the intro screen, asleep until an event; it must end
    // alike if not yet.
    std::this_thread::sleep_for(300ms);
    kill(child, signal);
    const int status = wait_for_exit(child);
    ASSERT_NE(status, -1) << "still running 10 s after the signal";
    const std::vector<unsigned char> errors = read_file_bytes("errors.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "; stderr: " << std::string(errors.begin(), errors.end());
    std::error_code missing;
    EXPECT_GT(std::filesystem::file_size("pulundo.tmp", missing), 0u) << "no undo file";
}

TEST(window_smoke, a_signal_at_rest_ends_the_program_like_the_close_button) {
    struct case_ {
        const char* renderer;  // the default way of showing the frame, or the renderer
        int signal;
    };
    for (const case_ c : {case_{"", SIGTERM}, case_{"gpu", SIGTERM}, case_{"", SIGHUP}}) {
        SCOPED_TRACE(std::string("PULSORA_RENDERER=") + c.renderer + ", signal " + std::to_string(c.signal));
        scratch_directory dir;
        const pid_t child = start_program({{"SDL_VIDEODRIVER", "dummy"}, {"PULSORA_RENDERER", c.renderer},
                                           {"SDL_RENDER_DRIVER", ""}});
        ASSERT_GE(child, 0);
        expect_signal_ends_it_like_the_close_button(child, c.signal);
    }
}

// What a command prints, less its last newline.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A virtual X server on a display it finds free, for the life of the object.
class virtual_x_server {
public:
    virtual_x_server() {
        int report[2];
        if (pipe(report) != 0) return;
        server = fork();
        if (server == 0) {
            close(report[0]);
            const std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        char number[16] = {};
        const ssize_t got = server > 0 ? read(report[0], number, sizeof number - 1) : 0;
        close(report[0]);
        if (got > 0) display = ":" + std::string(number, static_cast<size_t>(got) - (number[got - 1] == '\n'));
    }
    ~virtual_x_server() {
        if (server <= 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    virtual_x_server(const virtual_x_server&) = delete;
    virtual_x_server& operator=(const virtual_x_server&) = delete;
    std::string display;  // empty if the server did not start

private:
    pid_t server = -1;
};

// The colour index of a frame pixel as the window shows it, read from a dump of the window by
// xwd; -1 if the dump cannot be had or the colour is none of the palette's.
int window_pixel(const std::string& window, int x, int y) {
    if (std::system(("xwd -silent -id " + window + " -out window.xwd").c_str()) != 0) return -1;
    const std::vector<unsigned char> dump = read_file_bytes("window.xwd");
    // The header is a run of 32-bit big-endian fields; the colour table and the pixels follow it.
    const auto field = [&](size_t i) {
        return dump.size() < 4 * i + 4 ? 0u : std::uint32_t{dump[4 * i]} << 24 | std::uint32_t{dump[4 * i + 1]} << 16 |
                                                   std::uint32_t{dump[4 * i + 2]} << 8 | dump[4 * i + 3];
    };
    const std::uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7),
                        bits_per_pixel = field(11), bytes_per_line = field(12), colours = field(19);
    if (bits_per_pixel != 32) return -1;
    const letterbox box = fit_frame(static_cast<int>(width), static_cast<int>(height));
    const size_t at = header_size + 12 * size_t{colours} + size_t{bytes_per_line} * size_t(box.y + y * box.scale) +
                      4 * size_t(box.x + x * box.scale);
    if (at + 4 > dump.size()) return -1;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{dump[at + i]} << (byte_order == 0 ? 8 * i : 24 - 8 * i);
    const auto channel = [&](size_t mask_field) {
        const std::uint32_t mask = field(mask_field);
        return mask == 0 ? 0u : (value & mask) >> std::countr_zero(mask);
    };
    for (int index = 0; index < 16; ++index)
        if (channel(14) == palette16[index].r && channel(15) == palette16[index].g && channel(16) == palette16[index].b)
            return index;
    return -1;
}

// The program in its window on a virtual X server, working in a scratch directory, past the
// intro screen with a click whose press and release reach the window together.
class window_under_x : public testing::Test {
protected:
    void SetUp() override {
        if (output_of("command -v Xvfb && command -v xdotool && command -v xwd").empty())
            GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", x.display.c_str(), 1);
        child = start_program({{"DISPLAY", x.display}, {"SDL_VIDEODRIVER", ""}, {"PULSORA_RENDERER", ""},
                               {"SDL_RENDER_DRIVER", ""}});
        ASSERT_GE(child, 0);
        // Asked again until it answers: a search that meets a window going away as it looks (the
        // program may open and close one while it starts) ends at once with nothing found. A
        // sanitizer build on a loaded machine can take longer than ten seconds to get there.
        comes_true(
            [&] {
                window = output_of("xdotool search --onlyvisible --pid " + std::to_string(child) + " 2>/dev/null");
                return !window.empty();
            },
            30s);
        ASSERT_FALSE(window.empty()) << "no window appeared";
        EXPECT_EQ(output_of("xdotool getwindowname " + window), "Pulsora");
        // The click goes once the window shows the intro's panel: the program is then waiting
        // for it, and a click that came sooner could reach a window not yet taking input.
        ASSERT_TRUE(comes_true([&] { return window_pixel(window, 320, 200) == CYAN; })) << "no intro screen";
        output_of("xdotool mousemove --window " + window + " 320 200 click 1");
    }
    // A test that stopped early leaves the program running.
    void TearDown() override {
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    scratch_directory dir;
    const virtual_x_server x;
    pid_t child = -1;
    std::string window;
};

// The window's title names the file from the main screen's first pass on.
TEST_F(window_under_x, clicks_and_keys_reach_the_program_and_the_title_follows_the_file) {
    const auto title_is = [&](const std::string& wanted) {
        return comes_true([&] { return output_of("xdotool getwindowname " + window) == wanted; });
    };
    EXPECT_TRUE(title_is("DEFAULT.WFM \xE2\x80\x94 Pulsora")) << output_of("xdotool getwindowname " + window);

    // Save wave, keeping the header, as AB and e acute: the offered name DEFAULT is rubbed out
    // with Backspace and Ctrl+H. Keys sent without a pause reach the window together, and the
    // dialog, which takes one key a pass, must still get every one without further input.
    // Keys sent before a dialog opens would be thrown away, so each is sent once the window
    // shows the dialog's box: the header question's wide one, then the file name's narrow one.
    const int wide_box = text_dialog_left(57), narrow_box = text_dialog_left(8);
    output_of("xdotool mousemove --window " + window + " 95 450 click 1");
    EXPECT_TRUE(comes_true([&] { return window_pixel(window, wide_box, 32) == CYAN; }))
        << "the header question never appeared";
    output_of("xdotool key Return");
    EXPECT_TRUE(comes_true([&] {
        return window_pixel(window, narrow_box, 32) == CYAN && window_pixel(window, wide_box, 32) != CYAN;
    })) << "the file name dialog never appeared";
    output_of("xdotool key --delay 0 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace ctrl+h");
    output_of("xdotool type --delay 0 AB");
    // Typed text outside ASCII arrives in the PC's code page: e acute is 130, and the title
    // shows it as the character again.
    output_of("xdotool type \xC3\xA9");
    output_of("xdotool key Return");
    EXPECT_TRUE(title_is("AB\xC3\xA9.wfm \xE2\x80\x94 Pulsora")) << output_of("xdotool getwindowname " + window);
    EXPECT_TRUE(std::filesystem::exists("AB\x82.wfm"));
    expect_signal_ends_it_like_the_close_button(child, SIGTERM);
}

// The window sleeps until input arrives, yet the program still gets a pass on the state the
// pointer rests in: after the intro the help line turns yellow with the pointer over no button,
// and a stroke starts where the button went down, however long before the first move.
TEST_F(window_under_x, the_program_sees_the_state_the_pointer_rests_in) {
    const auto help_line_yellow = [&] {
        return window_pixel(window, 0, 468) == YELLOW && window_pixel(window, 639, 479) == YELLOW;
    };
    EXPECT_TRUE(comes_true(help_line_yellow)) << "the help line stays colour " << window_pixel(window, 0, 468);

    output_of("xdotool mousemove --window " + window + " 10 100 mousedown 1 sleep 0.5 mousemove --window " + window +
              " 13 50 sleep 0.2 mouseup 1");
    EXPECT_TRUE(comes_true([&] { return window_pixel(window, 13, 50) == WHITE; })) << "the stroke never showed";
    // Quitting leaves the samples in the undo file, one byte each, as the rows they are drawn on.
    expect_signal_ends_it_like_the_close_button(child, SIGTERM);
    const std::vector<unsigned char> samples = read_file_bytes("pulundo.tmp");
    ASSERT_GE(samples.size(), 15u);
    EXPECT_EQ(std::vector<int>(samples.begin() + 9, samples.begin() + 15),
              (std::vector<int>{127, 100, 83, 66, 50, 127}));
}

}  // namespace
