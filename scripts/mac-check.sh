#!/usr/bin/env bash
# The first run of the helper on a maintainer's Mac: what CI cannot see.
#
# 1. Builds the helper the way the README's "Building on macOS" does (with
#    Homebrew's simdjson, linked statically), runs the unit suite, installs
#    it and runs the smoke test and the probes (tests/smoke/probes.py) on
#    the installed helper.
# 2. Builds the package as users get it (scripts/package-macos.sh, signed ad
#    hoc with the hardened runtime) and smoke-tests this Mac's slice of it,
#    and the Intel slice too where Rosetta is installed.
# 3. Walks you through what only a person can see, with the reference
#    extension (examples/extension/) starting the package's helper, and asks
#    for a yes, a no or a skip, with a note, for each item.
#
# Writes everything into one file, out/mac-check/report-<date>.md: attach it
# to an issue. Takes about 20 minutes, most of it the two builds. Needs the
# Xcode command-line tools, Homebrew and Node.js (`brew install node`).
#
# usage: scripts/mac-check.sh
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/out/mac-check"
report="$out/report-$(date +%Y%m%d-%H%M).md"
build="$repo/build"
installed="$out/installed/tallo-helper"
package="$out/package/tallo-helper/tallo-helper"
failures=0

if [[ $(uname -s) != Darwin ]]; then
  echo "mac-check.sh runs on macOS only" >&2
  exit 1
fi
if ! command -v brew >/dev/null || ! command -v node >/dev/null; then
  echo "mac-check.sh needs Homebrew and Node.js (brew install node)" >&2
  exit 1
fi
mkdir -p "$out"

line() {
  printf '%s\n' "$*" >>"$report"
}

# Runs a step, its output into out/mac-check/NAME.log; the report gets
# PASS or FAIL and, for a failure, the log's last lines. A step runs as an
# `if` condition, where `set -e` does not stop it: each command of a
# step's function returns on failure itself.
step() {
  local name=$1
  shift
  local log="$out/$name.log"
  echo "== $name"
  if "$@" >"$log" 2>&1; then
    line "- PASS $name"
  else
    line "- FAIL $name (last lines of $name.log):"
    line '  ```'
    tail -n 30 "$log" | sed 's/^/  /' >>"$report"
    line '  ```'
    failures=$((failures + 1))
  fi
}

# Asks the person about one item: WHAT is the report's name for it, the
# rest is what to do and look for.
ask() {
  local what=$1
  shift
  local answer note
  printf '\n-- %s\n' "$what"
  printf '   %s\n' "$@"
  while true; do
    read -r -p "   Seen as described? [y]es / [n]o / [s]kip: " answer </dev/tty
    case $answer in
      y | n | s) break ;;
    esac
  done
  read -r -p "   Note (what you saw; Enter for none): " note </dev/tty
  case $answer in
    y) line "- yes: $what${note:+ ($note)}" ;;
    n) line "- NO: $what${note:+ ($note)}" ;;
    s) line "- skipped: $what${note:+ ($note)}" ;;
  esac
}

this_mac() {
  line "# tallo-helper on a Mac: first-run report"
  line ""
  line "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  line "- Commit: $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  line "- macOS: $(sw_vers -productVersion) ($(sw_vers -buildVersion)), processor $(uname -m)"
  line "- Xcode: $(xcodebuild -version 2>/dev/null | tr '\n' ' ' || echo 'command-line tools only')"
  line "- Compiler: $(xcrun clang --version | head -n 1)"
  if /usr/bin/pgrep -q oahd; then
    line "- Rosetta: installed"
  else
    line "- Rosetta: not installed"
  fi
  line "- Node.js: $(node --version) (the extension kit targets Node 12, as in After Effects)"
  local volume
  volume=$(df "$repo" | awk 'NR == 2 {print $1}')
  line "- File system of the checkout: $(diskutil info "$volume" | awk -F': *' '/File System Personality/ {print $2}')"
  line "- Displays:"
  system_profiler SPDisplaysDataType \
    | awk -F': ' '/Resolution|Retina|Main Display|UI Looks like/ {gsub(/^ +/, "", $1); print "  - " $1 ": " $2}' \
    >>"$report"
  line "- Input sources: $(defaults read com.apple.HIToolbox AppleEnabledInputSources 2>/dev/null \
    | awk -F'= ' '/KeyboardLayout Name|Input Mode/ {gsub(/[";]/, "", $2); printf "%s; ", $2}')"
  line ""
}

developer_build() {
  brew install cmake nlohmann-json simdjson googletest || return
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo || return
  # Which static simdjson the build found: the package's own target, or an
  # archive beside the dylib.
  grep -E '^SIMDJSON_ARCHIVE:' "$build/CMakeCache.txt" || echo "simdjson::simdjson_static"
  cmake --build "$build" -j "$(sysctl -n hw.ncpu)"
}

only_system_libraries() {
  otool -L "$1" || return
  ! otool -L "$1" | awk '/^\t/ {print $1}' | grep -v -e '^/usr/lib/' -e '^/System/'
}

package_checks() {
  lipo -archs "$package" || return
  for arch in x86_64 arm64; do
    vtool -arch "$arch" -show-build "$package" | grep -E 'minos +11\.0$' || return
  done
  only_system_libraries "$package"
}

# The slice of ARCH alone, with its signature, through the smoke test.
slice_smoke() {
  local thin="$out/tallo-helper-$1"
  lipo "$package" -thin "$1" -output "$thin" || return
  codesign --verify --strict --verbose=2 "$thin" || return
  python3 "$repo/tests/smoke/smoke_test.py" "$thin"
}

probes() {
  echo "== probes (about three minutes)"
  python3 "$repo/tests/smoke/probes.py" "$installed" >"$out/probes.log" 2>&1 \
    || failures=$((failures + 1))
  sed 's/^/- /' "$out/probes.log" >>"$report"
}

automatic_checks() {
  line "## Built and run by the script"
  line ""
  step developer-build developer_build
  step unit-tests ctest --test-dir "$build" -L unit --output-on-failure
  step install cmake --install "$build" --prefix "$out/installed"
  step only-system-libraries only_system_libraries "$installed"
  step smoke-test python3 "$repo/tests/smoke/smoke_test.py" "$installed"
  probes
  step package env TALLO_BUILD_DIR="$repo/build-package" "$repo/scripts/package-macos.sh" "$out/package"
  step package-slices-macos-11-system-only package_checks
  step "smoke-test-$(uname -m)-slice" slice_smoke "$(uname -m)"
  if [[ $(uname -m) == arm64 ]] && /usr/bin/pgrep -q oahd; then
    step smoke-test-x86_64-slice-under-rosetta slice_smoke x86_64
  fi
  line ""
}

# The reference extension starting the package's helper (the developer
# build's when the package failed) with the hot key Space and the
# modifiers MODS, and the further options given (--test: the hot key is
# registered whichever application is in front, a stand-in for After
# Effects).
start_extension() {
  local mods=$1 helper=$package
  shift
  [[ -x $helper ]] || helper=$installed
  node "$repo/examples/extension/extension.js" --helper "$helper" --key 49 --mods "$mods" \
    --fail thunder "$@" >>"$out/extension.log" 2>&1 &
  extension=$!
  sleep 5
}

stop_extension() {
  kill "$extension" 2>/dev/null || true
  wait "$extension" 2>/dev/null || true
}

person_checks() {
  line "## Seen by a person"
  line ""
  echo
  echo "Now the checks only a person can make. The reference extension starts the"
  echo "package's helper in test mode, with the hot key Control-Option-Command-Space."
  start_extension 6400 --test
  ask "panel at the pointer over a stand-in host" \
    "Press Control-Option-Command-Space with the pointer in the middle of the screen, then" \
    "near each corner: the panel's top-left corner stands 36 points left of and 26 points" \
    "above the pointer, and near the edges the panel moves to stay wholly on the screen." \
    "No Dock icon and no menu bar of the helper appear."
  ask "rounded corners, no background behind them" \
    "The panel's corners are rounded and show what lies behind them: no white or grey square."
  ask "Retina: sharp text" \
    "On a Retina display, the panel's text and icons are as sharp as the Finder's."
  ask "typing on a non-Latin layout" \
    "Add a Russian, Greek or Hebrew input source (System Settings > Keyboard > Input Sources)," \
    "select it, open the panel and type in its search field: the layout's letters appear."
  ask "edit keys on a non-Latin layout" \
    "With that layout still selected, in the search field: Command-A selects all, Command-C" \
    "and Command-V copy and paste, Command-X cuts, Command-Z undoes, Shift-Command-Z redoes."
  ask "panel hides when it loses the focus" \
    "Open the panel, then click another application's window: the panel disappears."
  ask "dragging the panel" \
    "Drag the panel by its handle: it follows the pointer, and opens there again next time."
  ask "two displays" \
    "With a second display (arranged left of or above the main one, too, in System" \
    "Settings > Displays), open the panel with the pointer on each display and near its" \
    "edges: the panel opens on the display under the pointer, wholly within its visible" \
    "area (never under the menu bar or the Dock). Skip without a second display."
  ask "a failed add brings the panel back" \
    "In the panel, add \"Thunder, distant rumble\" (the extension answers it with a failure): the" \
    "panel opens again where it stood, with the extension's error text."
  ask "the page comes back after its process ends" \
    "In Activity Monitor, find the web content process showing tallo.html (search" \
    "\"WebContent\"; the one that appeared with the helper) and force-quit it; open the" \
    "panel a few seconds later: the page is there again and works."
  ask "memory given back after a large library" \
    "Optional: the probes line above gives the helper's memory with a 30 MB library at the" \
    "opening and 5 s later; in Activity Monitor the helper's memory stays near the later figure."
  stop_extension

  echo
  echo "Next the default hot key, Option-Space."
  start_extension 2048 --test
  ask "hot key under macOS $(sw_vers -productVersion): Option-Space, the default" \
    "Press Option-Space: does the panel open? (Reported refused by macOS 15.0 and allowed" \
    "again later; the probes line above says whether it registered.) Answer no if it does not."
  stop_extension
  start_extension 6144 --test
  ask "hot key: Control-Option-Space with two input sources" \
    "With two input sources enabled, press Control-Option-Space: macOS switches the input" \
    "source and the panel does not open (answer yes if so, no if the panel opens)."
  stop_extension

  if compgen -G "/Applications/Adobe After Effects*" >/dev/null; then
    echo
    echo "After Effects is installed: the helper again, now without test mode."
    start_extension 6400
    ask "over After Effects" \
      "Bring After Effects to the front and press Control-Option-Command-Space: the panel" \
      "opens at the pointer; with the Finder in front the same keys do nothing."
    stop_extension
  else
    line "- skipped: over After Effects (not installed on this Mac)"
  fi

  ask "a notarised release opens without a warning" \
    "If a release exists (a tag v*, made by CI with the Developer ID secrets): download its" \
    "tallo-helper.dmg with a browser, open it and run the helper inside from Terminal" \
    "(\"/Volumes/tallo-helper/tallo-helper\" --test): no Gatekeeper dialog. Skip if none."
}

# What earlier work could not confirm without a Mac, and the line of this
# report that answers it.
open_questions() {
  line ""
  line "## Open questions of earlier work, and the line that answers each"
  line ""
  line "- The helper built and run by Apple's tools at all: developer-build, unit-tests, smoke-test."
  line "- CMake finds Homebrew's static simdjson and the static link works: developer-build (its log"
  line "  names the archive or the target), only-system-libraries."
  line "- Darwin's strtod_l under Apple's libc++ flags subnormal numbers as LLVM's libc++ does: unit-tests"
  line "  (the number formatting table)."
  line "- The universal package with simdjson from its pinned release under AppleClang: package."
  line "- vtool's minos line and both slices for macOS 11: package-slices-macos-11-system-only."
  line "- lipo -thin keeps each slice's signature; the hardened runtime needs no entitlements for"
  line "  WebKit: the smoke-test-...-slice lines (the Intel slice under Rosetta on Apple silicon)."
  line "- The panel becomes key; the snapshot's scale on this display; one closed() per hide (whether"
  line "  orderOut: resigns key at once): smoke-test."
  line "- The timers keep their pace while the panel is hidden (App Nap, beginActivityWithOptions:):"
  line "  probes, watchdog after 120 idle s."
  line "- malloc_zone_pressure_relief gives memory back: probes, memory line; the memory item."
  line "- eval of a boolean gives \"1\" on macOS (NSNumber's description): probes, eval line."
  line "- The hot key under macOS 15 (public reports only): probes, hot key lines; the two hot key items."
  line "- performKeyEquivalent: in the non-activating panel; the edit keys on non-Latin layouts"
  line "  (TISCopyCurrentASCIICapableKeyboardLayoutInputSource, UCKeyTranslate): the typing and edit"
  line "  keys items, and \"over After Effects\"."
  line "- No menu bar and no Dock icon: the panel at the pointer item."
  line "- The private drawsBackground key and underPageBackgroundColor: the rounded corners item (and"
  line "  the helper still running: every later item)."
  line "- webViewWebContentProcessDidTerminate: reloads the page: the page comes back item."
  line "- fs.watch on FSEvents (the extension kit): the failed add item (the command reached the"
  line "  extension). HFS+'s whole-second file times: the file system line above."
  line "- Placement on two displays and Retina: the two displays and Retina items."
  line "- Real notarytool answers, stapling, Gatekeeper on a downloaded image: the notarised release item."
  line "- Xcode 14.3 as the oldest Xcode that builds the helper: the Xcode line above (only a Mac with"
  line "  Xcode 14.3 answers it)."
  line "- Not answered here: the extension kit under Node 12 itself, and the kit's tests on a Mac."
}

main() {
  this_mac
  automatic_checks
  person_checks
  open_questions
  line ""
  line "Steps that failed: $failures. Logs: out/mac-check/*.log (attach any that the report cuts short)."
  echo
  echo "Report: $report"
}

main
