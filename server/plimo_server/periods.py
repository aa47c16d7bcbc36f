"""The competition's periods: today, this week, this month and all time, as UTC days, ISO weeks
(from Monday) and calendar months. A period is named by its kind and the date it starts on, so
its name sorts with time; registrations carry their UTC time as ISO 8601 text, so a period is
the registrations received at or after its start."""

import datetime

DAY, WEEK, MONTH, ALL = "day", "week", "month", "all"
PERIODS = (DAY, WEEK, MONTH, ALL)


def utc_now() -> datetime.datetime:
    return datetime.datetime.now(datetime.timezone.utc)


def as_utc(moment) -> datetime.datetime:
    """A datetime, or the ISO text the server stores, in UTC."""
    if isinstance(moment, str):
        moment = datetime.datetime.fromisoformat(moment)
    if moment.tzinfo is None:
        moment = moment.replace(tzinfo=datetime.timezone.utc)
    return moment.astimezone(datetime.timezone.utc)


def start_of(period: str, moment) -> datetime.date:
    """The first day of the period that holds the moment; None for all time."""
    day = as_utc(moment).date()
    if period == DAY:
        return day
    if period == WEEK:
        return day - datetime.timedelta(days=day.weekday())
    if period == MONTH:
        return day.replace(day=1)
    if period == ALL:
        return None
    raise ValueError(f"not a period: {period!r}")


def key(period: str, moment) -> str:
    """The period's name: "all", or "day:2024-05-06", "week:2024-05-06", "month:2024-05-01"."""
    start = start_of(period, moment)
    return ALL if start is None else f"{period}:{start.isoformat()}"


def _next_start(period: str, start: datetime.date) -> datetime.date:
    if period == DAY:
        return start + datetime.timedelta(days=1)
    if period == WEEK:
        return start + datetime.timedelta(days=7)
    return (start.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)


def bounds(period: str, moment):
    """(since, until) as stored time text: the period holds the registrations received at or
    after since and before until (None: no end)."""
    start = start_of(period, moment)
    if start is None:
        return "", None

    def text(day):
        return datetime.datetime.combine(day, datetime.time(), datetime.timezone.utc).isoformat(
            timespec="seconds")
    return text(start), text(_next_start(period, start))
