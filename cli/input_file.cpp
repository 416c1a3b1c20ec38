/*
 * Reads an input whole into memory and, for a WFM, decodes it and refuses it unless its bytes
 * match what it declares. read_wfm_input joins the two steps; wfm_from_input_bytes also takes
 * bytes read earlier and uses the path only in messages.
 */
#include "cli/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>

#include "cli/tool_error.h"

std::string input_name(const std::string& path) { return path == "-" ? "stdin" : path; }

namespace {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<unsigned char> read_input(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (path == "-") {
        // Stream buffer iterators take the bytes unformatted, so whitespace bytes are kept.
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) throw bad_input("stdin: cannot be read");
        return bytes;
    }
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw bad_input(path + ": " + std::strerror(errno));
    // One read of the size the file has, then whatever it may have grown by.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        std::rewind(file.get());
        // ftell gives -1 when it fails; the vector then stays empty and the loop below reads
        // everything.
        if (size > 0) bytes.resize(static_cast<std::size_t>(size));
        // Shrinks to what fread gave, so a short read leaves no zero bytes at the end.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    }
    unsigned char chunk[1 << 16];
    // Goes on from where the first read stopped. An input that cannot seek, such as a pipe, is
    // read entirely here.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.get())) throw bad_input(path + ": " + std::strerror(errno));
    return bytes;
}

wfm_waveform read_wfm_input(const std::string& path) { return wfm_from_input_bytes(read_input(path), path); }

wfm_waveform wfm_from_input_bytes(std::span<const unsigned char> bytes, const std::string& path) {
    const wfm_decoded decoded = decode_wfm(bytes);
    // The first problem found is the one reported: the later checks run only while this is empty.
    std::string problem = wfm_load_problem(decoded);
    if (problem.empty() && decoded.samples_present < decoded.wave.samples.size())
        problem = "holds " + std::to_string(decoded.samples_present) + " of its " +
                  std::to_string(decoded.wave.samples.size()) + " samples";
    if (problem.empty() && decoded.extra_bytes > 0)
        problem = std::to_string(decoded.extra_bytes) + " bytes follow the waveform";
    if (!problem.empty()) throw bad_input(input_name(path) + ": " + problem);
    return decoded.wave;
}
