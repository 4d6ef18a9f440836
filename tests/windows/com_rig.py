#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a Windows test program under Wine with COM ports that are pseudo-terminals fed from here.

    com_rig.py PROGRAM.exe [ARGUMENT...]

Each port of PORTS is a pty whose device side Wine opens as that COM port, through a link that
stays while the pty is replaced (an unplug and a replug). The program asks for bytes, unplugs and
line settings over a TCP connection to 127.0.0.1 (its port in COM_RIG_PORT), one line a request:

    send COM3 HEX        the bytes, written into the pty at once         -> ok
    stream COM3 COUNT    COUNT bytes of the pattern (i * 7 + i // 256) % 256, from a thread of
                         their own, as a device goes on sending while it is read   -> ok
    unplug COM3          the pty closed and its link removed              -> ok
    replug COM3          a new pty behind the same link                   -> ok
    hold COM3            the device side opened here, exclusively (TIOCEXCL)   -> ok
    release COM3                                                          -> ok
    line COM3            the settings Wine put on the pty: "SPEED STOPBITS"
    sentback COM3        "yes" when anything was written into the pty by the program, else "no"

Wine reads its COM ports from the registry when its server starts, so the rig sets them in the
prefix (WINEPREFIX, made when missing) and restarts the server first. Run as root, Wine runs
without CAP_SYS_ADMIN, which would let it open a pty that another program holds exclusively.
"""
import fcntl
import os
import select
import socket
import subprocess
import sys
import tempfile
import termios
import threading

PORTS = ("COM3", "COM12")  # one of the own numbers, one that must take a free number


class Device:
    def __init__(self, folder, name):
        self.link = os.path.join(folder, name.lower())
        self.controller = -1
        self.held = -1
        self.written = 0
        self.plug()

    def plug(self):
        self.controller, device = os.openpty()
        path = os.ttyname(device)
        os.close(device)
        if os.path.lexists(self.link):
            os.unlink(self.link)
        os.symlink(path, self.link)

    def unplug(self):
        self.release()
        os.close(self.controller)
        self.controller = -1
        os.unlink(self.link)

    def hold(self):
        self.held = os.open(self.link, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        fcntl.ioctl(self.held, termios.TIOCEXCL)

    def release(self):
        if self.held >= 0:
            fcntl.ioctl(self.held, termios.TIOCNXCL)  # the pty's flag outlives the descriptor
            os.close(self.held)
            self.held = -1

    def send(self, data):
        view = memoryview(data)
        while view:
            view = view[os.write(self.controller, view):]

    def stream(self, count):
        pattern = bytes((i * 7 + i // 256) % 256 for i in range(count))
        threading.Thread(target=self.send, args=(pattern,), daemon=True).start()

    def line(self):
        attributes = termios.tcgetattr(self.controller)
        speeds = {getattr(termios, n): int(n[1:]) for n in dir(termios)
                  if n.startswith("B") and n[1:].isdigit()}
        stop_bits = 2 if attributes[2] & termios.CSTOPB else 1
        return "%d %d" % (speeds.get(attributes[5], 0), stop_bits)

    def sent_back(self):
        readable, _, _ = select.select([self.controller], [], [], 0)
        return "yes" if readable else "no"


def serve(listener, devices):
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=answer, args=(connection, devices), daemon=True).start()


def answer(connection, devices):
    with connection, connection.makefile("rwb", buffering=0) as stream:
        for request in stream:
            words = request.decode().split()
            device = devices[words[1].upper()]
            command = words[0]
            if command == "send":
                device.send(bytes.fromhex(words[2]))
            elif command == "stream":
                device.stream(int(words[2]))
            elif command in ("unplug", "replug", "hold", "release"):
                {"unplug": device.unplug, "replug": device.plug, "hold": device.hold,
                 "release": device.release}[command]()
            reply = {"line": device.line, "sentback": device.sent_back}.get(command, lambda: "ok")()
            stream.write((reply + "\n").encode())


def wine_environment(folder):
    env = dict(os.environ, WINEDEBUG="-all")
    env.setdefault("WINEPREFIX", os.path.join(folder, "prefix"))
    return env


def set_up_ports(env, devices):
    def run(*command):
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.isdir(env["WINEPREFIX"]):
        run("wineboot", "-i")
    run("wine", "reg", "delete", r"HKLM\Software\Wine\Ports", "/f")
    run("wine", "reg", "delete", r"HKLM\HARDWARE\DEVICEMAP\SERIALCOMM", "/f")
    for name, device in devices.items():
        run("wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", name, "/d", device.link, "/f")
    run("wineserver", "-k")


def main():
    unprivileged = ["setpriv", "--bounding-set=-sys_admin"] if os.geteuid() == 0 else []
    with tempfile.TemporaryDirectory(prefix="com-rig-") as folder:
        env = wine_environment(folder)
        devices = {name: Device(folder, name) for name in PORTS}
        set_up_ports(env, devices)
        # The server started here, quiet: a pty that Wine opens becomes its controlling
        # terminal, and an unplug hangs it up, which it answers with a dump of its objects.
        subprocess.run(unprivileged + ["wineserver", "-p2"], env=env, stderr=subprocess.DEVNULL)
        listener = socket.create_server(("127.0.0.1", 0))
        threading.Thread(target=serve, args=(listener, devices), daemon=True).start()
        env["COM_RIG_PORT"] = str(listener.getsockname()[1])
        status = subprocess.run(unprivileged + ["wine"] + sys.argv[1:], env=env).returncode
        subprocess.run(["wineserver", "-k"], env=env)
        return status


if __name__ == "__main__":
    sys.exit(main())
