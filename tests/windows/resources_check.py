#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads back what the Windows binaries carry, with Debian's python3-pefile: the version
resource (product, version, Czech description, copyright), the program's icon at 16-256 px and
its manifest (Windows 10/11, long paths, asInvoker, no DPI setting of its own), the installer's
icon and DPI-aware manifest, and the least Windows (PE subsystem version) that each names.
Usage: resources_check.py VERSION PROGRAM LIBRARY INSTALLER"""
import struct
import sys

import pefile

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def resources(pe, kind):
    """The data of each resource of a type, by name or id."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                key = str(named.name) if named.name is not None else named.id
                found[key] = pe.get_data(data.OffsetToData, data.Size)
    return found


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def icon_sizes(pe):
    """The sizes of the first icon group's images (0 in the directory means 256)."""
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    if not groups:
        return set()
    group = next(iter(groups.values()))
    count = struct.unpack_from("<H", group, 4)[0]
    return {group[6 + 14 * i] or 256 for i in range(count)}


def check_binary(path, version, description, least_system):
    pe = pefile.PE(path)
    strings = version_strings(pe)
    name = path.rsplit("/", 1)[-1]
    check(strings.get("ProductVersion") == version, f"{name}: ProductVersion {strings}")
    check(strings.get("ProductName") == "Načítání CD4021 PICAXEm", f"{name}: ProductName {strings}")
    check(description in strings.get("FileDescription", ""), f"{name}: FileDescription {strings}")
    check("GPL-3.0-or-later" in strings.get("LegalCopyright", ""), f"{name}: LegalCopyright {strings}")
    header = pe.OPTIONAL_HEADER
    subsystem = (header.MajorSubsystemVersion, header.MinorSubsystemVersion)
    check(subsystem == least_system, f"{name}: PE subsystem version {subsystem}")
    return pe


version, program, library, installer = sys.argv[1:5]

pe = check_binary(program, version, "Načítání CD4021 PICAXEm", (10, 0))
check(icon_sizes(pe) >= {16, 24, 32, 48, 64, 128, 256}, f"program icon sizes {icon_sizes(pe)}")
check("IDI_ICON1" in resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"]),
      "the program's icon is not IDI_ICON1, which Qt gives its windows")
manifest = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"]).get(1, b"").decode()
for needed in (WINDOWS_10, "<longPathAware", ">true</longPathAware>", 'level="asInvoker"'):
    check(needed in manifest, f"the program's manifest lacks {needed}")
check("dpiAware" not in manifest, "the program's manifest sets DPI, which Qt sets itself")

check_binary(library, version, "Knihovna sériové linky", (10, 0))

# The installer must run on an older Windows too, to say in Czech that it is too old.
pe = check_binary(installer, version, "Instalátor", (5, 2))
check(icon_sizes(pe) >= {16, 32, 48, 256}, f"installer icon sizes {icon_sizes(pe)}")
manifest = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"]).get(1, b"").decode()
check(">true</dpiAware>" in manifest, "the installer is not DPI-aware")
check(WINDOWS_10 in manifest, "the installer's manifest does not name Windows 10")

for failure in failures:
    print("FAILED:", failure)
if failures:
    sys.exit(1)
print("ok: version resources, icons, manifests and subsystem versions")
