#pragma once
// A VXI-11 instrument on 127.0.0.1 as liblxi reaches it: a portmapper on port 111 that answers
// both rpcbind's GETADDR (v3/v4, which libtirpc asks) and the portmapper's GETPORT (v2), and a
// core channel (create_link, device_write, device_read, destroy_link) whose messages go to an
// SCPI fake's socket and back. It can refuse the link. Port 111 needs a network namespace of
// its own (loopback_namespace.h); the thread stops by itself after `lifetime`.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class vxi11_fake {
public:
    vxi11_fake(uint16_t scpi_port, bool refuse_link, std::chrono::seconds lifetime = std::chrono::seconds(30));
    ~vxi11_fake();
    vxi11_fake(const vxi11_fake&) = delete;
    vxi11_fake& operator=(const vxi11_fake&) = delete;

private:
    void serve();

    uint16_t scpi_port;
    bool refuse_link;
    std::chrono::steady_clock::time_point end_of_life;
    int portmapper = -1, core = -1;
    uint16_t core_port = 0;
    std::atomic<bool> stopping{false};
    std::thread server;
};
