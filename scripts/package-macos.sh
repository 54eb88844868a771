#!/usr/bin/env bash
# Builds the helper folder an extension ships on macOS, signs it with the
# hardened runtime and, given credentials, has Apple notarise it.
#
# The helper is universal (Intel and Apple silicon) and built for macOS 11,
# with simdjson compiled from its pinned release for the same target:
# Homebrew's is built for one processor and for a newer macOS. The build
# fails when the linker finds an object built for a newer macOS than 11.0,
# which could need system symbols that older Macs lack.
#
# usage: scripts/package-macos.sh [OUTPUT_DIR]      (default: out/macos)
#
# Environment:
#   TALLO_SIGN_IDENTITY   a "Developer ID Application: ..." identity in the
#                         keychain; without it the helper is signed ad hoc,
#                         which runs on this Mac only.
#   TALLO_NOTARY_PROFILE  a notarytool keychain profile (made once with
#                         `xcrun notarytool store-credentials`); or
#   TALLO_NOTARY_KEY, TALLO_NOTARY_KEY_ID, TALLO_NOTARY_ISSUER
#                         an App Store Connect API key (the .p8 file), its
#                         key ID and issuer ID; or
#   TALLO_NOTARY_APPLE_ID, TALLO_NOTARY_TEAM_ID, TALLO_NOTARY_PASSWORD
#                         (an app-specific password).
#
# Writes OUTPUT_DIR/tallo-helper/ (the signed folder) and, with a Developer
# ID, OUTPUT_DIR/tallo-helper.dmg holding it: a bare executable cannot carry
# a stapled ticket, a disk image can. Notarising the image records the
# helper with Apple too, so Gatekeeper finds it online wherever it is copied.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALLO_BUILD_DIR:-$repo/build-package}"
out="${1:-$repo/out/macos}"

# The string FIELD of the JSON object in FILE; empty when it is not there.
json_field() {
  python3 -c 'import json, sys
try:
    value = json.load(open(sys.argv[1])).get(sys.argv[2], "")
except (OSError, ValueError, AttributeError):
    value = ""
print(value if isinstance(value, str) else "")' "$1" "$2"
}

if [[ $(uname -s) != Darwin ]]; then
  echo "package-macos.sh runs on macOS only" >&2
  exit 1
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLO_BUILD_TESTS=OFF \
  -DTALLO_UNIVERSAL=ON -DTALLO_PINNED_SIMDJSON=ON
# The helper is linked afresh every time, so that its link's warnings are
# in this build's log.
rm -f "$build/tallo-helper"
log="$build/build.log"
cmake --build "$build" -j "$(sysctl -n hw.ncpu)" 2>&1 | tee "$log"
# ld64 writes "built for newer macOS version", the newer linker "built for
# newer 'macOS' version".
if grep -E "built for newer '?macOS'? version" "$log"; then
  echo "Objects above are built for a newer macOS than the helper's 11.0:" \
    "it could fail to start on older Macs." >&2
  exit 1
fi
folder="$out/tallo-helper"
rm -rf "$folder"
cmake --install "$build" --prefix "$folder"
helper="$folder/tallo-helper"

identity="${TALLO_SIGN_IDENTITY:-}"
if [[ -n $identity ]]; then
  codesign --force --options runtime --timestamp --sign "$identity" "$helper"
else
  echo "No TALLO_SIGN_IDENTITY: signing ad hoc (runs on this Mac only)."
  codesign --force --options runtime --sign - "$helper"
fi
codesign --verify --strict --verbose=2 "$helper"

notary=()
if [[ -n ${TALLO_NOTARY_PROFILE:-} ]]; then
  notary=(--keychain-profile "$TALLO_NOTARY_PROFILE")
elif [[ -n ${TALLO_NOTARY_KEY:-} && -n ${TALLO_NOTARY_KEY_ID:-} &&
  -n ${TALLO_NOTARY_ISSUER:-} ]]; then
  notary=(--key "$TALLO_NOTARY_KEY" --key-id "$TALLO_NOTARY_KEY_ID"
    --issuer "$TALLO_NOTARY_ISSUER")
elif [[ -n ${TALLO_NOTARY_APPLE_ID:-} && -n ${TALLO_NOTARY_TEAM_ID:-} &&
  -n ${TALLO_NOTARY_PASSWORD:-} ]]; then
  notary=(--apple-id "$TALLO_NOTARY_APPLE_ID" --team-id "$TALLO_NOTARY_TEAM_ID"
    --password "$TALLO_NOTARY_PASSWORD")
fi

if [[ -z $identity ]]; then
  echo "Skipped the disk image and notarisation: Apple notarises Developer ID signatures only."
  echo "Signed folder: $folder"
  exit 0
fi

image="$out/tallo-helper.dmg"
rm -f "$image"
hdiutil create -quiet -volname tallo-helper -srcfolder "$folder" -format UDZO "$image"
codesign --force --timestamp --sign "$identity" "$image"

if ((${#notary[@]} == 0)); then
  echo "Skipped notarisation: set TALLO_NOTARY_PROFILE; or TALLO_NOTARY_KEY," \
    "TALLO_NOTARY_KEY_ID and TALLO_NOTARY_ISSUER; or TALLO_NOTARY_APPLE_ID," \
    "TALLO_NOTARY_TEAM_ID and TALLO_NOTARY_PASSWORD."
  echo "Signed folder: $folder; signed image: $image"
  exit 0
fi

# notarytool exits 0 whatever Apple's verdict, so the verdict is read from
# its answer; only an accepted image has a ticket to staple.
answer="$out/notarization.json"
xcrun notarytool submit "$image" "${notary[@]}" --wait --output-format json >"$answer" || true
status=$(json_field "$answer" status)
if [[ $status != Accepted ]]; then
  echo "Notarisation was not accepted (status: ${status:-none}):" >&2
  cat "$answer" >&2
  submission=$(json_field "$answer" id)
  if [[ -n $submission ]]; then
    xcrun notarytool log "$submission" "${notary[@]}" >&2
  fi
  exit 1
fi
xcrun stapler staple "$image"
xcrun stapler validate "$image"
echo "Signed folder: $folder; notarised and stapled image: $image"
