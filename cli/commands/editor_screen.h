#pragma once
// The editor's own 640 x 480 screen after it loads a WFM file, painted by the editor's own
// code on a frame in memory.
#include <span>
#include <string>

#include "platform/png/png_file.h"

// `name` is the file name the editor shows. The bytes are a WFM file the editor loads.
indexed_image editor_screen_after_load(std::span<const unsigned char> wfm_bytes, const std::string& name);

// The name the editor would list for a file: its own when the file requester could show it
// (12 characters at most, ending in .wfm), else "WAVE.WFM".
std::string editor_file_name(const std::string& path);
