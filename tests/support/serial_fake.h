#pragma once
// The hobby generators' serial line protocols on a pseudo-terminal, as their public drivers
// speak them:
//   FeelTech: "DDS_WAVE<n>\n" → "W\n", then 8192 points × 2 bytes (low 8 bits, then the top 6)
//             → "HN\n"; "UMO\n" → the model.
//   JDS6600:  ":a<NN>=v0,...,v2047.\r\n" → ":ok\r\n"; ":b<NN>=0." → the slot's values;
//             ":r00=0." → ":r00=60.".
// It records each slot written, and can go silent.
#include <map>
#include <vector>

#include "tests/support/fake_server.h"

enum class serial_protocol { feeltech, jds6600 };

class serial_fake : public fake_server {
public:
    explicit serial_fake(serial_protocol protocol);
    ~serial_fake() override;

    void go_silent();
    // Slot → the codes written there.
    std::map<int, std::vector<int>> slots();

protected:
    void on_bytes(std::string_view arrived) override;

private:
    void feeltech_line(const std::string& line);
    void jds_line(std::string line);

    serial_protocol protocol;
    std::string buffer;
    bool silent = false;
    int receiving_slot = 0;  // FeelTech: the slot whose binary points are arriving
    std::map<int, std::vector<int>> written;
};
