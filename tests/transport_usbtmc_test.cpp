// The USBTMC transport on a pseudo-terminal that plays the device: a query and a block, and an
// instrument that goes away mid-block.
#include <gtest/gtest.h>

#include "cli/transports/open_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "tests/support/fake_generator.h"
#include "tests/support/transport_failure_check.h"

using namespace std::chrono_literals;

// The fake plays the device on a pseudo-terminal, and the same conversation calls run over it as
// over a socket.
TEST(transport_usbtmc, carries_queries_and_blocks) {
    scpi_fake fake(fake_generator(), fake_endpoint::pty);
    const auto wire = open_transport("usbtmc://" + fake.tty_path(), {}, deadline::after(1s));
    const deadline until = deadline::after(5s);
    EXPECT_EQ(query_identity(*wire, until).maker, "Agilent Technologies");
    // A payload of nothing but line feeds would be cut at once by a reader that ends a command at
    // the first one; the length in the block header has to decide.
    send_block_command(*wire, "SOUR1:DATA:ARB:DAC w,", std::string(4000, '\n'), until);
    send_command(*wire, "SOUR1:DATA:ARB:DAC?", until);
    EXPECT_EQ(wire->read_block(until), "abcdefghijklmnop");
    // Checked only after the block query was answered, by which time the fake has taken the upload
    // sent before it.
    EXPECT_EQ(fake.blocks().at(0).data, std::string(4000, '\n'));
}

TEST(transport_usbtmc, a_device_gone_mid_block_is_a_closed_transfer) {
    scpi_fake fake(fake_generator(), fake_endpoint::pty);
    // Set before the connection is opened, so that it holds for the first block the fake sends: 3
    // of its 16 bytes arrive.
    fake.close_mid_block(3);
    const auto wire = open_transport("usbtmc://" + fake.tty_path(), {}, deadline::after(1s));
    send_command(*wire, "SOUR1:DATA:ARB:DAC?", deadline::after(1s));
    expect_transport_failure([&] { wire->read_block(deadline::after(2s)); }, transport_failure::closed,
                             "3 of 16 bytes of the block read", 3s);
}
