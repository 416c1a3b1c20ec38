#pragma once
// What instruments the machine can see: VXI-11 instruments on the LAN (liblxi's broadcast
// search, which asks each one *IDN?), serial ports (libserialport) and USBTMC devices.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct found_instrument {
    std::string url;          // as open_transport takes it
    std::string description;  // *IDN? for VXI-11, the port's own description for serial
    std::optional<uint16_t> usb_vendor, usb_product;
};

// Each answer liblxi's VXI-11 search receives within `timeout` (per network interface).
std::vector<found_instrument> discover_vxi11(std::chrono::milliseconds timeout);
std::vector<found_instrument> discover_serial_ports();
// The usbtmc* character devices in `devices` (the machine's /dev unless a test names another).
std::vector<found_instrument> discover_usbtmc(const std::filesystem::path& devices = "/dev");
