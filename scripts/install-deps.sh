#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when missing.
set -euo pipefail

# Two copies of the test command started together on a fresh machine would both install, and the
# second would fail on apt's lock: one copy installs while the other waits, then finds all there.
if [ -z "${TUNEBENCH_DEPS_LOCKED:-}" ] && command -v flock >/dev/null 2>&1; then
  export TUNEBENCH_DEPS_LOCKED=1
  exec flock "${TMPDIR:-/tmp}/tunebench-install-deps.lock" "$0" "$@"
fi

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwxsqlite3-3.2-dev libsqlite3-dev libexpat1-dev
  libboost-dev libboost-graph-dev libagg-dev libfreetype-dev libftgl-dev libgle3-dev
  libglu1-mesa-dev freeglut3-dev portaudio19-dev libportaudiocpp0 libcurl4-openssl-dev libgtk-3-dev
  nlohmann-json3-dev libssl-dev libmd-dev libx11-dev libxext-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  gcc-avr binutils-avr avr-libc
  srecord sox xvfb xauth xdotool openbox fonts-liberation fonts-dseg unzip xdg-utils
  python3 python3-crcmod tcl libxml2-utils locales imagemagick xclip
  # llvm gives llvm-symbolizer, which names the lines in a report of clang's sanitizers.
  clang libclang-rt-14-dev lld llvm gdb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "These Debian packages are missing: ${missing[*]}"
      echo "Install them as root with this command, then run this one again:"
      echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'"
    } >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Other users of apt (an upgrade running by itself) are waited for too.
apt_wait=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
