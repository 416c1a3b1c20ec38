#pragma once
// Between the editor's record and the codec's waveform, as Save wave and Load wave do it.
#include "waveform/wfm_codec.h"

class dataclass;

// The waveform a save writes: samples 0 up to the END marker, header, clock and reserved word.
wfm_waveform as_wfm(const dataclass& wave);
// What a load puts into the record: every sample back on the zero line first, then the
// waveform, END at its length, Marker 1 at 0 and Marker 2 half way.
void take_wfm(dataclass& wave, const wfm_waveform& wfm);
