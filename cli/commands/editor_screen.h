#pragma once
// The editor's own 640 x 480 frame after it loads a WFM file, from a whole run of the editor
// through the headless host.
#include <span>
#include <string>

#include "platform/headless/png_file.h"

// `name` is the file name the editor shows; the run takes place in a scratch directory of its
// own, so nothing of the user's is read or changed. Throws a tool_error if the run fails.
indexed_image editor_screen_after_load(std::span<const unsigned char> wfm_bytes, const std::string& name);

// The name the editor would list for a file: its own when the file requester could show it
// (12 characters at most, ending in .wfm), else "WAVE.WFM".
std::string editor_file_name(const std::string& path);
