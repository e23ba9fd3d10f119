#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Extra arguments go to the program
# (for example --demo or --data-dir DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
exec "$top/build/src/app/velloq" "$@"
