# Sourced by the scripts that use Debian's emscripten. Its emcc loads Debian's acorn through
# NODE_PATH. Debian's tools go first on the path, so that emcc runs with the system's Python,
# not another one a user put first. Node 20 runs emcc's output only without its experimental
# fetch (which the output's loader would mistake for a browser's); $WEB_NODE is the command
# line that runs it, as CMake takes a list.
export NODE_PATH=/usr/share/nodejs
export PATH=/usr/bin:/bin:$PATH
WEB_NODE="$(command -v node)"
if "$WEB_NODE" --no-experimental-fetch -e '' 2>/dev/null; then
  WEB_NODE="$WEB_NODE;--no-experimental-fetch"
fi
export WEB_NODE
