#pragma once

// Lets the user pick one of the *.wfm files of the current directory; the chosen name
// (valid until the next call) or null on Cancel or ESC.
char* filerequester();
