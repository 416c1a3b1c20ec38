#pragma once
// The transports' own openers, behind open_transport(): each connects or opens its device
// before `until` and says which failure stopped it.
#include <memory>

#include "cli/transports/open_transport.h"

std::unique_ptr<transport> open_tcp_transport(const std::string& url, const std::string& host, uint16_t port,
                                              deadline until);
std::unique_ptr<transport> open_vxi11_transport(const std::string& url, const std::string& host, deadline until);
std::unique_ptr<transport> open_usbtmc_transport(const std::string& url, const std::string& path);
std::unique_ptr<transport> open_serial_transport(const std::string& url, const std::string& path, int baud,
                                                 serial_framing framing);
