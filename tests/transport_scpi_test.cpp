// The SCPI conversation: *IDN? and SYST:ERR? replies as instruments give them, and the error
// queue read to its end, against the fake generator, whose parsing is what the families'
// tests will rely on.
#include <gtest/gtest.h>

#include "cli/transports/open_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "tests/support/fake_generator.h"
#include "tests/support/transport_failure_check.h"

using namespace std::chrono_literals;

// The first three commas split the reply and the rest is firmware, commas included:
// "DG1D1234,,00.02" gives the serial DG1D1234 and the firmware ",00.02". Blanks at the end of a
// field go, so "DG1022 " is DG1022, and fields that are absent come out empty.
TEST(scpi_conversation, identities_as_the_instruments_give_them) {
    const std::pair<const char*, instrument_identity> cases[] = {
        {"Agilent Technologies,33522B,MY57800256,5.00-1.19-2.00-58-00",
         {"Agilent Technologies", "33522B", "MY57800256", "5.00-1.19-2.00-58-00"}},
        {"Rigol Technologies,DG1032Z,DG1ZA2012604407,03.01.12   ",
         {"Rigol Technologies", "DG1032Z", "DG1ZA2012604407", "03.01.12"}},
        {"RIGOL TECHNOLOGIES,DG1022 ,DG1D1234,,00.02", {"RIGOL TECHNOLOGIES", "DG1022", "DG1D1234", ",00.02"}},
        {"TEKTRONIX,AFG3252,C010219,SCPI:99.0 FV:3.2.4", {"TEKTRONIX", "AFG3252", "C010219", "SCPI:99.0 FV:3.2.4"}},
        {"Maker,Model", {"Maker", "Model", "", ""}},
    };
    for (const auto& [reply, expected] : cases) {
        SCOPED_TRACE(reply);
        const instrument_identity parsed = parse_identity(reply);
        EXPECT_EQ(parsed.maker, expected.maker);
        EXPECT_EQ(parsed.model, expected.model);
        EXPECT_EQ(parsed.serial, expected.serial);
        EXPECT_EQ(parsed.firmware, expected.firmware);
    }
    // Maker and model are the least a reply must have: these are an empty reply, one without a
    // comma and one with an empty maker.
    for (const char* garbled : {"", "FY6900", ",model"})
        EXPECT_THROW(parse_identity(garbled), transport_error) << garbled;
}

// The quotes, a space after the comma, a carriage return at the end and the text itself are all
// optional; a plus sign is accepted. A ';' inside the text stays part of it.
TEST(scpi_conversation, error_replies_as_the_instruments_give_them) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"+0,\"No error\"", 0, "No error"},
        {"0,\"No error\"\r", 0, "No error"},
        {"-113,\"Undefined header\"", -113, "Undefined header"},
        {"-222, \"Data out of range; value clipped\"", -222, "Data out of range; value clipped"},
        {"+0, No error", 0, "No error"},
        {"0", 0, ""},
    };
    for (const auto& [reply, code, text] : cases) {
        SCOPED_TRACE(reply);
        const instrument_error parsed = parse_instrument_error(reply);
        EXPECT_EQ(parsed.code, code);
        EXPECT_EQ(parsed.text, text);
    }
    // A reply without a number must not pass as code 0, which would mean that there is no error.
    EXPECT_THROW(parse_instrument_error("No error"), transport_error);
}

TEST(scpi_conversation, the_fake_parses_commands_as_an_instrument_does) {
    scpi_fake fake(fake_generator());
    const auto wire = open_transport("tcp://127.0.0.1:" + std::to_string(fake.port()), {}, deadline::after(2s));
    // One deadline covers all the steps that follow, so together they have 5 s.
    const deadline until = deadline::after(5s);
    // Long and short forms in any case, optional nodes, suffixes, ';' relative to the last path.
    send_command(*wire, "source1:frequency 2500;VOLT 1.5", until);
    // The value set as source1:frequency is read back through the short form, with a leading ':'
    // that starts from the root.
    EXPECT_EQ(query(*wire, ":SOUR:FREQ?", until), "2500");
    // Two queries in one message give one reply line, the answers joined by ';'.
    EXPECT_EQ(query(*wire, "volt?;*idn?", until), "1.5;Agilent Technologies,33522B,MY57800256,5.00-1.19-2.00-58-00");
    // A block's bytes may hold ';' and line feeds; an unknown header and a wrong suffix are errors.
    send_block_command(*wire, "SOURCE1:DATA:ARBITRARY:DAC a,", "x;\ny\n", until);
    send_command(*wire, "SOUR1:FUNC:SHAP USER1;SOUR2:FREQ 5", until);
    // The commands above send nothing back. Reading the queue waits for replies, so the fake has
    // handled them before its blocks and settings are looked at.
    const std::vector<instrument_error> errors = read_error_queue(*wire, until);
    EXPECT_EQ(fake.blocks().at(0).data, "x;\ny\n");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, -113);
    EXPECT_EQ(errors[0].text, "Undefined header");
    // Settings are looked up by the header as the definition spells it, with the optional node in
    // brackets, not as it was sent.
    EXPECT_EQ(fake.setting("[SOURce1:]FREQuency"), "2500");
    EXPECT_EQ(fake.received().at(0), "source1:frequency 2500");
    // Received commands are kept one by one, with the path filled in and the case as sent: "VOLT
    // 1.5" after "source1:frequency 2500" becomes "source1:VOLT 1.5".
    EXPECT_EQ(fake.received().at(1), "source1:VOLT 1.5");
}

// Errors come back oldest first. The code 0 reply that ends the reading is not in the result, so
// two pushed errors give two entries.
TEST(scpi_conversation, the_error_queue_is_read_to_code_0_and_silence_is_no_answer) {
    scpi_fake fake(fake_generator());
    const auto wire = open_transport("tcp://127.0.0.1:" + std::to_string(fake.port()), {}, deadline::after(2s));
    fake.push_error(-222, "Data out of range");
    fake.push_error(-350, "Queue overflow");
    const std::vector<instrument_error> errors = read_error_queue(*wire, deadline::after(2s));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, -222);
    EXPECT_EQ(errors[1].text, "Queue overflow");
    fake.go_silent();
    // Silence has to be a timeout, since an empty list would say that the instrument has no
    // errors.
    expect_transport_failure([&] { read_error_queue(*wire, deadline::after(1s)); }, transport_failure::timed_out,
                             "timed out after 1 s", 2s);
}
