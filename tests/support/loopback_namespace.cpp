/*
 * Leaves a process with no network but its own loopback: unshare() puts it into a new namespace,
 * where `lo` starts out down, and two ioctl calls bring it up.
 */
#include "tests/support/loopback_namespace.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/child_process.h"

std::string enter_loopback_namespace() {
    if (unshare(CLONE_NEWNET) != 0) return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    // The first ioctl reads the current flags, so the second adds IFF_UP without clearing the
    // others.
    const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    // Saved before close(), which may change errno.
    const int error_number = errno;
    if (fd >= 0) close(fd);
    return up ? std::string() : std::string("bringing up lo: ") + std::strerror(error_number);
}

std::string run_in_loopback_namespace(const std::function<void()>& body) {
    return run_in_child([&] {
        const std::string failed = enter_loopback_namespace();
        if (!failed.empty()) {
            ADD_FAILURE() << failed;
            return;
        }
        body();
    });
}
