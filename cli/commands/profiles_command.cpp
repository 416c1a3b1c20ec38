// profiles: the instrument profiles that export, import and info know.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/instruments/profile_listing.h"

void add_profiles_command(CLI::App& app) {
    // The flag lives on the heap because CLI11 writes it while parsing, after this function has
    // returned; the callback's copy of the pointer keeps it alive until then.
    auto json = std::make_shared<bool>(false);
    // The description, with the text of the unverified facts, is put together at registration, not
    // when help is asked for.
    auto* command = app.add_subcommand(
        "profiles",
        "List the instrument profiles: name, instruments, native files, point count, code range, sample rate or "
        "frequency range, transports. Facts marked (one source) or (unverified) in the listing are not confirmed by "
        "several public sources; they are: " +
            unverified_facts_text());
    command->add_flag("--json", *json, "One JSON array of the profiles");
    command->callback([json] {
        if (*json)
            std::cout << profiles_json().dump() << '\n';
        else
            std::cout << profiles_text();
    });
}
