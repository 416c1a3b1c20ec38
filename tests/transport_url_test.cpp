// The URL a user gives: each form parsed, each malformed one a url_error that says what is wrong.
#include <gtest/gtest.h>

#include "cli/transports/open_transport.h"
#include "cli/transports/transport_url.h"

TEST(transport_url, parses_each_form) {
    // What a URL leaves out is expected as 0 or an empty string, so a port or baud rate of 0 means
    // "not given".
    struct good_case {
        const char* url;
        transport_kind kind;
        const char* host;
        uint16_t port;
        const char* path;
        int baud;
    };
    // The brackets around an IPv6 address are dropped from the host; they are what tells its
    // colons from the one before the port. A lone '/' after the host is accepted and leaves the
    // path empty.
    const good_case cases[] = {
        {"tcp://192.168.1.5:5025", transport_kind::tcp, "192.168.1.5", 5025, "", 0},
        {"tcp://sdg.lab", transport_kind::tcp, "sdg.lab", 0, "", 0},
        {"tcp://[::1]:5555", transport_kind::tcp, "::1", 5555, "", 0},
        {"vxi11://afg.lab/", transport_kind::vxi11, "afg.lab", 0, "", 0},
        {"usbtmc:///dev/usbtmc0", transport_kind::usbtmc, "", 0, "/dev/usbtmc0", 0},
        {"serial:///dev/ttyUSB0", transport_kind::serial, "", 0, "/dev/ttyUSB0", 0},
        {"serial:///dev/ttyUSB0?baud=9600", transport_kind::serial, "", 0, "/dev/ttyUSB0", 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const transport_url parsed = parse_transport_url(c.url);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.host, c.host);
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.path, c.path);
        EXPECT_EQ(parsed.baud, c.baud);
    }
}

TEST(transport_url, malformed_urls_say_what_is_wrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.1.5", "not a URL"},
        {"http://x", "unknown transport 'http'"},
        {"tcp://", "no host"},
        {"tcp://host:", "':' without a port"},
        {"tcp://host:70000", "port must be a number 1..65535"},
        {"tcp://host:50x", "port must be a number"},
        {"tcp://[::1", "without ']'"},
        {"vxi11://host:111", "takes no port"},
        {"usbtmc://dev/usbtmc0", "absolute path"},
        {"serial:///dev/ttyS0?speed=9600", "only setting is ?baud=N"},
        {"serial:///dev/ttyS0?baud=fast", "positive whole number"},
    };
    for (const auto& [url, message] : cases) {
        SCOPED_TRACE(url);
        try {
            parse_transport_url(url);
            // Reached only when the parser threw nothing. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const url_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
            // The error also has to quote the whole URL, so that the user sees which one is meant.
            EXPECT_NE(std::string(error.what()).find(url), std::string::npos) << error.what();
        }
    }
}

TEST(transport_url, a_missing_port_or_an_odd_baud_rate_is_refused_before_anything_opens) {
    const deadline soon = deadline::after(std::chrono::seconds(1));
    EXPECT_THROW(open_transport("tcp://127.0.0.1", {}, soon), url_error);
    // /dev/null is no serial port either, so a url_error here shows that the rate was checked
    // before the device.
    EXPECT_THROW(open_transport("serial:///dev/null?baud=12345", {}, soon), url_error);
}
