#include "cli/inputs/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "cli/inputs/input_file.h"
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

namespace {

// The most samples a byte of any format libsndfile reads can carry: a FLAC frame of 65535
// samples of silence takes about ten bytes. A header that claims more is not to be believed.
constexpr sf_count_t most_samples_per_byte = 1 << 16;

std::uint32_t word_at(std::span<const unsigned char> bytes, std::size_t at, bool big_endian) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * (big_endian ? 3 - i : i));
    return word;
}

// The frames a WAV's data chunk declares, when its head is among `start` (the file's first
// bytes) and its samples are of a fixed width: libsndfile shortens its own count quietly to the
// bytes that are there.
std::optional<sf_count_t> declared_wav_frames(std::span<const unsigned char> start, const SF_INFO& info) {
    const int type = info.format & SF_FORMAT_TYPEMASK;
    if (start.size() < 12 || (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX)) return std::nullopt;
    const std::string kind(start.begin(), start.begin() + 4);
    if ((kind != "RIFF" && kind != "RIFX") || std::string(start.begin() + 8, start.begin() + 12) != "WAVE")
        return std::nullopt;
    int width = 0;
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_ULAW: case SF_FORMAT_ALAW: width = 1; break;
        case SF_FORMAT_PCM_16: width = 2; break;
        case SF_FORMAT_PCM_24: width = 3; break;
        case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: width = 4; break;
        case SF_FORMAT_DOUBLE: width = 8; break;
        default: return std::nullopt;
    }
    for (std::size_t at = 12; at + 8 <= start.size();) {
        const std::uint32_t size = word_at(start, at + 4, kind == "RIFX");
        if (std::string(start.begin() + static_cast<std::ptrdiff_t>(at),
                        start.begin() + static_cast<std::ptrdiff_t>(at + 4)) == "data") {
            // Writers that stream put 0 or all ones there and never come back to it.
            if (size == 0 || size == 0xffffffff) return std::nullopt;
            return static_cast<sf_count_t>(size / static_cast<std::uint32_t>(width * info.channels));
        }
        at += 8 + std::size_t{size} + (size & 1);
    }
    return std::nullopt;
}

// One channel of an opened sound file as a stream, and what an export put in its metadata.
// `start` is the file's first bytes, `file_bytes` its size, for checking what the head claims.
imported_values read_opened(sound_handle sound, const SF_INFO& info, const std::string& source, int channel,
                            std::span<const unsigned char> start, std::uintmax_t file_bytes) {
    if (info.frames <= 0) throw bad_input(source + ": holds no samples");
    if (channel < 1 || channel > info.channels)
        throw bad_input(source + ": has " + std::to_string(info.channels) + " channel" +
                        (info.channels == 1 ? "" : "s") + ", so --channel " + std::to_string(channel) +
                        " is none of them");
    if (static_cast<std::uintmax_t>(info.frames / most_samples_per_byte) >= file_bytes)
        throw bad_input(source + ": its head claims " + std::to_string(info.frames) + " samples, more than its " +
                        std::to_string(file_bytes) + " bytes can hold");
    if (const auto declared = declared_wav_frames(start, info); declared && *declared > info.frames)
        throw bad_input(source + ": cut short: its data chunk declares " + std::to_string(*declared) +
                        " samples, the file holds " + std::to_string(info.frames));

    imported_values result;
    result.source = source;
    result.sample_rate = info.samplerate;
    int clock = 0, reserved = 0;
    bool own_bytes = false;
    const char* comment = sf_get_string(sound.get(), SF_STR_COMMENT);
    if (comment && std::sscanf(comment, own_mark, &clock, &reserved) == 2) {
        result.clock_code = clock;
        result.reserved = reserved;
        const char* title = sf_get_string(sound.get(), SF_STR_TITLE);
        result.header = title ? title : "";
        if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8) {
            own_bytes = true;
            result.own_values = value_kind::byte;
        }
    }

    result.stream_count = static_cast<std::size_t>(info.frames);
    result.stream = [sound = std::shared_ptr<SNDFILE>(std::move(sound)), source, channels = info.channels,
                     declared = info.frames, channel, own_bytes, frames = std::vector<double>(),
                     given = sf_count_t{0}](std::span<double> block) mutable {
        const auto wanted = static_cast<sf_count_t>(block.size());
        // A mono file is read straight into the block; else all channels, and one picked out.
        if (channels > 1) frames.resize(block.size() * static_cast<std::size_t>(channels));
        double* target = channels > 1 ? frames.data() : block.data();
        const sf_count_t got = wanted > 0 ? sf_readf_double(sound.get(), target, wanted) : 0;
        if (channels > 1)
            for (sf_count_t f = 0; f < got; ++f)
                block[static_cast<std::size_t>(f)] = frames[static_cast<std::size_t>(f * channels + channel - 1)];
        // 8-bit samples read as (byte - 128) / 128: exact in a double.
        if (own_bytes)
            for (double& value : block.first(static_cast<std::size_t>(got))) value = value * 128 + 128;
        given += got;
        // A decoder that stops early, or quietly at fewer frames than the head declares, leaves a
        // loop of the wrong period: where it stopped is an error.
        if (got < wanted && sf_error(sound.get()) != SF_ERR_NO_ERROR)
            throw bad_input(source + ": cannot be decoded after sample " + std::to_string(given) + " of " +
                            std::to_string(declared) + " (" + sf_strerror(sound.get()) + ")");
        if (got == 0 && given < declared)
            throw bad_input(source + ": ends after sample " + std::to_string(given) + " of the " +
                            std::to_string(declared) + " its head declares");
        return static_cast<std::size_t>(got);
    };
    return result;
}

}  // namespace

std::optional<imported_values> read_sound(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                          const std::string& source, int channel) {
    // The bytes and libsndfile's view of them live as long as the stream that reads them.
    auto file = std::make_shared<memory_file>(memory_file{*bytes});
    SF_VIRTUAL_IO io = memory_io();
    SF_INFO info{};
    sound_handle sound(sf_open_virtual(&io, SFM_READ, &info, file.get()));
    if (!sound) return std::nullopt;
    imported_values result = read_opened(std::move(sound), info, source, channel, *bytes, bytes->size());
    result.stream = [bytes, file, read = std::move(result.stream)](std::span<double> block) { return read(block); };
    return result;
}

std::optional<imported_values> read_sound_file(const std::string& path, int channel) {
    SF_INFO info{};
    sound_handle sound(sf_open(path.c_str(), SFM_READ, &info));
    if (!sound) return std::nullopt;
    std::vector<unsigned char> start(1 << 16);
    std::uintmax_t file_bytes = 0;
    if (const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb")); file) {
        start.resize(std::fread(start.data(), 1, start.size(), file.get()));
        std::fseek(file.get(), 0, SEEK_END);
        file_bytes = static_cast<std::uintmax_t>(std::max(0L, std::ftell(file.get())));
    }
    return read_opened(std::move(sound), info, path, channel, start, file_bytes);
}

std::string sound_refusal(const std::string& source) {
    return source + ": not a sound file libsndfile reads (" + sf_strerror(nullptr) + ")";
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
