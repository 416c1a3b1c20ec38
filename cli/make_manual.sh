#!/bin/sh
# Makes the manual page of pulsora-wfm from its --help: the program's own help, then one
# section per subcommand with that subcommand's help, as listed under "Subcommands:".
set -eu
tool=$1
page=$2
include=$page.include
trap 'rm -f "$include"' EXIT
{
    echo "[COMMANDS]"
    "$tool" --help | awk '/^Subcommands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }' |
        while read -r command; do
            echo ".SS $command"
            echo ".nf"
            # Lines that begin with a dot or a quote would be read as requests.
            "$tool" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
            echo ".fi"
        done
    echo "[EXIT STATUS]"
    echo "0 on success, 1 for bad input or a failed check, 2 for a usage error."
} >"$include"
help2man --no-info --section=1 --name="convert, inspect and check WFM waveform files" \
    --include="$include" --output="$page" "$tool"
