#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The inputs window (the program started with --inputs) as a screen reader reads it over AT-SPI:
# its name, each lamp named by its input and level, the lamps' changes announced, the lanes
# described by their view. Prints one "ok" or "FAIL" line a check.
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0


def check(name, ok, seen):
    global failures
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {seen!r}"))
    failures += 0 if ok else 1


def find_all(node, test, found):
    if node is None:
        return found
    if test(node):
        found.append(node)
    for child in node:
        find_all(child, test, found)
    return found


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "cd4021-reader":
                return app
        time.sleep(0.1)
    sys.exit("cd4021-reader is not on the accessibility bus")


app = application()
windows = find_all(app, lambda n: n.name == "PRŮBĚH VSTUPŮ CD4021", [])
check("the inputs window is there by its title", len(windows) > 0, [w.getRoleName() for w in windows])
if failures:
    sys.exit(1)
window = windows[0]
axis = find_all(window, lambda n: n.getRoleName() == "combo box" and n.name == "Osa", [])
check("the axis box is named by what it chooses", len(axis) == 1,
      [n.name for n in find_all(window, lambda n: n.getRoleName() == "combo box", [])])
entry = axis[0].queryText().getText(0, -1) if axis else None
check("and its entry is its text, where Orca takes the value from", entry == "vzorek č.", entry)
lamps = find_all(window, lambda n: n.name.startswith("Vstup ") and ": " in n.name, [])
check("eight lamps, each named by its input", len(lamps) == 8, [n.name for n in lamps])
check("before a value each says so", all(n.name.endswith("zatím nic") for n in lamps),
      [n.name for n in lamps])

# Orca 43 says a notification when it is shown, and passes over a new name: the showing events
# are what is heard (the name's changes keep the client's copy of the name up to date).
shown = []


def on_event(event):
    if event.type == "object:state-changed:showing" and event.detail1:
        shown.append((time.monotonic(), event.source.getRoleName(), event.source.name))


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                       "object:property-change:accessible-name")
start = find_all(app, lambda n: n.getRoleName() == "push button" and n.name == "Start načítání",
                 [])[0]
start.queryAction().doAction(0)
GLib.timeout_add(3500, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
names = [n.name for n in lamps]
check("after values came each lamp says its level",
      all(name.endswith(": log. 0") or name.endswith(": log. 1") for name in names), names)
announced = [(at, name) for at, role, name in shown
             if role == "notification" and name.startswith("Vstup ")]
check("the lamps' changes are shown as a notification, each input that changed by its level",
      len(announced) >= 2 and all(": log. " in name for _, name in announced),
      shown)
# The simulator's counter changes input 0 every 100 ms.
gaps = [later[0] - earlier[0] for earlier, later in zip(announced, announced[1:])]
check("at most once a second", all(gap > 0.9 for gap in gaps), gaps)
lanes = find_all(window, lambda n: n.name == "Průběh vstupů", [])
description = lanes[0].description if lanes else None
check("the lanes are described by their view", description is not None and
      description.startswith("Vzorky 0 až") and "Vstup 7: na konci log." in description,
      description)
sys.exit(1 if failures else 0)
