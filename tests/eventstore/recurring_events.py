#!/usr/bin/python3
"""Prints the occurrences that python3-recurring-ical-events finds in .ics files.

Usage: recurring_events.py FROM TO ZONE FILE...
FROM and TO are UTC seconds since the epoch; ZONE is the IANA zone in which floating times
and dates are read. Prints a JSON array with one object per line:
{"file": FILE, "start": SECONDS, "end": SECONDS}; a file that cannot be read gives
{"file": FILE, "error": TEXT}.
"""
import datetime
import json
import sys
import zoneinfo

import icalendar
import recurring_ical_events


def seconds(value, zone):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is None:
            value = value.replace(tzinfo=zone)
        return int(value.timestamp())
    return int(datetime.datetime(value.year, value.month, value.day, tzinfo=zone).timestamp())


def occurrences(path, start, end, zone):
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    for event in recurring_ical_events.of(calendar, components=["VEVENT"]).between(start, end):
        begin = event["DTSTART"].dt
        finish = event["DTEND"].dt if "DTEND" in event else begin
        yield {"file": path, "start": seconds(begin, zone), "end": seconds(finish, zone)}


def main(arguments):
    start = datetime.datetime.fromtimestamp(int(arguments[0]), datetime.timezone.utc)
    end = datetime.datetime.fromtimestamp(int(arguments[1]), datetime.timezone.utc)
    zone = zoneinfo.ZoneInfo(arguments[2])
    records = []
    for path in arguments[3:]:
        try:
            records.extend(occurrences(path, start, end, zone))
        except Exception as error:  # a file the package cannot read: reported, not fatal
            records.append({"file": path, "error": str(error).replace("\n", " ")})
    print("[")
    print(",\n".join(json.dumps(record) for record in records))
    print("]")


if __name__ == "__main__":
    main(sys.argv[1:])
