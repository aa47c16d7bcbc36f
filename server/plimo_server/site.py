"""The competition's public pages: the home page, the standings with their filters and pages,
"find me" for a logged-in member, each member's public page, the record history and its Atom
feed. None of them reads the session (but "find me", which is never cached), so each answer is
the same for everyone: an ETag, a short Cache-Control, and the reverse proxy's micro-cache."""

from pathlib import Path
from urllib.parse import quote, urlencode

from flask import Blueprint, make_response, redirect, render_template, request, send_file

from . import feed, periods, query_args, standings
from .caching import public, timed
from .periods import utc_now
from .records import OVERALL
from .replay_header import TEAMS
from .request_state import get_db
from .pages import logged_in_member
from .standings import Selection

bp = Blueprint("site", __name__)

PERIOD_LABELS = ((periods.DAY, "Today"), (periods.WEEK, "This week"),
                 (periods.MONTH, "This month"), (periods.ALL, "All time"))
TEAM_LABELS = ((None, "Every team"), ("gamer", "Gamers"), ("business", "Business"))
PROGRAM_LABELS = ((None, "Every program"), ("windows", "Windows"), ("linux", "Linux"),
                  ("browser", "Browser"))
PROOF_LABELS = (("all", "Verified first"), ("verified", "Verified only"))
RECORD_LABELS = ((OVERALL, "Overall"), ("gamer", "Gamer team"), ("business", "Business team"))
TOP_TEN = 10


def member_url(name: str) -> str:
    return "/members/" + quote(name, safe="")


def scores_href(selection: Selection, **more) -> str:
    args = query_args.as_args(selection, **more)
    return "/scores/" + ("?" + urlencode(args) if args else "")


def _page_links(selection, page, pages):
    shown = sorted({1, pages, *range(max(1, page - 2), min(pages, page + 2) + 1)})
    links, last = [], 0
    if page > 1:
        links.append(dict(number=page - 1, text="Previous",
                          href=scores_href(selection, page=page - 1)))
    for number in shown:
        if number > last + 1:
            links.append(dict(gap=True))
        links.append(dict(number=number, current=number == page,
                          href=scores_href(selection, page=number if number > 1 else None)))
        last = number
    if page < pages:
        links.append(dict(number=page + 1, text="Next", href=scores_href(selection, page=page + 1)))
    return links


def _filter_groups(selection):
    def group(label, field, choices):
        return dict(label=label, choices=[
            dict(text=text, current=getattr(selection, field) == value,
                 href=scores_href(Selection(**{**selection.__dict__, field: value})))
            for value, text in choices])
    return [group("Period", "period", PERIOD_LABELS), group("Team", "team", TEAM_LABELS),
            group("Program", "program", PROGRAM_LABELS), group("Proof", "proof", PROOF_LABELS)]


def caption_of(selection) -> str:
    parts = [dict(PERIOD_LABELS)[selection.period]]
    if selection.team:
        parts.append(dict(TEAM_LABELS)[selection.team])
    if selection.program:
        parts.append(dict(PROGRAM_LABELS)[selection.program])
    if selection.proof == "verified":
        parts.append("verified only")
    return ", ".join(parts)


def bad_query(text: str):
    return make_response(render_template("message.html", title="Not a selection", text=text), 400)


@bp.get("/")
def home():
    database, moment = get_db(), utc_now()
    with timed():
        week, _ = standings.standings(database, Selection(periods.WEEK), moment, rows=TOP_TEN,
                                      counted=False)
        all_time, _ = standings.standings(database, Selection(), moment, rows=TOP_TEN,
                                          counted=False)
        latest = standings.latest_verified(database)
        records = standings.current_records(database, (OVERALL,) + TEAMS)
    return public(render_template("home.html", week=week, all_time=all_time, latest=latest,
                                  records=records, record_labels=RECORD_LABELS), "text/html")


@bp.get("/scores/")
def scores():
    try:
        selection, page = query_args.selection(request.args), query_args.page(request.args)
    except query_args.BadQuery as e:
        return bad_query(str(e))
    with timed():
        rows, total = standings.standings(get_db(), selection, utc_now(), page)
    pages = max(1, -(-total // standings.PAGE_ROWS))
    return public(render_template(
        "scores.html", rows=rows, total=total, caption=caption_of(selection),
        filters=_filter_groups(selection), pages=_page_links(selection, page, pages),
        mark=request.args.get("mark"),
        find_me="/scores/find-me" + ("?" + urlencode(query_args.as_args(selection))
                                     if query_args.as_args(selection) else "")),
        "text/html", 200 if rows or page == 1 else 404)


@bp.get("/scores/find-me")
def find_me():
    """The page of the standings that holds the logged-in member's row, marked. Read from the
    session, so never cached."""
    try:
        selection = query_args.selection(request.args)
    except query_args.BadQuery as e:
        return bad_query(str(e))
    database = get_db()
    member = logged_in_member(database)
    if member is None:
        reply = make_response(render_template(
            "message.html", title="Find me",
            text="Log in on the member page (from the game, or the member page's address) to "
                 "find your place."), 403)
    else:
        place = standings.place_of(database, selection, utc_now(), member.id)
        if place is None:
            reply = make_response(render_template(
                "message.html", title="Find me",
                text="You have no counted game in this selection."), 404)
        else:
            page = (place - 1) // standings.PAGE_ROWS + 1
            public_name = standings.public_name_of(database, member.id)
            reply = redirect(scores_href(selection, page=page if page > 1 else None,
                                         mark=public_name) + "#me", code=303)
    reply.headers["Cache-Control"] = "no-store"
    return reply


@bp.get("/members/<path:name>")
def member(name):
    database, moment = get_db(), utc_now()
    with timed():
        found = standings.find_member(database, name)
        record = standings.member_record(database, found, moment) if found else None
    if record is None:
        return public(render_template("message.html", title="Not found",
                                      text="No member has this name."), "text/html", 404)
    return public(render_template(
        "member_public.html", record=record, period_labels=PERIOD_LABELS,
        standings_href={p: scores_href(Selection(p)) for p, _ in PERIOD_LABELS}), "text/html")


@bp.get("/scores/records")
def records_page():
    database = get_db()
    with timed():
        history = {team: standings.record_history(database, team, newest_first=True)
                   for team, _ in RECORD_LABELS}
    return public(render_template("records.html", history=history,
                                  record_labels=RECORD_LABELS), "text/html")


@bp.get("/scores/records.atom")
def records_feed():
    database = get_db()
    with timed():
        entries = feed.entries(database)
    return public(feed.render(database, entries), "application/atom+xml")


@bp.get("/favicon.ico")
def favicon():
    return send_file(Path(bp.root_path) / "static" / "icon.svg", mimetype="image/svg+xml",
                     max_age=86400)


def register(app) -> None:
    app.register_blueprint(bp)
    app.add_template_filter(member_url)

    @app.context_processor
    def play_served():
        folder = app.config["PLIMO"].web_dir
        return {"play_served": folder is not None and (Path(folder) / "index.html").is_file()}
