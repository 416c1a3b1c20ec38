// The recorded conversations: a dry run writes what would be sent and refuses to make up an
// answer; a trace logs the real conversation, both directions and failures, with timestamps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/transports/open_transport.h"
#include "cli/transports/recorded_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "tests/support/fake_generator.h"
#include "tests/support/transport_failure_check.h"

using namespace std::chrono_literals;

// The record shows at most the first 8 bytes of binary data, with "..." when there are more: the
// 9-byte block ends in dots, the 4-byte tail is shown whole. The number after '#' in the record is
// the byte count itself, so 9 bytes read "#9".
TEST(recorded_transport, a_dry_run_records_commands_and_blocks_and_answers_nothing) {
    std::ostringstream record;
    const auto wire = make_dry_run_transport("tcp://awg:5025", record);
    const deadline until = deadline::after(1s);
    send_command(*wire, "FORM:BORD SWAP", until);
    // The explicit length of 9 keeps the 0 byte in the middle; built from the bare literal, the
    // string would end before it.
    send_block_command(*wire, "SOUR1:DATA:ARB:DAC w,", std::string("\x01\x02\x7f\x80\xff\x00\x10\x20\x30", 9), until);
    // Raw bytes after a text command, with no block header: 24 characters of text and 4 of data
    // make the 28.
    wire->write(std::string("C1:WVDT WVNM,w,WAVEDATA,\x00\x80\xff\x7f", 28), until);
    EXPECT_EQ(record.str(),
              "> FORM:BORD SWAP\n"
              "> SOUR1:DATA:ARB:DAC w,#9 <9 bytes: 01 02 7f 80 ff 00 10 20 ...>\n"
              "> C1:WVDT WVNM,w,WAVEDATA,<4 bytes: 00 80 ff 7f>\n");
    // A made-up reply could pass for a real instrument's, so a query has to fail here.
    expect_transport_failure([&] { query(*wire, "*IDN?", until); }, transport_failure::no_instrument,
                             "a dry run has no instrument to answer", 1s);
}

// Eight lines are expected in order: opened, *IDN? and its reply, the block query and its block,
// *OPC? and its failure, closed.
TEST(recorded_transport, a_trace_logs_both_directions_with_timestamps) {
    const std::filesystem::path trace = std::filesystem::path(testing::TempDir()) / "transport_trace.log";
    // The fake stands outside the block below because its port is needed again when the first log
    // line is checked.
    scpi_fake fake(fake_generator());
    {
        const std::string url = "tcp://127.0.0.1:" + std::to_string(fake.port());
        const auto wire = make_trace_transport(open_transport(url, {}, deadline::after(2s)), trace.string());
        query_identity(*wire, deadline::after(2s));
        send_command(*wire, "SOUR1:DATA:ARB:DAC?", deadline::after(2s));
        wire->read_block(deadline::after(2s));
        fake.go_silent();
        // The failed query must still leave its mark in the log, as the " ! " line checked below.
        EXPECT_THROW(query(*wire, "*OPC?", deadline::after(200ms)), transport_error);
        wire->close();
    }
    std::ifstream log(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    std::filesystem::remove(trace);
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines) {
        // "   0.000123 > text": seconds to the microsecond, then the direction.
        double seconds = -1;
        char direction = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf %c", &seconds, &direction), 2) << line;
        EXPECT_GE(seconds, 0) << line;
        // The point at index 3 and six decimals at 4 to 9 put the separating space at index 10.
        // The opened and closed lines have no direction sign; there %c takes the first letter of
        // the word, so the count of 2 holds for them too.
        EXPECT_EQ(line.find('.'), 3u) << line;
        EXPECT_EQ(line.substr(10, 1), " ") << line;
    }
    EXPECT_TRUE(lines[0].ends_with("  opened tcp://127.0.0.1:" + std::to_string(fake.port())));
    EXPECT_TRUE(lines[1].ends_with(" > *IDN?"));
    EXPECT_TRUE(lines[2].ends_with(" < Agilent Technologies,33522B,MY57800256,5.00-1.19-2.00-58-00"));
    EXPECT_TRUE(lines[4].ends_with(" < #16 <16 bytes: 61 62 63 64 65 66 67 68 ...>"));
    EXPECT_TRUE(lines[6].find(" ! ") != std::string::npos && lines[6].ends_with("(no reply)")) << lines[6];
    EXPECT_TRUE(lines[7].ends_with("  closed"));
}
