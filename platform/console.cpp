/*
 * Queues the key codes that the host delivers and hands them out in order. While graphics are
 * active, kbhit pumps the host once and getch pumps until a code arrives, both acting on a close
 * signal first.
 */
#include "platform/console.h"

#include <deque>

#include "platform/close_request.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {
std::deque<int> keys;
}

int kbhit() {
    if (!graphics_active()) return 0;
    close_if_signalled();
    host_pump(poll_kind::keyboard);
    return keys.empty() ? 0 : 1;
}

int getch() {
    if (!graphics_active()) return host_terminal_key();
    while (keys.empty()) {
        close_if_signalled();
        host_pump(poll_kind::keyboard);
    }
    const int code = keys.front();
    keys.pop_front();
    return code;
}

void console_input_key(int code) { keys.push_back(code & 0xFF); }
bool console_keys_waiting() { return !keys.empty(); }
void console_clear_keys() { keys.clear(); }
