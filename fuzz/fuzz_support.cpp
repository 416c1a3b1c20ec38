/*
 * Gives a fuzz run a dataclass in a known state, a scratch directory for its input file, and a
 * check that aborts the process on a broken range. fresh_record fills the samples above
 * last_sample with a pattern and check_record_ranges compares against the same pattern, so the
 * check holds only for a record that fresh_record has prepared.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/record_ranges.h"

namespace {

// Depends on the index and wraps modulo 256, so samples shifted by one place show up: i = 100
// gives 703, stored as 191.
constexpr std::uint8_t unused_pattern(int i) { return static_cast<std::uint8_t>(i * 7 + 3); }

std::filesystem::path scratch;

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

[[noreturn]] void out_of_range(const std::string& what) {
    std::fprintf(stderr, "out of range: %s\n", what.c_str());
    std::abort();
}

void enter_scratch_directory() {
    static bool entered = false;
    if (entered) return;
    // Memory-backed where there is one: every input is written to a file and read back.
    std::error_code no_shm;
    const auto base = std::filesystem::is_directory("/dev/shm", no_shm) ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path();
    std::string pattern = (base / "pulsora-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path. Bare file names
    // resolve there after chdir.
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
    scratch = pattern;
    std::atexit(remove_scratch);
    entered = true;
}

}  // namespace

dataclass& fresh_record() {
    static const dataclass fresh;
    static dataclass d;
    // The record is static, so a reference from an earlier call sees this reset too.
    d = fresh;
    for (int i = last_sample + 1; i < static_cast<int>(sizeof d.data); ++i) d.data[i] = unused_pattern(i);
    return d;
}

void write_input_file(const char* file_name, std::span<const std::uint8_t> bytes) {
    enter_scratch_directory();
    FILE* f = std::fopen(file_name, "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void check_record_ranges(const dataclass& d) {
    for (int i = last_sample + 1; i < static_cast<int>(sizeof d.data); ++i)
        if (d.data[i] != unused_pattern(i)) out_of_range("sample " + std::to_string(i) + " above the working range");
    if (const std::string problem = record_range_problem(d); !problem.empty()) out_of_range(problem);
}
