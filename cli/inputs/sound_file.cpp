#include "cli/inputs/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/tool_error.h"
#include "cli/wfm_header.h"

namespace {

// A file in memory for libsndfile's virtual I/O: read from a span, or written to a vector.
struct memory_file {
    std::span<const unsigned char> input;
    std::vector<unsigned char>* output = nullptr;
    sf_count_t position = 0;

    sf_count_t size() const {
        return output ? static_cast<sf_count_t>(output->size()) : static_cast<sf_count_t>(input.size());
    }
};

memory_file& file_of(void* user) { return *static_cast<memory_file*>(user); }

SF_VIRTUAL_IO memory_io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return file_of(user).size(); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        memory_file& file = file_of(user);
        const sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size() : 0;
        file.position = std::max<sf_count_t>(0, base + offset);
        return file.position;
    };
    io.read = [](void* target, sf_count_t count, void* user) {
        memory_file& file = file_of(user);
        const sf_count_t got = std::clamp<sf_count_t>(file.size() - file.position, 0, count);
        if (got > 0) std::memcpy(target, file.input.data() + file.position, static_cast<std::size_t>(got));
        file.position += got;
        return got;
    };
    io.write = [](const void* source, sf_count_t count, void* user) {
        memory_file& file = file_of(user);
        const auto end = static_cast<std::size_t>(file.position + count);
        if (file.output->size() < end) file.output->resize(end);
        std::memcpy(file.output->data() + file.position, source, static_cast<std::size_t>(count));
        file.position += count;
        return count;
    };
    io.tell = [](void* user) { return file_of(user).position; };
    return io;
}

struct sound_closer {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};
using sound_handle = std::unique_ptr<SNDFILE, sound_closer>;

constexpr const char* own_mark = "pulsora-wfm clock %d reserved %d";

}  // namespace

bool looks_like_sound(std::span<const unsigned char> bytes) {
    if (bytes.size() < 4) return false;
    const std::string start(bytes.begin(), bytes.begin() + 4);
    return start == "RIFF" || start == "RF64" || start == "FORM" || start == "fLaC" || start == "OggS" ||
           start == ".snd" || start == "caff";
}

namespace {

// The values of one channel of an opened sound file, and what an export put in its metadata.
imported_values read_opened(SNDFILE* opened, const SF_INFO& info, const std::string& source, int channel) {
    const sound_handle sound(opened);
    if (!sound) throw bad_input(source + ": not a sound file libsndfile reads (" + sf_strerror(nullptr) + ")");
    if (info.frames <= 0) throw bad_input(source + ": holds no samples");
    if (channel < 1 || channel > info.channels)
        throw bad_input(source + ": has " + std::to_string(info.channels) + " channel" +
                        (info.channels == 1 ? "" : "s") + ", so --channel " + std::to_string(channel) +
                        " is none of them");

    imported_values result;
    result.source = source;
    result.sample_rate = info.samplerate;
    // Reserved, then filled once: the pages of a long file are touched only by its values.
    result.values.reserve(static_cast<std::size_t>(info.frames));
    constexpr sf_count_t block = 1 << 14;
    std::vector<double> frames(static_cast<std::size_t>(info.channels * block));
    std::vector<double> channel_values(static_cast<std::size_t>(block));
    for (sf_count_t got; (got = sf_readf_double(sound.get(), frames.data(), block)) > 0;) {
        for (sf_count_t f = 0; f < got; ++f)
            channel_values[static_cast<std::size_t>(f)] =
                frames[static_cast<std::size_t>(f * info.channels + channel - 1)];
        result.values.insert(result.values.end(), channel_values.begin(), channel_values.begin() + got);
    }
    if (result.values.empty()) throw bad_input(source + ": holds no samples");

    int clock = 0, reserved = 0;
    const char* comment = sf_get_string(sound.get(), SF_STR_COMMENT);
    if (comment && std::sscanf(comment, own_mark, &clock, &reserved) == 2) {
        result.clock_code = clock;
        result.reserved = reserved;
        const char* title = sf_get_string(sound.get(), SF_STR_TITLE);
        result.header = title ? title : "";
        if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8) {
            // 8-bit samples read as (byte - 128) / 128: exact in a double.
            for (double& value : result.values) value = value * 128 + 128;
            result.own_values = value_kind::byte;
        }
    }
    return result;
}

}  // namespace

bool file_looks_like_sound(const std::string& path) {
    unsigned char start[4] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return looks_like_sound({start, got});
}

imported_values read_sound(std::span<const unsigned char> bytes, const std::string& source, int channel) {
    memory_file file{bytes};
    SF_VIRTUAL_IO io = memory_io();
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    return read_opened(sound, info, source, channel);
}

imported_values read_sound_file(const std::string& path, int channel) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    return read_opened(sound, info, path, channel);
}

std::vector<unsigned char> encode_wav(const wfm_waveform& wave, const std::string& source) {
    const double rate = clock_range_of(wave.clock_code).rate;
    if (rate == 0)
        throw bad_input(source + ": clock code " + std::to_string(wave.clock_code) + " has no sample rate for a WAV");
    std::vector<unsigned char> bytes;
    memory_file file{{}, &bytes};
    SF_VIRTUAL_IO io = memory_io();
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);  // whole hertz: Low's 7812.5 is written as 7812
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    sound_handle sound(sf_open_virtual(&io, SFM_WRITE, &info, &file));
    if (!sound) throw bad_input(std::string("cannot make a WAV: ") + sf_strerror(nullptr));
    char mark[64];
    std::snprintf(mark, sizeof mark, own_mark, wave.clock_code, wave.reserved);
    const std::string header = header_utf8(wave.header);
    sf_set_string(sound.get(), SF_STR_TITLE, header.c_str());
    sf_set_string(sound.get(), SF_STR_COMMENT, mark);
    sf_set_string(sound.get(), SF_STR_SOFTWARE, "pulsora-wfm");
    // The stored bytes, as libsndfile's raw 8-bit unsigned frames.
    std::vector<unsigned char> stored(wave.samples.size());
    std::transform(wave.samples.begin(), wave.samples.end(), stored.begin(),
                   [](std::uint8_t row) { return 255 - row; });
    if (sf_write_raw(sound.get(), stored.data(), static_cast<sf_count_t>(stored.size())) !=
        static_cast<sf_count_t>(stored.size()))
        throw bad_input(std::string("cannot make a WAV: ") + sf_strerror(sound.get()));
    sound.reset();  // closing writes the chunk sizes into the head
    return bytes;
}
