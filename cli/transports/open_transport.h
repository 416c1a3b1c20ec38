#pragma once
// A transport from the URL a user gives (see transport_url.h), with what the instrument family
// decides: the TCP port when the URL names none, and the serial framing.
#include <cstdint>
#include <memory>
#include <string>

#include "cli/transports/transport.h"

enum class serial_framing { eight_n_one, eight_n_two };

struct transport_options {
    uint16_t default_tcp_port = 0;  // 0: the URL must name the port
    serial_framing framing = serial_framing::eight_n_one;
    int default_baud = 115200;
};

// Connects or opens before `until`. A malformed URL is a url_error; every failure to reach
// the instrument a transport_error.
std::unique_ptr<transport> open_transport(const std::string& url, const transport_options& options, deadline until);
