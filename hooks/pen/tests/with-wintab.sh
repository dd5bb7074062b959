#!/usr/bin/env bash
# Runs a Windows test program on the tree's bench with a native wintab32 allowed, so that it can
# load the scripted Wintab32.dll of the pen hook tests.
#   with-wintab.sh TREE program.exe [args...]
set -euo pipefail
tree=$1; shift
envfile="$tree/wine-bench.env"
[ -f "$envfile" ] || { echo "with-wintab: no bench running for $tree" >&2; exit 125; }
# shellcheck disable=SC1090
. "$envfile"
export WINEDLLOVERRIDES="wintab32=n;${WINEDLLOVERRIDES//wintab32=;/}"
export SCRIV_PENTAP_TABLET=1
exec wine "$@"
