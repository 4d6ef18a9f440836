#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader reads it over AT-SPI: the tree and its names, a line of the
# received text, and the caret event a key press sends. Prints one "ok" or "FAIL" line a check.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0


def check(name, ok, seen):
    global failures
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {seen!r}"))
    failures += 0 if ok else 1


def find(node, test):
    if node is None:
        return None
    if test(node):
        return node
    for child in node:
        found = find(child, test)
        if found is not None:
            return found
    return None


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "cd4021-reader":
                return app
        time.sleep(0.1)
    sys.exit("cd4021-reader is not on the accessibility bus")


app = application()
text4 = find(app, lambda n: n.getRoleName() in ("text", "entry") and n.name == "Načtená hodnota")
check("the received text is named by its heading", text4 is not None, None)
exit_button = find(app, lambda n: n.getRoleName() == "push button" and "Ukončit" in n.name)
check("the exit button's name is its caption on one line",
      exit_button is not None and exit_button.name == "Ukončit program",
      exit_button.name if exit_button else None)
speed = find(app, lambda n: n.getRoleName() == "combo box" and n.name == "Rychlost v baudech")
check("a setting box is named by what it sets", speed is not None, None)
if speed is not None:
    holder = (speed if "Text" in speed.get_interfaces() else
              find(speed, lambda n: n.getRoleName() == "text"))
    value = holder.queryText().getText(0, -1) if holder is not None else None
    check("and its value is its text", value == "1200", value)
start = find(app, lambda n: n.getRoleName() == "push button" and n.name == "Start načítání")
check("the start button is there", start is not None, None)
if failures:
    sys.exit(1)

shown = []
pyatspi.Registry.registerEventListener(
    lambda event: shown.append((event.source.getRoleName(), event.source.name)),
    "object:state-changed:showing")
start.queryAction().doAction(0)
GLib.timeout_add(1000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
# Orca 43 presents a notification when it is shown; a label's new name it passes over.
check("the new status is shown as a notification", ("notification", "COM ZAPNUT") in shown, shown)
text = text4.queryText()
for _ in range(100):  # the simulator sends a value every 100 ms
    if text.characterCount >= 8:
        break
    time.sleep(0.1)
line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
check("a line is read as Qt's text box gives it: its row, without the line break",
      line[0].isdigit() and line[1] == 0 and line[2] == len(line[0]), line)
attributes = text.getAttributeRun(1, False)
check("the attribute run covers the whole text", attributes[1] == 0 and attributes[2] >= 8,
      attributes)

caret_moves = []
pyatspi.Registry.registerEventListener(lambda event: caret_moves.append(event.detail1),
                                       "object:text-caret-moved")
text4.queryComponent().grabFocus()
text.setCaretOffset(0)
GLib.timeout_add(300, lambda: subprocess.run(["xdotool", "key", "Right"]) and False)
GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
check("a key press sends a caret event", 1 in caret_moves, caret_moves)

# Down with a selection, as a screen reader takes it from Qt's own text box: the caret's move
# comes first, and by then no selection is left and the caret is on the next line, which is
# what a screen reader then says.
seen = []


def on_text_event(event):
    if event.type.startswith("object:text-selection-changed"):
        seen.append(("selection", event.source.queryText().getNSelections()))
    else:
        text_now = event.source.queryText()
        seen.append(("caret", text_now.getNSelections(),
                     text_now.getTextAtOffset(text_now.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)))


pyatspi.Registry.registerEventListener(on_text_event, "object:text-caret-moved",
                                       "object:text-selection-changed")
text.setCaretOffset(0)
rows = text.getText(0, -1).split("\r\n")
third_start = len(rows[0]) + len(rows[1]) + 4
third_line = (rows[2], third_start, third_start + len(rows[2]))
GLib.timeout_add(300, lambda: subprocess.run(["xdotool", "key", "shift+Down"]) and False)
GLib.timeout_add(900, lambda: seen.clear() or subprocess.run(["xdotool", "key", "Down"]) and False)
GLib.timeout_add(2000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
kinds = [event[0] for event in seen]
check("Down with a selection: the caret's move is told, then the clearing",
      kinds[:2] == ["caret", "selection"], seen)
caret_events = [event for event in seen if event[0] == "caret"]
check("and at the caret's move no selection is left and the caret is on the next line",
      len(caret_events) == 1 and caret_events[0][1] == 0 and
      caret_events[0][2][0] == third_line[0] and caret_events[0][2][1] == third_line[1],
      (seen, third_line))
sys.exit(1 if failures else 0)
