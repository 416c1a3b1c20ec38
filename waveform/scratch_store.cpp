#include "waveform/scratch_store.h"

#include <algorithm>
#include <fstream>

#include "waveform/replace_file.h"

namespace {
scratch_in_memory* active = nullptr;
}

scratch_in_memory::scratch_in_memory() : outer(active) { active = this; }
scratch_in_memory::~scratch_in_memory() { active = outer; }

std::optional<std::vector<unsigned char>> read_scratch(const char* name, std::size_t limit) {
    if (active) {
        const auto found = active->files.find(name);
        if (found == active->files.end()) return std::nullopt;
        const auto& bytes = found->second;
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(std::min(limit, bytes.size())));
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool write_scratch(const char* name, std::span<const unsigned char> bytes, std::string& why) {
    if (active) {
        active->files[name].assign(bytes.begin(), bytes.end());
        return true;
    }
    if (replace_file(name, {bytes.begin(), bytes.end()})) return true;
    why = "cannot be replaced";
    return false;
}
