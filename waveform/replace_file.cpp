#include "waveform/replace_file.h"

#include <cstdio>
#include <fstream>

bool replace_file(const std::string& name, std::span<const unsigned char> bytes) {
    const std::string temporary = name + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;  // and whatever stands in its place is not ours to remove
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out && std::rename(temporary.c_str(), name.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}
