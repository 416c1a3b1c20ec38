#pragma once
// The one way a subcommand fails: a message for standard error and the exit status. main
// prints "SUBCOMMAND: message" (or "pulsora-wfm: message" outside a subcommand) and exits.
#include <stdexcept>
#include <string>

constexpr int exit_bad_input = 1;  // bad input or a failed check
constexpr int exit_usage = 2;      // the command line itself is wrong

class tool_error : public std::runtime_error {
public:
    // An empty message prints nothing: the command has said what it had to (check's lines).
    tool_error(const std::string& message, int status) : std::runtime_error(message), exit_code(status) {}
    int exit_code;
};

inline tool_error bad_input(const std::string& message) { return {message, exit_bad_input}; }
inline tool_error usage_error(const std::string& message) { return {message, exit_usage}; }
