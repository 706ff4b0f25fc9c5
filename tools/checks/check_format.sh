#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it with the committed style.
set -euo pipefail
cd "$(dirname "$0")/../.."
format=$(command -v clang-format-14 || command -v clang-format)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files '*.cpp' '*.h' | xargs "$format" --dry-run --Werror
else
  find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs "$format" --dry-run --Werror
fi
