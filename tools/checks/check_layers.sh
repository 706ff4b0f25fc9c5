#!/usr/bin/env bash
# Keeps the layers apart by what the compiler read (tools/checks/check_layers.py): run it on a build.
# Usage: tools/checks/check_layers.sh [BUILD_DIR]   (default: build)
set -euo pipefail
exec python3 "$(dirname "$0")/check_layers.py" "${1:-build}"
