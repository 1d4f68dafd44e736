#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine (run as root, or with sudo at hand):
#   bash setup.sh run    install what is missing, build, start the game
#   bash setup.sh test   install what is missing, build, run every test
# Both are safe to repeat: packages already present are not reinstalled and
# the builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

# Every Debian package the project needs, listed once: what builds it, and
# every package whose files the code, the tests or the scripts open (the four
# DejaVu Sans faces, the browser the web test drives).
PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libwebp-dev zlib1g-dev
  libbox2d-dev libimgui-dev nlohmann-json3-dev libstb-dev libvorbis-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra
  emscripten dpkg-dev nodejs chromium python3
)
# npm comes with some Node.js builds and is a package of its own with Debian's.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

need_root() { if [ "$(id -u)" -ne 0 ]; then echo "sudo"; fi; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $(need_root) apt-get update
    DEBIAN_FRONTEND=noninteractive $(need_root) apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

JOBS=$(nproc)

build() { # build DIR [cmake options...]
  # Configured every time, with the options of this use: a folder that an
  # earlier `run` configured without tests must not be reused as it was.
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
}

# The desktop build folder serves both uses; each names every option.
DESKTOP=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRANKLET_SANITIZE=OFF -DCRANKLET_FUZZ=OFF -DCRANKLET_HEADLESS_ONLY=OFF)

run_tests() { # run_tests DIR
  (cd "$1" && ctest --output-on-failure --no-tests=error -j "$JOBS" --timeout 300)
}

case "${1:-}" in
  run)
    install_missing
    build build "${DESKTOP[@]}" -DCRANKLET_TESTS=OFF -DCRANKLET_BENCH=OFF
    exec build/src/app/cranklet --game "${@:2}"
    ;;
  test)
    install_missing
    build build "${DESKTOP[@]}" -DCRANKLET_TESTS=ON -DCRANKLET_BENCH=ON
    run_tests build
    # Each benchmark once, for the least time, so that none stops building or running.
    bash bench/run.sh build --once
    # The same tests once more under AddressSanitizer and UBSan, leaks included.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DCRANKLET_SANITIZE=ON -DCRANKLET_TESTS=ON -DCRANKLET_BENCH=OFF
    run_tests build-asan
    # Short, bounded fuzz runs of every parser that reads outside text.
    if [ -d fuzz ]; then
      build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRANKLET_FUZZ=ON -DCRANKLET_TESTS=OFF \
        -DCRANKLET_BENCH=OFF -DCRANKLET_HEADLESS_ONLY=ON
      bash fuzz/run.sh build-fuzz
    fi
    if [ -f tests/extra.sh ]; then
      bash tests/extra.sh build
    fi
    # The web build in headless Chromium. Its wasm libraries are built once
    # into a cache outside the tree and reused.
    bash web/build-deps.sh
    cmake --preset web
    cmake --build build-web -j "$JOBS"
    (cd tests/web && npm ci --no-audit --no-fund)
    node tests/web/run.mjs build-web
    # The level tool built for Node.js plays every packaged level tick for
    # tick as the desktop build did (content/proof.tsv).
    cmake --preset node
    cmake --build --preset node -j "$JOBS"
    node build-node/tools/cranklet-level.js verify content
    echo "All tests passed."
    ;;
  *)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac
