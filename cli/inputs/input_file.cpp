/*
 * Reads an input into memory under a size limit and decodes WFM inputs strictly. Standard input
 * goes directly to read_all; a named path is opened first and its kind and size are checked before
 * any byte is read. Failures are thrown as bad_input with the input's name in front.
 */
#include "cli/inputs/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <memory>

#include "cli/tool_error.h"

std::string input_name(const std::string& path) { return path == "-" ? "stdin" : path; }

namespace {

std::string too_large(const std::string& name) {
    // Shifting by 30 turns bytes into GiB: a limit of 1 << 30 reads as 1.
    return name + ": larger than " + std::to_string(max_input_bytes >> 30) + " GiB, more than any waveform source";
}

// Reads to the end in chunks, refusing to hold more than max_input_bytes.
void read_all(std::FILE* file, const std::string& name, std::vector<unsigned char>& bytes) {
    unsigned char chunk[1 << 16];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // Tested before the insert, so `bytes` never passes the limit and the subtraction cannot
        // wrap. With 1000 bytes of room left, a chunk of 1001 is refused.
        if (got > max_input_bytes - bytes.size()) throw bad_input(too_large(name));
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (std::ferror(file)) throw bad_input(name + ": " + std::strerror(errno));
}

}  // namespace

bool is_regular_input(const std::string& path) {
    struct stat status {};
    return path != "-" && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<std::uintmax_t>(status.st_size) <= max_input_bytes;
}

std::vector<unsigned char> read_input(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (path == "-") {
        read_all(stdin, "stdin", bytes);
        return bytes;
    }
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw bad_input(path + ": " + std::strerror(errno));
    // Only a file or a pipe ends: a directory has no bytes to read, and a device such as
    // /dev/zero would be read until memory runs out.
    struct stat status {};
    // Asks about the open file, not the path again, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (fstat(fileno(file.get()), &status) != 0) throw bad_input(path + ": " + std::strerror(errno));
    // On Linux fopen can open a directory for reading, so it has to be turned away here.
    if (S_ISDIR(status.st_mode)) throw bad_input(path + ": " + std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode))
        throw bad_input(path + ": a device, not a file a waveform can be read from");
    if (S_ISREG(status.st_mode)) {
        if (static_cast<std::uintmax_t>(status.st_size) > max_input_bytes) throw bad_input(too_large(path));
        // Only a hint: read_all still reads to the end and applies the limit itself, which covers
        // a file that grows and a pipe, whose size is not checked here.
        bytes.reserve(static_cast<std::size_t>(status.st_size));  // one allocation for a file that does not grow
    }
    read_all(file.get(), path, bytes);
    return bytes;
}

wfm_waveform read_wfm_input(const std::string& path) { return wfm_from_input_bytes(read_input(path), path); }

wfm_waveform wfm_from_input_bytes(std::span<const unsigned char> bytes, const std::string& path) {
    const wfm_decoded decoded = decode_wfm(bytes);
    std::string problem = wfm_load_problem(decoded);
    if (problem.empty() && decoded.samples_present < decoded.wave.samples.size())
        problem = "holds " + std::to_string(decoded.samples_present) + " of its " +
                  std::to_string(decoded.wave.samples.size()) + " samples";
    // Reached with no problem only when all declared samples are present, so a short file is
    // reported as short first.
    if (problem.empty() && decoded.extra_bytes > 0)
        problem = std::to_string(decoded.extra_bytes) + " bytes follow the waveform";
    if (!problem.empty()) throw bad_input(input_name(path) + ": " + problem);
    return decoded.wave;
}
