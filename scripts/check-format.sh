#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it with the project's
# .clang-format. Lists each file that would change; changes nothing itself.
#   scripts/check-format.sh            every tracked .h/.cpp
#   scripts/check-format.sh FILE...    just those
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
status=0
for f in "${files[@]}"; do
    if ! clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "check-format: run clang-format -i on the files above" >&2
fi
exit "$status"
