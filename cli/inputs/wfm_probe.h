#pragma once
// A WFM input as info and check look into it: every oddity of a WFM file kept for them to
// report, but a file of another kind refused instead of shown with a made-up header.
#include <string>

#include "waveform/wfm_codec.h"

// The decoded bytes of `path`; "NAME: ends inside its 64-byte head" when there is no head.
// "NAME: not a WFM file" when neither its size nor its closing byte fits, as in a table, a
// sound file or any file whose length word is chance: the bytes go on past the declared
// samples to something other than the closing 0 byte, or they end before the samples with a
// header field that no WFM file has (a 0 byte or a line break in it, as in a table's first
// line or a sound file's head). A WFM file cut short, or with a wrong closing byte, is kept.
wfm_decoded probed_wfm(const std::string& path);
