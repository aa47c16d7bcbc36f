"""The standings' filters as the pages' and the API's query strings give them: period (day,
week, month, all), team, program, proof (verified or all) and page. A value that is none of
these is refused, never passed on."""

from . import periods
from .builds import PROGRAMS
from .replay_header import TEAMS
from .standings import Selection

PROOFS = ("all", "verified")
MAX_PAGE = 100_000


class BadQuery(ValueError):
    pass


def _choice(args, name, allowed, default):
    value = args.get(name, default)
    if value in ("", "any") and default is None:
        return None
    if value not in allowed and value != default:
        raise BadQuery(f"{name} must be one of: {', '.join(allowed)}")
    return value


def selection(args) -> Selection:
    proof = "verified" if args.get("only") == "verified" else "all"  # the page's older address
    return Selection(period=_choice(args, "period", periods.PERIODS, periods.ALL),
                     team=_choice(args, "team", TEAMS, None),
                     program=_choice(args, "program", PROGRAMS, None),
                     proof=_choice(args, "proof", PROOFS, proof))


def page(args) -> int:
    text = args.get("page", "1")
    if not text.isdigit() or not 1 <= int(text) <= MAX_PAGE:
        raise BadQuery(f"page must be a number from 1 to {MAX_PAGE}")
    return int(text)


def as_args(selection: Selection, **more) -> dict:
    """The query of a selection, leaving out what is the default."""
    args = {}
    if selection.period != periods.ALL:
        args["period"] = selection.period
    if selection.team:
        args["team"] = selection.team
    if selection.program:
        args["program"] = selection.program
    if selection.proof != "all":
        args["proof"] = selection.proof
    args.update({k: v for k, v in more.items() if v is not None})
    return args
