#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::uint8_t unused_pattern(int i) { return static_cast<std::uint8_t>(i * 7 + 3); }

std::filesystem::path scratch;

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

[[noreturn]] void out_of_range(const char* what, double value) {
    std::fprintf(stderr, "out of range: %s = %g\n", what, value);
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
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
    scratch = pattern;
    std::atexit(remove_scratch);
    entered = true;
}

void write_input_file(const char* name, const std::uint8_t* bytes, std::size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

void mark_unused_samples(dataclass& d) {
    for (int i = last_sample + 1; i < static_cast<int>(sizeof d.data); ++i) d.data[i] = unused_pattern(i);
}

}  // namespace

dataclass& record_for_input(const char* file_name, const std::uint8_t* bytes, std::size_t size) {
    enter_scratch_directory();
    write_input_file(file_name, bytes, size);
    static const dataclass fresh;
    static dataclass d;
    d = fresh;
    mark_unused_samples(d);
    return d;
}

void check_record_ranges(const dataclass& d) {
    for (int i = last_sample + 1; i < static_cast<int>(sizeof d.data); ++i)
        if (d.data[i] != unused_pattern(i)) out_of_range("sample above the working range", i);
    for (int i = 0; i < 3; ++i)
        if (d.vmark[i] < 0 || d.vmark[i] > last_sample) out_of_range("vertical marker", d.vmark[i]);
    if (d.vmark[0] > d.vmark[1]) out_of_range("Marker 1 past Marker 2", d.vmark[0]);
    if (d.hmark[0] < -1 || d.hmark[1] > 255 || d.hmark[0] > d.hmark[1]) out_of_range("horizontal marker", d.hmark[0]);
    int exponent = 0;
    if (std::frexp(d.zoom, &exponent) != 0.5f || exponent < -5 || exponent > 7) out_of_range("zoom", d.zoom);
    if (d.start < 0 || d.start > last_sample) out_of_range("start", d.start);
}
