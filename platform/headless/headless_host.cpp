/*
 * Runs a program's main function against a scripted list of events instead of a window and a user.
 * run resets the state kept below, calls the program and turns the way it ended into a run_result.
 * Meanwhile each poll comes into host_pump, which hands at most one event to apply, and from there
 * to the mouse driver, the key buffer or the test's own action. Exits and failed waits are thrown
 * as exceptions that run catches, so they can end the program from any depth of calls.
 */
#include <cstdio>
#include <stdexcept>

#include "platform/close_request.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"

namespace headless {
namespace {

// Neither this nor run_stopped derives from std::exception, so a handler for that type inside the
// program lets both pass on to run.
struct program_exit { int status; };
struct run_stopped { std::string why; };

const std::vector<event>* events = nullptr;
// Both the count of events taken and the index of the next one: a script of 5 is used up when this
// reaches 5.
size_t next_event = 0;
long waiting_polls = 0;
long keyboard_only_polls = 0;
run_options current_options;
int buttons_down = 0;
std::string file_name_shown;

event make(event::kind what, int x = 0, int y = 0, int code = 0) {
    event e;
    e.what = what;
    e.x = x;
    e.y = y;
    e.code = code;
    return e;
}

[[noreturn]] void stop(const std::string& why) { throw run_stopped{why}; }

std::string position() { return "event " + std::to_string(next_event) + " of " + std::to_string(events->size()); }

void apply(const event& e) {
    switch (e.what) {
    case event::move: mouse_driver_input_move(e.x, e.y); break;
    // The driver gets the whole button mask, here bit 0 alone. A second press with no release
    // between leaves the mask at 1, and the driver then queues no new state.
    case event::press: mouse_driver_input_buttons(buttons_down = 1); break;
    case event::release: mouse_driver_input_buttons(buttons_down = 0); break;
    case event::key: console_input_key(e.code); break;
    case event::close: close_on_request();
    case event::call: e.action(); break;
    case event::wait_for: break;
    }
}

}  // namespace

script& script::move(int x, int y) { events.push_back(make(event::move, x, y)); return *this; }
script& script::press() { events.push_back(make(event::press)); return *this; }
script& script::release() { events.push_back(make(event::release)); return *this; }
script& script::click(int x, int y) { return move(x, y).press().release(); }
script& script::drag(int x0, int y0, int x1, int y1) { return move(x0, y0).press().move(x1, y1).release(); }
script& script::key(int code) { events.push_back(make(event::key, 0, 0, code)); return *this; }
script& script::extended_key(int scan_code) { return key(0).key(scan_code); }
script& script::type(const std::string& text) {
    // Unsigned, so that a character above 127 gives a positive code: byte 0xE9 goes in as 233, not
    // -23.
    for (unsigned char c : text) key(c);
    return *this;
}
script& script::close() { events.push_back(make(event::close)); return *this; }
script& script::call(std::function<void()> action) {
    event e = make(event::call);
    e.action = std::move(action);
    events.push_back(std::move(e));
    return *this;
}
script& script::wait_for(std::function<bool()> condition, std::string description) {
    event e = make(event::wait_for);
    e.condition = std::move(condition);
    e.description = std::move(description);
    events.push_back(std::move(e));
    return *this;
}

size_t events_taken() { return next_event; }
const std::string& shown_file_name() { return file_name_shown; }

run_result run(program_main program, const std::vector<std::string>& args, const script& input,
               const run_options& options) {
    // Only the address is kept, so the script must outlive the run.
    events = &input.events;
    next_event = 0;
    waiting_polls = 0;
    keyboard_only_polls = 0;
    current_options = options;
    buttons_down = 0;
    file_name_shown.clear();
    // The driver's state outlasts a run, so without this the next program would start with the old
    // pointer and unread states. It also sets the driver's buttons to 0, in step with
    // buttons_down.
    mouse_driver_power_on();
    console_clear_keys();

    std::vector<std::string> arg_copies = args;
    std::vector<char*> argv;
    // These pointers lead into arg_copies, which must not change from here on. Two arguments give
    // a count of 2 and three entries, the last one null.
    for (auto& a : arg_copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    run_result result;
    try {
        result.status = program(static_cast<int>(arg_copies.size()), argv.data());
        result.ended = true;
    } catch (const program_exit& e) {
        result.status = e.status;
        result.ended = true;
    } catch (const run_stopped& e) {
        result.failure = e.why;
    }
    std::fflush(stdout);
    // Has no effect if the program closed graphics itself; it is needed when an exit or a stop cut
    // the program short.
    closegraph();
    // Graphics started outside a run, as some tests do, start as they would by default.
    events = nullptr;
    current_options = {};
    return result;
}

}  // namespace headless

using namespace headless;

bool host_open(std::string& error) {
    error = current_options.graphics_failure;
    return error.empty();
}

void host_close() {}

// A mouse poll takes the next event, whatever it is; a keyboard test takes only a key. So
// every move, press and release is read by exactly one mouse poll, and a `call` runs at a mouse
// poll after the program has dealt with everything before it. As in the window, the poll after
// one that read a change takes nothing and reads the state the pointer rests in.
void host_pump(poll_kind kind) {
    if (!events) return;
    if (kind == poll_kind::mouse) {
        if (current_options.on_every_mouse_poll) current_options.on_every_mouse_poll();
        // A click away from the resting pointer thus spans six polls: 1, 3 and 5 take the move,
        // press and release, while 2, 4 and 6 read the state at rest.
        if (mouse_driver_read_pending()) return;
    }
    const bool at_end = next_event >= events->size();
    if (at_end && kind == poll_kind::mouse) stop("the program is still polling after the last event (" + position() + ")");
    // A keyboard test that finds another kind of event leaves it for a mouse poll. With a limit of
    // 3, the fourth such test without a reset of the count stops the run.
    if (at_end || (kind == poll_kind::keyboard && (*events)[next_event].what != event::key)) {
        // Only a program that tests the keyboard and nothing else can stay here.
        if (++keyboard_only_polls > current_options.max_waiting_polls)
            stop("the program waits for a key the script does not give (" + position() + ")");
        return;
    }
    keyboard_only_polls = 0;
    const event& e = (*events)[next_event];
    if (e.what == event::wait_for) {
        if (!e.condition()) {
            if (++waiting_polls > current_options.max_waiting_polls)
                stop("waited in vain for: " + e.description + " (" + position() + ")");
            return;
        }
        waiting_polls = 0;
    }
    // Counted before it is applied, because an action may throw, ask for events_taken or poll
    // again; a nested poll must find the following event, not this one.
    ++next_event;
    apply(e);
}

void host_show_file_name(const char* file_name) { file_name_shown = file_name; }

int host_terminal_key() {
    // Takes the key directly, past host_pump and its counters, and does not wait: the end of the
    // script or an event of another kind gives -1.
    if (events && next_event < events->size() && (*events)[next_event].what == event::key)
        return (*events)[next_event++].code;
    return -1;
}

void host_exit(int status) { throw program_exit{status}; }

