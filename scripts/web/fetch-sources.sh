#!/usr/bin/env bash
# Fetches the Debian source packages named on the command line into the current folder, each
# unpacked in <package>-<upstream version>/. The deb-src entries are made from the machine's own
# apt sources (the same mirrors and releases) in a private list that is removed afterwards, so
# the system's apt configuration is never changed. Where the newest version of a source is no
# longer on the mirror, the older versions the index lists are tried in turn.
set -euo pipefail
work=$(pwd)/apt-src
rm -rf "$work"
mkdir -p "$work/lists/partial"
trap 'rm -rf "$work"' EXIT

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# The distribution's own entries only (not third-party repositories), turned into deb-src.
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E "^deb[[:space:]]" "$f" | grep -w "$codename" | sed -E 's/^deb[[:space:]]/deb-src /' || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ codename)
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n%s\n\n", uris, suites, comps, signed
        types = uris = suites = comps = signed = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Signed-By:/ { signed = $0 }
      END { flush() }' "$f"
  done
} > "$work/sources.raw"
# One-line entries go to a .list, stanzas to a .sources file.
grep '^deb-src ' "$work/sources.raw" > "$work/src.list" || true
grep -v '^deb-src ' "$work/sources.raw" | awk 'NF || prev { print } { prev = NF }' > "$work/src.sources" || true
mkdir -p "$work/parts"
[ -s "$work/src.sources" ] && cp "$work/src.sources" "$work/parts/src.sources"
[ -s "$work/src.list" ] && cp "$work/src.list" "$work/parts/src.list"
if [ -z "$(ls "$work/parts")" ]; then
  echo "web.sh: no Debian entries for '$codename' found in the apt sources" >&2
  exit 1
fi

apt_options=(
  -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1"
)
apt-get "${apt_options[@]}" -qq update

for package in "$@"; do
  versions=$(apt-cache "${apt_options[@]}" showsrc "$package" | awk '/^Version:/ { print $2 }' |
             sort -u -r -V)
  fetched=""
  for version in $versions; do
    if apt-get "${apt_options[@]}" -qq source --only-source "$package=$version" >"$work/log" 2>&1; then
      fetched=$version
      break
    fi
    echo "web.sh: source $package $version could not be fetched; trying an older one" >&2
  done
  if [ -z "$fetched" ]; then
    cat "$work/log" >&2
    echo "web.sh: no version of the source package $package could be fetched" >&2
    exit 1
  fi
  echo "fetched source $package $fetched"
done
