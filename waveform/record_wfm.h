#pragma once
// Between the editor's record and the codec's waveform, as Save wave and Load wave do it.
#include <string>

#include "waveform/file_access.h"
#include "waveform/wfm_codec.h"

class dataclass;

// The waveform a save writes: samples 0 up to the END marker, header, clock and reserved word.
wfm_waveform as_wfm(const dataclass& wave);
// What a load puts into the record: every sample back on the zero line first, then the
// waveform, END at its length, Marker 1 at 0 and Marker 2 half way.
void take_wfm(dataclass& wave, const wfm_waveform& wfm);

// Writes the record as the WFM file its file name says. False, with the reason in `why` and
// the old file kept, when it cannot.
bool write_wfm_file(const dataclass& wave, std::string& why);

// Load wave of a file whose contents have been read: the record takes the name whatever
// happens, and the waveform when the contents are a WFM file the editor loads; the view goes
// back to the start, zoomed out until the END marker shows. Returns why the waveform was not
// taken ("no such file or directory", "ends inside its 64-byte head"), empty when it was.
std::string load_wfm_contents(dataclass& wave, const char* filename, const file_contents& file);
