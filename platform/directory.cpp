/*
 * Reads the current directory once in findfirst, then hands out the sorted names one by one
 * through deliver. The list is shared by the whole program while the position lives in the
 * caller's ffblk, so a new findfirst replaces the names under a search still in progress.
 */
#include "platform/directory.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> found;  // the names of the search in progress, in order

// "*" matches any run of characters, "?" any one; letter case is ignored.
bool matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    // The star either matches nothing or takes one character and stays in force: "*.wfm" against
    // "a.WFM" takes the 'a', then matches the rest.
    if (*pattern == '*') return matches(pattern + 1, name) || (*name && matches(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return matches(pattern + 1, name + 1);
}

bool less_ignoring_case(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

int deliver(ffblk* block) {
    if (block->next_index < 0 || block->next_index >= static_cast<int>(found.size())) return -1;
    const std::string& name = found[static_cast<size_t>(block->next_index++)];
    std::memset(block->ff_name, 0, sizeof block->ff_name);
    // Fits because findfirst keeps no name above 12 characters; the cleared thirteenth byte ends
    // the string.
    std::memcpy(block->ff_name, name.c_str(), name.size());
    std::error_code ignored;
    // If the file has gone since the search, file_size returns its error value, which becomes -1
    // here.
    block->ff_fsize = static_cast<long>(std::filesystem::file_size(name, ignored));
    return 0;
}

}  // namespace

int findfirst(const char* pattern, ffblk* block, int) {
    found.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || name.size() > 12) continue;
        if (matches(pattern, name.c_str())) found.push_back(name);
    }
    // directory_iterator promises no order, so the names are sorted before the first is delivered.
    std::sort(found.begin(), found.end(), less_ignoring_case);
    block->next_index = 0;
    return deliver(block);
}

int findnext(ffblk* block) { return deliver(block); }
