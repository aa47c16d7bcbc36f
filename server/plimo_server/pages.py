"""The web pages the game opens in the browser: the member page, send-the-game, the version,
missing-component and redirect pages; and the kept replays. The competition's public pages are
site.py's."""

import hashlib
import logging
from urllib.parse import parse_qsl

from flask import (Blueprint, Response, abort, current_app, make_response, redirect,
                   render_template, request, session, url_for)

from . import standings
from .periods import utc_now
from .request_state import get_db, logins
from .passwords import check_login
from .texts import decode_text, has_control_characters

MAX_QUERY_TEXT = 254  # the longest e-mail address there is room for
TOP_PLACES = 20
# Tells the public pages' own script that this browser has logged in (they offer "find me"); it
# says nothing more, the session itself is the HttpOnly cookie.
MEMBER_HINT_COOKIE = "plimo_member"
MAX_ROW_ID = 2**63 - 1
SEND_GAME_PER_DAY = 10  # per client address and UTC day

log = logging.getLogger("plimo_server")
bp = Blueprint("pages", __name__)


def query_texts() -> dict:
    """The query's values as text. Percent escapes are undone to bytes first, so a name typed
    in the Windows code page reads the same as in the registration form."""
    pairs = parse_qsl(request.query_string.decode("latin-1"), keep_blank_values=True,
                      encoding="latin-1")
    return {k: decode_text(v.encode("latin-1")) for k, v in pairs}


def _log_in(query: dict) -> None:
    # A fresh session either way, so a cookie from before cannot carry over to this member.
    session.clear()
    user, password = query.get("loginname", ""), query.get("loginpassword", "")
    if not (user and password and len(user) <= MAX_QUERY_TEXT and len(password) <= MAX_QUERY_TEXT):
        session["login_failed"] = True
        log.info("member page: login refused")
        return
    wait = logins().begin(user, request.remote_addr)
    if wait is not None:
        session["login_wait"] = max(1, round(wait / 60))
        log.info("member page: login refused, logins wait %.1f s", wait)
        return
    member = get_db().find_member(user)
    accepted = check_login(password, member)
    logins().finished(user, request.remote_addr, accepted)
    if accepted:
        session["member_id"] = member.id
        session["generation"] = member.session_generation
        log.info("member page: %r logged in", member.user_name)
    else:
        session["login_failed"] = True
        log.info("member page: login refused")


def logged_in_member(database):
    """The member of this session, or None; a session from before a logout or a new password
    is ended here."""
    if "member_id" not in session:
        return None
    member = database.member_by_id(session["member_id"])
    if member is None or session.get("generation") != member.session_generation:
        session.clear()
        return None
    return member


@bp.get("/user/default.asp")
def member_page():
    if request.query_string:
        # The game puts the password into the address; it goes straight into the session and the
        # browser is sent on to the bare address, so it stays in neither the address bar nor history.
        query = query_texts()
        if "loginname" in query or "loginpassword" in query:
            _log_in(query)
        return redirect(url_for("pages.member_page"), code=303)

    database = get_db()
    member = logged_in_member(database)
    wait_minutes = session.pop("login_wait", None)
    page = make_response(render_template(
        "member.html",
        member=member,
        login_failed=session.pop("login_failed", False),
        wait_minutes=wait_minutes,
        scores=database.member_registrations(member.id) if member else [],
        top=standings.standings(database, standings.Selection(), utc_now(), rows=TOP_PLACES,
                                counted=False)[0],
    ), 429 if wait_minutes else 200)
    # The page is the member's own: no cache, shared or private, may keep it.
    page.headers["Cache-Control"] = "no-store"
    if member is not None:
        lifetime = current_app.permanent_session_lifetime.total_seconds()
        page.set_cookie(MEMBER_HINT_COOKIE, "1", max_age=int(lifetime), samesite="Lax")
    elif request.cookies.get(MEMBER_HINT_COOKIE):
        page.delete_cookie(MEMBER_HINT_COOKIE, samesite="Lax")
    return page


@bp.post("/user/logout")
def log_out():
    """Ends every session of the member, on every browser; the session cookie is SameSite=Lax,
    so no other site can post this in a member's name."""
    database = get_db()
    member = logged_in_member(database)
    if member is not None:
        database.end_sessions(member.id)
        log.info("member page: %r logged out", member.user_name)
    session.clear()
    reply = redirect(url_for("pages.member_page"), code=303)
    reply.delete_cookie(MEMBER_HINT_COOKIE, samesite="Lax")
    return reply


@bp.get("/replay/<int:registration_id>")
def replay_file(registration_id):
    """The replay a registration carried, by the registration's id, as the game recorded it."""
    data = get_db().replay(registration_id) if registration_id <= MAX_ROW_ID else None
    if data is None:
        abort(404)
    reply = Response(bytes(data), mimetype="application/octet-stream")
    reply.headers["Content-Disposition"] = f'attachment; filename="plimo-{registration_id}.replay"'
    reply.headers["X-Content-Type-Options"] = "nosniff"
    # Revalidated on every use: an id stands for the same replay for good, but a database
    # restored from a backup may give it to another one.
    reply.headers["Cache-Control"] = "no-cache"
    reply.set_etag(hashlib.sha256(data).hexdigest())
    return reply.make_conditional(request)


@bp.get("/sendgamefromgame.asp")
def send_game():
    """The game's send-to-a-friend page. This server sends no e-mail and keeps nothing of the
    request; it counts the requests of each address a day, so the page cannot be used to
    flood anything."""
    query = query_texts()
    sender, recipient = query.get("from", "").strip(), query.get("to", "").strip()
    values = (query.get("computerid", ""), query.get("gameid", ""), sender, recipient)
    if (not recipient or any(len(v) > MAX_QUERY_TEXT for v in values)
            or any(has_control_characters(v) for v in values)):
        return render_template("message.html", title="The game was not sent",
                               text="Please give one e-mail address for your friend."), 400
    if get_db().count_send_game(request.remote_addr or "unknown") > SEND_GAME_PER_DAY:
        log.info("send game: refused, over %d today from this address", SEND_GAME_PER_DAY)
        return render_template("message.html", title="Try again tomorrow",
                               text="This address has asked to send the game often enough "
                                    "today."), 429
    return render_template("send_game.html", sender=sender, recipient=recipient)


@bp.get("/version.asp")
def version_page():
    return render_template("version.html", version=request.args.get("gameid", "")[:16])


@bp.get("/dll/")
def dll_page():
    return render_template(
        "message.html", title="Internet component missing",
        text="The game could not find the Internet component of Windows (WinInet) that it "
             "needs to register scores. Install or repair it, then register again.")


REDIRECT_PAGES = {
    "new_user": ("Become a member",
                 "Membership of the competition is arranged by its organiser: ask them to add "
                 "your e-mail address, then register your score again."),
    "nimbari": ("Nimbari", "Thank you for playing Plimo Adventures."),
}


@bp.get("/redirect.asp")
def redirect_page():
    button = request.args.get("button", "")
    if button.startswith("getpass"):
        return render_template(
            "message.html", title="Forgotten password",
            text="The organiser of the competition can set a new password for you.")
    if button in REDIRECT_PAGES:
        title, text = REDIRECT_PAGES[button]
        return render_template("message.html", title=title, text=text)
    return render_template("message.html", title="Not found",
                           text="There is no page for this button."), 404
