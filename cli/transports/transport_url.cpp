/*
 * Splits an instrument URL into a transport_url and rejects whatever does not fit its scheme.
 * parse_transport_url() cuts at "://", and the scheme decides whether the rest is read as a host
 * with an optional port or as a device path with optional settings. The helpers fill in the same
 * result and leave a field at its default when the URL does not name it; each failure goes through
 * malformed(), which puts the whole URL in the message.
 */
#include "cli/transports/transport_url.h"

#include <charconv>
#include <string_view>

namespace {

[[noreturn]] void malformed(const std::string& url, const std::string& what) {
    throw url_error("'" + url + "': " + what);
}

// Succeeds only if all of the text is a number that fits the type: "80x" fails, and so does
// "70000" for a uint16_t. A negative value passes for a signed type, so the caller must check the
// range.
template <typename number>
bool parse_whole_number(std::string_view text, number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// HOST or HOST:PORT, with [IPv6] in brackets.
void parse_authority(const std::string& url, std::string_view authority, transport_url& parsed, bool port_allowed) {
    if (authority.empty()) malformed(url, "no host");
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) malformed(url, "'[' without ']' around the host");
        // For "[::1]:5025" the ']' is at 4, so the host is the three characters "::1" and the rest
        // is ":5025".
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') malformed(url, "text after the host's ']'");
            port = rest.substr(1);
            if (port.empty()) malformed(url, "':' without a port");
        }
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        // Cuts at the first colon, so an IPv6 address without brackets is not accepted: "::1"
        // leaves an empty host, and "fe80::1" leaves ":1" as the port.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) malformed(url, "':' without a port");
    }
    if (host.empty()) malformed(url, "no host");
    if (host.find_first_of("/?#@ ") != std::string_view::npos) malformed(url, "a host cannot hold '/', '?', '#', '@' or spaces");
    parsed.host = host;
    // An empty port here means that none was written, since a colon with nothing after it was
    // rejected above.
    if (port.empty()) return;
    if (!port_allowed) malformed(url, "vxi11:// takes no port (the instrument's portmapper gives it)");
    uint16_t number = 0;
    // 0 is refused because it already stands for a URL that names no port.
    if (!parse_whole_number(port, number) || number == 0) malformed(url, "the port must be a number 1..65535");
    parsed.port = number;
}

void parse_device_path(const std::string& url, std::string_view rest, transport_url& parsed) {
    if (rest.empty() || rest.front() != '/')
        malformed(url, "the device must be an absolute path, as in usbtmc:///dev/usbtmc0 (three slashes)");
    parsed.path = rest;
}

void parse_serial_query(const std::string& url, std::string_view query, transport_url& parsed) {
    if (!query.starts_with("baud=")) malformed(url, "the only setting is ?baud=N");
    // Checks only that the rate is positive; open_serial_transport() decides whether it is a
    // standard one. A second setting, as in "baud=9600&x=1", fails as not a number.
    if (!parse_whole_number(query.substr(5), parsed.baud) || parsed.baud <= 0)
        malformed(url, "the baud rate must be a positive whole number");
}

}  // namespace

transport_url parse_transport_url(const std::string& url) {
    const auto separator = url.find("://");
    if (separator == std::string::npos)
        malformed(url, "not a URL: expected tcp://HOST[:PORT], vxi11://HOST, usbtmc:///dev/usbtmcN or "
                       "serial:///dev/ttyN[?baud=N]");
    const std::string_view scheme = std::string_view(url).substr(0, separator);
    std::string_view rest = std::string_view(url).substr(separator + 3);
    transport_url parsed{};
    if (scheme == "tcp" || scheme == "vxi11") {
        parsed.kind = scheme == "tcp" ? transport_kind::tcp : transport_kind::vxi11;
        if (rest.ends_with("/")) rest.remove_suffix(1);
        parse_authority(url, rest, parsed, parsed.kind == transport_kind::tcp);
    } else if (scheme == "usbtmc") {
        parsed.kind = transport_kind::usbtmc;
        // Without this check the '?' and what follows would become part of the device path.
        if (rest.find('?') != std::string_view::npos) malformed(url, "usbtmc:// takes no settings");
        parse_device_path(url, rest, parsed);
    } else if (scheme == "serial") {
        parsed.kind = transport_kind::serial;
        const auto question = rest.find('?');
        // With no '?', `question` is npos and substr() takes the whole rest.
        parse_device_path(url, rest.substr(0, question), parsed);
        // A bare '?' still gets here with an empty query and is rejected.
        if (question != std::string_view::npos) parse_serial_query(url, rest.substr(question + 1), parsed);
    } else {
        malformed(url, "unknown transport '" + std::string(scheme) + "' (tcp, vxi11, usbtmc or serial)");
    }
    return parsed;
}
