#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/pulsora.h"
#include "tests/support/waveform_fixture.h"
#include "waveform/scratch_store.h"

namespace {

class scratch_store : public waveform_test {
protected:
    void SetUp() override {
        for (int i = 0; i <= last_sample; ++i) d->data[i] = static_cast<unsigned char>(i * 7 % 256);
        undo_mode = 1;
    }
};

// The commands that go through the cut buffer and the undo file work as ever, but the files
// the user already has are neither read nor changed, and no new file appears.
TEST_F(scratch_store, in_memory_the_user_files_are_neither_read_nor_changed) {
    const bytes users_buffer = cut_buffer_of({1, 2, 3}), users_undo(last_sample, 9);
    write_file_bytes("pulsora.tmp", users_buffer);
    write_file_bytes("pulundo.tmp", users_undo);
    const bytes start = all_samples();
    {
        const scratch_in_memory in_memory;
        select(100, 110);
        d->paste();
        d->undo_button();
        EXPECT_EQ(all_samples(), start) << "nothing stored yet, so nothing to paste or undo";
        EXPECT_EQ(d->vmark[1], 110);

        d->flip_x();
        EXPECT_EQ(samples(100, 110), bytes(start.rbegin() + last_sample + 1 - 110, start.rbegin() + last_sample + 1 - 100));
        d->copy();
        select(0, 0);
        d->paste();
        EXPECT_EQ(samples(0, 10), samples(110, 120));
        select(10, 20);
        const bytes before_delete = all_samples();
        d->kill_the_rest();
        EXPECT_EQ(samples(0, 10), bytes(before_delete.begin() + 10, before_delete.begin() + 20));
        d->undo_button();
        EXPECT_EQ(samples(0, last_sample), bytes(before_delete.begin(), before_delete.end() - 1));
    }
    EXPECT_EQ(read_file_bytes("pulsora.tmp"), users_buffer);
    EXPECT_EQ(read_file_bytes("pulundo.tmp"), users_undo);
    EXPECT_EQ(std::vector(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()).size(), 2u);

    // Gone: the files are used again.
    select(0, 0);
    d->paste();
    EXPECT_EQ(samples(0, 3), (bytes{1, 2, 3}));
    d->undo_button();
    EXPECT_EQ(samples(0, last_sample), users_undo);
}

}  // namespace
