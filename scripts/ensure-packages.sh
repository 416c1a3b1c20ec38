# Sourced by the build scripts: installs the Debian packages the build needs (and any named in
# extra_packages), or says how. Xvfb, xdotool and xwd (x11-apps) let a test drive and read the
# real window.
pulsora_packages="cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
  libcli11-dev libsndfile1-dev nlohmann-json3-dev libkissfft-dev libeigen3-dev libmuparser-dev liblxi-dev libtirpc-dev
  libserialport-dev help2man sox socat
  desktop-file-utils man-db lintian dpkg-dev file xvfb xdotool x11-apps ${extra_packages:-}"
missing=""
for p in $pulsora_packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends $missing >/dev/null || {
      echo "apt-get could not install:$missing" >&2; exit 1; }
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
  fi
fi
