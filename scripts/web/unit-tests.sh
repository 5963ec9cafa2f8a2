#!/usr/bin/env bash
# The unit suites built as wasm32, as the browser's edition is, and run under Node: the game's
# logic, toolkit, text and settings on a 32-bit target. The suites that need child processes,
# other users, FIFOs or a window are the desktop's alone (tests/CMakeLists.txt). Uses the
# libraries scripts/web.sh builds into build-web/prefix/, and Debian's GoogleTest sources.
# Warnings in the project's own code are errors here, as on the desktop: clang on a 32-bit
# target warns of conversions that GCC on the desktop lets pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/web/environment.sh
source scripts/web/environment.sh

build=$PWD/build-web-tests
suites=(platform_tests aurel_tests gui_tests cadexa_tests)
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCADEXA_TESTS=ON -DCADEXA_STRICT=ON \
  -DCADEXA_GTEST_SOURCE=/usr/src/googletest -DCADEXA_WEB_PREFIX="$PWD/build-web/prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$WEB_NODE" >/dev/null
nice -n 10 cmake --build "$build" -j "$(nproc)" --target "${suites[@]}"

# Cases that Node cannot run as the desktop does: gtest's capture of stderr (through dup2), which
# Emscripten's standard streams do not follow, and a file size limit (RLIMIT_FSIZE), which its
# file system does not enforce. The desktop's run has them all.
declare -A left_out=(
  [platform_tests]='Files/UnusableSoundTest.*:Sizes/HugeSoundTest.*'
  [cadexa_tests]='Cases/DamagedRecords.*:RecordsFileOnDisk.leavesAloneWhatItCannotRead:IniSaveMissingFolder.*:Cases/SettingsFolderBlocked.*:Limits/IniSaveFailure.*:ChangedSettingsFile.RefusedValue*:ChangedSettingsFile.AnOptionalKeyGoesIntoItsSectionMadeOnlyForIt:ReadPlayerSettings.withoutASettingsFile*:Surfaces/OpenScreen.*/refused_*:Surfaces/OpenScreen.*/a_full_screen_the_display_cannot_show'
)
IFS=';' read -r -a node <<<"$WEB_NODE"
passed=0
for suite in "${suites[@]}"; do
  log=$build/$suite.log
  filter=()
  [ -n "${left_out[$suite]:-}" ] && filter=("--gtest_filter=-${left_out[$suite]}")
  # Run where ctest runs the desktop's suites, so that relative paths mean the same.
  if ! (cd "$build/tests" && "${node[@]}" "./$suite.js" --gtest_brief=1 "${filter[@]}") \
    >"$log" 2>&1; then
    cat "$log"
    echo "web unit tests: $suite failed under Node" >&2
    exit 1
  fi
  count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
  if [ -z "$count" ]; then
    cat "$log"
    echo "web unit tests: $suite said nothing of what passed" >&2
    exit 1
  fi
  echo "web unit tests: $suite, $count passed, ${skipped:-0} skipped under Node"
  passed=$((passed + count))
done
echo "web unit tests: $passed passed under Node, none failed"
