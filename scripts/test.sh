#!/usr/bin/env bash
# Builds everything and runs every test, first in a normal build, then in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, then with Qt 6.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYRMOX_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPYRMOX_WERROR=ON -DPYRMOX_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure
cmake -S . -B build-qt6 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYRMOX_WERROR=ON -DPYRMOX_QT6=ON >/dev/null
cmake --build build-qt6 -j"$jobs"
ctest --test-dir build-qt6 --output-on-failure
