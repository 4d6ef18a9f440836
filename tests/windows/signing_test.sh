#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signing as the maintainers would, with a throw-away self-signed certificate made here
# (openssl): tools/windows/sign.sh signs copies of the built program, RS232.dll and installer,
# and makensis, given the same command, signs an installer and its uninstaller as it writes
# them; osslsigncode verify then finds each signature good and made by that certificate, and
# finds none on the unsigned build.
# Usage: signing_test.sh SOURCE_DIR PACKAGE_FOLDER INSTALLER FILES_LIST ICON VERSION
set -euo pipefail
source_dir=$1 folder=$2 installer=$3 files=$4 icon=$5 version=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=cd4021-reader test" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
echo "throw-away" > "$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
    -passout file:"$work/password"
sign=("$source_dir/tools/windows/sign.sh" "$work/cert.p12" "$work/password")

verified() {
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
        grep -q '^Signature verification: ok' "$work/verify.log" &&
        grep -q 'Subject: /CN=cd4021-reader test' "$work/verify.log"
}

for file in "$folder/cd4021-reader.exe" "$folder/RS232.dll" "$installer"; do
    name=$(basename "$file")
    ! verified "$file" || fail "the unsigned $name verified"
    cp "$file" "$work/$name"
    "${sign[@]}" "$work/$name"
    verified "$work/$name" || { cat "$work/verify.log"; fail "$name: no good signature"; }
done
echo "ok: sign.sh signs the program, the library and the installer"

# The installer's own signing: makensis runs the command on the uninstaller, which it writes
# first as a file of its own, and then on the installer that holds it. The command here signs
# and keeps a copy of the first, the uninstaller.
printf -v quoted "'%s' " "${sign[@]}"
cat >"$work/keep_uninstaller.sh" <<SCRIPT
#!/bin/sh
$quoted"\$1" && { [ -e "$work/uninstaller.exe" ] || cp "\$1" "$work/uninstaller.exe"; }
SCRIPT
chmod +x "$work/keep_uninstaller.sh"
makensis -V1 -INPUTCHARSET UTF8 -DSOURCE="$folder" -DFILES="$files" -DVERSION="$version" \
    -DICON="$icon" -DOUTFILE="$work/signed-setup.exe" -DSIGN="'$work/keep_uninstaller.sh'" \
    "$source_dir/packaging/windows/installer.nsi"
verified "$work/signed-setup.exe" || { cat "$work/verify.log"; fail "makensis: the installer is not signed"; }
[ "$(stat -c %s "$work/uninstaller.exe")" -lt "$(stat -c %s "$work/signed-setup.exe")" ] ||
    fail "the first file signed was not the uninstaller"
verified "$work/uninstaller.exe" || { cat "$work/verify.log"; fail "makensis: the uninstaller is not signed"; }
echo "ok: makensis signs the installer and its uninstaller"
