// VXI-11 through liblxi, in a network namespace with only the loopback: a round trip through
// the fake's portmapper and core channel to the SCPI fake, a refused link (which liblxi shows
// only at the first send), nothing listening, and a portmapper that never answers (liblxi
// would wait 25 s), each a clear error within the timeout.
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
#include "tests/support/vxi11_fake.h"

using namespace std::chrono_literals;

namespace {

// A socket bound to 127.0.0.1:port that takes what comes and never answers.
int silent_socket(int type, uint16_t port) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    if (type == SOCK_STREAM) listen(fd, 4);
    return fd;
}

}  // namespace

TEST(transport_vxi11, carries_queries_and_blocks_and_reports_a_refused_link) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        scpi_fake instrument(fake_generator());
        {
            vxi11_fake link(instrument.port(), false);
            const auto wire = open_transport("vxi11://127.0.0.1", {}, deadline::after(2s));
            const deadline until = deadline::after(5s);
            EXPECT_EQ(query_identity(*wire, until).serial, "MY57800256");
            send_block_command(*wire, "SOUR1:DATA:ARB:DAC w,", std::string(3000, '\n'), until);
            send_command(*wire, "SOUR1:DATA:ARB:DAC?", until);
            EXPECT_EQ(wire->read_block(until), "abcdefghijklmnop");
            EXPECT_TRUE(read_error_queue(*wire, until).empty());
            EXPECT_EQ(instrument.blocks().at(0).data, std::string(3000, '\n'));
        }
        vxi11_fake refusing(instrument.port(), true);
        const auto wire = open_transport("vxi11://127.0.0.1", {}, deadline::after(2s));
        expect_transport_failure([&] { send_command(*wire, "*IDN?", deadline::after(2s)); }, transport_failure::refused,
                                 "the instrument refused the link (0 of 6 bytes sent)", 3s);
    }), "");
}

TEST(transport_vxi11, a_silent_instrument_ends_at_the_deadline_and_loses_the_link) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        scpi_fake instrument(fake_generator());
        vxi11_fake link(instrument.port(), false);
        const auto wire = open_transport("vxi11://127.0.0.1", {}, deadline::after(2s));
        instrument.go_silent();
        expect_transport_failure([&] { query(*wire, "*IDN?", deadline::after(1s)); }, transport_failure::timed_out,
                                 "timed out after 1 s waiting for a reply (no reply)", 2s);
        expect_transport_failure([&] { send_command(*wire, "*IDN?", deadline::after(1s)); }, transport_failure::timed_out,
                                 "an earlier call timed out; the link is lost", 100ms);
        // The abandoned call is still inside liblxi; the child ends without waiting for it.
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }), "");
}

TEST(transport_vxi11, nothing_listening_is_a_clear_error_within_the_timeout) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        expect_transport_failure([] { open_transport("vxi11://127.0.0.1", {}, deadline::after(2s)); },
                                 transport_failure::refused, "vxi11://127.0.0.1: cannot connect", 3s);
    }), "");
}

TEST(transport_vxi11, a_portmapper_that_never_answers_ends_at_the_deadline) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        const int stream = silent_socket(SOCK_STREAM, 111), datagram = silent_socket(SOCK_DGRAM, 111);
        ASSERT_GE(stream, 0);
        ASSERT_GE(datagram, 0);
        expect_transport_failure([] { open_transport("vxi11://127.0.0.1", {}, deadline::after(1s)); },
                                 transport_failure::timed_out, "timed out after 1 s connecting", 2s);
        // The abandoned call is still inside liblxi; the child ends without waiting for it.
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }), "");
}
