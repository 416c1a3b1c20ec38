#include "cli/outputs/output_file.h"

#include <cstdio>
#include <iostream>

#include "cli/tool_error.h"
#include "waveform/file_access.h"

void write_output(const std::string& path, std::span<const unsigned char> bytes) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout) throw bad_input("stdout: cannot be written");
        return;
    }
    if (std::string why; !replace_file(path, bytes, why)) throw bad_input(path + ": cannot be written: " + why);
}

std::ostream& report_stream(const std::string& output_path) { return output_path == "-" ? std::cerr : std::cout; }
