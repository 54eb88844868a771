#!/usr/bin/env bash
# Builds the helper folder an extension ships on macOS, signs it with the
# hardened runtime and, given credentials, has Apple notarise it.
#
# usage: scripts/package-macos.sh [OUTPUT_DIR]      (default: out/macos)
#
# Environment:
#   TALLO_SIGN_IDENTITY   a "Developer ID Application: ..." identity in the
#                         keychain; without it the helper is signed ad hoc,
#                         which runs on this Mac only.
#   TALLO_NOTARY_PROFILE  a notarytool keychain profile (made once with
#                         `xcrun notarytool store-credentials`); or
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

if [[ $(uname -s) != Darwin ]]; then
  echo "package-macos.sh runs on macOS only" >&2
  exit 1
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLO_BUILD_TESTS=OFF
cmake --build "$build" -j "$(sysctl -n hw.ncpu)"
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
  echo "Skipped notarisation: set TALLO_NOTARY_PROFILE, or TALLO_NOTARY_APPLE_ID," \
    "TALLO_NOTARY_TEAM_ID and TALLO_NOTARY_PASSWORD."
  echo "Signed folder: $folder; signed image: $image"
  exit 0
fi

xcrun notarytool submit "$image" "${notary[@]}" --wait
xcrun stapler staple "$image"
xcrun stapler validate "$image"
echo "Signed folder: $folder; notarised and stapled image: $image"
