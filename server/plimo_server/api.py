"""The public read API under /api/v1/: the standings, a member, the records, a registration's
public fields, and the OpenAPI document of exactly these routes. JSON only; readable from any
site (Access-Control-Allow-Origin: * on these routes and nowhere else); each client address
limited (429 with Retry-After); an ETag and a short Cache-Control like the public pages."""

from urllib.parse import urlencode

from flask import Blueprint, current_app, jsonify, request

from . import openapi, periods, query_args, standings
from .caching import public, timed
from .periods import utc_now
from .records import OVERALL
from .replay_header import TEAMS
from .request_state import get_db
from .site import member_url

PREFIX = "/api/v1"
MAX_ROW_ID = 2**63 - 1

bp = Blueprint("api", __name__, url_prefix=PREFIX)


def _json(data, status: int = 200):
    body = current_app.json.dumps(data) + "\n"
    return public(body, "application/json", status)


def error(status: int, text: str, headers=None):
    reply = jsonify(error=text)
    reply.status_code = status
    reply.headers["Cache-Control"] = "no-store"
    for name, value in (headers or {}).items():
        reply.headers[name] = value
    return reply


@bp.before_request
def limit():
    wait = current_app.extensions["plimo_api_limit"].take(request.remote_addr or "unknown")
    if wait is not None:
        return error(429, "too many requests from this address; try again later",
                     {"Retry-After": str(max(1, round(wait + 0.5)))})
    return None


@bp.after_request
def readable_anywhere(response):
    response.headers["Access-Control-Allow-Origin"] = "*"
    return response


def _registration(row) -> dict:
    verified = row["verification"] == "verified"
    return {
        "id": row["id"],
        "member": row["public_name"],
        "member_url": f"{PREFIX}{member_url(row['public_name'])}",
        "score": row["score"],
        "game_time_ms": row["best_game_time"],
        "received_at": row["received_at"],
        "verification": row["verification"],
        "verified_at": row["verified_at"] if row["verification"] in ("verified", "rejected")
        else None,
        "team": row["team"],
        "program": row["program"],
        "replay_url": f"/replay/{row['id']}" if verified else None,
        "watch_url": f"/play/?replay={row['id']}" if verified else None,
    }


@bp.get("/standings")
def api_standings():
    try:
        selection, page = query_args.selection(request.args), query_args.page(request.args)
    except query_args.BadQuery as e:
        return error(400, str(e))
    with timed():
        rows, total = standings.standings(get_db(), selection, utc_now(), page)
    pages = -(-total // standings.PAGE_ROWS)
    args = query_args.as_args(selection)
    return _json({
        "period": selection.period, "team": selection.team, "program": selection.program,
        "proof": selection.proof, "page": page, "pages": pages, "total": total,
        "rows": [dict(place=row["place"], **_registration(row)) for row in rows],
        "next": (f"{PREFIX}/standings?" + urlencode({**args, "page": page + 1})
                 if page < pages else None),
    })


@bp.get("/members/<path:name>")
def api_member(name):
    database = get_db()
    with timed():
        found = standings.find_member(database, name)
        record = standings.member_record(database, found, utc_now()) if found else None
    if record is None:
        return error(404, "no member has this name")
    return _json({
        "name": record["name"], "games": record["games"],
        "game_time_ms": record["time_played"],
        "places": {period: record["places"][period] for period in periods.PERIODS},
        "personal_bests": [
            {"id": g["id"], "score": g["score"], "game_time_ms": g["best_game_time"],
             "received_at": g["received_at"], "verification": g["verification"],
             "watch_url": f"/play/?replay={g['id']}" if g["verification"] == "verified"
             else None}
            for g in record["personal_bests"]],
    })


@bp.get("/records")
def api_records():
    database = get_db()
    with timed():
        history = {team: standings.record_history(database, team) for team in (OVERALL,) + TEAMS}
    return _json({team: [_registration(row) for row in rows] for team, rows in history.items()})


@bp.get("/registrations/<int:id>")
def api_registration(id):  # noqa: A002 (the route's parameter, as the API document names it)
    registration_id = id
    with timed():
        row = (standings.public_registration(get_db(), registration_id)
               if registration_id <= MAX_ROW_ID else None)
    if row is None:
        return error(404, "no registration has this id")
    shown = _registration(row)
    shown["counted"] = bool(row["counted_build"]) and row["verification"] != "rejected"
    shown["replay_url"] = f"/replay/{row['id']}" if row["has_replay"] else None
    return _json(shown)


@bp.get("/openapi.json")
def api_document():
    return _json(openapi.document())


def register(app, limiter) -> None:
    app.extensions["plimo_api_limit"] = limiter
    app.register_blueprint(bp)
