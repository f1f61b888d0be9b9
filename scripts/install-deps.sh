#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the program and the tests need.
# Non-interactive; does nothing when every package is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  clang libclang-rt-dev
  libsdl2-dev libpng-dev zlib1g-dev libgif-dev
  libgtest-dev googletest libbenchmark-dev libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  console-setup-linux
  xvfb xdotool x11-utils x11-apps
  python3 time
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pandas python3-matplotlib
  python3-nbclient python3-nbformat python3-ipykernel python3-pytest
  emscripten chromium
  parallel rsync openssh-server openssh-client slurm-wlm munge
)

# Node.js and npm for the web page's tests: Debian's, unless the machine has its own.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
