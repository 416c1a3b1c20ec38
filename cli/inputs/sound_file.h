#pragma once
// Sound files through libsndfile: WAV, AIFF, FLAC, Ogg and the rest it reads, and the WAV
// that export writes, whose 8-bit unsigned samples are exactly a WFM's stored bytes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/inputs/imported_values.h"
#include "waveform/wfm_codec.h"

// One channel (from 1) of a sound file, as values from -1 to 1; an 8-bit file that export
// wrote comes back as its stored bytes, with its header, clock code and reserved word. Nothing
// if libsndfile cannot open it (sound_refusal then says why). The values stream as they are
// used; the stream throws a tool_error where the file is cut short or cannot be decoded, and
// opening throws one for a file that claims more than it can hold.
std::optional<imported_values> read_sound(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                          const std::string& source, int channel);
// The same straight from a regular file, which is not read into memory.
std::optional<imported_values> read_sound_file(const std::string& path, int channel);
// Why libsndfile could not open the last file it was given: "NAME: not a sound file ...".
std::string sound_refusal(const std::string& source);

// A mono 8-bit WAV at the clock's rate (whole hertz), the header and the clock code in its
// metadata. Throws a tool_error naming `source` for a clock code with no rate.
std::vector<unsigned char> encode_wav(const wfm_waveform& wave, const std::string& source);
