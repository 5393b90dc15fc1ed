#!/usr/bin/env python3
"""Fails when a test skipped itself and is not on the allow-list.

Usage: check_skipped.py JUNIT_XML ALLOW_LIST

CTest counts a GoogleTest test that called GTEST_SKIP as passed; its output says
"[  SKIPPED ]". A skip hides a behaviour that was never checked, so each one must be named
on the allow-list (one test name a line, `#` starts a comment) with the reason beside it.
"""

import sys
import xml.etree.ElementTree as ElementTree

SKIPPED = "[  SKIPPED ]"


def allowed_names(path):
    with open(path, encoding="utf-8") as f:
        return {line.split("#", 1)[0].strip() for line in f} - {""}


def skipped_tests(junit_path):
    root = ElementTree.parse(junit_path).getroot()
    for case in root.iter("testcase"):
        output = "".join(node.text or "" for node in case.iter() if node.tag in ("system-out", "system-err"))
        if case.get("status") == "skipped" or case.find("skipped") is not None or SKIPPED in output:
            yield case.get("name", "?")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    allowed = allowed_names(sys.argv[2])
    unexpected = sorted(name for name in skipped_tests(sys.argv[1]) if name not in allowed)
    for name in unexpected:
        print(f"skipped, and not on {sys.argv[2]}: {name}")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
