/*
 * Sends scratch reads and writes to the innermost living scratch_in_memory, or to files when there
 * is none: `active` heads a chain linked through `outer`, so nested objects must be destroyed in
 * reverse order of creation.
 */
#include "waveform/scratch_store.h"

#include <algorithm>

#include "waveform/file_access.h"

namespace {
scratch_in_memory* active = nullptr;
}

scratch_in_memory::scratch_in_memory() : outer(active) { active = this; }
scratch_in_memory::~scratch_in_memory() { active = outer; }

std::optional<std::vector<unsigned char>> read_scratch(const char* name, std::size_t limit) {
    if (active) {
        const auto found = active->files.find(name);
        // A name not yet written to this store reads as nothing, even if such a file exists.
        if (found == active->files.end()) return std::nullopt;
        const auto& bytes = found->second;
        const auto kept = static_cast<long>(std::min(limit, bytes.size()));
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + kept);
    }
    file_contents file = read_file_here(name, limit);
    if (!file.problem.empty()) return std::nullopt;
    return std::move(file.bytes);
}

bool write_scratch(const char* name, std::span<const unsigned char> bytes, std::string& why) {
    if (active) {
        active->files[name].assign(bytes.begin(), bytes.end());
        return true;
    }
    return replace_file_here(name, bytes, why);
}
