/*
 * Plays a serial waveform generator on a pseudo-terminal, in one of two protocols. on_bytes()
 * gathers input and hands each line to the handler of the chosen protocol. A feeltech upload
 * switches it to counting raw bytes until the waveform is complete. Both protocols store their
 * waveforms by slot in `written`, which slots() copies out under the lock.
 */
#include "tests/support/serial_fake.h"

#include <string>

namespace {

constexpr std::size_t feeltech_points = 8192;
constexpr std::size_t jds_points = 2048;

}  // namespace

serial_fake::serial_fake(serial_protocol protocol) : fake_server(fake_endpoint::pty), protocol(protocol) { start(); }

serial_fake::~serial_fake() { stop(); }

void serial_fake::go_silent() {
    std::lock_guard<std::mutex> held(state);
    silent = true;
}

std::map<int, std::vector<int>> serial_fake::slots() {
    std::lock_guard<std::mutex> held(state);
    return written;
}

void serial_fake::on_bytes(std::string_view arrived) {
    buffer.append(arrived);
    for (;;) {
        // Slot 0 means that lines are expected. Waveform bytes must be taken first, as they may
        // contain a line feed.
        if (receiving_slot != 0) {
            if (buffer.size() < 2 * feeltech_points) return;
            std::vector<int> codes(feeltech_points);
            for (std::size_t i = 0; i < feeltech_points; ++i)
                codes[i] = static_cast<unsigned char>(buffer[2 * i]) | (static_cast<unsigned char>(buffer[2 * i + 1]) & 0x3f) << 8;
            buffer.erase(0, 2 * feeltech_points);
            written[receiving_slot] = codes;
            receiving_slot = 0;
            if (!silent) send_to_client("HN\n");
            continue;
        }
        const auto end = buffer.find('\n');
        if (end == std::string::npos) return;
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (protocol == serial_protocol::feeltech) feeltech_line(line);
        else jds_line(line);
    }
}

void serial_fake::feeltech_line(const std::string& line) {
    if (line.starts_with("DDS_WAVE")) {
        const int slot = std::stoi(line.substr(8));
        if (slot < 1 || slot > 64) return;
        receiving_slot = slot;
        // Tells the sender to go on with the data. When silent, the slot is still received and
        // stored.
        if (!silent) send_to_client("W\n");
    } else if (line == "UMO" && !silent) {
        send_to_client("FY6900-60M\n");
    }
}

void serial_fake::jds_line(std::string line) {
    if (line.ends_with('.')) line.pop_back();
    if (line.size() < 4 || line[0] != ':') return;
    const char what = line[1];
    // The slot is always two digits: in ":a07=1,2" it is 7, and the values start at index 5.
    const int slot = std::stoi(line.substr(2, 2));
    const std::string values = line.size() > 5 ? line.substr(5) : "";
    if (what == 'a' && slot >= 1 && slot <= 60) {
        std::vector<int> codes;
        for (std::size_t from = 0; from < values.size();) {
            const auto comma = values.find(',', from);
            codes.push_back(std::stoi(values.substr(from, comma - from)));
            // A comma at the end finishes the loop without adding an empty value.
            from = comma == std::string::npos ? values.size() : comma + 1;
        }
        // An upload of the wrong length is dropped without an answer, and the slot keeps its old
        // contents.
        if (codes.size() != jds_points) return;
        written[slot] = codes;
        if (!silent) send_to_client(":ok\r\n");
    } else if (what == 'b' && !silent) {
        std::string reply = line.substr(0, 5);
        // An unwritten slot reads as 2048 zeros. count() avoids creating an entry, which slots()
        // would then report as written.
        for (int code : written.count(slot) ? written[slot] : std::vector<int>(jds_points, 0)) reply += std::to_string(code) + ",";
        send_to_client(reply + "\r\n");
    } else if (what == 'r' && slot == 0 && !silent) {
        send_to_client(":r00=60.\r\n");
    }
}
