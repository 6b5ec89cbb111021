#!/usr/bin/env bash
# Installs the Debian (and npm) packages a target needs when any are missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
#   tools/deps.sh native    -- build and test on this machine
#   tools/deps.sh web       -- the browser build (Emscripten, Closure Compiler from npm) and its unit tests under node
#   tools/deps.sh browser   -- the browser tests: Chromium and playwright-core (npm)
#   tools/deps.sh san       -- the sanitizer build and its fuzzers (clang, libFuzzer)
# Several targets may be given at once.
set -euo pipefail
cd "$(dirname "$0")/.."

# GLFW + GLES for the window, EGL + Mesa (llvmpipe) for headless pictures, Xvfb for the window's
# tests, xdotool and the sqlite3 shell for the desktop journey (mouse, keys, the stored progress);
# Bullet only for the benchmark that sets our physics step beside its collision world.
native=(cmake g++ make pkg-config libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev
        googletest libgtest-dev libbenchmark-dev libbullet-dev libopenal-dev fonts-dejavu-core
        libglfw3-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth xdotool sqlite3)
# Emscripten brings clang, lld, binaryen and node; acorn is its JavaScript optimizer's parser;
# fonttools cuts the font down to the game's glyphs; zopfli makes the site's gzip copies.
web=(cmake make emscripten node-acorn libglm-dev nlohmann-json3-dev libstb-dev googletest fonts-dejavu-core fonttools zopfli)
browser=(chromium)
# The sanitizer tree: clang with its sanitizer and libFuzzer runtimes.
san=(cmake make clang libclang-rt-dev libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)

[ $# -eq 0 ] && set -- native
packages=()
npm_needed=0
for want in "$@"; do
  case "$want" in
    native) packages+=("${native[@]}") ;;
    web)
      packages+=("${web[@]}")
      # Emscripten minifies the page's script with Closure Compiler, from npm.
      npm_needed=1
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    san) packages+=("${san[@]}") ;;
    browser)
      packages+=("${browser[@]}")
      npm_needed=1
      # Debian's npm only where node came without one (NodeSource's nodejs bundles it).
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    *) echo "deps.sh: unknown target '$want'" >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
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
fi

# npm packages, exactly as package-lock.json pins them, when any installed one
# is missing or has another version (optional ones are for other platforms
# when they are not there: Closure Compiler's native builds).
if [ "$npm_needed" -eq 1 ]; then
  if ! node -e '
      const lock = require("./package-lock.json");
      const fs = require("fs");
      for (const [path, entry] of Object.entries(lock.packages)) {
        if (!path || (entry.optional && !fs.existsSync(path))) continue;
        if (require("./" + path + "/package.json").version !== entry.version) process.exit(1);
      }
    ' 2>/dev/null; then
    echo "deps.sh: npm ci"
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi
exit 0
