#pragma once
// Sound files through libsndfile: WAV, AIFF, FLAC, Ogg and the rest it reads, and the WAV
// that export writes, whose 8-bit unsigned samples are exactly a WFM's stored bytes.
#include <span>
#include <string>
#include <vector>

#include "cli/inputs/imported_values.h"
#include "waveform/wfm_codec.h"

// Whether the bytes begin like a sound file libsndfile reads.
bool looks_like_sound(std::span<const unsigned char> bytes);

// One channel (from 1) of a sound file, as values from -1 to 1; an 8-bit file that export
// wrote comes back as its stored bytes, with its header, clock code and reserved word.
imported_values read_sound(std::span<const unsigned char> bytes, const std::string& source, int channel);
// The same two straight from a regular file, which need not be read into memory first.
bool file_looks_like_sound(const std::string& path);
imported_values read_sound_file(const std::string& path, int channel);

// A mono 8-bit WAV at the clock's rate (whole hertz), the header and the clock code in its
// metadata. Throws a tool_error naming `source` for a clock code with no rate.
std::vector<unsigned char> encode_wav(const wfm_waveform& wave, const std::string& source);
