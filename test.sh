#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tessarin_setup build
echo "== Running the tests"
ctest --test-dir build --output-on-failure --timeout 600
