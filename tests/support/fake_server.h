#pragma once
// Where a fake instrument listens, and the thread that serves it: a TCP socket on 127.0.0.1 at
// a free port, or a pseudo-terminal whose other side a test opens as a tty. The thread polls in
// short steps and stops by itself after `lifetime`, so no fake outlives a stuck test for long.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

enum class fake_endpoint { tcp, pty };

class fake_server {
public:
    fake_server(const fake_server&) = delete;
    fake_server& operator=(const fake_server&) = delete;
    virtual ~fake_server();

    uint16_t port() const { return tcp_port; }
    // The tty to open (pty endpoints), e.g. /dev/pts/7.
    const std::string& tty_path() const { return pty_name; }
    // The pseudo-terminal's settings as the client left them (pty endpoints).
    bool tty_two_stop_bits() const;

protected:
    explicit fake_server(fake_endpoint where, std::chrono::seconds lifetime = std::chrono::seconds(60));
    // Derived constructors start the thread once their members exist; derived destructors stop it.
    void start();
    void stop();

    // On the serving thread, with `state` held: what has just arrived.
    virtual void on_bytes(std::string_view arrived) = 0;
    // On the serving thread, with `state` held: a client has just connected (tcp endpoints).
    virtual void on_connect() {}
    // On the serving thread, with `state` held: a polling step passed with nothing arriving.
    virtual void on_idle() {}
    // Sends to the client (within a few seconds, else drops the rest).
    void send_to_client(std::string_view bytes);
    // Closes the client's connection (or the pseudo-terminal) at once.
    void hang_up();

    std::mutex state;

private:
    void serve();

    fake_endpoint where;
    std::chrono::steady_clock::time_point end_of_life;
    int listener = -1, client = -1;  // tcp
    int pty_master = -1, pty_slave = -1;
    uint16_t tcp_port = 0;
    std::string pty_name;
    std::atomic<bool> stopping{false};
    std::thread server;
};
