// The files the editor opens and replaces, tried as a hostile user would: FIFOs in their
// place, links planted at temporary names, old files with their own permissions, a file size
// limit, a full disk, and the signals that end a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/pulsora.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/hang_watchdog.h"
#include "tests/support/harness.h"
#include "tests/support/waveform_fixture.h"
#include "waveform/wfm_codec.h"

namespace {

namespace fs = std::filesystem;
using steps = std::function<void(headless::script&)>;

// True if the help line holds `text` in BLACK on plain YELLOW, and nothing else.
bool help_line_reads(const std::string& text) {
    // The strip from y 468 to 479 is 640 * 12 = 7680 pixels, so a pixel of a third colour makes
    // the sum fall short. The last term rejects stray black outside the text: with 8-pixel cells,
    // three characters may have black from x 10 to 9 + 24 = 33 only. Empty text asks for a strip
    // without black.
    const int black = count_colour(0, 468, 639, 479, BLACK);
    return black + count_colour(0, 468, 639, 479, YELLOW) == 640 * 12 && reads_text(10, 470, text, BLACK) &&
           black == count_colour(10, 470, 9 + 8 * static_cast<int>(text.size()), 477, BLACK);
}

// Opens the file requester and loads the first name it lists.
void load_first_listed(headless::script& s, const std::function<void()>& before_choosing = {}) {
    // These calls add steps to the script, which are carried out later, during the run. A
    // `before_choosing` callback is queued between the wait for the requester and the clicks, so
    // it changes the directory after the names were listed and before one is opened.
    press_command(s, command::load_wave);
    wait_for_file_requester(s);
    if (before_choosing) s.call(before_choosing);
    s.click(150, 40).click(246, 176).move(246, 176);
}

// The watchdog is a local, so it covers this one run and is gone when the result is returned.
// Opening a FIFO can block for good when nobody holds the other end, which is what it is there
// for.
headless::run_result run_watched(const std::vector<std::string>& args, const headless::script& s) {
    hang_watchdog watchdog("a whole run with hostile files");
    return run_pulsora(args, s, watchdog.watching());
}

// Does not descend into subdirectories, but does include names that begin with a dot, so a
// temporary file left behind shows up when a test compares the whole set.
std::set<std::string> names_in(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// The waveform the editor holds at its start, encoded: 500 samples of 127. A Save without an edit
// before it must give exactly these bytes, which is how the tests tell new contents from old.
bytes default_wfm() {
    wfm_waveform wave;
    wave.header = "(No header)";
    wave.samples.assign(500, 127);
    return encode_wfm(wave);
}

// Each case puts a FIFO at one name, records the actions and a Quit, runs them, and then compares
// the directory with the exact set of names that may be there.
TEST(hostile_files, a_fifo_in_place_of_any_file_the_editor_opens_freezes_nothing) {
    // Expected once, although both the Undo action and Quit come upon the FIFO in that case.
    const std::string undo_lost = "pulsora: could not write pulundo.tmp: not a regular file\n";
    struct {
        const char* what;
        std::string fifo;
        steps actions;
        std::string report;  // on the help line after the actions, or empty
        // Regular files that must exist afterwards, with their sizes. The undo file holds one byte
        // for each of the 32700 samples; the case with the FIFO at its own name lists none, as it
        // cannot be written there.
        std::vector<std::pair<std::string, std::uintmax_t>> written;
        std::string error_output;
    } const cases[] = {
        {"cut buffer at Paste", "pulsora.tmp", [](auto& s) { press_command(s, command::paste); }, "", {{"pulundo.tmp", 32700}}, ""},
        {"undo file at Undo action and Quit", "pulundo.tmp", [](auto& s) { press_command(s, command::undo_action); }, "", {},
         undo_lost},
        {"old temporary name of Save", "DEFAULT.wfm.part",
         [](auto& s) { save_through_panel(s, "DEFAULT"); }, "",
         {{"DEFAULT.wfm", 565}, {"pulundo.tmp", 32700}}, ""},
        {"old temporary name of Copy", "pulsora.tmp.part", [](auto& s) { press_command(s, command::copy); }, "",
         {{"pulsora.tmp", 203}, {"pulundo.tmp", 32700}}, ""},
        {"old temporary name of Quit", "pulundo.tmp.part", [](auto&) {}, "", {{"pulundo.tmp", 32700}}, ""},
        {"a listed file swapped for a FIFO before Load", "x.wfm",
         [](auto& s) {
             // The swap runs inside the script, while the requester already shows x.wfm as a
             // regular file. Doing it before the run would test the listing instead of the
             // opening.
             load_first_listed(s, [] {
                 fs::remove("x.wfm");
                 // A failed ASSERT returns from this lambda only, and the rest of the script still
                 // runs.
                 ASSERT_EQ(mkfifo("x.wfm", 0600), 0);
             });
         },
         "Could not load x.wfm: not a regular file", {{"pulundo.tmp", 32700}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the files are made: the relative names below are meant for this
        // directory.
        scratch_directory dir;
        // The Load case starts with a valid regular file, so that there is a name to list and
        // choose; its FIFO appears during the run.
        if (c.fifo == "x.wfm") write_file_bytes("x.wfm", default_wfm());
        else ASSERT_EQ(mkfifo(c.fifo.c_str(), 0600), 0);
        auto s = past_intro();
        c.actions(s);
        // Stays true in cases without a report. The help line has to be read before Quit, so the
        // check is a script step that stores its result here, by reference.
        bool reported = true;
        if (!c.report.empty()) s.call([&] { reported = help_line_reads(c.report); });
        press_command(s, command::quit);

        // The capture ends before the first ASSERT below. An early return with it still open would
        // leave standard error redirected for the tests that follow.
        testing::internal::CaptureStderr();
        const auto result = run_watched({"pulsora", "/u"}, s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error_output);
        ASSERT_TRUE(result.ended) << result.failure;
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(reported) << c.report;
        // The FIFO itself has to survive: neither removed nor replaced by a regular file.
        EXPECT_TRUE(fs::is_fifo(c.fifo));
        std::set<std::string> expected{c.fifo};
        for (const auto& [name, size] : c.written) {
            expected.insert(name);
            // `symlink_status` does not follow links, so a link at this name fails the check even
            // if it leads to a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
            EXPECT_EQ(fs::file_size(name), size) << name;
        }
        EXPECT_EQ(names_in("."), expected);
    }
}

// Links to a file outside the scratch directory, at the temporary names of earlier versions
// and at names a killed run of this one leaves behind: none is followed.
TEST(hostile_files, a_link_planted_at_a_temporary_name_is_never_followed) {
    const bytes victims_bytes = {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'};
    const auto save = [](headless::script& s) { save_through_panel(s, "DEFAULT"); };
    // The last two cases differ in the mode of the planted file, not in the form of its name or
    // its contents. One with ordinary permissions is kept as the user's own; one that is
    // write-only for its owner is taken for a leftover and removed.
    struct {
        const char* what;
        std::string planted;
        bool left_by_a_killed_run;  // a file marked as being written and unlocked: removed at the next write
        bool as_link;
        steps actions;
        std::string written;
        std::uintmax_t size;
    } const cases[] = {
        {"old temporary name of Quit", "pulundo.tmp.part", false, true, [](auto&) {}, "pulundo.tmp", 32700},
        {"old temporary name of Save", "DEFAULT.wfm.part", false, true, save, "DEFAULT.wfm", 565},
        {"a link at a temporary name of Quit", ".pulundo.tmp.pulsora-Ab12Cd", false, true, [](auto&) {}, "pulundo.tmp",
         32700},
        {"a link at a temporary name of Save", ".DEFAULT.wfm.pulsora-Zz9Yy8", false, true, save, "DEFAULT.wfm", 565},
        {"a user's file at a temporary name", ".pulundo.tmp.pulsora-Us3r01", false, false, [](auto&) {}, "pulundo.tmp",
         32700},
        {"a file left by a killed Quit", ".pulundo.tmp.pulsora-Qq1234", true, false, [](auto&) {}, "pulundo.tmp", 32700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The victim lives in a directory of its own, so anything created through a link is seen
        // there, apart from what the run writes in the scratch directory.
        const temporary_directory outside;
        const fs::path victim = outside.path() / "victim";
        write_file_bytes(victim, victims_bytes);
        scratch_directory dir;
        if (c.as_link) {
            fs::create_symlink(victim, c.planted);
        } else {
            write_file_bytes(c.planted, victims_bytes);
            // The mark of a file still being written: write-only for its owner.
            if (c.left_by_a_killed_run) fs::permissions(c.planted, fs::perms::owner_write);
        }
        auto s = past_intro();
        c.actions(s);
        press_command(s, command::quit);
        const auto result = run_watched({"pulsora"}, s);
        ASSERT_TRUE(result.ended) << result.failure;

        EXPECT_EQ(read_file_bytes(victim), victims_bytes);
        // The names are checked as well as the bytes, since a temporary file made next to the
        // victim would leave its contents alone.
        EXPECT_EQ(names_in(outside.path()), std::set<std::string>{"victim"});
        EXPECT_EQ(fs::file_size(c.written), c.size);
        // Quit writes pulundo.tmp in each case, and the set merges it with `written` where they
        // are the same name. For the leftover ending in Qq1234 the result is pulundo.tmp alone;
        // for the user's file ending in Us3r01 it is both names.
        std::set<std::string> expected{c.written, "pulundo.tmp"};
        if (!c.left_by_a_killed_run) expected.insert(c.planted);
        if (c.as_link) {
            // The link must still be there with its old target, not be replaced by a regular file
            // of the same name.
            EXPECT_EQ(fs::read_symlink(c.planted), victim);
        } else if (!c.left_by_a_killed_run) {
            EXPECT_EQ(read_file_bytes(c.planted), victims_bytes);
        }
        EXPECT_EQ(names_in("."), expected);
    }
}

// The cut buffer and undo file are the working directory's: a link there is followed to a file
// beside it, never to one elsewhere, and a dangling one creates nothing elsewhere.
TEST(hostile_files, the_scratch_files_never_follow_a_link_out_of_the_working_directory) {
    const bytes victims_bytes = {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'};
    // Copy writes pulsora.tmp and Quit writes pulundo.tmp, so the same script reaches both scratch
    // files. Each is tried with three kinds of target, six runs in all.
    for (const char* scratch : {"pulundo.tmp", "pulsora.tmp"})
        for (const char* where : {"outside", "outside, dangling", "beside"}) {
            SCOPED_TRACE(std::string(scratch) + " to a file " + where);
            const temporary_directory outside;
            scratch_directory dir;
            // One side has to be a `std::string`: comparing two `const char*` would compare
            // addresses, not text.
            const bool beside = where == std::string("beside");
            const fs::path target = beside ? fs::current_path() / "kept.bin" : outside.path() / "victim";
            // For the dangling case the target is left out, so the link names a file that a
            // careless open with O_CREAT would create.
            if (where != std::string("outside, dangling")) write_file_bytes(target, victims_bytes);
            fs::create_symlink(target, scratch);
            auto s = past_intro();
            press_command(s, command::copy);
            press_command(s, command::quit);
            testing::internal::CaptureStderr();
            const auto result = run_watched({"pulsora"}, s);
            const std::string said = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(result.ended) << result.failure;
            // Holds in all three cases: the link is neither removed nor replaced, whether or not
            // it may be followed.
            EXPECT_EQ(fs::read_symlink(scratch), target);
            if (beside) {
                // Inside the working directory the link is followed, so the target must have
                // changed. The checks after this block are for targets elsewhere.
                EXPECT_NE(read_file_bytes(target), victims_bytes) << "written through the link";
                continue;
            }
            // The dangling case expects an empty directory: nothing was created through the link.
            EXPECT_EQ(names_in(outside.path()), where == std::string("outside") ? std::set<std::string>{"victim"}
                                                                                 : std::set<std::string>{});
            if (fs::exists(target)) {
                EXPECT_EQ(read_file_bytes(target), victims_bytes);
            }
            // The message is compared for the undo file only; a refused cut buffer gets no
            // expectation here about standard error.
            if (scratch == std::string("pulundo.tmp")) {
                EXPECT_EQ(said, "pulsora: could not write pulundo.tmp: a symbolic link out of its directory is not "
                                "followed\n");
            }
        }
}

// Save over a file that has permissions, an owner or links of its own. Each run is a child
// process, as an ordinary user where permissions must hold.
TEST(hostile_files, saving_respects_what_the_old_file_was) {
    const bytes old_bytes = {'o', 'l', 'd'};
    // `fs::status` follows links, so for a link this gives the permissions of its target. The mask
    // drops everything but the mode bits.
    const auto perms_of = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    struct {
        const char* what;
        // Root is not held back by permission bits, so those cases need an ordinary user, while
        // giving a file to another owner needs root.
        bool unprivileged, needs_root;
        // Both run in the parent, before and after the child that does the Save. An ASSERT inside
        // them leaves only the lambda.
        std::function<void()> prepare, check;
        bool refused;  // "Could not write keep.wfm" on the help line
    } const cases[] = {
        {"a read-only file is not replaced", true, false,
         [&] {
             write_file_bytes("keep.wfm", old_bytes);
             fs::permissions("keep.wfm", fs::perms(0444));
         },
         [&] {
             EXPECT_EQ(read_file_bytes("keep.wfm"), old_bytes);
             EXPECT_EQ(perms_of("keep.wfm"), fs::perms(0444));
         },
         true},
        {"the mode is kept", false, false,
         [&] {
             write_file_bytes("keep.wfm", old_bytes);
             // 0640 is unlike the 0644 a new file gets under a common umask, so a replacement that
             // forgot to copy the mode would be noticed.
             fs::permissions("keep.wfm", fs::perms(0640));
         },
         [&] {
             EXPECT_EQ(read_file_bytes("keep.wfm"), default_wfm());
             EXPECT_EQ(perms_of("keep.wfm"), fs::perms(0640));
         },
         false},
        {"the owner is kept", false, true,
         [&] {
             write_file_bytes("keep.wfm", old_bytes);
             ASSERT_EQ(chown("keep.wfm", 65534, 65534), 0);
         },
         [&] {
             struct stat st {};
             ASSERT_EQ(stat("keep.wfm", &st), 0);
             EXPECT_EQ(st.st_uid, 65534u);
             EXPECT_EQ(st.st_gid, 65534u);
             EXPECT_EQ(read_file_bytes("keep.wfm"), default_wfm());
         },
         false},
        {"a symlink's target is replaced", false, false,
         [&] {
             fs::create_directory("sub");
             write_file_bytes("sub/target.wfm", old_bytes);
             fs::create_symlink("sub/target.wfm", "keep.wfm");
         },
         [&] {
             // The link keeps its relative target while the file behind it gets the new bytes. The
             // names in sub show that no temporary file stayed beside the target.
             EXPECT_EQ(fs::read_symlink("keep.wfm"), "sub/target.wfm");
             EXPECT_EQ(read_file_bytes("sub/target.wfm"), default_wfm());
             EXPECT_EQ(names_in("sub"), std::set<std::string>{"target.wfm"});
         },
         false},
        {"a hard-linked file stays linked", false, false,
         [&] {
             write_file_bytes("keep.wfm", old_bytes);
             fs::create_hard_link("keep.wfm", "other.wfm");
         },
         [&] {
             // Both names must still be one file. Renaming a new file over keep.wfm would leave
             // other.wfm with the old bytes and a link count of 1, so this case has to be written
             // in place.
             EXPECT_TRUE(fs::equivalent("keep.wfm", "other.wfm"));
             EXPECT_EQ(fs::hard_link_count("keep.wfm"), 2u);
             EXPECT_EQ(read_file_bytes("other.wfm"), default_wfm());
         },
         false},
        {"a writable file in a directory that is not is written in place", true, false,
         [&] {
             write_file_bytes("keep.wfm", old_bytes);
             // Without write permission on the directory no temporary file can be created or
             // renamed there, which leaves writing into the existing file as the only way.
             fs::permissions(".", fs::perms(0555));
         },
         [&] {
             // Write permission is given back first, since the directory's entries cannot be
             // deleted by an ordinary user without it. The undo file could not be created either,
             // so keep.wfm stands alone.
             fs::permissions(".", fs::perms(0755));
             EXPECT_EQ(read_file_bytes("keep.wfm"), default_wfm());
             EXPECT_EQ(names_in("."), std::set<std::string>{"keep.wfm"});
         },
         false},
        {"no new file in a directory that is not writable", true, false, [&] { fs::permissions(".", fs::perms(0555)); },
         [&] {
             fs::permissions(".", fs::perms(0755));
             EXPECT_TRUE(names_in(".").empty());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without root the `chown` in this case would fail, so it is passed over and the others
        // still run.
        if (c.needs_root && geteuid() != 0) continue;
        scratch_directory dir;
        c.prepare();
        // The result is an empty string when the child ended well; otherwise it describes the
        // failure, so comparing it with "" carries the child's outcome over to the parent.
        const std::string outcome = run_in_child(
            [&] {
                auto s = past_intro();
                save_through_panel(s, "keep");
                // Compared with `refused` instead of just expected true, so a successful Save must
                // also not show the message.
                s.call([&] { EXPECT_EQ(help_line_reads("Could not write keep.wfm"), c.refused); });
                press_command(s, command::quit);
                testing::internal::CaptureStderr();  // a directory that takes no undo file says so
                const auto result = run_watched({"pulsora"}, s);
                testing::internal::GetCapturedStderr();
                EXPECT_TRUE(result.ended) << result.failure;
            },
            c.unprivileged);
        EXPECT_EQ(outcome, "");
        c.check();
    }
}

// The child does not ignore SIGXFSZ: the program must, or the size limit ends it.
TEST(hostile_files, a_file_size_limit_is_a_write_failure_the_program_survives) {
    scratch_directory dir;
    wfm_waveform big;
    // 32700 samples, well over the 20000-byte limit set below, so neither this waveform nor the
    // undo file can be written whole.
    big.samples.assign(last_sample, 60);
    const bytes big_file = encode_wfm(big);
    write_file_bytes("big.wfm", big_file);
    const std::string outcome = run_in_child([] {
        // An ignored signal stays ignored across a fork. Setting the default action makes sure
        // that the program's own handling is what keeps it alive.
        std::signal(SIGXFSZ, SIG_DFL);
        // Standard error goes to a file in the scratch directory, which the parent reads after the
        // child has ended. After `dup2` the first descriptor is no longer needed.
        const int errors = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
        close(errors);
        // Soft and hard limit are both 20000 bytes. The limit holds for each file the child
        // writes, errors.txt too, but its single line is far below it.
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto s = past_intro();
        load_first_listed(s);
        save_through_panel(s, "big");
        s.call([] { EXPECT_TRUE(help_line_reads("Could not write big.wfm")); });
        // Another edit after the failed Save shows that the program still takes commands; Quit
        // then meets the limit again with the undo file.
        press_command(s, command::sine);
        press_command(s, command::quit);
        const auto result = run_watched({"pulsora"}, s);
        EXPECT_TRUE(result.ended) << result.failure;
        EXPECT_EQ(result.status, 0);
    });
    EXPECT_EQ(outcome, "");
    // The file that was loaded is also the one saved over, so a write in place that stopped at the
    // limit would show here as a truncated file.
    EXPECT_EQ(read_file_bytes("big.wfm"), big_file);
    const bytes errors = read_file_bytes("errors.txt");
    EXPECT_EQ(std::string(errors.begin(), errors.end()), "pulsora: could not write pulundo.tmp: file too large\n");
    // No pulundo.tmp and no temporary file: what was begun and did not fit has been removed.
    EXPECT_EQ(names_in("."), (std::set<std::string>{"big.wfm", "errors.txt"}));
}

// A full disk, made in the child's own mount namespace: a small file system over the scratch
// directory, filled up. A replaced file and a hard-linked one, overwritten in place, both stay
// as they were when the longer new contents do not fit.
TEST(hostile_files, a_full_disk_is_a_write_failure_that_keeps_the_old_file) {
    // A status of its own, so the parent can tell a system that allows no mounts from a failed
    // expectation.
    constexpr int cannot_mount = 77;
    const bytes old_bytes = {'o', 'l', 'd'};
    wfm_waveform big;
    big.samples.assign(last_sample, 60);
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "hard-linked, in place" : "replaced");
        scratch_directory dir;
        const std::string outcome = run_in_child([&] {
            // The mounts are made private before the tmpfs is added, so that it does not spread
            // back to the parent's namespace. The `chdir` is needed even though the path is the
            // same: the old working directory still refers to what lies under the new mount.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("pulsora-test", dir.path().c_str(), "tmpfs", 0, "size=128k") != 0 || chdir(dir.path().c_str()) != 0)
                _exit(cannot_mount);
            // All three-byte and long files must exist before the filler takes the remaining
            // space.
            write_file_bytes("big.wfm", encode_wfm(big));
            write_file_bytes("keep.wfm", old_bytes);
            if (hard_linked) fs::create_hard_link("keep.wfm", "other.wfm");
            const int filler = open("filler", O_WRONLY | O_CREAT, 0644);
            const std::vector<char> block(4096, 'f');
            // Ends when `write` reports an error or writes nothing, which is when the 128k are
            // used up. A three-byte file then has no room to grow to more than 32700 bytes.
            while (write(filler, block.data(), block.size()) > 0) {}
            close(filler);

            auto s = past_intro();
            // The long waveform is loaded and then saved under the short file's name, so the new
            // contents need far more space than the old ones give back.
            load_first_listed(s);
            save_through_panel(s, "keep");
            s.call([] { EXPECT_TRUE(help_line_reads("Could not write keep.wfm")); });
            press_command(s, command::quit);
            testing::internal::CaptureStderr();
            const auto result = run_watched({"pulsora"}, s);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "pulsora: could not write pulundo.tmp: no space left on device\n");
            EXPECT_TRUE(result.ended) << result.failure;
            EXPECT_EQ(result.status, 0);
            // Checked in the child, because the tmpfs is mounted in its namespace alone and the
            // parent would see an empty directory.
            EXPECT_EQ(read_file_bytes("keep.wfm"), old_bytes);
            std::set<std::string> expected{"big.wfm", "keep.wfm", "filler"};
            if (hard_linked) expected.insert("other.wfm");
            EXPECT_EQ(names_in("."), expected);
        });
        // GTEST_SKIP returns from the test, so the hard-linked round is not tried when the first
        // one finds that it cannot mount.
        if (outcome == "ended with status " + std::to_string(cannot_mount)) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(outcome, "");
    }
}

// Closing the terminal or a kill ends the run as the close button does: the final waveform
// is in the undo file and the status is 0, also from inside a dialog.
TEST(hostile_files, hangup_and_terminate_end_the_run_leaving_the_undo_file) {
    for (const int signal : {SIGHUP, SIGTERM})
        for (const bool in_dialog : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (in_dialog ? " in a dialog" : ""));
            scratch_directory dir;
            struct sigaction before {};
            // With a null new action this only reads the present handler, for comparison after the
            // run.
            sigaction(signal, nullptr, &before);
            auto s = past_intro();
            // Changes the waveform from its flat start at 127. Otherwise an undo file with the
            // initial samples would pass for the final ones.
            press_command(s, command::sine);
            if (in_dialog) {
                // The dialog is opened and never answered, so the signal has to end the run from
                // within it.
                press_command(s, command::change_header);
                wait_for_text_dialog(s, "Please enter new header text:", 57);
            }
            bytes final_samples;
            s.call([&] {
                // Samples are taken right before the signal, in the same step, so they are the
                // last state the undo file can hold. `raise` returns only after a handler has run.
                final_samples = samples_of(*running_waveform(), 0, last_sample);
                std::raise(signal);
            });
            // Counted before the move and Quit are added. Those two must remain untaken: if the
            // signal were missed, Quit would end the run with the same status and undo file, and
            // only this count would tell the difference.
            const size_t taken_by_then = s.events.size();
            s.move(5, 5);
            press_command(s, command::quit);
            const auto result = run_watched({"pulsora"}, s);
            ASSERT_TRUE(result.ended) << result.failure;
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(headless::events_taken(), taken_by_then) << "it ended at the next poll";
            EXPECT_EQ(read_file_bytes("pulundo.tmp"), final_samples);
            EXPECT_NE(final_samples, bytes(last_sample, 127));
            struct sigaction after {};
            sigaction(signal, nullptr, &after);
            EXPECT_EQ(after.sa_handler, before.sa_handler) << "the run's handler is gone with the run";
        }
}

// A directory takes the undo file's name, so it cannot be written. Quit and the close button must
// both give the same line, and the failure does not change the exit status of 0.
TEST(hostile_files, an_undo_file_that_cannot_be_written_at_the_end_is_told_on_standard_error) {
    for (const bool close_button : {false, true}) {
        SCOPED_TRACE(close_button ? "close button" : "Quit");
        scratch_directory dir;
        fs::create_directory("pulundo.tmp");
        auto s = past_intro();
        if (close_button) s.close();
        else press_command(s, command::quit);
        testing::internal::CaptureStderr();
        const auto result = run_watched({"pulsora"}, s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "pulsora: could not write pulundo.tmp: not a regular file\n");
        ASSERT_TRUE(result.ended) << result.failure;
        EXPECT_EQ(result.status, 0);
    }
}

// The Load changes the name and the view as ever, but no longer in silence.
TEST(hostile_files, a_failed_load_says_why) {
    wfm_waveform too_long;
    // One sample more than the 32700 allowed, the smallest length that must be refused. The short
    // file of 63 bytes likewise misses its 64-byte head by one.
    too_long.samples.assign(last_sample + 1, 0);
    struct {
        const char* what;
        bytes file;
        bool unreadable;
        std::string report;
    } const cases[] = {
        {"length over 32700", encode_wfm(too_long), false, "Could not load b.wfm: length 32701 is over 32700"},
        {"ends inside its head", bytes(63, ' '), false, "Could not load b.wfm: ends inside its 64-byte head"},
        {"unreadable", default_wfm(), true, "Could not load b.wfm: permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_directory dir;
        write_file_bytes("b.wfm", c.file);
        // Root could read the file in spite of its mode, so this case also makes the child run as
        // an ordinary user.
        if (c.unreadable) fs::permissions("b.wfm", fs::perms::none);
        const std::string outcome = run_in_child(
            [&] {
                auto s = past_intro();
                load_first_listed(s);
                s.call([&] {
                    EXPECT_TRUE(help_line_reads(c.report));
                    // The new name is shown although the load failed, while the samples below are
                    // still the 127 of the start. Nothing of the refused file may reach the
                    // waveform.
                    EXPECT_TRUE(reads_text(320, 346, "File name: b.wfm", BLACK));
                    EXPECT_EQ(samples_of(*running_waveform(), 0, last_sample + 1), bytes(last_sample + 1, 127));
                });
                s.move(10, 300).call([] { EXPECT_TRUE(help_line_reads("")) << "gone at the first move"; });
                s.close();
                const auto result = run_watched({"pulsora"}, s);
                EXPECT_TRUE(result.ended) << result.failure;
            },
            c.unreadable);
        EXPECT_EQ(outcome, "");
    }
}

// Only the end of a link has to be a regular file: a listed link to a WFM file loads.
TEST(hostile_files, a_symlinked_wfm_file_loads) {
    scratch_directory dir;
    wfm_waveform wave;
    wave.header = "through a link";
    wave.samples.assign(700, 30);
    fs::create_directory("sub");
    write_file_bytes("sub/real.wfm", encode_wfm(wave));
    // A relative target is resolved from the directory of the link, here the scratch directory.
    // The real file is in sub, so l.wfm is the only WFM name at the top level.
    fs::create_symlink("sub/real.wfm", "l.wfm");
    auto s = past_intro();
    load_first_listed(s);
    s.call([] {
        EXPECT_FALSE(shows_text(10, 470, "Could not load", BLACK));
        // 700 is the length of the linked file, against 500 at the start, so this and the header
        // prove that its contents were loaded.
        EXPECT_EQ(running_waveform()->vmark[2], 700);
        EXPECT_EQ(std::string(running_waveform()->header).substr(0, 14), "through a link");
    });
    s.close();
    const auto result = run_watched({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
}

}  // namespace
