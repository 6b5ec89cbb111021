#!/usr/bin/env bash
# Installs the Debian packages a target needs when any are missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
#   tools/deps.sh native   -- build and test on this machine
set -euo pipefail

want="${1:-native}"
packages=(cmake g++ make pkg-config libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev
          googletest libgtest-dev libbenchmark-dev libopenal-dev fonts-dejavu-core)
case "$want" in
  native) ;;
  *) echo "deps.sh: unknown target '$want'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "deps.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Laneway needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
