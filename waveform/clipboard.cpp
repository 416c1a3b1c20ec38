#include "waveform/clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "waveform/dataclass.h"
#include "waveform/scratch_store.h"

namespace {

constexpr int max_count_digits = 9;       // far more than any count written, and no overflow
// The longest cut buffer the writers make, with room to spare; more is never read.
constexpr std::size_t cut_buffer_limit = max_count_digits + last_sample + 1;

}  // namespace

std::string write_selection_to_cut_buffer(const dataclass& d) {
    const int length = d.vmark[1] - d.vmark[0];
    char count[16];
    const int digits = std::snprintf(count, sizeof count, "%d", length);
    std::vector<unsigned char> contents(count, count + digits);
    contents.insert(contents.end(), d.data + d.vmark[0], d.data + d.vmark[1]);
    std::string why;
    if (write_scratch(cut_buffer_name, contents, why)) return {};
    return std::string("Could not write the cut buffer ") + cut_buffer_name;
}

int parse_cut_buffer(std::span<const unsigned char> file, std::uint8_t* samples, int capacity) {
    // Nothing separates the count from the samples, and a sample may be a digit: the count's
    // digits end where digits + count make up the whole file. Each digit taken grows that sum,
    // so at most one prefix fits. A file that fits none (cut short, or with bytes to spare)
    // is read as a plain number reader would: all its leading digits are the count, and only
    // the samples present after them are used.
    const auto file_length = static_cast<long long>(file.size());
    const int head_length = static_cast<int>(std::min<long long>(file_length, max_count_digits));
    int digits = 0;
    long long count = 0;
    bool fits = false;
    while (!fits && digits < head_length && file[static_cast<std::size_t>(digits)] >= '0' &&
           file[static_cast<std::size_t>(digits)] <= '9') {
        count = count * 10 + (file[static_cast<std::size_t>(digits)] - '0');
        ++digits;
        fits = digits + count == file_length;
    }
    const long long present = std::min(count, file_length - digits);
    const auto wanted = static_cast<std::size_t>(std::min<long long>(present, capacity));
    std::copy_n(file.begin() + digits, wanted, samples);
    return static_cast<int>(present);
}

int read_cut_buffer(std::uint8_t* samples, int capacity) {
    const auto file = read_scratch(cut_buffer_name, cut_buffer_limit);
    return file ? parse_cut_buffer(*file, samples, capacity) : -1;
}

std::string dataclass::cut() {
    if (std::string problem = write_selection_to_cut_buffer(*this); !problem.empty()) return problem;
    const int length = vmark[1] - vmark[0];
    std::memmove(data + vmark[0], data + vmark[1], static_cast<size_t>(last_sample - vmark[1]));
    clear(last_sample - length, last_sample);
    return {};
}

std::string dataclass::copy() { return write_selection_to_cut_buffer(*this); }

void dataclass::paste() {
    std::uint8_t buffer[last_sample + 1];
    const int room = last_sample - vmark[0];
    const int count = read_cut_buffer(buffer, room);
    if (count < 0) return;
    const int n = std::min(count, room);
    // Open the gap; what would move past the last sample is lost.
    std::memmove(data + vmark[0] + n, data + vmark[0], static_cast<size_t>(last_sample - n - vmark[0] + 1));
    std::memcpy(data + vmark[0], buffer, static_cast<size_t>(n));
    vmark[1] = static_cast<std::int16_t>(vmark[0] + n);
}

void dataclass::add() {
    std::uint8_t buffer[last_sample + 1];
    const int length = vmark[1] - vmark[0];
    const int count = read_cut_buffer(buffer, length);
    if (count <= 0) return;
    // The buffer tiled end to end over the selection, each sample measured from the zero line.
    for (int x = 0; x < length; ++x) {
        std::uint8_t& sample = data[vmark[0] + x];
        sample = static_cast<std::uint8_t>(std::clamp(sample + buffer[x % count] - 127, 0, 255));
    }
}

std::string dataclass::kill_the_rest() {
    // The cut buffer comes first: if it cannot be written the waveform, and the undo
    // snapshot, stay as they are.
    if (std::string problem = write_selection_to_cut_buffer(*this); !problem.empty()) return problem;
    std::string problem = undo();
    const int length = vmark[1] - vmark[0];
    std::memmove(data, data + vmark[0], static_cast<size_t>(length));
    clear(length, last_sample);
    vmark[0] = 0;
    vmark[1] = static_cast<std::int16_t>(length);
    return problem;
}
