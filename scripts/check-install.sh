#!/usr/bin/env bash
# Checks a built tree the way a packager and a user meet it: installs it into a scratch
# DESTDIR (never into the machine's own directories) and looks at every file a desktop
# program brings, then builds the Debian package and looks at that.
# Usage: scripts/check-install.sh [BUILD_DIR]   (default build/, as ./test.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
build=$(realpath "${1:-build}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
with_tool=$([ -x "$build/pulsora-wfm" ] && echo yes || echo no)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*" >&2; }
# check DESCRIPTION COMMAND...: one check, passed when the command succeeds.
check() {
  local what=$1
  shift
  if "$@" >"$scratch/out" 2>&1; then pass; else fail "$what"; sed 's/^/    /' "$scratch/out" >&2; fi
}

# What the package holds, below the prefix.
expected_files() {
  echo usr/bin/pulsora
  echo usr/share/applications/pulsora.desktop
  for size in 16 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/pulsora.png"; done
  echo usr/share/man/man1/pulsora.1.gz
  echo usr/share/doc/pulsora/README.md
  echo usr/share/doc/pulsora/copyright
  echo usr/share/doc/pulsora/changelog.gz
  if [ "$with_tool" = yes ]; then
    echo usr/bin/pulsora-wfm
    echo usr/share/man/man1/pulsora-wfm.1.gz
  fi
}
expected_files | sort >"$scratch/expected"

same_files() { diff -u "$scratch/expected" "$1"; }
icon_sizes_match() {
  local icon size
  for icon in "$1"/usr/share/icons/hicolor/*/apps/pulsora.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    file -b "$icon" | grep -q "^PNG image data, ${size/x/ x }," || { echo "$icon: $(file -b "$icon")"; return 1; }
  done
}
# man prints nothing on standard error for a page without mistakes.
renders_cleanly() {
  local warnings
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  MANWIDTH=80 man -E UTF-8 -l "$1" 2>/dev/null | grep -q '^NAME'
}
# With no display the editor says so on its console and ends with status 1.
editor_starts_without_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$1" </dev/null >"$scratch/editor" 2>&1 || status=$?
  cat "$scratch/editor"
  [ "$status" -eq 1 ] && grep -q 'Graphics error!' "$scratch/editor"
}
prints_version() { "$1" --version | grep -qF "$version"; }
# Nothing of ours newer than the stamp in the places an install to the machine would write.
nothing_in_machine_directories() {
  ! find /usr/local /usr/bin /usr/share/applications /usr/share/icons /usr/share/man /usr/share/doc \
      -newer "$scratch/stamp" -name '*pulsora*' 2>/dev/null | grep .
}

# ---- cmake --install into a scratch DESTDIR ----
root=$scratch/root
touch "$scratch/stamp"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
(cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/installed"
check "installed files are the expected ones" same_files "$scratch/installed"
check "the menu entry is valid" desktop-file-validate "$root/usr/share/applications/pulsora.desktop"
check "the menu entry starts the installed editor" grep -qx 'Exec=pulsora' "$root/usr/share/applications/pulsora.desktop"
check "the menu entry names the installed icon" grep -qx 'Icon=pulsora' "$root/usr/share/applications/pulsora.desktop"
check "each icon has the size of its folder" icon_sizes_match "$root"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  check "$(basename "$page") renders without warnings" renders_cleanly "$page"
done
check "the installed editor starts" editor_starts_without_display "$root/usr/bin/pulsora"
if [ "$with_tool" = yes ]; then
  check "the installed pulsora-wfm prints version $version" prints_version "$root/usr/bin/pulsora-wfm"
fi

# ---- the Debian package ----
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$build/pulsora_${version}_amd64.deb
dpkg-deb --info "$deb" >"$scratch/info"
dpkg-deb --contents "$deb" >"$scratch/contents"
awk '$6 !~ /\/$/ { sub(/^\.\//, "", $6); print $6 }' "$scratch/contents" | sort >"$scratch/packaged"
field() { sed -n "s/^ $1: //p" "$scratch/info"; }
has_field() { [ "$(field "$1")" = "$2" ] || { echo "$1: '$(field "$1")', wanted '$2'"; return 1; }; }
depends_on() {
  local library
  for library in "$@"; do
    field Depends | tr ',' '\n' | grep -q "^ *$library\( \|$\)" || { echo "Depends: $(field Depends) lacks $library"; return 1; }
  done
}
owned_by_root() { ! awk '$2 != "root/root"' "$scratch/contents" | grep .; }
check "the package is pulsora" has_field Package pulsora
check "the package carries version $version" has_field Version "$version"
check "the package is for amd64" has_field Architecture amd64
check "the package has a maintainer" grep -qE '^ Maintainer: .+ <[^>]+@[^>]+>$' "$scratch/info"
check "the package has a description" grep -qE '^ Description: .+' "$scratch/info"
check "the package depends on the libraries the editor links" depends_on libc6 libstdc++6 libsdl2-2.0-0
if [ "$with_tool" = yes ]; then
  check "the package depends on the libraries the tool links" depends_on libpng16-16 libsndfile1
fi
check "packaged files are the expected ones" same_files "$scratch/packaged"
check "packaged files belong to root" owned_by_root
check "lintian finds no errors" lintian --fail-on error "$deb"
check "nothing was installed into the machine's own directories" nothing_in_machine_directories

echo "install and package checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
