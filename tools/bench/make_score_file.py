#!/usr/bin/env python3
"""Writes a SCORE.DAT of COUNT records for the purge benchmark: every other record was
played in the last 29 days, the rest between 30 days and ten years ago, so a purge of
30 days keeps half of them. Usage: make_score_file.py COUNT PATH"""
import datetime
import random
import struct
import sys


def record(name, played):
    date = played.strftime("%m-%d-%y").encode()
    return name.ljust(30).encode()[:30] + date + struct.pack("<hhhh", 25, 20, 80, 115) + bytes(18)


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    today = datetime.date.today()
    chance = random.Random(1)
    with open(path, "wb") as out:
        for n in range(count):
            age = chance.randrange(0, 30) if n % 2 == 0 else chance.randrange(30, 3650)
            out.write(record("Caller %06d" % n, today - datetime.timedelta(days=age)))


if __name__ == "__main__":
    main()
