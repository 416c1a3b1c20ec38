/*
 * Sends a command's bytes to a file or, for the path "-", to standard output, and in that case
 * moves its reports to standard error so they do not mix with the data.
 */
#include "cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/tool_error.h"
#include "waveform/replace_file.h"

void write_output(const std::string& path, std::span<const unsigned char> bytes) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout) throw bad_input("stdout: cannot be written");
        return;
    }
    // Cleared so that a failure which sets no errno is not blamed on an older one.
    errno = 0;
    if (!replace_file(path, bytes))
        throw bad_input(path + ": cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

std::ostream& report_stream(const std::string& output_path) { return output_path == "-" ? std::cerr : std::cout; }
