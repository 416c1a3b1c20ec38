#pragma once
// The instrument address a user writes, as the transports take it:
//   tcp://HOST[:PORT]   vxi11://HOST   usbtmc:///dev/usbtmcN   serial:///dev/ttyUSB0[?baud=N]
// A malformed URL is a url_error, which the command line reports as a usage error.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "cli/transport_kind.h"

struct transport_url {
    transport_kind kind;
    std::string host;   // tcp, vxi11; an IPv6 address without its brackets
    uint16_t port = 0;  // tcp: 0 when the URL names none (the profile's default applies)
    std::string path;   // usbtmc, serial: the device file
    int baud = 0;       // serial: 0 when the URL names none
};

class url_error : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

transport_url parse_transport_url(const std::string& url);
