#!/usr/bin/env python3
"""Plays one one-question game through the real door on a pseudo-terminal, as a caller
of the board whose door directory is given, and goes through the standings (the
league board too, when the directory holds LEAGUE.CFG) to the goodbye.
Usage: play_game.py QZM DOOR_DIR MASTER_DAT SCREENS_DIR CALLER_NAME
Writes QZM.CFG and DOOR.SYS (users directory USERS) when the directory has none, and
exits non-zero when the door does not show what it should."""
import os
import pty
import select
import shutil
import subprocess
import sys
import time


def door_files(path, master, screens, caller):
    os.makedirs(os.path.join(path, "USERS"), exist_ok=True)
    if not os.path.exists(os.path.join(path, "MASTER.DAT")):
        shutil.copy(master, os.path.join(path, "MASTER.DAT"))
        shutil.copytree(screens, os.path.join(path, "SCREENS"))
    cfg = ["DOOR.SYS", "League Board", "Sam", "Sysop", "0", "0", "1", "BULLETIN.ANS",
           "BULLETIN.TXT", "N"]
    with open(os.path.join(path, "QZM.CFG"), "wb") as f:
        f.write(b"".join(line.encode() + b"\r\n" for line in cfg))
    door_sys = ["COM1:", "19200", "8", "1", "19200", "Y", "N", "N", "Y", caller,
                "Town", "555", "555", "X", "110", "42", "12/19/26", "2700", "45", "GR", "24",
                "N", "1", "1", "12/31/99", "7", "Z", "3", "5", "0", "1024", "01/01/70", "C:\\BBS",
                "C:\\BBS", "Sam Sysop", "Bench", "00:00", "N", "Y", "Y", "7", "0", "12/19/26",
                "20:00", "19:00", "9999", "0", "120", "340", "Bench", "3", "12"]
    with open(os.path.join(path, "DOOR.SYS"), "wb") as f:
        f.write(b"".join(line.encode() + b"\r\n" for line in door_sys))


class Caller:
    def __init__(self, master):
        self.master = master
        self.received = b""
        self.matched = 0

    def wait_for(self, text, timeout=30):
        text = text.encode()
        deadline = time.monotonic() + timeout
        while True:
            at = self.received.find(text, self.matched)
            if at >= 0:
                self.matched = at + len(text)
                return
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                sys.exit("timed out waiting for %r" % text)
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                sys.exit("line closed waiting for %r" % text)
            if b"\x1b[6n" in chunk:
                os.write(self.master, b"\x1b[1;1R")
            self.received += chunk

    def type(self, keys):
        os.write(self.master, keys.encode())


def main():
    qzm, path, master_dat, screens, caller_name = sys.argv[1:6]
    door_files(path, master_dat, screens, caller_name)
    master, slave = pty.openpty()
    door = subprocess.Popen([qzm, "QZM.CFG", "--device", os.ttyname(slave), "--local-console", "off"],
                            cwd=path, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        caller = Caller(master)
        caller.wait_for("to Continue")
        caller.type("\r")
        caller.wait_for("Would you like instructions?")
        caller.type("n")
        caller.wait_for(" Select one [")
        caller.type("8")
        caller.wait_for(" Enter your guess")
        caller.type("1")
        caller.wait_for("to Continue")  # the end-of-game notice
        caller.type("\r")
        caller.wait_for("=- Zavuri Vodedov -=")
        caller.wait_for("to Continue")
        caller.type("\r")
        if os.path.exists(os.path.join(path, "LEAGUE.CFG")):
            caller.wait_for("=- League Standings -=")
            caller.wait_for("to Continue")
            caller.type("\r")
        deadline = time.monotonic() + 30
        while door.poll() is None and time.monotonic() < deadline:
            if select.select([master], [], [], 0.2)[0]:
                try:
                    os.read(master, 65536)
                except OSError:
                    break
        if door.wait(timeout=5) != 0:
            sys.exit("the door ended with %d" % door.returncode)
    finally:
        if door.poll() is None:
            door.kill()
            door.wait()
        os.close(master)
        os.close(slave)


if __name__ == "__main__":
    main()
