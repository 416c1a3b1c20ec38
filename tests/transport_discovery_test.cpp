// The search for instruments, inside a network namespace with only the loopback so that the
// VXI-11 broadcast reaches nothing: it ends within its timeout, and the device listings hold
// what is there and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/transports/discovery.h"
#include "tests/support/loopback_namespace.h"

using namespace std::chrono_literals;

TEST(transport_discovery, finds_what_is_there_on_the_loopback_only) {
    if (geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    EXPECT_EQ(run_in_loopback_namespace([] {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(discover_vxi11(500ms).empty());
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
        for (const found_instrument& port : discover_serial_ports())
            EXPECT_TRUE(port.url.starts_with("serial:///dev/")) << port.url;
    }), "");
}

TEST(transport_discovery, lists_the_usbtmc_character_devices) {
    if (geteuid() != 0) GTEST_SKIP() << "making a character device needs root";
    const std::filesystem::path devices = std::filesystem::path(testing::TempDir()) / "transport_discovery_dev";
    std::filesystem::create_directories(devices);
    ASSERT_EQ(mknod((devices / "usbtmc1").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    ASSERT_EQ(mknod((devices / "usbtmc0").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    std::ofstream(devices / "usbtmc2");  // a plain file, not a device
    std::ofstream(devices / "ttyUSB0");
    const std::vector<found_instrument> found = discover_usbtmc(devices);
    std::filesystem::remove_all(devices);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].url, "usbtmc://" + (devices / "usbtmc0").string());
    EXPECT_EQ(found[1].url, "usbtmc://" + (devices / "usbtmc1").string());
}
