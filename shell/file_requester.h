#pragma once

// Lets the user pick one of the *.wfm files of the current directory; the chosen name
// (valid until the next call) or null on Cancel or ESC.
char* filerequester();

// The help of the requester's Load button, which stays on the help line after a Load.
inline constexpr const char* load_button_help = "Load highlighted file";
