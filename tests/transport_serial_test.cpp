// The serial transport on a pseudo-terminal against the hobby generators' line protocols: each
// upload handshake, the framing the family asked for, and an instrument that stops answering.
#include <gtest/gtest.h>

#include "cli/transports/open_transport.h"
#include "tests/support/serial_fake.h"
#include "tests/support/transport_failure_check.h"

using namespace std::chrono_literals;

// The upload goes in two steps: the command names the slot and is answered by "W", then the raw
// points go out and are answered by "HN".
TEST(transport_serial, a_feeltech_upload_over_8n2) {
    serial_fake fake(serial_protocol::feeltech);
    const auto wire = open_transport("serial://" + fake.tty_path() + "?baud=115200",
                                     {.framing = serial_framing::eight_n_two}, deadline::after(1s));
    // Shows that the framing option reached the terminal; the JDS test below leaves it out and
    // gets one stop bit.
    EXPECT_TRUE(fake.tty_two_stop_bits());
    const deadline until = deadline::after(5s);
    std::vector<int> codes(8192);
    std::string points;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The codes run 0, 2, 4 up to 16382, each sent as two bytes, low byte first: 16382 is
        // 0x3FFE and goes out as FE 3F.
        codes[i] = static_cast<int>(i * 2 % 16384);
        points += static_cast<char>(codes[i] & 0xff);
        points += static_cast<char>(codes[i] >> 8);
    }
    wire->write("DDS_WAVE3\n", until);
    // The points must wait for this reply; it also has to be taken off the line, or the next read
    // would return it in place of "HN".
    EXPECT_EQ(wire->read_line(until), "W");
    wire->write(points, until);
    EXPECT_EQ(wire->read_line(until), "HN");
    EXPECT_EQ(fake.slots().at(3), codes);
}

TEST(transport_serial, a_jds_upload_over_8n1_and_its_read_back) {
    serial_fake fake(serial_protocol::jds6600);
    const auto wire = open_transport("serial://" + fake.tty_path(), {}, deadline::after(1s));
    EXPECT_FALSE(fake.tty_two_stop_bits());
    const deadline until = deadline::after(5s);
    // Here the points travel as text in a single line, ":a05=0,2,4,...,4094." with a carriage
    // return and line feed, and slot 5 comes from the 05.
    std::string command = ":a05=";
    std::vector<int> codes(2048);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<int>(i * 2);
        command += std::to_string(codes[i]) + (i + 1 < codes.size() ? "," : ".\r\n");
    }
    wire->write(command, until);
    EXPECT_EQ(wire->read_line(until), ":ok");
    EXPECT_EQ(fake.slots().at(5), codes);
    wire->write(":b05=0.\r\n", until);
    EXPECT_TRUE(wire->read_line(until).starts_with(":b05=0,2,4,6,"));
}

TEST(transport_serial, a_silent_instrument_times_out_and_a_missing_port_is_named) {
    serial_fake fake(serial_protocol::jds6600);
    fake.go_silent();
    const auto wire = open_transport("serial://" + fake.tty_path(), {}, deadline::after(1s));
    // The write succeeds although nobody answers; only the read that follows can notice the
    // silence.
    wire->write(":r00=0.\r\n", deadline::after(1s));
    // The message gives the 500 ms as 0.5 s, and the whole call may take no more than 1.5 s.
    expect_transport_failure([&] { wire->read_line(deadline::after(500ms)); }, transport_failure::timed_out,
                             "timed out after 0.5 s waiting for a reply", 1500ms);
    expect_transport_failure([] { open_transport("serial:///nonexistent/ttyUSB9", {}, deadline::after(1s)); },
                             transport_failure::device, "cannot open /nonexistent/ttyUSB9", 1s);
    // /dev/null exists and can be opened, so this failure comes from the check that the path is a
    // terminal.
    expect_transport_failure([] { open_transport("serial:///dev/null", {}, deadline::after(1s)); },
                             transport_failure::device, "/dev/null is not a serial port", 1s);
}
