// pulsora-wfm: gets waveforms into and out of WFM files, makes, edits and analyses them,
// without the editor's screen.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <new>
#include <utility>

#include "cli/commands/commands.h"
#include "cli/outputs/output_file.h"
#include "cli/tool_error.h"

namespace {

// The subcommand a message belongs to, or the program's own name.
std::string message_prefix(const CLI::App& app) {
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? app.get_name() : chosen.front()->get_name();
}

// A standard stream the caller closed is opened on /dev/null the wrong way round, so that
// reading or writing it fails as a closed one does, and no file the run opens takes its number
// and receives a report.
void hold_closed_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            if (open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) != fd) std::_Exit(exit_bad_input);
}

// Parses the command line and runs the subcommand; the exit status, or a tool_error thrown.
int run(CLI::App& app, int argc, char** argv) {
    try {
        // CLI11 would only say that a subcommand is required.
        const std::string first = argc > 1 ? argv[1] : "-";
        const auto named = [&first](const CLI::App* command) { return command->check_name(first); };
        if (first[0] != '-' && std::as_const(app).get_subcommands(named).empty())
            throw usage_error("unknown subcommand '" + first + "' (see --help)");
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << '\n';
        return 0;
    } catch (const CLI::Success&) {
        return 0;
    } catch (const CLI::ParseError& error) {
        // Help asked of a subcommand, and every usage error, go through CLI11's own reporting.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
        std::cerr << message_prefix(app) << ": " << error.what() << " (see --help)\n";
        return exit_usage;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    hold_closed_standard_streams();
    // A file size limit is then a write that fails (EFBIG) and is reported, not a killed run.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Converts, generates, edits, analyses, inspects and checks WFM waveform files of the Pulsora editor.",
                 "pulsora-wfm"};
    app.set_version_flag("--version", "pulsora-wfm " PULSORA_VERSION);
    app.require_subcommand(1);
    app.fallthrough(false);
    const command_adder commands[] = {
        add_info_command, add_check_command, add_export_command, add_import_command,   add_render_command,
        add_diff_command, add_gen_command,   add_edit_command,   add_harmonics_command, add_profiles_command,
        add_send_command, add_discover_command,
    };
    for (const command_adder add : commands) add(app);
    try {
        const int status = run(app, argc, argv);
        // What was written to standard output must have arrived, or the run did not succeed.
        finish_standard_output();
        return status;
    } catch (const tool_error& error) {
        if (*error.what()) std::cerr << message_prefix(app) << ": " << error.what() << '\n';
        return error.exit_code;
    } catch (const std::bad_alloc&) {
        std::cerr << message_prefix(app) << ": not enough memory\n";
    } catch (const std::exception& error) {
        std::cerr << message_prefix(app) << ": internal error: " << error.what() << '\n';
    }
    return exit_bad_input;
}
