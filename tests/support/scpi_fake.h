#pragma once
// One fake SCPI instrument, described by data as a family's commands (in the manner of
// PyVISA-sim): fixed replies, settings that a command sets and a query reads, commands that
// take an IEEE 488.2 block, and the error queue. It parses like an instrument: short and long
// forms, case-insensitive headers, optional [nodes], numeric suffixes (1 when left out),
// `;`-separated commands relative to the previous one's path, quoted strings and blocks holding
// any byte. An unknown header queues -113,"Undefined header"; SYST:ERR? empties the queue.
#include <deque>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_server.h"

struct scpi_fake_definition {
    // Query pattern (with its '?') → reply, e.g. {"*IDN?", "Agilent Technologies,33522B,MY1,1.0"}.
    std::map<std::string, std::string> replies;
    // Pattern → initial value: "PATTERN value" sets it, "PATTERN?" answers it.
    std::map<std::string, std::string> settings;
    // Patterns of commands whose last argument is a block, e.g. "SOURce1:DATA:ARBitrary:DAC".
    std::vector<std::string> block_commands;
    // Pattern → the argument after which raw bytes run to the end of the message, which a pause
    // of 100 ms marks (Siglent's "C1:WVDT" with "WAVEDATA,"). Stored as blocks.
    std::map<std::string, std::string> raw_data_commands;
    // Patterns of commands that are accepted and only recorded, e.g. "SOURce1:DATA:VOLatile:CLEar".
    std::vector<std::string> commands;
    // Sent to each client as it connects, as a telnet-style port greets.
    std::string greeting;
};

struct stored_block {
    std::string pattern;    // which block command took it
    std::string arguments;  // the arguments before the block, e.g. "NAME,"
    std::string data;
};

class scpi_fake : public fake_server {
public:
    explicit scpi_fake(scpi_fake_definition definition, fake_endpoint where = fake_endpoint::tcp);
    ~scpi_fake() override;

    // Faults, each effective from the next byte that arrives.
    void go_silent();                               // reads on, answers nothing
    void close_mid_block(std::size_t after_bytes);  // hangs up inside the next block, either way
    void push_error(int code, const std::string& text);

    // What it received, one command each, blocks shown as #<length>.
    std::vector<std::string> received();
    std::vector<stored_block> blocks();
    std::string setting(const std::string& pattern);

protected:
    void on_bytes(std::string_view arrived) override;
    void on_connect() override;
    void on_idle() override;

private:
    void run_message(const std::string& message);
    // The raw-data command whose bytes the buffer begins with: its pattern and where its data starts.
    std::optional<std::pair<std::string, std::size_t>> open_raw_message() const;
    // The reply to one command, empty for none; sets `answered` for a query.
    std::string run_command(const std::string& header, const std::string& arguments, bool& answered);
    void send_reply(const std::string& reply);

    scpi_fake_definition definition;
    std::map<std::string, std::string> current_settings;
    std::deque<std::pair<int, std::string>> error_queue;
    std::vector<std::string> commands_received;
    std::vector<stored_block> blocks_stored;
    std::string buffer;
    bool silent = false;
    std::size_t cut_block_after = std::string::npos;
    std::chrono::steady_clock::time_point last_arrival;
};
