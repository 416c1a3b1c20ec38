/*
 * Checks the waveform record by itself, without running the program: what its constructor sets,
 * which samples clear touches, and how samples and screen columns convert into each other. The
 * data array has 32765 entries, but only 0 to last_sample are the working range; the rest must
 * start as zero and stay out of reach of clear.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "waveform/dataclass.h"

namespace {

TEST(record, defaults) {
    dataclass d;
    for (int i = 0; i <= last_sample; ++i) ASSERT_EQ(d.data[i], 127) << i;
    EXPECT_EQ(d.zoom, 1.0f);
    EXPECT_EQ(d.start, 0);
    EXPECT_EQ(d.vmark[0], 100);
    EXPECT_EQ(d.vmark[1], 300);
    EXPECT_EQ(d.vmark[2], 500);
    EXPECT_EQ(d.hmark[0], 64);
    EXPECT_EQ(d.hmark[1], 192);
    EXPECT_EQ(d.clock_speed, 6);
    EXPECT_EQ(d.clockspeed, 2000000.0f);
    EXPECT_EQ(d.reserved, 1);
    EXPECT_STREQ(d.file_name, "DEFAULT.WFM");
    EXPECT_STREQ(d.header, "(No header)");
    // The OR is zero only if all three switches are off.
    EXPECT_EQ(d.linemode | d.h_symmetry | d.snap, 0);
}

// Built over memory full of stale bytes, a record holds only what its constructor put there,
// so a copy of it copies no indeterminate value.
TEST(record, construction_leaves_no_byte_unset) {
    auto storage = std::make_unique<unsigned char[]>(sizeof(dataclass));
    std::memset(storage.get(), 0xa5, sizeof(dataclass));
    // Without parentheses after the type the language zeroes nothing by itself, so a byte the
    // constructor skipped would still read 0xa5.
    const dataclass* d = new (storage.get()) dataclass;
    for (int i = last_sample + 1; i < 32765; ++i) ASSERT_EQ(d->data[i], 0) << "above the working range, " << i;
    // The storage is owned as plain bytes, so the destructor has to be called by hand before it is
    // freed.
    d->~dataclass();
}

TEST(record, clear_resets_an_inclusive_range_only) {
    dataclass d;
    std::memset(d.data, 9, sizeof d.data);
    d.clear(5, 5);
    EXPECT_EQ(d.data[4], 9);
    EXPECT_EQ(d.data[5], 127);
    EXPECT_EQ(d.data[6], 9);
    // A range whose end lies before its start is empty and changes nothing.
    d.clear(20, 10);
    EXPECT_EQ(d.data[15], 9);
    d.clear(0, last_sample);
    EXPECT_EQ(d.data[last_sample], 127);
    for (int i = last_sample + 1; i < 32765; ++i) ASSERT_EQ(d.data[i], 9) << "above the working range";
}

struct mapping_case {
    float zoom;
    int start;
    int sample, column;       // x_2_screenx(sample) == column
    int from_column, to_sample;  // screenx_2_x(from_column) == to_sample
};

TEST(record, mappings_between_samples_and_columns) {
    // A sample is start + column * zoom and a column is (sample - start) / zoom, both cut toward
    // zero. With zoom 2 and start 10, column 3 is sample 16 and sample 7 is -1.5, so column -1.
    // Results are not clamped: column 625 at zoom 64 gives 40000, far beyond the last sample.
    const mapping_case cases[] = {
        {1.0f, 0, 37, 37, 37, 37},
        {1.0f / 64, 0, 1, 64, 63, 0},
        {1.0f / 64, 0, 32700, 2092800, 64, 1},
        {64.0f, 0, 640, 10, 625, 40000},
        {2.0f, 10, 9, 0, 3, 16},   // truncation toward zero keeps start - 1 on column 0
        {2.0f, 10, 7, -1, 0, 10},
        {0.5f, 100, 99, -2, 1, 100},
    };
    for (const auto& c : cases) {
        dataclass d;
        d.zoom = c.zoom;
        d.start = static_cast<std::int16_t>(c.start);
        EXPECT_EQ(d.x_2_screenx(c.sample), c.column) << "zoom " << c.zoom << " start " << c.start;
        EXPECT_EQ(d.screenx_2_x(c.from_column), c.to_sample) << "zoom " << c.zoom << " start " << c.start;
    }
}

TEST(record, columns_map_back_to_themselves_when_zoomed_out) {
    for (float zoom : {1.0f, 2.0f, 8.0f, 64.0f}) {
        dataclass d;
        d.zoom = zoom;
        d.start = 123;
        // Holds only from zoom 1 up, where each column has a sample of its own; at 1/64, columns 0
        // to 63 share one sample.
        for (int c = 0; c <= 625; ++c) ASSERT_EQ(d.x_2_screenx(d.screenx_2_x(c)), c) << zoom;
    }
}

}  // namespace
