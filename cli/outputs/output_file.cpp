/*
 * Sends finished bytes to standard output, to a device or FIFO, or to a regular file, chosen from
 * the path in that order. Failures on all three routes surface as bad_input errors that name the
 * output. Reports printed beside the output go to whichever standard stream the output does not
 * occupy.
 */
#include "cli/outputs/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/tool_error.h"
#include "waveform/file_access.h"

namespace {

// A device or a FIFO (/dev/null, /dev/stdout on a pipe) takes the bytes as a stream: there is
// no file to replace. A FIFO without a reader is refused rather than waited on.
bool is_stream(const std::string& path) {
    // stat follows symbolic links, so a link to a device counts as one. A path that does not exist
    // yet fails here and is handled as a file.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

void write_stream(const std::string& path, std::span<const unsigned char> bytes) {
    // Reads errno when called, so it has to run before another call can change it.
    const auto fail = [&path] { return bad_input(path + ": cannot be written: " + std::strerror(errno)); };
    // O_NONBLOCK makes opening a FIFO without a reader fail at once with ENXIO.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO) throw bad_input(path + ": cannot be written: a FIFO that nobody reads");
    if (fd < 0) throw fail();
    // Back to blocking writes, so that a slow reader makes write wait instead of fail with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // write may take only part of the bytes; the loop goes on from where it stopped.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Built before close, which may overwrite errno.
            const auto error = fail();
            ::close(fd);
            throw error;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some write errors are reported only on close.
    if (::close(fd) != 0) throw fail();
}

}  // namespace

void write_output(const std::string& path, std::span<const unsigned char> bytes) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        finish_standard_output();
        return;
    }
    if (is_stream(path)) return write_stream(path, bytes);
    if (std::string why; !replace_file(path, bytes, why)) throw bad_input(path + ": cannot be written: " + why);
}

void finish_standard_output() {
    std::cout.flush();
    // Checks both the C++ stream and C's stdout; ferror also catches a failure from an earlier
    // write that this flush would not repeat.
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) throw bad_input("stdout: cannot be written");
}

std::ostream& report_stream(const std::string& output_path) { return output_path == "-" ? std::cerr : std::cout; }
