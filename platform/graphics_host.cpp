// The graphics kernel's start and end on the host that shows the frame.
#include "platform/graphics.h"

#include <string>

#include "platform/host.h"

namespace {
int last_result = grOk;
std::string last_error;
}  // namespace

void initgraph(int* graphdriver, int* graphmode, const char*) {
    std::string error;
    if (!host_open(error)) {
        last_result = grNotDetected;
        last_error = error.empty() ? "Graphics hardware not detected" : error;
        return;
    }
    if (graphdriver) *graphdriver = 9;  // the VGA driver
    if (graphmode) *graphmode = 2;      // its 640 x 480 x 16 mode
    start_frame_drawing();
    last_result = grOk;
}

int graphresult() {
    const int result = last_result;
    last_result = grOk;
    return result;
}

const char* grapherrormsg(int errorcode) {
    if (errorcode == grOk) return "No error";
    return last_error.c_str();
}

void closegraph() {
    if (!graphics_active()) return;
    host_close();
    stop_frame_drawing();
}
