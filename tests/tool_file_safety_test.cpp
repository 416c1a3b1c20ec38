// pulsora-wfm against hostile and careless surroundings: planted links, signals and
// concurrent runs while writing, long names, devices, unwritable standard output and limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/harness.h"
#include "tests/support/tool_runner.h"
#include "waveform/wfm_codec.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

// All n samples share one row, so the tests below tell one file from another mainly by its sample
// count.
std::vector<unsigned char> wfm_of(std::size_t n, std::uint8_t row = 100) {
    return encode_wfm({"W", std::vector<std::uint8_t>(n, row), 6, 1});
}

// Reads to the end of the stream and not by file size, since files under /proc report a size of 0.
// A file that cannot be opened gives an empty string, not an error.
std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kernel's file ends in a newline, so the text is matched by its first character. Where the
// file does not exist the text is empty, and the answer is false.
bool kernel_protects_symlinks() { return text_of("/proc/sys/fs/protected_symlinks").starts_with("1"); }

// A link in a directory open to all users: followed as the kernel's protected_symlinks rule
// would follow it, whether or not the kernel applies that rule itself.
TEST(tool_file_safety, a_link_planted_in_a_shared_sticky_directory_is_followed_only_as_the_kernel_would) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the link and the directory to another user";
    // Only the first row is refused: the directory is sticky and open to all, and the link's owner
    // (nobody) is neither the user following it (root, 0) nor the directory's owner (0). Each
    // later row breaks one of those conditions, which is enough for the link to be followed.
    const struct {
        const char* what;
        mode_t directory_mode;
        uid_t directory_owner, link_owner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared directory", 01777, 0, nobody, false},
        {"the user's own link there", 01777, 0, 0, true},
        {"the directory owner's link there", 01777, nobody, nobody, true},
        {"another user's link in a shared directory without the sticky bit", 0777, 0, nobody, true},
    };
    // Three samples against the five that gen writes: the count alone shows whether the victim was
    // overwritten.
    const auto victims = wfm_of(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temporary_directory outside;
        const fs::path victim = outside.path() / "victim.wfm";
        write_file_bytes(victim, victims);
        scratch_directory dir;
        fs::create_symlink(victim, "out.wfm");
        // lchown changes the link itself; chown would go through it and change the victim's owner
        // instead.
        ASSERT_EQ(lchown("out.wfm", c.link_owner, c.link_owner), 0);
        ASSERT_EQ(chown(".", c.directory_owner, c.directory_owner), 0);
        ASSERT_EQ(chmod(".", c.directory_mode), 0);
        if (kernel_protects_symlinks()) {
            // The kernel's own verdict on the same follow, which the tool's must match.
            const int fd = open("out.wfm", O_WRONLY);
            // The open neither truncates nor creates, so the victim still holds its three samples
            // when the tool runs.
            EXPECT_EQ(fd >= 0, c.followed);
            if (fd >= 0) close(fd);
        }
        const tool_run run = run_tool({"gen", "x", "--length", "5", "-o", "out.wfm"});
        if (c.followed) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(decode_wfm(read_file_bytes(victim)).wave.samples.size(), 5u);
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "gen: out.wfm: cannot be written: the symbolic link out.wfm belongs to another user "
                               "in a sticky directory open to all, so it is not followed\n");
            EXPECT_EQ(read_file_bytes(victim), victims);
        }
        // Holds for both outcomes: a followed write leaves no temporary beside the link, and a
        // refused one leaves the link in place.
        EXPECT_EQ(directory_listing(), std::vector<std::string>{"out.wfm"});
    }
    if (!kernel_protects_symlinks()) std::cout << "fs.protected_symlinks is off: the kernel's verdict not compared\n";
}

// The children of a process, from /proc.
std::vector<pid_t> children_of(pid_t parent) {
    // The kernel keeps this list per thread. A process's first thread has the process's own id, so
    // children started by that thread are found. If the file cannot be opened, the list is empty.
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; in >> child;) children.push_back(child);
    return children;
}

// The prefix is tied to the output name, so this finds temporaries only for tests that write
// out.wfm.
std::vector<std::string> temporaries_here() {
    std::vector<std::string> found;
    for (const auto& name : directory_listing())
        if (name.starts_with(".out.wfm.pulsora-")) found.push_back(name);
    return found;
}

// strace holds the write at its fsync, when the temporary is complete, for the signal to land.
TEST(tool_file_safety, an_ending_signal_during_a_write_removes_the_temporary_and_ends_the_run) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        scratch_directory dir;
        const pid_t tracer = fork();
        if (tracer == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            // With -f the tool's threads and children are traced too, and delay_enter stops every
            // fsync for one second before it runs. That second is the window in which the parent
            // has to see the temporary and send its signal.
            execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                   "inject=fsync:delay_enter=1s", PULSORA_WFM_PATH, "gen", "x", "--length", "32700", "-o", "out.wfm",
                   static_cast<char*>(nullptr));
            // Reached only if strace could not be started. _exit leaves at once, so the forked
            // copy of the test program neither flushes inherited buffers nor goes on to run tests.
            _exit(127);
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> temporaries;
        // A temporary that exists may still be growing, so the wait is for its full 32765 bytes.
        // After ten seconds the loop gives up and the assertions below fail instead of the test
        // hanging.
        while ((temporaries = temporaries_here()).empty() || fs::file_size(temporaries[0]) < 32700 + 64 + 1)
            if (std::chrono::steady_clock::now() > give_up) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto tool = children_of(tracer);
        ASSERT_EQ(tool.size(), 1u);
        ASSERT_EQ(temporaries.size(), 1u) << "the write is held with its temporary complete";
        // The signal goes to the tool, strace's child, and not to strace, whose own handling of it
        // is not what is tested.
        kill(tool[0], signal);
        int status = 0;
        // Waiting for strace also waits for the tool it traces, so the directory is listed only
        // once the clean-up is over.
        waitpid(tracer, &status, 0);
        // strace ends as its tracee did.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(directory_listing(), std::vector<std::string>{});
    }
}

TEST(tool_file_safety, concurrent_writers_of_one_output_all_succeed_and_the_last_rename_wins) {
    scratch_directory dir;
    write_file_bytes("a.wfm", wfm_of(300, 10));
    write_file_bytes("b.wfm", wfm_of(200, 20));
    std::vector<std::thread> writers;
    // Each thread adds only to its own element, so no lock is needed. The elements are int because
    // vector<bool> packs neighbours into shared bytes.
    std::vector<int> failures(8, 0);
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([w, &failures] {
            for (int k = 0; k < 25; ++k)
                failures[w] += run_tool({"edit", w % 2 ? "a.wfm" : "b.wfm", "-o", "out.wfm", "flip-y"}).status != 0;
        });
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
    EXPECT_EQ(temporaries_here(), std::vector<std::string>{});
    // Which run renames last is not fixed, so either input's length will do; any other would mean
    // a mixed or partial file.
    const auto length = decode_wfm(read_file_bytes("out.wfm")).wave.samples.size();
    EXPECT_TRUE(length == 300 || length == 200) << length;
}

TEST(tool_file_safety, names_up_to_the_longest_a_directory_takes_are_written) {
    // 255 is the usual limit for one name on Linux. The temporary's prefix seen in
    // temporaries_here adds ten characters to the output's name, so a temporary built on the whole
    // of a 255-character name would not fit.
    for (const std::size_t length : {240, 241, 255}) {
        scratch_directory dir;
        const std::string name = std::string(length - 4, 'n') + ".wfm";
        const tool_run run = run_tool({"gen", "x", "--length", "5", "-o", name});
        EXPECT_EQ(run.status, 0) << length << ": " << run.err;
        EXPECT_EQ(directory_listing(), std::vector<std::string>{name});
    }
}

// Output to what is no file to replace: a device, a pipe, a FIFO.
TEST(tool_file_safety, devices_and_pipes_are_written_as_they_stand) {
    scratch_directory dir;
    EXPECT_EQ(run_tool({"gen", "x", "--length", "5", "-o", "/dev/null"}).status, 0);
    FILE* pipe = popen((std::string(PULSORA_WFM_PATH) + " gen x --length 5 -o /dev/stdout").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<unsigned char> piped;
    // c is an int so that a byte of 255 is not taken for EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) piped.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(decode_wfm(piped).wave.samples.size(), 5u);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    const tool_run unread = run_tool({"gen", "x", "--length", "5", "-o", "fifo"});
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "gen: fifo: cannot be written: a FIFO that nobody reads\n") << "no reader: not waited on";
    write_file_bytes("in.wfm", wfm_of(5));
    EXPECT_EQ(run_tool({"export", "in.wfm", "-o", "x.WAV"}).status, 0);
    EXPECT_EQ(text_of("x.WAV").substr(0, 4), "RIFF") << "a WAV, its extension matched in any case";
}

TEST(tool_file_safety, a_report_that_cannot_be_written_is_a_failure) {
    scratch_directory dir;
    write_file_bytes("in.wfm", wfm_of(64));
    // The gen row sends its waveform to a file, but with --freq it also has something to say on
    // stdout, and losing that must fail the run too.
    const std::vector<std::string> reports[] = {
        {"info", "in.wfm"},
        {"info", "--json", "in.wfm"},
        {"check", "in.wfm"},
        {"spectrum", "in.wfm"},
        {"gen", "x", "--freq", "1000", "-o", "out.wfm"},
        {"export", "in.wfm", "-o", "-", "--format", "csv"},
        {"--version"},
    };
    for (const auto& args : reports)
        for (const tool_stdout where : {tool_stdout::full_disk, tool_stdout::closed}) {
            SCOPED_TRACE(args[0] + (where == tool_stdout::closed ? " to a closed stdout" : " to a full disk"));
            const tool_run run = run_tool(args, "", where);
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.ends_with("stdout: cannot be written\n")) << run.err;
        }
}

// A limit of file size or memory fails the run with a message; the run is never killed.
TEST(tool_file_safety, limits_end_the_run_with_a_message) {
    scratch_directory dir;
    // Lowered limits would stay with the test program for its remaining tests, so they are set in
    // a child, and the tool started there inherits them.
    std::string outcome = run_in_child([] {
        // 5000 samples at a byte each pass the 1000-byte limit. By default the kernel ends a
        // process that does so with SIGXFSZ; status 1 and a message show that the tool got an
        // error from the write instead.
        const rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
        const tool_run run = run_tool({"gen", "x", "--length", "5000", "-o", "out.wfm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "gen: out.wfm: cannot be written: file too large\n");
        EXPECT_EQ(directory_listing(), std::vector<std::string>{});
    });
    EXPECT_EQ(outcome, "");
#if defined(__SANITIZE_ADDRESS__)
    // The file size half above has already run and been checked by this point; only the memory
    // half is skipped.
    GTEST_SKIP() << "an address space limit stops the sanitizer's own start";
#else
    {
        // The inner block closes the stream, so all 30,000,000 bytes are in the file before the
        // tool reads it.
        std::ofstream big("big.csv");
        for (int k = 0; k < 15'000'000; ++k) big << "1\n";
    }
    outcome = run_in_child([] {
        // 200 << 20 is 209,715,200 bytes, about 14 for each of the 15 million lines, with the
        // program itself to fit in as well. The output is only 100 samples, so it is taking in the
        // input that runs out of memory.
        const rlimit small{200 << 20, 200 << 20};
        setrlimit(RLIMIT_AS, &small);
        const tool_run run = run_tool({"import", "big.csv", "-o", "out.wfm", "--length", "100"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "import: not enough memory\n");
    });
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(directory_listing(), std::vector<std::string>{"big.csv"});
#endif
}

}  // namespace
