// discover: the instruments this machine can see, each with the profile send would use.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/number_range.h"
#include "cli/transports/discovery.h"
#include "cli/transports/open_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "cli/uploads/upload_families.h"

namespace {

// Both ways of failing end at the same answer: an identity that cannot be parsed is caught and
// dropped, and one whose profile is missing or cannot be uploaded to falls through. One odd
// instrument therefore does not end the listing.
std::string profile_of_idn(const std::string& idn) {
    try {
        const instrument_identity identity = parse_identity(idn);
        if (const instrument_profile* profile = profile_of_identity(identity.maker, identity.model))
            if (can_upload(*profile)) return profile->name;
    } catch (const transport_error&) {
    }
    return "unknown (give --profile)";
}

// A serial port cannot be asked who it is without disturbing what is on it: the profiles that use one.
std::string serial_profiles() {
    // A profile counts here when serial is the first transport it lists; one that has serial
    // further down is left out. Names are joined as "A or B".
    std::string names;
    for (const instrument_profile& profile : instrument_profiles())
        if (!profile.transports.empty() && profile.transports.front().kind == transport_kind::serial)
            names += (names.empty() ? "" : " or ") + std::string(profile.name);
    return names + " (give --profile)";
}

std::string hex4(uint16_t value) {
    // A uint16_t needs at most four hex digits, so eight bytes hold the text and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

void print(const found_instrument& found, const std::string& profile) {
    std::cout << found.url << "\t" << found.description;
    // The USB column appears when both numbers are known, so the profile is the third or the
    // fourth field of a line; its "profile: " label is what marks it.
    if (found.usb_vendor && found.usb_product) std::cout << "\tusb " << hex4(*found.usb_vendor) << ":" << hex4(*found.usb_product);
    std::cout << "\tprofile: " << profile << "\n";
}

void run_discover(double timeout_seconds) {
    const auto timeout = timeout_of_seconds(timeout_seconds);
    for (const found_instrument& found : discover_vxi11(timeout)) print(found, profile_of_idn(found.description));
    for (const found_instrument& found : discover_serial_ports()) print(found, serial_profiles());
    // Taken by value because the description is replaced, by the answer to *IDN? or by the error
    // text. The try is inside the loop, so a device that fails still gets its line and the next
    // one is asked.
    for (found_instrument found : discover_usbtmc()) {
        // A USBTMC device answers *IDN? like any SCPI instrument.
        try {
            // Opening and asking each get a fresh deadline, so with a timeout of 2 seconds one
            // device may take about 4.
            const auto wire = open_transport(found.url, {}, deadline::after(timeout));
            found.description = query(*wire, "*IDN?", deadline::after(timeout));
            print(found, profile_of_idn(found.description));
        } catch (const transport_error& error) {
            found.description = error.what();
            print(found, "unknown (give --profile)");
        }
    }
}

}  // namespace

void add_discover_command(CLI::App& app) {
    auto timeout = std::make_shared<double>(2);
    auto* command = app.add_subcommand(
        "discover",
        "List the instruments this machine can see, one a line (URL, description, USB vendor:product, profile): "
        "VXI-11 instruments on the LAN (a broadcast search; each answers *IDN?), serial ports and /dev/usbtmc* "
        "devices.");
    command->add_option("--timeout", *timeout, "Seconds to wait for answers (default 2)")
        ->check(finite_above(0, 3600))
        ->option_text("S");
    command->callback([timeout] { run_discover(*timeout); });
}
