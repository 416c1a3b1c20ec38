#include "cli/commands/editor_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/tool_error.h"
#include "platform/headless/headless.h"
#include "shell/pulsora.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory that is the current one for its lifetime.
class scratch_directory {
public:
    scratch_directory() : previous(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "pulsora-wfm-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw bad_input("cannot make a scratch directory for the editor's run");
        path = pattern;
        fs::current_path(path);
    }
    ~scratch_directory() {
        std::error_code ignored;
        fs::current_path(previous, ignored);
        fs::remove_all(path, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

private:
    fs::path previous, path;
};

// Keeps the editor's console lines (its start-up message) off standard output, where the
// PNG may be going.
class quiet_stdout {
public:
    quiet_stdout() : saved((std::fflush(stdout), dup(STDOUT_FILENO))) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~quiet_stdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
    }
    quiet_stdout(const quiet_stdout&) = delete;
    quiet_stdout& operator=(const quiet_stdout&) = delete;

private:
    int saved;
};

}  // namespace

std::string editor_file_name(const std::string& path) {
    const std::string name = path == "-" ? "" : fs::path(path).filename().string();
    std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.size() <= 12 && name[0] != '.' && extension == ".wfm" ? name : "WAVE.WFM";
}

indexed_image editor_screen_after_load(std::span<const unsigned char> wfm_bytes, const std::string& name) {
    scratch_directory scratch;
    {
        std::ofstream file(name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wfm_bytes.data()), static_cast<std::streamsize>(wfm_bytes.size()));
        if (!file) throw bad_input("cannot write the file for the editor's run");
    }
    // Past the intro, Load wave (command 22), Load in the requester, where the only file is
    // the one highlighted; each press ends with a move for the poll that sees the release.
    headless::script input;
    input.click(320, 200);
    input.click(3 + 64 * 2 + 28, 377 + 31 * 2 + 11);
    input.click(246, 176).move(10, 300);
    indexed_image frame;
    input.call([&frame] { frame = current_frame_image(); });
    input.close();
    headless::run_result result;
    {
        quiet_stdout quiet;
        result = headless::run(pulsora_main, {"pulsora"}, input);
    }
    if (!result.ended || frame.pixels.empty())
        throw bad_input("the editor's run did not come to its end: " + result.failure);
    return frame;
}
