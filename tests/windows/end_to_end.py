#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real cd4021-reader.exe under Wine on Xvfb (DISPLAY), driven by keys as a user drives it.

    end_to_end.py WINEPREFIX PICAXE_SIM PACKAGE_FOLDER STATUS_REFERENCE_EXE

The program runs from a copy of its package folder, with COM1 mapped to the pty of the Linux
picaxe-sim. With the window's tab order (the captions have no access keys) and Space, it starts
on the default port, and the received text, selected and copied, reaches the X clipboard through
Wine's bridge; it stops, saves, and DATA.TXT is read back from its working folder byte for byte;
a start on port 7, which has nothing behind it, shows COM CHYBA with its Czech reason in the
label's tooltip (on a machine with five or more serial ports of its own, a start on "8 COM8",
below); the exit button ends it.

Wine has no UI Automation bridge, and Qt's controls are no windows of their own that another
program could ask for their text: what the status label and its tooltip say can be known only
from their pixels. status_reference, run beside the program, draws the label and its tooltip as
Form1 does after the same starts, with the same DLLs, prefix and fonts, and says the tooltip's
text; the real window's pixels must equal those.

A Wine prefix of its own, since the COM mapping takes a restart of its server.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "NAČÍTÁNÍ CD4021 PICAXEM"
# Every byte value but LF and CR, then a value line as the PICAXE sends it.
STREAM = bytes(b for b in range(256) if b not in (10, 13)) + b"137\r\n"
MISSING_REASON = "COM7: zařízení nebylo nalezeno. Připojte kabel, nebo vyberte jiný port."
OUT_OF_RANGE_REASON = "„8 COM8“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."
HEADER = re.compile(rb"CAS ZAPISU : (\d\d:\d\d:\d\d)\r\nZAPIS HODNOT : \r\n")

failures = []


def check(held, what):
    print(("ok: " if held else "FAILED: ") + what, flush=True)
    if not held:
        failures.append(what)
    return held


def wait_for(condition, seconds, pause=0.1):
    """condition's first true value within `seconds`, else its last value."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(pause)


def run(*command, **options):
    return subprocess.run(command, check=True, **options)


def output(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def as_received(sent):
    """The received text once `sent` has arrived: CR as CR LF, LF dropped."""
    return sent.replace(b"\n", b"").replace(b"\r", b"\r\n")


def as_copied(text):
    """How the text box's copy of the received bytes `text` reaches the X clipboard: each byte
    decoded as Windows-1250, byte 0 as ○ and the bytes that code page leaves out as U+FFFD (so
    that the text box hides nothing), each CR LF as one line break."""
    shown = text.replace(b"\r\n", b"\n").decode("cp1250", errors="replace")
    return shown.replace("\0", "\u25cb")


def clipboard():
    copied = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"],
                            capture_output=True, timeout=10)
    return copied.stdout.decode("utf-8", errors="replace") if copied.returncode == 0 else None


def key(*keys):
    run("xdotool", "key", "--delay", "50", *keys)


def copy_received(holds, seconds):
    """Selects all of the text box, which has the focus, and copies it, again and again until
    the clipboard's text `holds` what is wanted or `seconds` have passed; the last text copied."""
    last = None

    def copied_holds():
        nonlocal last
        key("ctrl+a", "ctrl+c")
        last = clipboard()
        return last is not None and holds(last)

    wait_for(copied_holds, seconds, pause=0.2)
    return last


def pixels(image, place):
    """The raw RGB bytes of `place` (left, top, width, height) in the image file."""
    left, top, width, height = place
    return output("convert", image, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                  "-depth", "8", "rgb:-")


def window_pixels(window, folder, place):
    """What the screen shows at `place` in `window`. Taken from the root window: import of a
    window that goes meanwhile (a tooltip) would wait for ever, holding the X server."""
    corner = window_position(window)
    if corner is None:
        return b""
    left, top = corner
    shot = os.path.join(folder, "shot.png")
    run("timeout", "20", "import", "-window", "root", "-crop",
        f"{place[2]}x{place[3]}+{left + place[0]}+{top + place[1]}", "+repage", shot)
    return pixels(shot, (0, 0) + tuple(place[2:]))


def image_size(image):
    return tuple(int(n) for n in output("identify", "-format", "%w %h", image).split())


def alike(shown, wanted, levels):
    return len(shown) == len(wanted) and all(abs(a - b) <= levels for a, b in zip(shown, wanted))


def shows_as(window, folder, place, reference, what, levels=0):
    """Waits until the window's pixels at `place` equal `reference`'s there, each colour within
    `levels` of 255."""
    wanted = pixels(reference, place)
    held = wait_for(lambda: alike(window_pixels(window, folder, place), wanted, levels), 10)
    if not held:
        shutil.copy(os.path.join(folder, "shot.png"), os.path.join(folder, "failed-" + what))
    return held


def visible_windows():
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--class", r"^cd4021-reader\.exe$"],
        capture_output=True, text=True)
    return {int(w) for w in found.stdout.split()}


def window_info(window):
    return subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout


def window_size(window):
    info = window_info(window)
    size = re.search(r"Width: (\d+)\s+Height: (\d+)", info)
    return (int(size[1]), int(size[2])) if size else None


def window_position(window):
    """The window's top left corner on the screen, None once it has gone."""
    corner = re.search(r"Absolute upper-left X: +(-?\d+)\s+Absolute upper-left Y: +(-?\d+)",
                       window_info(window))
    return (int(corner[1]), int(corner[2])) if corner else None


def failing_start():
    """The port text of a start that must fail, and the reason Form1 must give for it.

    Wine gives the machine's own serial devices the COM numbers left free: with COM1 and COM2
    mapped here, five or more of them reach COM7, and the program's number rule gives any port
    past COM7 a free number too, so no number from 1 to 7 is then without a port. There a text
    that reads as port 8 stands in: no open is tried, and the start fails as well."""
    own = [d for pattern in ("/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*")
           for d in glob.glob(pattern)]
    return ("7 COM7", MISSING_REASON) if len(own) < 5 else ("8 COM8", OUT_OF_RANGE_REASON)


def main():
    prefix, simulator, package, reference_program = sys.argv[1:5]
    here = os.path.dirname(os.path.abspath(__file__))
    failing_port, failing_reason = failing_start()
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all")
    run(os.path.join(here, "wine_prefix.sh"))
    work = tempfile.mkdtemp(prefix="cd4021-end-to-end-")
    processes = []
    finished = False
    try:
        program_folder = os.path.join(work, "program")
        shutil.copytree(package, program_folder)
        shutil.copy(reference_program, program_folder)
        references = os.path.join(work, "reference")
        os.mkdir(references)
        with open(os.path.join(work, "stream.bin"), "wb") as stream:
            stream.write(STREAM)
        link = os.path.join(work, "pty")
        processes.append(subprocess.Popen(
            [simulator, "--replay", "stream.bin", "--baud", "9600", "--interval", "50",
             "--count", "1000", "--link", link], cwd=work, stdout=subprocess.DEVNULL))
        if not wait_for(lambda: os.path.islink(link), 10):
            return check(False, "picaxe-sim makes its pty")
        # The registry's mapping of a COM port takes effect when the server starts again.
        run("wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM1", "/d",
            os.readlink(link), "/f", stdout=subprocess.DEVNULL)
        # COM2 a quiet pty of its own, for status_reference's open port, so that the stream
        # from picaxe-sim reaches the program alone and whole.
        quiet, quiet_device = os.openpty()
        run("wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM2", "/d",
            os.ttyname(quiet_device), "/f", stdout=subprocess.DEVNULL)
        os.close(quiet_device)
        # Nothing on COM7 but what Wine gives it (failing_start).
        subprocess.run(["wine", "reg", "delete", r"HKLM\Software\Wine\Ports", "/v", "COM7", "/f"],
                       capture_output=True)
        subprocess.run(["wineserver", "-k"])
        run("wineserver", "-w")
        run(os.path.join(here, "wine_prefix.sh"))

        # The states to compare: 1 after a start that opens a port, 2 after the failing one.
        # Into a file: a pipe would be held open by the prefix's services that Wine starts.
        with open(os.path.join(work, "status_reference.log"), "wb") as log:
            run("wine", os.path.join(program_folder, "status_reference.exe"), references,
                "2 COM2", failing_port, cwd=references, stdout=log, stderr=log)
        os.close(quiet)
        with open(os.path.join(references, "label.txt")) as place_file:
            label = tuple(int(n) for n in place_file.read().split())
        with open(os.path.join(references, "2-tooltip.txt"), encoding="utf-8") as tip_file:
            reason = tip_file.read()
        check(reason == failing_reason,
              f"Form1 explains a start on {failing_port} with: {reason}")

        with open(os.path.join(work, "program.log"), "wb") as log:
            program = subprocess.Popen(["wine", os.path.join(program_folder, "cd4021-reader.exe")],
                                       cwd=work, stdout=log, stderr=log)
        processes.append(program)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", f"^{TITLE}$"],
                               capture_output=True, text=True, timeout=60)
        window = int(found.stdout.split()[0])
        run("xdotool", "windowfocus", "--sync", str(window))
        x, y = window_position(window)

        # The text box has the focus; the tab order goes on to Smazat zápis, Start načítání.
        key("Tab", "Tab", "space")
        check(shows_as(window, work, label, os.path.join(references, "1-window.png"),
                       "port1.png"), "Start načítání on port 1 shows COM ZAPNUT")
        key("shift+Tab", "shift+Tab")
        # Two whole copies in a row, so that one arrived from its first byte, and in order.
        twice = as_copied(as_received(STREAM * 2))
        copied = copy_received(lambda text: twice in text, 60)
        check(twice in (copied or ""),
              "every byte picaxe-sim sent shows, as Windows-1250, in order")

        # From the text box back past Uložit hodnotu to Stop načítání, then to Uložit hodnotu.
        key("shift+Tab", "shift+Tab", "space")
        check(shows_as(window, work, label, os.path.join(references, "0-window.png"),
                       "stopped.png"), "Stop načítání shows COM VYPNUT")
        key("Tab")
        before = time.strftime("%H:%M:%S")
        key("space")
        data = os.path.join(work, "DATA.TXT")
        wait_for(lambda: os.path.exists(data) and HEADER.match(open(data, "rb").read()), 10)
        after = time.strftime("%H:%M:%S")
        with open(data, "rb") as saved_file:
            saved = saved_file.read()
        record = HEADER.match(saved)
        text = saved[record.end():-2] if record and saved.endswith(b"\r\n") else b""
        check(record is not None and before <= record[1].decode() <= after,
              "DATA.TXT starts with the time of the save, hh:mm:ss")
        whole = as_received(STREAM)
        repeated = whole * (len(text) // len(whole) + 2)
        check(whole in text and text in repeated and not HEADER.search(saved, 1),
              "DATA.TXT holds one record of what was received, byte for byte")
        key("Tab")
        copied = copy_received(lambda copied: copied == as_copied(text), 10)
        check(copied == as_copied(text), "the text box holds what was saved, byte for byte")

        # From the text box on to the port box: type the failing port, back to Start načítání.
        key(*["Tab"] * 8, "ctrl+a")
        run("xdotool", "type", "--delay", "50", failing_port)
        key(*["shift+Tab"] * 6, "space")
        check(shows_as(window, work, label, os.path.join(references, "2-window.png"),
                       "failed.png"), f"Start načítání on {failing_port} shows COM CHYBA")
        # The pointer comes to rest on the label. Qt asks for a tooltip 700 ms after the last move
        # within the control, not at the pointer's entry: so it enters, moves by a pixel and
        # rests, and does so again every two seconds until the tooltip shows.
        shown_before = visible_windows()
        tip_reference = os.path.join(references, "2-tooltip.png")
        tip_size = image_size(tip_reference)
        middle = (x + label[0] + label[2] // 2, y + label[1] + label[3] // 2)
        looks = 0

        def tooltips():
            nonlocal looks
            if looks % 10 == 0:
                for dx in (0, 1):
                    run("xdotool", "mousemove", str(middle[0] + dx), str(middle[1]))
            looks += 1
            return [w for w in visible_windows() - shown_before if window_size(w) == tip_size]

        tips = wait_for(tooltips, 10, pause=0.2)
        # On the screen the tooltip's antialiased letters come out a few levels off Qt's own
        # drawing of the same tooltip (at most 6 of 255 were seen; its background and geometry
        # are exact), likely as Qt fades it in through a layered window, which Wine draws on its
        # own; another text differs by far more.
        check(bool(tips) and shows_as(tips[0], work, (0, 0) + tip_size, tip_reference,
                                      "tooltip.png", levels=16),
              "pointing at the status shows the reason in its tooltip")

        # On from Start načítání past the settings to Ukončit program.
        key(*["Tab"] * 7, "space")
        try:
            check(program.wait(30) == 0, "Ukončit program ends the program")
        except subprocess.TimeoutExpired:
            check(False, "Ukončit program ends the program")
        finished = True
    finally:
        for process in processes:
            process.kill()
            process.wait()
        subprocess.run(["wineserver", "-k"], capture_output=True)
        if failures or not finished:
            print("kept for a look: " + work)
        else:
            shutil.rmtree(work)
    return not failures


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
