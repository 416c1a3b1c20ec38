#pragma once
// The headless host, for tests: no window and no terminal. Input comes from a script of events
// that a test writes; each mouse poll takes the next event, except the one after a poll that
// read a change, which reads the state the pointer rests in, as in the window; a keyboard test
// takes an event only if it is a key. The frame lives in
// memory (graphics_frame) and can be saved as a PNG. A program that polls again after its
// script has run out, or that never meets a wait_for condition, ends the run with a failure
// message instead of hanging. Graphics start can be made to fail. There is no cursor image and
// no frame timing.
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct event {
    enum kind { move, press, release, key, close, call, wait_for } what = move;
    int x = 0, y = 0, code = 0;
    std::function<void()> action;       // call: runs when the event is reached
    std::function<bool()> condition;    // wait_for: polls see nothing new until it holds
    std::string description;
};

class script {
public:
    script& move(int x, int y);
    script& press();
    script& release();
    script& click(int x, int y);                          // move, press, release
    script& drag(int x0, int y0, int x1, int y1);         // press at one point, release at the other
    script& key(int code);
    script& extended_key(int scan_code);                  // 0, then the scan code
    script& type(const std::string& text);
    script& close();
    script& call(std::function<void()> action);
    script& wait_for(std::function<bool()> condition, std::string description);
    std::vector<event> events;
};

struct run_result {
    int status = -1;
    bool ended = false;     // the program ended by returning or through an exit
    std::string failure;    // why the run was stopped, when it did not end
};

struct run_options {
    std::string graphics_failure;   // non-empty: graphics start fails with this reason
    long max_waiting_polls = 2000000;
    std::function<void()> on_every_mouse_poll;   // runs before each mouse poll takes its event
};

// How many events of the running script have been taken so far.
size_t events_taken();
// The file name the program last gave the host to show, empty before it gave one.
const std::string& shown_file_name();

using program_main = int (*)(int, char**);
run_result run(program_main program, const std::vector<std::string>& args, const script& input,
               const run_options& options = {});

}  // namespace headless
