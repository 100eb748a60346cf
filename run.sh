#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessarin with the shipped database.
# Arguments are passed to the program (a character file to open).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tessarin_setup build
echo "== Starting build/tessarin"
exec build/tessarin "$@"
