"""Reads an iCalendar file with the icalendar parser and checks what calendar programs rely on.

Exit 0: valid. Exit 1: the problems, one a line. Exit 3: the parser is not installed.
With --probe in place of a file: exit 0 when the parser is there.
"""
import datetime
import sys

try:
    import icalendar
except ImportError:
    sys.exit(3)


def as_date(value):
    return value if not isinstance(value, datetime.datetime) else value.date()


def problems(data):
    calendars = icalendar.Calendar.from_ical(data, multiple=True)
    if len(calendars) != 1:
        yield "%d calendars in the file" % len(calendars)
    for cal in calendars:
        for n, event in enumerate(cal.walk("VEVENT")):
            name = "event %d (%s)" % (n + 1, event.get("SUMMARY", ""))
            # The parser keeps going past a broken line of an event and files it here.
            for prop, error in event.errors:
                yield "%s: %s: %s" % (name, prop, error)
            for prop in ("UID", "DTSTAMP", "DTSTART", "DTEND"):
                if prop not in event:
                    yield "%s has no %s" % (name, prop)
            if "DTSTART" in event and "DTEND" in event:
                try:
                    start, end = event.decoded("DTSTART"), event.decoded("DTEND")
                except (ValueError, AttributeError) as e:
                    yield "%s: unreadable dates: %s" % (name, e)
                    continue
                if not as_date(start) < as_date(end):
                    yield "%s: DTEND %s is not after DTSTART %s" % (name, end, start)


def main():
    if sys.argv[1] == "--probe":
        sys.exit(0)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        found = list(problems(data))
    except ValueError as e:
        found = ["not readable as iCalendar: %s" % e]
    for p in found:
        print(p)
    sys.exit(1 if found else 0)


main()
