#!/usr/bin/python3
"""Writes a calendar folder of hostile .ics files: each one alone once froze or crashed a
reader (rules that repeat every second, zones that change every second, thousands of EXDATEs,
thousands of zones, huge lines and files, counts in the billions).

Usage: make_hostile_files.py FOLDER [--small]
--small leaves out the files over a megabyte and writes fewer of the many-file kinds (for a
fuzzer's seed corpus).
"""
import os
import sys

HEADER = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//hostile//EN\r\n"
FOOTER = "END:VCALENDAR\r\n"


def event(uid, lines):
    return ("BEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:%s\r\n" % (uid, uid)
            + "".join(line + "\r\n" for line in lines) + "END:VEVENT\r\n")


def zone(tzid, rule="FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", offset="+0200"):
    return ("BEGIN:VTIMEZONE\r\nTZID:%s\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:%s\r\n"
            "DTSTART:19700329T020000\r\nRRULE:%s\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:%s\r\n"
            "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
            "END:STANDARD\r\nEND:VTIMEZONE\r\n" % (tzid, offset, rule, offset))


def write(folder, name, body):
    with open(os.path.join(folder, name), "w", newline="") as file:
        file.write(HEADER + body + FOOTER)


def main(arguments):
    folder = arguments[0]
    small = "--small" in arguments[1:]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "displayname"), "w") as file:
        file.write("Hostile\n")

    write(folder, "secondly-zone.ics", zone("Hostile/Secondly", "FREQ=SECONDLY")
          + event("secondly-zone", ["DTSTART;TZID=Hostile/Secondly:20240410T100000", "DURATION:PT1H"]))
    for index in range(3 if small else 200):
        write(folder, "secondly-%03d.ics" % index,
              event("secondly-%d" % index, ["DTSTART:20000101T000000Z", "RRULE:FREQ=SECONDLY"]))
    exdates = ["EXDATE:200001%02dT%02d%02d00Z" % (1 + n // 1440, n // 60 % 24, n % 60) for n in range(5000)]
    write(folder, "exdates.ics", event("exdates", ["DTSTART:20000101T000000Z", "RRULE:FREQ=SECONDLY"] + exdates))
    write(folder, "counted.ics",
          event("counted", ["DTSTART:20000101T000000Z", "RRULE:FREQ=SECONDLY;COUNT=1000000000"]))
    write(folder, "every-second-of-the-year.ics",
          event("every-second", ["DTSTART:20000101T000000Z",
                                 "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYHOUR=" +
                                 ",".join(str(h) for h in range(24)) + ";BYMINUTE=" +
                                 ",".join(str(m) for m in range(60))]))
    write(folder, "rscale.ics",
          event("rscale", ["DTSTART:20240410T100000Z", "RRULE:RSCALE=HEBREW;FREQ=MONTHLY;INTERVAL=1"]))
    write(folder, "unknown-rscale.ics",
          event("unknown-rscale", ["DTSTART:20240410T100000Z", "RRULE:RSCALE=NOSUCH;FREQ=DAILY"]))
    write(folder, "long-duration.ics",
          event("long-duration", ["DTSTART:20240410T100000Z", "DURATION:P99999999W", "RRULE:FREQ=DAILY"]))
    for index in range(5 if small else 300):
        write(folder, "zone-%03d.ics" % index,
              zone("Hostile/Zone-%d" % index, offset="+%02d%02d" % (index // 60 % 14, index % 60))
              + event("zone-%d" % index, ["DTSTART;TZID=Hostile/Zone-%d:20240410T100000" % index,
                                          "RRULE:FREQ=DAILY"]))
    write(folder, "many-overrides.ics",
          event("overridden", ["DTSTART:20240401T100000Z", "RRULE:FREQ=MINUTELY"])
          + "".join(event("overridden", ["RECURRENCE-ID:20240401T%02d%02d00Z" % (n // 60, n % 60),
                                         "DTSTART:20240402T100000Z"]) for n in range(1000)))
    if not small:
        write(folder, "long-line.ics", event("long-line", ["DTSTART:20240410T100000Z",
                                                           "DESCRIPTION:" + "x" * (4 << 20)]))
        write(folder, "huge.ics", "".join(
            event("huge-%d" % n, ["DTSTART:20240410T100000Z", "DESCRIPTION:" + "y" * 200]) for n in range(40000)))


if __name__ == "__main__":
    main(sys.argv[1:])
