#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a CSV file as a spreadsheet's import would, with Python's csv module and `;` between
# fields, after checking the BOM and that every line ends in CR LF. Prints the fields of each
# row, separated by U+001F, each row ended by U+001E; exits 1 with a reason when the file is
# not as a Czech spreadsheet wants it.
import csv
import sys

BOM = b"\xef\xbb\xbf"


def main(path):
    data = open(path, "rb").read()
    if not data.startswith(BOM):
        sys.exit("no BOM")
    if data.replace(b"\r\n", b"").find(b"\n") >= 0 or not data.endswith(b"\r\n"):
        sys.exit("a line ends otherwise than in CR LF")
    with open(path, encoding="utf-8-sig", newline="") as csv_file:
        rows = list(csv.reader(csv_file, delimiter=";", strict=True))
    out = "".join("\x1f".join(row) + "\x1e" for row in rows)
    sys.stdout.buffer.write(out.encode("utf-8"))


main(sys.argv[1])
