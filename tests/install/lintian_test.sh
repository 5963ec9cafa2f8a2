#!/usr/bin/env bash
# Debian's own checks on the package: lintian with its informational tags shown, and no error,
# warning or informational tag allowed (hardening, stripping and manual page problems among
# them are informational).
# Usage: lintian_test.sh <package build dir>
set -euo pipefail
debs=("$1"/cadexa_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no cadexa_*.deb in $1" >&2; exit 1; }
lintian --display-info --fail-on error,warning,info "${debs[0]}"
echo "lintian found nothing in ${debs[0]##*/}"
