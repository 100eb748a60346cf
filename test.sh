#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
#   ./test.sh              RelWithDebInfo build in build/
#   ./test.sh --sanitize   the same tests built with clang (Debug) under AddressSanitizer and
#                          UndefinedBehaviorSanitizer in build-asan/; any report fails its test
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
case "${1:-}" in
"")
    tessarin_setup build
    echo "== Running the tests"
    ctest --test-dir build --output-on-failure --timeout 600
    ;;
--sanitize)
    tessarin_setup_sanitized build-asan
    echo "== Running the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    ctest --test-dir build-asan --output-on-failure --timeout 900 --parallel 2
    ;;
*)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac
