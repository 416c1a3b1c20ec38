/*
 * Lists reachable instruments as URLs, with one independent search for each kind of connection.
 * The VXI-11 search gets its answers through callbacks, which reach the caller's list through a
 * file-level pointer guarded by a mutex. The serial and USBTMC searches build their lists
 * directly, and come back empty when the ports or the directory cannot be listed.
 */
#include "cli/transports/discovery.h"

#include <libserialport.h>
#include <lxi.h>

#include <algorithm>
#include <mutex>

#include "cli/transports/liblxi_setup.h"

namespace {

// liblxi's callbacks take no user data: one search at a time fills this.
std::mutex vxi11_search;
// Set only while discover_vxi11 holds the mutex, and points at that call's local list.
std::vector<found_instrument>* vxi11_found = nullptr;

// A null id becomes an empty description, since a std::string cannot be built from null.
void vxi11_device_found(const char* address, const char* id) {
    vxi11_found->push_back({std::string("vxi11://") + address, id ? id : "", {}, {}});
}

void vxi11_broadcast(const char*, const char*) {}

}  // namespace

std::vector<found_instrument> discover_vxi11(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> one_search(vxi11_search);
    std::vector<found_instrument> found;
    vxi11_found = &found;
    lxi_info_t callbacks{};
    callbacks.broadcast = vxi11_broadcast;
    callbacks.device = vxi11_device_found;
    initialise_liblxi();
    // The timeout is raised to at least 1 ms, so a zero or negative one still gives a valid wait.
    lxi_discover(&callbacks, static_cast<int>(std::max<long long>(timeout.count(), 1)), DISCOVER_VXI11);
    vxi11_found = nullptr;
    return found;
}

std::vector<found_instrument> discover_serial_ports() {
    std::vector<found_instrument> found;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return found;
    // The port list ends with a null pointer.
    for (sp_port** port = ports; *port; ++port) {
        found_instrument entry{std::string("serial://") + sp_get_port_name(*port), "", {}, {}};
        if (const char* description = sp_get_port_description(*port)) entry.description = description;
        int vendor = 0, product = 0;
        // Both USB ids are set together or not at all, so a port that is not USB leaves them
        // empty.
        if (sp_get_port_transport(*port) == SP_TRANSPORT_USB && sp_get_port_usb_vid_pid(*port, &vendor, &product) == SP_OK) {
            entry.usb_vendor = static_cast<uint16_t>(vendor);
            entry.usb_product = static_cast<uint16_t>(product);
        }
        found.push_back(std::move(entry));
    }
    // The names and descriptions were copied into strings above, so the list can go.
    sp_free_port_list(ports);
    return found;
}

std::vector<found_instrument> discover_usbtmc(const std::filesystem::path& devices) {
    std::vector<found_instrument> found;
    std::error_code error;
    // The error_code overload makes a directory that cannot be opened an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("usbtmc") && entry.is_character_file(error))
            found.push_back({"usbtmc://" + entry.path().string(), "", {}, {}});
    }
    // Directory order is unspecified; sorting by URL makes the result repeatable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.url < b.url; });
    return found;
}
