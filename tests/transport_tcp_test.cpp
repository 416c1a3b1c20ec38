// The raw socket against the fake generator on 127.0.0.1: a command, a query and a block each
// way, and every way the wire fails, each ending within its timeout plus a second.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cli/transports/open_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "tests/support/fake_generator.h"
#include "tests/support/loopback_namespace.h"
#include "tests/support/transport_failure_check.h"

using namespace std::chrono_literals;

namespace {

std::string url_of(const scpi_fake& fake) { return "tcp://127.0.0.1:" + std::to_string(fake.port()); }

// Every byte value, line feeds and '#' included, as a block must carry them.
std::string all_byte_values(std::size_t length) {
    std::string data(length, '\0');
    // 7 and 256 share no factor, so each run of 256 bytes holds every value once; i = 38 gives 266
    // % 256 = 10, a line feed. Lengths under 256 hold only some of the values.
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 7 % 256);
    return data;
}

}  // namespace

TEST(transport_tcp, carries_commands_queries_and_blocks_both_ways) {
    scpi_fake fake(fake_generator());
    const auto wire = open_transport(url_of(fake), {}, deadline::after(2s));
    const deadline until = deadline::after(5s);
    // More than 65535 bytes, so a length kept in 16 bits would show.
    const std::string data = all_byte_values(70000);
    send_command(*wire, "FORM:BORD SWAP", until);
    send_block_command(*wire, "SOUR1:DATA:ARB:DAC wave_1,", data, until);
    // A right answer after the block shows that the fake found the block's end; bytes left over
    // from it would have been read as commands.
    EXPECT_EQ(query_identity(*wire, until).model, "33522B");
    send_command(*wire, "SOUR1:DATA:ARB:DAC?", until);
    EXPECT_EQ(wire->read_block(until), "abcdefghijklmnop");
    // An empty queue means that none of the commands was refused, and its reply comes after they
    // were handled, so the fake's records can be checked now.
    EXPECT_TRUE(read_error_queue(*wire, until).empty());

    // This must stop the test on failure, because the lines below index the first block.
    ASSERT_EQ(fake.blocks().size(), 1u);
    EXPECT_EQ(fake.blocks()[0].arguments, "wave_1,");
    EXPECT_EQ(fake.blocks()[0].data, data);
    EXPECT_EQ(fake.setting("FORMat:BORDer"), "SWAP");
}

TEST(transport_tcp, reads_past_a_telnet_greeting) {
    scpi_fake_definition greeting_generator = fake_generator();
    greeting_generator.greeting = "Welcome to the SCPI instrument 'Siglent SDG1032X'\r\n>>";
    scpi_fake fake(greeting_generator);
    const auto wire = open_transport(url_of(fake), {}, deadline::after(2s));
    // The greeting ends in ">>" without a line feed, so it cannot be read as lines; this collects
    // what arrives in 200 ms. It has to go first, as it stands in the stream ahead of the *IDN?
    // reply.
    EXPECT_EQ(wire->read_pending(200ms), greeting_generator.greeting);
    EXPECT_EQ(query_identity(*wire, deadline::after(2s)).model, "33522B");
}

// Each fault has its own scope with a fresh fake and connection, so one broken wire does not
// affect the next case.
TEST(transport_tcp, faults_say_which_within_the_timeout) {
    {
        scpi_fake fake(fake_generator());
        const auto wire = open_transport(url_of(fake), {}, deadline::after(2s));
        fake.go_silent();
        expect_transport_failure([&] { query(*wire, "*IDN?", deadline::after(1s)); }, transport_failure::timed_out,
                                 "timed out after 1 s waiting for a reply (no reply)", 2s);
    }
    {
        // A port that was free a moment ago: nothing listens there.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname then tells which.
        // The socket never listens, and it is closed before the connection is tried.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        const std::string url = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        expect_transport_failure([&] { open_transport(url, {}, deadline::after(1s)); }, transport_failure::refused,
                                 "connection refused", 2s);
    }
    {
        // The instrument hangs up 1000 bytes into a block too big for the sockets' buffers.
        scpi_fake fake(fake_generator());
        fake.close_mid_block(1000);
        const auto wire = open_transport(url_of(fake), {}, deadline::after(2s));
        // The total is 33554432 bytes of data (32 << 20) plus 32: 21 for the command text, 10 for
        // the header "#833554432" and 1 for the line feed. How many bytes were sent before the
        // hang-up depends on the buffers, so the expected text starts after that number.
        expect_transport_failure(
            [&] { send_block_command(*wire, "SOUR1:DATA:ARB:DAC w,", std::string(32 << 20, 'x'), deadline::after(5s)); },
            transport_failure::closed, " of 33554464 bytes sent", 6s);
    }
    {
        // ... and 5 bytes into a block it sends.
        scpi_fake fake(fake_generator());
        fake.close_mid_block(5);
        const auto wire = open_transport(url_of(fake), {}, deadline::after(2s));
        send_command(*wire, "SOUR1:DATA:ARB:DAC?", deadline::after(1s));
        // The fake's stored block is the 16 letters a to p; the message must say how much of it
        // came before the end.
        expect_transport_failure([&] { wire->read_block(deadline::after(2s)); }, transport_failure::closed,
                                 "closed the connection with 5 of 16 bytes of the block read", 3s);
    }
}

TEST(transport_tcp, a_host_that_does_not_resolve_says_so) {
    // The lookup runs where it cannot leave the machine.
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    // The .invalid top-level domain is reserved and never resolves, so the name fails on any
    // machine. The result must be an empty string for the test to pass.
    EXPECT_EQ(run_in_loopback_namespace([] {
        expect_transport_failure([] { open_transport("tcp://awg.invalid:5025", {}, deadline::after(1s)); },
                                 transport_failure::unresolved, "'awg.invalid'", 2s);
    }), "");
}
