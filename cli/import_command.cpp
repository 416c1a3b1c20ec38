// import: being built.
#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/tool_error.h"

// Registers the name, so help lists it; running it only throws bad_input.
void add_import_command(CLI::App& app) {
    app.add_subcommand("import", "Not yet available")->callback([] { throw bad_input("not yet available"); });
}
