/*
 * Parses the URL once and hands its parts to the opener for its kind, filling gaps from the
 * options. The deadline goes to the two network openers; the usbtmc and serial ones take none.
 */
#include "cli/transports/open_transport.h"

#include "cli/transports/transport_openers.h"
#include "cli/transports/transport_url.h"

std::unique_ptr<transport> open_transport(const std::string& url, const transport_options& options, deadline until) {
    const transport_url parsed = parse_transport_url(url);
    switch (parsed.kind) {
    case transport_kind::tcp: {
        // Port 0 stands for a URL without one. If the default is 0 too, there is nothing to
        // connect to.
        const uint16_t port = parsed.port != 0 ? parsed.port : options.default_tcp_port;
        if (port == 0) throw url_error("'" + url + "': name the port, as in tcp://HOST:5025");
        return open_tcp_transport(url, parsed.host, port, until);
    }
    case transport_kind::vxi11:
        return open_vxi11_transport(url, parsed.host, until);
    case transport_kind::usbtmc:
        return open_usbtmc_transport(url, parsed.path);
    case transport_kind::serial:
        // Baud 0 likewise falls back on the default.
        return open_serial_transport(url, parsed.path, parsed.baud != 0 ? parsed.baud : options.default_baud,
                                     options.framing);
    }
    throw url_error("'" + url + "': unknown transport");
}
