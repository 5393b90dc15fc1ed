#!/usr/bin/python3
"""Prints the starts that python3-dateutil finds for repeat rules, on the wall clock.

Usage: rule_starts.py FILE
FILE holds one rule a line: NAME, DTSTART (YYYYMMDDTHHMMSS or YYYYMMDD), the RRULE value
and the latest start looked for (same form), separated by tabs. Prints one line a rule:
NAME, a tab, and its starts up to the latest (at most 60) as YYYYMMDDTHHMMSS separated by
spaces; "NAME<tab>!" when the package cannot step the rule within a twentieth of a second.
"""
import datetime
import signal
import sys

from dateutil import rrule


def parse(text):
    if "T" in text:
        return datetime.datetime.strptime(text, "%Y%m%dT%H%M%S")
    return datetime.datetime.strptime(text, "%Y%m%d")


class TooSlow(Exception):
    pass


def too_slow(signum, frame):
    raise TooSlow()


def starts(dtstart, rule, latest):
    found = []
    for start in rrule.rrulestr(rule, dtstart=dtstart):
        if start > latest or len(found) >= 60:
            break
        found.append(start.strftime("%Y%m%dT%H%M%S"))
    return found


def main(path):
    signal.signal(signal.SIGALRM, too_slow)
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            name, dtstart, rule, latest = line.rstrip("\n").split("\t")
            signal.setitimer(signal.ITIMER_REAL, 0.05)
            try:
                print(name + "\t" + " ".join(starts(parse(dtstart), rule, parse(latest))))
            except (TooSlow, ValueError):
                print(name + "\t!")
            finally:
                signal.setitimer(signal.ITIMER_REAL, 0)


if __name__ == "__main__":
    main(sys.argv[1])
