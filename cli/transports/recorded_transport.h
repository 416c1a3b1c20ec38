#pragma once
// The two transports that record a conversation: a dry run, which opens nothing and writes
// what would be sent (one `> ` line per write), and a trace around a real transport, which logs
// both directions with the seconds since it was opened to a file.
#include <memory>
#include <ostream>

#include "cli/transports/transport.h"

// Reads fail: nobody is there to answer, and a made-up answer would be a lie.
std::unique_ptr<transport> make_dry_run_transport(std::string url, std::ostream& record);

// Throws transport_error (device) when the file cannot be written.
std::unique_ptr<transport> make_trace_transport(std::unique_ptr<transport> traced, const std::string& trace_path);
