// Opens the fuzzer's bytes as a sound file the way import reads standard input, and streams
// what it finds through the resampler. Bad input may only end in a tool_error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/inputs/sound_file.h"
#include "cli/signal/loop_resampling.h"
#include "cli/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    for (const int channel : {1, 2}) {
        try {
            const auto input = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + size);
            auto sound = read_sound(input, "fuzz.wav", channel);
            if (!sound) continue;
            // A file may decode to far more samples than it has bytes; a few blocks show the path.
            if (sound->stream_count > (std::size_t{1} << 20)) {
                std::vector<double> block(1 << 12);
                for (int i = 0; i < 4 && sound->stream(block) > 0; ++i) {
                }
                continue;
            }
            resample_stream(sound->stream, sound->stream_count, 1 + sound->stream_count % 97);
        } catch (const tool_error&) {
        }
    }
    return 0;
}
