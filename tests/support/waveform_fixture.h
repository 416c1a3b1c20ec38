#pragma once
// A record of its own for tests of the waveform commands, in a scratch directory, with the
// cut buffer's file layout to compare with.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/pulsora.h"
#include "tests/support/harness.h"
#include "waveform/dataclass.h"

using bytes = std::vector<unsigned char>;

inline bytes samples_of(const dataclass& d, int from, int to) { return {d.data + from, d.data + to}; }
inline bytes all_samples_of(const dataclass& d) { return samples_of(d, 0, last_sample + 1); }

// The cut buffer file holding `samples`: the count in digits, then the samples.
inline bytes cut_buffer_of(const bytes& samples) {
    const std::string count = std::to_string(samples.size());
    bytes file(count.begin(), count.end());
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

class waveform_test : public testing::Test {
protected:
    scratch_directory dir;
    std::unique_ptr<dataclass> d = std::make_unique<dataclass>();

    void TearDown() override { undo_mode = 0; }

    void select(int marker_1, int marker_2) {
        d->vmark[0] = static_cast<std::int16_t>(marker_1);
        d->vmark[1] = static_cast<std::int16_t>(marker_2);
    }
    bytes samples(int from, int to) const { return samples_of(*d, from, to); }
    bytes selection() const { return samples(d->vmark[0], d->vmark[1]); }
    bytes all_samples() const { return all_samples_of(*d); }
};
