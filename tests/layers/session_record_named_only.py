#!/usr/bin/env python3
"""Fails when a header that passes a Door on brings the whole session record with it.

Usage: session_record_named_only.py COMPILER SOURCE_ROOT

Most of the tree includes door.h and the terminal's and the supervision's headers, and
only some of those files read a field of the session; a header that includes
session_record.h, however indirectly, makes every file that includes it rebuild when
the record changes. The preprocessor follows every include as a build would, so an
include hidden three headers down is found too.

Headers that may bring the record, and why:
  - door/session_record.h itself;
  - door/dropfiles/: the drop files' readers and writers lay the record's fields out
    in their tables, and only the start-up includes them;
  - door/launch/run_door.h: a door's play(Door&) reads the session, and the guide's
    door includes only run_door.h and the printing headers.
"""
import concurrent.futures
import os
import subprocess
import sys

RECORD = "vantrel/door/session_record.h"
CHECKED = ("src/vantrel", "src/game", "src/records", "src/league", "src/purge")
ALLOWED_DIRS = ("src/vantrel/door/dropfiles",)
ALLOWED = {"src/vantrel/door/session_record.h", "src/vantrel/door/launch/run_door.h"}


def headers(root):
    for top in CHECKED:
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(".h"):
                    yield os.path.relpath(os.path.join(directory, name), root)


def allowed(header):
    return header in ALLOWED or any(
        header.startswith(directory + "/") for directory in ALLOWED_DIRS)


def brings_record(compiler, root, header):
    """The header's own includes as the preprocessor follows them, system ones left out."""
    result = subprocess.run(
        [compiler, "-std=c++20", "-x", "c++", "-I", os.path.join(root, "src"), "-MM", "-MG",
         os.path.join(root, header)],
        capture_output=True, text=True, timeout=60, check=False)
    if result.returncode != 0:
        return None, result.stderr.strip()
    return RECORD in result.stdout.replace("\\\n", " ").split(":", 1)[-1], ""


def main():
    compiler, root = sys.argv[1], os.path.abspath(sys.argv[2])
    checked = [h for h in headers(root) if not allowed(h)]
    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        answers = pool.map(lambda h: (h, *brings_record(compiler, root, h)), checked)
        for header, brings, error in answers:
            if brings is None:
                faults.append(f"{header}: the preprocessor failed: {error}")
            elif brings:
                faults.append(f"{header} includes {RECORD}: name the record through "
                              "vantrel/door/door_fwd.h and include it where a field is used")
    for fault in faults:
        print(fault)
    print(f"{len(checked)} headers checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
