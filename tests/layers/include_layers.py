#!/usr/bin/env python3
"""Fails when production code includes a header it should not see.

Usage: include_layers.py SOURCE_ROOT LAYERS_TSV [LIBRARY_DIR=LAYER,LAYER,...]...

LAYERS_TSV is written when CMake configures (tests/layers/CMakeLists.txt): one line per
production target with its type, its directory, its sources and the directories of the
libraries it links, directly or passed on. A library owns the files of its directory and
those below it; an executable owns the sources it lists. A file may include:
  - headers of the library that owns it, of the libraries its target links and of the
    directories whose sources its target builds;
  - POSIX headers only in src/vantrel/base and src/vantrel/platform (tools may use them too).
Inside a library, its layers: each LIBRARY_DIR=... argument names the library's folders
from the bottom up ("." for the files of LIBRARY_DIR itself). A file there may include
headers of its own layer and the layers below, never above; a folder left out of the
list is a fault, so a new one is given its place.
Tests are not checked: they may include anything.
"""
import os
import re
import sys

# Include roots the targets add, in the order a quoted include is looked up after the
# including file's own directory.
INCLUDE_ROOTS = ("src", "tools", "tests")

# POSIX and Linux headers; the standard C and C++ headers are everyone's.
POSIX_HEADER = re.compile(
    r"^(unistd|fcntl|poll|termios|pty|utmp|dirent|pwd|grp|dlfcn|netdb|spawn|sched|"
    r"semaphore|syslog|libgen|fnmatch|glob|wordexp|pthread|signal|utime|mqueue)\.h$"
    r"|^(sys|netinet|arpa|linux|asm)/")

# Files that break a rule on purpose: (file, included header) -> why.
KNOWN_EXCEPTIONS = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table(path):
    libraries, executables = [], []
    with open(path, encoding="utf-8") as table:
        for line in table:
            name, kind, directory, sources, visible = line.rstrip("\n").split("\t")
            target = {
                "name": name,
                "dir": os.path.normpath(directory),
                "sources": {os.path.normpath(s) for s in sources.split("|") if s},
                "visible": {os.path.normpath(d) for d in visible.split("|") if d},
            }
            (libraries if kind == "STATIC_LIBRARY" else executables).append(target)
    return libraries, executables


def inside(path, directory):
    return path == directory or path.startswith(directory + os.sep)


def library_of(path, libraries):
    """The library whose directory holds PATH most closely, or None."""
    holders = [lib for lib in libraries if inside(path, lib["dir"])]
    return max(holders, key=lambda lib: len(lib["dir"]), default=None)


def owner_of(path, libraries, executables):
    for target in libraries + executables:
        if path in target["sources"]:
            return target
    return library_of(path, libraries)


def resolve(root, including, header):
    for base in [os.path.dirname(including)] + [os.path.join(root, r) for r in INCLUDE_ROOTS]:
        candidate = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(candidate):
            return candidate
    return None


def production_files(root):
    for top in ("src", "tools"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")) and not name.endswith("_test.cpp"):
                    yield os.path.normpath(os.path.join(directory, name))


def read_library_layers(root, arguments):
    """{library directory: [layer folder, ...] from the bottom up}."""
    layers = {}
    for argument in arguments:
        directory, _, order = argument.partition("=")
        layers[os.path.normpath(os.path.join(root, directory))] = order.split(",")
    return layers


def layer_of(path, directory, order):
    """The index of PATH's layer in ORDER, or None for a folder of no layer."""
    relative = os.path.relpath(os.path.dirname(path), directory)
    folder = relative.split(os.sep)[0]
    return order.index(folder) if folder in order else None


def layer_fault(root, path, found, layers):
    """Why PATH may not include FOUND by the layers inside their library, or None."""
    for directory, order in layers.items():
        if not inside(path, directory) or not inside(found, directory):
            continue
        mine, theirs = layer_of(path, directory, order), layer_of(found, directory, order)
        name = os.path.relpath(directory, root)

        def layer(index):
            return name if order[index] == "." else f"{name}/{order[index]}"

        if mine is None:
            return f"{os.path.dirname(os.path.relpath(path, root))} is in no layer of {name}"
        if theirs is None:
            return f"{os.path.dirname(os.path.relpath(found, root))} is in no layer of {name}"
        if theirs > mine:
            return (f"{layer(theirs)} is above {layer(mine)} "
                    f"(the layers, bottom up: {', '.join(order)})")
    return None


def main():
    root, table = os.path.abspath(sys.argv[1]), sys.argv[2]
    libraries, executables = read_table(table)
    layers = read_library_layers(root, sys.argv[3:])
    posix_allowed = [os.path.join(root, "src", "vantrel", "base"),
                     os.path.join(root, "src", "vantrel", "platform"),
                     os.path.join(root, "tools")]
    faults, used_exceptions = [], set()
    for path in production_files(root):
        owner = owner_of(path, libraries, executables)
        if owner is None:
            continue  # built by no production target (a test helper or a left-over)
        # A program that builds another directory's sources into itself (a benchmark on
        # the end-to-end tests' harness) sees their headers too.
        seen = {owner["dir"]} | owner["visible"] | {os.path.dirname(s) for s in owner["sources"]}
        posix_here = any(inside(path, d) for d in posix_allowed)
        relative = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, header = match.group(1) == '"', match.group(2)
                where = f"{relative}:{number}: {owner['name']} includes {header}"
                exception = KNOWN_EXCEPTIONS.get((relative, header))
                if exception:
                    used_exceptions.add((relative, header))
                    continue
                if quoted:
                    found = resolve(root, path, header)
                    if found is None:
                        continue  # a generated header or one of a package's
                    wrong_layer = layer_fault(root, path, found, layers)
                    if wrong_layer:
                        faults.append(f"{where}: {wrong_layer}")
                        continue
                    library = library_of(found, libraries)
                    if library is not None and library["dir"] in seen:
                        continue
                    if library is None and os.path.dirname(found) in seen:
                        continue
                    if library is None:
                        whose = os.path.relpath(found, root)
                        faults.append(f"{where}: {whose} is in no library it links")
                    else:
                        whose = library["name"]
                        faults.append(f"{where}: that is {whose}'s, which it does not link")
                elif POSIX_HEADER.search(header) and not posix_here:
                    faults.append(f"{where}: POSIX headers belong in src/vantrel/base or src/vantrel/platform")
    for stale in sorted(set(KNOWN_EXCEPTIONS) - used_exceptions):
        faults.append(f"{stale[0]}: the known exception for {stale[1]} no longer applies")
    for fault in faults:
        print(fault)
    if not libraries:
        print("no libraries in the layer table")
        return 1
    print(f"{len(faults)} include faults in the production code of "
          f"{len(libraries)} libraries and {len(executables)} programs")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
