#pragma once
// The subcommands of pulsora-wfm. Each lives in its own NAME_command.cpp and adds itself to
// the program with add_NAME_command; main lists them once. The spectrum subcommand, which lists
// a loop's harmonics, is harmonics_command.cpp.
namespace CLI {
class App;
}

using command_adder = void (*)(CLI::App&);

void add_info_command(CLI::App& app);
void add_check_command(CLI::App& app);
void add_export_command(CLI::App& app);
void add_import_command(CLI::App& app);
void add_render_command(CLI::App& app);
void add_diff_command(CLI::App& app);
void add_gen_command(CLI::App& app);
void add_edit_command(CLI::App& app);
void add_harmonics_command(CLI::App& app);
void add_profiles_command(CLI::App& app);
void add_send_command(CLI::App& app);
void add_discover_command(CLI::App& app);
