#pragma once
// What a waveform the tool makes holds where its input and options say nothing: the header
// the editor starts with, and the codec's clock code and reserved word.
#include "waveform/wfm_codec.h"

inline wfm_waveform default_waveform() {
    wfm_waveform wave;
    wave.header = "(No header)";
    return wave;
}
