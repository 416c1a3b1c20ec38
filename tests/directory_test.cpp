#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "tests/support/harness.h"

namespace {

std::vector<std::string> search(const char* pattern) {
    std::vector<std::string> names;
    ffblk block;
    for (int done = findfirst(pattern, &block, 0); done == 0; done = findnext(&block)) names.push_back(block.ff_name);
    return names;
}

// What the file requester lists: ordinary files of at most 12 characters (they must fit the
// 13-byte name field), no dot-files, no directories, the pattern and the order ignoring case.
TEST(directory_search, lists_short_ordinary_names_in_alphabetical_order_ignoring_case) {
    scratch_directory dir;
    enum kind { file, directory };
    struct {
        const char* name;
        kind what;
    } const entries[] = {
        {"C.wfm", file},          {"b.WFM", file},           {"A.wfm", file},
        {"abcdefgh.wfm", file},   // 12 characters
        {"abcdefghi.wfm", file},  // 13 characters
        {".x.wfm", file},         {"d.wfm", directory},      {"notes.txt", file},
    };
    for (const auto& e : entries) {
        if (e.what == directory)
            std::filesystem::create_directory(e.name);
        else
            write_file_bytes(e.name, {0});
    }
    EXPECT_EQ(search("*.wfm"), (std::vector<std::string>{"A.wfm", "abcdefgh.wfm", "b.WFM", "C.wfm"}));
}

}  // namespace
