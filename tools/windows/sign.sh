#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs Windows binaries in place with an Authenticode signature (osslsigncode, SHA-256), for
# the package's exe, DLL, installer and uninstaller. With SIGN_TIMESTAMP_URL set, a timestamp
# server's countersignature keeps the signature valid after the certificate expires.
# Usage: sign.sh PKCS12_FILE PASSWORD_FILE FILE...
set -euo pipefail
pkcs12=$1 password_file=$2
shift 2
for file in "$@"; do
    osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
        -n "Načítání CD4021 PICAXEm" ${SIGN_TIMESTAMP_URL:+-ts "$SIGN_TIMESTAMP_URL"} \
        -in "$file" -out "$file.signed" >/dev/null
    mv -f "$file.signed" "$file"
done
