#!/usr/bin/python3
"""Prints what Python's icalendar reads in an .ics file: one line a property,
COMPONENT<TAB>NAME<TAB>VALUE<TAB>PARAMS (params as NAME=VALUE joined by ';'), text values unescaped."""
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
for component in calendar.walk():
    for name, values in component.items():
        for value in values if isinstance(values, list) else [values]:
            if isinstance(value, str):
                text = str(value)
            else:
                text = value.to_ical()
                text = text.decode() if isinstance(text, bytes) else str(text)
            params = ";".join(f"{k}={v}" for k, v in sorted(getattr(value, "params", {}).items()))
            print(f"{component.name}\t{name}\t{text}\t{params}".replace("\n", "\\n"))
