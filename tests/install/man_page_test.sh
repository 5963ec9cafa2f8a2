#!/usr/bin/env bash
# The manual page lists every control and every setting that `cadexa --help` lists, with the
# same default, and groff reads it without a warning.
# Usage: man_page_test.sh <cadexa executable> <cadexa.6.gz>
set -euo pipefail
exe=$1 page=$2
help=$("$exe" --help)
warnings=$(zcat "$page" | groff -man -Tascii -ww -z 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns: $warnings" >&2; exit 1; }
# One long line: a table row is found whole however roff fills and wraps it.
manual=$(zcat "$page" | groff -man -Tascii -P-cbou 2>/dev/null | tr -s ' \n' '  ')

# The left column of the help's Controls, Settings and Optional settings tables, up to the gap before the text.
rows=$(awk '/^Controls:$/ || /^(Optional s|S)ettings, / { table = 1; next }
            /^$/ { table = 0 }
            table && /^  [^ []/ { sub(/^  /, ""); sub(/  +.*/, ""); print }' <<<"$help")
[ "$(wc -l <<<"$rows")" -ge 10 ] || { echo "FAIL: the help's tables are not found: $help" >&2; exit 1; }
missing=0
while read -r row; do
  grep -qF " $row " <<<" $manual " || { echo "FAIL: the manual page lacks '$row'" >&2; missing=1; }
done <<<"$rows"
[ "$missing" -eq 0 ] && echo "the manual page lists the $(wc -l <<<"$rows") rows of the help's tables"
